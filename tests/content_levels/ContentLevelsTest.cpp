// The shipped quest, tutorial and ornament catalogue in the built resource folder: every file
// parses with the game's own readers without a message, names only what exists, keeps the rules
// the board, the tutorial and the shop rely on, and every board is won by the automatic player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../../tools/autoplay/AutoPlayer.h"
#include "../../tools/levels/GreedyPlayer.h"
#include "framework/Folders.h"
#include "screen/TGlobalSnd.h"
#include "framework/TKVTFile.h"
#include "framework/TMouse.h"
#include "framework/TParticle.h"
#include "match3/TLevel.h"
#include "match3/TLevelManager.h"
#include "match3/TTile.h"
#include "match3/TTileData.h"
#include "match3/TTileMatch.h"
#include "platform/Headless.h"
#include "platform/Rng.h"

namespace {

// The path carries no trailing slash, so the helpers here add "/" themselves, while bDir in SetUp
// gets one appended because resource names are joined to it directly.
const std::string kRes = QM_RESOURCES_DIR;
constexpr int kMinSets = 5;
constexpr int kMinLevels = 40;
constexpr int kMaxCols = 19;  // the whole board, ring included, fits the 800-px screen
constexpr int kMaxRows = 12;  // and the rows between the top bar and the bottom edge
// Move limit handed to both automatic players. A board they cannot finish within it counts as not
// won.
constexpr int kMoveBudget = 1500;
constexpr int kStartStars = 10;
// Added once per move to the simulated playing time, because the automatic players' frames hold no
// time for looking at the board.
constexpr double kQuickThink = 1.0;  // seconds a quick player looks before each swap

// SetUp installs this as globalSnd, so boards can ask for sounds while nothing is played. The
// using line keeps the base class's other playMySound overloads visible, which the override would
// otherwise hide.
class SilentSnd : public TGlobalSnd {
public:
    using TGlobalSnd::playMySound;
    void playMySound(const UString&) override {}
};

// Binary mode matters twice: checkAuthoring must see a carriage return, and pngSize reads raw
// bytes. A file that cannot be opened yields an empty string, which both callers turn into a
// failure or a {0, 0} size.
std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Only a regular file counts. An empty relative path names the resource folder itself and so gives
// false.
bool exists(const std::string& rel) { return std::filesystem::is_regular_file(kRes + "/" + rel); }

// Width and height from a PNG header; {0, 0} when the file is not a PNG.
std::pair<int, int> pngSize(const std::string& rel) {
    const std::string d = slurp(kRes + "/" + rel);
    // Width and height end at byte 24: 8 bytes of signature, 4 of chunk length, 4 of chunk type,
    // then 4 each for the two sizes. The name is compared from index 1 because the signature
    // starts with a non-letter byte. The length test must come first, since the reads below are
    // unchecked.
    if (d.size() < 24 || d.compare(1, 3, "PNG") != 0) return {0, 0};
    // Joins four bytes with the highest first: 00 00 01 2C gives 256 + 44 = 300. The casts to
    // unsigned char keep bytes of 0x80 and above from turning negative and spoiling the higher
    // bits.
    auto be = [&](std::size_t at) {
        return (static_cast<unsigned char>(d[at]) << 24) | (static_cast<unsigned char>(d[at + 1]) << 16) |
               (static_cast<unsigned char>(d[at + 2]) << 8) | static_cast<unsigned char>(d[at + 3]);
    };
    return {static_cast<int>(be(16)), static_cast<int>(be(20))};
}

// Reads whole numbers separated by blanks and stops at the first thing that is not one: "1 2 x 3"
// gives 1 and 2, and "1,2" gives only 1. Empty text gives an empty list.
std::vector<int> ids(const UString& text) {
    std::vector<int> out;
    std::istringstream in(plat::toUtf8(text));
    int v;
    while (in >> v) out.push_back(v);
    return out;
}

// The authoring rules of key/group files: every line ends with a line feed, no free text line,
// string values written ` "text"`, no number written with a bare leading point.
void checkAuthoring(const std::string& rel) {
    SCOPED_TRACE(rel);
    const std::string text = slurp(kRes + "/" + rel);
    // A failed ASSERT leaves only this helper, so the calling test goes on with the next file. It
    // also guards the back() call below, which must not run on an empty string.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << "last line without line feed";
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        // getline removes only the line feed, so a file saved with CRLF endings still shows its
        // carriage return here.
        EXPECT_EQ(line.find('\r'), std::string::npos) << "line " << n;
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        const std::string t = line.substr(first);
        // The first equals sign separates key and value; later ones belong to the value.
        const auto eq = t.find('=');
        if (eq == std::string::npos) {
            // Without an equals sign a line may be a lone brace or a single bare word, the group
            // name. "hint1" passes, "hint1 {" does not.
            EXPECT_TRUE(t == "{" || t == "}" || t.find_first_of(" \t{}\"") == std::string::npos)
                << "line " << n << " is neither an entry nor a group: " << t;
            continue;
        }
        // The whole line is searched, quoted text included, so a closing brace inside a string
        // value is refused as well.
        EXPECT_EQ(t.find('}'), std::string::npos) << "entry and brace on one line " << n;
        const std::string v = t.substr(eq + 1);
        ASSERT_FALSE(v.empty()) << "line " << n;
        // The value still holds its leading blank here. It is then cut off unconditionally, which
        // the ASSERT above makes possible by ruling out an empty value.
        EXPECT_EQ(v[0], ' ') << "line " << n;
        const std::string vt = v.substr(1);
        if (!vt.empty() && vt[0] == '"') {
            // Every piece of a string entry: one blank after each comma, then the quoted text.
            std::size_t at = 0;
            // Each turn consumes one quoted piece. For "A", "B" the first piece closes at 2, the
            // separator is checked at 3, the second piece starts at 5 and closes at 7, and at 8
            // the text is used up. A blank before the comma fails the separator check.
            while (at < vt.size()) {
                ASSERT_EQ(vt[at], '"') << "line " << n << ": " << t;
                const auto close = vt.find('"', at + 1);
                ASSERT_NE(close, std::string::npos) << "line " << n;
                at = close + 1;
                if (at == vt.size()) break;
                ASSERT_EQ(vt.compare(at, 2, ", "), 0) << "line " << n << ": " << t;
                at += 2;
            }
        } else {
            ASSERT_FALSE(vt.empty()) << "line " << n;
            // Only the first character of the whole value is checked here, so ".5" fails on this
            // line. A later number such as the one in "1 .5" is caught by the search for " ."
            // below.
            EXPECT_TRUE(vt[0] == '-' || (vt[0] >= '0' && vt[0] <= '9')) << "line " << n << ": " << t;
            EXPECT_EQ(vt.find(" ."), std::string::npos) << "line " << n << ": " << t;
        }
    }
}

