// Level files: boards read and written back, a level in progress round-tripped, bad sizes,
// cells and tile creators outside the board, the forced ring, and the layout and cell pitch.
#include "BoardFixture.h"

#include "framework/TKVTFile.h"
#include "platform/Files.h"
#include "support/TestEnv.h"

namespace m3test {
namespace {

class LevelFileTest : public BoardTest {
protected:
    std::string dir;
    void SetUp() override {
        BoardTest::SetUp();
        dir = qmtest::makeTempDir("qm-lvl-");
    }
    UString path(const char* name) const { return plat::fromUtf8(dir + "/" + name); }

    // The header as the level loaders read it, then the board.
    std::shared_ptr<TLevel> read(const UString& p) {
        TKVTFile f = loadKVTFile(p);
        auto l = std::make_shared<TLevel>();
        l->typ = plat::upper(f.getString(U"level::typ"));
        l->TLevelData::url = f.getString(U"level::url");
        l->id = f.getInt(U"level::id");
        // The result is not passed on. A refused file shows up only as a level with rows and cols
        // at 0, so a caller should assert the size before it touches any cell.
        _loadMatch3Level(f, *l);
        return l;
    }
    std::shared_ptr<TLevel> readText(const UString& text) {
        TKVTFile f;
        f.loadFromText(text);
        auto l = std::make_shared<TLevel>();
        _loadMatch3Level(f, *l);
        return l;
    }
    // A level file text of rows x cols: back 1 inside, 0 on the ring, kind 5 everywhere.
    static UString levelText(int rows, int cols, const UString& extra = U"") {
        // Row names count from 1 while cells count from 0, so row3 fills the cells [2, c]. Text
        // given in extra goes between the header values and the Field group, so it must be whole
        // lines, each with its own line end.
        UString t = U"level {\n\trows = " + plat::intToText(rows) + U"\n\tcols = " + plat::intToText(cols) +
                    U"\n\tbackground = 1\n\tavailableTiles = \"5 6\"\n" + extra + U"\tField {\n";
        for (int r = 1; r <= rows; ++r) {
            t += U"\t\trow" + plat::intToText(r) + U" = ";
            for (int c = 0; c < cols; ++c) {
                const bool ring = r == 1 || r == rows || c == 0 || c == cols - 1;
                t += (c ? U", " : U"") + UString(ring ? U"0" : U"1");
            }
            t += U"\n";
        }
        t += U"\t}\n\tTiles {\n";
        for (int r = 1; r <= rows; ++r) {
            t += U"\t\trow" + plat::intToText(r) + U" = ";
            // The ring gets kind 5 as well. A ring cell found without a tile after loading was
            // therefore emptied by the loader, not by the text.
            for (int c = 0; c < cols; ++c) t += (c ? U", " : U"") + UString(U"5");
            t += U"\n";
        }
        t += U"\t}\n}\n";
        return t;
    }
};

TEST_F(LevelFileTest, LevelInProgressRoundTrips) {
    auto m = checkerMap(9, 8);
    m[4][3] = '.';
    m[2][5] = 'H';
    auto a = makeBoard(m);
    a->id = 7;
    a->czas = 75;
    a->maxCzas = 120;
    a->starsCollected = 3;
    a->scoreCollected = 250;
    a->backGround = getBackGroundById(1);
    // The order 3, 1, 5 is not sorted, and neither are the creator columns 2, 5, 3 below, so a
    // save or load that sorted or regrouped them would be noticed.
    a->availableTiles = {getTileDataById(3), getTileDataById(1), getTileDataById(5)};
    a->availableBonuses = {getBonusDataById(101), getBonusDataById(104)};
    a->tileCreators = {a->cellRef(1, 2), a->cellRef(1, 5), a->cellRef(1, 3)};
    a->cell(3, 3)->_lancuch = 2;
    a->cell(6, 6)->_lancuch = 1;
    setPlate(*a, 5, 2, 2);
    a->cell(6, 2)->tileBack = getTileBack(2);  // a gold plate hit once shows purple
    a->cell(6, 2)->matches = 2;
    ASSERT_TRUE(a->save(path("progress.lvl")));
    // save changes the level it writes: the default name is stored back in musicID, which is why
    // it is checked on a and not only on b.
    EXPECT_EQ(a->musicID, U"game1") << "empty music is written as game1";

    const std::string text = plat::toUtf8(*plat::loadText(path("progress.lvl")));
    EXPECT_NE(text.find("QUEST-7"), std::string::npos);
    EXPECT_NE(text.find("3 1 5"), std::string::npos);

    auto b = read(path("progress.lvl"));
    EXPECT_EQ(b->typ, U"MATCH-3");
    EXPECT_EQ(b->id, 0) << "QUEST-7 reads back as 0";
    ASSERT_EQ(b->rows, 9);
    ASSERT_EQ(b->cols, 8);
    EXPECT_EQ(b->czas, 75);
    EXPECT_EQ(b->maxCzas, 120);
    EXPECT_EQ(b->starsCollected, 3);
    EXPECT_EQ(b->scoreCollected, 250);
    EXPECT_EQ(b->musicID, U"game1");
    EXPECT_EQ(b->backGround, getBackGroundById(1));
    ASSERT_EQ(b->availableTiles.size(), 3u);
    EXPECT_EQ(b->availableTiles[0]->id, 3);
    EXPECT_EQ(b->availableTiles[1]->id, 1);
    EXPECT_EQ(b->availableTiles[2]->id, 5);
    ASSERT_EQ(b->availableBonuses.size(), 2u);
    EXPECT_EQ(b->availableBonuses[1]->id, 104);
    ASSERT_EQ(b->tileCreators.size(), 3u);
    EXPECT_EQ(b->tileCreators[1].get(), b->cell(1, 5));
    EXPECT_EQ(b->tileCreators[2].get(), b->cell(1, 3));
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 8; ++c) {
            TTile* x = a->cell(r, c);
            TTile* y = b->cell(r, c);
            ASSERT_TRUE(y);
            EXPECT_EQ(x->kindId(), y->kindId()) << r << "," << c;
            EXPECT_EQ(x->available, y->available) << r << "," << c;
            EXPECT_EQ(x->_lancuch, y->_lancuch) << r << "," << c;
            EXPECT_EQ(x->tileBack ? x->tileBack->id : 0, y->tileBack ? y->tileBack->id : 0) << r << "," << c;
            EXPECT_EQ(y->_parent.lock(), b);
        }
    // The saved cell held matches 2 with back 2. The count read back is 1, the same as for the
    // plain purple plate at [5, 2]: it follows the back, so a hit still fading at save time counts
    // as done.
    EXPECT_EQ(b->cell(6, 2)->matches, 1);
    EXPECT_EQ(b->cell(5, 2)->matches, 1);
}

TEST_F(LevelFileTest, HeaderOnlyForOtherTypesAndStageIds) {
    auto a = makeBoard(checkerMap(5, 5));
    a->typ = U"HIDDEN-OBJECT";
    a->id = 7;
    ASSERT_TRUE(a->save(path("h.lvl")));
    const std::string text = plat::toUtf8(*plat::loadText(path("h.lvl")));
    EXPECT_NE(text.find("STAGE-7"), std::string::npos);
    EXPECT_EQ(text.find("rows"), std::string::npos);
}

TEST_F(LevelFileTest, SizesOutsideThreeToFiftyTwoAreRefusedWithAMessage) {
    struct Case {
        // Apart from 0 x 0, each refused case has one bad side and one good one, so the row and
        // column limits are tested separately. 3 and 52 are the outermost accepted values.
        int rows, cols;
        bool ok;
    } cases[] = {{2, 10, false}, {10, 2, false}, {53, 10, false}, {10, 60, false}, {0, 0, false},
                 {-4, 8, false}, {3, 3, true},   {52, 52, true},   {10, 10, true}};
    for (const auto& k : cases) {
        // Message records pile up across cases. Without this the second refused size would count
        // two boxes instead of one.
        plat::headless::clearRecords();
        TKVTFile f;
        // The text needs at least one row and column, so the real numbers are set afterwards. For
        // -4 x 8 the file holds one row of eight values under a header saying rows = -4.
        f.loadFromText(levelText(std::max(k.rows, 1), std::max(k.cols, 1)));
        f.setFloat(U"level::rows", static_cast<float>(k.rows));
        f.setFloat(U"level::cols", static_cast<float>(k.cols));
        auto l = std::make_shared<TLevel>();
        EXPECT_EQ(_loadMatch3Level(f, *l), k.ok) << k.rows << "x" << k.cols;
        if (k.ok) {
            EXPECT_EQ(l->rows, k.rows);
            EXPECT_TRUE(plat::headless::messageBoxes().empty());
        } else {
            EXPECT_EQ(l->rows, 0);
            EXPECT_EQ(l->cols, 0);
            ASSERT_EQ(plat::headless::messageBoxes().size(), 1u) << k.rows << "x" << k.cols;
            l->update();  // an empty board plays nothing and breaks nothing
        }
    }
}

TEST_F(LevelFileTest, CreatorsOutsideTheBoardAreDroppedAndTheRingIsForcedUnavailable) {
    // On a 6 x 6 board tileC2 has its row too high, tileC3 a negative row and tileC4 its column
    // too high. The two that remain close up, so tileC5 becomes entry 1 of the list.
    const UString creators =
        U"\ttileCreators = 5\n\ttileC1 = 1, 3\n\ttileC2 = 12, 3\n\ttileC3 = -1, 2\n\ttileC4 = 3, 99\n\ttileC5 = 1, 4\n";
    TKVTFile f;
    f.loadFromText(levelText(6, 6, creators));
    // Make the ring playable, with a plate and a chain on it.
    f.setFloat(U"level::Field::row1", 3.f, 2);
    // The last argument is a zero-based value index: row3 with index 5 is cell [2, 5] on the right
    // edge, and row1 with index 2 is [0, 2] on the top edge.
    f.setFloat(U"level::Field::row3", 1.f, 5);
    f.setFloat(U"level::chaines::row1", 1.f, 2);
    auto l = std::make_shared<TLevel>();
    ASSERT_TRUE(_loadMatch3Level(f, *l));
    ASSERT_EQ(l->tileCreators.size(), 2u);
    EXPECT_EQ(l->tileCreators[0].get(), l->cell(1, 3));
    EXPECT_EQ(l->tileCreators[1].get(), l->cell(1, 4));
    for (int i = 0; i < 6; ++i)
        for (TTile* t : {l->cell(0, i), l->cell(5, i), l->cell(i, 0), l->cell(i, 5)}) {
            EXPECT_EQ(t->available, 0);
            EXPECT_EQ(t->td, nullptr);
            EXPECT_EQ(t->_lancuch, 0);
            EXPECT_TRUE(!t->tileBack || t->tileBack->id <= 1);
        }
    EXPECT_EQ(l->cell(2, 2)->kindId(), 5);
    EXPECT_EQ(l->cell(6, 6), nullptr) << "nothing outside rows x cols";
    // Back 3 was asked for at [0, 2]. If its layers had survived, win would stay 0 for good,
    // because a ring cell holds no tile that could be matched.
    l->_updateTilesWin();
    EXPECT_EQ(l->win, 1) << "the forced ring holds no plate";
}

TEST_F(LevelFileTest, FileDetailsBackZeroWinsUnknownIdsShortRowsAndBackgrounds) {
    UString text = levelText(5, 5);
    TKVTFile f;
    f.loadFromText(text);
    f.setFloat(U"level::Field::row3", 0.f, 2);  // an unplayable cell inside
    f.setFloat(U"level::Tiles::row3", 4.f, 2);
    f.setString(U"level::availableTiles", U"5 77 6");
    f.setString(U"level::availableBonuses", U"101 199 104");
    f.setFloat(U"level::background", 9.f);
    // The path must lead to the group holding the row entries, although it says tiles for Tiles
    // and ends in x, an entry the text does not have.
    TKVTGroup* tiles = f.getGroup(rozbijTekst(U"level::tiles::x", U"::"));
    ASSERT_TRUE(tiles);
    tiles->getEntry(U"row2")->_value.resize(2);  // a row with fewer values than columns
    plat::headless::clearRecords();
    auto l = std::make_shared<TLevel>();
    ASSERT_TRUE(_loadMatch3Level(f, *l));
    EXPECT_EQ(l->cell(2, 2)->available, 0);
    EXPECT_EQ(l->cell(2, 2)->td, nullptr) << "back id 0 wins over the tile id";
    ASSERT_EQ(l->availableTiles.size(), 3u);
    // The list keeps its length and positions, so code drawing from availableTiles has to expect a
    // null entry. Bonus lists differ: 101 and 104 close up to two entries.
    EXPECT_EQ(l->availableTiles[1], nullptr) << "unknown kinds stay as empty entries";
    ASSERT_EQ(l->availableBonuses.size(), 2u) << "unknown bonuses are dropped";
    EXPECT_EQ(l->cell(1, 2)->td, nullptr) << "missing values read 0";
    EXPECT_EQ(l->cell(1, 1)->kindId(), 5);
    ASSERT_EQ(plat::headless::messageBoxes().size(), 1u);
    EXPECT_EQ(plat::headless::messageBoxes()[0], U"Nie znalazlem tla: 9");
    EXPECT_EQ(l->backGround, nullptr);
    EXPECT_EQ(l->backGroundId, 9);
}

TEST_F(LevelFileTest, LayoutCentresTheBoardAndTakesThePitchFromTileKindOne) {
    auto l = makeBoard(checkerMap(10, 10));
    EXPECT_EQ(TLevel::tileW, 42.f) << "kind 1 has no picture: the standard cell";
    // The width is 9 x 42, from the first column's centre to the last one's, while the height is
    // 10 x 42, one pitch per row. With the centre at 400, 340 that gives 400 - 189 = 211 and 340 -
    // 210 = 130.
    EXPECT_EQ(l->levelW, 378.f);
    EXPECT_EQ(l->levelH, 420.f);
    EXPECT_EQ(l->levelX, 211.f);
    EXPECT_EQ(l->levelY, 130.f);
    TTile* a = l->cell(0, 0);
    EXPECT_EQ(a->x, 211.f);
    EXPECT_EQ(a->y, 130.f);
    EXPECT_EQ(a->x1, 190.f);
    EXPECT_EQ(a->x2, 232.f);
    EXPECT_EQ(a->y1, 109.f);
    EXPECT_EQ(a->y2, 151.f);
    EXPECT_EQ(l->cell(9, 9)->x, 589.f);
    EXPECT_EQ(l->cell(9, 9)->y, 508.f);
    const float x00 = a->x;
    l->countMaths(0, 0);
    EXPECT_EQ(a->x, x00) << "the anchor does not move the board";
    EXPECT_EQ(l->mX, 0.f);

    plat::Pixmap pm;
    pm.w = pm.h = 50;
    pm.rgba.assign(2500, 0xffffffffu);
    getTileDataById(1)->img[2] = plat::pictureFromPixmap(pm);
    l->countMaths(200, 120);
    EXPECT_EQ(TLevel::tileW, 50.f);
    EXPECT_EQ(TLevel::tileH, 50.f);

    tilesData = std::make_unique<plat::ObjList<TTileData>>();  // no kind 1 at all
    l->countMaths(200, 120);
    EXPECT_EQ(TLevel::tileW, 42.f);
    EXPECT_EQ(TLevel::tileH, 42.f);
}

}  // namespace
}  // namespace m3test
