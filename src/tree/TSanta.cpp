// Santa's fly-over and the smoke puffs.
#include "tree/TSanta.h"

#include "framework/Folders.h"
#include "framework/TDeltaTime.h"
#include "platform/Clock.h"
#include "platform/Draw.h"
#include "platform/Rng.h"

// Flies the sleigh along a quadratic curve, fading it in and out, and builds the smoke puffs.
// reset plans a flight, update waits for its start time and then moves it, and draw shows nothing
// before that time. The picture is shared by all instances and comes from loadSanta, which has to
// run before a flight can be seen.
plat::PictureRef TSanta::img;

TSanta::TSanta() { reset(); }

void TSanta::reset() {
    time = plat::clockAdd(plat::millisecs(), plat::rand(7000, 10000));
    x1 = 350;
    y1 = 120;
    mx = 500;
    my = 100;
    x2 = 700;
    y2 = 0;
    per = 0;
}

void TSanta::update() {
    _updateParticles(lista.get());
    const int now = plat::millisecs();
    if (plat::clockDiff(now, time) < 0) return;
    // With delta 1 a flight takes 334 updates.
    per += 0.003f * delta;
    if (per > 1.f) {
        per = 1.f;
        // Execution goes on with per at 0, which puts the sleigh back at the start; draw hides it
        // because the new start time is still ahead.
        reset();
    }
    const float v = per;
    // Fades in over the first fifth and out over the last: progress 0.1 and 0.9 both give an alpha
    // of 0.5.
    if (v <= 0.2f)
        a = v / 0.2f;
    else if (v < 0.8f)
        a = 1.f;
    else
        a = (v - 0.8f) / -0.2f + 1.f;
    const float ox = x, oy = y;
    // The curve in polynomial form. At progress 0.5 the sleigh is at (512.5, 80).
    x = (x2 - 2 * mx + x1) * v * v + 2 * (mx - x1) * v + x1;
    y = (y2 - 2 * my + y1) * v * v + 2 * (my - y1) * v + y1;
    // The angle is taken from the new point back to the old one, so 180 of the 190 degrees turn it
    // forward and 10 tilt the picture.
    rot = static_cast<float>(plat::atan2D(oy - y, ox - x)) + 190.f;
    if (plat::clockDiff(now, partTime) > 0) partTime = plat::clockAdd(now, plat::rand(50, 100));
    s = 1.f;
}

void TSanta::draw() {
    if (plat::clockDiff(plat::millisecs(), time) < 0) return;
    plat::setScale(s, s);
    plat::setAlpha(a);
    plat::setRotation(rot);
    plat::drawImage(img, x, y);
    plat::setRotation(0.f);
    _drawParticles(lista.get());
}

void loadSanta() {
    TSanta::img = plat::loadPicture(bDir + U"gfx/effects/santa.png");
    if (TSanta::img) plat::midHandle(TSanta::img);
}

std::shared_ptr<TParticle> createSmokeParticle(int x, int y, TParticleList* list) {
    auto p = std::make_shared<TParticle>();
    if (!draw_particles) return p;
    // One value for all three channels keeps the puff grey.
    const int g = plat::rand(100, 150);
    p->x = static_cast<float>(x);
    p->y = static_cast<float>(y);
    p->n = 18;
    p->startTime = plat::millisecs();  // at once, on either side of the clock's wrap
    p->ax = static_cast<float>(plat::rnd(0.0, 0.01));
    p->ay = -static_cast<float>(plat::rnd(0.2, 0.4));
    p->s = static_cast<float>(plat::rnd(0.2, 0.4));
    p->ds = 1.f;
    p->sSpeed = 0.004f;
    p->a = static_cast<float>(plat::rnd(0.0, 0.1));
    p->da = 0.4f;
    p->aSpeed = 0.0025f;
    p->fadeInAndOut = 1;
    p->rgb = createRGB(g, g, g);
    TParticleList* l = list ? list : particlesList.get();
    if (l) {
        p->list = l;
        l->addLast(p);
    }
    return p;
}