// Every test gets its own fixture object, but the tables, bDir, mouse and sound it fills are
// globals. SetUp therefore rebuilds them for each test and TearDown puts back or drops what must
// not leak into the next one.
class ContentTest : public ::testing::Test {
protected:
    UString oldDir;
    std::map<std::string, int> musicIds;

    void SetUp() override {
        // GTEST_SKIP returns from SetUp at once, so no loader runs against a folder that was not
        // built, and the test body is skipped too.
        if (!std::filesystem::exists(kRes + "/gfx/tiles") || !std::filesystem::exists(kRes + "/data/tiles.dat"))
            GTEST_SKIP() << "no built resource folder at " << kRes;
        plat::headless::enable();
        plat::headless::setClock(100000);
        // Old records are cleared before the loaders run, not after. What the loaders report stays
        // recorded until a test first calls expectNoMessages.
        plat::headless::clearRecords();
        // A fixed seed makes each run repeat the same random choices. The tests that play boards
        // seed again for every game.
        plat::seedRnd(20261218);
        delta = 1.f;
        oldDir = bDir;
        bDir = plat::fromUtf8(kRes + "/");
        createTileCatalogues();
        loadTiles();
        loadTilesBacks();
        loadBonusy();
        loadBackGrounds();
        resetFlyingTiles();
        particlesList = std::make_unique<TParticleList>();
        draw_particles = 0;
        globalSnd = std::make_unique<SilentSnd>();
        mouse = std::make_unique<TMouse>();
        TKVTFile snd = loadKVTFile(bDir + U"data/globalSnd.dat");
        const int n = snd.getInt(U"globalSnd::musics");
        // Entries are numbered from 1 in the file. The map goes from music id to that number, and
        // the board test uses it only to ask whether an id exists.
        for (int k = 1; k <= n; ++k)
            musicIds[plat::toUtf8(snd.getString(U"globalSnd::music" + plat::intToText(k) + U"::id"))] = k;
    }

    void TearDown() override {
        // The tests clear this themselves after each board, but a failed ASSERT leaves a test
        // early while its player, a local object, is destroyed. Clearing it here covers that path.
        match3Host = nullptr;
        globalSnd.reset();
        mouse.reset();
        resetFlyingTiles();
        bDir = oldDir;
    }

    void expectNoMessages(const std::string& what) {
        // The streamed text is evaluated only when the expectation fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(plat::headless::messageBoxes().empty())
            << what << ": " << plat::toUtf8(plat::headless::messageBoxes().front());
        for (const auto& line : plat::headless::printedLines())
            EXPECT_EQ(line.find(U"Napotkano problem"), UString::npos) << what << ": " << plat::toUtf8(line);
        // Clearing at the end makes each call cover just what was reported since the previous one,
        // so a message is blamed on the right file.
        plat::headless::clearRecords();
    }

