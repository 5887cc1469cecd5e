// Readers of "launcher.dat" and of the update server's reply.
#include "frontend/LauncherPackage.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>

#include "platform/Files.h"
#include "platform/Net.h"
#include "platform/Picture.h"

namespace {

// Parses the launcher package's line-based description and the update server's bar-separated
// reply, and checks the pictures a package names. checkLauncherPackage loads the bytes and runs
// readLauncherDat with a callback that tests and decodes each picture; the reader opens no file
// itself, so a caller decides what "the picture is there" means. The description is read in one
// forward pass: a header gives the line counts of the later blocks, then the blocks follow, and
// the first fault ends the read with a numbered error. launcherReplyArchive works apart from this
// and yields an address or nothing.
std::vector<UString> fields(const UString& line) {
    std::vector<UString> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = line.find(U'|', start);
        out.push_back(line.substr(start, bar == UString::npos ? UString::npos : bar - start));
        if (bar == UString::npos) return out;
        start = bar + 1;
    }
}

// Leading blanks, an optional sign, then decimal digits; 0 without digits; saturates.
int leadingInt(const UString& s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == U' ' || s[i] == U'\t')) ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == U'-' || s[i] == U'+')) neg = s[i++] == U'-';
    long long v = 0;
    for (; i < s.size() && s[i] >= U'0' && s[i] <= U'9'; ++i) {
        v = v * 10 + (s[i] - U'0');
        // Pinning at INT_MAX + 1 keeps long digit runs from overflowing v, and still lets a minus
        // sign reach INT_MIN exactly.
        if (v > INT_MAX) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (neg) v = -v;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// A count or number value: its integer, or nullopt when it reads as 0 but is not exactly "0".
std::optional<int> wholeValue(const UString& v) {
    // "12abc" gives 12 and "0" gives 0, while "", "abc" and "00" give nullopt.
    const int n = leadingInt(v);
    if (n == 0 && v != U"0") return std::nullopt;
    return n;
}

// Number 4 has a spelling of its own; the others are joined without a space, as in "loader
// error12".
UString loaderError(int n) { return n == 4 ? UString(U"loder error4") : U"loader error" + plat::intToText(n); }

}  // namespace

