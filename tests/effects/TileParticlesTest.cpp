// Destroy sparks by destroy type, points, chain links, plate fragments and their positions,
// and the vanish mark.
#include <cmath>
#include <map>

#include "EffectsFixture.h"
#include "match3/TileParticles.h"

namespace {

using fx::Effects;

// The colour is set only together with the kind, so a spot without one keeps whatever rgb
// TTileSpot starts with. The blue of 255 is the mark by which the simple spark test knows the
// kind's colour.
TTileSpot tileAt(float x, float y, bool kind) {
    TTileSpot t;
    t.constX = x;
    t.constY = y;
    t.hasKind = kind;
    if (kind) t.rgb = createRGB(0, 128, 255);
    return t;
}

// Returns the particles in list order. The line and bomb tests depend on that order, since they
// tell pairs and directions apart by index alone.
std::vector<std::shared_ptr<TParticle>> made() { return particlesList->toVector(); }

struct DispatchCase {
    int type;
    bool kind;
    // Both ends are inclusive. Equal ends mean a fixed count, while unequal ends mark a chance
    // pattern, which also has its total over the 60 calls checked.
    int minCount, maxCount;  // per call
};

TEST_F(Effects, DestroyTypeChoosesThePattern) {
    const DispatchCase cases[] = {
        {-1, true, 0, 0},  {0, true, 0, 2},  {3, true, 0, 2},   {5, true, 0, 2},  {99, false, 0, 1},
        {1, true, 10, 10}, {1, false, 2, 2}, {2, true, 10, 10}, {2, false, 2, 2}, {4, true, 0, 6},
    };
    for (const auto& c : cases) {
        int total = 0;
        for (int call = 0; call < 60; ++call) {
            // A fresh list for each call makes n the yield of that call alone; otherwise the
            // per-call bounds would be compared with a growing sum.
            particlesList = std::make_unique<TParticleList>();
            tileDestroyParticles(c.type, tileAt(200, 200, c.kind));
            const int n = particlesList->count();
            EXPECT_GE(n, c.minCount) << c.type;
            EXPECT_LE(n, c.maxCount) << c.type;
            // The bounds 0 to 6 would also accept a partial burst, so type 4 needs this extra
            // check that it makes all six sparks or none.
            if (c.type == 4) {
                EXPECT_TRUE(n == 0 || n == 6);
            }
            total += n;
        }
        // The chance patterns make something on some calls and nothing on others.
        if (c.maxCount > c.minCount) {
            // For type 4 the total must lie strictly between 0 and 360, so at least one of the 60
            // calls made sparks and at least one fell short of six.
            EXPECT_GT(total, 0) << c.type;
            EXPECT_LT(total, 60 * c.maxCount) << c.type;
        }
    }
}

TEST_F(Effects, SimpleSparksInTheKindsColourAndWhiteShiftedLeft) {
    int coloured = 0, white = 0;
    // All 300 calls add to one list. A chance of one in three gives a mean of 100 per colour with
    // a spread of about 8, so the limits 60 and 140 lie nearly five spreads away and a random
    // failure is very unlikely.
    for (int call = 0; call < 300; ++call) tileParticlesSimple(tileAt(100, 100, true));
    for (const auto& p : made()) {
        EXPECT_EQ(p->n, 2);
        EXPECT_EQ(p->b, 4);
        EXPECT_EQ(p->fadeInAndOut, 0);
        EXPECT_LE(std::fabs(p->ax), 0.5f);  // the light particle's own drift
        // x in 100 + [-10, 21] - 4, y in 100 + [-10, 21] - 4
        EXPECT_GE(p->x, 86.f);
        EXPECT_LE(p->x, 117.f);
        EXPECT_GE(p->y, 86.f);
        EXPECT_LE(p->y, 117.f);
        (p->rgb ? coloured : white) += 1;
        if (p->rgb) {
            // This ties the spark to the spot: 255 is the blue that tileAt gave it.
            EXPECT_EQ(p->rgb->b, 255);
        }
    }
    // One in three each.
    EXPECT_GT(coloured, 60);
    EXPECT_LT(coloured, 140);
    EXPECT_GT(white, 60);
    EXPECT_LT(white, 140);
    // An empty cell makes only white sparks.
    particlesList = std::make_unique<TParticleList>();
    // Sixty calls at a chance of one in three should give about 20 white sparks, enough for the
    // loop below to have something to look at.
    for (int call = 0; call < 60; ++call) tileParticlesSimple(tileAt(100, 100, false));
    for (const auto& p : made()) EXPECT_FALSE(p->rgb);
}

TEST_F(Effects, LineSparksFlyAlongTheirAxisInRedYellowPairs) {
    // Both directions share one set of checks. Only the axis read as "along" changes, so a rule
    // added here has to hold for horizontal and vertical sparks alike.
    for (bool horizontal : {true, false}) {
        particlesList = std::make_unique<TParticleList>();
        const TTileSpot t = tileAt(300, 300, true);
        if (horizontal)
            tileParticlesHorizontal(t);
        else
            tileParticlesVertical(t);
        const auto ps = made();
        // This must stop the test on a wrong size, because the loop below reads the neighbour ps[k
        // + 1] and expects fixed roles for each index.
        ASSERT_EQ(ps.size(), 10u);
        int negative = 0;
        for (std::size_t k = 0; k < ps.size(); ++k) {
            const auto& p = ps[k];
            const float along = horizontal ? p->ax : p->ay;
            const float across = horizontal ? p->ay : p->ax;
            EXPECT_EQ(across, 0.f);
            EXPECT_GE(std::fabs(along), 0.5f);
            EXPECT_LE(std::fabs(along), 0.9f);
            // The sparks flying left or up are k = 0 to 3 and k = 8, which makes the five expected
            // after the loop.
            negative += along < 0 ? 1 : 0;
            EXPECT_GE(p->n, 2);
            EXPECT_LE(p->n, 4);
            // The first eight sparks are four coloured pairs; the last two are white, one for each
            // direction.
            if (k < 8) {
                ASSERT_TRUE(p->rgb);
                const int v = p->rgb->r;
                EXPECT_GE(v, 200);
                EXPECT_LE(v, 250);
                if (k % 2 == 0) {
                    EXPECT_EQ(p->rgb->g, 0);          // red first
                    // An even k below 8 is at most 6, so k + 1 stays inside the coloured part.
                    // Equal red in both sparks shows that a pair shares one random brightness.
                    EXPECT_EQ(ps[k + 1]->rgb->r, v);  // yellow of the same v
                    EXPECT_EQ(ps[k + 1]->rgb->g, v);
                }
                EXPECT_EQ(along < 0, k < 4);  // pairs 1 and 2 left/up, 3 and 4 right/down
            } else {
                EXPECT_FALSE(p->rgb);
                EXPECT_EQ(along < 0, k == 8);
            }
        }
        EXPECT_EQ(negative, 5);
    }
}

TEST_F(Effects, BombSparksAreYellowRedPairsStartingAtSevenTenths) {
    int calls = 0;
    // A single call may make nothing, so it is repeated until one succeeds. Stopping at the first
    // success means the list holds one burst, and the cap of 100 turns a pattern that never fires
    // into a failed assertion instead of an endless loop.
    while (particlesList->count() == 0 && calls < 100) {
        tileParticlesBomb(tileAt(200, 200, false));
        ++calls;
    }
    const auto ps = made();
    ASSERT_EQ(ps.size(), 6u);
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_FLOAT_EQ(ps[k]->a, 0.7f);
        ASSERT_TRUE(ps[k]->rgb);
        // Even sparks are yellow, with green equal to red, and odd ones are red, with green 0.
        EXPECT_EQ(ps[k]->rgb->g, k % 2 == 0 ? ps[k]->rgb->r : 0);
        // The limits are 200 - 10 and 200 + 21. The simple sparks have the same spread but sit 4
        // further left.
        EXPECT_GE(ps[k]->x, 190.f);  // no left shift
        EXPECT_LE(ps[k]->x, 221.f);
    }
}

