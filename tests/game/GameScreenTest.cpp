// The game screen run as the game runs it (whole start-up, the real resource folder, nested
// pop-ups) on the headless backend: begin, win and summary, time-up and the lose screen, the
// in-game menu with the clock standing still, the debug keys, the time text and the quest steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "app/Control.h"
#include "framework/TMouse.h"
#include "framework/TDeltaTime.h"
#include "framework/TKVTFile.h"
#include "screen/TFlyText.h"
#include "screen/TOptions.h"
#include "framework/TParticle.h"
#include "game/GameEnv.h"
#include "gui/TGui.h"
#include "gui/TButton.h"
#include "gui/TGuiObject.h"
#include "gui/TText.h"
#include "match3/TInGameMenu.h"
#include "match3/TLevelComplited.h"
#include "match3/TLoseScreen.h"
#include "match3/TMatch3Game.h"
#include "match3/TTutorialHint.h"
#include "match3/TWinScreen.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Input.h"

namespace {

namespace fs = std::filesystem;
using gametest::Script;

// This int wraps at 2^31 ms, so it serves for differences over short spans; the clock-wrap test
// reads millisecs64 instead.
int now() { return plat::millisecs(); }

// A null list counts as holding no word. The tests pass the particle's n: 1 for "ready", 0 for
// "go", 10 for "time's up".
bool hasWord(TParticleList* list, int n) {
    bool found = false;
    if (list) list->forEach([&](const std::shared_ptr<TParticle>& p) { found = found || p->n == n; });
    return found;
}

// The summary's rows as they land: per row height, the label (letters ending at x 470 or left of
// it) and the value (letters from x 540 on), each read left to right.
std::map<int, std::pair<std::string, std::string>> summaryRows() {
    // Keyed by the target height cut to an int, since px2 and py2 are where a letter will land,
    // not where it is now. That lets the rows be read in the first frame of the summary, before
    // anything has arrived.
    std::map<int, std::vector<std::pair<float, std::string>>> labels, values;
    flyTexts->forEach([&](const std::shared_ptr<TFlyText>& t) {
        // Row 500 is exempt from the split at x 540: its one sentence may reach past that x, and
        // all of it belongs in the label.
        const int y = static_cast<int>(t->py2);
        (t->px2 >= 540.f && y != 500 ? values : labels)[y].push_back({t->px2, plat::toUtf8(t->q)});
    });
    std::map<int, std::pair<std::string, std::string>> rows;
    for (auto* m : {&labels, &values})
        for (auto& [y, letters] : *m) {
            std::sort(letters.begin(), letters.end());
            std::string s;
            for (auto& l : letters) s += l.second;
            (m == &labels ? rows[y].first : rows[y].second) = s;
        }
    return rows;
}

// One hint without conditions, ended by its OK: its panel comes up at once.
void showHint() {
    TKVTFile f;
    f.loadFromText(U"tutorial\n{\n\thints = 1\n\thint1\n\t{\n\t\tid = 1\n\t\tposition = 0, 200"
                   U"\n\t\ttxts = 1\n\t\ttxt1 = \"Wait\"\n\t\tconditions = 0\n\t\tactions = 0"
                   U"\n\t\tarrows = 0\n\t\tkiller = \"CLICK\"\n\t}\n}\n");
    loadTutorialHints(f);
}
void dropHints() {
    TKVTFile none;
    loadTutorialHints(none);
}

// Each test loads a board with play(), queues steps on script and then lets run() drive the real
// loop. The steps act between frames, and one of them has to end the loop, by toExit or by a
// choice on screen.
class GameScreen : public ::testing::Test {
protected:
    Script script;
    TProfile* prof = nullptr;

    // startGame comes first: it makes the game's objects and enters the resource copy, so the
    // relative "cheats.txt" names a file there and not in the folder the test program was started
    // from. The active profile outlives a test, hence the reset of its mode to timed play.
    void SetUp() override {
        gametest::startGame();
        prof = &gametest::profile();
        prof->mode = 0;
        draw_particles = 1;
        fs::remove("cheats.txt");
        plat::headless::clearRecords();
    }
    // When mainLoop throws, run() never reaches its own uninstall; this one still takes the hook
    // away.
    void TearDown() override {
        Script::uninstall();
        fs::remove("cheats.txt");
        plat::headless::keyRelease('W');
        plat::headless::keyRelease(plat::VK::Escape);
    }

