// Ornaments on the tree: hover and swing, flicker and sparkle, drawing through the layers, the
// factories and the profile links that rebuild a saved tree.
#include "tree/TElementChoinki.h"

#include <algorithm>
#include <cmath>

#include "framework/TDeltaTime.h"
#include "framework/TParticle.h"
#include "platform/Clock.h"
#include "platform/Collision.h"
#include "platform/Draw.h"
#include "platform/Rng.h"

namespace {

// Shared start of the factories. The id and type word are copied from the definition so that the
// ornament can be saved by them; without a definition they become 0 and an empty word.
template <class T>
std::shared_ptr<T> make(const TElementDataRef& d, int x, int y) {
    auto o = std::make_shared<T>();
    o->data = d;
    o->id = d ? d->id : 0;
    o->typ = d ? d->typ : UString();
    o->x = static_cast<float>(x);
    o->y = static_cast<float>(y);
    return o;
}

}  // namespace

// ---- base ------------------------------------------------------------------------------------

UString TElementChoinki::getPosString() const { return plat::formatG9(x) + U" " + plat::formatG9(y); }

int TElementChoinki::_updateOver() {
    if (!data || !data->gfx) return 0;
    // Cleared first, so that the probe can hit only this ornament's picture and not one written
    // before it.
    plat::resetCollisions();
    data->collideWithHandle(plat::truncToInt(x), plat::truncToInt(y));
    if (!treeMouseProbe()) return 0;
    moveMe();
    return 1;
}

// Moves `move` towards `dMove` and lets switchDMove pick the next target on arrival. With delta 1,
// a swing started towards 1 gets there in 10 steps; per then drops to 0.4 and the target becomes
// 0.1. The second test sees that new target, so the way back begins in the same frame.
void TElementChoinki::_updateMove() {
    if (per == 0.f) return;
    if (move < dMove) {
        move += speed * delta;
        if (move >= dMove) {
            move = dMove;
            switchDMove();
        }
    }
    if (move > dMove) {
        move -= speed * delta;
        if (move <= dMove) {
            move = dMove;
            switchDMove();
        }
    }
    // Rounding can leave the target a hair off centre; snapping it lets the swing end at exactly
    // 0.5.
    if (std::fabs(dMove - 0.5f) <= 0.01f) dMove = 0.5f;
    if (per == 0.f) {
        move = 0.5f;
        speed = 0.f;
    }
}

// The swing advances before the hover test, so one started by this frame's hit first moves in the
// next frame.
int TElementChoinki::update() {
    _updateMove();
    return _updateOver();
}

// Puts the target on the other side of 0.5, with a smaller amplitude. At delta 1 the amplitudes
// run 0.5, 0.4, 0.3 and so on; max stops them at 0, which _updateMove takes as rest.
void TElementChoinki::switchDMove() {
    per = std::max(0.f, per - 0.1f * delta);
    dMove = dMove > 0.5f ? 0.5f - per : 0.5f + per;
}

void TElementChoinki::moveMe() {
    // A swing under way is left alone; otherwise a mouse resting on the ornament would restart it
    // every frame.
    if (per > 0.f) return;
    // Either 0 or 1, so the first swing goes to a random side.
    dMove = static_cast<float>(plat::rand(0, 1));
    speed = 0.05f;
    per = 0.5f;
    move = 0.5f;
}

// ---- kinds -----------------------------------------------------------------------------------

void TBombka::draw() { drawM(0, 0); }

void TBombka::drawM(int dx, int dy) {
    if (!data) return;
    // Maps 0..1 to an angle of -15..15 degrees; the rest position 0.5 gives 0.
    data->drawWithHandle(plat::truncToInt(x) + dx, plat::truncToInt(y) + dy, nullptr, move * 30 - 15);
    plat::setRotation(0.f);
}

void TOzdobka::draw() { drawM(0, 0); }

void TOzdobka::drawM(int dx, int dy) {
    if (!data) return;
    data->drawWithHandle(plat::truncToInt(x) + dx, plat::truncToInt(y) + dy, nullptr, move * 30 - 15);
    plat::setRotation(0.f);
}

int TOzdobka::update() {
    // The top star skips the swing step: a hit may still set the swing fields, but `move` stays at
    // 0.5 and the star upright.
    if (!data || !data->isTopStar()) _updateMove();
    _updateMyParticles();
    return _updateOver();
}

void TOzdobka::_updateMyParticles() {
    const int now = plat::millisecs();
    if (plat::clockDiff(now, time) <= 0) return;
    // The next sparkle is due 700 to 2000 ms from now, counted from this frame and not from the
    // missed time, so a long pause yields one sparkle and no burst.
    time = plat::clockAdd(now, plat::rand(700, 2000));
    const int r = plat::rand(0, 255);
    const int g = plat::rand(0, 255);
    const int b = plat::rand(0, 255);
    if (!data) return;
    createStarParticle(plat::truncToInt(x) + data->getXAd(), plat::truncToInt(y) + data->getYAd(), TRGB(r, g, b));
}