    // n counts from 1 within its set, which is the form QUEST_loadLevel is called with.
    struct LevelRef {
        int set, n;
        std::string url;
    };
    // Lists the boards set by set in file order. With 8 levels in set 1, the ninth entry is level
    // 1 of set 2; the board test relies on this order when it compares level ids.
    std::vector<LevelRef> questLevels(TLevelManager& mgr) {
        std::vector<LevelRef> out;
        for (const auto& z : mgr.zestawyQuest)
            for (std::size_t i = 0; i < z->levels.size(); ++i)
                out.push_back({z->id, static_cast<int>(i) + 1, plat::toUtf8(z->levels[i]->url)});
        return out;
    }
};

TEST_F(ContentTest, TileDataAndQuestListsLoadWithoutMessages) {
    expectNoMessages("tile data");
    // An empty catalogue could load without any message, so one known tile kind must really be
    // there before the rest is worth checking.
    ASSERT_TRUE(getTileDataById(1));
    TLevelManager mgr;
    mgr.setup();
    expectNoMessages("level sets");
    ASSERT_GE(static_cast<int>(mgr.zestawyQuest.size()), kMinSets);
    int total = 0;
    for (std::size_t i = 0; i < mgr.zestawyQuest.size(); ++i) {
        const auto& z = mgr.zestawyQuest[i];
        EXPECT_EQ(z->id, static_cast<int>(i) + 1) << "set ids run 1, 2, ... in file order";
        EXPECT_GE(z->levels.size(), 4u) << "a set shorter than four levels never shows the day tree";
        for (const auto& l : z->levels) {
            EXPECT_TRUE(exists(plat::toUtf8(l->url))) << plat::toUtf8(l->url);
            EXPECT_FALSE(l->id.empty());
        }
        total += static_cast<int>(z->levels.size());
    }
    EXPECT_GE(total, kMinLevels);
    EXPECT_GE(mgr.zestawyQuest[0]->levels.size(), 8u);
    for (const char* f : {"data/zestawy-quest.dat", "data/tutorial.dat", "data/kategorie.dat",
                          "data/elementy_bombki.dat", "data/elementy_ozdobki.dat", "data/elementy_lampki.dat",
                          "data/elementy_lancuchy.dat", "data/elementy_dekoracje.dat"})
        checkAuthoring(f);
    // The set and level files are found through the loaded lists, so a newly added level is
    // checked without being named here.
    for (const auto& z : mgr.zestawyQuest) {
        checkAuthoring(plat::toUtf8(z->url));
        for (const auto& l : z->levels) checkAuthoring(plat::toUtf8(l->url));
    }
}

// A run of three equal ordinary kinds through playable cells.
bool runAt(const TLevel& lv, int r, int c, int dr, int dc) {
    // Kinds 1 to 99 are ordinary tiles; higher ones are bonuses and 0 or less is no tile, so
    // neither can start a run.
    const int k = lv.cell(r, c)->kindId();
    if (k <= 0 || k > 99) return false;
    for (int i = 1; i <= 2; ++i) {
        const int rr = r + i * dr, cc = c + i * dc;
        // Only the upper edges are tested, so dr and dc must not be negative. Scanning every cell
        // with a step right and a step down still finds all runs, because each has a first cell.
        if (rr >= lv.rows || cc >= lv.cols) return false;
        const TTile* t = lv.cell(rr, cc);
        if (!t->available || t->kindId() != k) return false;
    }
    return true;
}