    // The reference is valid as long as something holds this level; a second play() or a restart
    // puts another in its place. Tests may still change czas after this call, before the loop
    // starts.
    TLevel& play(const std::string& file) {
        auto lv = gametest::fixtureLevel(file);
        EXPECT_TRUE(lv) << file;
        mainGame->setLevel(lv);
        mainGame->setStartData();
        return *mainGame->level;
    }
    UString run() {
        script.install();
        const UString r = mainGame->mainLoop();
        Script::uninstall();
        EXPECT_TRUE(script.finished()) << "script stopped at: " << script.pending();
        return r;
    }
    static void clickAt(float x, float y) {
        plat::headless::mouseMoveVirtual(gametest::winX(x), gametest::winY(y));
        plat::headless::mousePress(1);
        plat::headless::mouseRelease(1);
    }
    // Uses the tile's position at this moment, so it suits a board at rest; a falling tile could
    // have left the spot before the click is read.
    static void clickCell(int r, int c) {
        const TTile* t = mainGame->level->cell(r, c);
        clickAt(t->x, t->y);
    }
    static void clickItem(TEkran& screen, const char32_t* id) {
        ASSERT_TRUE(screen.Gui);
        auto w = screen.Gui->getItem(id);
        ASSERT_TRUE(w) << plat::toUtf8(id);
        clickAt(w->dim.x, w->dim.y);
    }
    static void tap(int vk) {
        plat::headless::keyPress(vk);
        plat::headless::keyRelease(vk);
    }
    static bool normal() { return mainGame->state == U"NORMAL"; }
    // NORMAL alone is not enough: tiles may still fall or fade in that state, and a click could
    // then miss the cell.
    static bool resting() { return normal() && gametest::boardAtRest(*mainGame->level); }
};

TEST(TimeText, MinutesAndSecondsWithLeadingZeros) {
    // Minutes are not cut to two digits nor turned into hours: 6000 s is 100 minutes and gives
    // "100:00", while 599 s is 9 minutes 59 and gets its leading zero.
    const std::pair<int, const char*> cases[] = {{75, "01:15"}, {3599, "59:59"}, {6000, "100:00"}, {600, "10:00"},
                                                 {599, "09:59"}, {9, "00:09"},     {0, "00:00"}};
    for (auto [secs, text] : cases) EXPECT_EQ(plat::toUtf8(timeText(secs)), text) << secs;
}

TEST_F(GameScreen, BeginHoldsTheBoardTwoSecondsThenTheClockTicksEverySecond) {
    TLevel& lv = play("far_plate.lvl");
    const int secs = lv.czas;
    int t0 = 0, tNormal = 0;
    script
        .then("first frame",
              [&] {
                  t0 = now();
                  EXPECT_EQ(mainGame->state, U"BEGIN");
                  EXPECT_EQ(lv.hold, 1);
                  EXPECT_EQ(mainGame->timerOn, 0);
                  EXPECT_GT(mainGame->fade, 0.f);  // fading in from black
                  EXPECT_TRUE(hasWord(mainGame->textParticles.get(), 1));  // "ready"
                  EXPECT_EQ(plat::toUtf8(mainGame->getTimeString()), "02:00");
              })
        .at("normal", normal,
            [&] {
                tNormal = now();
                // 40 ms is a little over two frames at 60 a second, room for the frame in which a
                // step notices the change.
                EXPECT_NEAR(tNormal - t0, 2000, 40);
                EXPECT_EQ(lv.hold, 0);
                EXPECT_EQ(mainGame->timerOn, 1);
                EXPECT_EQ(lv.czas, secs);
                EXPECT_TRUE(hasWord(mainGame->textParticles.get(), 0));  // "go"
                EXPECT_EQ(mainGame->fade, 0.f);
            })
        .at("first tick", [&] { return lv.czas == secs - 1; }, [&] { EXPECT_NEAR(now() - tNormal, 1000, 40); })
        .at("second tick", [&] { return lv.czas == secs - 2; },
            [&] {
                // Measured from NORMAL again rather than from the first tick, so a small delay per
                // tick would add up and show.
                EXPECT_NEAR(now() - tNormal, 2000, 40);
                EXPECT_EQ(mainGame->y, 0.f);  // the top bar has slid in
                mainGame->setState(U"no-such-state");
            })
        .then("a state without a handler turns into NORMAL", [] {
            EXPECT_EQ(mainGame->state, U"NORMAL");
            mainGame->toExit = 1;
        });
    run();
}

// The int clock wraps after about 24.8 days of running: a timed level played across the wrap
// counts one second per second.
TEST_F(GameScreen, ATimedLevelCountsItsSecondsAcrossTheClockWrap) {
    TLevel& lv = play("far_plate.lvl");
    // Five seconds before the wrap. The opening holds the board for two, so NORMAL comes about
    // three seconds before it and the check ten seconds later falls about seven after it.
    plat::headless::setClock((std::int64_t{1} << 31) - 5000);
    // Takes in the jump of the clock here, so the loop's first frame does not measure it as
    // elapsed time.
    deltaTime->Update();
    std::int64_t tNormal = 0;
    int secs = 0;
    script.at("normal", normal, [&] {
              tNormal = plat::millisecs64();
              secs = lv.czas;
          })
        .at("ten seconds on", [&] { return plat::millisecs64() - tNormal >= 10000; },
            [&] {
                // Ten seconds bring nine or ten ticks: the tenth may come just after the frame
                // that checks.
                EXPECT_GE(secs - lv.czas, 9);
                EXPECT_LE(secs - lv.czas, 10);
                EXPECT_EQ(mainGame->state, U"NORMAL");
                mainGame->toExit = 1;
            });
    run();
}

class WinFlow : public GameScreen, public ::testing::WithParamInterface<int> {};

TEST_P(WinFlow, LastPlateWinsAndTheSummaryPaysStarsAndPointsAfterTwoSeconds) {
    prof->mode = GetParam();
    // The profile is shared by the tests in this program, so payments are checked as differences
    // from the start.
    const int stars0 = prof->stars, score0 = prof->score;
    TLevel& lv = play("one_plate.lvl");
    // S, P and T freeze the collected stars, the points and the seconds left at the moment of the
    // win, and the expected summary and final payment are worked out from them. opened stays 0
    // until the summary appears.
    int winAt = 0, S = 0, P = 0, T = 0, opened = 0;
    float bannerAtOpen = 0.f;
    script.everyFrame = [&] {
        if (winScreen->fade > 0.f && winScreen->dFade == 1.f && opened == 0) opened = now();
    };
    // Two clicks in successive frames pick cell (1,2) and then its neighbour (2,2), which makes
    // the swap that breaks the last plate.
    script.at("at rest", resting, [] { clickCell(1, 2); })
        .then("second click", [] { clickCell(2, 2); })
        .at("won", [] { return mainGame->state == U"WIN"; },
            [&] {
                winAt = now();
                S = mainGame->gwiazdkiZebrane;
                P = mainGame->punktyZebrane;
                T = lv.czas;
                EXPECT_GE(S, 1) << "the broken plate pays a star";
                EXPECT_GT(P, 0);
                EXPECT_EQ(lv.win, 1);
                EXPECT_NEAR(mainGame->pomCzas - winAt, 2000, 20);
                EXPECT_EQ(plat::upper(mainGame->levelComplited->state), U"BEGIN");
                EXPECT_EQ(mainGame->showHide, 0);  // the top bar slides out
                EXPECT_EQ(prof->stars, stars0);    // nothing paid before the summary
            })
        .at("summary open", [&] { return opened != 0; },
            [&] {
                EXPECT_NEAR(opened - winAt, 2000, 40);
                bannerAtOpen = mainGame->levelComplited->per;
                const int timeBonus = GetParam() == 0 ? T / 40 : 0;
                // Each bonus is rounded down by itself before adding: S 1, T 95 and P 1720 give 1
                // + 2 + 3 = 6 in timed play and 1 + 0 + 3 = 4 in relaxed play.
                const int earned = S + timeBonus + P / 500;
                EXPECT_EQ(prof->stars, stars0 + earned);
                EXPECT_EQ(prof->score, score0 + P);
                auto rows = summaryRows();
                const std::string e = std::to_string(earned);
                // Relaxed play leaves the time row out and spreads the other three: steps of 90
                // (200, 290, 380) instead of 70 (200, 270, 340, 410). The remaining entry in both
                // counts is the line at 500.
                if (GetParam() == 0) {
                    ASSERT_EQ(rows.size(), 5u);
                    EXPECT_EQ(rows[200], std::make_pair(std::string("STARS COLLECTED"), std::to_string(S)));
                    EXPECT_EQ(rows[270], std::make_pair(std::string("TIME BONUS"), std::to_string(T / 40)));
                    EXPECT_EQ(rows[340], std::make_pair(std::string("SCORE BONUS"), std::to_string(P / 500)));
                    EXPECT_EQ(rows[410], std::make_pair(std::string("STARS EARNED"), e));
                } else {
                    ASSERT_EQ(rows.size(), 4u);
                    EXPECT_EQ(rows[200], std::make_pair(std::string("STARS COLLECTED"), std::to_string(S)));
                    EXPECT_EQ(rows[290], std::make_pair(std::string("SCORE BONUS"), std::to_string(P / 500)));
                    EXPECT_EQ(rows[380], std::make_pair(std::string("STARS EARNED"), e));
                }
                EXPECT_EQ(rows[500].first, "CLICK TO CONTINUE");
            })
        .after(240, "letters landed, click",
               [&] {
                   // per is exactly 1 once a letter has arrived; after 240 frames, four seconds,
                   // none may still be flying.
                   int landed = 0, all = 0;
                   flyTexts->forEach([&](const std::shared_ptr<TFlyText>& t) {
                       ++all;
                       landed += t->per == 1.f;
                   });
                   EXPECT_EQ(landed, all);
                   EXPECT_GT(mainGame->levelComplited->per, bannerAtOpen) << "the banner moves under the summary";
                   EXPECT_EQ(lv.czas, T) << "no clock tick while the level is won";
                   clickAt(400, 300);
               });
    EXPECT_EQ(plat::toUtf8(run()), "GET-NEXT-QUEST-LEVEL");
    EXPECT_TRUE(flyTexts->empty());
    EXPECT_EQ(lv.czas, T);
    EXPECT_EQ(mainGame->state, U"WIN-INFO");
    // Counted again from the start values after the loop has ended: a second payment on the click
    // or on leaving would show here.
    EXPECT_EQ(prof->stars, stars0 + S + (GetParam() == 0 ? T / 40 : 0) + P / 500) << "paid once";
}
INSTANTIATE_TEST_SUITE_P(TimedAndRelaxed, WinFlow, ::testing::Values(0, 1));

struct LoseCase {
    const char32_t* button;
    const char* result;
};
class LoseFlow : public GameScreen, public ::testing::WithParamInterface<LoseCase> {};

TEST_P(LoseFlow, TimeUpShowsTheWordThenTheLoseScreenWhoseButtonsNameTheNextPlace) {
    TLevel& lv = play("far_plate.lvl");
    // Set after setStartData, so the first tick of the clock already ends the time.
    lv.czas = 1;
    int tNormal = 0, loseFrame = 0;
    script.at("normal", normal, [&] { tNormal = now(); })
        .at("time up", [&] { return lv.czas == 0; },
            [&] {
                loseFrame = static_cast<int>(script.frames);
                EXPECT_NEAR(now() - tNormal, 1000, 40);
                EXPECT_EQ(plat::toUtf8(mainGame->getTimeString()), "00:00");
                EXPECT_EQ(mainGame->state, U"LOSE");
                EXPECT_EQ(mainGame->timerOn, 0);
                EXPECT_TRUE(hasWord(mainGame->textParticles.get(), 10));  // "time's up"
                // alpha climbs from below zero, a delay in which the pop-up is open but unseen; a
                // later step finds it full about 180 frames, three seconds, after the loss.
                EXPECT_LT(loseScreen->alpha, 0.f);  // the pop-up is open but not yet visible
                // Sent while the pop-up is still invisible. dAlpha still 1 in the next frame shows
                // that the click did not start the closing.
                clickItem(*loseScreen, GetParam().button);
            })
        .then("early click did nothing", [] { EXPECT_EQ(loseScreen->dAlpha, 1.f); })
        .at("shown", [] { return loseScreen->alpha >= 1.f; },
            [&] {
                EXPECT_NEAR(static_cast<int>(script.frames) - loseFrame, 180, 12);
                tap(plat::VK::Escape);  // no key closes it
            })
        .after(5, "click", [&] {
            EXPECT_EQ(loseScreen->dAlpha, 1.f);
            (void)plat::keyHit(plat::VK::Escape);  // the unread hit would open the menu in the game
            clickItem(*loseScreen, GetParam().button);
        });
    EXPECT_EQ(plat::toUtf8(run()), GetParam().result);
    EXPECT_EQ(lv.czas, 0);
}
INSTANTIATE_TEST_SUITE_P(Buttons, LoseFlow,
                         ::testing::Values(LoseCase{U"RESTART", "RESTART-LEVEL"},
                                           LoseCase{U"MAINMENU", "MAIN-MENU-RESTART"}));

struct MenuCase {
    std::vector<const char32_t*> clicks;  // one per frame; empty: Escape
    const char* result;                   // "" = play goes on
};
class MenuFlow : public GameScreen, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuFlow, EscapeOpensTheMenuTheClockStandsStillAndTheChoiceDecides) {
    TLevel& lv = play("far_plate.lvl");
    const UString profileFile = prof->url;
    int czasAtOpen = 0, tickBefore = 0;
    script.at("first tick", [&] { return normal() && lv.czas == lv.maxCzas - 1; }, [] {})
        .after(30, "escape",
               [&] {
                   // The file is deleted so that its return can only come from the save made as
                   // the menu opens.
                   fs::remove(plat::toUtf8(profileFile));
                   czasAtOpen = lv.czas;
                   // How long the next tick is still away. It has to be positive, or the tick
                   // found overdue after the menu might have been due before it opened.
                   tickBefore = mainGame->time - now();
                   tap(plat::VK::Escape);
               })
        .at("menu shown", [] { return inGameMenu->alpha == 1.f; },
            [&] { EXPECT_TRUE(fs::exists(plat::toUtf8(profileFile))) << "profiles saved on opening"; })
        .after(180, "three seconds later", [&] { EXPECT_EQ(lv.czas, czasAtOpen) << "the clock stands still"; });
    const auto& clicks = GetParam().clicks;
    if (clicks.empty()) {
        script.then("escape again", [] { tap(plat::VK::Escape); });
    } else {
        // One step per click puts each in a frame of its own. In the RESUME, MAINMENU case the
        // second therefore arrives one frame later, while the menu is still fading out.
        for (std::size_t i = 0; i < clicks.size(); ++i) {
            script.then("click " + std::to_string(i), [&clicks, i] {
                if (i > 0 && std::u32string_view(clicks[i - 1]) == U"OPTIONS") {
                    // Back from the options dialog: the menu is still open, its result unchanged.
                    EXPECT_EQ(inGameMenu->dAlpha, 1.f);
                    EXPECT_EQ(inGameMenu->wynik, U"RESUME");
                }
                clickItem(*inGameMenu, clicks[i]);
            });
            // Adds two steps here, so the click after OPTIONS waits until the dialog has faded out
            // completely and the menu takes input again.
            if (std::u32string_view(clicks[i]) == U"OPTIONS")
                // The options dialog opens over the menu; Escape closes it.
                script.at("options open", [] { return options->ekran == inGameMenu.get() && options->alpha == 1.f; },
                          [] { tap(plat::VK::Escape); })
                    .at("options closed", [] { return options->alpha == 0.f && options->dAlpha == 0.f; }, [] {});
        }
    }
    // An empty expected result means play goes on, so no choice on screen ends the loop: these
    // cases need the added steps and toExit. The others end by the menu's choice.
    const bool resumes = std::string(GetParam().result).empty();
    if (resumes) {
        script.at("menu gone", [] { return inGameMenu->alpha == 0.f && inGameMenu->dAlpha == 0.f; },
                  [&] { EXPECT_EQ(lv.czas, czasAtOpen); })
            .then("first game frame",
                  [&] {
                      // time is the moment of the next tick and is not moved on while the menu is
                      // open. After three seconds and more it has passed, so one tick comes at
                      // once, and the next is set a full second from now: the long stay costs one
                      // second, not three.
                      EXPECT_EQ(lv.czas, czasAtOpen - 1) << "the overdue tick comes at once";
                      EXPECT_NEAR(mainGame->time - now(), 1000, 40);
                      EXPECT_GT(tickBefore, 0);
                      EXPECT_EQ(mainGame->state, U"NORMAL");
                      mainGame->toExit = 1;
                  });
    }
    EXPECT_EQ(plat::toUtf8(run()), GetParam().result);
}
INSTANTIATE_TEST_SUITE_P(
    Choices, MenuFlow,
    ::testing::Values(MenuCase{{U"RESUME"}, ""}, MenuCase{{}, ""}, MenuCase{{U"RESTART"}, "RESTART-LEVEL"},
                      MenuCase{{U"OPTIONS", U"RESUME"}, ""},
                      MenuCase{{U"MAINMENU"}, "MAIN-MENU"},
                      // A later click while the menu fades out replaces the result.
                      MenuCase{{U"RESUME", U"MAINMENU"}, "MAIN-MENU"}));

