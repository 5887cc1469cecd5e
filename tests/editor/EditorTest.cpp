// The level editor without a window: the board growing and trimming round painted backs, the
// palettes and tools, mirroring, and level files saved, read back and refused.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "frontend/TEditor.h"
#include "framework/TKVTFile.h"
#include "framework/TMouse.h"
#include "match3/BoardFixture.h"
#include "match3/TLevelManager.h"
#include "platform/Files.h"
#include "support/TestEnv.h"

namespace {

class EditorTest : public ::testing::Test {
protected:
    TEditor ed;
    void SetUp() override {
        plat::headless::enable();
        plat::headless::setClock(100000);
        plat::seedRnd(7);
        TLevel::mainX = 312.f;
        TLevel::mainY = 320.f;
        TLevel::maxTileW = TLevel::maxTileH = 64.f;
        m3test::makeCatalogue();
        resetFlyingTiles();
        mouse = std::make_unique<TMouse>();
        ed.TileW = ed.TileH = 40.f;
        ed.newLevel();
    }
    void TearDown() override { mouse.reset(); }

    TLevel& lv() { return *ed.level; }
    int back(int r, int c) { return lv().cell(r, c)->tileBack ? lv().cell(r, c)->tileBack->id : -1; }
    // Paints back id b on [r, c] as a click with the back tool would.
    void paintBack(int r, int c, int b) { ed.setTile(lv().cell(r, c), nullptr, getTileBack(b)); }
    // A left click of the mouse on [r, c] with the current tool, through the editor's frame steps.
    void clickCell(int r, int c, bool right = false) {
        TTile* t = lv().cell(r, c);
        mouse->x = static_cast<int>(t->x);
        mouse->y = static_cast<int>(t->y);
        mouse->leftPressed = right ? 0 : 1;
        mouse->rightPressed = right ? 1 : 0;
        ed._updateLevel();
        ed._updateRandom();
        ed._updateChaines();
        ed._updateTileGenerators();
        ed._updateBonusy();
        ed._controlEDITION();
        mouse->leftPressed = mouse->rightPressed = 0;
    }
    // Every cell of the board knows it, and the cells lie at their own row and column.
    void expectConsistent() {
        for (int r = 0; r < TLevel::MAX_FIELD; ++r)
            for (int c = 0; c < TLevel::MAX_FIELD; ++c) {
                TTile* t = lv().cell(r, c);
                if (r < lv().rows && c < lv().cols) {
                    ASSERT_TRUE(t) << r << "," << c;
                    EXPECT_EQ(t->_parent.lock().get(), &lv());
                    EXPECT_EQ(t->row(), r);
                    EXPECT_EQ(t->col(), c);
                } else {
                    EXPECT_FALSE(t) << "cell beyond the board at " << r << "," << c;
                }
            }
    }
};

TEST_F(EditorTest, NewLevelIsEightByEightInsideARing) {
    EXPECT_EQ(lv().rows, 10);
    EXPECT_EQ(lv().cols, 10);
    EXPECT_EQ(lv().czas, 360);
    EXPECT_EQ(lv().maxCzas, 360);
    EXPECT_EQ(lv().backGroundId, 1);
    EXPECT_EQ(lv().typ, U"MATCH-3");
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            const bool ring = r == 0 || c == 0 || r == 9 || c == 9;
            EXPECT_EQ(back(r, c), ring ? 0 : 1);
            EXPECT_EQ(lv().cell(r, c)->available, ring ? 0 : 1);
        }
    EXPECT_EQ(createLevel(3, 12, 0, 0)->rows, 10);
    EXPECT_EQ(createLevel(9, 12, 0, 0)->rows, 11);
    EXPECT_EQ(createLevel(9, 12, 0, 0)->cols, 14);
}

