// The data loaders of tile kinds, backs, bonuses, backgrounds, frame pieces, icicles and sizes,
// and the lookups by id.
#include "BoardFixture.h"

#include <filesystem>
#include <fstream>

#include "framework/Folders.h"
#include "support/TestEnv.h"

namespace m3test {
namespace {

// Each test gets its own empty data folder and fresh catalogues, so a loader sees just what the
// test has written. The base is plain ::testing::Test rather than BoardTest, as no board is built
// here.
class TileDataTest : public ::testing::Test {
protected:
    std::string root;
    // Value of the global bDir before the test, put back in TearDown so that later tests in the
    // same process don't look in a deleted folder.
    UString oldDir;
    void SetUp() override {
        plat::headless::enable();
        root = qmtest::makeTempDir("qm-data-");
        std::filesystem::create_directories(root + "/data");
        oldDir = bDir;
        // root has no slash at its end while bDir needs one, because paths are made by plain
        // joining, as in bDir + "data/tiles.dat".
        bDir = plat::fromUtf8(root + "/");
        createTileCatalogues();
    }
    void TearDown() override {
        bDir = oldDir;
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // TearDown.
        std::filesystem::remove_all(root, ec);
    }
    // The stream is a temporary that is closed at the end of the statement, so the text is on disk
    // before a loader runs.
    void write(const char* name, const std::string& text) { std::ofstream(root + "/data/" + name) << text; }
};

// The points key names a picture: its number is kept in partN, and punkty is worked out from it.
// Here 12 gives 5, 14 gives 3 and 15 gives 0.
TEST_F(TileDataTest, TilesTakeTheirPointsFromThePointsPicture) {
    write("tiles.dat",
          "tiles {\n\ti = 4\n"
          "\ttile1 {\n\t\tid = 1\n\t\trgb = 10, 20, 30\n\t\tpoints = 12\n\t}\n"
          "\ttile2 {\n\t\tid = 2\n\t\tpoints = 15\n\t}\n"
          "\ttile3 {\n\t\tid = 2\n\t\tpoints = 11\n\t}\n"
          "\ttile4 {\n\t\tid = 100\n\t\tpoints = 14\n\t}\n}\n");
    // Id 100 stands in both files, with points in one and moc in the other, so the checks can tell
    // which catalogue a lookup went to.
    write("bonusy.dat", "bonusy {\n\ti = 1\n\tbonus1 {\n\t\tid = 100\n\t\tframes = 8\n\t\tmoc = 2\n\t}\n}\n");
    loadTiles();
    loadBonusy();
    ASSERT_EQ(tilesData->count(), 4);
    auto k1 = getTileDataById(1);
    EXPECT_EQ(k1->punkty, 5);
    EXPECT_EQ(k1->partN, 12);
    EXPECT_EQ(k1->rgb->g, 20);
    EXPECT_EQ(getTileDataById(2)->punkty, 0) << "first of two kinds with one id; picture 15 pays 0";
    EXPECT_EQ(getTileDataById(2)->partN, 15);
    EXPECT_EQ(getTileDataById(100)->punkty, 3) << "100 is looked up among the tile kinds";
    EXPECT_EQ(getTileDataById(101), nullptr) << "101 among the bonuses only";
    EXPECT_EQ(getBonusDataById(100)->moc, 2);
}

// The file holds set0 to set3 in each case and only the key i changes, so the count must follow
// the key and not the blocks present: i = 3 reads sets 0, 1, 2 and 3, which makes 4, and i = -1
// reads none.
TEST_F(TileDataTest, BackCountKeyIsTheLastIndex) {
    struct Case {
        const char* last;
        // The case with four sets has to come last, since the lookups after the loop use the
        // catalogue it leaves behind.
        int count;
    } cases[] = {{"0", 1}, {"-1", 0}, {"3", 4}};
    for (const auto& k : cases) {
        createTileCatalogues();
        std::string text = std::string("tilesets {\n\ti = ") + k.last + "\n";
        // The match values come out as 0, 0, 1, 2 for sets 0 to 3. Sets 0 and 1 both claim 0
        // matches, which shows that the lookup passes over id 0, and no set claims 5.
        for (int s = 0; s <= 3; ++s)
            text += "\tset" + std::to_string(s) + " {\n\t\tid = " + std::to_string(s) + "\n\t\tmatch = " +
                    std::to_string(s > 1 ? s - 1 : 0) + "\n\t}\n";
        write("tilebacks.dat", text + "}\n");
        loadTilesBacks();
        EXPECT_EQ(tilesBacks->count(), k.count) << k.last;
        if (k.count == 4) break;
    }
    ASSERT_EQ(tilesBacks->count(), 4);
    ASSERT_TRUE(getTileBackByMatches(0));
    EXPECT_EQ(getTileBackByMatches(0)->id, 1) << "id 0 never counts";
    EXPECT_EQ(getTileBackByMatches(2)->id, 3);
    EXPECT_EQ(getTileBackByMatches(5), nullptr);
}

// Piece k of the file lands at ramki[k - 1], so ramka20 with d = 20, -3 is found at index 19 with
// ax 20.
TEST_F(TileDataTest, FramePiecesIciclesBackgroundsAndSizes) {
    std::string pieces = "ramki {\n\ti = 24\n";
    for (int k = 1; k <= 24; ++k) pieces += "\tramka" + std::to_string(k) + " {\n\t\td = " + std::to_string(k) + ", -3\n\t}\n";
    write("ramka.dat", pieces + "}\n");
    // Only sopel2 is described, yet the other entries of sople must exist too.
    write("sople.dat", "sople {\n\tsopel2 {\n\t\tpos = 4, 9\n\t}\n}\n");
    write("backGrounds.dat", "backgrounds {\n\ti = 1\n\tback1 {\n\t\tid = 6\n\t\timg = \"gfx/b.jpg\"\n\t}\n}\n");
    // The double space must not produce an extra number, the line break separates like a space,
    // and the word x reads as 0.
    write("sizes.txt", "64 50  42\n32 x\n");
    loadRamka();
    setupSople();
    loadBackGrounds();
    loadSizes();
    ASSERT_TRUE(ramki[0]);
    EXPECT_EQ(ramki[0]->id, 1);
    EXPECT_EQ(ramki[19]->ax, 20);
    EXPECT_EQ(ramki[11]->ay, -3);
    for (const auto& s : sople) EXPECT_TRUE(s) << "seven icicles always";
    EXPECT_EQ(sople[2]->ay, 9);
    ASSERT_TRUE(getBackGroundById(6));
    EXPECT_EQ(getBackGroundById(6)->url, U"gfx/b.jpg");
    // Earlier records are dropped so that the one message box counted below comes from LoadImg,
    // whose picture was never written to the folder.
    plat::headless::clearRecords();
    getBackGroundById(6)->LoadImg();
    ASSERT_EQ(plat::headless::messageBoxes().size(), 1u);
    EXPECT_EQ(plat::headless::messageBoxes()[0], U"NO FILE : gfx/b.jpg");
    EXPECT_EQ(sizes, (std::vector<int>{64, 50, 42, 32, 0}));
}

// SetUp leaves the data folder empty, so each loader here runs without its file and must neither
// fail nor invent entries, apart from back set 0 and the icicles.
TEST_F(TileDataTest, MissingFilesLeaveEmptyCatalogues) {
    loadTiles();
    loadTilesBacks();
    loadBonusy();
    loadBackGrounds();
    loadRamka();
    setupSople();
    loadSizes();
    EXPECT_EQ(tilesData->count(), 0);
    EXPECT_EQ(tilesBacks->count(), 1) << "a missing last index reads 0: set 0 is read";
    EXPECT_EQ(listaBonusow->count(), 0);
    EXPECT_EQ(ramki[0], nullptr);
    EXPECT_TRUE(sople[6]);
    EXPECT_TRUE(sizes.empty());
}

}  // namespace
}  // namespace m3test