LauncherPackageData readLauncherDat(std::string_view bytes, const UString& appId,
                                    const std::function<bool(const UString&, LauncherPictureKind)>& picture) {
    LauncherPackageData out;
    // Past the end of the file every line reads "".
    plat::LineReader in;
    in.assign(std::string(bytes));
    // The result keeps whatever was read before the fault, so callers must look at `error` before
    // using the rest.
    auto failWith = [&](int n) {
        out.error = loaderError(n);
        return out;
    };
    if (in.readLine() != U"<HEADER>") return failWith(2);
    const auto hv = fields(in.readLine());
    if (hv.size() != 2) return failWith(3);
    const int n = leadingInt(hv[1]);
    if (hv[0] != U"HEADERVARS" || n == 0) return failWith(4);
    int iconVars = -1, banerVars = -1, altVars = -1;
    bool haveVersion = false;
    // The count includes the HEADERVARS line itself, hence the start at 1: HEADERVARS|4 is
    // followed by three more lines. A negative count reads none and ends in error 10.
    for (int i = 1; i < n; ++i) {
        // Past the end of the file the lines read empty, which is an error here: no long loop.
        const auto kv = fields(in.readLine());
        if (kv.size() != 2) return failWith(5);
        const UString& key = kv[0];
        const UString& value = kv[1];
        // The key picks both the variable to fill and the error number for a bad value. A key
        // given twice keeps its last value.
        int* slot = nullptr;
        int err = 0;
        if (key == U"ICONVARS") slot = &iconVars, err = 6;
        else if (key == U"BANERVARS") slot = &banerVars, err = 7;
        else if (key == kAltBanerVarsKey) slot = &altVars, err = 8;
        else if (key == U"VERSION") slot = &out.version, err = 9;
        // Unknown keys are skipped, but their lines still count towards n.
        if (!slot) continue;
        const auto v = wholeValue(value);
        if (!v) return failWith(err);
        *slot = *v;
        // A flag is needed because a file may state any number, even the -1 that `version` starts
        // with.
        if (slot == &out.version) haveVersion = true;
    }
    if (!haveVersion) return failWith(10);

    bool banerRefused = false;
    // Each picture name is asked about once: a package may name one picture in every block.
    std::map<UString, bool> pictureThere;
    auto hasPicture = [&](const UString& gfx, LauncherPictureKind kind) {
        // The name alone is the map key, so a later block of another kind gets the first answer
        // without a new call.
        const auto [it, isNew] = pictureThere.emplace(gfx, false);
        if (isNew) it->second = picture(gfx, kind);
        return it->second;
    };
    std::size_t iconBlocks = 0;
    // Reads a block of `count` KEY|VALUE lines; false on a line that is not exactly two fields.
    auto block = [&](int count, LauncherEntry& e, UString* flag) {
        // Unknown keys pass. Past the end of the file a line splits into one empty field, so a
        // block cut short fails here.
        for (int i = 0; i < count; ++i) {
            const auto kv = fields(in.readLine());
            if (kv.size() != 2) return false;
            if (kv[0] == U"APPID") e.appId = kv[1];
            else if (kv[0] == U"URL") e.url = kv[1];
            else if (kv[0] == U"GFX") e.gfx = kv[1];
            else if (flag && kv[0] == kBanerFlagKey) *flag = kv[1];
        }
        return true;
    };
    while (!in.eof()) {
        const UString line = in.readLine();
        // A count left at -1 means the header never declared this block; its marker is then passed
        // over like any other unknown line.
        if (line == U"<ICON>" && iconVars >= 0 && iconBlocks >= kLauncherMaxIcons) {
            // Past the cap an icon block is passed over unread, its picture never looked at.
            for (int i = 0; i < iconVars && !in.eof(); ++i) in.readLine();
        } else if (line == U"<ICON>" && iconVars >= 0) {
            ++iconBlocks;
            LauncherEntry e;
            if (!block(iconVars, e, nullptr)) return failWith(11);
            // The marker is 11 characters long. Stepping on by the id's length skips the text just
            // inserted, so an id that held the marker itself could not loop forever.
            for (std::size_t p = 0; (p = e.url.find(U"$UTMSOURCE$", p)) != UString::npos; p += appId.size())
                e.url.replace(p, 11, appId);
            // The picture is checked before the block is dropped as this game's own, so even an
            // unused icon needs its picture.
            if (!hasPicture(e.gfx, LauncherPictureKind::Icon)) return failWith(12);
            if (e.appId != appId) out.icons.push_back(std::move(e));
        } else if (line == U"<BANER>" && banerVars >= 0) {
            LauncherEntry e;
            UString flagText = U"0";
            if (!block(banerVars, e, &flagText)) return failWith(13);
            // A banner without the flag line counts as "0", which is a valid value and means this
            // game's own banner is refused.
            const auto flag = wholeValue(flagText);
            if (!flag) return failWith(14);
            if (!hasPicture(e.gfx, LauncherPictureKind::Baner)) return failWith(15);
            // A later accepted banner replaces an earlier one.
            if (e.appId != appId || *flag != 0)
                out.baner = std::move(e);
            else
                banerRefused = true;
        } else if (line == kAltBanerMarker && banerRefused && altVars >= 0) {
            LauncherEntry e;
            if (!block(altVars, e, nullptr)) return failWith(16);
            if (!hasPicture(e.gfx, LauncherPictureKind::AltBaner)) return failWith(17);
            out.baner = std::move(e);
        }
    }
    return out;
}

bool launcherPictureName(const UString& gfx) {
    // "." and ".." contain no separator, so the character test below would let them through as
    // names of folders.
    if (gfx.empty() || gfx == U"." || gfx == U"..") return false;
    const std::string u = plat::toUtf8(gfx);
    // The limit is in UTF-8 bytes, not characters: a name of 200 two-byte letters is 400 bytes and
    // fails.
    if (u.size() > 255) return false;
    for (char32_t c : gfx)
        if (c < 0x20 || c == 0x7f || c == U'/' || c == U'\\') return false;
    return true;
}