// Painting a back on a ring cell grows the board on that cell's sides only.
TEST_F(EditorTest, PaintingTheRingGrowsTheBoardAtThatEdge) {
    struct Case {
        int r, c;
        int rows, cols;  // after
        int nr, nc;      // where the painted cell is then
    } cases[] = {
        {0, 0, 11, 11, 1, 1}, {0, 9, 11, 11, 1, 9}, {0, 4, 11, 10, 1, 4}, {9, 0, 11, 11, 9, 1},
        {9, 9, 11, 11, 9, 9}, {9, 4, 11, 10, 9, 4}, {4, 0, 10, 11, 4, 1}, {4, 9, 10, 11, 4, 9},
        {4, 4, 10, 10, 4, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << k.r << "," << k.c);
        ed.newLevel();
        TTile* painted = lv().cell(k.r, k.c);
        paintBack(k.r, k.c, 2);
        EXPECT_EQ(lv().rows, k.rows);
        EXPECT_EQ(lv().cols, k.cols);
        EXPECT_EQ(lv().cell(k.nr, k.nc), painted);
        EXPECT_EQ(back(k.nr, k.nc), 2);
        EXPECT_EQ(painted->available, 1);
        expectConsistent();
        // The new outer lines are unplayable.
        for (int c = 0; c < lv().cols; ++c) EXPECT_EQ(lv().cell(0, c)->available, 0);
        for (int r = 0; r < lv().rows; ++r) EXPECT_EQ(lv().cell(r, 0)->available, 0);
    }
}

TEST_F(EditorTest, GrowingStopsAtTwentyAndTrimmingAtSix) {
    // Painting on the right ring again and again: the board never exceeds 20 columns.
    for (int i = 0; i < 30; ++i) paintBack(4, lv().cols - 1, 1);
    EXPECT_EQ(lv().cols, TLevel::EDITOR_MAX_SIDE);
    EXPECT_EQ(back(4, lv().cols - 1), 0) << "at the limit the ring takes no back";
    for (int i = 0; i < 30; ++i) paintBack(lv().rows - 1, 4, 1);
    EXPECT_EQ(lv().rows, TLevel::EDITOR_MAX_SIDE);
    expectConsistent();

    // Clearing every cell trims the board down to 6 x 6 and no further.
    for (int r = 0; r < lv().rows; ++r)
        for (int c = 0; c < lv().cols; ++c) lv().cell(r, c)->tileBack = getTileBack(0);
    paintBack(5, 5, 0);
    EXPECT_EQ(lv().rows, TLevel::EDITOR_MIN_SIDE);
    EXPECT_EQ(lv().cols, TLevel::EDITOR_MIN_SIDE);
    paintBack(2, 2, 0);
    EXPECT_EQ(lv().rows, TLevel::EDITOR_MIN_SIDE);
    expectConsistent();
}

// At 20 cells a side the board cannot grow, so a ring cell takes no back (the level reader
// would clear it): the paint does nothing and the bar says why. What the editor then shows is
// what the game reads from the saved file.
TEST_F(EditorTest, AtTheLimitTheRingTakesNoBackAndTheSavedBoardIsTheShownOne) {
    for (int i = 0; i < 30; ++i) paintBack(4, lv().cols - 1, 1);
    ASSERT_EQ(lv().cols, TLevel::EDITOR_MAX_SIDE);
    const int right = lv().cols - 1;
    ed.message.clear();
    paintBack(5, right, 2);
    EXPECT_EQ(back(5, right), 0);
    EXPECT_NE(ed.message.find(U"limit of 20"), UString::npos) << plat::toUtf8(ed.message);
    // A tile and a star on that cell stay off it too (the panel hidden, so the cell is clicked).
    ed.panelVisible = 0;
    ed.clickedTd = getTileDataById(1);
    clickCell(5, right);
    ed.setType(5);
    ed.clickedTd = getBonusDataById(103);
    clickCell(5, right);
    EXPECT_EQ(lv().cell(5, right)->kindId(), 0);
    // A corner whose other side could still grow takes nothing either; inner cells still paint,
    // and so does the ring on a side that can grow.
    const int rows = lv().rows;
    paintBack(0, right, 2);
    EXPECT_EQ(lv().rows, rows);
    EXPECT_EQ(back(0, right), 0);
    paintBack(3, right - 1, 3);
    EXPECT_EQ(back(3, right - 1), 3);
    paintBack(0, 4, 2);
    EXPECT_EQ(lv().rows, rows + 1);
    EXPECT_EQ(back(1, 4), 2);

    const std::string path = qmtest::makeTempDir("qm-editor-") + "/limit.lvl";
    ASSERT_TRUE(ed.saveLevelTo(plat::fromUtf8(path)));
    TKVTFile f = loadKVTFile(plat::fromUtf8(path));
    const TLevelRef read = TLevelManager::loadLevelFrom(f);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->rows, lv().rows);
    ASSERT_EQ(read->cols, lv().cols);
    for (int r = 0; r < lv().rows; ++r)
        for (int c = 0; c < lv().cols; ++c) {
            const TTile* t = read->cell(r, c);
            EXPECT_EQ(t->tileBack ? t->tileBack->id : -1, back(r, c)) << r << "," << c;
            EXPECT_EQ(t->kindId(), lv().cell(r, c)->kindId()) << r << "," << c;
        }
}

