// ZIP unpacking with libzip: names, kinds and sizes checked per entry; no external tool.
#include "platform/Archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/detail/NetLibraries.h"

namespace plat {

namespace {

// Only after unpackZip found the library.
const detail::ZipApi& zipLib() { return *detail::zipApi(); }

// Discarding closes the archive without writing anything back, which fits an archive that is only
// read.
struct ZipCloser {
    void operator()(zip_t* z) const { zipLib().discard(z); }
};
struct FileCloser {
    void operator()(zip_file_t* f) const { zipLib().fclose(f); }
};

// Always returns false, so a caller can report and leave in one statement; error may be null when
// the text is not wanted.
bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// Removes what was made so far; never follows a link.
void removeMade(const std::string& dir) {
    // The error_code form reports failure without throwing. The code is dropped, so the caller's
    // own error text is the one that counts.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// write may take only part of the data, so the loop goes on from where it stopped. An interrupted
// call is repeated; a result of 0 counts as failure, or the loop could run forever.
bool writeAll(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// Creates the folders of a relative path below root (each one level, refusing anything that is
// not a plain folder made by us).
bool makeParents(const std::string& root, const std::string& rel) {
    // Only what stands before a slash is made: "a/b/c.txt" creates a and a/b, not c.txt. A folder
    // entry needs a slash at its end to be created itself.
    std::size_t pos = 0;
    while ((pos = rel.find('/', pos)) != std::string::npos) {
        const std::string p = root + "/" + rel.substr(0, pos);
        // An existing name is accepted, since an earlier entry may have made the same folder.
        // lstat then looks at the name itself, so a link to a folder does not pass as a folder.
        if (::mkdir(p.c_str(), 0755) != 0 && errno != EEXIST) return false;
        struct stat st{};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
        ++pos;
    }
    return true;
}

}  // namespace

// Accepts relative paths with '/' between the parts. One slash at the end is allowed and marks a
// folder: "a/b/" passes, while "a//b" and "a/../b" are refused for their middle part.
bool safeEntryName(const std::string& name) {
    if (name.empty() || name.size() > 1024 || name[0] == '/') return false;
    // Taken as unsigned, so the bytes of non-ASCII UTF-8 letters are not negative and do not fall
    // under the control character test.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '\\' || c == ':') return false;
    std::size_t start = 0;
    while (start < name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// Works in two passes: the first checks all entries and collects them, the second writes them. The
// target folder must not exist yet, though its parent must. Any failure after the folder is made
// removes it whole, so the caller finds either everything or, as far as removal succeeds, nothing.
bool unpackZip(const UString& archive, const UString& dirU, const UnpackLimits& limits, std::string* error) {
    const std::string path = toUtf8(archive);
    const std::string dir = toUtf8(dirU);
    if (!detail::zipApi()) return fail(error, "the archive library is not available");
    int zerr = 0;
    // ZIP_CHECKCONS makes libzip run additional consistency checks on opening; an archive that
    // fails them ends here with its error number.
    std::unique_ptr<zip_t, ZipCloser> z(zipLib().open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &zerr));
    if (!z) return fail(error, "not a readable archive (libzip error " + std::to_string(zerr) + ")");
    const zip_int64_t count = zipLib().get_num_entries(z.get(), 0);
    if (count < 0 || count > limits.maxEntries) return fail(error, "too many entries");

    // Every name, kind and declared size is checked before anything is written.
    struct Entry {
        zip_uint64_t index;
        std::string name;
        bool folder;
    };
    std::vector<Entry> entries;
    std::uint64_t declared = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zipLib().stat_init(&st);
        if (zipLib().stat_index(z.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return fail(error, "unreadable entry");
        std::string name = st.name;
        if (!safeEntryName(name)) return fail(error, "entry name leaves the folder: " + name);
        const bool folder = name.back() == '/';
        // The name cannot be empty here, nor become so: the check above refuses both an empty name
        // and a lone slash.
        if (folder) name.pop_back();
        // Counts path parts: "a/b/c.txt" has two slashes and depth 3, the folder "a/b/" has lost
        // its last slash and has depth 2.
        int depth = 1;
        for (char c : name) depth += c == '/';
        if (depth > limits.maxDepth) return fail(error, "entry too deep: " + name);
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return fail(error, "encrypted entry");
        zip_uint8_t opsys = 0;
        zip_uint32_t attr = 0;
        if (zipLib().file_get_external_attributes(z.get(), static_cast<zip_uint64_t>(i), 0, &opsys, &attr) == 0 &&
            opsys == ZIP_OPSYS_UNIX) {
            // Archives made on Unix keep the file mode in the upper 16 bits. Type 0 means none was
            // recorded and is accepted; links, devices and the like are refused.
            const mode_t type = static_cast<mode_t>((attr >> 16) & S_IFMT);
            if (type != 0 && type != S_IFREG && type != S_IFDIR) return fail(error, "not a plain file: " + name);
            if (type == S_IFDIR && !folder) return fail(error, "folder entry without '/': " + name);
        }
        if (!folder && (st.valid & ZIP_STAT_SIZE)) {
            if (st.size > limits.maxFileBytes) return fail(error, "entry too large: " + name);
            // The sum is tested after every addition, so it passes the limit by one entry at most
            // before the function returns.
            declared += st.size;
            if (declared > limits.maxTotalBytes) return fail(error, "archive too large");
        }
        entries.push_back({static_cast<zip_uint64_t>(i), name, folder});
    }

    // An existing folder makes this fail too. Thus removeMade later deletes only a folder that
    // this call created, never one that was there before.
    if (::mkdir(dir.c_str(), 0755) != 0) return fail(error, "cannot create the folder");
    std::uint64_t total = 0;
    std::vector<char> buf(64 * 1024);
    for (const Entry& e : entries) {
        const std::string target = dir + "/" + e.name;
        // The added slash makes makeParents create the folder entry itself and not just its
        // parents.
        if (!makeParents(dir, e.name + (e.folder ? "/" : ""))) {
            removeMade(dir);
            return fail(error, "cannot create the folders of " + e.name);
        }
        if (e.folder) continue;
        // O_EXCL: a second entry of the same name, or a name made a folder before, refuses it.
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            removeMade(dir);
            return fail(error, "cannot create " + e.name);
        }
        // Closed at the end of each pass, and so always before the archive it belongs to. A null
        // result goes through the same cleanup as a failed read.
        std::unique_ptr<zip_file_t, FileCloser> f(zipLib().fopen_index(z.get(), e.index, 0));
        bool ok = f != nullptr;
        std::uint64_t size = 0;
        while (ok) {
            const zip_int64_t n = zipLib().fread(f.get(), buf.data(), buf.size());
            // libzip also reports a checksum mismatch as a read error, so damaged content ends up
            // here.
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0) break;
            // Counted before writing, so the block that crosses a limit never reaches the disk.
            size += static_cast<std::uint64_t>(n);
            total += static_cast<std::uint64_t>(n);
            // The declared sizes may lie; what is really written counts.
            if (size > limits.maxFileBytes || total > limits.maxTotalBytes) {
                ok = false;
                break;
            }
            ok = writeAll(fd, buf.data(), static_cast<std::size_t>(n));
        }
        // fsync brings out write errors the system had put off; a file counts as unpacked only
        // after it succeeds.
        if (ok) ok = ::fsync(fd) == 0;
        ::close(fd);
        if (!ok) {
            removeMade(dir);
            return fail(error, "cannot unpack " + e.name);
        }
    }
    return true;
}

}  // namespace plat
