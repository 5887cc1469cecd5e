// Every shipped quest level loads and is won by the automatic player within its move budget.
// The playing time (at 16 ms a frame) is recorded beside each level's time limit.
#include "BoardFixture.h"

#include <algorithm>
#include <filesystem>

#include "../../tools/autoplay/AutoPlayer.h"
#include "framework/Folders.h"
#include "framework/TKVTFile.h"

namespace m3test {
namespace {

const std::string& shippedRoot() {
    static const std::string root = std::string(QM_SOURCE_DIR) + "/resources/plain/";
    return root;
}

std::vector<std::string> questLevelFiles() {
    std::vector<std::string> files;
    std::error_code ec;
    // The error code form gives an empty range for a missing directory instead of throwing. The
    // list is built while tests are being registered, where an exception would end the whole
    // program.
    for (const auto& e : std::filesystem::directory_iterator(shippedRoot() + "data/levels", ec))
        if (e.path().extension() == ".lvl") files.push_back(e.path().filename().string());
    // Directory order is unspecified; sorting keeps the order of the tests stable.
    std::sort(files.begin(), files.end());
    return files;
}

class QuestLevels : public ::testing::TestWithParam<std::string> {};

TEST_P(QuestLevels, WonByTheAutomaticPlayer) {
    plat::headless::enable();
    plat::headless::setClock(100000);
    // A fixed seed repeats the same random draws on each run, so a lost level can be replayed.
    plat::seedRnd(2026);
    const UString oldDir = bDir;
    bDir = plat::fromUtf8(shippedRoot());
    createTileCatalogues();
    loadTiles();
    loadTilesBacks();
    loadBonusy();
    loadBackGrounds();
    delta = 1.f;
    TLevel::mainX = 400.f;
    TLevel::mainY = 340.f;
    draw_particles = 1;
    resetFlyingTiles();
    particlesList = std::make_unique<TParticleList>();

    TKVTFile f = loadKVTFile(plat::fromUtf8(shippedRoot() + "data/levels/" + GetParam()));
    auto lv = std::make_shared<TLevel>();
    lv->typ = plat::upper(f.getString(U"level::typ"));
    ASSERT_TRUE(_loadMatch3Level(f, *lv));
    EXPECT_TRUE(plat::headless::messageBoxes().empty());
    {
        // The block ends the player's life before match3Host is cleared and the flights are reset.
        TAutoPlayer player;
        player.samples = 24;
        const auto res = player.play(lv, 1000, 60 * 60 * 60);
        EXPECT_TRUE(res.won) << res.moves << " moves, " << res.frames << " frames";
        // The time is only recorded: a win that takes longer than maxCzas still passes.
        RecordProperty("playing_time", std::to_string(res.frames * player.frameMs / 1000) + " s of " +
                                   std::to_string(lv->maxCzas) + " s, " + std::to_string(res.moves) + " moves");
    }
    match3Host = nullptr;
    resetFlyingTiles();
    bDir = oldDir;
}

INSTANTIATE_TEST_SUITE_P(Shipped, QuestLevels, ::testing::ValuesIn(questLevelFiles()),
                         [](const ::testing::TestParamInfo<std::string>& i) {
                             // Test names may hold only letters, digits and underscores, and must
                             // be unique. a-1.lvl becomes a_1, and so would a_1.lvl.
                             std::string n = i.param.substr(0, i.param.find('.'));
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });
// Without level files the suite has no instances, which GoogleTest would otherwise report as a
// failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(QuestLevels);

}  // namespace
}  // namespace m3test
