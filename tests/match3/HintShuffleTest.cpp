// The move search and its hint, the shuffle of a board without a move, and the board's timed
// effects: intro orders, outro, blink and plate glow.
#include "BoardFixture.h"

#include <set>

namespace m3test {
namespace {

// Checks what the move search finds, when its hint appears, and how the shuffle, intro, outro,
// blink and glow run in time. tick runs the board pass before the hint's update, so the hint works
// on the search result of the same frame. On a board at rest a found move arms the hint, and a
// search without a result starts a shuffle; flying or growing tiles make the search wait. Effects
// are made due by setting their time to the current clock, and each tick adds 16 ms.
class HintShuffleTest : public BoardTest {
protected:
    // The board pass and the hint's own update, as the game screen runs them each frame.
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            pass(1);
            host.tileMatch->update();
        }
    }
};

TEST_F(HintShuffleTest, HintArmsOnAFoundMoveShowsAfterFiveSecondsForFifteen) {
    auto m = checkerMap(6, 6);
    use(makeBoard(m));
    tick(1);
    TTileMatch& h = *host.tileMatch;
    ASSERT_EQ(h.start, 1);
    ASSERT_TRUE(h.tile1 && h.tile2);
    EXPECT_TRUE(h.kier == U"PRAWO" || h.kier == U"DOL");
    // The hint's time is the moment it appears, so five seconds earlier is the moment it was
    // armed.
    const int armed = h.time - 5000;
    TTileRef first = h.tile1;
    while (now() <= armed + 5000) {
        EXPECT_EQ(h.visible, 0);
        tick(1);
    }
    EXPECT_EQ(h.visible, 1);
    EXPECT_EQ(h.tile1, first) << "an armed hint ignores new moves";
    while (now() <= armed + 20000) tick(1);
    // After its fifteen seconds, at armed + 20000, the hint still needs some frames to fade out;
    // start drops to 0 with it.
    tick(20);
    EXPECT_EQ(h.a, 0.f);
    EXPECT_EQ(h.start, 0);
    tick(1);
    EXPECT_EQ(h.start, 1) << "the next search arms it again";
}

TEST_F(HintShuffleTest, EveryLandingStartsTheFiveSecondsAnew) {
    auto m = checkerMap(8, 8);
    // Kinds 1 and 2 occur once each among the 5s and 6s, so swapping them cannot complete a run.
    m[3][3] = '1';
    m[3][4] = '2';
    use(makeBoard(m));
    // These steps use frame rather than tick because the clicks have to pass through the mouse and
    // the controller.
    frame(1);
    TTileMatch& h = *host.tileMatch;
    ASSERT_EQ(h.start, 1);
    clickCell(3, 3);
    clickCell(3, 4);  // a swap that matches nothing
    frame(7);
    EXPECT_EQ(h.start, 1) << "the search stops while tiles fly, the hint stays armed";
    frame(1);
    EXPECT_EQ(h.start, 0) << "the landing's match test cleared it";
    frame(8);
    EXPECT_EQ(h.start, 0);
    frame(1);
    ASSERT_EQ(h.start, 1) << "at rest again: armed anew";
    // The five seconds count from the frame that arms the hint anew, not from the first arming or
    // the landing.
    EXPECT_EQ(h.time, now() + 5000);
}

TEST_F(HintShuffleTest, OnlyMoveOfTheBoardIsHintedToTheRight) {
    // The tile at [2, 4] moving left completes 1 1 1; nothing else matches.
    use(makeBoard({"#######", "#34534#", "#11215#", "#45343#", "#######"}));
    TTileMatch& h = *host.tileMatch;
    for (int i = 0; i < 10; ++i) {  // every search offers the same single move
        // An armed hint ignores new moves, so without the reset the later rounds would only see
        // the first result again.
        h.resetFull();
        tick(1);
        ASSERT_EQ(h.start, 1);
        // The left cell comes first and the direction leads to the right one, although the tile
        // that completes the run moves left.
        EXPECT_EQ(h.tile1.get(), at(2, 3));
        EXPECT_EQ(h.tile2.get(), at(2, 4));
        EXPECT_EQ(h.kier, U"PRAWO");
    }
    EXPECT_EQ(lv->shuffle, 0);
}

TEST_F(HintShuffleTest, OnlyTheCellReceivingATileIsTestedSoSomeMovesAreMissed) {
    // Row 1: X Y X X. Swapping columns 1 and 2 completes X X X, but the search misses it.
    use(makeBoard({"######", "#1211#", "######"}, false));
    lv->cell(1, 1)->tileBack = getTileBack(3);
    tick(1);
    // The shuffle is the proof that the search found nothing; a search that tested both cells of a
    // swap would arm the hint here instead.
    EXPECT_EQ(lv->shuffle, 1);
    EXPECT_EQ(host.tileMatch->start, 1) << "reset after a shuffle";
}

