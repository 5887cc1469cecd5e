// Pictures and animation strips: decoding, cutting into cells, masking, handles and PNG files.
#include "platform/Picture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "platform/Files.h"
#include "platform/detail/Internal.h"
#include "platform/video/ImageCodec.h"
#include "platform/video/Video.h"

namespace plat {

namespace {

constexpr std::streamoff kMaxFileBytes = 256LL * 1024 * 1024;

// The function-local static is built on first use, so an observer can be set even during static
// initialisation.
std::function<void(const UString&)>& readObserver() {
    static std::function<void(const UString&)> fn;
    return fn;
}

bool readFileAt(const std::filesystem::path& file, std::string& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    // The size comes from seeking to the end and is checked before the buffer is allocated. An
    // empty file succeeds with empty bytes.
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxFileBytes) return false;
    in.seekg(0, std::ios::beg);
    bytes.resize(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(bytes.data(), size)) return false;
    return true;
}

bool readFile(const UString& path, std::string& bytes) {
    // The observer hears of the path before the read, so missing files are reported too. Reloads
    // in cellPixels use readFileAt directly and are not reported.
    if (readObserver()) readObserver()(path);
    return readFileAt(resolvePath(path), bytes);
}

int effectiveFlags(int flags) { return flags < 0 ? ImgFlag::Filtered : flags; }

// Black becomes transparent, but only where the file had no alpha of its own.
void applyMask(Pixmap& pm) {
    // The alpha byte is left out of the test: 0xFF000000 becomes 0, while 0xFF010000, nearly
    // black, stays. Callers check first that the picture had no alpha.
    for (auto& px : pm.rgba)
        if ((px & 0x00FFFFFFu) == 0) px = 0;
}

// Pixels outside the source stay transparent. With a source 40 high and a cell 32 high at sy 32,
// rows 0 to 7 are copied and rows 8 to 31 stay 0.
Pixmap cutCell(const Pixmap& src, int sx, int sy, int w, int h) {
    Pixmap c;
    c.w = w;
    c.h = h;
    c.rgba.assign(static_cast<std::size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        const int yy = sy + y;
        if (yy < 0 || yy >= src.h) continue;
        for (int x = 0; x < w; ++x) {
            const int xx = sx + x;
            if (xx < 0 || xx >= src.w) continue;
            c.rgba[static_cast<std::size_t>(y) * w + x] = src.at(xx, yy);
        }
    }
    return c;
}

PictureRef makePicture(const UString& path, int flags, bool hasAlpha) {
    auto p = std::make_shared<Picture>();
    p->path = path;
    p->pathUtf8 = toUtf8(path);
    p->flags = effectiveFlags(flags);
    p->hasAlpha = hasAlpha;
    return p;
}

bool decodePath(const UString& path, video::Decoded& d) {
    std::string bytes;
    if (!readFile(path, bytes)) return false;
    return video::decodeImage(bytes, toUtf8(path), d);
}

// The cells of a picture file's bytes: the whole picture (count < 0) or a strip of cells.
bool decodeCells(const std::string& bytes, int cellW, int cellH, int first, int count, Picture& p) {
    // The flags and pathUtf8 of p must be set before this point, as masking and decoding use them.
    video::Decoded d;
    if (!video::decodeImage(bytes, p.pathUtf8, d)) return false;
    p.hasAlpha = d.hasAlpha;
    if ((p.flags & ImgFlag::Masked) && !d.hasAlpha) applyMask(d.pm);
    p.cells.clear();
    if (count < 0) {
        p.cellW = d.pm.w;
        p.cellH = d.pm.h;
        p.cells.push_back(std::move(d.pm));
        return true;
    }
    p.cellW = cellW;
    p.cellH = cellH;
    // Only whole columns count, and at least one, so the modulo below is valid for a picture
    // narrower than a cell. With a width of 100 and cells of 32 x 32 there are 3 columns; cell 5
    // is column 2, row 1, cut at (64, 32).
    const int cols = std::max(1, d.pm.w / cellW);
    p.cells.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Widened before adding, because first + i could overflow an int.
        const long long cell = static_cast<long long>(first) + i;
        const long long col = cell % cols, row = cell / cols;
        const long long sx = col * cellW, sy = row * cellH;
        // Past this test sy lies inside the picture, so the narrowing casts below lose nothing.
        if (sy >= d.pm.h) {
            Pixmap empty;
            empty.w = cellW;
            empty.h = cellH;
            empty.rgba.assign(static_cast<std::size_t>(cellW) * cellH, 0);
            p.cells.push_back(std::move(empty));
        } else {
            p.cells.push_back(cutCell(d.pm, static_cast<int>(sx), static_cast<int>(sy), cellW, cellH));
        }
    }
    return true;
}

