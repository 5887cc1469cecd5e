// The credits, the resume dialogs and the logo intro in a real window (run under Xvfb), driven
// with xdotool from outside: the main menu left idle runs the credits over itself, and so does its
// CREDITS button; the two dialogs answer a click and Escape; the logo runs to its end and is
// skipped. Screenshots go to <build>/tests/windowed_frontend_shots/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/Folders.h"
#include "framework/Letterbox.h"
#include "framework/TMouse.h"
#include "framework/TxtFile.h"
#include "frontend/TCredits.h"
#include "frontend/TLogoGO.h"
#include "frontend/TMainMenu.h"
#include "frontend/TQuestContinue.h"
#include "game/GameEnv.h"
#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "platform/Clock.h"
#include "platform/Draw.h"
#include "platform/Platform.h"
#include "game/WindowDriver.h"

namespace {

namespace fs = std::filesystem;
using gametest::Script;

std::string shotDir() { return std::string(QM_BINARY_DIR) + "/tests/windowed_frontend_shots"; }

// Saves the back buffer as it is now (call after a frame is drawn, before its flip).
struct Shots {
    std::string wanted;
    std::vector<std::string> saved;
    void grab() {
        if (wanted.empty()) return;
        const auto pm = plat::grabPixmap(0, 0, plat::graphicsWidth(), plat::graphicsHeight());
        if (plat::savePng(pm, plat::fromUtf8(shotDir() + "/" + wanted + ".png"))) saved.push_back(wanted);
        wanted.clear();
    }
};
Shots shots;

using windowtest::clickAt;
using windowtest::moveTo;
using windowtest::xdo;

// These tests take their shots where they choose (a screen's own drawing, not only the cursor).
void startInAWindow() { ASSERT_TRUE(windowtest::startInWindow(shotDir())); }

void plainState() {
    plat::setColor(255, 255, 255);
    plat::setAlpha(1.f);
    plat::setBlend(plat::Blend::Alpha);
    plat::setScale(1.f, 1.f);
    plat::setRotation(0.f);
}

class ShotCredits : public TCredits {
public:
    int openedAt = 0, openings = 0, closedAt = 0;
    bool inside = false;
    int mainLoop() override {
        inside = true;
        const int r = TCredits::mainLoop();
        inside = false;
        closedAt = plat::millisecs();
        return r;
    }
    void prepare() override {
        TCredits::prepare();
        openedAt = plat::millisecs();
        ++openings;
    }
    void draw() override {
        TCredits::draw();
        shots.grab();
    }
};

}  // namespace

namespace {

// The menu's frame is grabbed at its cursor, which it draws last.
class ShotMouse : public TMouse {
public:
    bool armed = false;
    void draw() override {
        TMouse::draw();
        if (armed) {
            shots.grab();
            armed = false;
        }
    }
};

}  // namespace

TEST(FrontendWindow, MainMenuRunsTheCreditsAfterEightIdleSecondsAndOnItsButtonAndOnlyAClickClosesThem) {
    ASSERT_NO_FATAL_FAILURE(startInAWindow());
    gametest::profile();  // a player, so the menu does not ask for one
    auto sc = std::make_unique<ShotCredits>();
    ShotCredits& c = *sc;
    credits = std::move(sc);
    credits->setup();
    auto sm = std::make_unique<ShotMouse>();
    ShotMouse& m = *sm;
    mouse = std::move(sm);
    auto creditsButton = mainMenu->Gui ? mainMenu->Gui->getItem(U"CREDITS") : nullptr;
    auto exitButton = mainMenu->Gui ? mainMenu->Gui->getItem(U"EXIT") : nullptr;
    ASSERT_TRUE(creditsButton && exitButton);

    int lastMove = 0, closedAt = 0, firstOpen = 0, secondOpen = 0, buttonAt = 0, moves = 0;
    int starsAt = 0;
    auto open = [&] { return c.inside; };
    // The menu's timer as seen in every frame outside the credits: one value per restart.
    std::vector<int> deadlines;
    Script s;
    s.frameLimit = 60 * 60;
    s.everyFrame = [&] {
        if (!c.inside && (deadlines.empty() || deadlines.back() != mainMenu->creditsTime))
            deadlines.push_back(mainMenu->creditsTime);
    };
    s.at("items slid in", [] { return mainMenu->lPer == 1.f; },
         [&] {
             shots.wanted = "00_main_menu";
             m.armed = true;
             lastMove = plat::millisecs();
         })
        .at("mouse moved about until the credits opened", [&] {
            if (c.openings > 0) return true;
            if (plat::millisecs() - lastMove > 500) {
                moveTo(420.f + 30.f * static_cast<float>(moves % 10), 300.f + 20.f * static_cast<float>(moves % 5));
                ++moves;
                lastMove = plat::millisecs();
            }
            return false;
        }, [&] { firstOpen = c.openedAt; })
        .at("lines at rest", [&] { return credits->creditsList.first()->per == 1.f; },
            [&] { shots.wanted = "01_credits_over_the_menu"; })
        .after(5, "keys and moves do not close them", [&] {
            xdo("key Escape");
            xdo("key space");
            moveTo(300, 300);
            starsAt = mainMenu->partTime;
        })
        .after(40, "still open; click", [&] {
            EXPECT_EQ(credits->alpha, 1.f);
            EXPECT_EQ(credits->dAlpha, 1.f);
            EXPECT_GT(mainMenu->partTime, starsAt) << "the menu's stars go on underneath";
            clickAt(400, 300);
        })
        .at("closed", [&] { return !open(); }, [&] { closedAt = c.closedAt; })
        .at("the idle timer opens them again", [&] { return c.openings == 2; }, [&] { secondOpen = c.openedAt; })
        .after(30, "close again", [] { clickAt(600, 200); })
        .at("closed again", [&] { return !open(); }, [] {})
        .after(20, "menu shot", [&] {
            shots.wanted = "02_menu_after_the_credits";
            m.armed = true;
        })
        .after(5, "CREDITS button", [&] {
            buttonAt = plat::millisecs();
            clickAt(creditsButton->dim.x, creditsButton->dim.y);
        })
        .at("opened by the button", [&] { return c.openings == 3; },
            [&] { EXPECT_LT(c.openedAt - buttonAt, 500) << "at once"; })
        .after(25, "sliding in", [] { shots.wanted = "03_credits_sliding_in"; })
        .after(5, "close", [] { clickAt(600, 500); })
        .at("closed the third time", [&] { return !open(); }, [] {})
        .after(10, "EXIT", [&] { clickAt(exitButton->dim.x, exitButton->dim.y); });
    s.install();
    const UString r = mainMenu->mainLoop();
    Script::uninstall();
    EXPECT_TRUE(s.finished()) << "stopped at " << s.pending();
    EXPECT_EQ(plat::toUtf8(r), "END");
    EXPECT_GE(moves, 8);
    // Mouse moves never moved the timer: it held one value until the credits opened on it;
    // each closing restarted it eight seconds ahead.
    ASSERT_GE(deadlines.size(), 3u);
    EXPECT_GT(firstOpen, deadlines[0]);
    EXPECT_LT(firstOpen - deadlines[0], 400);
    EXPECT_GE(deadlines[1] - closedAt, 8000);
    EXPECT_LT(deadlines[1] - closedAt, 8100);
    EXPECT_GT(secondOpen, deadlines[1]);
    EXPECT_LT(secondOpen - deadlines[1], 400);
    EXPECT_EQ(shots.saved.size(), 4u);
}

