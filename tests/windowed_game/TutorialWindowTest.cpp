// The shipped tutorial in a real window (run under Xvfb): a new quest played from its first
// level, each hint waited for, photographed once its panel is up, checked not to cover what it
// points at, and ended by its killer with input sent from outside (xdotool). Boards are won with
// the debug key W once their hints are over. Screenshots go to <build>/tests/windowed_game_shots/.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "app/Control.h"
#include "game/GameEnv.h"
#include "gui/TButton.h"
#include "match3/TTileMatch.h"
#include "match3/TTutorialHint.h"
#include "match3/TWinScreen.h"
#include "tree/TTreeScreen.h"
#include "tree/TreeTestEnv.h"
#include "platform/Picture.h"
#include "platform/Platform.h"
#include "game/WindowDriver.h"

namespace {

namespace fs = std::filesystem;
using gametest::Script;
using H = TTutorialHint;
using windowtest::clickAt;
using windowtest::xdo;

windowtest::ShotMouse* shots = nullptr;
std::string shotDir() { return std::string(QM_BINARY_DIR) + "/tests/windowed_game_shots"; }

bool shown(int id) { return H::aktTut && H::aktTut->id == id && H::aktTut->a == 1.f; }

// The panel of the active hint does not cover the cell.
void expectClear(const TTile* t, const char* what) {
    ASSERT_TRUE(t) << what;
    const H& h = *H::aktTut;
    const float W = static_cast<float>(plat::imageWidth(H::panel)), Hh = static_cast<float>(plat::imageHeight(H::panel));
    const bool apart = t->x2 <= h.dim.x || t->x1 >= h.dim.x + W || t->y2 <= h.dim.y || t->y1 >= h.dim.y + Hh;
    EXPECT_TRUE(apart) << "hint " << h.id << " covers " << what;
}
// A panel beside the board covers none of its cells.
void expectBoardClear() {
    const TLevel& lv = *mainGame->level;
    for (int r = 1; r < lv.rows - 1; ++r)
        for (int c = 1; c < lv.cols - 1; ++c)
            if (const TTile* t = lv.cell(r, c); t && t->tileBack && t->tileBack->id > 0) expectClear(t, "a cell");
}
TTile* firstKind(TLevel& lv, int kind) { return lv.getTileWithBonus(kind); }

// A hint step: wait for the panel, check it, photograph it, then press OK.
void okHint(Script& s, int id, const std::string& shot, std::function<void()> check = {}) {
    s.at("hint " + std::to_string(id), [id] { return shown(id); },
         [check] {
             if (check) check();
         })
        .after(45, "shot of hint " + std::to_string(id), [shot] { shots->wanted = shot; })
        .after(5, "OK of hint " + std::to_string(id), [] { clickAt(H::button->dim.x, H::button->dim.y); })
        .at("hint " + std::to_string(id) + " done", [id] { return H::getHintById(id)->wykonany == 1; }, [] {});
}

bool resting() { return mainGame->state == U"NORMAL" && gametest::boardAtRest(*mainGame->level); }

// Wins the board with the debug key and leaves through the summary.
void winBoard(Script& s) {
    s.at("at rest to win", resting, [] { xdo("key w"); })
        .at("summary open", [] { return winScreen->dFade == 1.f && winScreen->fade > 0.f; }, [] {})
        .after(220, "continue", [] { clickAt(400, 300); });
}

void playBoard(Script& s) {
    s.everyFrame = [] { shots->store(); };
    s.frameLimit = 60 * 90;
    s.install();
    const UString r = mainGame->mainLoop();
    Script::uninstall();
    EXPECT_TRUE(s.finished()) << "level " << gametest::profile().nrLeveluQuest << " stopped at " << s.pending();
    EXPECT_EQ(plat::toUtf8(r), "GET-NEXT-QUEST-LEVEL");
    UString next;
    ASSERT_TRUE(Control::step(U"GET-NEXT-QUEST-LEVEL", next));
}

// The tree screen's visit before the next board: its hints, then PLAY.
void treeVisit(const std::function<void(Script&)>& hints = {}) {
    Script s;
    s.everyFrame = [] { shots->store(); };
    s.frameLimit = 60 * 60;
    if (hints) hints(s);
    s.at("panel in, no hint up", [] { return treeScreen->per == 1.f && !H::aktTut; },
         [] {
             auto play = treeScreen->Gui->getItem(U"play");
             ASSERT_TRUE(play);
             clickAt(play->dim.x, play->dim.y);
         });
    s.install();
    const UString r = treeScreen->mainLoop();
    Script::uninstall();
    EXPECT_TRUE(s.finished()) << "tree visit " << gametest::profile().nrLeveluQuest << " stopped at " << s.pending();
    EXPECT_EQ(plat::toUtf8(r), "MAIN-GAME");
}

// The panel of the active hint does not cover the point.
void expectPointClear(float x, float y, const char* what) {
    const H& h = *H::aktTut;
    const float W = static_cast<float>(plat::imageWidth(H::panel)), Hh = static_cast<float>(plat::imageHeight(H::panel));
    EXPECT_FALSE(x >= h.dim.x && x <= h.dim.x + W && y >= h.dim.y && y <= h.dim.y + Hh)
        << "hint " << h.id << " covers " << what;
}
void expectPlayClear() {
    auto play = treeScreen->Gui->getItem(U"play");
    ASSERT_TRUE(play);
    expectPointClear(play->dim.x1, play->dim.y1, "PLAY");
    expectPointClear(play->dim.x2, play->dim.y1, "PLAY");
}
// A tree screen panel covers neither PLAY nor the tree (its tip and its right-hand outline).
void expectTreeClear() {
    expectPlayClear();
    for (auto [x, y] : {std::pair{458.f, 92.f}, {500.f, 150.f}, {533.f, 185.f}, {583.f, 300.f}, {660.f, 480.f}})
        expectPointClear(x, y, "the tree");
}

}  // namespace

