// Shared by the real-window game tests: the whole start-up of the game in a real window, with a
// mouse pointer that takes the screenshots.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/TMouse.h"
#include "game/GameEnv.h"
#include "platform/Draw.h"
#include "platform/Platform.h"
#include "support/WindowShots.h"

namespace qmtest {

// Starts the game in a window (under Xvfb in CI); its shots go to dir. Null when no window opens.
inline ShotMouse* startWindowedGame(const std::string& dir) {
    if (plat::isHeadless() || !std::getenv("DISPLAY")) {
        ADD_FAILURE() << "run under xvfb-run";
        return nullptr;
    }
    std::filesystem::create_directories(dir);
    plat::init();
    gametest::startGame();
    auto m = std::make_unique<ShotMouse>();
    m->dir = dir;
    ShotMouse* shots = m.get();
    mouse = std::move(m);
    if (!plat::graphicsOpen()) {
        ADD_FAILURE() << "no window";
        return nullptr;
    }
    return shots;
}

}  // namespace qmtest
