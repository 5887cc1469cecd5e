// Files and folders: path resolving with a letter-case fallback, copies, text loading and atomic writes.
#include "platform/Files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <system_error>

#include "platform/System.h"
#include "platform/detail/Internal.h"

namespace fs = std::filesystem;

namespace plat {

namespace {

// Turns UString paths into file-system calls. Loading, type checks, folder changes and the source
// of a tree copy go through resolvePath, while creating, renaming, removing and saving use the
// spelling given. Loading runs openRegularFile, then readToEnd, then decodeText; LineReader
// instead keeps the raw bytes and widens them line by line. A static set of damaged paths joins
// loading to saving: markDamaged adds a path, and writeFileAtomic looks it up just before it
// replaces the file.
fs::path exactPath(const UString& path) { return fs::path(toUtf8(path)); }

// Looks at the link itself, so a dangling link counts as present. An error such as a denied folder
// counts as absent.
bool existsNoFollow(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// The size test keeps the root: "/" stays "/", while "/a/" becomes "/a".
UString withoutTrailingSlash(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return fromUtf8(s);
}

// A folder entry whose name matches `name` without regard to letter case, or "" when none does.
std::string findNoCase(const fs::path& dir, const std::string& name) {
    const UString want = fromUtf8(name);
    std::error_code ec;
    // An empty dir means the first component of a relative path, hence ".". A folder that cannot
    // be opened sets ec, the loop is skipped and "" comes back.
    fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        // Entries come in no particular order, so when two names differ only in case, either may
        // be returned.
        if (equalsNoCase(fromUtf8(entry), want)) return entry;
    }
    return {};
}

}  // namespace

fs::path resolvePath(const UString& path) {
    fs::path exact = exactPath(path);
    if (exact.empty() || existsNoFollow(exact)) return exact;

    // Walk the components, keeping each one that exists as spelled and otherwise taking the
    // first entry of the folder that matches it without regard to case. Once a component has
    // no match the rest is kept as spelled (so a new file in an existing folder resolves its
    // folder).
    fs::path out = exact.root_path();
    // Turns false at the first component without a match; below that point nothing can exist, so
    // the disk is no longer searched.
    bool matching = true;
    for (const fs::path& part : exact.relative_path()) {
        std::string name = part.string();
        // A trailing slash shows up as an empty last component; it is put back at the end.
        if (name.empty()) continue;
        if (!matching || name == "." || name == "..") {
            out /= part;
            continue;
        }
        fs::path next = out / part;
        if (existsNoFollow(next)) {
            out = next;
            continue;
        }
        // Example: for "Data/New.TXT" with only "data" on disk, "Data" is found as "data",
        // "New.TXT" has no match, and the result is "data/New.TXT".
        std::string found = findNoCase(out, name);
        if (found.empty()) {
            matching = false;
            out = next;
        } else {
            out /= found;
        }
    }
    // Keep a trailing separator as it was given.
    std::string s = toUtf8(path);
    // Appends with += because /= with the absolute path "/" would replace everything gathered so
    // far.
    if (!s.empty() && s.back() == '/' && !out.string().empty() && out.string().back() != '/') out += "/";
    return out;
}

int fileType(const UString& path) {
    if (path.empty()) return FILETYPE_NONE;
    std::error_code ec;
    fs::file_status st = fs::status(resolvePath(path), ec);
    if (ec) return FILETYPE_NONE;
    if (st.type() == fs::file_type::directory) return FILETYPE_DIR;
    if (st.type() == fs::file_type::not_found || st.type() == fs::file_type::none) return FILETYPE_NONE;
    // Links are followed above, so a link to a folder is a folder and a dangling one is nothing.
    // Whatever else exists, devices and pipes included, counts as a file.
    return FILETYPE_FILE;
}

bool createDir(const UString& path) {
    if (path.empty()) return false;
    // The parent must already exist. The mode is further reduced by the process umask.
    return ::mkdir(toUtf8(path).c_str(), 0755) == 0;
}

namespace {

// Returns false if anything failed, yet carries on past a failed entry or subfolder, so a false
// result can still leave a partly filled dst.
bool copyTreeInto(const fs::path& src, const fs::path& dst) {
    bool ok = true;
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(dst, ec))) {
        // create_directory returns false without an error when a folder is already reachable
        // there, so a link to a folder at dst is refused instead of being written through.
        if (!fs::create_directory(dst, ec) || ec) return false;
    }
    fs::directory_iterator it(src, ec), end;
    if (ec) return false;
    for (; it != end; it.increment(ec)) {
        if (ec) return false;
        // Separate from ec, which belongs to the iteration: a failing entry must not end the loop.
        std::error_code e2;
        fs::file_status st = it->symlink_status(e2);
        if (e2) {
            ok = false;
            continue;
        }
        fs::path target = dst / it->path().filename();
        if (st.type() == fs::file_type::directory) {
            if (!copyTreeInto(it->path(), target)) ok = false;
        } else if (st.type() == fs::file_type::regular) {
            fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, e2);
            if (e2) ok = false;
        }
        // Symlinks, devices, sockets and pipes are left out.
    }
    return ok;
}

}  // namespace

