// Files and folders: kinds, creation, copies, text loading/saving and atomic writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/UString.h"

namespace plat {

enum FileKind { FILETYPE_NONE = 0, FILETYPE_FILE = 1, FILETYPE_DIR = 2 };

// Maps a game path to a file-system path: the exact spelling when it exists, else the first
// case-insensitive match per path component (so a resource path in another letter case still
// finds its file). A path with no match at all maps to its exact spelling.
std::filesystem::path resolvePath(const UString& path);

int fileType(const UString& path);                 // 0 none, 1 file, 2 folder
bool createDir(const UString& path);              // one level; false when it failed or exists
// Copies a folder tree into dst, merging with what is there. Regular files and folders only,
// symlinks are not followed, errors on one file do not stop the rest.
bool copyTreeMerge(const UString& src, const UString& dst);
// Removes a folder with everything in it, never following symlinks.
bool removeTree(const UString& path);
bool renamePath(const UString& from, const UString& to);

UString currentDir();                             // ends without "/"
bool changeDir(const UString& path);
// Absolute, lexically normal path; works for paths that do not exist.
UString realPath(const UString& path);
UString extractDir(const UString& path);          // folder part, without the trailing "/"
UString stripDir(const UString& path);            // file part

// The user's home folder: $HOME, else the password database; "" when neither gives one.
UString homeDir();
// Full path of the running executable.
UString appPath();

// Largest text file read (key/group, line text and layout files): far above any real save, so
// a huge file cannot stall start-up or fill the memory.
inline constexpr std::size_t kMaxTextFileBytes = std::size_t{4} << 20;

// Whole file as bytes; nullopt when it cannot be read (missing, no permission), is not a
// regular file (a folder, a pipe, a device: never opened in a way that could block) or holds
// more than maxBytes.
std::optional<std::string> loadBytes(const UString& path, std::size_t maxBytes = SIZE_MAX);
// Whole text file of at most kMaxTextFileBytes: a UTF-8 or UTF-16 (LE/BE) byte-order mark is
// honoured, any other file is read one byte per character. Line ends are left as they are.
std::optional<UString> loadText(const UString& path);
// Decodes bytes by the rule of loadText (for callers that already hold the bytes, fuzzers).
UString decodeText(std::string_view bytes);

// Writes the bytes to a new temporary file of a fresh name beside path (created exclusively, so
// it can never be an existing file or link), flushes and syncs it, then renames it over path
// (and syncs the folder). On failure the old file is kept, the temporary removed, one line is
// printed on standard output and false is returned.
// When path was marked damaged, the old file is first kept as path + ".bad" (one copy, said
// on standard output); when that cannot be done nothing is replaced.
bool writeFileAtomic(const UString& path, std::string_view bytes);

// Removes what saves cut short (a killed game) left in a folder tree: regular files named as
// writeFileAtomic names its temporaries beside a saved file (the file's name + ".tmp." or
// ".bad." + 16 hex digits). Links are neither followed nor removed, and no other name is
// touched. Returns the number of files removed, each said on standard output.
int removeLeftoverTemporaries(const UString& folder);

// A file that exists but could not be read or parsed: its next save keeps it beside itself
// before replacing it. A later successful read clears the mark.
void markDamaged(const UString& path);
void clearDamaged(const UString& path);
bool isMarkedDamaged(const UString& path);
// The text, one byte per character (low eight bits), no byte-order mark, written atomically.
bool saveText(const UString& path, const UString& text);

// A text file of at most kMaxTextFileBytes read line by line: one character per byte, a line
// feed ends a line, carriage returns are dropped.
class LineReader {
public:
    bool open(const UString& path);
    // Reads these bytes instead of a file (data that is already in memory).
    void assign(std::string bytes);
    bool eof() const;
    UString readLine();

private:
    std::string data_;
    std::size_t pos_ = 0;
    bool open_ = false;
};

}  // namespace plat
