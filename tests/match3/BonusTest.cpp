// Bomb rings, line bonuses, vanish picks and bonuses setting off bonuses.
#include "BoardFixture.h"

#include <set>

namespace m3test {
namespace {

// Sets off bonuses on checkerboards, which hold no run of their own, and checks which tiles are
// hit, after what delay and with what reward. A test builds the board, adds plates or special
// kinds, then calls fire, which destroys the bonus without delay and runs one pass so that it acts
// on its surroundings. delayAt then reads how long a hit tile still waits. The clock moves only
// when a test advances it, so delays can be compared to the millisecond. Tests that loop over
// cases repeat SetUp and TearDown to get a fresh board, score and sound record.
class BonusTest : public BoardTest {
protected:
    // Fires the bonus at [r, c] the way a match or a click does, and lets it go off.
    void fire(int r, int c) {
        at(r, c)->destroy(0);
        pass(1);
    }
    // The timer is an absolute time. The pass in fire moves the clock before it updates the board,
    // so right after fire the difference is the full delay; each later pass takes 16 ms off it.
    int delayAt(int r, int c) { return at(r, c)->time - now(); }
};

TEST_F(BonusTest, BombDestroysItsSquareInRingsOf200MsPerCell) {
    struct Case {
        // The delay is 200 ms times the straight-line distance, cut to a whole number: one cell
        // diagonally is 200 * 1.414 = 282, and two rows by two columns is 200 * 2.828 = 565. Kind
        // '5' marks the cases for the bomb of power 2.
        char kind;
        int dr, dc, delay;
    } cases[] = {{'B', 0, 0, 0},   {'B', -1, 0, 200}, {'B', 0, 1, 200},   {'B', 1, 1, 282},
                 {'B', -1, -1, 282}, {'5', 2, 0, 400}, {'5', 2, 2, 565}, {'5', 1, 2, 447}, {'5', 0, -2, 400}};
    for (const auto& k : cases) {
        SetUp();
        auto m = checkerMap(12, 12);
        // The bomb of power 2 has no map character, so its cell starts empty and is given kind 105
        // after the board is built.
        m[5][5] = k.kind == 'B' ? 'B' : '.';
        use(makeBoard(m));
        if (k.kind != 'B') at(5, 5)->td = getBonusDataById(105);  // power 2
        fire(5, 5);
        EXPECT_EQ(at(5 + k.dr, 5 + k.dc)->state, U"DESTROY");
        EXPECT_EQ(delayAt(5 + k.dr, 5 + k.dc), k.delay) << k.kind << " " << k.dr << "," << k.dc;
        EXPECT_EQ(at(5 + k.dr, 5 + k.dc)->destroyType, 4);
        EXPECT_EQ(at(5, 5)->td, nullptr) << "the bomb's cell is emptied at once";
        EXPECT_EQ(snd->countPrefix(U"bomb"), 1);
        TearDown();
    }
}

TEST_F(BonusTest, BombAtTheBorderSkipsTheRingAndHolesAndPaysThreeStarsOnItsPlate) {
    auto m = checkerMap(8, 8);
    m[1][2] = 'B';
    m[2][3] = '#';
    // The default gold plate at [1, 1] would lie inside the bomb's square and could add stars of
    // its own, so it is left out.
    use(makeBoard(m, false));
    setPlate(*lv, 1, 2, 2);
    fire(1, 2);
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(at(0, c)->state, U"") << "ring";
    EXPECT_EQ(at(2, 3)->state, U"") << "hole";
    EXPECT_EQ(at(2, 1)->state, U"DESTROY");
    EXPECT_EQ(host.gwiazdkiZebrane, 3) << "destroyed three times";
    pass(20);
    // Three destroys bring the single layer to 0, not below it.
    EXPECT_EQ(at(1, 2)->matches, 0) << "one layer comes off";
}

TEST_F(BonusTest, ColumnBonusClearsOutwardAt40MsPerCellAndProtectsItsOwnCell) {
    auto m = checkerMap(12, 10);
    m[5][4] = 'V';  // power 3
    use(makeBoard(m));
    setPlate(*lv, 5, 4, 2);
    fire(5, 4);
    // Entry i belongs to row 2 + i. Row 2 is three cells from the bonus, so it waits 3 * 40 = 120
    // ms; -1 marks the bonus's own cell.
    const int expected[] = {120, 80, 40, -1, 40, 80, 120};
    for (int i = 0; i < 7; ++i) {
        const int r = 2 + i;
        if (expected[i] < 0) {
            EXPECT_EQ(at(r, 4)->state, U"CROSS-FIRE");
            continue;
        }
        EXPECT_EQ(at(r, 4)->state, U"DESTROY") << r;
        EXPECT_EQ(delayAt(r, 4), expected[i]) << r;
        EXPECT_EQ(at(r, 4)->destroyType, 1) << r;
    }
    // Row 1 is four cells away, one beyond the power of 3.
    EXPECT_EQ(at(1, 4)->state, U"");
    EXPECT_EQ(at(5, 3)->state, U"") << "a column bonus leaves the row";
    EXPECT_EQ(snd->countPrefix(U"cross-long"), 1);
    EXPECT_EQ(host.gwiazdkiZebrane, 1);
    pass(7);  // 112 ms
    EXPECT_EQ(at(5, 4)->td, nullptr);
    EXPECT_EQ(at(5, 4)->state, U"");
    EXPECT_EQ(at(5, 4)->matches, 1) << "a fired line keeps its plate layer";
}

TEST_F(BonusTest, CrossBonusClearsItsRowAndColumnWithSparksPerDirection) {
    auto m = checkerMap(8, 8);
    m[4][4] = 'X';  // power 1
    use(makeBoard(m));
    fire(4, 4);
    // Tiles hit along the column get destroyType 1 and tiles hit along the row get 2.
    EXPECT_EQ(at(3, 4)->destroyType, 1);
    EXPECT_EQ(at(5, 4)->destroyType, 1);
    EXPECT_EQ(at(4, 3)->destroyType, 2);
    EXPECT_EQ(at(4, 5)->destroyType, 2);
    EXPECT_EQ(delayAt(4, 5), 40);
    EXPECT_EQ(at(3, 3)->state, U"");
}

TEST_F(BonusTest, VanishPicksItsPowerOfTilesThatFadeAfterOneSecond) {
    auto m = checkerMap(10, 10);
    m[5][5] = 'W';  // power 3
    use(makeBoard(m));
    fire(5, 5);
    EXPECT_EQ(at(5, 5)->state, U"VANISH");
    // The picks are random, so the test accepts a range and adds up the expected score from the
    // tiles it finds.
    int picked = 0, points = 0;
    for (int r = 0; r < lv->rows; ++r)
        for (int c = 0; c < lv->cols; ++c) {
            TTile* t = at(r, c);
            if (t == at(5, 5) || t->state != U"DESTROY") continue;
            ++picked;
            EXPECT_EQ(t->time - now(), 1000);
            EXPECT_EQ(t->destroyType, -1);
            // A tile on a plate pays no points: a pick at [1, 1], on the gold plate, adds 0, while
            // other tiles of kinds 5 and 6 add 5 each.
            points += (t->tileBack && t->tileBack->id > 1) ? 0 : t->td->punkty;
        }
    EXPECT_GE(picked, 1);
    EXPECT_LE(picked, 3);
    EXPECT_EQ(host.punktyZebrane, points);
    EXPECT_EQ(snd->countPrefix(U"wir"), 1);
    pass(1);
    EXPECT_EQ(at(5, 5)->td, nullptr);
}

TEST_F(BonusTest, VanishWithoutPowerOrCandidatesPicksNothing) {
    auto m = checkerMap(8, 8);
    use(makeBoard(m));
    lv->useVanish(4, 4, 0);
    lv->useVanish(4, 4, -3);
    // Chained tiles are no candidates, so with the whole board chained even a power of 5 picks
    // nothing.
    for (int r = 0; r < lv->rows; ++r)
        for (int c = 0; c < lv->cols; ++c) at(r, c)->_lancuch = 1;
    lv->useVanish(4, 4, 5);
    for (int r = 0; r < lv->rows; ++r)
        for (int c = 0; c < lv->cols; ++c) EXPECT_EQ(at(r, c)->state, U"") << r << "," << c;
    // A chained vanish tile on a board without other unchained tiles still ends.
    at(4, 4)->td = getBonusDataById(107);
    at(4, 4)->destroy(0);
    plat::headless::advanceClock(16);
    at(4, 4)->_updateState();  // only the cell: a board of chained tiles has no move and would shuffle
    EXPECT_EQ(at(4, 4)->state, U"VANISH");
}

TEST_F(BonusTest, BonusHitByABonusFiresAfterTheHitsDelay) {
    auto m = checkerMap(12, 12);
    m[5][2] = 'H';  // row, power 3
    m[5][4] = 'B';  // 80 ms along the row
    use(makeBoard(m));
    fire(5, 2);
    EXPECT_EQ(at(5, 4)->state, U"DESTROY");
    EXPECT_EQ(delayAt(5, 4), 80);
    pass(4);  // 64 ms: still waiting
    EXPECT_EQ(at(4, 4)->state, U"");
    EXPECT_EQ(at(5, 4)->kindId(), 101);
    // Six passes since the hit make 96 ms, past the delay of 80.
    pass(2);
    EXPECT_EQ(at(5, 4)->td, nullptr) << "the bomb went off";
    EXPECT_EQ(at(4, 4)->state, U"DESTROY");
    EXPECT_EQ(at(6, 5)->state, U"DESTROY");
}

TEST_F(BonusTest, NewBonusLandsOnAnIdleUnchainedOrdinaryTile) {
    auto m = checkerMap(5, 5);
    use(makeBoard(m, false));
    // Chaining the whole inside except the centre leaves one candidate, so the random choice has a
    // known result.
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) at(r, c)->_lancuch = 1;
    at(2, 2)->_lancuch = 0;
    lv->availableBonuses = {getBonusDataById(104)};
    lv->createRandomBonus();
    EXPECT_EQ(at(2, 2)->state, U"CHANGE");
    EXPECT_EQ(at(2, 2)->changingTo->id, 104);
    pass(19);
    EXPECT_EQ(at(2, 2)->kindId(), 5);
    pass(1);
    EXPECT_EQ(at(2, 2)->kindId(), 104) << "a change takes 20 frames";

