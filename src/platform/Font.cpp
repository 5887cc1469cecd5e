// Image fonts from TrueType files: FreeType metrics, glyphs rasterised on demand into atlas
// pages, text measuring and drawing in the drawing state.
#include "platform/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/detail/Internal.h"
#include "platform/video/Video.h"

namespace plat {

namespace {

constexpr int kPageSize = 256;
constexpr std::size_t kMaxFontBytes = std::size_t{64} << 20;

struct FtLibrary {
    FT_Library lib = nullptr;
    ~FtLibrary() {
        if (lib) FT_Done_FreeType(lib);
    }
};

// Shared by every font; freed with the last one.
std::shared_ptr<FtLibrary> library() {
    static std::weak_ptr<FtLibrary> shared;
    auto lib = shared.lock();
    if (lib) return lib;
    lib = std::make_shared<FtLibrary>();
    if (FT_Init_FreeType(&lib->lib) != 0) {
        lib->lib = nullptr;
        return nullptr;
    }
    shared = lib;
    return lib;
}

// The bytes of a font file, shared by every font made from it (the game makes dozens of sizes
// from a few files). An entry is used only while the file on disk is still the one it was
// read from, so a file replaced while the game runs is read again.
struct FileBytes {
    std::weak_ptr<const std::string> bytes;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    struct timespec mtime {};
};

bool sameFile(const FileBytes& e, const struct stat& st) {
    return e.dev == st.st_dev && e.ino == st.st_ino && e.size == st.st_size &&
           e.mtime.tv_sec == st.st_mtim.tv_sec && e.mtime.tv_nsec == st.st_mtim.tv_nsec;
}

// The bytes of the font file at path; null when it cannot be read, is empty or too large.
std::shared_ptr<const std::string> fontFileBytes(const UString& path) {
    static std::map<std::string, FileBytes> cache;  // by resolved path
    std::filesystem::path file;
    struct stat st;
    const int fd = detail::openRegularFile(path, kMaxFontBytes, file, st);
    if (fd < 0) return nullptr;
    auto it = cache.find(file.string());
    if (it != cache.end() && sameFile(it->second, st)) {
        if (auto shared = it->second.bytes.lock()) {
            ::close(fd);
            return shared;
        }
    }
    auto data = st.st_size > 0 ? detail::readToEnd(fd, kMaxFontBytes, static_cast<std::size_t>(st.st_size))
                               : std::nullopt;
    ::close(fd);
    if (!data || data->empty()) return nullptr;
    auto shared = std::make_shared<const std::string>(std::move(*data));
    // Fonts of files no longer in use leave their entries behind; drop them here.
    std::erase_if(cache, [](const auto& kv) { return kv.second.bytes.expired(); });
    cache[file.string()] = {shared, st.st_dev, st.st_ino, st.st_size, st.st_mtim};
    return shared;
}

// Metrics of a glyph at the font's own size (what layouts measure with).
struct Glyph {
    unsigned index = 0;
    long advance = 0;  // 26.6
};

// A glyph's bitmap in an atlas page, rasterised at one pixel density.
struct Bitmap {
    bool done = false;
    int left = 0, top = 0, w = 0, h = 0;  // pixels of that density, from the pen
    int page = -1;
    float uv[4] = {0, 0, 0, 0};
};

// Glyphs rasterised for windows showing k pixels per virtual unit, so text stays sharp when the
// virtual screen is magnified; positions and advances still come from the font's own size.
struct Raster {
    int key = 100;  // k * 100
    float k = 1.f;
    FT_Size size = nullptr;
    bool ownsSize = false;  // the font's own size belongs to the face
    std::unordered_map<unsigned, Bitmap> bitmaps;
    Raster() = default;
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;
    ~Raster() {
        if (ownsSize && size) FT_Done_Size(size);
    }
};

struct Page {
    video::CoveragePage pm;
    video::TextureSlot tex;
    bool dirty = true;
    int penX = 1, penY = 1, rowH = 0;
};

FontRef g_current;

}  // namespace

class Font {
public:
    std::shared_ptr<FtLibrary> lib;
    // The face reads from these, shared with the other fonts of the file; the destructor ends
    // the face before the members go.
    std::shared_ptr<const std::string> bytes;
    FT_Face face = nullptr;
    int px = 0;
    bool smooth = true;
    bool kerning = false;
    int ascender = 0, lineHeight = 0;
    std::string label;
    FT_Size baseSize = nullptr;  // the size the font was made at (owned by the face)
    std::unordered_map<char32_t, Glyph> glyphs;
    std::vector<std::unique_ptr<Raster>> rasters;
    std::vector<std::unique_ptr<Page>> pages;

