// The move hint: arming, the five-second wait, fade in, fifteen seconds shown, fade out.
#include "match3/TTileMatch.h"

#include "framework/Approach.h"
#include "framework/Folders.h"
#include "framework/TDeltaTime.h"
#include "framework/TParticle.h"
#include "match3/TMatch3Host.h"
#include "match3/TLevel.h"
#include "platform/Clock.h"
#include "platform/Draw.h"
#include "platform/Rng.h"

// Times and draws the move hint, and builds the shuffle notice's particle. reset() arms the hint
// with a deadline and fade targets, update() turns the clock into fade level, arrow phase and
// visible flag, and draw() only reads them. So update() has to run before draw(), and setup() must
// have loaded the shared arrow picture.
plat::PictureRef TTileMatch::img;

namespace {
int now() { return plat::millisecs(); }

}  // namespace

TDim createDim(float x, float y, float w, float h) {
    TDim d;
    d.x = x;
    d.y = y;
    d.w = w;
    d.h = h;
    return d;
}

std::shared_ptr<TParticle> createTextParticle3(int n, int x, int y, int delay) {
    auto p = wordParticle(n, x, y, delay);
    p->sc = 0.7f;
    p->perSpeed = 0.02f;
    p->aSpeed = 0.03f;
    p->opoznienieFadeInAndOut = 3000;
    if (draw_particles == 0) return p;
    // The host's own list comes first, then textParticlesTarget(), then particlesList; with none
    // of them the particle is returned in no list.
    TParticleList* list = match3Host && match3Host->textParticles ? match3Host->textParticles.get()
                                                                  : textParticlesTarget();
    if (!list) list = particlesList.get();
    if (list) {
        p->list = list;
        list->addLast(p);
    }
    return p;
}

void TTileMatch::setup() {
    img = plat::loadPicture(bDir + U"gfx/effects/match2.png", plat::ImgFlag::Default);
    if (img) plat::midHandle(img);
}

void TTileMatch::reset() {
    start = 1;
    time = plat::clockAdd(now(), 5000);
    time2 = 15000;
    a = 0.f;
    dA = 1.f;
    per = 0.f;
    dPer = 1.f;
    frame = 0.f;
}

// Without tiles draw() shows nothing, even though update() still raises visible once the wait is
// over.
void TTileMatch::resetFull() {
    tile1 = nullptr;
    tile2 = nullptr;
    start = 0;
    time = plat::clockAdd(now(), 5000);
    time2 = 15000;
    a = 0.f;
    dA = 0.f;
    frame = 0.f;
}

void TTileMatch::update() {
    visible = 0;
    const int t = now();
    if (plat::clockDiff(t, time) <= 0) return;
    visible = 1;
    approach(per, dPer, 0.04f * delta);
    if (per == dPer) dPer = dPer >= 1.f ? 0.f : 1.f;
    approach(a, dA, 0.05f * delta);
    // Armed at 1000, the hint waits until 6000 and starts fading out after 21000. start is cleared
    // only when a reaches 0.
    if (plat::clockDiff(t, plat::clockAdd(time, time2)) > 0) {
        dA = 0.f;
        if (a == 0.f) {
            visible = 0;
            start = 0;
        }
    }
}

void TTileMatch::draw() {
    if (!tile1 || !tile2 || visible != 1) return;
    plat::setColor(255, 255, 255);
    plat::setBlend(plat::Blend::Alpha);
    plat::setScale(1.f, 1.f);
    plat::setRotation(0.f);
    plat::setAlpha(a);
    // s falls from 1 to 0 as per goes from 0 to 1, sliding each arrow from half a tile away back
    // to its tile's coordinate. The quarter-tile offsets keep the two arrows on separate tracks.
    const float s = static_cast<float>(plat::sinD(per * 90.f + 90.f));
    const float w = TLevel::tileW, h = TLevel::tileH;
    if (kier == U"PRAWO") {
        plat::setRotation(90.f);
        plat::drawImage(img, tile1->x + w * s * 0.5f, tile1->y - h * 0.25f);
        plat::setRotation(270.f);
        plat::drawImage(img, tile2->x - w * s * 0.5f, tile2->y + h * 0.25f);
    } else if (kier == U"DOL") {
        plat::setRotation(180.f);
        plat::drawImage(img, tile1->x - w * 0.25f, tile1->y + h * s * 0.5f);
        plat::setRotation(0.f);
        plat::drawImage(img, tile2->x + w * 0.25f, tile2->y - h * s * 0.5f);
    }
    plat::setRotation(0.f);
}