bool launcherPictureUsable(const UString& dir, const UString& gfx) {
    if (!launcherPictureName(gfx)) return false;
    const UString path = dir + gfx;
    struct stat st{};
    // lstat describes a link itself instead of its target, so S_ISREG turns links away along with
    // folders and devices.
    if (::lstat(plat::toUtf8(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // 8 << 20 is 8388608 bytes. An empty file is refused too.
    if (st.st_size <= 0 || st.st_size > (8 << 20)) return false;
    int w = 0, h = 0;
    return plat::imageFileSize(path, w, h) && w <= kLauncherMaxPictureSide && h <= kLauncherMaxPictureSide;
}

UString checkLauncherPackage(const UString& dir, const UString& appId) {
    const auto bytes = plat::loadBytes(dir + U"launcher.dat");
    // A file that can't be loaded and one over the size limit share error 1.
    if (!bytes || bytes->size() > kLauncherMaxFileBytes) return loaderError(1);
    // The cheap tests come first, so an oversized picture is never decoded. The pixmap is dropped
    // at once; only the success of decoding matters.
    auto data = readLauncherDat(*bytes, appId, [&](const UString& gfx, LauncherPictureKind) {
        if (!launcherPictureUsable(dir, gfx)) return false;
        plat::Pixmap pm;  // the picture must really decode, not only start like one
        return plat::decodeImageFile(dir + gfx, pm);
    });
    return data.error;
}

std::optional<std::string> launcherReplyArchive(std::string_view body, int localVersion) {
    // Valid UTF-8 only (no overlong forms, no surrogates).
    for (std::size_t i = 0; i < body.size();) {
        const auto c = static_cast<unsigned char>(body[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one, such as 0x80.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > body.size()) return std::nullopt;
        // Keeps the lead byte's payload bits, and each following byte adds six. For C5 82, 5
        // becomes (5 << 6) | 2 = 0x142.
        std::uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1f) : n == 3 ? (c & 0x0f) : (c & 0x07);
        for (std::size_t k = 1; k < n; ++k) {
            const auto d = static_cast<unsigned char>(body[i + k]);
            if ((d & 0xc0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (d & 0x3f);
        }
        // A code point must need the length it was written in: C0 80 decodes to 0, which fits in
        // one byte, so it is refused.
        if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10ffff)) ||
            (cp >= 0xd800 && cp <= 0xdfff))
            return std::nullopt;
        i += n;
    }
    std::vector<std::string_view> f;
    for (std::size_t start = 0;;) {
        // Splitting by bytes is sound because no byte of a multi-byte sequence equals '|'.
        const std::size_t bar = body.find('|', start);
        f.push_back(body.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    // Fields after the third are ignored.
    if (f.size() < 3 || f[0] != "TolvaroLauncherPackage") return std::nullopt;
    // Optional leading blanks and sign, then at least one digit; the rest of the field is ignored.
    const std::string ver(f[1]);
    std::size_t i = 0;
    while (i < ver.size() && (ver[i] == ' ' || ver[i] == '\t')) ++i;
    std::size_t d = i;
    if (d < ver.size() && (ver[d] == '+' || ver[d] == '-')) ++d;
    // strtol returns 0 for text without digits, which would pass as a version when localVersion is
    // negative.
    if (d >= ver.size() || ver[d] < '0' || ver[d] > '9') return std::nullopt;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would spoil
    // the test below.
    errno = 0;
    char* end = nullptr;
    const long w = std::strtol(ver.c_str() + i, &end, 10);
    if (errno == ERANGE || w > INT_MAX || w < INT_MIN) return std::nullopt;
    // An equal version is no update: with 7 installed, "7" gives nullopt and "8" goes on.
    if (w <= localVersion) return std::nullopt;
    std::string url(f[2]);
    if (!plat::net::isHttpsUrl(url)) return std::nullopt;
    return url;
}