TEST_F(HintShuffleTest, SearchWaitsForGrowingTilesAndFlights) {
    use(makeBoard(checkerMap(6, 6)));
    at(2, 2)->s = 0.5f;
    at(2, 2)->ds = 0.5f;
    at(3, 3)->s = 0.9f;  // still growing toward 1
    // The search is called directly, without a pass, so that only the sizes and flights set in
    // this test change between the checks.
    lv->_updateTilesMatches();
    EXPECT_EQ(host.tileMatch->start, 0);
    at(3, 3)->s = 1.f;
    at(2, 2)->s = at(2, 2)->ds = 1.f;
    createChangingTiles(at(2, 2), at(2, 3));
    lv->_updateTilesMatches();
    EXPECT_EQ(host.tileMatch->start, 0);
    // This drops the flight without landing it, so the next search finds the board at rest.
    resetFlyingTiles();
    lv->_updateTilesMatches();
    EXPECT_EQ(host.tileMatch->start, 1);
}

TEST_F(HintShuffleTest, ASelectedTileUnderAMouseAtRestLetsTheHintAndTheShuffleCome) {
    // A tile selected while the board still moved, the mouse left on it: the selected tile is
    // drawn at its own size, so when the board comes to rest it must not count as still growing.
    use(makeBoard(checkerMap(6, 6)));
    clickCell(2, 2);
    ASSERT_EQ(lv->clicked.get(), at(2, 2));
    frame(2);
    host.tileMatch->resetFull();  // as a landing's match test leaves it
    frame(30);
    EXPECT_EQ(host.tileMatch->start, 1) << "the search ran with the mouse still on the selected tile";
    EXPECT_EQ(at(2, 2)->s, 1.f);
    EXPECT_EQ(at(2, 2)->_isOver, 1);

    use(makeBoard({"######", "#1211#", "######"}, false));  // no move: the board shuffles
    lv->cell(1, 1)->tileBack = getTileBack(3);
    lv->clicked = lv->cellRef(1, 1);
    pointAt(1, 1);
    frame(30);
    EXPECT_EQ(lv->clicked.get(), at(1, 1));
    EXPECT_EQ(lv->shuffle, 1);
}

TEST_F(HintShuffleTest, ShuffleTradesKindsInPairsOverAboutOneHundredTenFrames) {
    // 3 x 3 inside with no move at all.
    use(makeBoard({"#####", "#123#", "#456#", "#312#", "#####"}, false));
    lv->cell(1, 1)->tileBack = getTileBack(3);
    // A multiset keeps duplicates: kinds 1, 2 and 3 appear twice each, and a plain set would not
    // notice one of them getting lost.
    std::multiset<int> before;
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) before.insert(kind(r, c));
    tick(1);
    ASSERT_EQ(lv->shuffle, 1);
    int changing = 0;
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) changing += at(r, c)->state == U"CHANGE2";
    // Cells trade in pairs, so the count is even, and of nine cells at most eight can take part.
    EXPECT_EQ(changing % 2, 0);
    EXPECT_LE(changing, 8);
    int textNotices = 0;
    host.textParticles->forEach([&](const std::shared_ptr<TParticle>& p) { textNotices += p->n == 9; });
    EXPECT_EQ(textNotices, 1);
    tick(110);
    EXPECT_EQ(lv->shuffle, 1) << "the change takes its 111th frame";
    tick(1);
    std::multiset<int> after;
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) after.insert(kind(r, c));
    EXPECT_EQ(after, before);
    // The kinds are in place one tick before the shuffle flag is cleared.
    tick(1);
    EXPECT_EQ(lv->shuffle, 0);
}

TEST_F(HintShuffleTest, EraseAfterAShufflePaysARunThreeTimes) {
    auto m = checkerMap(8, 8);
    m[2][3] = m[3][3] = m[4][3] = '1';
    use(makeBoard(m));
    lv->_matchAll();
    // Three tiles of kind 1 at 10 points make 30, and the run is paid three times: 3 * 30 = 90.
    EXPECT_EQ(host.punktyZebrane, 90);
    EXPECT_EQ(host.tileMatch->start, 1);
}