// A hint's panel keeps the player from moving: the level's clock waits with it, and goes on
// from where it stood once the panel has gone.
TEST_F(GameScreen, TheClockStandsStillWhileAHintPanelHoldsTheBoard) {
    TLevel& lv = play("far_plate.lvl");
    int czasAtPanel = 0, leftAtPanel = 0, tGone = 0;
    script.at("first tick", [&] { return normal() && lv.czas == lv.maxCzas - 1; }, [] {})
        .after(20, "a hint comes up",
               showHint)
        .at("panel up", [] { return TTutorialHint::aktTut && tutorialPanelShowing(); },
            [&] {
                czasAtPanel = lv.czas;
                leftAtPanel = plat::clockDiff(mainGame->time, now());
            })
        .after(600, "ten seconds later", [&] { EXPECT_EQ(lv.czas, czasAtPanel) << "the clock ran under the panel"; })
        .then("OK", [] { clickAt(TTutorialHint::button->dim.x, TTutorialHint::button->dim.y); })
        .at("panel gone", [] { return !tutorialPanelShowing(); }, [&] { tGone = now(); })
        .at("next tick", [&] { return lv.czas == czasAtPanel - 1; },
            [&] {
                // With 600 ms left when the panel came up, the tick comes about 600 ms after it
                // has gone. Under the menu it is different: there the overdue tick comes at once.
                EXPECT_NEAR(now() - tGone, leftAtPanel, 40) << "the tick waits only what was left of its second";
                mainGame->toExit = 1;
            });
    run();
    dropHints();
}