TEST_F(EditorTest, TrimmingDropsEmptyOuterLinesSideBySide) {
    // Emptying the inner column next to the left ring drops one column; the ring stays.
    for (int r = 1; r < 9; ++r) paintBack(r, 1, 0);
    EXPECT_EQ(lv().cols, 9);
    EXPECT_EQ(lv().rows, 10);
    EXPECT_EQ(back(4, 1), 1);
    // A left side still holding a plain cell keeps its columns; the top, once empty, trims.
    for (int c = 1; c < 8; ++c) paintBack(1, c, 0);
    EXPECT_EQ(lv().rows, 9);
    EXPECT_EQ(lv().cols, 9);
    expectConsistent();
}

TEST_F(EditorTest, TrimmingDropsTheTileCreatorsOfDroppedCells) {
    lv().tileCreators.push_back(lv().cellRef(4, 1));
    lv().tileCreators.push_back(lv().cellRef(4, 5));
    for (int r = 1; r < 9; ++r) paintBack(r, 1, 0);
    ASSERT_EQ(lv().tileCreators.size(), 2u) << "column 1 became the ring; its cell is kept";
    for (int r = 1; r < 9; ++r) paintBack(r, 1, 0);  // the former column 2
    EXPECT_EQ(lv().cols, 8);
    EXPECT_EQ(lv().tileCreators.size(), 1u);
    EXPECT_EQ(lv().tileCreators[0]->col(), 3);
}

TEST_F(EditorTest, PaletteAndToolsPaintTheBoard) {
    const TTileDataRef k1 = getTileDataById(1), k2 = getTileDataById(2);
    // A kind clicked twice in the palette is offered, then not.
    ed.clickTile(k1);
    EXPECT_EQ(lv().availableTiles, std::vector<TTileDataRef>{k1});
    ed.clickTile(k1);
    EXPECT_TRUE(lv().availableTiles.empty());
    // The selected kind paints; painting it adds it to the kinds on offer.
    ed.clickTile(k2);
    ed.clickTile(k2);
    ed.clickedTd = k2;
    clickCell(3, 3);
    EXPECT_EQ(lv().cell(3, 3)->kindId(), 2);
    EXPECT_EQ(lv().availableTiles, std::vector<TTileDataRef>{k2});
    // A right click clears the kind whatever the tool.
    ed.setType(3);
    clickCell(3, 3, true);
    EXPECT_EQ(lv().cell(3, 3)->kindId(), 0);
    // Chains: 1, 2, then none; not on the ring.
    for (int want : {1, 2, 0}) {
        clickCell(4, 4);
        EXPECT_EQ(lv().cell(4, 4)->_lancuch, want);
    }
    clickCell(0, 4);
    EXPECT_EQ(lv().cell(0, 4)->_lancuch, 0);
    // Tile creators toggle.
    ed.setType(4);
    clickCell(1, 2);
    ASSERT_EQ(lv().tileCreators.size(), 1u);
    EXPECT_EQ(lv().tileCreators[0].get(), lv().cell(1, 2));
    clickCell(1, 2);
    EXPECT_TRUE(lv().tileCreators.empty());
    // Random tiles come from the kinds on offer, only on playable cells.
    ed.setType(2);
    clickCell(5, 5);
    EXPECT_EQ(lv().cell(5, 5)->kindId(), 2);
    clickCell(0, 5);
    EXPECT_EQ(lv().cell(0, 5)->kindId(), 0);
    // A bonus kind selected from its palette paints its cell and joins the bonuses on offer.
    ed.setType(5);
    ed.clickedTd = getBonusDataById(103);
    clickCell(6, 6);
    EXPECT_EQ(lv().cell(6, 6)->kindId(), 103);
    EXPECT_EQ(lv().availableBonuses, std::vector<TTileDataRef>{getBonusDataById(103)});
    // Back 0 painted on a cell takes its kind and makes it unplayable.
    paintBack(5, 5, 0);
    EXPECT_EQ(lv().cell(5, 5)->kindId(), 0);
    EXPECT_EQ(lv().cell(5, 5)->available, 0);
}