namespace m3test {
namespace {

// The data files shipped in the source tree, and their pictures once the resource folder is
// built: the board needs tile kind 1 for its pitch, the plain and plate backs, and vanish
// kinds of power 1 or more.
TEST(ShippedTileData, CataloguesHoldWhatTheBoardNeeds) {
    // There is no fixture here, so headless mode, bDir and the catalogues are set up by hand.
    plat::headless::enable();
    const UString old = bDir;
    const std::string built = QM_RESOURCES_DIR;
    const bool withPictures = std::filesystem::exists(built + "/gfx/tiles");
    // The built folder is used only when it has the tile pictures. Otherwise the plain data files
    // of the source tree are read, and the picture checks further down are left out.
    bDir = plat::fromUtf8(withPictures ? built + "/" : std::string(QM_SOURCE_DIR) + "/resources/plain/");
    if (!std::filesystem::exists(plat::toUtf8(bDir) + "data/tiles.dat")) {
        // GTEST_SKIP returns from the test at once, so bDir has to be restored before it.
        bDir = old;
        GTEST_SKIP() << "no data files";
    }
    createTileCatalogues();
    loadTiles();
    loadTilesBacks();
    loadBonusy();
    loadBackGrounds();
    loadRamka();
    setupSople();
    ASSERT_TRUE(getTileDataById(1));
    for (int id = 0; id <= 3; ++id) EXPECT_TRUE(getTileBack(id)) << id;
    EXPECT_EQ(getTileBackByMatches(0)->id, 1);
    ASSERT_TRUE(getTileBackByMatches(1));
    listaBonusow->forEach([](const TTileDataRef& b) {
        EXPECT_GE(b->id, 101);
        EXPECT_LE(b->id, 112);
        EXPECT_GE(b->maxFrames, 1) << b->id;
        if (b->id == 107 || b->id == 108) {
            EXPECT_GE(b->moc, 1) << "a vanish of power 0 picks nothing";
        }
    });
    EXPECT_GE(backGrounds->count(), 1);
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(ramki[static_cast<std::size_t>(i)]) << i;
    if (withPictures) {
        // The level itself is not looked at: the checks that follow read static fields and the
        // shared catalogues once a board has been made.
        auto lv = makeBoard(checkerMap(6, 6));
        EXPECT_EQ(TLevel::tileW, 42.f);
        EXPECT_EQ(TLevel::tileH, 42.f);
        for (int i = 0; i < 12; ++i) EXPECT_TRUE(ramki[static_cast<std::size_t>(i)]->img) << i;
        for (int i : {0, 2, 3, 5, 6}) EXPECT_TRUE(sople[static_cast<std::size_t>(i)]->img) << i;
        listaBonusow->forEach([](const TTileDataRef& b) { EXPECT_EQ(plat::imageFrames(b->img[2]), b->maxFrames); });
        EXPECT_TRUE(TTileBack::blink[2]);
        EXPECT_TRUE(TTile::lancuch1Img[2]);
    }
    // A row or column bonus fired at one end of the longest line a level may have clears the far end.
    const int n = TLevel::MAX_FIELD;
    // Counts the bonuses tried, because the loop below would pass without checking anything if the
    // data had no row or column kind.
    int lineKinds = 0;
    listaBonusow->forEach([&](const TTileDataRef& b) {
        // 103 and 109 clear along a column, 104 and 110 along a row. Other kinds are passed over.
        const bool column = b->id == 103 || b->id == 109, row = b->id == 104 || b->id == 110;
        if (!column && !row) return;
        ++lineKinds;
        plat::headless::setClock(100000);
        auto lv = makeBoard(checkerMap(n, n), false);
        // The bonus sits at index 1 and the cell checked at n - 2, so the blast has to reach n - 3
        // cells along its line. A single update after destroy must already put that far cell into
        // DESTROY.
        lv->cell(1, 1)->td = b;
        lv->cell(1, 1)->destroy(0);
        plat::headless::advanceClock(16);
        lv->update();
        const TTile* far = column ? lv->cell(n - 2, 1) : lv->cell(1, n - 2);
        EXPECT_EQ(far->state, U"DESTROY") << b->id << " of power " << b->moc;
    });
    EXPECT_GT(lineKinds, 0);
    bDir = old;
}

}  // namespace
}  // namespace m3test
