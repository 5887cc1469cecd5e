// Flights, falls and slides, tile creators and chained cells.
#include "BoardFixture.h"

namespace m3test {
namespace {

// Follows tiles through flights, falls, slides and creators, counting passes on boards with chosen
// gaps. Some tests call a flight's own update, so the rest of the board stands still; others use
// pass, in which the board starts flights and also moves them. At delta 1 a flight lands in its
// sixth update. The pass that starts a fall already gives the first update, so the tile lands five
// passes later, and until then its target cell still reads as empty.
class GravityTest : public BoardTest {};

TEST_F(GravityTest, GravityFlightReachesItsTargetInTheFifthUpdateAndLandsInTheSixth) {
    auto m = checkerMap(8, 8);
    m[5][3] = '.';
    use(makeBoard(m));
    // The kind is noted now because the landing empties the source cell.
    const int k = kind(4, 3);
    auto f = lv->moveTile(at(4, 3), at(5, 3), 0);
    ASSERT_TRUE(f);
    EXPECT_EQ(snd->countPrefix(U"fly"), 1);
    for (int i = 1; i <= 5; ++i) {
        f->update();
        EXPECT_EQ(kind(5, 3), 0) << "update " << i;
    }
    // After five updates the tile is at its target on screen, but the cell receives it only in the
    // next update.
    EXPECT_EQ(f->per, 1.f);
    EXPECT_FLOAT_EQ(f->y, at(5, 3)->y);
    f->update();
    EXPECT_EQ(kind(5, 3), k);
    EXPECT_EQ(kind(4, 3), 0);
    EXPECT_FALSE(flyingTilesList().contains(f));
    EXPECT_EQ(at(4, 3)->_flyingTile, nullptr);
}

TEST_F(GravityTest, FlightStepsScaleWithAnUnlimitedDelta) {
    // An update covers a fifth of the way times delta, capped at the target, and one more update
    // lands the tile. Delta 0.5 needs 10 + 1 = 11 updates; 5 and 300 both arrive in the first and
    // land in the second.
    struct Case {
        float delta;
        int landsIn;
    } cases[] = {{1.f, 6}, {0.5f, 11}, {5.f, 2}, {300.f, 2}};
    for (const auto& k : cases) {
        SetUp();
        auto m = checkerMap(8, 8);
        m[5][3] = '.';
        use(makeBoard(m));
        // SetUp resets delta to 1, so the case's value has to be set after it.
        delta = k.delta;
        auto f = lv->moveTile(at(4, 3), at(5, 3), 0);
        int updates = 0;
        while (kind(5, 3) == 0 && updates < 100) {
            f->update();
            ++updates;
        }
        EXPECT_EQ(updates, k.landsIn) << "delta " << k.delta;
        TearDown();
    }
}

TEST_F(GravityTest, ColumnClosesAGapOneTileAtATimeLowestFirstEverySixFrames) {
    auto m = checkerMap(8, 8);
    m[6][2] = '.';
    use(makeBoard(m));
    std::vector<int> before;
    // Entry i is the kind of row i + 1, so before[4] comes from [5, 2] and before[3] from [4, 2].
    for (int r = 1; r <= 5; ++r) before.push_back(kind(r, 2));
    // Frame 1 starts the flight of [5, 2] and gives it its first update; it lands in frame 6.
    pass(5);
    EXPECT_EQ(kind(6, 2), 0);
    pass(1);
    EXPECT_EQ(kind(6, 2), before[4]);
    EXPECT_EQ(kind(5, 2), 0);
    pass(6);
    EXPECT_EQ(kind(5, 2), before[3]);
    EXPECT_EQ(kind(4, 2), 0);
}

TEST_F(GravityTest, ErasedRunIsRefilledFrameByFrame) {
    auto m = checkerMap(8, 8);
    m[4][2] = m[4][3] = m[4][4] = '1';
    use(makeBoard(m));
    // Kind 2 appears nowhere on the map, so finding it later proves that a creator made the tile.
    lv->availableTiles = {getTileDataById(2)};
    for (int c = 1; c <= 6; ++c) lv->tileCreators.push_back(lv->cellRef(1, c));
    const int above = kind(3, 3);
    const int row2 = kind(2, 3);
    const int row1 = kind(1, 3);
    lv->eraseTiles(lv->checkMatch(at(4, 3)));
    pass(19);
    EXPECT_EQ(kind(4, 3), 1) << "still fading";
    EXPECT_TRUE(flyingTilesList().empty());
    pass(1);  // the fade ends and, in the same pass, the tiles above start to fall
    EXPECT_EQ(kind(4, 3), 0);
    // One flight per column of the run, each carrying the tile from row 3.
    EXPECT_EQ(flyingTilesList().count(), 3);
    pass(4);
    EXPECT_EQ(kind(4, 3), 0);
    pass(1);  // landed five passes after the pass it started in
    EXPECT_EQ(kind(4, 3), above);
    EXPECT_EQ(kind(3, 3), 0);
    // The columns close from the bottom, a tile every six passes, then the creators fill row 1.
    pass(6);
    EXPECT_EQ(kind(3, 3), row2);
    EXPECT_EQ(kind(2, 3), 0);
    pass(6);
    EXPECT_EQ(kind(2, 3), row1);
    EXPECT_EQ(kind(1, 3), 0);
    // Flights started in passes 20, 26 and 32 land in 25, 31 and 37. The creator fills its cell in
    // pass 38, one pass after the last landing emptied it.
    pass(1);
    EXPECT_EQ(kind(1, 3), 2) << "the creator filled its emptied cell";
    EXPECT_EQ(at(1, 3)->state, U"RISING");
}

TEST_F(GravityTest, StraightFallComesBeforeASlideAndDownRightBeforeDownLeft) {
    // [6, 4] is free under [5, 4] (a tile): the tile at [5, 3] may not slide in.
    auto m = checkerMap(9, 9);
    m[6][4] = '.';
    use(makeBoard(m));
    const int straight = kind(5, 4);
    pass(1);
    // The tile at [5, 3] could reach the gap diagonally, yet the only flight is the straight one.
    ASSERT_EQ(flyingTilesList().count(), 1);
    EXPECT_EQ(flyingTilesList().first()->source(), at(5, 4));
    pass(5);
    EXPECT_EQ(kind(6, 4), straight);

    // Under a hole both diagonal cells are free: the tile slides down-right.
    SetUp();
    m = checkerMap(9, 9);
    m[5][4] = '#';
    m[5][3] = m[5][5] = '.';
    // The cells above both gaps and their outer neighbours become holes, so [4, 4] is the only
    // tile that can reach either gap.
    m[4][2] = m[4][3] = m[4][5] = m[4][6] = '#';
    use(makeBoard(m));
    const int slider = kind(4, 4);
    pass(1);
    ASSERT_EQ(flyingTilesList().count(), 1);
    EXPECT_EQ(flyingTilesList().first()->target(), at(5, 5));
    pass(5);
    EXPECT_EQ(kind(5, 5), slider);
    EXPECT_EQ(kind(5, 3), 0);
}

TEST_F(GravityTest, TilesThatAreBusyOrChainedNeitherFallNorSlide) {
    struct Case {
        const char* name;
        void (*prepare)(TTile&);
    } cases[] = {
        {"fading", [](TTile& t) { t.destroy(100000); }},
        {"rising", [](TTile& t) {
             t.state = U"RISING";
             t.s = 0.f;
         }},
        {"changing", [](TTile& t) { t.changeMeTo(getTileDataById(1)); }},
        {"chained", [](TTile& t) { t._lancuch = 1; }},
    };
    for (const auto& k : cases) {
        SetUp();
        auto m = checkerMap(8, 8);
        m[5][3] = m[5][2] = m[5][4] = '.';
        use(makeBoard(m));
        // Both diagonal cells are closed after the board is built, which leaves [5, 3] as the one
        // way down.
        at(5, 2)->available = at(5, 4)->available = 0;  // only the straight fall is open
        const int before = kind(4, 3);
        k.prepare(*at(4, 3));
        pass(1);
        // Only the prepared cell is checked; its neighbours may still use the gap.
        EXPECT_EQ(at(4, 3)->_flyingTile, nullptr) << k.name;
        EXPECT_EQ(kind(4, 3), before) << k.name;
        TearDown();
    }
}

TEST_F(GravityTest, TileFallingIntoAnEmptyChainedCellIsHeldThere) {
    auto m = checkerMap(8, 8);
    m[5][3] = m[6][3] = '.';
    use(makeBoard(m));
    at(5, 3)->_lancuch = 1;
    const int k = kind(4, 3);
    pass(6);
    EXPECT_EQ(kind(5, 3), k);
    // Twelve passes are time for two more flights, and [6, 3] below was left open, so only the
    // chain holds the tile.
    pass(12);
    EXPECT_EQ(kind(5, 3), k) << "a chained tile never falls on";
    EXPECT_EQ(at(5, 3)->_flyingTile, nullptr);
}

TEST_F(GravityTest, CreatorFillsItsEmptyCellWithAGrowingTileThatThenMatches) {
    auto m = checkerMap(8, 8);
    m[1][3] = '.';
    m[1][1] = m[1][2] = '1';
    use(makeBoard(m));
    // With kind 1 as the only choice the new tile must complete 1 1 1 in row 1.
    lv->availableTiles = {getTileDataById(1)};
    lv->tileCreators = {lv->cellRef(1, 3)};
    pass(1);
    TTile* c = at(1, 3);
    EXPECT_EQ(c->kindId(), 1);
    EXPECT_EQ(c->state, U"RISING");
    EXPECT_EQ(c->s, 0.f);
    // Ten passes take s from 0 to 1, and the match test follows in the same pass that completes
    // the growth.
    pass(10);
    EXPECT_EQ(c->s, 1.f);
    EXPECT_EQ(c->state, U"DESTROY") << "the risen tile completed a run of three";
    EXPECT_EQ(at(1, 1)->state, U"DESTROY");
}

TEST_F(GravityTest, CreatorOfALevelWithoutKindsStaysEmpty) {
    auto m = checkerMap(8, 8);
    m[1][3] = '.';
    use(makeBoard(m));
    // makeBoard offers six kinds, so the list is emptied afterwards to leave the creator nothing
    // to choose from.
    lv->availableTiles.clear();
    lv->tileCreators = {lv->cellRef(1, 3)};
    pass(30);
    EXPECT_EQ(kind(1, 3), 0);
}

TEST_F(GravityTest, NothingFallsWhileAnyCellRunsItsOutro) {
    auto m = checkerMap(8, 8);
    m[5][3] = '.';
    use(makeBoard(m));
    // A single cell in its outro is enough to set drawing for the whole board, so the gap at [5,
    // 3] stays open under a ready tile.
    at(2, 2)->startDrawingBack(100000);
    pass(3);
    EXPECT_TRUE(flyingTilesList().empty());
    EXPECT_EQ(lv->drawing, 1);
}

TEST_F(GravityTest, HeldBoardChangesNothing) {
    auto m = checkerMap(8, 8);
    m[5][3] = '.';
    use(makeBoard(m));
    lv->hold = 1;
    // Without the hold, six passes would have closed the gap.
    pass(10);
    EXPECT_TRUE(flyingTilesList().empty());
    EXPECT_EQ(kind(5, 3), 0);
}

}  // namespace
}  // namespace m3test