// Many pictures are loaded long before they are drawn, or never drawn in a session: with a
// real window their pixels are let go once they decoded, and come back from the file when the
// first draw uploads them or something reads them. The recorder of the headless backend keeps
// the pixels.
PictureRef loaded(PictureRef p) {
    if (!detail::headless()) {
        // The file as found now: a relative path may mean another file after a change of folder.
        std::error_code ec;
        p->filePath = std::filesystem::absolute(resolvePath(p->path), ec);
        // Without an absolute path the file could not be found again reliably, so the picture
        // keeps its pixels.
        if (ec) return p;
        // Must be set before releasePixels, which leaves pictures without it alone.
        p->fromFile = true;
        video::releasePixels(*p);
    }
    return p;
}

}  // namespace

void setPictureReadObserver(std::function<void(const UString& path)> observer) {
    readObserver() = std::move(observer);
}

namespace video {

// The pointer leads into the picture's own cells and is valid only until they are released or
// replaced. Pinning prevents the release.
const Pixmap* cellPixels(Picture& p, int cell, bool pin) {
    if (cell < 0 || cell >= static_cast<int>(p.cells.size())) return nullptr;
    if (p.pixelsReleased) {
        // The file changed or went away since it was loaded: the picture cannot come back.
        Picture fresh;
        // Decoding goes into a separate picture, so a failure leaves p as it was and a later call
        // tries again. The copied flags make masking apply as in the first load.
        fresh.flags = p.flags;
        fresh.pathUtf8 = p.pathUtf8;
        std::string bytes;
        // A negative stripFirst means the whole picture, decoded with count -1. Cell count and
        // size must match the earlier load, since the file may have been replaced by one of
        // another shape.
        if (!readFileAt(p.filePath, bytes) ||
            !decodeCells(bytes, p.cellW, p.cellH, p.stripFirst, p.stripFirst < 0 ? -1 : p.stripCount, fresh) ||
            fresh.cells.size() != p.cells.size() || fresh.cellW != p.cellW || fresh.cellH != p.cellH)
            return nullptr;
        // All cells come back together, even when one was asked for.
        p.cells = std::move(fresh.cells);
        p.pixelsReleased = false;
    }
    if (pin) p.pixelsPinned = true;
    const Pixmap& c = p.cells[static_cast<std::size_t>(cell)];
    return c.rgba.size() == static_cast<std::size_t>(c.w) * c.h ? &c : nullptr;
}

void releasePixels(Picture& p) {
    if (p.pixelsPinned || p.pixelsReleased || !p.fromFile) return;
    // Swapping with an empty vector frees the memory, which clear() need not do. Each cell keeps
    // its w and h, so frame counts and sizes still work after a release.
    for (Pixmap& c : p.cells) std::vector<std::uint32_t>().swap(c.rgba);
    p.pixelsReleased = true;
}

}  // namespace video

PictureRef loadPicture(const UString& path, int flags) {
    std::string bytes;
    if (!readFile(path, bytes)) return nullptr;
    auto p = makePicture(path, flags, false);
    // With count -1 the cell size arguments are ignored and the decoded size is used.
    if (!decodeCells(bytes, 0, 0, 0, -1, *p)) return nullptr;
    return loaded(std::move(p));
}

PictureRef loadStrip(const UString& path, int cellW, int cellH, int first, int count, int flags) {
    // Checked before the read, so a refused strip never reaches the observer.
    if (first < 0 || !video::sizeAllowed(cellW, cellH, count)) return nullptr;
    std::string bytes;
    if (!readFile(path, bytes)) return nullptr;
    auto p = makePicture(path, flags, false);
    if (!decodeCells(bytes, cellW, cellH, first, count, *p)) return nullptr;
    // cellPixels needs both values to cut the same cells again after a release.
    p->stripFirst = first;
    p->stripCount = count;
    return loaded(std::move(p));
}

PictureRef pictureFromPixmap(const Pixmap& pm, int flags) {
    // A buffer longer than w * h is accepted and trimmed below; a shorter one is refused.
    if (pm.w <= 0 || pm.h <= 0 || pm.rgba.size() < static_cast<std::size_t>(pm.w) * pm.h) return nullptr;
    bool hasAlpha = false;
    // One pixel with alpha below 255 is enough to count as having alpha, which turns masking off.
    for (auto px : pm.rgba)
        if ((px >> 24) != 0xFFu) {
            hasAlpha = true;
            break;
        }
    auto p = makePicture(UString(), flags, hasAlpha);
    Pixmap c = pm;
    c.rgba.resize(static_cast<std::size_t>(pm.w) * pm.h);
    if ((p->flags & ImgFlag::Masked) && !hasAlpha) applyMask(c);
    p->cellW = c.w;
    p->cellH = c.h;
    p->cells.push_back(std::move(c));
    return p;
}

