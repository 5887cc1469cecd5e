// The tutorial hints after the whole start-up, headless: reading a script, every condition,
// action and killer, one active hint at a time, the panel's layout and drawing, damaged
// scripts, the tree screen's gate, and the done flags kept in the profile file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Control.h"
#include "framework/Folders.h"
#include "framework/TDeltaTime.h"
#include "framework/TKVTFile.h"
#include "framework/TMouse.h"
#include "framework/TProfile.h"
#include "game/GameEnv.h"
#include "gui/TButton.h"
#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "match3/TMatch3Game.h"
#include "match3/TTileMatch.h"
#include "match3/TTutorialHint.h"
#include "platform/Clock.h"
#include "platform/Headless.h"
#include "platform/Draw.h"
#include "platform/Picture.h"
#include "tree/TTreeScreen.h"

namespace {

namespace fs = std::filesystem;
using H = TTutorialHint;

// The clock stands still within a test unless frame() moves it on, so a time read before a frame
// is the time that frame works with.
int now() { return plat::millisecs(); }

// The keys of one hint of a script: the given keys first (of two equal keys the first wins),
// then defaults. Its group is named by its place in the script.
std::string hint(int id, const std::string& keys = "") {
    // The given keys stand before the defaults and so replace them: a second "conditions = 1" line
    // beats the "conditions = 0" below it. Even the id can be replaced this way, which is how the
    // tests build scripts with a repeated id.
    return keys + "\n\t\tid = " + std::to_string(id) +
           "\n\t\tposition = 100, 120\n\t\ttxts = 1\n\t\ttxt1 = \"Hello there\"\n\t\tconditions = 0"
           "\n\t\tactions = 0\n\t\tarrows = 0\n\t\tkiller = \"CLICK\"\n";
}
// Hints that wait for a condition that never holds.
std::string waiting(int k, const std::string& keys = "") {
    // The caller's keys again come first, so a caller's own cond1 wins over the "999" one. Quest
    // level 999 is not used by the tests, so a hint made without own conditions stays out of the
    // way and serves as a target for id lookups.
    return hint(k, keys + "\n\t\tconditions = 1\n\t\tcond1 = \"MAIN_GAME\", \"999\"");
}
// Replaces the whole hint list. The groups are named hint1, hint2 and so on by place and not by
// id, so listaHintow[0] comes from group hint1 whatever its id is. An empty vector gives "hints =
// 0" and leaves no hints.
void loadScript(const std::vector<std::string>& hints) {
    std::string t = "tutorial\n{\n\thints = " + std::to_string(hints.size()) + "\n";
    for (std::size_t k = 0; k < hints.size(); ++k)
        t += "\thint" + std::to_string(k + 1) + "\n\t{\n" + hints[k] + "\t}\n";
    t += "}\n";
    TKVTFile f;
    f.loadFromText(plat::fromUtf8(t));
    loadTutorialHints(f);
}
// The result has no line break at its end. hint() starts its defaults with one, but a caller that
// adds more keys after it must put "\n" between them. Without a param the condition has the name
// alone and its param reads as empty.
std::string cond(const std::string& name, const std::string& param = "") {
    return "\t\tconditions = 1\n\t\tcond1 = \"" + name + "\"" + (param.empty() ? "" : ", \"" + param + "\"");
}
// The values are passed with their quotes and commas as they stand in the script, for example
// "\"DELAY\", \"2000\"". As with cond(), no line break follows.
std::string action(const std::string& values) { return "\t\tactions = 1\n\t\taction1 = " + values; }

// Looks for a part of a line, so a message can be checked without its prefix or its exact end. The
// records are cleared in SetUp, before the test loads its script.
bool printed(const std::string& part) {
    for (const auto& l : plat::headless::printedLines())
        if (plat::toUtf8(l).find(part) != std::string::npos) return true;
    return false;
}

// Every test gets a started game on quest level 1 with a small fixture board, both screens past
// their fade and the mouse away from the buttons. The tests then drive the tutorial hook by hand,
// frame by frame, without running the screens themselves.
class Tutorial : public ::testing::Test {
protected:
    TProfile* prof = nullptr;
    TLevel* board = nullptr;

    void SetUp() override {
        gametest::startGame();
        prof = &gametest::profile();
        // MAIN_GAME and TREE_SCREEN conditions are compared with this number, so "1" holds in the
        // tests that don't change it.
        prof->nrLeveluQuest = 1;
        // The tutorial neither checks nor updates hints on a screen that still fades, so both
        // screens' fades are set to 0 here and below.
        treeScreen->fade = 0.f;
        auto lv = gametest::fixtureLevel("one_plate.lvl");
        ASSERT_TRUE(lv);
        mainGame->setLevel(lv);
        board = lv.get();
        // Ends the board's intro, since LEVEL_DRAWED does not hold while it runs.
        board->drawing = 0;
        mainGame->fade = 0.f;
        mainGame->tileMatch->resetFull();
        mainGame->_startTime = treeScreen->_startTime = now();
        // Fixes the animation step at one unit a frame; the frame counts expected below, such as
        // 20 frames for an arrow's pulse, rest on it.
        delta = 1.f;
        mouse->x = mouse->y = 0;
        mouse->leftPressed = 0;
        plat::headless::clearRecords();
    }
    // Leaves an empty hint list behind, so the next test does not meet this one's script.
    void TearDown() override { loadScript({}); }

