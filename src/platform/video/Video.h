// Internals shared by the drawing layer: the drawing state, the picture object, and the hooks
// between the front end (Draw/Picture/Font), the GL renderer, the SDL window and the recorder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Draw.h"
#include "platform/Headless.h"
#include "platform/Picture.h"

namespace plat::video {

// The GPU copy of a picture or glyph page, made lazily on first draw. `gen` is the GL context
// generation the texture belongs to; a texture of an older context is gone.
struct TextureSlot {
    unsigned id = 0;
    unsigned gen = 0;
    bool failed = false;     // could not be uploaded in context `gen` (too large)
    bool opaque = false;     // every texel has full alpha
    std::vector<float> uv;   // u0, v0, u1, v1 per cell
    // A small picture lives on a shared atlas page (`id` is the page's texture, `page` its
    // index). A mipmapped one drawn smaller than its texels also gets a texture of its own with
    // the smaller levels (`mipId`, `mipUv`), made when first needed.
    int page = -1;
    unsigned mipId = 0;
    std::vector<float> mipUv;
    TextureSlot() = default;
    TextureSlot(const TextureSlot&) = delete;
    TextureSlot& operator=(const TextureSlot&) = delete;
    ~TextureSlot();
};

}  // namespace plat::video

namespace plat {

class Picture {
public:
    UString path;
    std::string pathUtf8;
    int flags = ImgFlag::Filtered;
    int cellW = 0, cellH = 0;
    bool hasAlpha = false;
    // Every cell (after masking). A picture read from a file keeps no pixels while nothing
    // reads them (each cell keeps its size): the file is read and decoded again for an upload
    // and let go after it, and decoded and kept from then on when something reads them on the
    // CPU side (collision tests, cell grabs).
    std::vector<Pixmap> cells;
    bool fromFile = false;            // its pixels can be decoded again from `filePath`
    std::filesystem::path filePath;
    int stripFirst = -1;        // a strip's first cell and count, for decoding it again
    int stripCount = 0;
    bool pixelsReleased = false;
    bool pixelsPinned = false;  // read on the CPU side: kept from now on
    float hx = 0.f, hy = 0.f;
    video::TextureSlot tex;
};

}  // namespace plat

namespace plat::video {

// --- drawing state (one per process, both backends) -----------------------------------------
struct Params {
    int r = 255, g = 255, b = 255;
    float alpha = 1.f;
    float sx = 1.f, sy = 1.f;
    float rotation = 0.f;
    int blend = Blend::Alpha;
    float ox = 0.f, oy = 0.f;
    int vpX = 0, vpY = 0, vpW = 0, vpH = 0;
    float vw = 0.f, vh = 0.f;
    int clsR = 0, clsG = 0, clsB = 0;
};
Params& params();
// Bumped whenever blend, viewport or virtual resolution change (batch keys are cached on it).
std::uint32_t& paramsVersion();
void resetParams();  // the state of a fresh process
// A new window maps itself 1:1: virtual resolution = pixels, viewport = the whole window,
// origin 0.
void resetMappingForWindow(int w, int h);

// Packs the current colour and alpha for vertices (R, G, B, A bytes in memory).
std::uint32_t packedColour(int r, int g, int b, float a);

// An affine placement: world = (tx, ty) + R(rot) * S(sx, sy) * local.
struct Xform {
    float a, b, c, d, tx, ty;  // x' = a*x + c*y + tx; y' = b*x + d*y + ty
};
Xform makeXform(float x, float y, float sx, float sy, float rotDeg);

// --- GL renderer (SDL backend) ----------------------------------------------------------------
struct Vtx {
    float x, y, u, v;
    std::uint32_t rgba;
};
bool rendererInit();      // with the GL context current; false when the shader cannot be made
void rendererShutdown();  // before the context goes
bool rendererAlive();
unsigned contextGeneration();
// Queues a quad in virtual units with texture `tex`, under the current blend, viewport and
// virtual resolution. Quads are batched while texture and state stay the same. A texture whose
// texels all have full alpha may say so: alpha-blended at full alpha it is then copied.
// `levelZero` samples a mipmapped texture from its first level only (for quads that are not
// drawn smaller than the texture). `texelForPixel` says one texel covers one window pixel.
void submitQuad(unsigned tex, const Vtx v[4], bool opaqueTexture = false, bool levelZero = false,
                bool texelForPixel = false);
unsigned whiteTexture();
void rendererClear();  // clears inside the current viewport with the clear colour
void rendererFlush();  // runs every queued command
void rendererEndFrame();  // closes the frame's counters
FrameStats rendererLastStats();
// Uploads the picture's texture when needed; false when it cannot be drawn now.
bool ensurePictureTexture(Picture& p);
// The texture and texture coordinates to draw cell `cell` of a picture whose texture is made;
// `minified` says the quad is drawn smaller than the texels. `levelZero` is set when the
// texture's smaller levels must not be read. False when it cannot be drawn now.
bool pictureCellTexture(Picture& p, int cell, bool minified, unsigned& tex, const float*& uv, bool& levelZero);
// A glyph page: one byte of coverage per pixel. Its texture reads as white premultiplied by
// the coverage (the coverage in every channel); re-uploaded when `dirty`.
struct CoveragePage {
    int w = 0, h = 0;
    std::vector<std::uint8_t> cover;
};
bool ensurePageTexture(TextureSlot& slot, const CoveragePage& page, bool smooth, bool& dirty);
// Reads window pixels (top-left origin) after running the queued commands.
Pixmap readPixels(int x, int y, int w, int h, int winW, int winH);

// The pixels of a cell, decoded again if they were let go (null when that fails or the cell
// does not exist). `pin` keeps them from then on.
const Pixmap* cellPixels(Picture& p, int cell, bool pin = true);
// After an upload: lets a file picture's pixels go unless something reads them.
void releasePixels(Picture& p);

// --- SDL window ---------------------------------------------------------------------------
bool sdlOpen(int w, int h, bool fullScreen);
void sdlSwap();
void sdlClose();
bool sdlRefreshIs60();  // the display reports 60 Hz (vsync then paces the game)
void sdlSetTitle(const std::string& utf8);
void sdlShowPointer(bool show);
void sdlDesktop(int& w, int& h);
void sdlUsableArea(int& w, int& h);
void sdlWindowFrame(int& top, int& left, int& bottom, int& right);
void sdlDrawableSize(int& w, int& h);

// --- window state -------------------------------------------------------------------------
struct WindowState {
    bool open = false;
    int w = 0, h = 0;
    bool fullScreen = false;
    std::uint32_t version = 1;  // bumped on every size change
};
WindowState& window();

// --- headless recorder ----------------------------------------------------------------------
// Appends a command with a copy of the drawing state; `batchKey` names the texture the
// command would use (pictures) or null (rectangles, lines, clears).
void recordCmd(headless::DrawCmd&& cmd, const void* batchKey);
bool headlessGraphics(int w, int h, int depth, int hz);
void headlessDesktop(int& w, int& h);
void headlessUsableArea(int& w, int& h);
void headlessFlip();
FrameStats headlessLastStats();

// --- fonts ----------------------------------------------------------------------------------
std::string currentFontLabel();  // "path:size", "" when no font

}  // namespace plat::video
