// Pixel-exact collision layers: pictures written with the drawing state's placement are kept as
// stamps over their CPU alpha masks; tests map probe texels into each stamp's own texels.
#include "platform/Collision.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/video/Video.h"

namespace plat {

namespace {

struct Placement {
    video::Xform t;  // local (handle-relative) -> world
    float hx = 0, hy = 0;
    float ia = 1, ib = 0, ic = 0, id = 1;  // world -> local (without the handle)
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
};

struct Stamp {
    PictureRef pic;  // keeps the mask alive until the layers are cleared
    const Pixmap* cell = nullptr;
    int frame = 0;
    unsigned layers = 0;
    Placement at;
};

std::vector<Stamp> g_stamps;

// Placement of cell-sized picture p at (x, y) with the current scale, rotation, handle and
// origin; false when the scale flattens it to nothing.
bool place(const Picture& p, float x, float y, Placement& out) {
    const auto& s = video::params();
    if (!(std::fabs(s.sx) > 1e-6f) || !(std::fabs(s.sy) > 1e-6f)) return false;
    out.t = video::makeXform(x + s.ox, y + s.oy, s.sx, s.sy, s.rotation);
    out.hx = p.hx;
    out.hy = p.hy;
    const float det = out.t.a * out.t.d - out.t.b * out.t.c;
    if (!(std::fabs(det) > 1e-12f)) return false;
    out.ia = out.t.d / det;
    out.ic = -out.t.c / det;
    out.ib = -out.t.b / det;
    out.id = out.t.a / det;
    const float lx[4] = {-p.hx, p.cellW - p.hx, p.cellW - p.hx, -p.hx};
    const float ly[4] = {-p.hy, -p.hy, p.cellH - p.hy, p.cellH - p.hy};
    out.minX = out.minY = 1e30f;
    out.maxX = out.maxY = -1e30f;
    for (int i = 0; i < 4; ++i) {
        const float wx = out.t.a * lx[i] + out.t.c * ly[i] + out.t.tx;
        const float wy = out.t.b * lx[i] + out.t.d * ly[i] + out.t.ty;
        out.minX = std::min(out.minX, wx);
        out.maxX = std::max(out.maxX, wx);
        out.minY = std::min(out.minY, wy);
        out.maxY = std::max(out.maxY, wy);
    }
    return std::isfinite(out.minX) && std::isfinite(out.maxX) && std::isfinite(out.minY) &&
           std::isfinite(out.maxY);
}

// The cell's pixels (null for a missing picture or cell); read here, so they stay in memory.
const Pixmap* validCell(const PictureRef& p, int frame) {
    if (!p || p->cellW <= 0 || p->cellH <= 0) return nullptr;
    return video::cellPixels(*p, frame);
}

bool solidAt(const Stamp& st, float wx, float wy) {
    const Placement& a = st.at;
    if (wx < a.minX || wx > a.maxX || wy < a.minY || wy > a.maxY) return false;
    const float dx = wx - a.t.tx, dy = wy - a.t.ty;
    const float lx = a.ia * dx + a.ic * dy + a.hx;
    const float ly = a.ib * dx + a.id * dy + a.hy;
    const Pixmap& cell = *st.cell;
    const float fx = std::floor(lx), fy = std::floor(ly);
    if (fx < 0.f || fy < 0.f || fx >= static_cast<float>(cell.w) || fy >= static_cast<float>(cell.h)) return false;
    return (cell.at(static_cast<int>(fx), static_cast<int>(fy)) >> 24) != 0;
}

}  // namespace

void resetCollisions(unsigned layerMask) {
    for (auto& s : g_stamps) s.layers &= ~layerMask;
    g_stamps.erase(std::remove_if(g_stamps.begin(), g_stamps.end(), [](const Stamp& s) { return s.layers == 0; }),
                   g_stamps.end());
    if (g_stamps.empty()) g_stamps.shrink_to_fit();
}

void collideImage(const PictureRef& p, float x, float y, int frame, unsigned layerMask) {
    const Pixmap* cell = validCell(p, frame);
    if (!cell || layerMask == 0) return;
    Stamp s;
    if (!place(*p, x, y, s.at)) return;
    s.pic = p;
    s.cell = cell;
    s.frame = frame;
    s.layers = layerMask;
    g_stamps.push_back(std::move(s));
}

bool imagesCollideLayer(const PictureRef& p, float x, float y, int frame, unsigned layerMask) {
    const Pixmap* probeCell = validCell(p, frame);
    if (!probeCell || layerMask == 0) return false;
    Placement probe;
    if (!place(*p, x, y, probe)) return false;
    std::vector<const Stamp*> near;
    for (const auto& s : g_stamps)
        if ((s.layers & layerMask) && s.at.maxX >= probe.minX && s.at.minX <= probe.maxX &&
            s.at.maxY >= probe.minY && s.at.minY <= probe.maxY)
            near.push_back(&s);
    if (near.empty()) return false;
    const Pixmap& cell = *probeCell;
    // A probe scaled up covers more than one unit per texel: sample it more densely.
    const auto& st = video::params();
    const int nx = std::clamp(static_cast<int>(std::ceil(std::fabs(st.sx))), 1, 8);
    const int ny = std::clamp(static_cast<int>(std::ceil(std::fabs(st.sy))), 1, 8);
    for (int ty = 0; ty < cell.h; ++ty) {
        for (int tx = 0; tx < cell.w; ++tx) {
            if ((cell.at(tx, ty) >> 24) == 0) continue;
            for (int sy = 0; sy < ny; ++sy) {
                for (int sx = 0; sx < nx; ++sx) {
                    const float lx = tx + (sx + 0.5f) / nx - probe.hx;
                    const float ly = ty + (sy + 0.5f) / ny - probe.hy;
                    const float wx = probe.t.a * lx + probe.t.c * ly + probe.t.tx;
                    const float wy = probe.t.b * lx + probe.t.d * ly + probe.t.ty;
                    for (const Stamp* s : near)
                        if (solidAt(*s, wx, wy)) return true;
                }
            }
        }
    }
    return false;
}

}  // namespace plat
