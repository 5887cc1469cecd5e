// Fly texts: the outward and return flights, their sparks and drawing.
#include "screen/TFlyText.h"

#include <algorithm>

#include "framework/TDeltaTime.h"
#include "framework/TParticle.h"
#include "gui/TText.h"
#include "platform/Clock.h"
#include "platform/Draw.h"
#include "platform/Rng.h"

// Flies short texts along a curve and back, shedding sparks on the way. start and getBack only set
// the end points, the start time and the state; _updateFlyTexts then advances per and the position
// each frame, and _drawFlyTexts turns per into spin, size and opacity. After the outward flight a
// text rests in state END until getBack is called, and a finished return takes it off the shared
// list.
std::unique_ptr<TFlyTextList> flyTexts = std::make_unique<TFlyTextList>();

namespace {

// A quadratic Bezier curve: p1 at t = 0, p2 at t = 1, pulled towards m in between. From 0 back to
// 0 with m = 100, t = 0.5 gives 0 + 100 - 50 = 50.
float curve(float p1, float m, float p2, float t) {
    return p1 + 2 * t * (m - p1) + t * t * (p2 - 2 * m + p1);
}

void setUpFont(TBMFont& font, int centred) {
    font.hSpacing = 0;
    font.vSpacing = 0;
    font.align = centred != 0 ? 1 : 0;
}

}  // namespace

void TFlyText::drawMyText(const UString& text, int x, int y, TBMFont* font, int centred) {
    if (!font) return;  // every caller gives a font; without one there is nothing to draw with
    setUpFont(*font, centred);
    font->MyDrawText(text, x, y);
}

int TFlyText::textEnd(const UString& text, int x, int, TBMFont* font, int centred) {
    if (!font) return x;
    setUpFont(*font, centred);
    return x + font->MyTextWidth(text) / 2;
}

void TFlyText::start(float x1_, float y1_, float x2_, float y2_, float mx_, float my_, int delay) {
    x1 = x1_;
    y1 = y1_;
    x2 = x2_;
    y2 = y2_;
    mx = mx_;
    my = my_;
    px1 = x1;
    py1 = y1;
    px2 = x2;
    py2 = y2;
    per = 0.f;
    // update does nothing until the clock reaches this time, so texts given growing delays set off
    // one after another.
    time = plat::clockAdd(plat::millisecs(), delay);
    state = U"START";
}

void TFlyText::getBack(int delay) {
    // Uses the ends saved by start, not the current ones, so a second call does not turn the
    // flight round again.
    x1 = px2;
    y1 = py2;
    x2 = px1;
    y2 = py1;
    if (per == 1.f) per = 0.f;  // a return begun mid-flight keeps its progress
    time = plat::clockAdd(plat::millisecs(), delay);
    state = U"BACK";
}

void TFlyText::update() {
    if (plat::clockDiff(plat::millisecs(), time) < 0) return;
    const UString st = plat::upper(state);
    if (st == U"START")
        _updateStart();
    else if (st == U"BACK")
        _updateBack();
    else
        return;
    _updateMyParticles();
}

void TFlyText::_updateStart() {
    // min lands on exactly 1, which the equality tests here and in getBack need. At delta 1 the
    // flight takes about 50 frames.
    per = std::min(1.f, per + 0.02f * delta);
    x = curve(x1, mx, x2, per);
    y = curve(y1, my, y2, per);
    if (per == 1.f) state = U"END";
}

void TFlyText::_updateBack() {
    per = std::min(1.f, per + 0.03f * delta);
    x = curve(x1, mx, x2, per);
    y = curve(y1, my, y2, per);
    if (per == 1.f) {
        state = U"";
        if (flyTexts) flyTexts->remove(this);
    }
}

void TFlyText::_updateMyParticles() {
    std::shared_ptr<TRGB> colour;  // white
    if (plat::rand(0, 1) == 1) {
        const int cr = plat::rand(200, 250);
        const int cg = plat::rand(200, 250);
        colour = createRGB(cr, cg, 0);
    }
    const int pic = plat::rand(2, 3);
    const int dx = plat::rand(-15, 15);
    const int dy = plat::rand(-15, 15);
    auto p = createLightParticle(pic, plat::truncToInt(x + dx), plat::truncToInt(y + dy), 0, colour,
                                 plat::Blend::Light, particlesList.get());
    p->ay = static_cast<float>(plat::rnd(0.3, 0.5));  // the spark sinks
    p->ax = static_cast<float>(plat::rnd(-0.1, 0.1));
}

void TFlyText::draw() {
    const UString st = plat::upper(state);
    if (st.empty()) return;
    // A text waiting to set off is hidden, but one waiting to return after a full flight stays
    // visible: its per is 0, which the BACK branch draws at full size.
    if (st == U"START" && plat::clockDiff(plat::millisecs(), time) < 0) return;
    if (_rgb)
        plat::setColor(_rgb->r, _rgb->g, _rgb->b);
    else
        plat::setColor(255, 255, 255);
    if (st != U"BACK") {
        plat::setRotation(per * 360.f);
        plat::setScale(per, per);
        plat::setAlpha(per);
    } else {
        plat::setRotation((1.f - per) * 360.f);
        plat::setScale(1.f - per, 1.f - per);
        plat::setAlpha(1.f - per);
    }
    plat::setBlend(plat::Blend::Alpha);
    drawMyText(q, plat::truncToInt(x), plat::truncToInt(y), font.get(), 1);
}

// The new text has an empty state, so it neither moves nor draws until start is called. The list
// shares ownership with the caller.
std::shared_ptr<TFlyText> createFlyText(const UString& text, std::shared_ptr<TBMFont> font) {
    auto f = std::make_shared<TFlyText>();
    f->q = text;
    f->font = std::move(font);
    if (flyTexts) flyTexts->addLast(f);
    return f;
}

void _updateFlyTexts() {
    if (flyTexts) flyTexts->forEach([](const std::shared_ptr<TFlyText>& f) { f->update(); });
}

void _drawFlyTexts() {
    if (flyTexts) flyTexts->forEach([](const std::shared_ptr<TFlyText>& f) { f->draw(); });
}

void loadFlyTexts() {}