    lv->availableBonuses.clear();
    snd->played.clear();
    lv->createRandomBonus();
    EXPECT_EQ(snd->countPrefix(U"bonus"), 1) << "the sound plays even with no bonus on offer";
}

// The run of four made by a swap is still idle when its bonus is placed; the bonus must land on a
// tile that stays. Here the matched tiles come first among the free tiles and one tile survives.
TEST_F(BonusTest, BonusEarnedByASwapNeverLandsOnTheMatchThatEarnedIt) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SetUp();
        // SetUp seeds the generator with a fixed value, so the loop's own seed must be set after
        // it.
        plat::seedRnd(seed);
        use(makeBoard({"#######",  //
                       "#11215#",  // [2, 3] swapped up makes 1 1 1 1
                       "#65165#",
                       "#56556#",
                       "#######"}));
        // This leaves row 1 and [2, 3] unchained. The run takes [1, 1] to [1, 4], so only [1, 5]
        // and [2, 3] remain for the bonus.
        for (int r = 2; r <= 3; ++r)
            for (int c = 1; c <= 5; ++c)
                if (r == 3 || c != 3) at(r, c)->_lancuch = 1;
        lv->availableBonuses = {getBonusDataById(104)};
        createChangingTiles(at(1, 3), at(2, 3));
        // The limit of 30 passes turns a flight that never lands into a failed assertion instead
        // of an endless loop.
        for (int i = 0; i < 30 && !flyingTilesList().empty(); ++i) pass(1);
        ASSERT_TRUE(flyingTilesList().empty());
        for (int c = 1; c <= 4; ++c) EXPECT_EQ(at(1, c)->state, U"DESTROY") << "the run is erased";
        // The two tiles left free: the one beside the run and the one swapped down.
        TTile* bonus = at(1, 5)->state == U"CHANGE" ? at(1, 5) : at(2, 3);
        EXPECT_EQ(bonus->state, U"CHANGE") << "seed " << seed;
        ASSERT_TRUE(bonus->changingTo);
        EXPECT_EQ(bonus->changingTo->id, 104);
        TearDown();
    }
}