TEST_F(EditorTest, ClicksBeyondTheBoardOrUnderThePanelPaintNothing) {
    ed.clickedTd = getTileDataById(1);
    mouse->x = 900;  // under the side panel
    mouse->y = 300;
    mouse->leftPressed = 1;
    ed._updateLevel();
    ed._controlEDITION();
    mouse->x = 5;  // left of the board
    ed._updateLevel();
    ed._controlEDITION();
    for (int r = 0; r < lv().rows; ++r)
        for (int c = 0; c < lv().cols; ++c) EXPECT_EQ(lv().cell(r, c)->kindId(), 0);
}

TEST_F(EditorTest, StarsOnTheBoardMirrorAndClear) {
    paintBack(1, 1, 2);
    paintBack(1, 2, 2);
    paintBack(2, 1, 2);
    paintBack(3, 3, 3);
    paintBack(3, 4, 3);
    EXPECT_EQ(ed.policzKase(), 7);
    lv().cell(2, 3)->td = getTileDataById(4);
    ed.flipVertical();  // left to right
    EXPECT_EQ(back(1, 8), 2);
    EXPECT_EQ(lv().cell(2, 6)->kindId(), 4);
    expectConsistent();
    ed.flipHorizontal();  // top to bottom
    EXPECT_EQ(back(8, 8), 2);
    EXPECT_EQ(lv().cell(7, 6)->kindId(), 4);
    expectConsistent();
    EXPECT_EQ(ed.policzKase(), 7);
    ed.clearTiles();
    EXPECT_EQ(lv().cell(7, 6)->kindId(), 0);
}

std::string readAll(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST_F(EditorTest, SavedLevelReadsBackWithTheGamesReaderAndSavesTheSameBytes) {
    const std::string dir = qmtest::makeTempDir("qm-editor-");
    ed.clickTile(getTileDataById(1));
    ed.clickTile(getTileDataById(3));
    paintBack(0, 4, 2);  // grows the board upward
    ed.randomizeLevel();
    lv().cell(5, 5)->_lancuch = 2;
    lv().tileCreators.push_back(lv().cellRef(1, 3));
    lv().availableBonuses.push_back(getBonusDataById(101));
    const std::string a = dir + "/a.lvl", b = dir + "/b.lvl";
    ASSERT_TRUE(ed.saveLevelTo(plat::fromUtf8(a)));
    TKVTFile fa = loadKVTFile(plat::fromUtf8(a));
    TLevelRef back = TLevelManager::loadLevelFrom(fa);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rows, 11);
    EXPECT_EQ(back->cols, 10);
    EXPECT_EQ(back->cell(5, 5)->_lancuch, 2);
    ASSERT_EQ(back->tileCreators.size(), 1u);
    ASSERT_TRUE(back->save(plat::fromUtf8(b)));
    EXPECT_EQ(readAll(a), readAll(b));
    // Opened in the editor, the same file saves the same bytes again.
    TEditor other;
    ASSERT_TRUE(other.openLevelFrom(plat::fromUtf8(a)));
    ASSERT_TRUE(other.saveLevelTo(plat::fromUtf8(b)));
    EXPECT_EQ(readAll(a), readAll(b));
}

TEST_F(EditorTest, ForeignOrDamagedFilesAreRefusedAndTheBoardIsKept) {
    const std::string dir = qmtest::makeTempDir("qm-editor-");
    paintBack(4, 0, 2);
    const TLevel* before = ed.level.get();
    const int cols = lv().cols;
    const std::pair<const char*, const char*> files[] = {
        {"notes.txt", "a shopping list\n"},
        {"settings.dat", "settings\n{\n\tfullScreen = 1\n}\n\n"},
        {"huge.lvl", "level\n{\n\ttyp = \"MATCH-3\"\n\trows = 90\n\tcols = 90\n}\n\n"},
        {"empty.lvl", ""},
    };
    for (auto [name, text] : files) {
        SCOPED_TRACE(name);
        const std::string p = dir + "/" + name;
        std::ofstream(p, std::ios::binary) << text;
        EXPECT_FALSE(ed.openLevelFrom(plat::fromUtf8(p)));
        EXPECT_EQ(ed.level.get(), before);
        EXPECT_EQ(lv().cols, cols);
        EXPECT_FALSE(ed.message.empty());
    }
    EXPECT_FALSE(ed.openLevelFrom(plat::fromUtf8(dir + "/missing.lvl")));
    EXPECT_FALSE(ed.openLevelFrom(plat::fromUtf8(dir)));
    EXPECT_EQ(ed.level.get(), before);
}

}  // namespace
