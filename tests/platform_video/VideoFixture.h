// Shared helpers of the drawing-layer tests: a fresh headless backend and fixture pictures
// written with the layer's own PNG writer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/Draw.h"
#include "platform/Headless.h"
#include "platform/Picture.h"
#include "support/TestEnv.h"

namespace pvtest {

constexpr std::uint32_t rgba(unsigned r, unsigned g, unsigned b, unsigned a = 255) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

inline plat::Pixmap solid(int w, int h, std::uint32_t px) {
    plat::Pixmap pm;
    pm.w = w;
    pm.h = h;
    pm.rgba.assign(static_cast<std::size_t>(w) * h, px);
    return pm;
}

class VideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::headless::enable();
        dir_ = qmtest::makeTempDir("qm-video-");
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Writes pm as dir/name and returns the game path of it.
    UString write(const std::string& name, const plat::Pixmap& pm) {
        const std::string path = dir_ + "/" + name;
        EXPECT_TRUE(plat::savePng(pm, plat::fromUtf8(path)));
        return plat::fromUtf8(path);
    }
    UString path(const std::string& name) const { return plat::fromUtf8(dir_ + "/" + name); }
    std::string dir_;
};

}  // namespace pvtest