int imageWidth(const PictureRef& p) { return p ? p->cellW : 0; }
int imageHeight(const PictureRef& p) { return p ? p->cellH : 0; }
int imageFrames(const PictureRef& p) { return p ? static_cast<int>(p->cells.size()) : 0; }
float handleX(const PictureRef& p) { return p ? p->hx : 0.f; }
float handleY(const PictureRef& p) { return p ? p->hy : 0.f; }

// The handle belongs to the picture, so everyone sharing this reference sees the change.
void setHandle(const PictureRef& p, float x, float y) {
    if (!p) return;
    p->hx = x;
    p->hy = y;
}

void midHandle(const PictureRef& p) {
    if (!p) return;
    // Divided as a float, so a cell 5 wide gets its handle at 2.5.
    p->hx = static_cast<float>(p->cellW) / 2.f;
    p->hy = static_cast<float>(p->cellH) / 2.f;
}

UString imagePath(const PictureRef& p) { return p ? p->path : UString(); }

Pixmap cellPixmap(const PictureRef& p, int cell) {
    // This may read the file again, and the pixels then stay in memory until the next release. The
    // caller gets a copy, which a release does not touch.
    const Pixmap* px = p ? video::cellPixels(*p, cell) : nullptr;
    return px ? *px : Pixmap{};
}

bool savePng(const Pixmap& pm, const UString& path) {
    std::string bytes;
    if (!video::encodePng(pm, bytes)) return false;
    std::ofstream out(std::filesystem::path(toUtf8(path)), std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the state is tested, so an error while flushing the last bytes also returns
    // false.
    out.close();
    return static_cast<bool>(out);
}

bool decodeImageFile(const UString& path, Pixmap& out) {
    video::Decoded d;
    if (!decodePath(path, d)) return false;
    out = std::move(d.pm);
    return true;
}

bool imageFileSize(const UString& path, int& w, int& h) {
    std::ifstream in(resolvePath(path), std::ios::binary);
    if (!in) return false;
    std::string head(64 * 1024, '\0');
    // A file shorter than the buffer sets the stream's fail state, which is harmless here: gcount
    // tells how much arrived.
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    // Going through unsigned char keeps bytes from 0x80 up from turning negative.
    const auto u8 = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(head[i])); };
    const auto be16 = [&](std::size_t i) { return (u8(i) << 8) | u8(i + 1); };
    const auto be32 = [&](std::size_t i) { return (be16(i) << 16) | be16(i + 2); };
    if (head.size() >= 24 && head.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && head.compare(12, 4, "IHDR") == 0) {
        const unsigned pw = be32(16), ph = be32(20);
        // Larger values would not fit the int results. The bytes 00 00 02 80 give 640.
        if (pw == 0 || ph == 0 || pw > 0x7fffffffu || ph > 0x7fffffffu) return false;
        w = static_cast<int>(pw);
        h = static_cast<int>(ph);
        return true;
    }
    if (head.size() < 4 || u8(0) != 0xFF || u8(1) != 0xD8) return false;
    // JPEG: walk the marker segments to the first start-of-frame.
    std::size_t i = 2;
    while (i + 4 <= head.size()) {
        if (u8(i) != 0xFF) return false;
        const unsigned m = u8(i + 1);
        // Extra 0xFF bytes may pad a marker, so only one byte is skipped.
        if (m == 0xFF) {
            ++i;
            continue;
        }
        // These markers stand alone, with no length field to read.
        if (m == 0xD8 || (m >= 0xD0 && m <= 0xD7) || m == 0x01) {
            i += 2;
            continue;
        }
        const unsigned len = be16(i + 2);
        // The length includes its own two bytes, so a smaller value is malformed.
        if (len < 2) return false;
        // 0xC4, 0xC8 and 0xCC lie in the range but do not start a frame.
        const bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (sof) {
            if (i + 9 > head.size()) return false;
            // The height is stored before the width.
            h = static_cast<int>(be16(i + 5));
            w = static_cast<int>(be16(i + 7));
            return w > 0 && h > 0;
        }
        // The 2 covers the marker itself: a segment at 2 with length 16 leads to the next marker
        // at 20.
        i += 2 + len;
    }
    // No frame header was found within the bytes read, which can happen when long metadata comes
    // first.
    return false;
}

}  // namespace plat