    ~Font() {
        rasters.clear();  // their sizes belong to the face
        if (face) FT_Done_Face(face);
    }

    int loadFlags() const { return smooth ? FT_LOAD_TARGET_NORMAL : (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME); }

    // Metrics only; rasterising waits for the first draw.
    Glyph& glyph(char32_t cp) {
        auto it = glyphs.find(cp);
        if (it != glyphs.end()) return it->second;
        Glyph g;
        g.index = FT_Get_Char_Index(face, static_cast<FT_ULong>(cp));
        FT_Activate_Size(baseSize);
        if (FT_Load_Glyph(face, g.index, loadFlags()) == 0) g.advance = face->glyph->advance.x;
        return glyphs.emplace(cp, g).first->second;
    }

    // The raster for k pixels per unit, to 1/100 (1 for sharp-edged fonts and for windows that
    // show the virtual screen at or below its own size). Windows change size rarely; should the
    // density keep changing, the rasters start over instead of piling up.
    Raster* rasterFor(float k) {
        int key = 100;
        if (smooth && k > 1.05f && std::isfinite(k))
            key = std::clamp(static_cast<int>(std::lround(k * 100.f)), 100, 400);
        for (auto& r : rasters)
            if (r->key == key) return r.get();
        if (rasters.size() >= 4) {
            rasters.clear();
            pages.clear();  // textures go once the queued commands have run
        }
        auto r = std::make_unique<Raster>();
        r->key = key;
        r->k = static_cast<float>(key) / 100.f;
        if (key == 100) {
            r->size = baseSize;
        } else {
            FT_Size sz = nullptr;
            if (FT_New_Size(face, &sz) != 0) return rasterFor(1.f);
            FT_Activate_Size(sz);
            const auto px2 = static_cast<FT_UInt>(std::lround(static_cast<float>(px) * r->k));
            if (FT_Set_Pixel_Sizes(face, 0, px2) != 0) {
                FT_Done_Size(sz);
                FT_Activate_Size(baseSize);
                return rasterFor(1.f);
            }
            FT_Activate_Size(baseSize);
            r->size = sz;
            r->ownsSize = true;
        }
        rasters.push_back(std::move(r));
        return rasters.back().get();
    }

