// The level-complete banner: grows past full size while it rises, then settles above the board.
#include "match3/TLevelComplited.h"

#include <algorithm>
#include <cmath>

#include "framework/TDeltaTime.h"
#include "platform/Draw.h"

plat::PictureRef TLevelComplited::img;

namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
}

void TLevelComplited::start() {
    state = U"BEGIN";
    per = 0.f;
}

void TLevelComplited::reset() { state.clear(); }

void TLevelComplited::update() {
    const UString st = plat::upper(state);
    if (st == U"BEGIN")
        _update_begin();
    else if (st == U"STEP3")
        _update_step3();
}

void TLevelComplited::_update_begin() {
    // The step shrinks as the banner nears its place, so it slows down at the end.
    speed = (1.f - per) * 0.01f + 0.0005f;
    per = std::min(1.f, per + speed * delta);
    a = 0.5f + per;
    if (per <= 0.7f)
        s = per / 0.7f + 0.5f;
    else
        s = (per - 0.7f) / -0.3f * 0.5f + 1.5f;
    r = 0.f;
    x = 400.f;
    y = 200.f + 100.f * static_cast<float>(std::sin((135.0 - 270.0 * per) * kDegToRad));
    if (per == 1.f) state = U"STEP3";
}

void TLevelComplited::draw() {
    if (state.empty()) return;
    plat::setRotation(r);
    plat::setColor(255, 255, 255);
    plat::setAlpha(a);
    plat::setScale(s, s);
    plat::drawImage(img, x, y);
    plat::setRotation(0.f);
    plat::setScale(1.f, 1.f);
    plat::setAlpha(1.f);
}
