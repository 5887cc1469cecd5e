// Particles: the picture table, the alpha/scale life of each kind, the switch, the walkers'
// state reset and the creators' settings and random draws.
#include <cmath>

#include "EffectsFixture.h"
#include "framework/TDeltaTime.h"
#include "screen/TFlyText.h"
#include "framework/TMouse.h"
#include "platform/Clock.h"
#include "platform/Draw.h"

namespace {

using fx::Effects;

int updatesUntilGone(TParticleList& list, const std::shared_ptr<TParticle>& p, int cap = 2000) {
    for (int k = 1; k <= cap; ++k) {
        _updateParticles(&list);
        if (!list.contains(p)) return k;
    }
    return -1;
}

TEST_F(Effects, PictureTableFillsKnownSlotsAndCentresHandles) {
    fx::writePng(res + "gfx/particles/star.png", 10, 6);
    fx::writePng(res + "gfx/particles/plus_10.png", 4, 4);
    fx::writePng(res + "gfx/particles/plate_gold_9.png", 6, 6);
    TParticle::setup();
    ASSERT_TRUE(TParticle::img[2]);
    EXPECT_FLOAT_EQ(plat::handleX(TParticle::img[2]), 5.f);
    EXPECT_FLOAT_EQ(plat::handleY(TParticle::img[2]), 3.f);
    EXPECT_TRUE(TParticle::img[11]);
    EXPECT_TRUE(TParticle::img[39]);
    int filled = 0;
    for (const auto& p : TParticle::img) filled += p ? 1 : 0;
    EXPECT_EQ(filled, 3);  // missing files leave their slots empty, loading goes on

    // Empty slots (15-17, 40-49), a missing file and an index outside the table draw nothing.
    for (int n : {15, 17, 40, 49, 3, -1, 50, 1000}) {
        TParticle p;
        p.n = n;
        p.a = 1;
        p.s = 1;
        EXPECT_TRUE(fx::imagesDrawnBy([&] { p.draw(); }).empty()) << n;
    }
}

TEST_F(Effects, LightParticleOnlyFadesOutAndDrawsWithItsState) {
    fx::writePng(res + "gfx/particles/star2.png");
    TParticle::setup();
    auto p = createLightParticle(3, 120, 80, 0, createRGB(10, 20, 30), 4);
    ASSERT_TRUE(particlesList->contains(p));
    EXPECT_EQ(p->list, particlesList.get());
    EXPECT_EQ(p->fadeInAndOut, 0);
    EXPECT_FLOAT_EQ(p->a, 1.f);
    EXPECT_FLOAT_EQ(p->ds, 3.f);
    EXPECT_LE(std::fabs(p->ax), 0.5f);
    EXPECT_LE(std::fabs(p->ay), 0.5f);

    auto cmds = fx::imagesDrawnBy([] { _drawParticles(); });
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_TRUE(fx::endsWith(cmds[0].picture, "gfx/particles/star2.png"));
    EXPECT_EQ(cmds[0].state.blend, 4);
    EXPECT_EQ(cmds[0].state.r, 10);
    EXPECT_EQ(cmds[0].state.b, 30);
    EXPECT_FLOAT_EQ(cmds[0].x, 120.f);
    // The walker restores the drawing state afterwards.
    int r, g, b;
    plat::getColor(r, g, b);
    EXPECT_EQ(r + g + b, 3 * 255);
    EXPECT_EQ(plat::getBlend(), 3);
    EXPECT_FLOAT_EQ(plat::getAlpha(), 1.f);

    // 0.03 per frame from 1: gone on the update that reaches 0.
    const int n = updatesUntilGone(*particlesList, p);
    EXPECT_GE(n, 33);
    EXPECT_LE(n, 34);
    EXPECT_EQ(p->a, 0.f);
}

TEST_F(Effects, LightParticleDrawsItsVelocityInOrderAxThenAy) {
    plat::seedRnd(777);
    auto p = createLightParticle(2, 0, 0, 0, nullptr, 4);
    plat::seedRnd(777);
    const float ax = static_cast<float>(plat::rnd(-0.5, 0.5));
    const float ay = static_cast<float>(plat::rnd(-0.5, 0.5));
    EXPECT_EQ(p->ax, ax);
    EXPECT_EQ(p->ay, ay);
}

TEST_F(Effects, DelayedParticleIsNeitherMovedNorDrawnBeforeItsStart) {
    fx::writePng(res + "gfx/particles/star.png");
    TParticle::setup();
    auto p = createLightParticleDirected(2, 50, 50, 500, 1.f, 0.f, nullptr, 4);
    for (int k = 0; k < 10; ++k) _updateParticles();
    EXPECT_FLOAT_EQ(p->x, 50.f);
    EXPECT_FLOAT_EQ(p->a, 1.f);
    EXPECT_TRUE(fx::imagesDrawnBy([] { _drawParticles(); }).empty());
    advance(500);
    _updateParticles();
    EXPECT_FLOAT_EQ(p->x, 51.f);
    EXPECT_EQ(fx::imagesDrawnBy([] { _drawParticles(); }).size(), 1u);

    // A delayed curve particle stays at its construction position (0, 0) until its start.
    auto star = createStarParticleCash(300, 500, nullptr, 1000);
    _updateParticles();
    EXPECT_FLOAT_EQ(star->x, 0.f);
    EXPECT_FLOAT_EQ(star->y, 0.f);
}

// The int clock wraps after about 24.8 days of running: frames, the frame rate, a held button, a
// delayed particle and a delayed fly text keep their timing across it.
TEST_F(Effects, TimingHoldsAcrossTheClockWrap) {
    fx::writePng(res + "gfx/particles/star.png");
    TParticle::setup();
    plat::headless::setClock((std::int64_t{1} << 31) - 200);  // 200 ms before the wrap

    auto timer = TDeltaTime::Create(60);
    timer->Update();
    TMouse m;
    plat::headless::mousePress(1);
    m.update();
    m.update();  // held from here
    auto p = createLightParticleDirected(2, 50, 50, 300, 1.f, 0.f, nullptr, 4);
    auto t = createFlyText(U"A", nullptr);
    t->start(0, 0, 100, 0, 50, 0, 300);
    const auto frame = [&](int ms) {
        advance(ms);
        timer->Update();
        m.update();
        _updateParticles();
        t->update();
    };
    for (int i = 0; i < 18; ++i) {  // 288 ms, past the wrap, before both starts
        frame(16);
        ASSERT_EQ(timer->ElapsedTime, 16);
        EXPECT_FLOAT_EQ(p->x, 50.f) << "still waiting, frame " << i;
        EXPECT_EQ(t->per, 0.f) << "still waiting, frame " << i;
    }
    EXPECT_EQ(m.leftHolded, 1);
    frame(16);
    EXPECT_FLOAT_EQ(p->x, 51.f) << "started after its delay";
    EXPECT_GT(t->per, 0.f);
    for (int i = 0; i < 40; ++i) frame(16);
    EXPECT_EQ(timer->FPS(), 0) << "the first second is not over";
    frame(100);
    EXPECT_EQ(timer->FPS(), 59) << "frames of the second that spans the wrap";
    plat::headless::mouseRelease(1);
    timer->Destroy();
}

// The fade-in, the hold and the fade-out of a plain particle with fadeInAndOut.
TEST_F(Effects, FadeInHoldsThenFadesOut) {
    TParticleList list;
    auto p = std::make_shared<TParticle>();
    p->a = 0;
    p->da = 1;
    p->aSpeed = 0.3f;
    p->s = p->ds = 1;
    p->afSpeed = 0.1f;
    p->list = &list;
    list.addLast(p);
    const int now = static_cast<int>(kStart);
    _updateParticles(&list);  // 0.3
    _updateParticles(&list);  // 0.6
    _updateParticles(&list);  // 0.9
    _updateParticles(&list);  // passes 1: held, the target becomes 0, and one fade-out step
    EXPECT_EQ(p->da, 0.f);
    EXPECT_EQ(p->opoznienie, now + 800);
    EXPECT_FLOAT_EQ(p->aSpeed, 0.1f);
    EXPECT_FLOAT_EQ(p->a, 0.9f);
    for (int k = 0; k < 5; ++k) _updateParticles(&list);
    EXPECT_FLOAT_EQ(p->a, 0.9f);  // frozen during the hold
    advance(800);
    _updateParticles(&list);
    EXPECT_FLOAT_EQ(p->a, 0.9f);  // the hold ends only after its last millisecond
    advance(1);
    _updateParticles(&list);
    EXPECT_FLOAT_EQ(p->a, 0.8f);
    EXPECT_GT(updatesUntilGone(list, p), 0);
}

TEST_F(Effects, AlphaLifeEdgeCases) {
    TParticleList list;
    // Created at a = 0 with target 0: gone at its first update.
    auto zero = std::make_shared<TParticle>();
    zero->s = zero->ds = 1;
    zero->list = &list;
    list.addLast(zero);
    // A fade-in that lands exactly on its target starts no hold and keeps the target.
    auto exact = std::make_shared<TParticle>();
    exact->da = 1;
    exact->aSpeed = 0.25f;
    exact->s = exact->ds = 1;
    exact->list = &list;
    list.addLast(exact);
    const int noHold = exact->opoznienie;
    _updateParticles(&list);
    EXPECT_FALSE(list.contains(zero));
    for (int k = 0; k < 50; ++k) _updateParticles(&list);
    EXPECT_TRUE(list.contains(exact));
    EXPECT_EQ(exact->a, 1.f);
    EXPECT_EQ(exact->da, 1.f);
    EXPECT_EQ(exact->opoznienie, noHold);
    // It ends only when its scale and scale target are both 0.
    exact->ds = 0;
    exact->sSpeed = 0.5f;
    _updateParticles(&list);
    EXPECT_TRUE(list.contains(exact));
    _updateParticles(&list);
    EXPECT_FALSE(list.contains(exact));
}

TEST_F(Effects, WordParticleWobblesFadesAndIgnoresTheHold) {
    TParticleList words;
    gameTextParticles = [&] { return &words; };
    auto p = createTextParticle(0, 400, 300, 0);
    auto t = std::dynamic_pointer_cast<TTextParticle>(p);
    ASSERT_TRUE(t);
    EXPECT_TRUE(words.contains(p));
    EXPECT_FALSE(particlesList->contains(p));
    EXPECT_FLOAT_EQ(t->sc, 0.4f);
    EXPECT_FLOAT_EQ(t->perSpeed, 0.05f);
    EXPECT_EQ(t->opoznienieFadeInAndOut, 100);

    int toNext = 0, total = 0;
    for (int k = 1; k <= 200 && words.contains(p); ++k) {
        _updateParticles(&words);
        if (!toNext && t->state == U"NEXT") toNext = k;
        total = k;
    }
    // About 4 frames to pass alpha 0.2, 20 of wobble, 20 of fade-out, then the end.
    EXPECT_GE(toNext, 22);
    EXPECT_LE(toNext, 25);
    EXPECT_GE(total, 42);
    EXPECT_LE(total, 47);
    EXPECT_NEAR(t->y, 300 - 0.1f * total, 0.01f);

    // Without a game screen list the words go to particlesList; the second creator keeps
    // the construction phase step and hold.
    gameTextParticles = nullptr;
    auto w2 = createTextParticle2(5, 10, 10, 0, 0.7f);
    EXPECT_TRUE(particlesList->contains(w2));
    EXPECT_FLOAT_EQ(w2->sc, 0.7f);
    EXPECT_FLOAT_EQ(w2->aSpeed, 0.03f);
    EXPECT_FLOAT_EQ(w2->perSpeed, 0.01f);
    EXPECT_EQ(w2->opoznienieFadeInAndOut, 800);
}

TEST_F(Effects, WordParticleDrawsWithItsWobbleScale) {
    fx::writePng(res + "gfx/particles/eng_go.png");
    TParticle::setup();
    TTextParticle t;
    t.n = 0;
    t.a = 1;
    t.s = 2;
    t.sx = 1.5f;
    t.sy = 0.5f;
    auto cmds = fx::imagesDrawnBy([&] { t.draw(); });
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_FLOAT_EQ(cmds[0].state.sx, 3.f);
    EXPECT_FLOAT_EQ(cmds[0].state.sy, 1.f);
}

TEST_F(Effects, StarFliesToTheCounterShedsSparksIntoTheGlobalListAndEnds) {
    TParticleList screen;
    auto star = createStarParticleCash(100, 400, &screen, 0);
    ASSERT_TRUE(screen.contains(star));
    delta = 2.f;  // the rotation does not follow delta
    int n = 0;
    while (screen.contains(star) && n < 500) {
        _updateParticles(&screen);
        ++n;
    }
    EXPECT_EQ(n, 34);  // 0.015 x 2 per update: per passes 1 on the 34th
    EXPECT_FLOAT_EQ(star->r, 2.f * n);
    EXPECT_NEAR(star->x, 400.f, 15.f);  // just past the end of the curve
    EXPECT_NEAR(star->y, 10.f, 15.f);
    EXPECT_GT(particlesList->count(), 5);  // about one spark every other update
    EXPECT_LT(particlesList->count(), 30);
    particlesList->forEach([](const std::shared_ptr<TParticle>& s) {
        EXPECT_EQ(s->n, 2);
        EXPECT_EQ(s->b, 4);
        ASSERT_TRUE(s->rgb);
        EXPECT_EQ(s->rgb->b, 0);
        EXPECT_GE(s->rgb->r, 170);
        EXPECT_LE(s->rgb->g, 230);
    });
}

TEST_F(Effects, GravityParticleChangesItsVerticalSpeedOncePerUpdate) {
    TParticleList list;
    auto p = std::make_shared<TParParticle>();
    p->a = p->da = 1;
    p->s = p->ds = 1;
    p->ay = -1.f;
    p->ayAd = -0.1f;
    p->list = &list;
    list.addLast(p);
    delta = 2.f;
    _updateParticles(&list);
    EXPECT_FLOAT_EQ(p->ay, -0.9f);
    EXPECT_FLOAT_EQ(p->y, -1.8f);  // moved with the changed speed, times delta
}

TEST_F(Effects, SwitchedOffCreatorsListNothingAndWalkersLeaveTheState) {
    fx::writePng(res + "gfx/particles/star.png");
    TParticle::setup();
    auto before = createLightParticle(2, 1, 1, 0, nullptr, 4);
    draw_particles = 0;
    TParticleList mine;
    gameTextParticles = [&] { return &mine; };
    std::vector<std::shared_ptr<TParticle>> made = {
        createLightParticle(2, 1, 1, 0, nullptr, 4),
        createLightParticleDirected(2, 1, 1, 0, 1, 1, nullptr, 4, &mine),
        createStarParticleCash(1, 1, &mine, 0),
        createTextParticle(0, 1, 1, 0),
        createTextParticle2(0, 1, 1, 0, 1.f),
        createSantaParticle(1, 1, &mine),
        createSummaryParticle(1, 1, 0, &mine, 5, 5),
    };
    for (const auto& p : made) {
        EXPECT_EQ(p->list, nullptr);
        EXPECT_EQ(p->a, 0.f);  // construction values
        EXPECT_EQ(p->b, 3);
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<TTextParticle>(made[3]));
    EXPECT_FALSE(std::dynamic_pointer_cast<TCurveParticle>(made[2]));
    EXPECT_EQ(mine.count(), 0);
    EXPECT_EQ(particlesList->count(), 1);

    plat::setColor(1, 2, 3);
    plat::setBlend(4);
    const float a = before->a;
    EXPECT_TRUE(fx::imagesDrawnBy([] { _drawParticles(); }).empty());
    _updateParticles();
    EXPECT_EQ(before->a, a);
    int r, g, b;
    plat::getColor(r, g, b);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(plat::getBlend(), 4);
}

// Elements that end during a walk, or end others, never derail it.
class Remover : public TParticle {
public:
    TParticle* victim = nullptr;  // not owned
    int updates = 0;
    void update() override {
        ++updates;
        if (victim) victim->destroy();
    }
};

TEST_F(Effects, WalkSurvivesSelfRemovalRemovalOfOthersAndAppends) {
    TParticleList list;
    std::vector<std::shared_ptr<Remover>> ps;
    for (int k = 0; k < 6; ++k) {
        auto p = std::make_shared<Remover>();
        p->list = &list;
        ps.push_back(p);
        list.addLast(p);
    }
    ps[1]->victim = ps[1].get();  // removes itself
    ps[2]->victim = ps[3].get();  // removes the next one before its turn
    ps[5]->victim = ps[0].get();  // removes one already visited
    _updateParticles(&list);
    EXPECT_EQ(ps[0]->updates, 1);
    EXPECT_EQ(ps[1]->updates, 1);
    EXPECT_EQ(ps[2]->updates, 1);
    EXPECT_EQ(ps[3]->updates, 0);
    EXPECT_EQ(ps[4]->updates, 1);
    EXPECT_EQ(ps[5]->updates, 1);
    EXPECT_EQ(list.count(), 3);

    // Particles whose only owner is the list end during their own update (light sparks).
    TParticleList sparks;
    for (int k = 0; k < 20; ++k) createLightParticle(2, k, k, 0, nullptr, 4, &sparks);
    for (int k = 0; k < 40; ++k) _updateParticles(&sparks);
    EXPECT_EQ(sparks.count(), 0);

    // Sparks appended during a walk of the same list wait for the next walk.
    auto star = createStarParticleCash(10, 500, nullptr, 0);
    int walks = 0;
    while (particlesList->count() == 1 && walks < 50) {
        _updateParticles();
        ++walks;
    }
    ASSERT_EQ(particlesList->count(), 2);
    const auto spark = particlesList->last();
    EXPECT_EQ(spark->a, 1.f);  // not yet updated
    EXPECT_EQ(spark->s, 1.f);
    _updateParticles();
    EXPECT_LT(spark->a, 1.f);
}

TEST_F(Effects, EmittersListStaysEmptyAndItsWalkerIsHarmless) {
    EXPECT_EQ(emittersList->count(), 0);
    _updateEmitters();
    TEmitter e;
    e.update();
    EXPECT_EQ(emittersList->count(), 0);
}

TEST_F(Effects, SantaAndSummaryParticleSettings) {
    auto s = createSantaParticle(10, 20);
    EXPECT_TRUE(particlesList->contains(s));
    EXPECT_EQ(s->startTime, plat::millisecs()) << "starts at once, on either side of the clock's wrap";
    EXPECT_EQ(s->b, 4);
    EXPECT_LE(std::fabs(s->ax), 0.05f);
    EXPECT_GE(s->ay, 0.5f);
    ASSERT_TRUE(s->rgb);
    EXPECT_GE(s->rgb->r, 200);
    EXPECT_EQ(s->rgb->b, 0);

    TParticleList summary;
    for (int k = 0; k < 30; ++k) {
        auto p = createSummaryParticle(100, 100, 0, &summary, 20, 10);
        EXPECT_LE(std::fabs(p->x - 100), 20.f);
        EXPECT_GE(p->y, 100.f);
        EXPECT_LE(p->y, 110.f);
        EXPECT_TRUE(p->n == 2 || p->n == 3);
    }
    EXPECT_EQ(summary.count(), 30);
    // It needs its list: none given, it is put nowhere.
    auto orphan = createSummaryParticle(0, 0, 0, nullptr, 0, 0);
    EXPECT_EQ(orphan->list, nullptr);
    EXPECT_FALSE(particlesList->contains(orphan));
}

}  // namespace