    // One frame of a screen: the game screen's event flags are cleared as at the start of its
    // frame, `during` acts, the tutorial hook runs, and the clock moves on by a frame.
    static void frame(TEkran& s, const std::function<void()>& during = {}) {
        // Clearing comes before `during`, so an event set there is seen by exactly one call of the
        // hook. The tree screen's flags are not cleared here: a test that sets one has to put it
        // back itself.
        mainGame->EVENT_MATCH = mainGame->EVENT_SPEC_TILE_MATCH = mainGame->EVENT_CHAIN_MATCH = 0;
        if (during) during();
        _updateTutorial(s);
        // The clock moves after the hook, so a time stored during the frame equals now() - 17 once
        // frame() has returned. Several expectations below subtract 17 for this reason.
        plat::headless::advanceClock(17);
    }
    static void frames(TEkran& s, int n) {
        for (int i = 0; i < n; ++i) frame(s);
    }
    // Points the mouse at the button's own position and holds it down for one frame. The release
    // follows after that frame, so the next one starts with the button up. It needs a hint to be
    // up, as the shared OK is placed by the hint's layout.
    static void clickOK(TEkran& s) {
        frame(s, [] {
            mouse->x = static_cast<int>(H::button->dim.x);
            mouse->y = static_cast<int>(H::button->dim.y);
            mouse->leftPressed = 1;
        });
        mouse->leftPressed = 0;
    }
    // The index counts from 0 in file order, and at() throws on a hint that was not loaded instead
    // of reading past the list.
    static H& hintAt(std::size_t i) { return *listaHintow.at(i); }
    // Swaps the tile's data and leaves the tile itself in place, so its position on the screen
    // does not change.
    void putBonus(int r, int c, int kind) { board->cell(r, c)->td = getBonusDataById(kind); }
};

// The names are written in lower case here and expected in upper case, so scripts may use either.
// The position, texts and killer given also replace the defaults that hint() appends.
TEST_F(Tutorial, ReadsEveryFieldOfEachHintInFileOrder) {
    loadScript({hint(1, "\t\tposition = 230, 405\n\t\ttxts = 3\n\t\ttxt1 = \"Swap Two Tiles\"\n\t\ttxt2 = \"\""
                        "\n\t\ttxt3 = \"then match!\"\n\t\tconditions = 2\n\t\tcond1 = \"main_game\", \"1\""
                        "\n\t\tcond2 = \"level_drawed\"\n\t\tactions = 1"
                        "\n\t\taction1 = \"set_tile_match\", \"3\", \"4\", \"3\", \"5\", \"prawo\""
                        "\n\t\tarrows = 2\n\t\tarrow1 = 10.5, 20, 180.9\n\t\tarrow2 = 30, 40, 0"
                        "\n\t\tkiller = \"match\"\n\t\tgfx = \"gfx/gui/tutorial/panel.png\""),
                hint(2)});
    ASSERT_EQ(listaHintow.size(), 2u);
    const H& h = hintAt(0);
    EXPECT_EQ(h.id, 1);
    EXPECT_EQ(hintAt(1).id, 2);
    EXPECT_EQ(h.dim.x, 230.f);
    EXPECT_EQ(h.dim.y, 405.f);
    // The empty second text stays in the list; it is skipped at drawing but still counts in the
    // layout of the lines.
    EXPECT_EQ(h.teksty, (std::vector<UString>{U"Swap Two Tiles", U"", U"then match!"}));
    ASSERT_EQ(h.warunki.size(), 2u);
    EXPECT_EQ(h.warunki[0].name, U"MAIN_GAME");
    EXPECT_EQ(h.warunki[0].param, U"1");
    EXPECT_EQ(h.warunki[1].name, U"LEVEL_DRAWED");
    EXPECT_EQ(h.warunki[1].param, U"");
    ASSERT_EQ(h.akcje.size(), 1u);
    EXPECT_EQ(h.akcje[0].name, U"SET_TILE_MATCH");
    // The parameters are numbered after the action's name: "3", "4", "3", "5" are the first four
    // and "prawo" the fifth.
    EXPECT_EQ(h.akcje[0].p5, U"PRAWO");
    ASSERT_EQ(h.strzalki.size(), 2u);
    EXPECT_EQ(h.strzalki[0]->x, 10.5f);
    // The angle is cut to a whole number, not rounded: 180.9 becomes 180.
    EXPECT_EQ(h.strzalki[0]->r, 180);
    // An arrow from the script is tied to no bonus, so it does not fade when a bonus leaves the
    // board. An arrow made by MAKE_ARROW carries the bonus data here.
    EXPECT_FALSE(h.strzalki[0]->tile);
    EXPECT_EQ(h.killer, U"MATCH");
    EXPECT_TRUE(h.gfx);
    EXPECT_EQ(h.wykonany, 0);
    EXPECT_FALSE(H::aktTut);
}

// One row of the condition table: the script lines for hint 1, the screen to run, a change made to
// the board or flags inside the frame, and whether hint 1 must come up.
struct CondCase {
    const char* what;
    std::string cond;
    bool onTree;
    std::function<void(TLevel&)> setup;
    bool holds;
};

// Every tile at rest and the board playing.
void settle(TLevel& lv) {
    // BOARD_IDLE fails while the board is held or a tile has a state, so both are cleared; empty
    // cells are passed over.
    lv.hold = 0;
    for (int r = 0; r < lv.rows; ++r)
        for (int c = 0; c < lv.cols; ++c)
            if (TTile* t = lv.cell(r, c)) t->state.clear();
}

// Each row loads a fresh script and board and runs a single frame. The rows for TIME_ELAPSED fix
// the limit as inclusive: 3000 ms passed holds for "3000", 2999 does not. An unknown condition
// counts as holding, so a misspelt name does not block its hint.
TEST_F(Tutorial, EveryConditionKindHoldsOnlyWhenItsStateDoes) {
    auto none = [](TLevel&) {};
    const CondCase cases[] = {
        {"quest level on the game screen", cond("MAIN_GAME", "1"), false, none, true},
        {"another quest level", cond("MAIN_GAME", "2"), false, none, false},
        {"game level on the tree screen", cond("MAIN_GAME", "1"), true, none, false},
        {"tree level on the tree screen", cond("TREE_SCREEN", "1"), true, none, true},
        {"tree level on the game screen", cond("TREE_SCREEN", "1"), false, none, false},
        {"another tree level", cond("TREE_SCREEN", "3"), true, none, false},
        {"the game screen", cond("MAIN_GAME_SCREEN"), false, none, true},
        {"not the game screen", cond("MAIN_GAME_SCREEN"), true, none, false},
        {"a plate broken this frame", cond("SPEC_TILE_MATCH"), false,
         [](TLevel&) { mainGame->EVENT_SPEC_TILE_MATCH = 1; }, true},
        {"no plate broken", cond("SPEC_TILE_MATCH"), false, [](TLevel&) { mainGame->EVENT_MATCH = 1; }, false},
        {"a chain broken this frame", cond("CHAIN_MATCH"), false, [](TLevel&) { mainGame->EVENT_CHAIN_MATCH = 1; },
         true},
        {"no chain broken", cond("CHAIN_MATCH"), false, none, false},
        {"3000 ms after the screen started", cond("TIME_ELAPSED", "3000"), false,
         [](TLevel&) { mainGame->_startTime = now() - 3000; }, true},
        {"2999 ms after the screen started", cond("TIME_ELAPSED", "3000"), false,
         [](TLevel&) { mainGame->_startTime = now() - 2999; }, false},
        {"time on the tree screen's own clock", cond("TIME_ELAPSED", "3000"), true,
         [](TLevel&) { treeScreen->_startTime = now() - 3000; }, true},
        {"board drawn", cond("LEVEL_DRAWED"), false, none, true},
        {"intro running", cond("LEVEL_DRAWED"), false, [](TLevel& lv) { lv.drawing = 1; }, false},
        {"a done hint", cond("HINT_EXECUTED", "9"), false, [](TLevel&) { H::getHintById(9)->wykonany = 1; }, true},
        {"a hint not done", cond("HINT_EXECUTED", "9"), false, none, false},
        {"a hint that does not exist", cond("HINT_EXECUTED", "8"), false, none, false},
        {"a bomb on the board", cond("BONUS_SHOWED", "101"), false,
         [](TLevel& lv) { lv.cell(3, 3)->td = getBonusDataById(101); }, true},
        {"no bomb on the board", cond("BONUS_SHOWED", "101"), false, none, false},
        {"a bonus hint done", cond("ANY_BONUS_HINT_EXECUTED"), false,
         [](TLevel&) { H::getHintById(10)->wykonany = 1; }, true},
        {"only a hint without a bonus condition done", cond("ANY_BONUS_HINT_EXECUTED"), false,
         [](TLevel&) { H::getHintById(9)->wykonany = 1; }, false},
        {"an ornament put on the tree", cond("PLAYER_TREE_PUT"), true, [](TLevel&) { treeScreen->EVENT_TREE_PUT = 1; },
         true},
        {"no ornament put", cond("PLAYER_TREE_PUT"), true, [](TLevel&) { treeScreen->EVENT_TREE_PUT = 0; }, false},
        {"the board still", cond("BOARD_IDLE"), false, settle, true},
        {"a tile selected", cond("BOARD_IDLE"), false,
         [](TLevel& lv) {
             // The board is brought to rest first, so the selected tile is the one thing that can
             // make the condition fail. The rows below do the same.
             settle(lv);
             mainGame->match3->setClicked(lv.cellRef(2, 2));
         },
         false},
        {"a tile pressed", cond("BOARD_IDLE"), false,
         [](TLevel& lv) {
             settle(lv);
             mainGame->match3->_over = lv.cellRef(2, 2);
         },
         false},
        {"a tile on its way out", cond("BOARD_IDLE"), false,
         [](TLevel& lv) {
             settle(lv);
             // Being on its way out is told by a state that is not empty; settle() has just
             // cleared the others.
             lv.cell(3, 3)->state = U"DESTROY";
         },
         false},
        {"the board held before GO", cond("BOARD_IDLE"), false,
         [](TLevel& lv) {
             settle(lv);
             lv.hold = 1;
         },
         false},
        {"a still board seen from the tree", cond("BOARD_IDLE"), true, settle, false},
        {"an unknown condition", cond("FULL_MOON"), false, none, true},
        {"all must hold", "\t\tconditions = 2\n\t\tcond1 = \"LEVEL_DRAWED\"\n\t\tcond2 = \"MAIN_GAME\", \"4\"", false,
         none, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Hints 9 and 10 are there to be looked up by id and cannot come up, so they never take
        // the place of hint 1. Hint 10 waits for a bonus, which makes it count for
        // ANY_BONUS_HINT_EXECUTED, while hint 9 does not.
        loadScript({hint(1, c.cond), waiting(9), waiting(10, "\t\tconditions = 1\n\t\tcond1 = \"BONUS_SHOWED\", \"777\"")});
        // A new board for each row keeps a bonus or tile state set by an earlier row from leaking
        // into this one.
        auto lv = gametest::fixtureLevel("one_plate.lvl");
        mainGame->setLevel(lv);
        lv->drawing = 0;
        mainGame->_startTime = treeScreen->_startTime = now();
        TEkran& s = c.onTree ? static_cast<TEkran&>(*treeScreen) : *mainGame;
        // The setup runs inside the frame, after the event flags are cleared and before the hook.
        // Done before frame(), a flag it sets on the game screen would be wiped.
        frame(s, [&] { c.setup(*lv); });
        EXPECT_EQ(H::aktTut == listaHintow[0], c.holds);
    }
}

TEST_F(Tutorial, LevelDrawnNeedsABoard) {
    loadScript({hint(1, cond("LEVEL_DRAWED"))});
    // Kept so that the same board can be put back: the second frame then differs from the first by
    // nothing but the board being there.
    auto keep = mainGame->level;
    mainGame->level = nullptr;
    frame(*mainGame);
    EXPECT_FALSE(H::aktTut);
    mainGame->level = keep;
    frame(*mainGame);
    EXPECT_TRUE(H::aktTut);
}

TEST_F(Tutorial, NothingIsCheckedOrUpdatedWhileTheScreenFades) {
    loadScript({hint(1)});
    // Even a trace of fade left is enough to hold the tutorial back.
    mainGame->fade = 0.01f;
    frames(*mainGame, 3);
    EXPECT_FALSE(H::aktTut);
    mainGame->fade = 0.f;
    frame(*mainGame);  // a hint without conditions shows on the first clear frame
    ASSERT_TRUE(H::aktTut);
    // Taken after one clear frame; the three faded frames that follow must leave the hint's
    // visibility as it was.
    const float a = H::aktTut->a;
    mainGame->fade = 0.5f;
    frames(*mainGame, 3);
    EXPECT_EQ(H::aktTut->a, a);
}

TEST_F(Tutorial, OneHintIsActiveAtATimeAndTheLastReadyOneWins) {
    // Hints 1 and 2 are ready in the first frame and the later one becomes active. Hint 1 was
    // still started on the way, so its LIGHT_UP has taken effect, yet it is not marked as done.
    loadScript({hint(1, action("\"LIGHT_UP\"")), hint(2), hint(3, cond("HINT_EXECUTED", "2"))});
    frame(*mainGame);
    EXPECT_EQ(H::aktTut, listaHintow[1]);
    EXPECT_EQ(board->cell(1, 1)->drozA, 0.7f) << "the first ready hint's actions ran too";
    frames(*mainGame, 30);
    EXPECT_EQ(H::aktTut, listaHintow[1]) << "no other hint is checked while one is active";
    clickOK(*mainGame);
    while (H::aktTut) frame(*mainGame);
    EXPECT_EQ(hintAt(1).wykonany, 1);
    EXPECT_EQ(hintAt(0).wykonany, 0);
    // With no hint active the list is checked again. Hint 1 is still not done and has no
    // conditions, and hint 3 is now ready because hint 2 is done, so hint 3 comes up.
    frame(*mainGame);
    EXPECT_EQ(H::aktTut, listaHintow[2]) << "hints 1 and 3 are both ready, the later one wins again";
}

TEST_F(Tutorial, AHintStillActiveWhenItsScreenEndsGoesOnOnTheNextScreen) {
    loadScript({hint(1)});
    frames(*mainGame, 30);
    ASSERT_TRUE(H::aktTut);
    // The hint was started on the game screen, but the active hint and its OK are shared by both
    // screens, so the tree screen's frames can finish it.
    clickOK(*treeScreen);
    frames(*treeScreen, 30);
    EXPECT_FALSE(H::aktTut);
    EXPECT_EQ(hintAt(0).wykonany, 1);
}

TEST_F(Tutorial, ClickKillerFadesThePanelOutAndRestartsBothScreenClocks) {
    loadScript({hint(1)});
    frame(*mainGame);
    EXPECT_FALSE(tutorialPanelShowing()) << "the panel starts invisible";
    // At 0.06 a frame the panel needs 17 frames to come in fully, as 16 give 0.96; 20 leave a
    // little room.
    frames(*mainGame, 20);
    EXPECT_EQ(H::aktTut->a, 1.f);
    EXPECT_TRUE(mainGame->tutorialPanelShowing()) << "the board stands still under the panel";
    clickOK(*mainGame);
    EXPECT_EQ(H::aktTut->goKill, 1);
    int n = 0;
    while (H::aktTut && n < 100) frame(*mainGame), ++n;
    // The way out takes the same 17 steps from 1 to 0. The tolerance leaves open whether the frame
    // of the click already took one.
    EXPECT_NEAR(n, 16, 2) << "0.06 a frame";
    EXPECT_EQ(hintAt(0).wykonany, 1);
    // The clocks are set in the frame that ends the hint, and the clock has moved on by 17 since.
    // Time conditions of the next hint thus count from the end of this one and not from the
    // screen's start.
    EXPECT_EQ(mainGame->_startTime, now() - 17);
    EXPECT_EQ(treeScreen->_startTime, now() - 17);
}

TEST_F(Tutorial, MatchKillerOutlivesItsOkAndHoldsTheMoveHintUntilTheMatch) {
    loadScript({hint(1, "\t\tkiller = \"MATCH\"")});
    frames(*mainGame, 20);
    mainGame->tileMatch->reset();
    clickOK(*mainGame);
    frames(*mainGame, 30);
    ASSERT_TRUE(H::aktTut) << "OK only hides the panel";
    EXPECT_EQ(H::aktTut->a, 0.f);
    EXPECT_FALSE(tutorialPanelShowing()) << "the board plays again";
    // Each frame sets the move hint's time to 5000 ms ahead, so it cannot come due while this hint
    // waits for its match.
    EXPECT_EQ(mainGame->tileMatch->time, now() - 17 + 5000) << "the move hint is pushed back every frame";
    // The match ends the hint within the same frame, as the panel is already invisible and has
    // nothing to fade.
    frame(*mainGame, [] { mainGame->EVENT_MATCH = 1; });
    EXPECT_FALSE(H::aktTut);
    EXPECT_EQ(hintAt(0).wykonany, 1);
}

TEST_F(Tutorial, AnUnknownKillerIsReportedAndEndsOnOk) {
    loadScript({hint(1, "\t\tkiller = \"SNOWFALL\"")});
    // The report comes from reading the script, before any frame has run.
    EXPECT_TRUE(printed("hint1: unknown killer \"SNOWFALL\""));
    frames(*mainGame, 20);
    clickOK(*mainGame);
    frames(*mainGame, 20);
    EXPECT_FALSE(H::aktTut);
    EXPECT_EQ(hintAt(0).wykonany, 1);
}

TEST_F(Tutorial, SetTileMatchShowsTheGivenSwapAtOnceAndOnlyHintSixLetsItShow) {
    // In both rounds the hint stands sixth in the list, so it is the id and not the place that
    // decides whether the move hint may show.
    for (int id : {6, 7}) {
        SCOPED_TRACE(id);
        loadScript({waiting(1), waiting(2), waiting(3), waiting(4), waiting(5),
                    hint(id, action("\"SET_TILE_MATCH\", \"2\", \"3\", \"3\", \"3\", \"DOL\""))});
        // The tile match already waits with a different swap, so the checks below prove that the
        // action replaces it and does not merely fill an empty one.
        mainGame->setMatch(1, 1, 1, 2, U"PRAWO");  // armed with another move
        const int t = now();
        frame(*mainGame);
        ASSERT_EQ(H::aktTut, listaHintow.back());
        TTileMatch& tm = *mainGame->tileMatch;
        EXPECT_EQ(tm.tile1.get(), board->cell(2, 3));
        EXPECT_EQ(tm.tile2.get(), board->cell(3, 3));
        EXPECT_EQ(tm.kier, U"DOL");
        EXPECT_EQ(tm.start, 1);
        // In the starting frame the time is the current one for both ids, which makes the swap due
        // at once. Pushing it back starts with the frames after it.
        EXPECT_EQ(tm.time, t);
        frames(*mainGame, 3);
        if (id == 6)
            EXPECT_EQ(tm.time, t) << "shown while hint 6 is up";
        else
            EXPECT_EQ(tm.time, now() - 17 + 5000) << "any other hint holds it back";
        // Fades this hint out and clears the tile match, so the second id starts from the same
        // state as the first.
        tutorialKillActive();
        frames(*mainGame, 30);
        mainGame->tileMatch->resetFull();
    }
}

TEST_F(Tutorial, SetTileMatchOffTheBoardArmsNothing) {
    // Rows 40 and 41 lie outside the fixture board, so there are no tiles to pair; the tile match
    // must stay unarmed instead of holding half a move.
    loadScript({hint(1, action("\"SET_TILE_MATCH\", \"40\", \"1\", \"41\", \"1\", \"DOL\""))});
    frame(*mainGame);
    EXPECT_EQ(mainGame->tileMatch->start, 0);
    EXPECT_FALSE(mainGame->tileMatch->tile1);
}

TEST_F(Tutorial, LightUpLightsThePlatesUntilTheKill) {
    loadScript({hint(1, action("\"LIGHT_UP\""))});
    // Cell (1, 1) holds the fixture's plate and (1, 2) an ordinary tile, which shows that the
    // action picks out plates.
    TTile& plate = *board->cell(1, 1);
    TTile& plain = *board->cell(1, 2);
    frame(*mainGame);
    EXPECT_EQ(plate._rozjasnienie, 1);
    EXPECT_EQ(plate.drozA, 0.7f);
    EXPECT_NE(plain.drozA, 0.7f);
    clickOK(*mainGame);
    // The light goes out in the frame of the click, without waiting for the panel to fade.
    EXPECT_EQ(plate.drozA, 0.f);
    EXPECT_EQ(plate._rozjasnTime, 0);
}

TEST_F(Tutorial, DelayKeepsPanelButtonAndArrowsStill) {
    loadScript({hint(1, action("\"DELAY\", \"2000\"") + "\n\t\tarrows = 1\n\t\tarrow1 = 300, 300, 0")});
    const int t = now();
    frame(*mainGame);
    ASSERT_TRUE(H::aktTut);
    // The delay counts from the frame in which the hint comes up.
    EXPECT_EQ(H::aktTut->activateTime, t + 2000);
    // Clicks in every frame of the delay. The first frame has already used 17 ms, so the loop runs
    // 117 times and ends at t + 2006, the first frame time past the 2000 ms.
    while (now() < t + 2000) {
        clickOK(*mainGame);
        ASSERT_EQ(H::aktTut->a, 0.f);
        // The panel's target stays visible, so no click has turned it to fading out.
        ASSERT_EQ(H::aktTut->da, 1.f) << "OK does not answer yet";
        ASSERT_EQ(H::aktTut->strzalki[0]->a, 0.f);
    }
    frames(*mainGame, 2);
    EXPECT_GT(H::aktTut->a, 0.f);
    EXPECT_GT(H::aktTut->strzalki[0]->a, 0.f);
}

// The OK button is shared: a click on it in the frame a hint ends stays in its flag while the
// next hint's DELAY keeps the button from being updated.
TEST_F(Tutorial, AClickLeftInTheSharedOkDoesNotEndTheNextHintInItsDelay) {
    // HIDE_WINDOW keeps the first panel invisible, so the match ends that hint at once and hint 2
    // can start in the next frame, with the click still fresh.
    loadScript({hint(1, action("\"HIDE_WINDOW\"") + "\n\t\tkiller = \"MATCH\""),
                hint(2, cond("HINT_EXECUTED", "1") + "\n" + action("\"DELAY\", \"2000\""))});
    frame(*mainGame);
    ASSERT_EQ(H::aktTut, listaHintow[0]);
    // The match and a press where the hidden OK lies come in one frame.
    frame(*mainGame, [] {
        mainGame->EVENT_MATCH = 1;
        mouse->x = static_cast<int>(H::button->dim.x);
        mouse->y = static_cast<int>(H::button->dim.y);
        mouse->leftPressed = 1;
    });
    mouse->leftPressed = 0;
    ASSERT_EQ(hintAt(0).wykonany, 1);
    // Ten frames are 170 ms, well inside the 2000 ms delay, so hint 2 must still be up and
    // untouched.
    frames(*mainGame, 10);
    ASSERT_EQ(H::aktTut, listaHintow[1]) << "the old click ended the delayed hint";
    EXPECT_EQ(hintAt(1).wykonany, 0);
    while (now() < hintAt(1).activateTime) frame(*mainGame);
    frames(*mainGame, 20);
    EXPECT_EQ(H::aktTut->a, 1.f);
    // A new click after the delay still works, so dropping the old one has not made the button
    // deaf.
    clickOK(*mainGame);
    frames(*mainGame, 30);
    EXPECT_EQ(hintAt(1).wykonany, 1);
}

TEST_F(Tutorial, HideWindowKeepsThePanelInvisibleWhileTheHintIsActive) {
    loadScript({hint(1, action("\"HIDE_WINDOW\"") + "\n\t\tkiller = \"MATCH\"")});
    frames(*mainGame, 30);
    ASSERT_TRUE(H::aktTut);
    EXPECT_EQ(H::aktTut->a, 0.f);
    // With the panel invisible the board counts as free, which lets the player make the match that
    // ends the hint.
    EXPECT_FALSE(tutorialPanelShowing());
    frame(*mainGame, [] { mainGame->EVENT_MATCH = 1; });
    EXPECT_FALSE(H::aktTut);
}

TEST_F(Tutorial, AnUnknownActionIsReportedAndIgnored) {
    loadScript({hint(1, action("\"RING_BELLS\", \"3\""))});
    EXPECT_TRUE(printed("hint1: unknown action \"RING_BELLS\""));
    // The hint comes up all the same; the unknown action alone is passed over.
    frame(*mainGame);
    EXPECT_TRUE(H::aktTut);
}

TEST_F(Tutorial, ArrowAtABonusPointsFromBelowOrAboveWithThePanelBesideIt) {
    const int W = plat::imageWidth(H::panel), Hh = plat::imageHeight(H::panel);
    // Without the panel's picture the size would be 0 and the placement checks below would prove
    // little.
    ASSERT_GT(W, 0);
    struct Case {
        int r, c;
    };
    // One tile near each corner, so that both sides of the left-right choice and of the
    // above-below choice are met.
    for (Case k : {Case{1, 1}, Case{1, 5}, Case{5, 1}, Case{5, 5}}) {
        SCOPED_TRACE(std::to_string(k.r) + "," + std::to_string(k.c));
        loadScript({hint(1, action("\"MAKE_ARROW\", \"BONUS\", \"104\""))});
        auto lv = gametest::fixtureLevel("one_plate.lvl");
        mainGame->setLevel(lv);
        lv->cell(k.r, k.c)->td = getBonusDataById(104);
        const TTile& t = *lv->cell(k.r, k.c);
        frame(*mainGame);
        const H& h = hintAt(0);
        ASSERT_EQ(h.strzalki.size(), 1u);
        const TArrow& ar = *h.strzalki[0];
        // The arrow stands 40 below the tile as long as that is no lower than 300, and 40 above it
        // otherwise. A tile at y = 200 gets its arrow at 240, one at 400 at 360.
        const bool below = static_cast<int>(t.y + 40) <= 300;
        EXPECT_EQ(ar.x, static_cast<float>(static_cast<int>(t.x)));
        EXPECT_EQ(ar.y, static_cast<float>(static_cast<int>(below ? t.y + 40 : t.y - 40)));
        EXPECT_EQ(ar.r, below ? 0 : 180);
        EXPECT_EQ(ar.tile, getBonusDataById(104));
        // The panel goes to the side with more room, 50 away from the arrow. An arrow at x = 200
        // puts its left edge at 250; one at x = 600 puts its right edge at 550.
        EXPECT_EQ(h.dim.x, ar.x <= 399 ? ar.x + 50 : ar.x - W - 50);
        // In the upper half the panel hangs down from the arrow's height, in the lower half it
        // ends there, which keeps it towards the middle of the screen.
        EXPECT_EQ(h.dim.y, ar.y <= 299 ? ar.y : ar.y - Hh);
        // The panel never covers the tile it points at.
        const bool apart = t.x + 21 < h.dim.x || t.x - 21 > h.dim.x + W || t.y + 21 < h.dim.y ||
                           t.y - 21 > h.dim.y + Hh;
        EXPECT_TRUE(apart);
        tutorialKillActive();
        frames(*mainGame, 30);
    }
}

TEST_F(Tutorial, ArrowAtABonusFadesOnceTheBonusHasLeftAndIsMadeAnewNextTime) {
    // The script's arrow comes first in the list and the one made by the action is added after it,
    // so the indices 0 and 1 below tell them apart.
    loadScript({hint(1, action("\"MAKE_ARROW\", \"BONUS\", \"101\"") +
                            "\n\t\tarrows = 1\n\t\tarrow1 = 50, 60, 0")});
    putBonus(2, 2, 101);
    frames(*mainGame, 25);
    ASSERT_EQ(hintAt(0).strzalki.size(), 2u);
    const TArrow& ar = *hintAt(0).strzalki[1];
    EXPECT_EQ(ar.a, 1.f);
    // Turning the tile back into an ordinary one is enough: the arrow looks for its bonus among
    // the board's data, not for the tile it was placed at.
    board->cell(2, 2)->td = getTileDataById(1);
    frames(*mainGame, 25);
    EXPECT_EQ(ar.a, 0.f);
    EXPECT_EQ(hintAt(0).strzalki[0]->a, 1.f) << "the script's own arrow stays";
    tutorialKillActive();
    frames(*mainGame, 30);
    // Shown again (a new quest): one arrow at the bonus where it is now.
    resetTutorial();
    putBonus(4, 4, 101);
    frame(*mainGame);
    // Still two arrows and not three: the one made for the first showing was dropped, while the
    // script's own was kept.
    ASSERT_EQ(hintAt(0).strzalki.size(), 2u);
    EXPECT_EQ(hintAt(0).strzalki[1]->x, static_cast<float>(static_cast<int>(board->cell(4, 4)->x)));
}

TEST_F(Tutorial, NoArrowWithoutTheBonusOnTheBoard) {
    loadScript({hint(1, action("\"MAKE_ARROW\", \"BONUS\", \"101\""))});
    frame(*mainGame);
    EXPECT_TRUE(hintAt(0).strzalki.empty());
    // Without an arrow the panel is not moved and keeps the x of 100 that the script gives.
    EXPECT_EQ(hintAt(0).dim.x, 100.f);
    loadScript({hint(1, action("\"MAKE_ARROW\", \"TILE\", \"1\""))});
    frame(*mainGame);
    EXPECT_TRUE(hintAt(0).strzalki.empty());
}

TEST_F(Tutorial, ArrowPulsesTwentyFramesEachWay) {
    TArrow ar;
    ar.reset();
    int n = 0;
    while (ar.per < 1.f && n < 100) ar.update(), ++n;
    EXPECT_EQ(n, 20);
    // Having reached 1, the pulse has its target turned to 0 and runs back.
    EXPECT_EQ(ar.dPer, 0.f);
    EXPECT_EQ(ar.a, 1.f);
}

TEST_F(Tutorial, PanelLinesAndOkAreLaidOutAndDrawnCentred) {
    loadScript({hint(1, "\t\tposition = 200, 150\n\t\ttxts = 3\n\t\ttxt1 = \"One\"\n\t\ttxt2 = \"\"\n\t\ttxt3 = \"Two\"")});
    frames(*mainGame, 20);
    const H& h = *H::aktTut;
    const int W = plat::imageWidth(H::panel), Hh = plat::imageHeight(H::panel);
    EXPECT_EQ(H::button->dim.x, 200.f + W / 2);
    EXPECT_EQ(H::button->dim.y, 150.f + Hh - 35);
    // The start is the panel's middle less 11 and 8 for each text line, the empty one included:
    // three lines give 24. For a panel 200 high that is 150 - 11 + 100 - 24 = 215.
    EXPECT_EQ(h.startY, static_cast<int>(150 - 11 + Hh / 2 - 8 * 3));
    // Starts a new frame, so that the commands read below are those of the tutorial alone.
    plat::flip(false);
    _drawTutorial();
    std::vector<plat::headless::DrawCmd> whites;
    bool panelAt = false, okAt = false;
    for (const auto& c : plat::headless::currentFrame()) {
        // Text drawn with full red is taken as the line itself; text in another colour is left out
        // of the count.
        if (c.kind == plat::headless::DrawCmd::Text && c.state.r == 255) whites.push_back(c);
        if (c.kind == plat::headless::DrawCmd::Image && c.picture.find("tutorial/panel.png") != std::string::npos)
            panelAt = c.x == 200.f && c.y == 150.f && c.state.alpha == 1.f;
        if (c.kind == plat::headless::DrawCmd::Image && c.picture.find("tutorial/ok.png") != std::string::npos)
            okAt = c.x == H::button->dim.x && c.y == H::button->dim.y;
    }
    EXPECT_TRUE(panelAt);
    EXPECT_TRUE(okAt);
    ASSERT_EQ(whites.size(), 2u) << "an empty line is skipped";
    EXPECT_EQ(whites[0].text, U"One");
    EXPECT_EQ(whites[1].text, U"Two");
    // The lines are 16 apart, so the empty text between "One" and "Two" moves nothing down
    // although it counted for the start height.
    EXPECT_EQ(whites[1].y - whites[0].y, 16.f) << "and takes no room";
    const float mid = 200.f + W / 2;
    // The tolerance covers rounding of the text's width and position to whole pixels.
    EXPECT_NEAR(whites[0].x + whites[0].w / 2, mid, 1.5f);
}

TEST_F(Tutorial, DamagedScriptsAreReportedAndTheGameStillPlays) {
    loadScript({hint(1, "\t\ttxts = 0\n" + cond("DRAGONS", "1")),
                hint(2, "\t\ttxts = 1000000000\n\t\tconditions = 1000000000\n\t\tactions = -5")});
    EXPECT_TRUE(printed("hint1: no text lines"));
    EXPECT_TRUE(printed("hint1: unknown condition \"DRAGONS\""));
    ASSERT_EQ(listaHintow.size(), 2u);
    EXPECT_LE(hintAt(1).teksty.size(), 20u) << "counts are bounded by what the file holds";
    EXPECT_TRUE(hintAt(1).akcje.empty());
    // The empty panel shows and its OK ends it; then the next hint.
    frames(*mainGame, 3);
    // Both hints are ready, the first because an unknown condition counts as holding and the
    // second because it has no conditions in the file, so the later one is shown.
    EXPECT_EQ(H::aktTut, listaHintow[1]);
    plat::flip(false);
    _drawTutorial();
    clickOK(*mainGame);
    frames(*mainGame, 30);
    EXPECT_EQ(hintAt(1).wykonany, 1);
}

TEST_F(Tutorial, AHugeHintCountReadsOnlyTheHintsPresent) {
    TKVTFile f;
    // A count of 1e30 does not fit an int, so it must be bounded before it is used; the one group
    // present is still read.
    f.loadFromText(plat::fromUtf8("tutorial\n{\n\thints = 1e30\n\thint1\n\t{\n" + hint(1) + "\t}\n}\n"));
    loadTutorialHints(f);
    EXPECT_EQ(listaHintow.size(), 1u);
}

TEST_F(Tutorial, AMissingFileReadsAsNoHintsAndTheTreeButtonsStillWork) {
    const fs::path file = fs::path(plat::toUtf8(bDir)) / "data/tutorial.dat";
    // The data file in the test's resource folder is a link. Its target is kept so that the link
    // can be made again, and removing the link does not touch the real file.
    const fs::path target = fs::read_symlink(file);
    fs::remove(file);
    setupTutorial();
    // Put back right after the reading, since later tests in this process load the same file.
    fs::create_symlink(target, file);
    EXPECT_TRUE(printed("Napotkano problem"));
    EXPECT_TRUE(listaHintow.empty());
    frames(*mainGame, 3);
    EXPECT_FALSE(H::aktTut);
    EXPECT_TRUE(tutorialTreeGuiAllowed()) << "without hint 1 the tree screen can still be left";
}

TEST_F(Tutorial, TreeButtonsWaitForHintOneAndForNoActiveHintButHintFive) {
    // Hint 1 as shipped: it comes up on the tree screen of quest level 1, the level played here.
    loadScript({hint(1, cond("TREE_SCREEN", "1")), waiting(2), waiting(3), waiting(4), waiting(5),
                waiting(6, "\t\tkiller = \"MATCH\"")});
    struct Case {
        const char* what;
        int firstDone;
        int active;  // id of the active hint, 0 none
        bool allowed;
    };
    const Case cases[] = {{"hint 1 not done", 0, 0, false},
                          {"hint 1 done", 1, 0, true},
                          {"hint 5 active", 1, 5, true},
                          {"hint 4 active", 1, 4, false},
                          {"hint 1 active", 0, 1, false},
                          // Left up when its board was quit for the menu: no match can come here.
                          {"a hint ended by a match", 1, 6, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hintAt(0).wykonany = c.firstDone;
        // The active hint is set directly and no frame runs, so each row checks the gate's answer
        // for exactly this state.
        H::aktTut = c.active ? H::getHintById(c.active) : nullptr;
        EXPECT_EQ(tutorialTreeGuiAllowed(), c.allowed);
    }
    H::aktTut = H::getHintById(4);
    tutorialKillActive();
    EXPECT_EQ(hintAt(3).goKill, 1);
}

// A hint 1 that cannot come up in this visit would hold the buttons for good.
TEST_F(Tutorial, TreeButtonsDoNotWaitForAHintOneThatCannotComeUpInThisVisit) {
    // The visit is to the tree of quest level 3, so TREE_SCREEN "3" can hold during it while
    // TREE_SCREEN "1" cannot.
    prof->nrLeveluQuest = 3;
    const std::string never = cond("MAIN_GAME", "999");
    // Needs both this tree and hint 2. Whether hint 1 can come up then depends on hint 2: either
    // it is done already, or its own conditions can be met during this visit.
    const std::string afterTwo = "\t\tconditions = 2\n\t\tcond1 = \"TREE_SCREEN\", \"3\"\n\t\tcond2 = "
                                 "\"HINT_EXECUTED\", \"2\"";
    struct Case {
        const char* what;
        std::string first, second;  // the conditions of hints 1 and 2
        int secondDone;
        bool allowed;
    };
    // The gate asks whether the conditions can still come true here, not whether they hold now. It
    // follows HINT_EXECUTED to the hint named, and a missing hint or a circle counts as
    // impossible. That also keeps two hints waiting for each other from sending the search round
    // forever.
    const Case cases[] = {
        {"another quest level's tree", cond("TREE_SCREEN", "1"), never, 0, true},
        {"this quest level's tree", cond("TREE_SCREEN", "3"), never, 0, false},
        {"the board only", cond("MAIN_GAME", "3"), never, 0, true},
        {"any board", cond("MAIN_GAME_SCREEN"), never, 0, true},
        {"the clock can still pass", cond("TIME_ELAPSED", "999999"), never, 0, false},
        {"an ornament can still be put", cond("PLAYER_TREE_PUT"), never, 0, false},
        {"after a hint of the board", afterTwo, cond("MAIN_GAME", "3"), 0, true},
        {"after a done hint of the board", afterTwo, cond("MAIN_GAME", "3"), 1, false},
        {"after a hint of this tree", afterTwo, cond("TREE_SCREEN", "3"), 0, false},
        {"after a hint that is missing", cond("HINT_EXECUTED", "9"), never, 0, true},
        {"after itself", cond("HINT_EXECUTED", "1"), never, 0, true},
        {"after a hint that waits for it", cond("HINT_EXECUTED", "2"), cond("HINT_EXECUTED", "1"), 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        loadScript({hint(1, c.first), hint(2, c.second)});
        hintAt(1).wykonany = c.secondDone;
        EXPECT_EQ(tutorialTreeGuiAllowed(), c.allowed);
    }
}

// The profile file keeps no hint keys while "data/tutorial.dat" is missing; with the file back,
// the main menu resumes such a quest on its tree screen.
TEST_F(Tutorial, AProfileWithoutHintKeysOnQuestLevelThreeLeavesTheTreeWithPlayForItsBoard) {
    setupTutorial();  // the shipped script
    // The order matters: a new quest starts with its own level number, then the number is set to
    // 3, and the last call makes the board that belongs to it.
    prof->QUEST_startNew();
    prof->nrLeveluQuest = 3;
    prof->QUEST_getLevelAndZestaw();
    ASSERT_TRUE(prof->questLevel);
    const auto flags = profileLinks.hintFlags;
    // Without this link the save writes no hint keys. It is put back straight after, as the
    // loading below needs it again.
    profileLinks.hintFlags = nullptr;
    profileManager->save();
    profileLinks.hintFlags = flags;
    {
        std::ifstream in(plat::toUtf8(prof->url));
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Makes sure the file is what the test is about: a quest is in it and no hint key is.
        ASSERT_NE(text.find("nrLeveluQuest"), std::string::npos);
        ASSERT_EQ(text.find("hint"), std::string::npos);
    }
    // The next start: the script, then the profiles.
    setupTutorial();
    profileManager->loadProfiles();
    ASSERT_TRUE(profileManager->profile);
    // Loading makes the profiles anew, so the pointer taken in SetUp must not be used any longer.
    prof = profileManager->profile.get();
    ASSERT_EQ(prof->nrLeveluQuest, 3);
    // With no key in the file the flag stays 0, as the script gave it. Hint 1 is thus not done on
    // a level whose tree it was not written for.
    ASSERT_EQ(H::getHintById(1)->wykonany, 0);
    UString next;
    ASSERT_TRUE(Control::step(U"RESUME-QUEST", next));
    ASSERT_EQ(plat::toUtf8(next), "TREE-SCREEN");
    gametest::Script s;
    // Ends a tree screen that cannot be left: the script throws after 900 frames and the catch
    // below turns that into a failure instead of a hang.
    s.frameLimit = 900;
    auto playAt = [] {
        // Looked up when the step runs and not when the script is built, as the button's position
        // is right only once the panel has come in.
        auto w = treeScreen->Gui->getItem(U"play");
        plat::headless::mouseMoveVirtual(gametest::winX(w->dim.x), gametest::winY(w->dim.y));
    };
    // Press and release fall in different frames, so the button sees a full click.
    s.at("panel in", [] { return treeScreen->per == 1.f; }, playAt)
        .after(2, "press", [] { plat::headless::mousePress(1); })
        .after(1, "release", [] { plat::headless::mouseRelease(1); });
    s.install();
    try {
        ASSERT_TRUE(Control::step(U"TREE-SCREEN", next));
    } catch (const std::runtime_error& e) {
        ADD_FAILURE() << "PLAY did not leave the tree screen (" << e.what() << ")";
    }
    gametest::Script::uninstall();
    EXPECT_EQ(plat::toUtf8(next), "MAIN-GAME");
    EXPECT_EQ(mainGame->level, prof->questLevel) << "the next board is that of quest level 3";
}

TEST_F(Tutorial, DoneFlagsAreSavedWithTheProfileAndANewQuestShowsEveryHintAgain) {
    setupTutorial();  // the shipped script
    ASSERT_GE(listaHintow.size(), 6u);
    // Alternating flags show that each hint gets back its own value; one value for all would pass
    // even with the flags mixed up.
    for (std::size_t i = 0; i < listaHintow.size(); ++i) hintAt(i).wykonany = i % 2 == 0;
    profileManager->save();
    // As after a restart: the script read anew, then the profile.
    setupTutorial();
    // Reading the script anew gives 0 throughout, so the values found after loadProfile can come
    // only from the profile file.
    for (auto& h : listaHintow) EXPECT_EQ(h->wykonany, 0);
    loadProfile(*prof);
    for (std::size_t i = 0; i < listaHintow.size(); ++i) EXPECT_EQ(hintAt(i).wykonany, i % 2 == 0 ? 1 : 0) << i;
    UString next;
    ASSERT_TRUE(Control::step(U"NEW-QUEST", next));
    for (auto& h : listaHintow) EXPECT_EQ(h->wykonany, 0);
}

// Through the hooks the start-up installed and the dispatcher's own step: a script whose ids
// repeat (the profile's flags go by id, so only the list itself can clear them all).
TEST_F(Tutorial, NewQuestThroughTheDispatcherShowsEveryHintAgainAlsoOfARepeatedId) {
    // The ids are 1, 2, 2, 1, so a reset that looked hints up by id would miss two of the four.
    loadScript({hint(1), hint(2), hint(3, "\t\tid = 2"), hint(4, "\t\tid = 1")});
    for (auto& h : listaHintow) h->wykonany = 1;
    H::aktTut = listaHintow[3];
    UString next;
    ASSERT_TRUE(Control::step(U"NEW-QUEST", next));
    for (std::size_t i = 0; i < listaHintow.size(); ++i) EXPECT_EQ(hintAt(i).wykonany, 0) << "hint at " << i;
    EXPECT_FALSE(H::aktTut) << "the hint up in the old quest would end as done in the new one";
}

TEST_F(Tutorial, TreeKillersEndTheHintOnPickingOrPuttingAnOrnament) {
    struct Case {
        const char* killer;
        // Points at the tree screen's flag for this killer, so one loop body can raise and lower
        // either of them.
        int* event;
    };
    for (Case c : {Case{"PICK", &treeScreen->EVENT_PLAYER_PICKED}, Case{"PLAYER_TREE_PUT", &treeScreen->EVENT_TREE_PUT}}) {
        SCOPED_TRACE(c.killer);
        treeScreen->EVENT_PLAYER_PICKED = treeScreen->EVENT_TREE_PUT = 0;
        loadScript({hint(1, std::string("\t\tkiller = \"") + c.killer + "\"")});
        frames(*treeScreen, 20);
        clickOK(*treeScreen);
        frames(*treeScreen, 20);
        ASSERT_TRUE(H::aktTut) << "OK alone does not end it";
        // Nothing but that move ends it: no OK is offered, and the panel stays to say so.
        EXPECT_EQ(H::aktTut->a, 1.f) << "a click where OK would be hid the panel";
        plat::flip(false);
        _drawTutorial();
        for (const auto& d : plat::headless::currentFrame())
            EXPECT_EQ(d.picture.find("tutorial/ok.png"), std::string::npos) << "an OK that cannot end the hint";
        frame(*mainGame, [] { mainGame->EVENT_MATCH = 1; });
        ASSERT_TRUE(H::aktTut) << "nor does a match";
        *c.event = 1;
        // The flag is raised by hand around this frame, as frame() leaves the tree screen's flags
        // alone. Left up, it would carry over into later frames.
        frame(*treeScreen);
        *c.event = 0;
        // The panel is still visible, so the event starts the fade, and the hint is dropped only
        // when that is over.
        EXPECT_EQ(H::aktTut->goKill, 1);
        frames(*treeScreen, 20);  // the panel fades out
        EXPECT_FALSE(H::aktTut);
    }
}

TEST_F(Tutorial, TreeActionsSetThePlayButtonAndTheProducts) {
    auto play = treeScreen->Gui ? treeScreen->Gui->getItem(U"play") : nullptr;
    ASSERT_TRUE(play);
    // Set to the opposite of what the action asks, so that a 0 afterwards is the action's work.
    treeScreen->productsActive = 1;
    // The first value goes to the button's _v and the second to its _a; giving them as 1 and 0
    // would show a mix-up of the two.
    loadScript({hint(1, "\t\tactions = 2\n\t\taction1 = \"SET_TREE_BUTTON_PLAY_STATE\", \"1\", \"0\""
                        "\n\t\taction2 = \"SET_TREE_PRODUCT_STATE\", \"0\"")});
    frame(*treeScreen);
    EXPECT_EQ(play->_v, 1);
    EXPECT_EQ(play->_a, 0);
    EXPECT_EQ(treeScreen->productsActive, 0);
}

TEST_F(Tutorial, TheTreeScreenRunsTheHooks) {
    loadScript({hint(1, cond("TREE_SCREEN", "1"))});
    ASSERT_TRUE(treeTutorialHooks.update && treeTutorialHooks.draw && treeTutorialHooks.guiAllowed &&
                treeTutorialHooks.killActive);
    // Called directly and not by frame(), so this checks that the installed hook leads to the
    // tutorial's update.
    treeTutorialHooks.update(*treeScreen);
    EXPECT_TRUE(H::aktTut);
    EXPECT_FALSE(treeTutorialHooks.guiAllowed());
    treeTutorialHooks.killActive();
    EXPECT_EQ(H::aktTut->goKill, 1);
}

TEST_F(Tutorial, ResetClearsEveryHintAlsoOfARepeatedIdAndDropsTheOneUp) {
    // The ids are 1, 1, 3: clearing by id would reach the first hint twice and never the second.
    loadScript({hint(1), hint(2, "\t\tid = 1"), hint(3)});
    for (auto& h : listaHintow) h->wykonany = 1;
    H::aktTut = listaHintow[2];
    resetTutorial();
    for (auto& h : listaHintow) EXPECT_EQ(h->wykonany, 0);
    EXPECT_FALSE(H::aktTut) << "else it would end as done in the new quest";
}

}  // namespace