// What lies under a dialog reads as under it: the game and its hint panel dimmed under the menu,
// and under the options dialog no second window.
TEST_F(GameScreen, UnderTheMenuTheGameIsDimmedAndUnderOptionsTheMenuHides) {
    play("far_plate.lvl");
    // Positions in the frame's list of draw commands, so a larger number is drawn later and lies
    // on top; -1 means not drawn.
    struct Order {
        int hintPanel = -1, veil = -1, menuPanel = -1, optionsPanel = -1;
    };
    auto order = [] {
        Order o;
        const auto& cmds = plat::headless::lastFrame();
        for (int i = 0; i < static_cast<int>(cmds.size()); ++i) {
            const auto& c = cmds[static_cast<std::size_t>(i)];
            if (c.kind == plat::headless::DrawCmd::Image) {
                if (c.picture.find("tutorial/panel.png") != std::string::npos) o.hintPanel = i;
                // The layouts' pictures go by their bare names: each window by a button of its own.
                if (c.picture == "btn_resume.png") o.menuPanel = i;
                if (c.picture == "btn_plus.png") o.optionsPanel = i;
            }
            // The veil is a rectangle over the whole 800 by 600 screen, with no red and at least
            // half opaque. A smaller or fainter one does not count as dimming.
            if (c.kind == plat::headless::DrawCmd::Rect && c.w >= 800.f && c.h >= 600.f && c.state.r == 0 &&
                c.state.alpha >= 0.5f)
                o.veil = i;
        }
        return o;
    };
    script.at("normal", normal, showHint)
        .at("panel up", [] { return TTutorialHint::aktTut && TTutorialHint::aktTut->a == 1.f; },
            [] { tap(plat::VK::Escape); })
        .at("menu shown", [] { return inGameMenu->alpha == 1.f; },
            [&] {
                const Order o = order();
                EXPECT_GE(o.hintPanel, 0);
                EXPECT_GT(o.veil, o.hintPanel) << "the hint's panel is not dimmed";
                EXPECT_GT(o.menuPanel, o.veil);
                clickItem(*inGameMenu, U"OPTIONS");
            })
        .at("options shown", [] { return options->ekran == inGameMenu.get() && options->alpha == 1.f; },
            [&] {
                const Order o = order();
                EXPECT_GE(o.optionsPanel, 0);
                EXPECT_EQ(o.menuPanel, -1) << "the menu's window shows under the options";
                EXPECT_GT(o.optionsPanel, o.veil);
                tap(plat::VK::Escape);
            })
        .at("options closed", [] { return options->alpha == 0.f && options->dAlpha == 0.f; }, [] {})
        .after(2, "the menu again",
               [&] {
                   EXPECT_GE(order().menuPanel, 0);
                   tap(plat::VK::Escape);
               })
        .at("menu gone", [] { return inGameMenu->alpha == 0.f && inGameMenu->dAlpha == 0.f; },
            [] { mainGame->toExit = 1; });
    run();
    dropHints();
}

