// Shared set-up of the effect tests: headless backend, a fake clock, delta 1, fresh global
// lists, and a resource folder with small fixture pictures.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/Folders.h"
#include "framework/TDeltaTime.h"
#include "screen/TFlyText.h"
#include "framework/TParticle.h"
#include "framework/TSnow.h"
#include "platform/Headless.h"
#include "platform/Picture.h"
#include "platform/Platform.h"
#include "platform/Rng.h"
#include "support/TestEnv.h"

namespace fx {

// ASSERT_TRUE returns from this helper alone: after a failed write the calling test runs on with
// the failure recorded. Missing parent folders are made first, so a test can name a nested path
// straight away.
inline void writePng(const std::string& path, int w = 8, int h = 8) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    plat::Pixmap pm;
    pm.w = w;
    pm.h = h;
    pm.rgba.assign(static_cast<std::size_t>(w * h), 0xFFFFFFFFu);
    ASSERT_TRUE(plat::savePng(pm, plat::fromUtf8(path))) << path;
}

// The pictures drawn by fn (recorded commands of the current frame).
template <class F>
std::vector<plat::headless::DrawCmd> imagesDrawnBy(F&& fn) {
    // Commands already recorded in this frame are skipped by index, so fn has to stay within the
    // same frame.
    const std::size_t from = plat::headless::currentFrame().size();
    fn();
    std::vector<plat::headless::DrawCmd> out;
    const auto& all = plat::headless::currentFrame();
    for (std::size_t i = from; i < all.size(); ++i)
        if (all[i].kind == plat::headless::DrawCmd::Image) out.push_back(all[i]);
    return out;
}

inline bool endsWith(const std::string& s, const std::string& tail) {
    // The size check comes first because the subtraction is unsigned: a 5-letter s with an
    // 8-letter tail would wrap to a huge position.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A derived fixture calls this SetUp before its own and this TearDown after its own, since res and
// bDir are valid only in between.
class Effects : public ::testing::Test {
protected:
    std::string res;  // the resource folder, ending in "/"
    static constexpr std::int64_t kStart = 100000;

    void SetUp() override {
        plat::headless::enable();
        plat::init();
        plat::headless::setClock(kStart);
        plat::seedRnd(12345);
        delta = 1.f;
        draw_particles = 1;
        particlesList = std::make_unique<TParticleList>();
        emittersList = std::make_unique<TParticleList>();
        snowFlakes = std::make_unique<TSnowList>();
        flyTexts = std::make_unique<TFlyTextList>();
        gameTextParticles = nullptr;
        gameChainParticles = nullptr;
        // The picture tables are static and outlive a test, so slots filled by an earlier one are
        // emptied here.
        TParticle::img.fill(nullptr);
        TSnow::img.fill(nullptr);
        res = qmtest::makeTempDir("qm-fx-") + "/";
        bDir = plat::fromUtf8(res);
    }
    void TearDown() override {
        TParticle::img.fill(nullptr);
        TSnow::img.fill(nullptr);
        gameTextParticles = nullptr;
        gameChainParticles = nullptr;
        std::error_code ec;
        // The error_code overload reports a failed delete without throwing out of TearDown.
        std::filesystem::remove_all(res, ec);
        bDir.clear();
    }
    void advance(int ms) { plat::headless::advanceClock(ms); }
};

}  // namespace fx
