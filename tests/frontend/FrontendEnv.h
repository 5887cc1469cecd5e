// Shared by the credits, resume-dialog and logo tests: the whole start-up in a copy of the
// built resource folder, an exact frame factor, scripted input and the recorded frames.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/TDeltaTime.h"
#include "screen/TEkran.h"
#include "game/GameEnv.h"
#include "platform/Draw.h"
#include "platform/Headless.h"
#include "platform/Input.h"

namespace fetest {

using plat::headless::DrawCmd;

// A screen underneath a dialog that counts how often it is drawn and marks its drawing.
class Beneath : public TEkran {
public:
    int draws = 0;
    void draw() override {
        ++draws;
        plat::setColor(10, 20, 30);
        plat::setAlpha(1.f);
        plat::drawRect(0, 0, 800, 600);
    }
};

inline std::string u8(const UString& s) { return plat::toUtf8(s); }

// Game started once per process; every test gets delta exactly 1 (no frame timer) unless it
// puts the timer back.
class Frontend : public ::testing::Test {
protected:
    std::shared_ptr<TDeltaTime> timer;
    void SetUp() override {
        gametest::startGame();
        timer = deltaTime;
        deltaTime.reset();
        delta = 1.f;
        plat::flushKeys();
        plat::flushMouse();
        plat::headless::clearRecords();
        plat::flip(false);  // an empty current frame
        plat::setColor(255, 255, 255);  // the drawing colour as at start, whatever a test left
    }
    void TearDown() override {
        plat::headless::setFlipHook(nullptr);
        deltaTime = timer;
        plat::setClsColor(0, 0, 0);
    }
    static void click(float x, float y) {
        plat::headless::mouseMoveVirtual(gametest::winX(x), gametest::winY(y));
        plat::headless::mousePress(1);
        plat::headless::mouseRelease(1);
    }
    static void tap(int vk) {
        plat::headless::keyPress(vk);
        plat::headless::keyRelease(vk);
    }
    static std::vector<DrawCmd> of(const std::vector<DrawCmd>& frame, DrawCmd::Kind kind) {
        std::vector<DrawCmd> out;
        for (const auto& c : frame)
            if (c.kind == kind) out.push_back(c);
        return out;
    }
};

}  // namespace fetest
