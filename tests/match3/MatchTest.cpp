// Runs, match shapes, removal sounds and scoring, plates and chains, and the win test.
#include "BoardFixture.h"

namespace m3test {
namespace {

using Rows = std::vector<int>;

Rows rowsOf(const TTileList& l) {
    Rows v;
    for (TTile* t : l) v.push_back(t->row());
    return v;
}

class MatchTest : public BoardTest {};

TEST_F(MatchTest, ColumnRunListsTheTileThenAlternatelyBelowAndAbove) {
    auto m = checkerMap(10, 10);
    for (int r = 3; r <= 7; ++r) m[static_cast<std::size_t>(r)][2] = '1';
    use(makeBoard(m));
    // From row 5 the run goes 5, then 6 below, 4 above, 7, 3. When one side ends the other goes on
    // alone: from row 4 it is 5, 3, then 6 and 7.
    struct Case {
        int row;
        Rows expected;
    } cases[] = {{5, {5, 6, 4, 7, 3}}, {3, {3, 4, 5, 6, 7}}, {7, {7, 6, 5, 4, 3}}, {4, {4, 5, 3, 6, 7}}};
    for (const auto& k : cases) {
        EXPECT_EQ(rowsOf(lv->_checkVerticalMatch(at(k.row, 2))), k.expected) << "row " << k.row;
        EXPECT_EQ(rowsOf(lv->checkMatch(at(k.row, 2))), k.expected) << "row " << k.row;
    }
}

TEST_F(MatchTest, ShapesListTheCrossingCellTwiceAndPayItTwice) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> cells;  // of kind 1
        std::pair<int, int> at;
        std::size_t entries;
        int crossingCount;
    } cases[] = {
        {"L", {{2, 2}, {3, 2}, {4, 2}, {4, 3}, {4, 4}}, {4, 2}, 6, 2},
        {"T", {{2, 2}, {2, 3}, {2, 4}, {3, 3}, {4, 3}}, {2, 3}, 6, 2},
        {"cross", {{2, 3}, {3, 2}, {3, 3}, {3, 4}, {4, 3}}, {3, 3}, 6, 2},
        {"big cross", {{1, 4}, {2, 4}, {3, 2}, {3, 3}, {3, 4}, {3, 5}, {3, 6}, {4, 4}, {5, 4}}, {3, 4}, 10, 2},
        {"straight", {{3, 2}, {3, 3}, {3, 4}}, {3, 3}, 3, 1},
    };
    // checkMatch joins the column run and the row run, each with the crossing cell in it. The L
    // has 3 + 3 = 6 entries for five cells and pays 60 points; the big cross has 5 + 5 = 10 for
    // nine cells and pays 100.
    for (const auto& k : cases) {
        // Each case needs fresh counters and sounds, so the fixture is set up and torn down by
        // hand. GoogleTest calls both around the body too, so SetUp and TearDown must tolerate
        // running twice in a row.
        SetUp();
        auto m = checkerMap(10, 10);
        for (auto [r, c] : k.cells) m[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = '1';
        use(makeBoard(m));
        TTile* centre = at(k.at.first, k.at.second);
        TTileList l = lv->checkMatch(centre);
        ASSERT_EQ(l.size(), k.entries) << k.name;
        EXPECT_EQ(std::count(l.begin(), l.end(), centre), k.crossingCount) << k.name;
        lv->eraseTiles(l);
        EXPECT_EQ(host.punktyZebrane, static_cast<int>(k.entries) * 10) << k.name;
        EXPECT_EQ(host.EVENT_MATCH, 1) << k.name;
        const int sounds = k.entries == 4 ? snd->count(U"particle4")
                           : k.entries == 5 ? snd->count(U"particle5")
                                            : snd->countPrefix(U"particle");
        EXPECT_EQ(sounds, 1) << k.name;
        TearDown();
    }
}

TEST_F(MatchTest, RemovalSoundFollowsTheNumberOfEntries) {
    // An empty sound means that one of three general sounds is played. It applies to three entries
    // and again to six, so of the lengths tested only four and five have a sound of their own.
    struct Case {
        int length;
        UString sound;
    } cases[] = {{4, U"particle4"}, {5, U"particle5"}, {6, U""}, {3, U""}};
    for (const auto& k : cases) {
        SetUp();
        auto m = checkerMap(10, 10);
        for (int c = 1; c <= k.length; ++c) m[4][static_cast<std::size_t>(c)] = '2';
        use(makeBoard(m));
        TTileList l = lv->checkMatch(at(4, 1));
        ASSERT_EQ(static_cast<int>(l.size()), k.length);
        lv->eraseTiles(l);
        ASSERT_EQ(snd->played.size(), 1u);
        if (k.sound.empty()) {
            const UString p = snd->played[0];
            EXPECT_TRUE(p == U"particle1" || p == U"particle2" || p == U"particle3") << plat::toUtf8(p);
        } else {
            EXPECT_EQ(snd->played[0], k.sound);
        }
        TearDown();
    }
}

TEST_F(MatchTest, NoMatchBelowThreeOrWhileTheTileCanFallOrForABonus) {
    auto m = checkerMap(10, 10);
    m[3][2] = m[3][3] = '1';              // a pair only
    m[6][2] = m[6][3] = m[6][4] = '2';    // a run above an open cell
    m[8][3] = '.';
    m[2][5] = m[2][7] = '3';              // split by a bonus
    m[2][6] = 'B';
    m[2][4] = '3';
    use(makeBoard(m));
    EXPECT_TRUE(lv->checkMatch(at(3, 2)).empty());
    EXPECT_TRUE(lv->checkMatch(at(6, 3)).empty()) << "the tile can still fall into [8, 3]";
    // Only the tile asked about is tested for falling, not the others in its run: from [6, 2] all
    // three are listed, [6, 3] included, though from [6, 3] itself the answer is empty.
    EXPECT_EQ(lv->checkMatch(at(6, 2)).size(), 3u);
    EXPECT_TRUE(lv->checkMatch(at(2, 6)).empty()) << "a bonus never matches";
    EXPECT_TRUE(lv->checkMatch(at(2, 5)).empty()) << "the bonus splits the two 3s";
    // An empty list still raises the match event but plays no sound, so callers have to check for
    // an empty result first if they do not want the event.
    lv->eraseTiles({});
    EXPECT_EQ(host.EVENT_MATCH, 1);
    EXPECT_TRUE(snd->played.empty());
}

TEST_F(MatchTest, EditorSearchListsEveryMatchedCellOnceInGridOrder) {
    auto m = checkerMap(8, 8);
    for (auto [r, c] : std::vector<std::pair<int, int>>{{2, 2}, {3, 2}, {4, 2}, {4, 3}, {4, 4}, {6, 1}, {6, 2}, {6, 3}})
        m[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = '1';
    // This overwrites the 1 set above, so row 6 reads 1, 2, 1, 2, 2 from column 1: near misses
    // that must not be listed.
    m[6][2] = '2';
    m[6][4] = m[6][5] = '2';
    use(makeBoard(m));
    auto l = lv->_updateTilesMatches_EDITOR();
    ASSERT_TRUE(l);
    std::vector<std::pair<int, int>> got;
    for (TTile* t : *l) got.push_back({t->row(), t->col()});
    const std::vector<std::pair<int, int>> expected{{2, 2}, {3, 2}, {4, 2}, {4, 3}, {4, 4}};
    EXPECT_EQ(got, expected);
    // [3, 3] is not part of the match, yet changing its s makes the whole search return nothing
    // instead of a list.
    at(3, 3)->s = 0.5f;
    EXPECT_FALSE(lv->_updateTilesMatches_EDITOR());
}

TEST_F(MatchTest, TileFadesOutInItsTwentiethFrame) {
    use(makeBoard(checkerMap(6, 6)));
    TTile* t = at(2, 2);
    t->destroy(0);
    pass(19);
    EXPECT_NE(t->td, nullptr);
    pass(1);
    EXPECT_EQ(t->td, nullptr);
    EXPECT_EQ(t->state, U"");
}

TEST_F(MatchTest, DelayedDestroyWaitsWithFullAlpha) {
    use(makeBoard(checkerMap(6, 6)));
    TTile* t = at(2, 2);
    t->destroy(400);
    pass(24);  // 384 ms
    EXPECT_EQ(t->alpha, 1.f);
    // A frame is 16 ms, so two more frames reach 416 ms, past the delay of 400.
    pass(2);
    EXPECT_LT(t->alpha, 1.f);
}

TEST_F(MatchTest, PlatePaysAStarShowsTheNextBackAndComesOffWhenTheFadeEnds) {
    auto m = checkerMap(8, 8);
    m[3][2] = m[3][3] = m[3][4] = '1';
    use(makeBoard(m));
    setPlate(*lv, 3, 3, 2);  // purple, one layer
    setPlate(*lv, 3, 4, 3);  // gold, two layers
    particlesList = std::make_unique<TParticleList>();
    lv->eraseTiles(lv->checkMatch(at(3, 3)));
    EXPECT_EQ(host.punktyZebrane, 10) << "only the plain cell pays points";
    EXPECT_EQ(host.gwiazdkiZebrane, 2);
    EXPECT_EQ(host.EVENT_SPEC_TILE_MATCH, 1);
    EXPECT_EQ(at(3, 3)->tileBack->id, 1) << "the zero-layer back shows at once";
    EXPECT_EQ(at(3, 4)->tileBack->id, 2) << "gold turns purple";
    // The back changes at once, but matches drops only when the fade ends, so for 20 frames a cell
    // can show the plain back and still count as holding a plate.
    EXPECT_EQ(at(3, 3)->matches, 1);
    EXPECT_EQ(host.chainParticles->count(), 18) << "nine fragments per plate";
    EXPECT_EQ(host.pointsParticles->count(), 3) << "two stars and one points picture";
    lv->_updateTilesWin();
    EXPECT_EQ(lv->win, 0);
    pass(20);
    EXPECT_EQ(at(3, 3)->matches, 0);
    EXPECT_EQ(at(3, 4)->matches, 1);
    EXPECT_EQ(at(3, 3)->_lastTileBack, nullptr);
}

TEST_F(MatchTest, CornerOfAnLOnAPlatePaysTwoStarsButBreaksOneLayer) {
    auto m = checkerMap(8, 8);
    for (auto [r, c] : std::vector<std::pair<int, int>>{{2, 2}, {3, 2}, {4, 2}, {4, 3}, {4, 4}})
        m[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = '1';
    use(makeBoard(m));
    setPlate(*lv, 4, 2, 2);
    particlesList = std::make_unique<TParticleList>();
    // The corner [4, 2] is in the list twice and so is destroyed twice. Each time pays a star, but
    // one fade takes off one layer, so matches goes from 1 to 0 and not to -1.
    lv->eraseTiles(lv->checkMatch(at(4, 2)));
    EXPECT_EQ(host.gwiazdkiZebrane, 2);
    EXPECT_EQ(host.chainParticles->count(), 9) << "the second destroy finds the plain back";
    pass(20);
    EXPECT_EQ(at(4, 2)->matches, 0);
    EXPECT_EQ(at(4, 2)->tileBack->id, 1);
}

TEST_F(MatchTest, ChainedTilePaysPointsKeepsItsPlateAndLosesOneChain) {
    auto m = checkerMap(8, 8);
    m[3][2] = m[3][3] = m[3][4] = '1';
    use(makeBoard(m));
    setPlate(*lv, 3, 3, 2);
    at(3, 3)->_lancuch = 2;
    // The run starts from a free neighbour and takes in the chained tile. There the chain takes
    // the hit for the plate: chains go from 2 to 1, the plate keeps its layer, and the cell pays
    // 10 points instead of a star.
    lv->eraseTiles(lv->checkMatch(at(3, 2)));
    EXPECT_EQ(host.punktyZebrane, 30);
    EXPECT_EQ(host.gwiazdkiZebrane, 0);
    EXPECT_EQ(host.EVENT_CHAIN_MATCH, 1);
    pass(20);
    EXPECT_EQ(at(3, 3)->_lancuch, 1);
    EXPECT_EQ(at(3, 3)->matches, 1);
    EXPECT_EQ(at(3, 3)->tileBack->id, 2);
    EXPECT_EQ(snd->countPrefix(U"lancuch"), 1) << "first destroy of the cell";
}

TEST_F(MatchTest, BoardIsWonInTheFrameTheLastPlateTileEndsItsFade) {
    auto m = checkerMap(8, 8);
    m[3][2] = m[3][3] = m[3][4] = '1';
    m[6][6] = '.';
    m[5][5] = m[5][6] = m[5][7] = '#';  // nothing falls or slides into [6, 6]
    use(makeBoard(m, false));
    setPlate(*lv, 3, 3, 2);
    lv->eraseTiles(lv->checkMatch(at(3, 3)));
    pass(19);
    EXPECT_EQ(lv->win, 0);
    const int k = kind(6, 5);
    // The flight starts in the last frame before the win and is still in the air when the fade
    // ends. Dropping it skips the landing, so [6, 6] stays empty and the source is left with its
    // link.
    lv->moveTile(at(6, 5), at(6, 6), 0);
    pass(1);
    EXPECT_EQ(lv->win, 1);
    EXPECT_TRUE(flyingTilesList().empty()) << "flights in the air are dropped when won";
    EXPECT_EQ(kind(6, 5), k) << "the source keeps its kind";
    EXPECT_NE(at(6, 5)->_flyingTile, nullptr) << "and its flight link";
    EXPECT_EQ(kind(6, 6), 0);
}

TEST_F(MatchTest, PlateSoundPlaysOnlyForAHitPlate) {
    auto m = checkerMap(8, 8);
    m[3][2] = m[3][3] = m[3][4] = '1';
    use(makeBoard(m));
    setPlate(*lv, 3, 3, 2);
    lv->eraseTiles(lv->checkMatch(at(3, 3)));
    pass(1);
    EXPECT_EQ(snd->count(U"plates"), 1);
}

}  // namespace
}  // namespace m3test