TEST_F(HintShuffleTest, IntroOrdersDelayCellsAsTheirTableSays) {
    // Order k by queued draws: the generator is seeded until the first draw gives k.
    struct Case {
        // The delay is in milliseconds from the start of the intro; -50 means that the cell's time
        // has already passed when the intro begins.
        int k, rows, cols, r, c, delay;
    } cases[] = {{1, 8, 8, 0, 3, 50},   {2, 10, 10, 0, 0, 7},  {2, 10, 10, 9, 9, 700}, {3, 8, 8, 7, 2, -50},
                 {3, 8, 8, 0, 0, 300},  {4, 8, 8, 5, 2, 150},  {5, 8, 10, 7, 0, 50},   {5, 8, 10, 0, 0, 400}};
    for (const auto& k : cases) {
        SetUp();
        use(makeBoard(checkerMap(k.rows, k.cols)));
        for (std::uint64_t seed = 1;; ++seed) {
            plat::seedRnd(seed);
            if (plat::rand(1, 5) == k.k) {
                // The trial draw used up the first number, so the same seed is set again and
                // _startDrawing draws k itself.
                plat::seedRnd(seed);
                break;
            }
        }
        lv->_startDrawing();
        TTile* t = at(k.r, k.c);
        EXPECT_EQ(t->state, U"DRAW");
        EXPECT_EQ(t->drawingTime - now(), k.delay) << "order " << k.k << " cell " << k.r << "," << k.c;
        TearDown();
    }
}

TEST_F(HintShuffleTest, IntroThenOutroRunTheirCellsToTheEnd) {
    use(makeBoard(checkerMap(6, 6)));
    lv->hideMe();
    EXPECT_EQ(at(2, 2)->hide, 1);
    lv->_startDrawing();
    EXPECT_EQ(at(2, 2)->hide, 0);
    pass(200);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) EXPECT_EQ(at(r, c)->state, U"") << r << "," << c;
    EXPECT_EQ(at(2, 2)->alpha, 1.f);
    lv->moveTile(at(2, 2), at(2, 3), 0);  // a flight in the air lands at once
    lv->_startDrawingBack();
    EXPECT_TRUE(flyingTilesList().empty());
    // The intro returns its cells to the empty state, but the outro leaves them in DRAW-BACK-END.
    pass(200);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) EXPECT_EQ(at(r, c)->state, U"DRAW-BACK-END");
}

TEST_F(HintShuffleTest, BlinkRunsAboutThirtyFramesOffTheRingAndNarrowBoardsGetNone) {
    use(makeBoard(checkerMap(6, 6)));
    // Setting the time to now makes the blink due in the next tick.
    lv->blinkTime = now();
    tick(1);
    ASSERT_EQ(lv->_blink, 1);
    TTileRef cellBlinking = lv->startTile;
    ASSERT_TRUE(cellBlinking);
    // Rows 1 to 4 are the inner rows of a six-row board; rows 0 and 5 belong to the ring.
    EXPECT_GE(cellBlinking->row(), 1);
    EXPECT_LE(cellBlinking->row(), 4);
    tick(30);  // thirty steps of 0.2 end just below 6 in single precision
    EXPECT_EQ(lv->_blink, 1);
    EXPECT_EQ(cellBlinking->_blink, 1);
    tick(1);
    EXPECT_EQ(lv->_blink, 0);
    EXPECT_EQ(lv->startTile, nullptr);

    SetUp();
    // With two rows there is no row between the first and the last, so no cell qualifies.
    use(makeBoard({"#####", "#56##"}, false));
    lv->blinkTime = now();
    lv->hold = 0;
    // The first call comes exactly at blinkTime and the second 16 ms later, so at least one is
    // past the due time.
    lv->_updateBlink();
    plat::headless::advanceClock(16);
    lv->_updateBlink();
    EXPECT_EQ(lv->_blink, 0);
    EXPECT_EQ(lv->startTile, nullptr);
}

TEST_F(HintShuffleTest, PlateGlowRisesFiftyFramesAndFallsFifty) {
    use(makeBoard(checkerMap(6, 6)));
    lv->rozjasnTime = now();
    tick(1);
    TTile* p = at(1, 1);
    ASSERT_EQ(p->_rozjasnienie, 1);
    EXPECT_EQ(at(2, 2)->_rozjasnienie, 0) << "plates only";
    // The first tick and these 100 leave the glow in its last steps; two more end it.
    tick(100);
    EXPECT_EQ(p->_rozjasnienie, 1);
    tick(2);
    EXPECT_EQ(p->_rozjasnienie, 0);
    EXPECT_EQ(p->rozA, 0.f);

    lv->_lightUpAll();
    tick(200);
    // A held glow stays at 0.7: 200 ticks are about twice the length of a timed glow, and it is
    // still lit until _lightDownAll.
    EXPECT_EQ(p->_rozjasnienie, 1);
    EXPECT_FLOAT_EQ(p->rozA, 0.7f);
    lv->_lightDownAll();
    tick(80);
    EXPECT_EQ(p->_rozjasnienie, 0);
}

}  // namespace
}  // namespace m3test