TEST_F(GameScreen, RestartBetweenTheWinAndItsSummaryForfeitsTheStars) {
    const int stars0 = prof->stars;
    play("one_plate.lvl");
    bool summary = false;
    script.everyFrame = [&] { summary = summary || !flyTexts->empty(); };
    script.at("at rest", resting, [] { clickCell(1, 2); })
        .then("second click", [] { clickCell(2, 2); })
        .at("won", [] { return mainGame->state == U"WIN"; }, [] { tap(plat::VK::Escape); })
        .at("menu shown", [] { return inGameMenu->alpha == 1.f; }, [] {})
        .after(150, "restart after the two seconds", [] { clickItem(*inGameMenu, U"RESTART"); });
    // The click came 150 frames, two and a half seconds, after the menu was shown, so the summary
    // was already due and the open menu had held it back. Stars are paid with the summary, so none
    // are paid here.
    EXPECT_EQ(plat::toUtf8(run()), "RESTART-LEVEL");
    EXPECT_FALSE(summary);
    EXPECT_EQ(prof->stars, stars0);
}

// The summary's letters stand as far apart as their own widths ask (the earned row a little
// wider), not on a fixed pitch that leaves a narrow I in a wide gap.
TEST_F(GameScreen, SummaryLettersAreSpacedByTheirOwnWidths) {
    for (int mode : {0, 1}) {
        prof->mode = mode;
        winScreen->createTexts();
        std::map<int, std::vector<std::pair<float, UString>>> rows;
        flyTexts->forEach([&](const std::shared_ptr<TFlyText>& t) {
            // The key holds height and side together: a label at 200 goes to 400, its value to
            // 401, and key / 2 gives 200 back.
            rows[static_cast<int>(t->py2) * 2 + (t->px2 >= 540.f ? 1 : 0)].push_back({t->px2, t->q});
        });
        // A fresh list, so the next mode's letters are not mixed with these and none stay behind
        // for the next test.
        flyTexts = std::make_unique<TFlyTextList>();
        ASSERT_GE(rows.size(), 4u);
        for (auto& [key, letters] : rows) {
            std::sort(letters.begin(), letters.end());
            float lo = 1e9f, hi = -1e9f;
            for (std::size_t i = 1; i < letters.size(); ++i) {
                if (letters[i - 1].second == U" " || letters[i].second == U" ") continue;
                const float w = static_cast<float>(winScreen->font1->MyTextWidth(letters[i - 1].second) +
                                                   winScreen->font1->MyTextWidth(letters[i].second));
                // The distance between two centres less half of each width: centres 18 apart with
                // widths 20 and 10 leave 18 - 15 = 3. A fixed pitch would make this vary with the
                // letters.
                const float gap = letters[i].first - letters[i - 1].first - w / 2;
                lo = std::min(lo, gap);
                hi = std::max(hi, gap);
            }
            // A row without a measured pair, such as a one-digit value, leaves lo above hi and has
            // nothing to compare.
            if (lo <= hi) {
                EXPECT_LE(hi - lo, 1.5f) << "row at y " << key / 2 << " in mode " << mode;
            }
        }
    }
}

