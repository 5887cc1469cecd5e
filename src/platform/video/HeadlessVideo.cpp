// The headless drawing backend: every primitive is recorded with a copy of the drawing state,
// window modes are scripted, frames are closed by flip().
#include <utility>

#include "platform/Collision.h"
#include "platform/Font.h"
#include "platform/detail/Internal.h"
#include "platform/video/Video.h"

namespace plat::video {

namespace {

// Keeps one process-wide record that stands in for a window and its renderer. Recorded commands
// gather in `current` until a flip moves them to `last`, and the counters in `building` become
// `lastStats` at the same moment. Mode requests are logged whether they succeed or not, and the
// two failure counters decide which of them are refused. The reset function replaces the whole
// record, so it has to run before any scripting that should last.
struct Recorder {
    std::vector<headless::DrawCmd> current, last;
    std::int64_t flips = 0;
    std::vector<headless::WindowOpen> opens;
    int desktopW = 1280, desktopH = 720;
    int usableW = 0, usableH = 0;  // 0: the whole desktop
    int failFull = 0, failWindow = 0;
    FrameStats building, lastStats;
    // What the previous primitive would have been batched with.
    bool haveKey = false;
    const void* key = nullptr;
    int keyBlend = 0;
    std::uint32_t keyVersion = 0;
};

Recorder H;

}  // namespace

void recordCmd(headless::DrawCmd&& cmd, const void* batchKey) {
    const Params& p = params();
    headless::DrawState& s = cmd.state;
    s.r = p.r;
    s.g = p.g;
    s.b = p.b;
    s.alpha = p.alpha;
    s.sx = p.sx;
    s.sy = p.sy;
    s.rotation = p.rotation;
    s.blend = p.blend;
    s.originX = p.ox;
    s.originY = p.oy;
    s.vpX = p.vpX;
    s.vpY = p.vpY;
    s.vpW = p.vpW;
    s.vpH = p.vpH;
    s.virtualW = p.vw;
    s.virtualH = p.vh;
    s.clsR = p.clsR;
    s.clsG = p.clsG;
    s.clsB = p.clsB;
    s.font = currentFontLabel();
    // A clear is recorded but not counted as a quad, and it ends the batch: the next primitive
    // starts a new draw call even with the same key.
    if (cmd.kind == headless::DrawCmd::Clear) {
        H.haveKey = false;
    } else {
        // The same batching rule as the GL renderer: a new batch on every change of texture,
        // blend, viewport or virtual resolution.
        ++H.building.quads;
        // `haveKey` is needed beside the pointer because null is a real key, used by rectangles
        // and lines. Quads keyed A, A, B under unchanged state give 3 quads, 2 draw calls and 2
        // texture changes; a blend change between the two As adds a draw call but no texture
        // change.
        if (!H.haveKey || H.key != batchKey || H.keyBlend != p.blend || H.keyVersion != paramsVersion()) {
            ++H.building.drawCalls;
            if (!H.haveKey || H.key != batchKey) ++H.building.textureChanges;
        }
        H.haveKey = true;
        H.key = batchKey;
        H.keyBlend = p.blend;
        H.keyVersion = paramsVersion();
    }
    H.current.push_back(std::move(cmd));
}

bool headlessGraphics(int w, int h, int depth, int hz) {
    const bool full = depth != 0;
    bool ok = true;
    if (full) {
        // Each refused attempt uses up one scripted failure, so with a count of 2 the third
        // full-screen request succeeds.
        if (H.failFull > 0) {
            --H.failFull;
            ok = false;
        }
    } else {
        if (H.failWindow > 0) {
            --H.failWindow;
            ok = false;
        }
        if (w <= 0 || h <= 0) ok = false;
    }
    H.opens.push_back({w, h, depth, hz, ok});
    // A refused request leaves the window state and the mapping as they were.
    if (!ok) return false;
    auto& win = window();
    win.open = true;
    win.fullScreen = full;
    // Full screen ignores the requested size, though the log above keeps it.
    win.w = full ? H.desktopW : w;
    win.h = full ? H.desktopH : h;
    ++win.version;
    resetMappingForWindow(win.w, win.h);
    return true;
}

void headlessDesktop(int& w, int& h) {
    w = H.desktopW;
    h = H.desktopH;
}

void headlessUsableArea(int& w, int& h) {
    // Each side falls back on its own: a usable area of 1000 x 0 on a 1280 x 720 desktop reads as
    // 1000 x 720.
    w = H.usableW > 0 ? H.usableW : H.desktopW;
    h = H.usableH > 0 ? H.usableH : H.desktopH;
}

void headlessFlip() {
    H.last = std::move(H.current);
    H.current.clear();
    H.lastStats = H.building;
    H.building = FrameStats{};
    H.haveKey = false;
    ++H.flips;
    // Called last, so whatever it runs already sees the closed frame, its statistics and the new
    // flip count.
    detail::afterFlip(H.flips);
}

FrameStats headlessLastStats() { return H.lastStats; }

}  // namespace plat::video

namespace plat::detail {

void videoResetHeadless(const headless::Options& o) {
    video::H = video::Recorder{};
    video::H.desktopW = o.desktopW;
    video::H.desktopH = o.desktopH;
    video::H.failFull = o.fullScreenFailures;
    video::H.failWindow = o.windowFailures;
    auto& win = video::window();
    win.open = false;
    win.w = win.h = 0;
    win.fullScreen = false;
    // Counted on rather than reset, so a size cached under an earlier version is not taken for
    // current.
    ++win.version;
    video::resetParams();
    setFont(nullptr);
    resetCollisions();
}

}  // namespace plat::detail

namespace plat::headless {

const std::vector<DrawCmd>& currentFrame() { return video::H.current; }
const std::vector<DrawCmd>& lastFrame() { return video::H.last; }
std::int64_t flips() { return video::H.flips; }
void setFlipHook(std::function<void(std::int64_t)> hook) { detail::flipHookSlot() = std::move(hook); }
const std::vector<WindowOpen>& windowOpens() { return video::H.opens; }
void setDesktop(int w, int h) {
    video::H.desktopW = w;
    video::H.desktopH = h;
    // Drops an earlier usable area, which therefore has to be set after the desktop size.
    video::H.usableW = video::H.usableH = 0;
}
void setUsableArea(int w, int h) {
    video::H.usableW = w;
    video::H.usableH = h;
}
void failNextFullScreen(int n) { video::H.failFull = n; }
void failNextWindow(int n) { video::H.failWindow = n; }

}  // namespace plat::headless