TEST(TutorialWindow, FirstQuestShowsEachHintInItsMomentAndEndsItOnItsKiller) {
    shots = windowtest::startInWindow(shotDir());
    ASSERT_TRUE(shots);
    ASSERT_GE(listaHintow.size(), 18u);
    { std::FILE* f = std::fopen("cheats.txt", "w"); ASSERT_TRUE(f); std::fclose(f); }
    TProfile& prof = gametest::profile();
    prof.mode = 0;
    UString next;
    for (auto& h : listaHintow) h->wykonany = 1;
    ASSERT_TRUE(Control::step(U"NEW-QUEST", next));
    EXPECT_EQ(plat::toUtf8(next), "TREE-SCREEN");
    for (auto& h : listaHintow) EXPECT_EQ(h->wykonany, 0) << "a new quest shows every hint again";
    mainGame->setStartData();

    // The first visit: the welcome, the tree's buttons waiting for its OK.
    treeVisit([](Script& s) {
        s.at("welcome up", [] { return shown(1); },
             [] {
                 EXPECT_FALSE(treeTutorialHooks.guiAllowed()) << "PLAY waits for the welcome";
                 expectTreeClear();
             })
            .after(45, "welcome shot", [] { shots->wanted = "tut01_welcome"; })
            .after(5, "PLAY before OK", [] {
                auto play = treeScreen->Gui->getItem(U"play");
                clickAt(play->dim.x, play->dim.y);
            })
            .after(30, "still here", [] {
                EXPECT_EQ(treeScreen->_dper, 1.f) << "PLAY did nothing";
                clickAt(H::button->dim.x, H::button->dim.y);
            })
            .at("welcome done", [] { return H::getHintById(1)->wykonany == 1; }, [] {});
    });
    // Level 1: plates, the first swap (ended by the match itself), then the clock.
    {
        Script s;
        okHint(s, 2, "tut02_plates", [] {
            EXPECT_EQ(mainGame->level->cell(3, 2)->drozA, 0.7f) << "the plates are lit";
            expectBoardClear();
        });
        s.at("hint 6", [] { return shown(6); },
              [] {
                  expectClear(mainGame->tileMatch->tile1.get(), "the swap's first tile");
                  expectClear(mainGame->tileMatch->tile2.get(), "the swap's second tile");
                  expectBoardClear();
              })
            .after(40, "swap shown", [] {
                EXPECT_EQ(mainGame->tileMatch->visible, 1) << "hint 6 lets the move arrows show";
                shots->wanted = "tut06_first_swap";
            })
            .after(5, "OK of hint 6", [] { clickAt(H::button->dim.x, H::button->dim.y); })
            .at("panel gone", [] { return H::aktTut && H::aktTut->a == 0.f; },
                [] {
                    EXPECT_EQ(H::aktTut->id, 6) << "OK alone does not end a MATCH hint";
                    const TTile* a = mainGame->tileMatch->tile1.get();
                    clickAt(a->x, a->y);
                })
            .after(20, "second tile", [] {
                const TTile* b = mainGame->tileMatch->tile2.get();
                clickAt(b->x, b->y);
            })
            .at("hint 6 done by the match", [] { return H::getHintById(6)->wykonany == 1; }, [] {});
        okHint(s, 3, "tut03_clock", expectBoardClear);
        winBoard(s);
        playBoard(s);
    }
    // The second visit: an ornament bought and hung ends the shop hint.
    treeVisit([](Script& s) {
        s.at("shop hint up", [] { return shown(5); },
             [] {
                 EXPECT_TRUE(treeTutorialHooks.guiAllowed()) << "the buttons work while hint 5 waits";
                 EXPECT_EQ(treeScreen->Gui->getItem(U"play")->_a, 0) << "PLAY waits for the first ornament";
                 expectPointClear(50, 127, "the first product");
                 expectTreeClear();
             })
            .after(45, "shop shot", [] { shots->wanted = "tut05_shop"; })
            .after(5, "a click where an OK would be", [] { clickAt(H::button->dim.x, H::button->dim.y); })
            .after(60, "the panel stays", [] {
                EXPECT_EQ(H::aktTut->id, 5);
                EXPECT_EQ(H::aktTut->a, 1.f) << "PLAY is grey and nothing would say why";
                shots->wanted = "tut05_after_ok";
            })
            .after(5, "take a bauble", [] { clickAt(50, 127); })
            .at("carried", [] { return treeScreen->picked != nullptr; },
                [] {
                    const auto p = treetest::treePoint(440, 420);
                    clickAt(static_cast<float>(p.x), static_cast<float>(p.y));
                })
            .at("hung: hint 5 done", [] { return H::getHintById(5)->wykonany == 1; },
                [] { EXPECT_EQ(gametest::profile().all.size(), 1u); });
        okHint(s, 18, "tut18_play_again", [] {
            EXPECT_EQ(treeScreen->Gui->getItem(U"play")->_a, 1) << "PLAY works again";
            expectTreeClear();
        });
    });
    // Level 2: chains, then after eight idle seconds the move hint.
    {
        Script s;
        okHint(s, 4, "tut04_chains", [] {
            for (int r = 0; r < mainGame->level->rows; ++r)
                for (int c = 0; c < mainGame->level->cols; ++c)
                    if (const TTile* t = mainGame->level->cell(r, c); t && t->_lancuch) expectClear(t, "a chain");
            expectBoardClear();
        });
        okHint(s, 17, "tut17_move_hint", expectBoardClear);
        winBoard(s);
        playBoard(s);
    }
    // The third visit: garlands.
    treeVisit([](Script& s) { okHint(s, 15, "tut15_garlands", expectTreeClear); });
    // Level 3: bonuses, and the bomb the board starts with.
    {
        Script s;
        okHint(s, 7, "tut07_bonuses", expectBoardClear);
        okHint(s, 8, "tut08_bomb", [] {
            ASSERT_EQ(H::aktTut->strzalki.size(), 1u);
            expectClear(firstKind(*mainGame->level, 101), "the bomb");
        });
        winBoard(s);
        playBoard(s);
    }
    // Level 4: gold plates.
    treeVisit();
    {
        Script s;
        okHint(s, 13, "tut13_gold_plates", expectBoardClear);
        winBoard(s);
        playBoard(s);
    }
    // The fifth visit: how boards pay.
    treeVisit([](Script& s) { okHint(s, 16, "tut16_pay", expectTreeClear); });
    // Level 5: gaps; then a row bonus as a four-match would make it.
    {
        Script s;
        okHint(s, 14, "tut14_gaps", expectBoardClear);
        s.at("at rest for a row bonus", resting, [] { mainGame->level->cell(6, 4)->td = getBonusDataById(104); });
        okHint(s, 11, "tut11_row_bonus", [] { expectClear(firstKind(*mainGame->level, 104), "the row bonus"); });
        winBoard(s);
        playBoard(s);
    }
    // Level 6: the cross it starts with, then a column bonus and a snow swirl.
    treeVisit();
    {
        Script s;
        okHint(s, 9, "tut09_cross", [] { expectClear(firstKind(*mainGame->level, 102), "the cross"); });
        s.at("at rest for a column bonus", resting, [] { mainGame->level->cell(5, 2)->td = getBonusDataById(103); });
        okHint(s, 10, "tut10_column_bonus", [] { expectClear(firstKind(*mainGame->level, 103), "the column bonus"); });
        s.at("at rest for a swirl", resting, [] { mainGame->level->cell(2, 6)->td = getBonusDataById(107); });
        okHint(s, 12, "tut12_swirl", [] { expectClear(firstKind(*mainGame->level, 107), "the swirl"); });
        winBoard(s);
        playBoard(s);
    }
    for (const auto& h : listaHintow) EXPECT_EQ(h->wykonany, 1) << "hint " << h->id;

    // Seen hints are kept in the profile file and come back after a restart.
    profileManager->save();
    setupTutorial();
    loadProfile(prof);
    EXPECT_EQ(H::getHintById(2)->wykonany, 1);
    EXPECT_EQ(H::getHintById(14)->wykonany, 1);
    fs::remove("cheats.txt");
}