// In relaxed play the clock's field says that time is unlimited; in timed play it shows the clock.
TEST_F(GameScreen, RelaxedPlayShowsNoLimitInTheClockField) {
    play("one_plate.lvl");
    for (int mode : {0, 1}) {
        prof->mode = mode;
        // The bar's resting height, as no loop runs here to slide it in.
        mainGame->y = 0;
        plat::headless::clearRecords();
        mainGame->_drawGui();
        std::vector<UString> inField;
        // Picks the clock's field by its place, x between 60 and 160. The last text drawn there
        // lies on top, so back() is what the player reads.
        for (const auto& cmd : plat::headless::currentFrame())
            if (cmd.kind == plat::headless::DrawCmd::Text && cmd.x > 60 && cmd.x < 160) inField.push_back(cmd.text);
        ASSERT_FALSE(inField.empty()) << "mode " << mode;
        EXPECT_EQ(inField.back(), mode == 0 ? mainGame->getTimeString() : UString(U"\u221E")) << "mode " << mode;
    }
}

TEST_F(GameScreen, DebugKeysWorkOnlyWithCheatsTxtInTheResourceFolder) {
    play("far_plate.lvl");
    int stars = 0;
    script.at("normal", normal, [] { tap('W'); })
        .after(3, "no cheats file: nothing", [] {
            EXPECT_EQ(mainGame->state, U"NORMAL");
            // Made while the game runs, in the working folder, so the G after it shows that the
            // file is looked for during play, not only at start-up.
            std::FILE* f = std::fopen("cheats.txt", "w");
            ASSERT_TRUE(f);
            std::fclose(f);
            tap('G');
        })
        .then("G gives 50 stars", [&] {
            stars = mainGame->gwiazdkiZebrane;
            EXPECT_EQ(stars, 50);
            EXPECT_EQ(mainGame->pointsParticles->count(), 50);
            tap('W');
        })
        .then("W wins", [] {
            EXPECT_EQ(mainGame->state, U"WIN");
            EXPECT_EQ(plat::upper(mainGame->levelComplited->state), U"BEGIN");
            mainGame->toExit = 1;
        });
    run();
}

