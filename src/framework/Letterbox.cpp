// Letterboxing of the virtual screen.
#include "framework/Letterbox.h"

#include <algorithm>
#include <cmath>

#include "framework/TDim.h"
#include "platform/Draw.h"
#include "platform/Input.h"

// Derives one scale and a centring offset from the window and the requested virtual size, and
// keeps the offset and size as module state. SetAspectResolution fills that state and has to run
// again when the window size changes. The viewport, origin and mouse functions add the offset on
// the way to the platform and subtract it on the way back, so callers count from 0 at the virtual
// area's corner.
float _xoffset = 0, _yoffset = 0;
float _vwidth = 0, _vheight = 0;
int _mode = 0;
int _bred = 0, _bgreen = 0, _bblue = 0;
int _START_DESCTOP_WIDTH = 0;
int _START_DESCTOP_HEIGHT = 0;
int YmScreenWidth = 0;
int YmScreenHeight = 0;

int _desktopWidth() { return _START_DESCTOP_WIDTH; }
int _desktopHeight() { return _START_DESCTOP_HEIGHT; }

// The recorded desktop and window sizes are left as they are.
void resetLetterbox() {
    _xoffset = _yoffset = _vwidth = _vheight = 0;
    _mode = 0;
    _bred = _bgreen = _bblue = 0;
}

namespace {
void clearInBarColour() {
    int r, g, b;
    plat::getClsColor(r, g, b);
    plat::setClsColor(_bred, _bgreen, _bblue);
    plat::cls();
    plat::setClsColor(r, g, b);
}
}  // namespace

void SetAspectResolution(int mode, float vw, float vh) {
    // Mode 1 means "keep the stored mode". The mode is stored before the size check below, so it
    // changes even when that check returns early.
    if (mode != 1) _mode = mode;
    if (_mode == 0) {
        _xoffset = _yoffset = 0;
        _vwidth = vw;
        _vheight = vh;
        plat::setVirtualResolution(vw, vh);
        plat::setViewport(0, 0, static_cast<int>(std::ceil(vw)), static_cast<int>(std::ceil(vh)));
        plat::setOrigin(0, 0);
        return;
    }
    const float gw = static_cast<float>(plat::graphicsWidth());
    const float gh = static_cast<float>(plat::graphicsHeight());
    // A zero-size (minimised) window has no mapping: keep the previous one.
    if (gw <= 0 || gh <= 0 || vw <= 0 || vh <= 0) return;
    _vwidth = vw;
    _vheight = vh;
    // The smaller ratio fits both axes: 800 x 600 in a 1920 x 1080 window gives min(2.4, 1.8) =
    // 1.8, so the scaled window is about 1066.7 x 600 and _xoffset about 133.3.
    float s = std::min(gw / vw, gh / vh);
    // Whole scales only, and at least 1: a window smaller than the virtual size gets negative
    // offsets.
    if (_mode & 4) s = std::max(std::floor(s), 1.0f);
    _xoffset = (gw / s - vw) * 0.5f;
    _yoffset = (gh / s - vh) * 0.5f;
    if (_mode & 4) {
        _xoffset = std::floor(_xoffset);
        _yoffset = std::floor(_yoffset);
    }
    plat::setVirtualResolution(gw / s, gh / s);
    if (_mode & 1) {
        clearInBarColour();
        plat::setViewport(static_cast<int>(_xoffset), static_cast<int>(_yoffset), static_cast<int>(vw),
                          static_cast<int>(vh));
    } else {
        plat::setViewport(0, 0, static_cast<int>(std::ceil(plat::virtualWidth())),
                          static_cast<int>(std::ceil(plat::virtualHeight())));
    }
    plat::setOrigin(_xoffset, _yoffset);
}

void SwitchAspectMode(int mode) { SetAspectResolution(mode, _vwidth, _vheight); }

void AspectCls() {
    if (_mode & 1) {
        // The viewport must cover the bars before they are painted, and return to the virtual area
        // before the final clear in the normal colour.
        plat::setViewport(0, 0, static_cast<int>(std::ceil(plat::virtualWidth())) + 1,
                          static_cast<int>(std::ceil(plat::virtualHeight())) + 1);
        clearInBarColour();
        plat::setViewport(static_cast<int>(_xoffset), static_cast<int>(_yoffset), static_cast<int>(_vwidth),
                          static_cast<int>(_vheight));
    }
    plat::cls();
}

void SetAspectViewport(float x, float y, float w, float h) {
    // Clips to the virtual area: with _xoffset 100 and _vwidth 800, x = 700 and w = 200 give left
    // 800, right 900, width 100.
    const float right = std::min(x + w + _xoffset, _xoffset + _vwidth);
    const float bottom = std::min(y + h + _yoffset, _yoffset + _vheight);
    const int left = static_cast<int>(std::max(x + _xoffset, _xoffset));
    const int top = static_cast<int>(std::max(y + _yoffset, _yoffset));
    plat::setViewport(left, top, static_cast<int>(right - left), static_cast<int>(bottom - top));
}

void GetAspectViewport(int& x, int& y, int& w, int& h) {
    plat::getViewport(x, y, w, h);
    x -= static_cast<int>(_xoffset);
    y -= static_cast<int>(_yoffset);
}

void SetAspectOrigin(float x, float y) { plat::setOrigin(x + _xoffset, y + _yoffset); }

void GetAspectOrigin(float& x, float& y) {
    plat::getOrigin(x, y);
    x -= _xoffset;
    y -= _yoffset;
}

// Not clamped: over the left bar the result is negative.
float AspectMouseX() { return plat::mouseX() - _xoffset; }
float AspectMouseY() { return plat::mouseY() - _yoffset; }
void MoveAspectMouse(float x, float y) { plat::moveMouse(x + _xoffset, y + _yoffset); }
float AspectResolutionWidth() { return _vwidth; }
float AspectResolutionHeight() { return _vheight; }

void SetAspectColor(int r, int g, int b) {
    _bred = r;
    _bgreen = g;
    _bblue = b;
}

void SetColorRGB(const TRGB& rgb) { plat::setColor(rgb.r, rgb.g, rgb.b); }

// Uses x, y, w and h, not the derived edges, so update() need not have run.
void drawDims(const TDim& d) {
    plat::drawLine(d.x, d.y, d.x + d.w, d.y);
    plat::drawLine(d.x + d.w, d.y, d.x + d.w, d.y + d.h);
    plat::drawLine(d.x + d.w, d.y + d.h, d.x, d.y + d.h);
    plat::drawLine(d.x, d.y + d.h, d.x, d.y);
}

void initGraph(int w, int h) {
    YmScreenWidth = w;
    YmScreenHeight = h;
    plat::graphics(w, h, 0, 60);
}