TEST_F(Effects, PlateFragmentPositionsOfA42PixelTile) {
    const auto purple = plateFragmentDims(100, 100, 42);
    // Fragments run row by row: k % 3 picks the column and k / 3 the row. For k = 5 that is px[2]
    // = 103 and py[1] = 95.
    const float px[] = {87, 95, 103}, py[] = {87, 95, 103};
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(purple[k].x, px[k % 3]) << k;
        EXPECT_EQ(purple[k].y, py[k / 3]) << k;
    }
    const auto gold = goldPlateFragmentDims(100, 100, 42);
    // The gold positions are written out in full because the top row has columns 89, 101 and 112
    // while the other rows have 89, 100 and 111, so one table of three columns would not fit.
    const float gx[] = {89, 101, 112, 89, 100, 111, 89, 100, 111};
    const float gy[] = {89, 89, 89, 100, 100, 100, 111, 111, 111};
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(gold[k].x, gx[k]) << k;
        EXPECT_EQ(gold[k].y, gy[k]) << k;
    }
}

TEST_F(Effects, ChainLinksAndPlateFragmentsFlyUpFallAndFade) {
    // Without a game screen list they go to particlesList.
    auto link = createChainParticle(50, 60, 0);
    EXPECT_TRUE(particlesList->contains(link));
    auto par = std::dynamic_pointer_cast<TParParticle>(link);
    ASSERT_TRUE(par);
    EXPECT_EQ(par->n, 21);
    EXPECT_LE(par->ay, -1.f);
    EXPECT_GE(par->ay, -2.f);
    EXPECT_GE(std::fabs(par->ax), 0.5f);
    EXPECT_LE(std::fabs(par->ax), 1.f);
    EXPECT_EQ(par->rSpeed, 8.f);
    EXPECT_EQ(par->b, 3);
    // The starting speed is random within its range, so it is kept here and the update is checked
    // as a change from it.
    const float ay0 = par->ay;
    _updateParticles();
    // Up is negative y, so adding 0.1 per update slows the rise and then turns it into a fall. At
    // this rate a start of -1.5 reaches 0 after 15 updates.
    EXPECT_FLOAT_EQ(par->ay, ay0 + 0.1f);
    EXPECT_FLOAT_EQ(par->a, 1.f - 0.008f);

    TParticleList chains;
    // The hook holds chains by reference, so it may only be called while this local list is alive.
    // Once it is set, new fragments go there and not to particlesList.
    gameChainParticles = [&] { return &chains; };
    auto frag = createPlateParticle(25, 0, 0, 100);
    EXPECT_TRUE(chains.contains(frag));
    EXPECT_EQ(frag->n, 25);
    // The last argument is a delay, added to the clock reading at creation.
    EXPECT_EQ(frag->startTime, static_cast<int>(kStart) + 100);
    // A game screen that has no list: the global one.
    gameChainParticles = [] { return static_cast<TParticleList*>(nullptr); };
    EXPECT_TRUE(particlesList->contains(createChainParticle(0, 0, 0)));
    // Both sides occur.
    std::map<bool, int> sides;
    // The direction is random. If both signs are equally likely, 40 links all going one way has a
    // chance of about one in 2 to the 39th.
    for (int k = 0; k < 40; ++k) sides[createChainParticle(0, 0, 0)->ax < 0] += 1;
    EXPECT_GT(sides[true], 0);
    EXPECT_GT(sides[false], 0);
}

