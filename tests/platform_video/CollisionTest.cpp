// Collision layers: pictures written with scale, rotation, handle and origin; a one-texel probe
// tested at points; layer masks and reset.
#include "VideoFixture.h"
#include "platform/Collision.h"

using namespace plat;
using pvtest::rgba;
using pvtest::solid;

namespace {

class CollisionTest : public pvtest::VideoTest {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        // 20 x 10, opaque except a transparent 4 x 4 hole at (8..11, 3..6).
        Pixmap pm = solid(20, 10, rgba(255, 255, 255));
        for (int y = 3; y < 7; ++y)
            for (int x = 8; x < 12; ++x) pm.rgba[static_cast<std::size_t>(y) * 20 + x] = rgba(255, 255, 255, 0);
        piece = pictureFromPixmap(pm);
        probe = pictureFromPixmap(solid(1, 1, rgba(255, 255, 255)));
    }
    bool hitAt(float x, float y, unsigned layers = 1) {
        setScale(1, 1);
        setRotation(0);
        return imagesCollideLayer(probe, x, y, 0, layers);
    }
    PictureRef piece, probe;
};

struct Point {
    float x, y;
    bool hit;
};

void expectHits(const std::vector<Point>& pts, const std::function<bool(float, float)>& test) {
    for (const auto& p : pts) EXPECT_EQ(test(p.x, p.y), p.hit) << "at " << p.x << ", " << p.y;
}

}  // namespace

TEST_F(CollisionTest, PlainWriteHitsOpaqueTexelsOnly) {
    collideImage(piece, 100, 100, 0, 1);
    expectHits({{100, 100, true}, {119, 109, true}, {99, 100, false}, {120, 100, false}, {100, 110, false},
                {109, 104, false} /* hole */, {107, 104, true}},
               [&](float x, float y) { return hitAt(x, y); });
}

TEST_F(CollisionTest, WritesFollowScaleHandleRotationAndOrigin) {
    // Scale 2 about a centred handle: spans 80..120 x 90..110, the hole at 96..104 x 96..104.
    midHandle(piece);
    setScale(2, 2);
    collideImage(piece, 100, 100, 0, 1);
    expectHits({{80, 90, true}, {119, 109, true}, {79, 100, false}, {120, 100, false}, {100, 100, false},
                {95, 100, true}},
               [&](float x, float y) { return hitAt(x, y); });

    // Rotated 90 degrees clockwise about the top-left handle: +x points down the screen, so
    // the 20 x 10 picture covers x 90..100 and y 100..120.
    resetCollisions();
    setHandle(piece, 0, 0);
    setScale(1, 1);
    setRotation(90);
    collideImage(piece, 100, 100, 0, 1);
    expectHits({{95, 115, true}, {90.5f, 100.5f, true}, {105, 105, false}, {95, 95, false}},
               [&](float x, float y) { return hitAt(x, y); });

    // The origin moves writes and tests alike.
    resetCollisions();
    setRotation(0);
    setOrigin(50, 25);
    collideImage(piece, 0, 0, 0, 1);
    EXPECT_TRUE(hitAt(1, 1));
    EXPECT_FALSE(hitAt(-1, 1));
    setOrigin(0, 0);
    EXPECT_TRUE(hitAt(51, 26));
}

TEST_F(CollisionTest, LayersAreSeparateAndResetClearsThem) {
    collideImage(piece, 0, 0, 0, 1u);
    collideImage(piece, 100, 0, 0, 2u);
    EXPECT_TRUE(hitAt(1, 1, 1u));
    EXPECT_FALSE(hitAt(1, 1, 2u));
    EXPECT_TRUE(hitAt(101, 1, 2u));
    EXPECT_TRUE(hitAt(101, 1, 3u));
    resetCollisions(1u);
    EXPECT_FALSE(hitAt(1, 1, 1u));
    EXPECT_TRUE(hitAt(101, 1, 2u));
    resetCollisions();
    EXPECT_FALSE(hitAt(101, 1, ~0u));
}

TEST_F(CollisionTest, LargerProbesAndDegenerateCases) {
    collideImage(piece, 100, 100, 0, 1);
    // A 4 x 4 probe reaching into the piece from the left hits; one just short of it misses.
    PictureRef block = pictureFromPixmap(solid(4, 4, rgba(1, 1, 1)));
    EXPECT_TRUE(imagesCollideLayer(block, 97, 100, 0, 1));
    EXPECT_FALSE(imagesCollideLayer(block, 96, 100, 0, 1));
    // Scaled up, the same probe reaches further.
    setScale(2, 2);
    EXPECT_TRUE(imagesCollideLayer(block, 93, 100, 0, 1));
    // A flattened write stores nothing; a missing frame never hits.
    setScale(0, 1);
    collideImage(piece, 300, 300, 0, 1);
    EXPECT_FALSE(hitAt(305, 305));
    EXPECT_FALSE(imagesCollideLayer(probe, 100, 100, 1, 1));
    // A write with a null picture leaves the layer as it was.
    collideImage(nullptr, 0, 0, 0, 1);
    EXPECT_TRUE(hitAt(100, 100));
}