bool copyTreeMerge(const UString& src, const UString& dst) {
    fs::path s = resolvePath(src);
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(s, ec))) return false;
    // Only the source gets the letter-case fallback; a destination in another case becomes a new
    // folder.
    return copyTreeInto(s, exactPath(dst));
}

bool removeTree(const UString& path) {
    if (path.empty()) return false;
    // Exact spelling only, so a near match in another letter case is never deleted.
    fs::path p = exactPath(path);
    // remove_all treats a missing path as success; this test makes it a failure.
    if (!existsNoFollow(p)) return false;
    std::error_code ec;
    fs::remove_all(p, ec);  // removes symlinks themselves, never what they point to
    return !ec;
}

bool renamePath(const UString& from, const UString& to) {
    // An existing file at the new name is replaced. A move to another file system fails.
    return ::rename(toUtf8(from).c_str(), toUtf8(to).c_str()) == 0;
}

UString currentDir() {
    std::error_code ec;
    fs::path p = fs::current_path(ec);
    if (ec) return {};
    return withoutTrailingSlash(p.string());
}

bool changeDir(const UString& path) {
    if (path.empty()) return false;
    return ::chdir(resolvePath(path).c_str()) == 0;
}

UString realPath(const UString& path) {
    std::error_code ec;
    fs::path p = exactPath(path);
    fs::path abs = fs::absolute(p, ec);
    if (ec) abs = p;
    // Works on the text alone: "/a/b/../c/" gives "/a/c", without asking whether b is a link.
    return withoutTrailingSlash(abs.lexically_normal().string());
}

UString extractDir(const UString& path) {
    std::size_t k = path.rfind(U'/');
    if (k == UString::npos) return {};
    // "saves/a.txt" gives "saves", but "/a.txt" gives "", the same as a bare "a.txt".
    return path.substr(0, k);
}

UString stripDir(const UString& path) {
    std::size_t k = path.rfind(U'/');
    if (k == UString::npos) return path;
    return path.substr(k + 1);
}

UString homeDir() {
    const char* h = std::getenv("HOME");
    if (h && *h) return fromUtf8(h);
    struct passwd pw;
    struct passwd* res = nullptr;
    char buf[4096];
    // A user without an entry yields 0 with res null, so both are tested. pw_dir points into buf,
    // which lives only until this function returns.
    if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &res) == 0 && res && res->pw_dir && *res->pw_dir)
        return fromUtf8(res->pw_dir);
    return {};
}

UString appPath() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return fromUtf8(p.string());
}

namespace detail {

// On success the caller owns the descriptor and must close it, and file and st describe what was
// opened. On -1 their contents mean nothing.
int openRegularFile(const UString& path, std::size_t maxBytes, fs::path& file, struct stat& st) {
    if (path.empty()) return -1;
    file = resolvePath(path);
    // Only regular files are opened at all: opening a pipe waits for a writer, and a device
    // can be read for ever. The open itself does not wait, and what was opened is checked again.
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    // Fills st again from the descriptor, since the name may have come to mean another file after
    // the first check. A file of exactly maxBytes passes.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Leaves fd open for the caller to close. sizeHint only reserves memory; reading goes on to the
// end of the file whatever it says.
std::optional<std::string> readToEnd(int fd, std::size_t maxBytes, std::size_t sizeHint) {
    std::string data;
    data.reserve(std::min(sizeHint, maxBytes));
    char buf[65536];
    for (;;) {
        ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (r == 0) break;
        // data never exceeds maxBytes, so the subtraction cannot wrap, whereas a sum could with a
        // cap of SIZE_MAX. With a cap of 100 and 80 held, 20 more bytes are accepted and 21 are
        // refused.
        if (static_cast<std::size_t>(r) > maxBytes - data.size()) return std::nullopt;  // grew past the cap while read
        data.append(buf, static_cast<std::size_t>(r));
    }
    return data;
}

}  // namespace detail

std::optional<std::string> loadBytes(const UString& path, std::size_t maxBytes) {
    fs::path file;
    struct stat st;
    const int fd = detail::openRegularFile(path, maxBytes, file, st);
    if (fd < 0) return std::nullopt;
    auto data = detail::readToEnd(fd, maxBytes, st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0);
    ::close(fd);
    return data;
}

UString decodeText(std::string_view bytes) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF)
        return fromUtf8(bytes.substr(3));
    if (bytes.size() >= 2 && ((byte(0) == 0xFE && byte(1) == 0xFF) || (byte(0) == 0xFF && byte(1) == 0xFE))) {
        const bool big = byte(0) == 0xFE;
        std::u16string units;
        units.reserve(bytes.size() / 2);
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            units += static_cast<char16_t>(big ? (byte(i) << 8) | byte(i + 1) : (byte(i + 1) << 8) | byte(i));
        UString out = fromUtf16(units);
        if (bytes.size() % 2 == 1) out += 0xFFFD;  // odd trailing byte
        return out;
    }
    return fromLatin1(bytes);
}