namespace {

// Over the picture of the loading screen, as a caller's screen.
class Backdrop : public TEkran {
public:
    plat::PictureRef back = loadImage2(bDir + U"gfx/gui/loading/back.jpg");
    void draw() override {
        plainState();
        plat::drawImage(back, 0, 0);
    }
};

template <class Base>
class ShotDialog : public Base {
public:
    void draw() override {
        Base::draw();
        shots.grab();
    }
};

}  // namespace

TEST(FrontendWindow, ResumeDialogsAnswerAClickedButtonAndEscape) {
    ASSERT_NO_FATAL_FAILURE(startInAWindow());
    Backdrop back;
    {
        ShotDialog<TQuestContinue> q;
        q.setup();
        auto b = q.Gui ? q.Gui->getItem(U"new") : nullptr;
        ASSERT_TRUE(b);
        Script s;
        s.after(30, "hover", [&] { moveTo(b->dim.x, b->dim.y); })
            .after(10, "shot", [] { shots.wanted = "04_resume_quest"; })
            .after(5, "click new", [&] { clickAt(b->dim.x, b->dim.y); });
        s.install();
        EXPECT_EQ(plat::toUtf8(q.mainLoop(&back)), "NEW");
        Script::uninstall();
        EXPECT_TRUE(s.finished()) << s.pending();
    }
    {
        ShotDialog<TFreePlayContinue> f;
        f.setup();
        Script s;
        s.after(30, "shot", [] { shots.wanted = "05_resume_free_play"; })
            .after(5, "escape", [] { xdo("key Escape"); });
        s.install();
        EXPECT_EQ(plat::toUtf8(f.mainLoop(&back)), "");
        Script::uninstall();
        EXPECT_TRUE(s.finished()) << s.pending();
    }
    EXPECT_GE(shots.saved.size(), 2u);
}

namespace {

// Shots at chosen moments of the intro: a stage and a time into it.
class ShotLogo : public TLogoGO {
public:
    std::vector<std::tuple<int, int, std::string>> at;  // stage, ms into it, file name
    std::vector<int> stagesSeen;
    int Draw() override {
        if (stagesSeen.empty() || stagesSeen.back() != stage) stagesSeen.push_back(stage);
        const int s = stage;
        const int t = plat::millisecs() - timer.time;
        const int r = TLogoGO::Draw();
        for (auto it = at.begin(); it != at.end(); ++it)
            if (std::get<0>(*it) == s && t >= std::get<1>(*it)) {
                shots.wanted = std::get<2>(*it);
                shots.grab();
                at.erase(it);
                break;
            }
        return r;
    }
};

}  // namespace

TEST(FrontendWindow, LogoIntroRunsToItsEndWithItsMusicAndASpaceSkipsIt) {
    ASSERT_NO_FATAL_FAILURE(startInAWindow());
    {
        ShotLogo l;
        l.at = {{2, 600, "06_logo_bar_sweeps"},          {3, 1000, "07_logo_arc_uncovered"},
                {4, 600, "08_logo_first_letters_bounce"}, {5, 500, "08_logo_letters_bounce"},
                {6, 250, "09_logo_slogan_fades_in"},      {7, 500, "09_logo_complete"}};
        const int t0 = plat::millisecs();
        Logo_go(l);
        const int took = plat::millisecs() - t0;
        EXPECT_GT(took, 8500);
        EXPECT_LT(took, 11000);
        const std::vector<int> all = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        EXPECT_EQ(l.stagesSeen, all);
        EXPECT_TRUE(l.at.empty());
    }
    {
        ShotLogo l;
        Script s;
        s.after(60, "space", [] { xdo("key space"); });
        s.install();
        const int t0 = plat::millisecs();
        Logo_go(l);
        Script::uninstall();
        EXPECT_TRUE(s.finished());
        EXPECT_LT(plat::millisecs() - t0, 3000);
        EXPECT_LE(l.stage, 2);
    }
    EXPECT_GE(shots.saved.size(), 6u);
}