    const Bitmap& bitmap(Raster& r, unsigned index) {
        Bitmap& b = r.bitmaps[index];
        if (b.done) return b;
        b.done = true;
        FT_Activate_Size(r.size);
        const bool ok = FT_Load_Glyph(face, index, loadFlags()) == 0 &&
                        FT_Render_Glyph(face->glyph, smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) == 0;
        FT_Activate_Size(baseSize);
        if (!ok) return b;
        const FT_Bitmap& bm = face->glyph->bitmap;
        if (bm.width == 0 || bm.rows == 0) return b;
        b.left = face->glyph->bitmap_left;
        b.top = face->glyph->bitmap_top;
        b.w = static_cast<int>(bm.width);
        b.h = static_cast<int>(bm.rows);
        Page* page = place(b.w + 2, b.h + 2);
        if (!page) {
            b.w = b.h = 0;
            return b;
        }
        const int gx = page->penX + 1, gy = page->penY + 1;
        for (int y = 0; y < b.h; ++y) {
            const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
            for (int x = 0; x < b.w; ++x) {
                std::uint32_t c;
                if (bm.pixel_mode == FT_PIXEL_MODE_MONO) c = (row[x >> 3] & (0x80 >> (x & 7))) ? 255u : 0u;
                else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) c = row[x];
                else c = 255u;
                const std::size_t at = static_cast<std::size_t>(gy + y) * page->pm.w + gx + x;
                page->pm.cover[at] = static_cast<std::uint8_t>(c);
            }
        }
        b.page = static_cast<int>(pages.size()) - 1;
        const float W = static_cast<float>(page->pm.w), H = static_cast<float>(page->pm.h);
        b.uv[0] = static_cast<float>(gx) / W;
        b.uv[1] = static_cast<float>(gy) / H;
        b.uv[2] = static_cast<float>(gx + b.w) / W;
        b.uv[3] = static_cast<float>(gy + b.h) / H;
        page->penX += b.w + 2;
        page->rowH = std::max(page->rowH, b.h + 2);
        page->dirty = true;
        return b;
    }

    // A shelf on the last page with room for w x h, or a new page.
    Page* place(int w, int h) {
        if (!pages.empty()) {
            Page* p = pages.back().get();
            if (p->penX + w > p->pm.w) {
                p->penX = 1;
                p->penY += p->rowH;
                p->rowH = 0;
            }
            if (p->penX + w <= p->pm.w && p->penY + h <= p->pm.h) return p;
        }
        auto p = std::make_unique<Page>();
        int side = kPageSize;
        while (side < w + 2 || side < h + 2) side *= 2;
        if (side > 8192) return nullptr;
        p->pm.w = p->pm.h = side;
        p->pm.cover.assign(static_cast<std::size_t>(side) * side, 0);
        pages.push_back(std::move(p));
        return pages.back().get();
    }

    long kern(unsigned prev, unsigned cur) const {
        if (!kerning || !prev || !cur) return 0;
        FT_Vector k{0, 0};
        if (FT_Get_Kerning(face, prev, cur, FT_KERNING_DEFAULT, &k) != 0) return 0;
        return k.x;
    }
};