TEST_F(GameScreen, WithParticlesOffNoWordIsMadeAndPlayGoesOn) {
    TLevel& lv = play("far_plate.lvl");
    lv.czas = 1;
    std::FILE* f = std::fopen("cheats.txt", "w");
    ASSERT_TRUE(f);
    std::fclose(f);
    int words = 0;
    script.then("P turns particles off", [] { tap('P'); })
        .then("off", [&] {
            EXPECT_EQ(draw_particles, 0);
            EXPECT_TRUE(hasWord(mainGame->textParticles.get(), 1)) << "made before the key";
            // The ready word was made before the key, so the count is kept and compared rather
            // than expected to be zero.
            words = mainGame->textParticles->count();
        })
        .at("normal", normal, [&] { EXPECT_EQ(mainGame->textParticles->count(), words) << "no go word"; })
        .at("time up", [&] { return lv.czas == 0; },
            [&] {
                EXPECT_EQ(mainGame->textParticles->count(), words) << "no time-up word";
                EXPECT_EQ(mainGame->state, U"LOSE");
            })
        .at("lose screen shown", [] { return loseScreen->alpha >= 1.f; },
            [] { clickItem(*loseScreen, U"RESTART"); });
    EXPECT_EQ(plat::toUtf8(run()), "RESTART-LEVEL");
    draw_particles = 1;
}

// The banner on its own: hidden until started, then it swings in and rests above the board.
TEST(LevelBanner, SwingsInOverAboutFiveSecondsAndRests) {
    // No game loop runs here to set the frame step, so it is fixed at 1 per update; otherwise the
    // frame count below would depend on whatever step was left from before.
    delta = 1.f;
    TLevelComplited b;
    b.update();
    EXPECT_TRUE(b.state.empty());
    b.start();
    int frames = 0;
    float maxScale = 0.f;
    while (b.state == U"BEGIN" && frames < 2000) {
        b.update();
        maxScale = std::max(maxScale, b.s);
        ++frames;
    }
    EXPECT_EQ(b.state, U"STEP3");
    EXPECT_NEAR(frames, 300, 60);
    EXPECT_NEAR(maxScale, 1.5f, 0.01f);
    EXPECT_FLOAT_EQ(b.s, 1.f);
    EXPECT_NEAR(b.y, 129.3f, 0.2f);
    EXPECT_FLOAT_EQ(b.x, 400.f);
    b.reset();
    EXPECT_TRUE(b.state.empty());
}