TEST_F(ContentTest, EveryBoardNamesWhatExistsAndStartsPlayable) {
    TLevelManager mgr;
    mgr.setup();
    expectNoMessages("level sets");
    std::set<int> bonusIds;
    // Bonus ids are gathered once, as both the list of offered bonuses and the tiles placed on the
    // board are checked against them.
    listaBonusow->forEach([&](const TTileDataRef& b) { bonusIds.insert(b->id); });
    int number = 0;
    for (const auto& ref : questLevels(mgr)) {
        // Runs on across the sets and never restarts: if set 1 has 8 levels, the first board of
        // set 2 must carry id 9.
        ++number;
        SCOPED_TRACE(ref.url);
        // The file is also read raw, next to the loaded level, because the checks below compare
        // the numbers as written with the cells built from them.
        TKVTFile raw = loadKVTFile(bDir + plat::fromUtf8(ref.url));
        auto lv = mgr.QUEST_loadLevel(ref.set, ref.n);
        expectNoMessages(ref.url);
        ASSERT_TRUE(lv);
        EXPECT_EQ(lv->typ, U"MATCH-3");
        EXPECT_EQ(lv->id, number) << "levels are numbered through the quest";
        // count() looks the id up without adding it, so a misspelt music name cannot slip into the
        // map and pass on a later board.
        EXPECT_EQ(musicIds.count(plat::toUtf8(lv->musicID)), 1u) << plat::toUtf8(lv->musicID);
        EXPECT_NE(lv->musicID, U"main menu");
        EXPECT_NE(lv->musicID, U"level-summary");
        EXPECT_TRUE(lv->backGround) << "background " << lv->backGroundId;
        const std::vector<int> tiles = ids(raw.getString(U"level::availableTiles"));
        ASSERT_GE(tiles.size(), 3u);
        for (int id : tiles) EXPECT_TRUE(getTileDataById(id)) << "tile kind " << id;
        for (int id : ids(raw.getString(U"level::availableBonuses"))) EXPECT_EQ(bonusIds.count(id), 1u) << id;
        EXPECT_GT(lv->czas, 0);
        EXPECT_EQ(lv->czas, lv->maxCzas);
        EXPECT_EQ(raw.getInt(U"level::starsCollected"), 0);
        EXPECT_EQ(raw.getInt(U"level::scoreCollected"), 0);
        // These are ASSERTs because the cell loops depend on the sizes. With at least 3 by 3
        // cells, one cell remains inside the closed ring; at 19 by 12 the open part is 17 by 10.
        ASSERT_LE(lv->cols, kMaxCols);
        ASSERT_LE(lv->rows, kMaxRows);
        ASSERT_GE(lv->rows, 3);
        ASSERT_GE(lv->cols, 3);
        int plates = 0;
        for (int r = 0; r < lv->rows; ++r) {
            // Row keys count from 1 but the values within a row from 0, so cell (0, 4) is value 4
            // of row1.
            const UString row = U"::row" + plat::intToText(r + 1);
            for (int c = 0; c < lv->cols; ++c) {
                const TTile* t = lv->cell(r, c);
                ASSERT_TRUE(t);
                const int back = raw.getInt(U"level::Field" + row, c);
                const int tile = raw.getInt(U"level::Tiles" + row, c);
                const int chains = raw.getInt(U"level::chaines" + row, c);
                // Checked before the branch for closed cells, so back 0 must have an entry as
                // well.
                EXPECT_TRUE(getTileBack(back)) << "back " << back << " at " << r << "," << c;
                EXPECT_GE(chains, 0);
                EXPECT_LE(chains, 2);
                const bool ring = r == 0 || c == 0 || r == lv->rows - 1 || c == lv->cols - 1;
                if (ring) {
                    EXPECT_EQ(back, 0) << "the outer ring stays closed at " << r << "," << c;
                    EXPECT_EQ(t->available, 0);
                }
                // A closed cell may hold neither tile nor chain. The continue skips the tile and
                // run checks, which make sense only for open cells.
                if (back == 0) {
                    EXPECT_EQ(tile, 0) << r << "," << c;
                    EXPECT_EQ(chains, 0) << r << "," << c;
                    continue;
                }
                // Adds 1 for each back above 1. Back 1 is open but has no plate, so a board made
                // only of 0 and 1 would leave nothing to clear and fails below.
                plates += back > 1;
                // Numbers below 100 are looked up as ordinary tile kinds, all others as bonuses.
                EXPECT_TRUE(tile < 100 ? getTileDataById(tile) != nullptr : bonusIds.count(tile) == 1)
                    << "tile " << tile << " at " << r << "," << c;
                EXPECT_FALSE(runAt(*lv, r, c, 0, 1)) << "ready-made run at " << r << "," << c;
                EXPECT_FALSE(runAt(*lv, r, c, 1, 0)) << "ready-made run at " << r << "," << c;
            }
        }
        EXPECT_GE(plates, 1);
        ASSERT_FALSE(lv->tileCreators.empty());
        // Creator cells must be open and free of chains at the start.
        for (const auto& t : lv->tileCreators) {
            ASSERT_TRUE(t);
            EXPECT_EQ(t->available, 1);
            EXPECT_EQ(t->_lancuch, 0) << "a chained creator cell";
        }
        // The board's own move search finds a swap at once (no shuffle at the start).
        TAutoPlayer player;
        player.tileMatch = std::make_shared<TTileMatch>();
        player.begin(lv);
        // One update runs the move search on the fresh board. A move in offered together with
        // shuffle still at 0 shows that the board is playable as authored.
        lv->_updateTilesMatches();
        EXPECT_TRUE(player.offered.has_value()) << "no possible move";
        EXPECT_EQ(lv->shuffle, 0);
        match3Host = nullptr;
    }
}

// Gives the player its own match object and particle lists, so nothing is carried over from one
// game to the next.
void preparePlayer(TAutoPlayer& p) {
    p.tileMatch = std::make_shared<TTileMatch>();
    p.pointsParticles = std::make_shared<TParticleList>();
    p.chainParticles = std::make_shared<TParticleList>();
    p.textParticles = std::make_shared<TParticleList>();
}

// Sums the layers of all cells that have a back: two cells with 2 matches and one with 1 give 5.
// The tests use this sum as the least number of stars a board pays.
int plateLayers(const TLevel& lv) {
    int layers = 0;
    for (int r = 0; r < lv.rows; ++r)
        for (int c = 0; c < lv.cols; ++c)
            if (lv.cell(r, c)->tileBack) layers += lv.cell(r, c)->matches;
    return layers;
}