// A swap that lands a bonus and makes a run of four sets the bonus off in the step that earns the
// new one. The new bonus lands on a tile that outlives the step: not in the row a row bonus
// clears (its tiles come first among the free tiles), not in a bomb's square, not among a
// vanish's picks. Rows 2 and 3 are chained, so the free tiles are those of row 1.
TEST_F(BonusTest, ABonusEarnedWhileTheSwapSetsOffAnotherLandsOnATileThatStays) {
    for (const char swapped : {'H', 'B', 'W'})
        for (unsigned seed = 1; seed <= 10; ++seed) {
            SetUp();
            plat::seedRnd(seed);
            std::vector<std::string> m = {"#########",  //
                                          "#4512645#",  // [1, 3] swapped down makes 1 1 1 1 in row 2
                                          "#11?1626#",
                                          "#5656565#",
                                          "#########"};
            m[2][3] = swapped;
            use(makeBoard(m));
            for (int r = 2; r <= 3; ++r)
                for (int c = 1; c <= 7; ++c)
                    if (r == 3 || c >= 5) at(r, c)->_lancuch = 1;
            lv->availableBonuses = {getBonusDataById(103)};
            createChangingTiles(at(1, 3), at(2, 3));
            for (int i = 0; i < 30 && !flyingTilesList().empty(); ++i) pass(1);
            ASSERT_TRUE(flyingTilesList().empty());
            int changing = 0;
            for (int c = 1; c <= 7; ++c) changing += at(1, c)->state == U"CHANGE";
            ASSERT_EQ(changing, 1) << swapped << " seed " << seed;
            pass(90);  // it may fall into the cells the run leaves
            int bonuses = 0;
            for (int r = 1; r <= 3; ++r)
                for (int c = 1; c <= 7; ++c) bonuses += kind(r, c) == 103;
            EXPECT_EQ(bonuses, 1) << swapped << " seed " << seed << ": the new bonus was destroyed";
            TearDown();
        }
}

}  // namespace
}  // namespace m3test