FontRef loadFont(const UString& path, int pixelSize, bool smooth) {
    if (pixelSize <= 0 || pixelSize > 1024) return nullptr;
    auto lib = library();
    if (!lib) return nullptr;
    auto bytes = fontFileBytes(path);
    if (!bytes) return nullptr;
    auto f = std::make_shared<Font>();
    f->lib = lib;
    f->bytes = std::move(bytes);
    if (FT_New_Memory_Face(lib->lib, reinterpret_cast<const FT_Byte*>(f->bytes->data()),
                           static_cast<FT_Long>(f->bytes->size()), 0, &f->face) != 0) {
        f->face = nullptr;
        return nullptr;
    }
    if (FT_Set_Pixel_Sizes(f->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return nullptr;
    f->baseSize = f->face->size;
    f->px = pixelSize;
    f->smooth = smooth;
    f->kerning = FT_HAS_KERNING(f->face);
    const FT_Size_Metrics& m = f->face->size->metrics;
    f->ascender = static_cast<int>((m.ascender + 63) >> 6);
    f->lineHeight = static_cast<int>((m.ascender - m.descender + 63) >> 6);
    if (f->lineHeight <= 0) f->lineHeight = pixelSize;
    f->label = toUtf8(path) + ":" + std::to_string(pixelSize);
    return f;
}

void setFont(const FontRef& f) { g_current = f; }
FontRef currentFont() { return g_current; }

namespace {

// Control characters (a carriage return left at a line end, tabs) take no room and draw nothing.
bool invisible(char32_t c) { return c < 32 || c == 127; }

long penWidth(Font& f, const UString& text) {
    long pen = 0;
    unsigned prev = 0;
    for (char32_t c : text) {
        if (invisible(c)) continue;
        Glyph& g = f.glyph(c);
        pen += f.kern(prev, g.index) + g.advance;
        prev = g.index;
    }
    return pen;
}

}  // namespace

int textWidth(const UString& text) {
    if (!g_current) return 0;
    return static_cast<int>((penWidth(*g_current, text) + 32) >> 6);
}

int textHeight(const UString&) { return g_current ? g_current->lineHeight : 0; }

void drawText(const UString& text, float x, float y) {
    if (!g_current) return;
    Font& f = *g_current;
    if (detail::headless()) {
        headless::DrawCmd c;
        c.kind = headless::DrawCmd::Text;
        c.x = x;
        c.y = y;
        c.w = static_cast<float>(textWidth(text));
        c.h = static_cast<float>(f.lineHeight);
        c.text = text;
        video::recordCmd(std::move(c), g_current.get());
        return;
    }
    const auto& s = video::params();
    if (!video::window().open || !video::rendererAlive()) return;
    if (s.alpha <= 0.f && s.blend != Blend::Solid && s.blend != Blend::Mask) return;
    const auto& win = video::window();
    const float kx = s.vw > 0 ? static_cast<float>(win.w) / s.vw : 1.f;
    const float ky = s.vh > 0 ? static_cast<float>(win.h) / s.vh : 1.f;
    const float k = std::max(kx, ky);
    const bool upright = s.rotation == 0.f && s.sx == 1.f && s.sy == 1.f && kx > 0.f && ky > 0.f;
    Raster* raster = f.rasterFor(k);
    if (!raster) return;
    const float inv = 1.f / raster->k;
    const auto t = video::makeXform(x + s.ox, y + s.oy, s.sx, s.sy, s.rotation);
    const std::uint32_t rgba = video::packedColour(s.r, s.g, s.b, s.alpha);
    long pen = 0;
    unsigned prev = 0;
    for (char32_t c : text) {
        if (invisible(c)) continue;
        Glyph& g = f.glyph(c);
        pen += f.kern(prev, g.index);
        prev = g.index;
        const Bitmap& b = f.bitmap(*raster, g.index);
        if (b.w > 0 && b.page >= 0) {
            Page& page = *f.pages[static_cast<std::size_t>(b.page)];
            if (video::ensurePageTexture(page.tex, page.pm, f.smooth, page.dirty)) {
                const float gx = static_cast<float>((pen + 32) >> 6) + static_cast<float>(b.left) * inv;
                const float gy = static_cast<float>(f.ascender) - static_cast<float>(b.top) * inv;
                const float gw = static_cast<float>(b.w) * inv, gh = static_cast<float>(b.h) * inv;
                const float u[4] = {b.uv[0], b.uv[2], b.uv[2], b.uv[0]};
                const float v[4] = {b.uv[1], b.uv[1], b.uv[3], b.uv[3]};
                video::Vtx q[4];
                if (upright) {
                    // On whole pixels: a glyph straddling pixels would be smeared by filtering.
                    const float qx = std::round((t.tx + gx) * kx) / kx, qy = std::round((t.ty + gy) * ky) / ky;
                    const float wx[4] = {qx, qx + gw, qx + gw, qx};
                    const float wy[4] = {qy, qy, qy + gh, qy + gh};
                    for (int i = 0; i < 4; ++i) q[i] = {wx[i], wy[i], u[i], v[i], rgba};
                } else {
                    const float lx[4] = {gx, gx + gw, gx + gw, gx};
                    const float ly[4] = {gy, gy, gy + gh, gy + gh};
                    for (int i = 0; i < 4; ++i)
                        q[i] = {t.a * lx[i] + t.c * ly[i] + t.tx, t.b * lx[i] + t.d * ly[i] + t.ty, u[i], v[i], rgba};
                }
                video::submitQuad(page.tex.id, q);
            }
        }
        pen += g.advance;
    }
}

namespace video {
std::string currentFontLabel() { return g_current ? g_current->label : std::string(); }
}  // namespace video

}  // namespace plat
