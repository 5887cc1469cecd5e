// The drawing layer's front end: window modes, drawing state, pictures, rectangles, lines,
// clearing, flip with 60 Hz pacing, screen grabs and in-process screenshots.
#include "platform/Draw.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/Font.h"
#include "platform/detail/Internal.h"
#include "platform/video/ImageCodec.h"
#include "platform/video/Video.h"

namespace plat {

namespace video {

namespace {
Params g_params;
// Moves on when the virtual size or the viewport changes. The setters for origin, colour, alpha,
// scale, rotation and blend leave it alone; the draw calls below read origin, colour and transform
// afresh each time.
std::uint32_t g_version = 1;
WindowState g_window;
}  // namespace

Params& params() { return g_params; }
std::uint32_t& paramsVersion() { return g_version; }
WindowState& window() { return g_window; }

void resetParams() {
    g_params = Params{};
    ++g_version;
}

// Makes one virtual unit equal one window pixel, with the viewport over the whole window and the
// origin at zero. Colour, alpha, blend, scale and rotation keep their values.
void resetMappingForWindow(int w, int h) {
    g_params.vw = static_cast<float>(w);
    g_params.vh = static_cast<float>(h);
    g_params.vpX = g_params.vpY = 0;
    g_params.vpW = w;
    g_params.vpH = h;
    g_params.ox = g_params.oy = 0.f;
    ++g_version;
}

// Red sits in the lowest byte and alpha in the highest: (255, 128, 0, 0.5) gives 127.5, rounded to
// 128, and so 0x800080FF. Only alpha is clamped here; r, g and b must already be 0..255, as
// setColor leaves them, or their bits spill into the neighbouring bytes.
std::uint32_t packedColour(int r, int g, int b, float a) {
    const auto A = static_cast<std::uint32_t>(std::lround(std::clamp(a, 0.f, 1.f) * 255.f));
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
           (static_cast<std::uint32_t>(b) << 16) | (A << 24);
}

// Scales first, then rotates, then moves to (x, y). (a, b) is where the local x axis goes and (c,
// d) where the local y axis goes. With sx 2, sy 1 and 90 degrees, a and d are about 0, b is 2 and
// c is -1, so local (1, 0) lands two units below (x, y).
Xform makeXform(float x, float y, float sx, float sy, float rotDeg) {
    double c = 1.0, s = 0.0;
    if (rotDeg != 0.f) {
        const double rad = static_cast<double>(rotDeg) * (3.14159265358979323846 / 180.0);
        c = std::cos(rad);
        s = std::sin(rad);
    }
    Xform t;
    t.a = static_cast<float>(c * sx);
    t.b = static_cast<float>(s * sx);
    t.c = static_cast<float>(-s * sy);
    t.d = static_cast<float>(c * sy);
    t.tx = x;
    t.ty = y;
    return t;
}

}  // namespace video

namespace {

using video::params;

headless::DrawCmd makeCmd(headless::DrawCmd::Kind k, float x, float y, float w, float h) {
    headless::DrawCmd c;
    c.kind = k;
    c.x = x;
    c.y = y;
    c.w = w;
    c.h = h;
    return c;
}

// A quad from local corners (x0, y0)-(x1, y1) placed by t, with texture coordinates uv.
void emitQuad(unsigned tex, bool opaque, const video::Xform& t, float x0, float y0, float x1, float y1,
              const float uv[4], std::uint32_t rgba, bool levelZero = false, bool texelForPixel = false) {
    video::Vtx v[4];
    // Corners run top left, top right, bottom right, bottom left; u and w below must keep the same
    // order, or the picture is twisted. uv holds left, top, right, bottom.
    const float lx[4] = {x0, x1, x1, x0};
    const float ly[4] = {y0, y0, y1, y1};
    const float u[4] = {uv[0], uv[2], uv[2], uv[0]};
    const float w[4] = {uv[1], uv[1], uv[3], uv[3]};
    for (int i = 0; i < 4; ++i) {
        v[i].x = t.a * lx[i] + t.c * ly[i] + t.tx;
        v[i].y = t.b * lx[i] + t.d * ly[i] + t.ty;
        v[i].u = u[i];
        v[i].v = w[i];
        v[i].rgba = rgba;
    }
    video::submitQuad(tex, v, opaque, levelZero, texelForPixel);
}

// Window pixels per virtual unit, across and down.
void windowScale(float& kx, float& ky) {
    const auto& s = params();
    const auto& w = video::window();
    // A 1920 pixel window over 1280 virtual units gives 1.5. A virtual size that is not positive
    // gives 0, which both callers below answer with false.
    kx = s.vw > 0.f ? static_cast<float>(w.w) / s.vw : 0.f;
    ky = s.vh > 0.f ? static_cast<float>(w.h) / s.vh : 0.f;
}

// Drawn at least as large as its texels: a mipmapped lookup then magnifies, which never reads
// the smaller levels.
bool drawnUnminified(float sx, float sy) {
    // The sign is dropped because a mirrored picture is sampled at the same density, and rotation
    // does not matter as it keeps lengths. Scale 0.5 at 1.5 pixels per unit gives 0.75, which
    // counts as minified.
    float kx = 0.f, ky = 0.f;
    windowScale(kx, ky);
    return kx > 0.f && ky > 0.f && std::fabs(sx) * kx >= 1.f && std::fabs(sy) * ky >= 1.f;
}

// Upright and one texel to one window pixel.
bool texelForPixel(float sx, float sy, float rotation) {
    // Signs count here, so a mirrored picture fails. The comparison is exact: scale 0.5 at 2
    // pixels per unit passes, a product slightly off 1 does not. The position is not looked at.
    float kx = 0.f, ky = 0.f;
    windowScale(kx, ky);
    return rotation == 0.f && sx * kx == 1.f && sy * ky == 1.f;
}

// The colour goes into the vertices at the moment of drawing, so a later setColor or setAlpha does
// not alter quads already submitted.
std::uint32_t stateColour() {
    const auto& p = params();
    return video::packedColour(p.r, p.g, p.b, p.alpha);
}

bool canDraw() { return video::window().open && video::rendererAlive(); }

// Fully transparent drawing changes no pixel in the blending modes (fades sit at 0 a lot).
bool transparentNow() {
    const auto& p = params();
    return p.alpha <= 0.f && p.blend != Blend::Solid && p.blend != Blend::Mask;
}

// --- in-process screenshots: QM_SCREENSHOT="path:N[,path:N...]" -----------------------------
struct Shot {
    std::string path;
    long long flip;
};

std::vector<Shot> parseShots(const std::string& s) {
    std::vector<Shot> out;
    std::size_t start = 0;
    while (start <= s.size()) {
        const std::size_t comma = s.find(',', start);
        const std::string item = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // The last colon divides path from number, so a path may hold colons: "a:b.png:30" is
        // "a:b.png" at flip 30. A comma always ends an item and cannot be part of a path.
        const std::size_t colon = item.rfind(':');
        if (colon != std::string::npos && colon > 0) {
            char* end = nullptr;
            const long long n = std::strtoll(item.c_str() + colon + 1, &end, 10);
            // The number must reach the end of the item, so "x.png:30s" is dropped. With nothing
            // after the colon strtoll returns 0, which the n > 0 test drops as well.
            if (end && *end == '\0' && n > 0) out.push_back({item.substr(0, colon), n});
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

// Read at every flip (a getenv and a compare), so a run can change it on the way.
const std::vector<Shot>& screenshots() {
    static std::string seen;
    static std::vector<Shot> shots;
    const char* env = std::getenv("QM_SCREENSHOT");
    const std::string now = env ? env : "";
    if (now != seen) {
        seen = now;
        shots = parseShots(now);
    }
    return shots;
}

// Counts flips outside headless mode, the first being 1, including those made with no window open.
// Opening a new window does not restart it, so the N of a screenshot counts from the start of the
// run.
long long g_sdlFlips = 0;

void takeScreenshots(long long flipIndex) {
    for (const Shot& s : screenshots()) {
        // Several entries may name the same flip; each one reads the pixels again, and a file that
        // cannot be written does not stop the others.
        if (s.flip != flipIndex) continue;
        const auto& w = video::window();
        Pixmap pm = video::readPixels(0, 0, w.w, w.h, w.w, w.h);
        if (!savePng(pm, fromUtf8(s.path))) std::fprintf(stderr, "screenshot: cannot write %s\n", s.path.c_str());
    }
}

// Paces flips to a 60 Hz grid on the steady clock; sleeps, never spins. When vsync already
// held the swap back to the grid, it does not wait again.
void pace(bool vsync) {
    using clock = std::chrono::steady_clock;
    static constexpr auto period = std::chrono::nanoseconds(16666667);
    // The moment the next flip is due. It normally advances by whole periods rather than from the
    // time of waking, so late wake-ups do not add up.
    static clock::time_point next{};
    static bool started = false;
    const auto now = clock::now();
    if (!started) {
        started = true;
        next = now + period;
        return;
    }
    // A return at most 4 ms before the due time counts as held back by the swap, and the grid is
    // set anew from now so that it follows the display. A swap that returned 10 ms early falls
    // through to the sleep below.
    if (vsync && now >= next - std::chrono::milliseconds(4)) {
        next = now + period;
        return;
    }
    // Lateness of up to one period keeps the grid: 5 ms late leaves about 11.7 ms until the next
    // due time, so the rhythm recovers.
    if (now < next) {
        std::this_thread::sleep_until(next);
        next += period;
    } else if (now - next > period) {
        next = now + period;  // fell behind: start a new grid instead of racing to catch up
    } else {
        next += period;
    }
}

// Set by graphics from the display's refresh. At any other rate the swap does not match the 60 Hz
// grid, so pace has to do the waiting.
bool g_vsync = false;

}  // namespace

// --- window -----------------------------------------------------------------------------------

int desktopWidth() {
    int w = 0, h = 0;
    if (detail::headless()) video::headlessDesktop(w, h);
    else video::sdlDesktop(w, h);
    return w;
}

int desktopHeight() {
    int w = 0, h = 0;
    if (detail::headless()) video::headlessDesktop(w, h);
    else video::sdlDesktop(w, h);
    return h;
}

void desktopUsableArea(int& w, int& h) {
    w = h = 0;
    if (detail::headless())
        video::headlessUsableArea(w, h);
    else
        video::sdlUsableArea(w, h);
}

void windowFrame(int& top, int& left, int& bottom, int& right) {
    top = left = bottom = right = 0;
    if (!detail::headless()) video::sdlWindowFrame(top, left, bottom, right);
}

void setTitle(const UString& title) {
    if (!detail::headless()) video::sdlSetTitle(toUtf8(title));
}

bool graphics(int w, int h, int depth, int hz) {
    if (detail::headless()) return video::headlessGraphics(w, h, depth, hz);
    // Any depth other than 0 means full screen. hz matters only to the headless branch.
    const bool full = depth != 0;
    // Tested before sdlOpen, so a refused size leaves the present window as it was.
    if (!full && !video::sizeAllowed(w, h)) return false;
    if (!video::sdlOpen(w, h, full)) return false;
    auto& win = video::window();
    int gw = 0, gh = 0;
    video::sdlDrawableSize(gw, gh);
    // The drawable size in pixels is what counts for mapping and pixel reads, and it can differ
    // from the size asked for. The desktop or requested size only stands in when none is reported.
    if (gw <= 0 || gh <= 0) {
        gw = full ? desktopWidth() : w;
        gh = full ? desktopHeight() : h;
    }
    win.open = true;
    win.fullScreen = full;
    win.w = gw;
    win.h = gh;
    ++win.version;
    g_vsync = video::sdlRefreshIs60();
    // Discards any virtual resolution, viewport and origin set earlier, so callers must set theirs
    // after graphics returns.
    video::resetMappingForWindow(gw, gh);
    return true;
}

bool graphicsOpen() { return video::window().open; }
// The stored size outlives videoShutdown, hence the check for an open window.
int graphicsWidth() { return video::window().open ? video::window().w : 0; }
int graphicsHeight() { return video::window().open ? video::window().h : 0; }

void showPointer() {
    if (!detail::headless()) video::sdlShowPointer(true);
}
void hidePointer() {
    if (!detail::headless()) video::sdlShowPointer(false);
}

// --- mapping ------------------------------------------------------------------------------------

void setVirtualResolution(float w, float h) {
    // A zero or broken size would divide by zero in every mapping: keep the previous one.
    if (!(w > 0.f) || !(h > 0.f) || !std::isfinite(w) || !std::isfinite(h)) return;
    // Only finite, positive sizes get this far; the negated comparisons also turn NaN away, since
    // NaN > 0 is false.
    params().vw = w;
    params().vh = h;
    ++video::paramsVersion();
}
float virtualWidth() { return params().vw; }
float virtualHeight() { return params().vh; }

// The origin is added to the position before the transform is built, so scale and rotation do not
// act on it.
void setOrigin(float x, float y) {
    params().ox = x;
    params().oy = y;
}
void getOrigin(float& x, float& y) {
    x = params().ox;
    y = params().oy;
}

void setViewport(int x, int y, int w, int h) {
    auto& p = params();
    p.vpX = x;
    p.vpY = y;
    p.vpW = w;
    p.vpH = h;
    ++video::paramsVersion();
}
void getViewport(int& x, int& y, int& w, int& h) {
    const auto& p = params();
    x = p.vpX;
    y = p.vpY;
    w = p.vpW;
    h = p.vpH;
}

void setClsColor(int r, int g, int b) {
    auto& p = params();
    p.clsR = std::clamp(r, 0, 255);
    p.clsG = std::clamp(g, 0, 255);
    p.clsB = std::clamp(b, 0, 255);
}
void getClsColor(int& r, int& g, int& b) {
    const auto& p = params();
    r = p.clsR;
    g = p.clsG;
    b = p.clsB;
}

void cls() {
    if (detail::headless()) {
        video::recordCmd(makeCmd(headless::DrawCmd::Clear, 0, 0, 0, 0), nullptr);
        return;
    }
    if (canDraw()) video::rendererClear();
}

// --- state --------------------------------------------------------------------------------------

void setColor(int r, int g, int b) {
    // Clamping here is what lets packedColour shift the parts together unchecked; getColor returns
    // the clamped values.
    auto& p = params();
    p.r = std::clamp(r, 0, 255);
    p.g = std::clamp(g, 0, 255);
    p.b = std::clamp(b, 0, 255);
}
void getColor(int& r, int& g, int& b) {
    const auto& p = params();
    r = p.r;
    g = p.g;
    b = p.b;
}
// NaN needs its own test because clamp would pass it through, and lround in packedColour has no
// defined result for it.
void setAlpha(float a) { params().alpha = std::isnan(a) ? 0.f : std::clamp(a, 0.f, 1.f); }
float getAlpha() { return params().alpha; }
void setScale(float sx, float sy) {
    params().sx = sx;
    params().sy = sy;
}
void getScale(float& sx, float& sy) {
    sx = params().sx;
    sy = params().sy;
}
void setRotation(float deg) { params().rotation = deg; }

// Origin, viewport, virtual resolution and clear colour stay as they are.
void whiteState() {
    setColor(255, 255, 255);
    setAlpha(1.f);
    setBlend(Blend::Alpha);
    setRotation(0.f);
    setScale(1.f, 1.f);
}
float getRotation() { return params().rotation; }
void setBlend(int code) { params().blend = code; }
int getBlend() { return params().blend; }

// --- primitives ---------------------------------------------------------------------------------

void drawImage(const PictureRef& p, float x, float y, int frame) {
    // Stands before the headless branch, so a null picture or a frame out of range is not recorded
    // either.
    if (!p || frame < 0 || frame >= static_cast<int>(p->cells.size())) return;
    if (detail::headless()) {
        // The command takes the caller's position without the origin, and the cell size without
        // the scale.
        auto c = makeCmd(headless::DrawCmd::Image, x, y, static_cast<float>(p->cellW), static_cast<float>(p->cellH));
        c.picture = p->pathUtf8;
        c.frame = frame;
        c.handleX = p->hx;
        c.handleY = p->hy;
        video::recordCmd(std::move(c), p.get());
        return;
    }
    // The texture check comes last, so a fully transparent picture never gets as far as
    // ensurePictureTexture.
    if (!canDraw() || transparentNow() || !video::ensurePictureTexture(*p)) return;
    const auto& s = params();
    const auto t = video::makeXform(x + s.ox, y + s.oy, s.sx, s.sy, s.rotation);
    unsigned tex = 0;
    const float* uv = nullptr;
    bool levelZero = false;
    if (!video::pictureCellTexture(*p, frame, !drawnUnminified(s.sx, s.sy), tex, uv, levelZero)) return;
    // Corners are measured from the handle, which makes it the fixed point of scale and rotation.
    // A 32 x 32 cell with handle (16, 16) spans -16 to 16 and is centred on the drawing position.
    emitQuad(tex, p->tex.opaque, t, -p->hx, -p->hy, static_cast<float>(p->cellW) - p->hx,
             static_cast<float>(p->cellH) - p->hy, uv, stateColour(), levelZero, texelForPixel(s.sx, s.sy, s.rotation));
}

void drawRect(float x, float y, float w, float h) {
    if (detail::headless()) {
        video::recordCmd(makeCmd(headless::DrawCmd::Rect, x, y, w, h), nullptr);
        return;
    }
    if (!canDraw() || transparentNow()) return;
    const auto& s = params();
    const auto t = video::makeXform(x + s.ox, y + s.oy, s.sx, s.sy, s.rotation);
    // All four corners sample the middle of the white texture, so the colour comes from the
    // vertices alone.
    static const float uv[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    // A width of -10 puts the corners at 0 and -10, which is how the rectangle extends to the
    // left.
    emitQuad(video::whiteTexture(), true, t, 0.f, 0.f, w, h, uv, stateColour());
}

void drawLine(float x1, float y1, float x2, float y2) {
    if (detail::headless()) {
        video::recordCmd(makeCmd(headless::DrawCmd::Line, x1, y1, x2, y2), nullptr);
        return;
    }
    if (!canDraw() || transparentNow()) return;
    const auto& s = params();
    // The far end follows scale and rotation about the first point, like a rectangle.
    const auto t = video::makeXform(x1 + s.ox, y1 + s.oy, s.sx, s.sy, s.rotation);
    // With scale 2, a line from (10, 10) to (20, 10) ends at (30, 10).
    const float lx = x2 - x1, ly = y2 - y1;
    const float ax = t.tx, ay = t.ty;
    const float bx = t.a * lx + t.c * ly + t.tx, by = t.b * lx + t.d * ly + t.ty;
    float dx = bx - ax, dy = by - ay;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len > 1e-6f) {
        dx /= len;
        dy /= len;
    } else {
        // Coinciding ends have no direction; pointing right avoids a division by zero and draws a
        // one-unit square centred on the point.
        dx = 1.f;
        dy = 0.f;
    }
    // One unit wide, reaching half a unit past both ends so the end points are covered.
    const float nx = -dy * 0.5f, ny = dx * 0.5f;
    const float ex = dx * 0.5f, ey = dy * 0.5f;
    video::Vtx v[4];
    // The width is added after the transform, so scale lengthens a line but does not thicken it.
    // From (0, 0) to (10, 0) the quad spans x -0.5 to 10.5 and y -0.5 to 0.5.
    const float px[4] = {ax - ex + nx, bx + ex + nx, bx + ex - nx, ax - ex - nx};
    const float py[4] = {ay - ey + ny, by + ey + ny, by + ey - ny, ay - ey - ny};
    const std::uint32_t rgba = stateColour();
    for (int i = 0; i < 4; ++i) v[i] = {px[i], py[i], 0.5f, 0.5f, rgba};
    video::submitQuad(video::whiteTexture(), v, true);
}

// --- frames -------------------------------------------------------------------------------------

void flip(bool sync) {
    if (detail::headless()) {
        video::headlessFlip();
        return;
    }
    ++g_sdlFlips;
    if (canDraw()) {
        // The order matters: batched quads must be drawn before the screenshots read the back
        // buffer, and the reading must come before the swap, after which its contents are not
        // guaranteed.
        video::rendererFlush();
        takeScreenshots(g_sdlFlips);
        video::rendererEndFrame();
        video::sdlSwap();
    }
    // With a fixed clock there is no waiting. Without a drawable window no swap took place to hold
    // the frame back, so pace is told there was no vsync.
    if (sync && !detail::fixedClock()) pace(g_vsync && canDraw());
    detail::afterFlip(g_sdlFlips);
}

Pixmap grabPixmap(int x, int y, int w, int h) {
    // A refused size becomes 0 x 0, so the caller gets an empty pixmap instead of an error.
    if (!video::sizeAllowed(w, h)) w = h = 0;
    if (detail::headless() || !canDraw()) {
        Pixmap pm;
        pm.w = w;
        pm.h = h;
        // Widening w before the multiplication keeps the product out of int range limits. With
        // nothing to read from, the pixmap has the requested size and holds zeros.
        pm.rgba.assign(static_cast<std::size_t>(w) * h, 0);
        return pm;
    }
    const auto& win = video::window();
    return video::readPixels(x, y, w, h, win.w, win.h);
}

FrameStats lastFrameStats() {
    return detail::headless() ? video::headlessLastStats() : video::rendererLastStats();
}

namespace detail {

void videoShutdown() {
    if (!headless()) video::sdlClose();
    // From here canDraw is false, so later drawing calls do nothing and the size queries return 0.
    // The version moves on as it does when a window opens.
    video::window().open = false;
    ++video::window().version;
}

}  // namespace detail

}  // namespace plat