std::optional<UString> loadText(const UString& path) {
    auto bytes = loadBytes(path, kMaxTextFileBytes);
    // An empty file is not a failure: it holds an empty string and decodes to empty text.
    if (!bytes) return std::nullopt;
    return decodeText(*bytes);
}

namespace {

// On false, errno is still that of the failed write, which writeFileAtomic reports.
bool writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take only part: of 10 bytes with 4 taken, the next round sends 6 from offset
        // 4.
        done += static_cast<std::size_t>(w);
    }
    return true;
}

// A rename changes the folder, so without this sync a power cut could undo it. Errors are ignored
// because the new file is already in place.
void syncFolderOf(const std::string& path) {
    std::string dir = path;
    std::size_t k = dir.rfind('/');
    // "a.txt" gives ".", "/a.txt" gives "/", and "/s/a.txt" gives "/s".
    dir = k == std::string::npos ? "." : (k == 0 ? "/" : dir.substr(0, k));
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

namespace {

// Files whose last read failed (absolute, lexically normal paths).
std::set<std::string>& damagedFiles() {
    static std::set<std::string> s;
    return s;
}

// Made absolute, so "a.txt" and "./a.txt" share one mark, and a later changeDir does not detach it
// from its file.
std::string damagedKey(const UString& path) { return toUtf8(realPath(path)); }

constexpr std::size_t kFreshDigits = 16;

// A name beside base that nothing uses yet: base + "." + 16 random hex digits. The caller
// creates it exclusively and asks again when someone took it first.
std::string freshName(const std::string& base) {
    static std::mt19937_64 rng = [] {
        std::uint64_t seed = 0;
        if (::getrandom(&seed, sizeof seed, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof seed))
            seed = static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ull ^
                   static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        return std::mt19937_64(seed);
    }();
    char hex[kFreshDigits + 1];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(rng()));
    return base + "." + hex;
}

// True for a name freshName gives beside a saved file: the temporary of a save ("x.tmp.<hex>")
// or the link that keeps a damaged file ("x.bad.<hex>").
bool isFreshTemporaryName(const std::string& name) {
    if (name.size() <= kFreshDigits + 5) return false;
    const std::size_t dot = name.size() - kFreshDigits - 1;
    if (name[dot] != '.') return false;
    for (std::size_t i = dot + 1; i < name.size(); ++i)
        if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'f'))) return false;
    const std::string kind = name.substr(dot - 4, 4);
    return kind == ".tmp" || kind == ".bad";
}

// Only a name already taken uses up another attempt; other errors end the loops at once.
constexpr int kNameAttempts = 100;

// Keeps the file at target as target + ".bad", replacing an older copy; a hard link first (the
// target stays in place until the new file replaces it), else the file itself is moved there.
// True when there was nothing to keep or it was kept.
bool keepBeside(const std::string& target) {
    struct stat st;
    // A missing target needs no copy. Any other error means it may exist unseen, so the save is
    // refused.
    if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT;
    const std::string bad = target + ".bad";
    bool kept = false;
    for (int attempt = 0; attempt < kNameAttempts && !kept; ++attempt) {
        // linkat cannot replace an existing name but rename can, so the link gets a fresh name
        // first and is then renamed over the older ".bad".
        const std::string link = freshName(bad);
        if (::linkat(AT_FDCWD, target.c_str(), AT_FDCWD, link.c_str(), 0) != 0) {
            if (errno == EEXIST) continue;
            break;
        }
        if (::rename(link.c_str(), bad.c_str()) == 0) {
            kept = true;
        } else {
            ::unlink(link.c_str());
            break;
        }
    }
    // Reached when linking failed, for instance on a file system without hard links.
    if (!kept) kept = ::rename(target.c_str(), bad.c_str()) == 0;
    if (kept) print(fromUtf8("Kept the unreadable or damaged " + target + " as " + bad));
    return kept;
}

}  // namespace

