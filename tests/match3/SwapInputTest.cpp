// The swap controller driven by a scripted mouse, frame by frame: clicks, drags, swap pairs
// that match, fly back or fire a bonus, and the bonus earned by four or more entries.
#include "BoardFixture.h"

namespace m3test {
namespace {

class SwapInputTest : public BoardTest {
protected:
    // Kind 1 at [3, 3] and 2 at [3, 4] inside the checkerboard: swapping them matches nothing.
    void useNoMatchBoard() {
        auto m = checkerMap(10, 10);
        m[3][3] = '1';
        m[3][4] = '2';
        use(makeBoard(m));
    }
    int textParticlesIn(TParticleList& l, int lo, int hi) {
        int n = 0;
        l.forEach([&](const std::shared_ptr<TParticle>& p) {
            if (std::dynamic_pointer_cast<TTextParticle>(p) && p->n >= lo && p->n <= hi) ++n;
        });
        return n;
    }
};

TEST_F(SwapInputTest, FailedSwapFliesEightUpdatesThereAndEightBack) {
    useNoMatchBoard();
    clickCell(3, 3);
    EXPECT_EQ(game.clicked.get(), at(3, 3));
    // The controller and the level each keep the selection, and the two must agree.
    EXPECT_EQ(lv->clicked.get(), at(3, 3));
    clickCell(3, 4);
    EXPECT_EQ(game.clicked, nullptr);
    EXPECT_EQ(lv->clicked, nullptr);
    ASSERT_EQ(flyingTilesList().count(), 1);
    EXPECT_EQ(snd->count(U"fly1"), 1);
    frame(7);
    EXPECT_EQ(kind(3, 3), 1);
    EXPECT_EQ(kind(3, 4), 2);
    frame(1);  // the halves land: kinds exchanged, the pair flies back
    EXPECT_EQ(kind(3, 3), 2);
    EXPECT_EQ(kind(3, 4), 1);
    ASSERT_EQ(flyingTilesList().count(), 1);
    // reverse marks the way back. When that flight lands no third one starts: the list is empty
    // after 8 + 8 frames and fly1 has played twice.
    EXPECT_EQ(flyingTilesList().first()->reverse, 1);
    frame(7);
    EXPECT_EQ(kind(3, 3), 2);
    frame(1);
    EXPECT_EQ(kind(3, 3), 1);
    EXPECT_EQ(kind(3, 4), 2);
    EXPECT_TRUE(flyingTilesList().empty());
    EXPECT_EQ(at(3, 3)->_flyingTile, nullptr);
    EXPECT_EQ(at(3, 4)->_flyingTile, nullptr);
    EXPECT_EQ(host.punktyZebrane, 0);
    EXPECT_EQ(snd->count(U"fly1"), 2);
}

TEST_F(SwapInputTest, ClicksSelectMoveTheSelectionAndDeselect) {
    useNoMatchBoard();
    clickCell(3, 3);
    clickCell(3, 5);  // two cells away
    EXPECT_EQ(game.clicked.get(), at(3, 5));
    EXPECT_TRUE(flyingTilesList().empty());
    clickCell(3, 5);
    EXPECT_EQ(game.clicked, nullptr);
    EXPECT_EQ(lv->clicked, nullptr);
    EXPECT_TRUE(flyingTilesList().empty());
}

TEST_F(SwapInputTest, SelectedBonusFiresWhenClickedAgain) {
    auto m = checkerMap(10, 10);
    m[4][4] = 'B';
    use(makeBoard(m));
    clickCell(4, 4);
    clickCell(4, 4);
    EXPECT_EQ(at(4, 4)->state, U"DESTROY");
    // The click only sets the state; the bomb goes off in the next update.
    frame(1);
    EXPECT_EQ(at(4, 4)->td, nullptr) << "the bomb fired and emptied its cell";
    EXPECT_EQ(at(4, 5)->state, U"DESTROY");
    EXPECT_EQ(snd->countPrefix(U"bomb"), 1);
}

TEST_F(SwapInputTest, SwappedBonusFiresWhereItLandsAndNeverFliesBack) {
    useNoMatchBoard();
    // Bonus 104 is fetched through the tile lookup here, which finds bonus ids as well.
    at(3, 3)->td = getTileDataById(104);
    clickCell(3, 3);
    clickCell(3, 4);
    // The exchange makes no run, and with plain tiles it would fly back. A bonus in the pair makes
    // the swap count, so it stays at [3, 4] and fires one frame later.
    frame(8);
    EXPECT_EQ(kind(3, 4), 104);
    EXPECT_EQ(at(3, 4)->state, U"DESTROY");
    EXPECT_TRUE(flyingTilesList().empty()) << "no flight back";
    frame(1);
    EXPECT_EQ(at(3, 4)->state, U"CROSS-FIRE");
}

TEST_F(SwapInputTest, RunOfFourShowsAPraiseWordAndTurnsARandomTileIntoABonus) {
    auto m = checkerMap(10, 10);
    m[3][1] = m[3][2] = m[3][3] = '1';
    // Swapping [3, 4] with the 1 above it completes row 3 as 1, 1, 1, 1.
    m[3][4] = '2';
    m[2][4] = '1';
    use(makeBoard(m));
    // With a single bonus on offer the random choice is settled, so the check for 101 below can be
    // exact.
    lv->availableBonuses = {getBonusDataById(101)};
    clickCell(3, 4);
    clickCell(2, 4);
    frame(8);
    EXPECT_EQ(at(3, 1)->state, U"DESTROY");
    EXPECT_EQ(at(3, 4)->state, U"DESTROY");
    EXPECT_EQ(snd->count(U"particle4"), 1);
    EXPECT_EQ(snd->countPrefix(U"bonus"), 1);
    EXPECT_EQ(textParticlesIn(*host.textParticles, 5, 8), 1);
    int changing = 0;
    for (int r = 0; r < lv->rows; ++r)
        for (int c = 0; c < lv->cols; ++c) changing += at(r, c)->state == U"CHANGE";
    EXPECT_EQ(changing, 1);
    frame(20);
    EXPECT_EQ(lv->isBonus(101), 1);
}

TEST_F(SwapInputTest, TwoAdjacentRunsOfDifferentKindsStayTwoMatchesAndEarnABonus) {
    auto m = checkerMap(10, 10);
    // After the swap row 3 reads 1, 1, 1 in columns 1 to 3 and row 4 reads 2, 2, 2 in columns 3 to
    // 5. The runs touch but are erased separately, 3 x 10 points each. Neither has four entries,
    // yet the 3 + 3 of the one swap earn the bonus.
    m[3][1] = m[3][2] = '1';
    m[3][3] = '2';
    m[4][3] = '1';
    m[4][4] = m[4][5] = '2';
    use(makeBoard(m));
    lv->availableBonuses = {getBonusDataById(102)};
    clickCell(3, 3);
    clickCell(4, 3);
    frame(8);
    EXPECT_EQ(snd->countPrefix(U"particle"), 2) << "two erases of three entries each";
    EXPECT_EQ(snd->count(U"particle4") + snd->count(U"particle5"), 0);
    EXPECT_EQ(host.punktyZebrane, 60);
    for (int c : {1, 2, 3}) EXPECT_EQ(at(3, c)->state, U"DESTROY");
    for (int c : {3, 4, 5}) EXPECT_EQ(at(4, c)->state, U"DESTROY");
    EXPECT_EQ(snd->countPrefix(U"bonus"), 1);
}

TEST_F(SwapInputTest, DragOfEightPixelsSwapsOncePerPress) {
    useNoMatchBoard();
    pointAt(3, 3);
    plat::headless::mousePress(1);
    frame(1);
    EXPECT_EQ(game.clicked.get(), at(3, 3));
    frame(7);  // held for more than 100 ms
    ASSERT_EQ(mouse->leftHolded, 1);
    pointAt(3, 3, 7.f, 0.f);
    frame(2);
    EXPECT_TRUE(flyingTilesList().empty()) << "7 pixels are not enough";
    pointAt(3, 3, 8.f, 0.f);
    frame(1);
    ASSERT_EQ(flyingTilesList().count(), 1);
    auto pair = flyingTilesList().first();
    EXPECT_EQ(pair->fly1->source(), at(3, 3));
    EXPECT_EQ(pair->fly1->target(), at(3, 4));
    EXPECT_EQ(game.clicked, nullptr);
    // Still held: moving on over other tiles starts no second swap.
    for (int i = 0; i < 30; ++i) {
        // Thirty frames outlast the 16 of the swap and its return, so a second swap would have
        // time to start while the button is down.
        pointAt(5, 5, static_cast<float>(i), 0.f);
        frame(1);
    }
    EXPECT_LE(flyingTilesList().count(), 1);
    EXPECT_EQ(snd->count(U"fly1"), 2) << "the one swap and its flight back";
    plat::headless::mouseRelease(1);
}

TEST_F(SwapInputTest, DragDirectionFollowsTheDominantAxisATieBeingVertical) {
    // Positive dy points down, so 9, 9 is a tie that goes to row 4 below and -9, -9 to row 2
    // above. With 10, 3 the horizontal part is larger and the target is column 4.
    struct Case {
        float dx, dy;
        int tr, tc;
    } cases[] = {{9.f, 9.f, 4, 3}, {-9.f, -9.f, 2, 3}, {10.f, 3.f, 3, 4}, {-10.f, 3.f, 3, 2}};
    for (const auto& k : cases) {
        SetUp();
        useNoMatchBoard();
        pointAt(3, 3);
        plat::headless::mousePress(1);
        frame(8);
        pointAt(3, 3, k.dx, k.dy);
        frame(1);
        ASSERT_EQ(flyingTilesList().count(), 1) << k.dx << "," << k.dy;
        EXPECT_EQ(flyingTilesList().first()->fly1->target(), at(k.tr, k.tc)) << k.dx << "," << k.dy;
        // Released before the next case so that its press is seen as a new one.
        plat::headless::mouseRelease(1);
        TearDown();
    }
}

TEST_F(SwapInputTest, DragNeverTargetsTheRingAndAQuickFlickOnlySelects) {
    auto m = checkerMap(10, 10);
    use(makeBoard(m));
    pointAt(3, 1);
    plat::headless::mousePress(1);
    frame(8);
    // 12 pixels is past the 8 needed, so it is the ring and not the distance that stops the swap.
    pointAt(3, 1, -12.f, 0.f);
    frame(3);
    EXPECT_TRUE(flyingTilesList().empty()) << "column 0 is the ring";
    plat::headless::mouseRelease(1);
    frame(1);
    clickCell(3, 1);  // deselects
    // Press, move and release within 100 ms.
    pointAt(5, 5);
    plat::headless::mousePress(1);
    // 1 + 2 frames of 16 ms are 48 ms, too short to count as held, so 12 pixels of movement do not
    // start a swap.
    frame(1);
    pointAt(5, 5, 12.f, 0.f);
    frame(2);
    plat::headless::mouseRelease(1);
    frame(1);
    EXPECT_TRUE(flyingTilesList().empty());
    EXPECT_EQ(game.clicked.get(), at(5, 5));
}

TEST_F(SwapInputTest, ChainedNeighbourKeepsTheSelection) {
    useNoMatchBoard();
    at(3, 4)->_lancuch = 1;
    clickCell(3, 3);
    clickCell(3, 4);  // not hoverable: the click does nothing
    EXPECT_EQ(game.clicked.get(), at(3, 3));
    // The click never reaches the swap, so setChange is called directly to show that it refuses a
    // chained target too, without dropping the selection.
    game.setChange(game.clicked, lv->cellRef(3, 4));
    EXPECT_EQ(game.clicked.get(), at(3, 3));
    EXPECT_TRUE(flyingTilesList().empty());
}

}  // namespace
}  // namespace m3test
