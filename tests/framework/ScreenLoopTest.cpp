// A screen's modal loop driven by a script on the headless backend: fade in, input, fade out,
// result; and the quit keys of the per-frame system update.
#include <gtest/gtest.h>

#include <functional>

#include "framework/Letterbox.h"
#include "framework/TDeltaTime.h"
#include "screen/TEkran.h"
#include "framework/TMouse.h"
#include "platform/Draw.h"
#include "platform/Headless.h"
#include "platform/Input.h"
#include "platform/System.h"

namespace {

// A full screen following the loop skeleton every screen uses.
class ScriptedScreen : public TEkran {
public:
    int frames = 0;
    void prepare() {
        fade = 1;
        dFade = 0;
        wynik.clear();
    }
    void update() override {
        _updateSystem();
        _updateFade();
    }
    void draw() override { _drawFade(); }
    UString mainLoop() {
        prepare();
        for (;;) {
            AspectCls();
            update();
            draw();
            plat::flip(true);
            ++frames;
            if (plat::keyHit(plat::VK::Escape)) {
                wynik = U"main-menu";
                dFade = 1;
            }
            if (fade == 1 && dFade == 1) return wynik;
        }
    }
};

// Runs a screen until the program ends; the number of polls made by then, or -1.
int pollThatEndsTheProgram() {
    ScriptedScreen s;
    try {
        s.mainLoop();
    } catch (const plat::ProgramExit&) {
        return static_cast<int>(plat::headless::polls());
    }
    return -1;
}

class ScreenLoop : public ::testing::Test {
protected:
    void SetUp() override {
        plat::headless::enable();
        resetLetterbox();
        plat::graphics(1024, 768, 0, 60);
        SetAspectResolution(3, 800, 600);
        deltaTime = TDeltaTime::Create(60);
        mouse = std::make_unique<TMouse>();
        // Settle the timer so the first frame is not one huge step.
        deltaTime->Update();
    }
    void TearDown() override {
        deltaTime->Destroy();
        deltaTime.reset();
        mouse.reset();
    }
};

}  // namespace

TEST_F(ScreenLoop, FadesInTakesInputFadesOutAndReturnsItsResult) {
    plat::headless::atPoll(40, [] { plat::headless::keyPress(plat::VK::Escape); });
    ScriptedScreen s;
    const UString r = s.mainLoop();
    EXPECT_EQ(r, U"main-menu");
    // 40 polls at ~1.0 delta fade in (20 frames), then the fade out takes about 20 frames more.
    EXPECT_GE(s.frames, 58);
    EXPECT_LE(s.frames, 62);
    const auto& last = plat::headless::lastFrame();
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.back().kind, plat::headless::DrawCmd::Rect);
    EXPECT_EQ(last.back().state.alpha, 1.f);
    EXPECT_EQ(last.back().state.r, 0);
}

// F4 counts only when left Alt is down at the moment F4 goes down, whatever the polls see.
TEST_F(ScreenLoop, AltF4CountsWhenAltIsDownAsF4GoesDown) {
    using plat::headless::atPoll;
    using plat::headless::keyPress;
    using plat::headless::keyRelease;
    struct Case {
        const char* what;
        std::function<void()> script;
        int endsAtPoll;  // -1: the screen leaves by Escape at poll 40
    } cases[] = {
        {"Alt held across frames, F4 hit meanwhile",
         [] {
             atPoll(5, [] { keyPress(plat::VK::LAlt); });
             atPoll(9, [] {
                 keyPress(plat::VK::F4);
                 keyRelease(plat::VK::F4);
             });
         },
         10},
        // Alt went down a frame earlier; F4 and Alt come up again before the next poll.
        {"Alt released just after F4",
         [] {
             atPoll(5, [] { keyPress(plat::VK::LAlt); });
             atPoll(6, [] {
                 keyPress(plat::VK::F4);
                 keyRelease(plat::VK::F4);
                 keyRelease(plat::VK::LAlt);
             });
         },
         7},
        {"a lone F4, Alt held seconds later",
         [] {
             atPoll(5, [] { keyPress(plat::VK::F4); });
             atPoll(6, [] { keyRelease(plat::VK::F4); });
             atPoll(12, [] { keyPress(plat::VK::LAlt); });
             atPoll(30, [] { keyRelease(plat::VK::LAlt); });
         },
         -1},
        {"F4 first, Alt while F4 is still down",
         [] {
             atPoll(5, [] { keyPress(plat::VK::F4); });
             atPoll(8, [] { keyPress(plat::VK::LAlt); });
             atPoll(9, [] {
                 keyRelease(plat::VK::F4);
                 keyRelease(plat::VK::LAlt);
             });
         },
         -1},
    };
    for (const auto& k : cases) {
        if (&k != cases) {  // a fresh backend and timer for each case
            TearDown();
            SetUp();
        }
        k.script();
        plat::headless::atPoll(40, [] { plat::headless::keyPress(plat::VK::Escape); });
        EXPECT_EQ(pollThatEndsTheProgram(), k.endsAtPoll) << k.what;
    }
}

// A heavy frame: left Alt and F4 both go down and up again between two polls.
TEST_F(ScreenLoop, QuickAltF4BetweenTwoPollsEndsTheProgram) {
    plat::headless::atPoll(7, [] {
        plat::headless::keyPress(plat::VK::LAlt);
        plat::headless::keyPress(plat::VK::F4);
        plat::headless::keyRelease(plat::VK::F4);
        plat::headless::keyRelease(plat::VK::LAlt);
    });
    EXPECT_EQ(pollThatEndsTheProgram(), 8);
    // Only the poll that saw the press counts it as held.
    plat::pollSystem();
    EXPECT_FALSE(plat::keyDown(plat::VK::LAlt));
}

TEST_F(ScreenLoop, TheSystemsQuitRequestEndsTheProgram) {
    plat::headless::atPoll(3, [] { plat::headless::requestQuit(); });
    ScriptedScreen s;
    EXPECT_THROW(s.mainLoop(), plat::ProgramExit);
}