// The engine's automatic player wins every board in relaxed play.
TEST_F(ContentTest, EveryBoardIsWonInRelaxedPlay) {
    TLevelManager mgr;
    mgr.setup();
    std::printf("%-24s %6s %6s %7s\n", "level", "moves", "stars", "play s");
    for (const auto& ref : questLevels(mgr)) {
        SCOPED_TRACE(ref.url);
        auto lv = mgr.QUEST_loadLevel(ref.set, ref.n);
        ASSERT_TRUE(lv);
        // Must be counted before play(), which works on this same level object.
        const int layers = plateLayers(*lv);
        resetFlyingTiles();
        // Set 2, level 3 gets seed 2003. Seeding per board keeps its game the same when boards
        // before it are added, removed or play out differently.
        plat::seedRnd(static_cast<std::uint64_t>(1000 * ref.set + ref.n));  // each board its own game
        TAutoPlayer player;
        preparePlayer(player);
        const auto res = player.play(lv, kMoveBudget, 400000);
        EXPECT_TRUE(res.won) << res.moves << " moves, " << res.frames << " frames";
        EXPECT_GE(player.gwiazdkiZebrane, layers) << "every plate layer pays a star";
        // Playing time is simulated: frames times milliseconds per frame, divided by 1000. The
        // table is for the reader and decides nothing.
        std::printf("%-24s %6d %6d %7.1f\n", ref.url.c_str(), res.moves, player.gwiazdkiZebrane,
                    res.frames * player.frameMs / 1000.0);
        match3Host = nullptr;
        resetFlyingTiles();
    }
}

// A player who aims at the plates and looks a second before each swap beats every clock (in
// at least two games of three: a board may deal a bad game now and then).
TEST_F(ContentTest, EveryClockIsBeatenByAQuickAimingPlayer) {
    TLevelManager mgr;
    mgr.setup();
    std::printf("%-24s %6s %7s %6s\n", "level", "moves", "timed s", "limit");
    for (const auto& ref : questLevels(mgr)) {
        SCOPED_TRACE(ref.url);
        std::vector<double> times;
        int limit = 0, moves = 0;
        for (int game = 0; game < 3; ++game) {
            // The level is loaded anew for each of the three games, since a finished game leaves
            // its board played out.
            auto lv = mgr.QUEST_loadLevel(ref.set, ref.n);
            ASSERT_TRUE(lv);
            limit = lv->maxCzas;
            resetFlyingTiles();
            // The game number shifts the seed by 100000, so game 2 of set 3, level 4 uses 203004
            // and the three games of a board differ.
            plat::seedRnd(static_cast<std::uint64_t>(100000 * game + 1000 * ref.set + ref.n));
            TGreedyPlayer aimed;
            preparePlayer(aimed);
            const auto g = aimed.playGreedy(lv, kMoveBudget);
            // Each of the three games has to be won; only the clock allows one bad game.
            EXPECT_TRUE(g.won);
            // Board time plus thinking time, both in seconds: 90 s of frames and 40 moves make 130
            // s.
            times.push_back(g.frames * aimed.frameMs / 1000.0 + g.moves * kQuickThink);
            if (game == 0) moves = g.moves;
            match3Host = nullptr;
            resetFlyingTiles();
        }
        std::sort(times.begin(), times.end());
        // After sorting, times[1] is the middle value, and it fits the limit exactly when at least
        // two games do. Times of 95, 130 and 180 pass a limit of 140.
        EXPECT_LE(times[1], limit) << "the clock runs out on a quick player";
        // The moves shown are those of the first game, while the time is the middle one, so the
        // two may come from different games.
        std::printf("%-24s %6d %7.1f %6d\n", ref.url.c_str(), moves, times[1], limit);
    }
}

