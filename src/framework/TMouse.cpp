// Mouse state and cursors.
#include "framework/TMouse.h"

#include <cstdlib>

#include "framework/Letterbox.h"
#include "framework/TDim.h"
#include "platform/Clock.h"
#include "platform/Draw.h"
#include "platform/Input.h"

// Polls the mouse once per update and keeps the result in plain fields, which the hit tests and
// drawing then read. Position is shifted into the previous-position fields before the new one is
// read, and the current cursor's animation advances last. Cursors are loaded into a list and share
// one current slot; drawing needs both the visible flag and a current cursor.
std::unique_ptr<TMouse> mouse;
TMouse* TMouse::_m = nullptr;

void TCursor::draw(int px, int py) {
    plat::setColor(255, 255, 255);
    plat::setScale(1, 1);
    plat::setAlpha(1);
    plat::drawImage(_img, static_cast<float>(px), static_cast<float>(py),
                    (_frame > 0 && _maxFrames > 0) ? _frame : 0);
}

int TCursor::update() {
    const int now = plat::millisecs();
    // The next step is timed from now, so a late call advances one frame instead of catching up.
    // With _maxFrames 3 the frames run 0, 1, 2, 3, 0.
    if (_timeDelta > 0 && _maxFrames > 0 && plat::clockDiff(now, _time) >= 0) {
        _time = plat::clockAdd(now, _timeDelta);
        _frame = (_frame >= _maxFrames) ? 0 : _frame + 1;
        return 1;
    }
    return 0;
}

TMouse::TMouse() { _m = this; }

TMouse::~TMouse() {
    // A mouse constructed later may have taken over _m, so it is cleared only while it still
    // points here.
    if (_m == this) _m = nullptr;
}

void TMouse::update() {
    leftPressed = plat::mouseHit(1);
    rightPressed = plat::mouseHit(2);
    const int now = plat::millisecs();
    if (!plat::mouseDown(1)) {
        _leftHoldedTime = now;
        leftHolded = 0;
    } else if (_leftHolded == 0) {
        _leftHolded = 1;
        _leftHoldedTime = now;
    } else {
        const int held = plat::clockDiff(now, _leftHoldedTime);
        // 100 ms down still gives 0, 101 gives 1.
        leftHolded = (held >= 101 || held <= -101) ? 1 : 0;
    }
    middleHit = plat::mouseHit(3);
    middleHold = plat::mouseDown(3) ? 1 : 0;
    // Must run before x and y are overwritten; moving from 10 to 14 gives vx = -4.
    px = x;
    py = y;
    x = static_cast<int>(AspectMouseX());
    y = static_cast<int>(AspectMouseY());
    vx = px - x;
    vy = py - y;
    if (cur) cur->update();
}

void TMouse::draw() {
    if (_v == 1 && cur) cur->draw(x, y);
}

int TMouse::inRect(float rx, float ry, float w, float h) const {
    return (rx <= x && x <= rx + w && ry <= y && y <= ry + h) ? 1 : 0;
}

int TMouse::inDim(const TDim& d) const { return inRect(d.x, d.y, d.w, d.h); }

void TMouse::loadCursor(const UString& id, const plat::PictureRef& pic, const UString& path, int hx, int hy,
                        int frames, int frameTime) {
    auto c = std::make_shared<TCursor>();
    c->_id = id;
    c->_hx = hx;
    c->_hy = hy;
    c->_timeDelta = frameTime;
    if (pic) {
        c->_img = pic;
        c->_maxFrames = c->_frame = c->_timeDelta = 0;
    } else {
        c->_img = plat::loadPicture(path);
        if (frames < 2) {
            c->_timeDelta = 0;
            c->_maxFrames = 0;
        } else {
            // The whole picture is loaded first just to measure it: 128 pixels wide with 4 frames
            // gives 32-pixel cells and _maxFrames 3.
            const int w = plat::imageWidth(c->_img) / frames;
            c->_img = plat::loadStrip(path, w, plat::imageHeight(c->_img), 0, frames);
            c->_maxFrames = frames - 1;
        }
        c->_frame = 0;
    }
    listaKursorow.addLast(c);
    cur = c;
    plat::setHandle(c->_img, static_cast<float>(hx), static_cast<float>(hy));
}

void TMouse::setCursor(const UString& id) {
    std::shared_ptr<TCursor> found;
    listaKursorow.forEach([&](const std::shared_ptr<TCursor>& c) {
        // The walk doesn't stop at a match, so the last of several equal ids wins; an unknown id
        // leaves cur unchanged.
        if (plat::equalsNoCase(c->_id, id)) found = c;
    });
    if (found) cur = found;
}

void TMouse::clear() {
    plat::flushMouse();
    leftPressed = 0;
    leftHolded = 0;
}

int TMouse::regionOverlap(float x1, float y1, float w1, float h1, float x2, float y2, float w2, float h2) {
    auto in = [&](float px_, float py_) { return x2 <= px_ && px_ <= x2 + w2 && y2 <= py_ && py_ < y2 + h2; };
    return (in(x1, y1) || in(x1 + w1, y1 + h1)) ? 1 : 0;
}

void _drawMouse() {
    if (mouse) mouse->draw();
}
