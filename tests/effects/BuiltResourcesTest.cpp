// The effect pictures of the built resource folder: every slot the game fills loads, and the
// loading screen finds its pictures (skipped when the resource folder is not built).
#include "EffectsFixture.h"
#include "framework/Poswiata.h"
#include "screen/TLoadingScreen.h"

namespace {

class BuiltResources : public fx::Effects {
protected:
    void SetUp() override {
        fx::Effects::SetUp();
        const std::string dir = QM_RESOURCES_DIR;
        if (!std::filesystem::exists(dir + "/gfx/particles")) GTEST_SKIP() << "no built resource folder at " << dir;
        bDir = plat::fromUtf8(dir + "/");
    }
    void TearDown() override {
        Poswiata::img.fill(nullptr);
        fx::Effects::TearDown();
    }
};

TEST_F(BuiltResources, EveryEffectPictureLoads) {
    TParticle::setup();
    for (int n = 0; n < TParticle::kImages; ++n) {
        const bool used = n <= 14 || (n >= 18 && n <= 39);
        EXPECT_EQ(static_cast<bool>(TParticle::img[static_cast<std::size_t>(n)]), used) << n;
    }
    loadSnowFlakes();
    for (const auto& p : TSnow::img) EXPECT_TRUE(p);
    Poswiata::setup();
    for (const auto& p : Poswiata::img) EXPECT_TRUE(p);
    TLoadingScreen ls;
    EXPECT_TRUE(ls.back);
    EXPECT_TRUE(ls.loadTxt);
    EXPECT_TRUE(ls.dot[0] && ls.dot[1]);
    EXPECT_TRUE(plat::headless::messageBoxes().empty());
}

}  // namespace
