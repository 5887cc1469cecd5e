// The seeded generator: inclusive ranges, no draw on empty ranges, repeatable sequences, and
// degree trigonometry.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "platform/Rng.h"

using namespace plat;

// Draws numbers after fixed seeds and checks their range, spread and repeatability, then compares
// the degree functions with known angles. The generator state is global, so each random test calls
// seedRnd first and does not depend on what ran before. Writing plat::rand in full keeps it apart
// from the C library's rand.
TEST(Rng, SameSeedSameSequence) {
    seedRnd(12345);
    std::vector<int> a;
    for (int i = 0; i < 50; ++i) a.push_back(plat::rand(0, 1000));
    seedRnd(12345);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(plat::rand(0, 1000), a[i]);
    seedRnd(12346);
    int same = 0;
    for (int i = 0; i < 50; ++i) same += plat::rand(0, 1000) == a[i];
    // Two unrelated sequences agree by chance once in 1001 draws, about 0.05 times in 50.
    EXPECT_LT(same, 5);
}

TEST(Rng, IntegerRangesIncludeBothEnds) {
    seedRnd(7);
    std::map<int, int> seen;
    for (int i = 0; i < 6000; ++i) {
        int v = plat::rand(1, 3);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 3);
        ++seen[v];
    }
    for (int k = 1; k <= 3; ++k) EXPECT_GT(seen[k], 1700) << k;  // roughly 2000 each
    EXPECT_EQ(plat::rand(5, 5), 5);
    // This range holds 2^32 values, so its size does not fit in an int.
    const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    for (int i = 0; i < 100; ++i) {
        int v = plat::rand(lo, hi);
        ASSERT_GE(v, lo);
        ASSERT_LE(v, hi);
    }
    int neg = 0;
    for (int i = 0; i < 1000; ++i) neg += plat::rand(-5, -1) < -3;
    EXPECT_GT(neg, 250);
}

TEST(Rng, EmptyRangesReturnLowWithoutDrawing) {
    seedRnd(99);
    // Kept as a marker: after reseeding, the same call gives this value again only if no draw came
    // between.
    int first = plat::rand(0, 1 << 30);
    seedRnd(99);
    EXPECT_EQ(plat::rand(1, 0), 1);  // a board under three rows asks for R(1, 0)
    EXPECT_EQ(plat::rand(10, -10), 10);
    EXPECT_EQ(rnd(2.0, 2.0), 2.0);
    EXPECT_EQ(rnd(3.0, 1.0), 3.0);
    EXPECT_EQ(plat::rand(0, 1 << 30), first);  // nothing was drawn above
}

TEST(Rng, RealsStayInHalfOpenRange) {
    seedRnd(3);
    double mn = 1, mx = -1;
    for (int i = 0; i < 20000; ++i) {
        double v = rnd(-0.5, 0.5);
        ASSERT_GE(v, -0.5);
        ASSERT_LT(v, 0.5);
        mn = std::min(mn, v);
        mx = std::max(mx, v);
    }
    EXPECT_LT(mn, -0.49);
    EXPECT_GT(mx, 0.49);
    // No double lies between these two ends, so only the low one is allowed, even if scaling
    // rounds upwards.
    double tiny = rnd(1.0, std::nextafter(1.0, 2.0));
    EXPECT_EQ(tiny, 1.0);
}

TEST(Rng, DegreeTrigonometry) {
    EXPECT_EQ(sinD(0), 0.0);
    EXPECT_EQ(sinD(90), 1.0);
    // Exact on purpose: std::sin(M_PI) gives about 1.2e-16, not zero.
    EXPECT_EQ(sinD(180), 0.0);
    EXPECT_EQ(sinD(-90), -1.0);
    EXPECT_EQ(cosD(360), 1.0);
    EXPECT_EQ(cosD(90), 0.0);
    EXPECT_EQ(cosD(540), -1.0);
    EXPECT_NEAR(sinD(30), 0.5, 1e-12);
    EXPECT_NEAR(cosD(-60), 0.5, 1e-12);
    EXPECT_NEAR(sinD(720.5), std::sin(0.5 * M_PI / 180), 1e-12);
    EXPECT_DOUBLE_EQ(atan2D(1, 1), 45.0);
    EXPECT_DOUBLE_EQ(atan2D(1, 0), 90.0);  // +y is down on screen: a clockwise quarter turn
    EXPECT_DOUBLE_EQ(atan2D(0, -1), 180.0);
    // std::atan2 returns minus pi for a negative zero here, so the sign must not carry through.
    EXPECT_DOUBLE_EQ(atan2D(-0.0, -1), 180.0);
    EXPECT_DOUBLE_EQ(atan2D(-1, 0), -90.0);
    EXPECT_EQ(atan2D(0, 0), 0.0);
}