TEST(SummaryBonuses, TimeAndScoreBonusesRoundDown) {
    TWinScreen w;
    // The times lie around the edges of one star per 40 s: 39 gives 0, 40 gives 1, and 95 / 40 =
    // 2.4 gives 2. Points go by 500 in the same way: 1720 / 500 = 3.4 gives 3.
    const std::pair<float, int> times[] = {{39.f, 0}, {40.f, 1}, {95.f, 2}, {0.f, 0}};
    for (auto [t, b] : times) EXPECT_EQ(w.przeliczCzas(t), b) << t;
    const std::pair<int, int> points[] = {{0, 0}, {499, 0}, {500, 1}, {1720, 3}};
    for (auto [p, b] : points) EXPECT_EQ(w.przeliczPunkty(p), b) << p;
}

// A button pressed on a tile and held through the lose screen into the restarted board: the
// controller keeps no cell of the board before, so dragging on the new board swaps nothing.
TEST_F(GameScreen, AButtonHeldThroughARestartActsOnNoCellOfTheBoardBefore) {
    const auto moveTo = [](float x, float y) {
        plat::headless::mouseMoveVirtual(gametest::winX(x), gametest::winY(y));
    };
    // Three seconds leave time for the press on a resting board, and then the clock runs out with
    // the button down.
    play("far_plate.lvl").czas = 3;
    script.at("at rest", resting,
              [&] {
                  const TTile* t = mainGame->level->cell(3, 3);
                  moveTo(t->x, t->y);
                  plat::headless::mousePress(1);  // and held
              })
        .at("lose screen open", [] { return loseScreen->alpha < 0.f; }, [] {})
        .at("lose screen shown", [] { return loseScreen->alpha >= 1.f; },
            [&] {
                plat::headless::mouseRelease(1);
                auto w = loseScreen->Gui->getItem(U"RESTART");
                ASSERT_TRUE(w);
                moveTo(w->dim.x, w->dim.y);
                plat::headless::mousePress(1);  // held into the next board
            });
    ASSERT_EQ(plat::toUtf8(run()), "RESTART-LEVEL");

    script = Script{};
    play("far_plate.lvl");  // the board before goes
    bool stale = false, flew = false;
    script.everyFrame = [&] {
        const auto& p = mainGame->match3->_over;
        // Compares addresses: the tile the controller is over must be the very object that the
        // present level holds at that row and column.
        stale = stale || (p && mainGame->level->cell(p->row(), p->col()) != p.get());
        // A swap sends tiles flying, so an empty list in every frame means the drag moved nothing.
        flew = flew || !flyingTilesList().empty();
    };
    script.at("at rest", resting,
              [&] {
                  const TTile* t = mainGame->level->cell(3, 4);  // the pressed cell's neighbour
                  moveTo(t->x, t->y);
              })
        .after(30, "dragged", [] { mainGame->toExit = 1; });
    run();
    plat::headless::mouseRelease(1);
    EXPECT_FALSE(stale);
    EXPECT_FALSE(flew) << "nothing was swapped";
}

// The dispatcher's quest steps hand the game screen a fresh board and name the next place.
TEST_F(GameScreen, QuestStepsAdvanceRestartAndNeverSetAMissingLevel) {
    prof->QUEST_startNew();
    prof->QUEST_getLevelAndZestaw();
    ASSERT_TRUE(prof->questLevel);
    UString next;
    ASSERT_TRUE(Control::step(U"GET-NEXT-QUEST-LEVEL", next));
    EXPECT_EQ(plat::toUtf8(next), "TREE-SCREEN");
    EXPECT_EQ(prof->nrLeveluQuest, 2);
    EXPECT_EQ(mainGame->level, prof->questLevel);
    EXPECT_EQ(mainGame->state, U"BEGIN");

    // Holding the old level keeps it alive, so the new one cannot land at the same address and the
    // comparison below is reliable.
    auto before = mainGame->level;
    ASSERT_TRUE(Control::step(U"RESTART-LEVEL", next));
    EXPECT_EQ(plat::toUtf8(next), "MAIN-GAME");
    EXPECT_EQ(prof->nrLeveluQuest, 2);
    EXPECT_NE(mainGame->level, before) << "the level is read anew";

    // Without sets no level can be loaded: the player stays in the main menu, the screen keeps
    // its board, one message says why.
    before = mainGame->level;
    // The sets are copied, cleared for this one step and put back right after it, as other tests
    // need them to load levels.
    auto sets = levelManager->zestawyQuest;
    levelManager->zestawyQuest.clear();
    plat::headless::clearRecords();
    ASSERT_TRUE(Control::step(U"NEW-QUEST", next));
    levelManager->zestawyQuest = sets;
    EXPECT_EQ(plat::toUtf8(next), "MAIN-MENU");
    EXPECT_EQ(mainGame->level, before);
    EXPECT_EQ(plat::headless::messageBoxes().size(), 1u);

    // An int cannot go below INT_MIN, so a plain subtraction of 1 to make an index would overflow.
    // The step must still name the main menu.
    prof->nrLeveluQuest = INT_MIN;  // a damaged profile
    ASSERT_TRUE(Control::step(U"MAIN-MENU-RESTART", next));
    EXPECT_EQ(plat::toUtf8(next), "MAIN-MENU");
}

}  // namespace