// Hints: ids in file order, only the names the hint code knows, hint 1 finished on the first
// tree visit, and a script that teaches swaps, plates, chains, bonuses and the shop.
TEST_F(ContentTest, TutorialFollowsTheHintRules) {
    TKVTFile f = loadKVTFile(bDir + U"data/tutorial.dat");
    expectNoMessages("tutorial");
    const int n = f.getInt(U"tutorial::hints");
    ASSERT_GE(n, 6) << "hints 5 and 6 have fixed roles";
    // The written count must match the groups present, so a hint added without raising the count
    // is noticed.
    ASSERT_EQ(f.groupsIn(U"tutorial"), n);
    // Names from the file are upper-cased before the lookup, so these lists must stay in upper
    // case.
    const std::set<std::string> conds = {"MAIN_GAME", "TREE_SCREEN", "MAIN_GAME_SCREEN", "PLAYER_TREE_PUT",
                                         "SPEC_TILE_MATCH", "CHAIN_MATCH", "TIME_ELAPSED", "LEVEL_DRAWED",
                                         "HINT_EXECUTED", "BONUS_SHOWED", "ANY_BONUS_HINT_EXECUTED", "BOARD_IDLE"};
    const std::set<std::string> withNumber = {"MAIN_GAME", "TREE_SCREEN", "TIME_ELAPSED", "HINT_EXECUTED",
                                              "BONUS_SHOWED"};
    const std::set<std::string> actions = {"SET_TILE_MATCH", "LIGHT_UP", "DELAY", "SET_TREE_BUTTON_PLAY_STATE",
                                           "SET_TREE_PRODUCT_STATE", "MAKE_ARROW", "HIDE_WINDOW"};
    const std::set<std::string> killers = {"MATCH", "CLICK", "PICK", "PLAYER_TREE_PUT"};
    // Digits only: an empty text, a sign or a blank makes it false.
    auto isNumber = [](const std::string& s) {
        return !s.empty() && std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    };
    const auto panel = pngSize("gfx/gui/tutorial/panel.png");
    ASSERT_GT(panel.first, 0);
    std::set<int> bonusHints;
    bool swapTaught = false, platesLit = false, chainsTaught = false, shopTaught = false;
    TLevelManager mgr;
    mgr.setup();
    // Loaded once for all hints, which is why the swap tried on it below has to be undone.
    auto first = mgr.QUEST_loadLevel(1, 1);
    ASSERT_TRUE(first);
    for (int k = 1; k <= n; ++k) {
        const UString g = U"tutorial::hint" + plat::intToText(k);
        SCOPED_TRACE("hint " + std::to_string(k));
        EXPECT_EQ(f.getInt(g + U"::id"), k) << "hint ids must equal their position";
        EXPECT_TRUE(exists(plat::toUtf8(f.getString(g + U"::gfx"))));
        const int x = f.getInt(g + U"::position", 0), y = f.getInt(g + U"::position", 1);
        EXPECT_GE(x, 0);
        EXPECT_GE(y, 0);
        // The whole panel must stay on the 800 by 600 screen: a panel 300 wide may start at x 500
        // at most.
        EXPECT_LE(x + panel.first, 800);
        EXPECT_LE(y + panel.second, 600);
        const int lines = f.getInt(g + U"::txts");
        EXPECT_GE(lines, 1);
        // Allows 16 pixels per line and keeps 60 free at the bottom. A panel 220 high holds (220 -
        // 60) / 16 = 10 lines.
        EXPECT_LE(lines * 16, panel.second - 60) << "text runs into the OK button";
        std::string all;
        for (int j = 1; j <= lines; ++j) {
            const std::string t = plat::toUtf8(f.getString(g + U"::txt" + plat::intToText(j)));
            EXPECT_FALSE(t.empty()) << "line " << j;
            // The length is counted in UTF-8 bytes, so a letter outside ASCII uses more than one
            // of the 42.
            EXPECT_LE(t.size(), 42u) << t;
            all += t + " ";
        }
        const int nc = f.getInt(g + U"::conditions");
        // Keyed by name, so if a condition is given twice the later parameter is the one the rules
        // below see.
        std::map<std::string, std::string> c;
        for (int j = 1; j <= nc; ++j) {
            const UString key = g + U"::cond" + plat::intToText(j);
            const std::string name = plat::toUtf8(kvtUpper(f.getString(key, 0)));
            const std::string param = plat::toUtf8(f.getString(key, 1));
            EXPECT_EQ(conds.count(name), 1u) << name;
            if (withNumber.count(name)) {
                EXPECT_TRUE(isNumber(param)) << name << " " << param;
            }
            if (name == "HINT_EXECUTED") {
                EXPECT_NE(std::stoi(param), k) << "waits for itself";
                EXPECT_GE(std::stoi(param), 1) << "HINT_EXECUTED of a hint that does not exist never holds";
                EXPECT_LE(std::stoi(param), n) << "HINT_EXECUTED of a hint that does not exist never holds";
            }
            if (name == "BONUS_SHOWED") {
                EXPECT_TRUE(getBonusDataById(std::stoi(param))) << param;
                // Remembered for the last loop of the test, which asks that every bonus offered on
                // a board has such a hint.
                bonusHints.insert(std::stoi(param));
            }
            c[name] = param;
        }
        const int na = f.getInt(g + U"::actions");
        for (int j = 1; j <= na; ++j) {
            const UString key = g + U"::action" + plat::intToText(j);
            const std::string name = plat::toUtf8(kvtUpper(f.getString(key, 0)));
            EXPECT_EQ(actions.count(name), 1u) << name;
            if (name == "SET_TILE_MATCH") {
                // The swap shown on level 1 really lines up three, and its arrows show: every
                // active hint but hint 6 holds the move arrows back.
                EXPECT_EQ(c["MAIN_GAME"], "1");
                EXPECT_EQ(k, 6);
                // Row and column of the first cell, then of the second. Value 0 of the key is the
                // action name, so these are values 1 to 4 and the direction is value 5. "3 4 3 5"
                // needs PRAWO, the next column; "3 4 4 4" needs DOL, the next row.
                int v[4];
                for (int i = 0; i < 4; ++i) {
                    ASSERT_TRUE(isNumber(plat::toUtf8(f.getString(key, i + 1))));
                    v[i] = std::stoi(plat::toUtf8(f.getString(key, i + 1)));
                }
                const std::string dir = plat::toUtf8(f.getString(key, 5));
                EXPECT_TRUE((dir == "PRAWO" && v[2] == v[0] && v[3] == v[1] + 1) ||
                            (dir == "DOL" && v[2] == v[0] + 1 && v[3] == v[1]))
                    << dir;
                first->swap(first->cell(v[0], v[1]), first->cell(v[2], v[3]));
                bool run = false;
                for (int r = 1; r < first->rows - 1; ++r)
                    for (int cc = 1; cc < first->cols - 1; ++cc)
                        run = run || runAt(*first, r, cc, 0, 1) || runAt(*first, r, cc, 1, 0);
                // Swaps the same two positions again to restore the board for later hints. The
                // result is judged afterwards, so the board is restored even when no run was
                // found.
                first->swap(first->cell(v[0], v[1]), first->cell(v[2], v[3]));
                EXPECT_TRUE(run) << "the hinted swap makes no run";
                swapTaught = true;
            }
            if (name == "LIGHT_UP") platesLit = true;
            if (name == "MAKE_ARROW") {
                EXPECT_EQ(plat::toUtf8(f.getString(key, 1)), "BONUS");
                EXPECT_TRUE(getBonusDataById(std::stoi(plat::toUtf8(f.getString(key, 2)))));
            }
        }
        const int nr = f.getInt(g + U"::arrows");
        for (int j = 1; j <= nr; ++j) {
            const UString key = g + U"::arrow" + plat::intToText(j);
            EXPECT_GE(f.getFloat(key, 0), 0.f);
            EXPECT_LE(f.getFloat(key, 0), 800.f);
        }
        const std::string killer = plat::toUtf8(kvtUpper(f.getString(g + U"::killer")));
        EXPECT_EQ(killers.count(killer), 1u) << killer;
        if (k == 1) {
            // The tree screen's buttons wait for hint 1: it must end on the very first tree visit.
            EXPECT_EQ(nc, 1);
            EXPECT_EQ(c["TREE_SCREEN"], "1");
            EXPECT_EQ(killer, "CLICK");
        }
        if (c.count("LEVEL_DRAWED")) {
            // The hidden board of a level's two-second start delay counts as drawn.
            ASSERT_EQ(c.count("TIME_ELAPSED"), 1u) << "shows over the hidden board";
            EXPECT_GE(std::stoi(c["TIME_ELAPSED"]), 2100) << "shows over the hidden board";
        }
        if (killer == "MATCH") {
            EXPECT_TRUE(c.count("MAIN_GAME") || c.count("MAIN_GAME_SCREEN")) << "a match never comes on the tree";
        }
        // Searching for "hain" finds both "Chain" and "chain", as the comparison is
        // case-sensitive.
        if (all.find("hain") != std::string::npos) chainsTaught = true;
        if (killer == "PLAYER_TREE_PUT") {
            EXPECT_EQ(k, 5) << "only hint 5 leaves the tree screen's buttons working while it waits";
            EXPECT_EQ(c.count("TREE_SCREEN"), 1u);
            shopTaught = true;
        }
    }
    EXPECT_TRUE(swapTaught);
    EXPECT_TRUE(platesLit);
    EXPECT_TRUE(chainsTaught);
    EXPECT_TRUE(shopTaught);
    // Every bonus kind a board offers has its hint.
    for (const auto& z : mgr.zestawyQuest)
        for (const auto& l : z->levels) {
            TKVTFile raw = loadKVTFile(bDir + l->url);
            // A board that offers no bonuses gives an empty list and asks for nothing.
            for (int id : ids(raw.getString(U"level::availableBonuses")))
                EXPECT_EQ(bonusHints.count(id), 1u) << "no hint for bonus " << id;
        }
}

