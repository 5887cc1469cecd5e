// A level made with the editor's own operations, saved, read back by the quest's level reader and
// played on the game screen in relaxed play, each move the one the game's hint offers, to a win.
#include <gtest/gtest.h>

#include <string>

#include "frontend/TEditor.h"
#include "game/GameEnv.h"
#include "match3/TLevelManager.h"
#include "match3/TMainGame.h"
#include "match3/TTileMatch.h"
#include "platform/Headless.h"

namespace {

using gametest::Script;

void clickAt(float x, float y) {
    plat::headless::mouseMoveVirtual(gametest::winX(x), gametest::winY(y));
    plat::headless::mousePress(1);
    plat::headless::mouseRelease(1);
}

TEST(EditorLevel, BuiltInTheEditorAndWonOnTheGameScreenInRelaxedPlay) {
    gametest::startGame();
    TProfile& prof = gametest::profile();
    prof.mode = 1;

    // A designer's level: four kinds, tile makers along the top, three plates, one gold.
    TEditor ed;
    ed.newLevel();
    for (int id = 1; id <= 4; ++id) ed.clickTile(getTileDataById(id));
    ed.setTile(ed.level->cell(8, 2), nullptr, getTileBack(2));
    ed.setTile(ed.level->cell(8, 7), nullptr, getTileBack(2));
    ed.setTile(ed.level->cell(6, 4), nullptr, getTileBack(3));
    ed.randomizeLevel();
    for (int c = 1; c <= 8; ++c) ed.level->tileCreators.push_back(ed.level->cellRef(1, c));
    const std::string path = qmtest::makeTempDir("qm-editor-level-") + "/made.lvl";
    ASSERT_TRUE(ed.saveLevelTo(plat::fromUtf8(path)));

    TLevelRef lv = levelManager->loadLevel(plat::fromUtf8(path));
    ASSERT_TRUE(lv);
    mainGame->setLevel(lv);
    mainGame->setStartData();

    int moves = 0;
    TTileRef second;  // the move's other cell, clicked in the frame after the first
    int still = 0;    // frames the board has been at rest
    Script s;
    s.frameLimit = 60 * 600;
    // Each time the board rests, the hint's move is played as two clicks in two frames.
    s.everyFrame = [&] {
        if (second) {
            clickAt(second->x, second->y);
            second.reset();
            return;
        }
        // A cascade can pause for a frame between two falls: the move waits for a board that
        // has kept still a few frames, or its first click could hit a tile that starts to fall.
        if (mainGame->state != U"NORMAL" || !gametest::boardAtRest(*mainGame->level)) {
            still = 0;
            return;
        }
        if (++still < 5) return;
        const auto& hint = mainGame->tileMatch;
        if (!hint || !hint->tile1 || !hint->tile2) return;
        clickAt(hint->tile1->x, hint->tile1->y);
        second = hint->tile2;
        ++moves;
    };
    s.at("won", [] { return mainGame->state == U"WIN"; }, [] {
        EXPECT_EQ(mainGame->level->win, 1);
        EXPECT_GE(mainGame->gwiazdkiZebrane, 4) << "two plates and a gold plate";
        mainGame->toExit = 1;
    });
    s.install();
    try {
        mainGame->mainLoop();
    } catch (const std::exception& e) {
        int plates = 0;
        for (int r = 0; r < lv->rows; ++r)
            for (int c = 0; c < lv->cols; ++c) plates += lv->cell(r, c)->matches;
        ADD_FAILURE() << e.what() << ": " << moves << " moves, " << plates << " plate layers left";
    }
    Script::uninstall();
    EXPECT_TRUE(s.finished()) << "stopped at: " << s.pending() << " after " << moves << " moves";
    EXPECT_EQ(mainGame->level->czas, mainGame->level->maxCzas) << "no clock in relaxed play";
}

}  // namespace