int removeLeftoverTemporaries(const UString& folder) {
    int removed = 0;
    if (folder.empty()) return removed;
    std::error_code ec;
    const fs::path root = exactPath(folder);
    if (!fs::is_directory(fs::symlink_status(root, ec))) return removed;
    // The iterator does not enter linked folders; each entry is judged by the entry itself.
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code st;
        if (it->symlink_status(st).type() != fs::file_type::regular || st) continue;
        if (!isFreshTemporaryName(it->path().filename().string())) continue;
        if (::unlink(it->path().c_str()) == 0) {
            ++removed;
            print(fromUtf8("Removed the leftover temporary file " + it->path().string()));
        }
    }
    return removed;
}

void markDamaged(const UString& path) {
    if (!path.empty()) damagedFiles().insert(damagedKey(path));
}

void clearDamaged(const UString& path) {
    // The emptiness test spares the path work in the usual case of no marks.
    if (!path.empty() && !damagedFiles().empty()) damagedFiles().erase(damagedKey(path));
}

bool isMarkedDamaged(const UString& path) {
    return !path.empty() && !damagedFiles().empty() && damagedFiles().count(damagedKey(path)) != 0;
}

bool writeFileAtomic(const UString& path, std::string_view bytes) {
    const std::string target = toUtf8(path);
    const char* failed = nullptr;
    int err = 0;
    // A fresh name, created exclusively and without following links: a file or link planted
    // beside the target can neither receive the text nor become the saved file.
    std::string tmp;
    int fd = -1;
    // An empty path skips the loop and leaves fd at -1, so it is reported as a failed create.
    for (int attempt = 0; !target.empty() && attempt < kNameAttempts && fd < 0; ++attempt) {
        tmp = freshName(target + ".tmp");
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        failed = "create";
        // With an empty path no open ran, so errno would be left over from some earlier call.
        err = target.empty() ? ENOENT : errno;
    } else {
        if (!writeAll(fd, bytes)) {
            failed = "write";
            // Saved at once, since the close and unlink below can overwrite errno.
            err = errno;
        } else if (::fsync(fd) != 0) {
            failed = "sync";
            err = errno;
        }
        // Closes after a failed write too, but an earlier error keeps its place in the message.
        if (::close(fd) != 0 && !failed) {
            failed = "close";
            err = errno;
        }
        // Asked only once the new bytes are synced, so a failed write leaves the damaged file
        // untouched under its own name.
        const bool damaged = !failed && isMarkedDamaged(path);
        if (damaged && !keepBeside(target)) {
            failed = "keep the damaged file";
            err = errno;
        }
        // Both names lie in one folder, hence one file system, so readers see either the old file
        // or the whole new one.
        if (!failed && ::rename(tmp.c_str(), target.c_str()) != 0) {
            failed = "rename";
            err = errno;
        }
        // After a successful save the mark must go, or the next save would replace the ".bad" copy
        // with this good file.
        if (failed) ::unlink(tmp.c_str());
        else if (damaged) clearDamaged(path);
    }
    if (failed) {
        std::string line = "Could not save " + target + " (" + failed + ": " + std::strerror(err) + ")";
        print(fromUtf8(line));
        return false;
    }
    syncFolderOf(target);
    return true;
}

bool saveText(const UString& path, const UString& text) { return writeFileAtomic(path, toLatin1(text)); }

bool LineReader::open(const UString& path) {
    data_.clear();
    pos_ = 0;
    auto bytes = loadBytes(path, kMaxTextFileBytes);
    // A failed open leaves the reader empty and at its end, with nothing left from an earlier
    // file.
    open_ = bytes.has_value();
    if (open_) data_ = std::move(*bytes);
    return open_;
}

void LineReader::assign(std::string bytes) {
    data_ = std::move(bytes);
    pos_ = 0;
    open_ = true;
}

// A final line feed adds no empty line: "a\n" ends after one line.
bool LineReader::eof() const { return !open_ || pos_ >= data_.size(); }

UString LineReader::readLine() {
    // An empty line also returns empty text, so callers need eof() to tell the two apart.
    if (eof()) return {};
    std::size_t nl = data_.find('\n', pos_);
    std::size_t end = nl == std::string::npos ? data_.size() : nl;
    UString line;
    line.reserve(end - pos_);
    // The unsigned cast keeps byte 0xE9 as U+00E9 instead of sign-extending it.
    for (std::size_t i = pos_; i < end; ++i)
        if (data_[i] != '\r') line += static_cast<unsigned char>(data_[i]);
    // Example: "a\r\nb" gives "a" and moves to 3, then gives "b" and moves to 4, the end.
    pos_ = nl == std::string::npos ? data_.size() : nl + 1;
    return line;
}

}  // namespace plat