// The group name is both the key prefix inside the file and the switch for the special rules on
// garlands, lights and top stars below.
struct Shop {
    const char* file;
    const char* group;
};
const Shop kShops[] = {{"data/elementy_bombki.dat", "bombki"},
                       {"data/elementy_ozdobki.dat", "ozdobki"},
                       {"data/elementy_lampki.dat", "lampki"},
                       {"data/elementy_lancuchy.dat", "lancuchy"},
                       {"data/elementy_dekoracje.dat", "dekoracje"}};

// Categories in id order 1..5 with their tabs and tree pieces; every ornament has its picture,
// a hanging point inside it, a visible scale and a price the star income pays for.
TEST_F(ContentTest, CatalogueFitsTheShopAndTheStarIncome) {
    TKVTFile kat = loadKVTFile(bDir + U"data/kategorie.dat");
    expectNoMessages("kategorie");
    const int nk = kat.getInt(U"kategorie::i");
    ASSERT_EQ(nk, 5);
    for (int k = 1; k <= nk; ++k) {
        const UString g = U"kategorie::k" + plat::intToText(k);
        EXPECT_EQ(kat.getInt(g + U"::id"), k) << "tabs are drawn by list position: ids in order";
        EXPECT_FALSE(kat.getString(g + U"::tytul").empty());
        // Both positions are x and y pairs and are held to the same limits.
        for (const char32_t* key : {U"::pos", U"::cpos"}) {
            EXPECT_GT(kat.getInt(g + key, 0), 0);
            EXPECT_GT(kat.getInt(g + key, 1), 0);
            EXPECT_LT(kat.getInt(g + key, 1), 600);
        }
    }
    for (int i = 0; i < 5; ++i) {
        const int x = kat.getInt(U"kategorie::choinkaPos" + plat::intToText(i) + U"x");
        const int y = kat.getInt(U"kategorie::choinkaPos" + plat::intToText(i) + U"y");
        EXPECT_GT(x, 300) << i;
        EXPECT_LT(x, 600) << i;
        EXPECT_GT(y, 80) << i;
        EXPECT_LT(y, 560) << i;
    }
    // The least a board pays: its plate layers (stars for points and time come on top).
    TLevelManager mgr;
    mgr.setup();
    // Starts far above any real sum, so the first board always replaces it.
    int leastIncome = 1 << 30;
    for (const auto& z : mgr.zestawyQuest)
        for (std::size_t i = 0; i < z->levels.size(); ++i) {
            auto lv = mgr.QUEST_loadLevel(z->id, static_cast<int>(i) + 1);
            ASSERT_TRUE(lv);
            leastIncome = std::min(leastIncome, plateLayers(*lv));
        }
    expectNoMessages("levels");
    int topStars = 0;
    for (const Shop& s : kShops) {
        SCOPED_TRACE(s.file);
        TKVTFile f = loadKVTFile(bDir + plat::fromUtf8(s.file));
        expectNoMessages(s.file);
        const UString g = plat::fromUtf8(s.group);
        const int m = f.getInt(g + U"::i");
        EXPECT_GE(m, 8);
        EXPECT_EQ(f.groupsIn(g), m);
        int cheapest = 1 << 30, affordable = 0;
        for (int k = 1; k <= m; ++k) {
            const UString o = g + U"::obj" + plat::intToText(k);
            SCOPED_TRACE("obj" + std::to_string(k));
            // Removing an ornament from the middle or renumbering would make a saved tree show
            // another one; new ornaments belong at the end.
            EXPECT_EQ(f.getInt(o + U"::id"), k) << "ids are stored in saved trees: keep them 1..m";
            const std::string gfx = plat::toUtf8(f.getString(o + U"::gfx"));
            ASSERT_TRUE(exists(gfx)) << gfx;
            const auto size = pngSize(gfx);
            EXPECT_GT(f.getFloat(o + U"::s"), 0.f) << "scale 0 draws nothing";
            // Garlands are exempt from the hanging point check. For the others the point must be a
            // pixel of the picture: with a width of 40, x runs from 0 to 39.
            if (std::string(s.group) != "lancuchy") {
                const int hx = f.getInt(o + U"::handle", 0), hy = f.getInt(o + U"::handle", 1);
                EXPECT_GE(hx, 0);
                EXPECT_GE(hy, 0);
                EXPECT_LT(hx, size.first);
                EXPECT_LT(hy, size.second);
            }
            if (std::string(s.group) == "lampki") {
                EXPECT_TRUE(exists(plat::toUtf8(f.getString(o + U"::light"))));
                EXPECT_NE(f.getString(o + U"::lightHandle"), U"");
            }
            const UString opis = f.getString(o + U"::opis");
            if (opis == U"GWIAZDA") {
                EXPECT_EQ(std::string(s.group), "ozdobki") << "only ornaments can be the top star";
                ++topStars;
            } else {
                // Reached only when the text is not exactly GWIAZDA, so equality after
                // upper-casing means a spelling such as "Gwiazda", which an exact comparison would
                // miss.
                EXPECT_NE(kvtUpper(opis), U"GWIAZDA") << "a star marked in the wrong case";
            }
            const int price = f.getInt(o + U"::cena");
            EXPECT_GE(price, 1);
            EXPECT_LE(price, kStartStars) << "more than a new quest and a board pay";
            cheapest = std::min(cheapest, price);
            affordable += price <= kStartStars;
        }
        // Compares the cheapest ornament of this file with the poorest board: if that board pays 6
        // stars, a file whose cheapest item costs 7 fails.
        EXPECT_LE(cheapest, leastIncome) << "every board buys at least one ornament of each kind";
        EXPECT_GE(affordable, 3);
    }
    // Counted over all five files, so the catalogue as a whole must offer a top star.
    EXPECT_GE(topStars, 1);
}

}  // namespace