void TLampka::draw() {
    if (!data) return;
    const int layer = data->drawWithHandle(plat::truncToInt(x), plat::truncToInt(y), nullptr, 0.f);
    // The glow needs the layer that drawing the lamp returned, so the lamp is drawn first. drawM
    // draws the lamp without its glow.
    if (auto* l = dynamic_cast<TLampkaData*>(data.get())) l->drawLight(plat::truncToInt(x), plat::truncToInt(y), a, layer);
}

void TLampka::drawM(int dx, int dy) {
    if (data) data->drawWithHandle(plat::truncToInt(x) + dx, plat::truncToInt(y) + dy, nullptr, 0.f);
}

int TLampka::update() {
    _updateLight();
    return _updateOver();
}

// Brightness drifts between a low target of 0.1 to 0.2 and a high one of 0.8 to 0.9, drawn anew at
// each turn. From the initial 0.5 it first falls to 0.3, then climbs.
void TLampka::_updateLight() {
    if (a < da) {
        a += 0.02f * delta;
        if (a >= da) {
            a = da;
            da = static_cast<float>(plat::rnd(0.1, 0.2));
        }
    }
    if (a > da) {
        a -= 0.02f * delta;
        if (a <= da) {
            a = da;
            da = static_cast<float>(plat::rnd(0.8, 0.9));
        }
    }
}

void TDekor::draw() { drawM(0, 0); }

void TDekor::drawM(int dx, int dy) {
    plat::setRotation(0.f);
    if (data) data->drawWithHandle(plat::truncToInt(x) + dx, plat::truncToInt(y) + dy, nullptr, 0.f);
}

// No _updateMove here: a hit sets the swing fields, but nothing advances them and drawM passes
// angle 0.
int TDekor::update() { return _updateOver(); }

UString TLancuch::getPosString() const {
    return plat::formatG9(x1) + U" " + plat::formatG9(y1) + U" " + plat::formatG9(x2) + U" " + plat::formatG9(y2);
}

void TLancuch::draw() { drawM(0, 0); }

void TLancuch::drawM(int dx, int dy) {
    if (auto* c = dynamic_cast<TLancuchData*>(data.get())) c->drawMe(x1 + dx, y1 + dy, x2 + dx, y2 + dy);
}

// Tests the line between the end points instead of a picture, and never calls moveMe, so `per`
// stays 0 and the inherited update moves nothing.
int TLancuch::_updateOver() {
    auto* c = dynamic_cast<TLancuchData*>(data.get());
    return c ? c->checkOver(x1, y1, x2, y2) : 0;
}

// ---- factories -------------------------------------------------------------------------------

std::shared_ptr<TBombka> createBombka(const TElementDataRef& d, int x, int y) { return make<TBombka>(d, x, y); }
std::shared_ptr<TOzdobka> createOzdobka(const TElementDataRef& d, int x, int y) { return make<TOzdobka>(d, x, y); }
std::shared_ptr<TLampka> createLampka(const TElementDataRef& d, int x, int y) { return make<TLampka>(d, x, y); }
std::shared_ptr<TDekor> createDekor(const TElementDataRef& d, int x, int y) { return make<TDekor>(d, x, y); }

std::shared_ptr<TLancuch> createLancuch(const TElementDataRef& d, int x1, int y1, int x2, int y2) {
    // The placing point stays 0, 0; a garland is drawn, probed and saved by its end points alone.
    auto o = make<TLancuch>(d, 0, 0);
    o->x1 = static_cast<float>(x1);
    o->y1 = static_cast<float>(y1);
    o->x2 = static_cast<float>(x2);
    o->y2 = static_cast<float>(y2);
    return o;
}

TElementChoinkiRef createOrnament(const TElementDataRef& d, const std::vector<int>& pos) {
    if (!d) return nullptr;
    // Missing coordinates count as 0: a garland saved with only 120 and 80 would run from (120,
    // 80) to (0, 0).
    auto at = [&](std::size_t i) { return i < pos.size() ? pos[i] : 0; };
    if (dynamic_cast<TBombkaData*>(d.get())) return createBombka(d, at(0), at(1));
    if (dynamic_cast<TOzdobkaData*>(d.get())) return createOzdobka(d, at(0), at(1));
    if (dynamic_cast<TLampkaData*>(d.get())) return createLampka(d, at(0), at(1));
    if (dynamic_cast<TDekorData*>(d.get())) return createDekor(d, at(0), at(1));
    if (dynamic_cast<TLancuchData*>(d.get())) return createLancuch(d, at(0), at(1), at(2), at(3));
    return nullptr;
}

void createStarParticle(int x, int y, const TRGB& colour) {
    if (!draw_particles) return;
    createLightParticle(2, x, y, 0, createRGB(colour.r, colour.g, colour.b), plat::Blend::Light, particlesList.get());
}

void installTreeProfileLinks() {
    // Captures nothing, so it stays valid after this function returns. A definition that is not
    // found gives a null item through createOrnament.
    profileLinks.makeOrnament = [](const UString& typ, int id, const std::vector<int>& pos) -> TChoinkaItemRef {
        return createOrnament(getElementDataByTyp(typ, id), pos);
    };
    profileLinks.maxOrnaments = kTreeMaxOrnaments;
}
