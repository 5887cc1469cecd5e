// Long automatic games on mixed boards (holes, chains, plates, every bonus kind): the board's
// invariants hold every frame and it always comes to rest once the player stops.
#include "BoardFixture.h"

#include "../../tools/autoplay/AutoPlayer.h"

namespace m3test {
namespace {

class SoakTest : public BoardTest {};

// Everything random is drawn after seeding, so a seed number alone rebuilds the board. An added or
// moved rand call changes the draws after it.
std::shared_ptr<TLevel> mixedLevel(std::uint64_t seed) {
    plat::seedRnd(seed);
    auto m = checkerMap(11, 10);
    for (int i = 0; i < 4; ++i) {  // a few holes below the top row
        const int r = plat::rand(3, 9);
        const int c = plat::rand(1, 8);
        m[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = '#';
    }
    auto lv = makeBoard(m, false);
    const int bonusIds[] = {101, 102, 103, 104, 105, 107};
    for (int r = 1; r <= 9; ++r)
        for (int c = 1; c <= 8; ++c) {
            TTile* t = lv->cell(r, c);
            if (!t->available) continue;
            // One roll decides the extras: below 6 a bonus replaces the tile, 80 to 89 adds a
            // plate, 90 and up a chain. The ranges do not overlap, so a cell gets at most one of
            // them here.
            const int roll = plat::rand(0, 99);
            t->td = getTileDataById(1 + plat::rand(0, 3));
            if (roll < 6) t->td = getBonusDataById(bonusIds[plat::rand(0, 5)]);
            if (roll >= 90) t->_lancuch = plat::rand(1, 2);
            if (roll >= 80 && roll < 90) setPlate(*lv, r, c, plat::rand(2, 3));
        }
    lv->availableTiles = {getTileDataById(1), getTileDataById(2), getTileDataById(3), getTileDataById(4)};
    for (int id : bonusIds) lv->availableBonuses.push_back(getBonusDataById(id));
    for (int c = 1; c <= 8; ++c) lv->tileCreators.push_back(lv->cellRef(1, c));
    // The rolls may yield no plate at all, so this one is set whatever they gave; it can share its
    // cell with a bonus or a chain.
    setPlate(*lv, 9, 4, 3);
    return lv;
}

void checkInvariants(const TLevel& lv, int frame) {
    for (int r = 0; r < lv.rows; ++r)
        for (int c = 0; c < lv.cols; ++c) {
            const TTile* t = lv.cell(r, c);
            ASSERT_TRUE(t);
            if (!t->available) {
                ASSERT_EQ(t->td, nullptr) << "frame " << frame << " cell " << r << "," << c;
            }
            ASSERT_GE(t->matches, 0);
            ASSERT_GE(t->_lancuch, 0);
            ASSERT_LE(t->alpha, 1.f);
        }
    ASSERT_LE(flyingTilesList().count(), lv.rows * lv.cols);
}

TEST_F(SoakTest, MixedBoardsKeepTheirInvariantsAndComeToRest) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SetUp();
        TAutoPlayer player;
        player.begin(mixedLevel(seed));
        TLevel& lv = *player.level;
        int moves = 0;
        for (int f = 0; f < 2500 && lv.win == 0; ++f) {
            if (player.step()) ++moves;
            checkInvariants(lv, f);
            // An ASSERT in checkInvariants leaves only that helper, so the loop has to stop by
            // itself.
            if (HasFatalFailure()) return;
        }
        // Without further moves the board settles (chained tiles may keep cells empty).
        player.offered.reset();
        int settle = 0;
        while (!TAutoPlayer::atRest(lv) && lv.win == 0 && settle < 3000) {
            plat::headless::advanceClock(16);
            player.game.update();
            // An update can offer a move again, so it is withdrawn after each frame; a move played
            // here would keep the board from settling.
            player.offered.reset();
            ++settle;
        }
        EXPECT_LT(settle, 3000) << "seed " << seed << " never came to rest";
        EXPECT_GT(moves, 0) << "seed " << seed;
        // The fixture's host goes back in place before TearDown, while the player is still alive
        // until the end of the loop body.
        match3Host = &host;
        TearDown();
    }
}

// The int clock wraps after about 24.8 days of running. A game played across the wrap, or begun
// just after it, goes frame for frame as one played anywhere else: tile fades and delays, the
// blink, the glow, the move hint, and the particles of chains, plates and points that end.
TEST_F(SoakTest, AGameAcrossTheClockWrapPlaysAsAnywhereElse) {
    const auto framesFrom = [this](std::int64_t start) {
        SetUp();
        plat::headless::setClock(start);
        TAutoPlayer player;
        player.pointsParticles = std::make_shared<TParticleList>();
        player.chainParticles = std::make_shared<TParticleList>();
        player.textParticles = std::make_shared<TParticleList>();
        player.tileMatch = std::make_shared<TTileMatch>();
        player.begin(mixedLevel(3));
        TLevel& lv = *player.level;
        std::vector<std::string> frames;
        for (int f = 0; f < 1500 && lv.win == 0; ++f) {
            player.step();
            player.tileMatch->update();
            std::string sig;
            for (int r = 0; r < lv.rows; ++r)
                for (int c = 0; c < lv.cols; ++c) {
                    const TTile* t = lv.cell(r, c);
                    sig += plat::toUtf8(t->state) + ":" + std::to_string(t->kindId()) + ":" +
                           std::to_string(t->matches) + std::to_string(t->_lancuch) + std::to_string(t->_blink) +
                           std::to_string(static_cast<int>(t->rozA * 100)) + " ";
                }
            sig += "| " + std::to_string(particlesList->count()) + " " + std::to_string(player.pointsParticles->count()) +
                   " " + std::to_string(player.chainParticles->count()) + " " +
                   std::to_string(player.textParticles->count()) + " " + std::to_string(lv._blink) + " " +
                   std::to_string(player.tileMatch->visible);
            frames.push_back(sig);
        }
        match3Host = &host;
        TearDown();
        return frames;
    };
    const std::vector<std::string> base = framesFrom(100000);
    ASSERT_GT(base.size(), 600u);
    for (const std::int64_t start : {(std::int64_t{1} << 31) - 3000, (std::int64_t{1} << 31) + 100}) {
        const std::vector<std::string> got = framesFrom(start);
        ASSERT_EQ(got.size(), base.size()) << "start " << start;
        for (std::size_t f = 0; f < base.size(); ++f)
            ASSERT_EQ(got[f], base[f]) << "start " << start << ", frame " << f;
    }
}

}  // namespace
}  // namespace m3test