TEST_F(Effects, PointsRiseHoldAndFade) {
    TParticleList points;
    auto p = createPointsParticle(11, 30, 40, &points, 0);
    ASSERT_TRUE(points.contains(p));
    EXPECT_EQ(p->n, 11);
    EXPECT_EQ(p->b, 3);
    int k = 0;
    // The fade-in is over when da becomes 0. Fourteen steps of 0.07 give 0.98 and the fifteenth
    // gives 1.05, hence the count of 15 below.
    while (p->da != 0 && k < 100) {
        _updateParticles(&points);
        ++k;
    }
    EXPECT_EQ(k, 15);  // 0.07 per frame passes 1 on the 15th update
    // The end of the hold is a clock time 300 ms ahead. The updates do not move the test clock, so
    // it is still at kStart here.
    EXPECT_EQ(p->opoznienie, static_cast<int>(kStart) + 300);
    const float held = p->a;
    // One update within the hold: the alpha must stay as it is while the rise goes on. That makes
    // 16 updates in all, so y is 40 - 3.2 = 36.8.
    _updateParticles(&points);
    EXPECT_EQ(p->a, held);
    EXPECT_FLOAT_EQ(p->y, 40 - 0.2f * 16);
    // One millisecond past the 300 ms hold, so that the next updates start fading out.
    advance(301);
    int rest = 0;
    while (points.contains(p) && rest < 100) {
        _updateParticles(&points);
        ++rest;
    }
    // Fading from about 1 in steps of 0.07 takes 14 to 15 updates. The range leaves room for the
    // exact value held and for the frame in which the fade begins.
    EXPECT_GE(rest, 13);
    EXPECT_LE(rest, 15);
    // A null list means particlesList.
    EXPECT_TRUE(particlesList->contains(createPointsParticle(12, 0, 0, nullptr, 0)));
}

TEST_F(Effects, VanishMarkSpinsShrinksAndStaysInPlace) {
    auto p = createSpecParticle(20, 70, 80);
    ASSERT_TRUE(particlesList->contains(p));
    for (int k = 0; k < 10; ++k) _updateParticles();
    EXPECT_FLOAT_EQ(p->x, 70.f);
    // This 80 is the rotation after ten updates, which fits 8 per update from 0. It only happens
    // to equal the y passed to the creator.
    EXPECT_FLOAT_EQ(p->r, 80.f);
    EXPECT_FLOAT_EQ(p->s, 1.5f - 10 * 0.005f);
    EXPECT_FLOAT_EQ(p->a, 0.3f);
}

TEST_F(Effects, NoTileCreatorListsAnythingWhileParticlesAreOff) {
    draw_particles = 0;
    TParticleList chains, points;
    gameChainParticles = [&] { return &chains; };
    // Types 0, 3, 4 and 5 may make nothing even when particles are on. Types 1 and 2 make ten
    // sparks per call for a spot with a kind, so they give the empty list below its meaning.
    for (int type : {0, 1, 2, 3, 4, 5}) tileDestroyParticles(type, tileAt(100, 100, true));
    auto bomb = createPointsParticle(11, 0, 0, &points, 0);
    createChainParticle(0, 0, 0);
    createPlateParticle(22, 0, 0, 0);
    createSpecParticle(20, 0, 0, &points);
    EXPECT_EQ(particlesList->count(), 0);
    EXPECT_EQ(chains.count(), 0);
    EXPECT_EQ(points.count(), 0);
    // The creator still returns a particle that callers can use. What shows that it was not listed
    // is its null list pointer.
    EXPECT_EQ(bomb->list, nullptr);
}

}  // namespace
