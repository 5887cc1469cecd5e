// The automatic player wins a level by the engine's own move search within its budget.
#include "BoardFixture.h"

#include "../../tools/autoplay/AutoPlayer.h"

namespace m3test {
namespace {

class AutoPlayTest : public BoardTest {};

// The kinds come from a fixed formula, so each call builds the same board: cell (1, 1) gives 7 + 3
// + 1 = 11, 11 % 4 = 3, kind 4; cell (1, 5) gives 22 % 4 = 2, kind 3.
std::shared_ptr<TLevel> plateLevel() {
    auto m = checkerMap(10, 10);
    auto lv = makeBoard(m, false);
    // Random kinds 1..4 inside, creators along the top row, four plates low on the board.
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 8; ++c) lv->cell(r, c)->td = getTileDataById(1 + (r * 7 + c * 3 + (r * c) % 5) % 4);
    lv->availableTiles = {getTileDataById(1), getTileDataById(2), getTileDataById(3), getTileDataById(4)};
    lv->availableBonuses = {getBonusDataById(101), getBonusDataById(103), getBonusDataById(104)};
    for (int c = 1; c <= 8; ++c) lv->tileCreators.push_back(lv->cellRef(1, c));
    for (auto [r, c] : std::vector<std::pair<int, int>>{{8, 2}, {8, 6}, {7, 4}, {6, 7}}) setPlate(*lv, r, c, 2);
    setPlate(*lv, 5, 3, 3);
    return lv;
}

TEST_F(AutoPlayTest, WinsAPlateLevelWithinItsBudget) {
    TAutoPlayer player;
    auto res = player.play(plateLevel(), 300);
    EXPECT_TRUE(res.won) << "moves " << res.moves << " frames " << res.frames;
    EXPECT_GT(res.moves, 0);
    EXPECT_GE(player.gwiazdkiZebrane, 6) << "five plates, one of them gold";
    EXPECT_GT(player.punktyZebrane, 0);
    // The global is pointed back at the fixture's host while the player still exists, so nothing
    // later works through a pointer the game may have left.
    match3Host = &host;
}

TEST_F(AutoPlayTest, SameSeedPlaysTheSameGame) {
    TAutoPlayer::Result r[2];
    int points[2];
    for (int i = 0; i < 2; ++i) {
        // Called by hand so that the second game does not start from what the first left. gtest
        // makes its own calls around the test as well, so the fixture must bear SetUp and TearDown
        // being repeated.
        SetUp();
        TAutoPlayer player;
        r[i] = player.play(plateLevel(), 40);
        points[i] = player.punktyZebrane;
        match3Host = &host;
        TearDown();
    }
    EXPECT_EQ(r[0].frames, r[1].frames);
    EXPECT_EQ(r[0].moves, r[1].moves);
    EXPECT_EQ(points[0], points[1]);
}

}  // namespace
}  // namespace m3test
