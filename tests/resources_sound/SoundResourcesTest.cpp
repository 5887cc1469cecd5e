// The built sound folder: the table names every effect and track the game asks for, every file
// loads, lengths and levels fit, music loops without a click and effects end in silence.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "framework/Folders.h"
#include "screen/TGlobalSnd.h"
#include "framework/TKVTFile.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/UString.h"

namespace fs = std::filesystem;

namespace {

const std::string kRes = QM_RESOURCES_DIR;

UString u(const std::string& s) { return UString(s.begin(), s.end()); }
std::string narrow(const UString& s) { return plat::toUtf8(s); }

struct Entry {
    std::string id, url;
};

struct Table {
    int sounds = 0;
    std::vector<Entry> effects, music;
};

Table readTable() {
    Table t;
    TKVTFile f = loadKVTFile(u(kRes + "/data/globalSnd.dat"));
    t.sounds = f.getInt(U"globalSnd::sounds");
    for (int k = 1; k <= t.sounds; ++k) {
        UString key = U"globalSnd::sound" + u(std::to_string(k));
        t.effects.push_back({narrow(f.getString(key + U"::id")), narrow(f.getString(key + U"::url"))});
    }
    for (int n = 1; n <= 7; ++n) {
        UString key = U"globalSnd::music" + u(std::to_string(n));
        t.music.push_back({narrow(f.getString(key + U"::id")), narrow(f.getString(key + U"::url"))});
    }
    return t;
}

// Levels and continuity reported by the synthesiser's decoder (the build tool beside the
// resource folder, or in this build), as key=value pairs.
std::string statsTool() {
    for (const fs::path& p : {fs::path(QM_BINARY_DIR) / "tools/synth/qm_synth",
                              fs::path(kRes) / "../../../tools/synth/qm_synth"})
        if (fs::exists(p)) return p.string();
    return "";
}

std::map<std::string, std::map<std::string, double>> decodeStats(const std::vector<std::string>& rel) {
    std::map<std::string, std::map<std::string, double>> out;
    std::string tool = statsTool();
    if (tool.empty()) return out;
    std::string cmd = "'" + tool + "' stats";
    for (const auto& r : rel) cmd += " '" + kRes + "/" + r + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe) return out;
    char line[1024];
    while (fgets(line, sizeof line, pipe.get())) {
        std::istringstream in(line);
        std::string file, kv;
        in >> file;
        auto& m = out[fs::path(file).lexically_relative(kRes).generic_string()];
        while (in >> kv) {
            auto eq = kv.find('=');
            if (eq != std::string::npos) m[kv.substr(0, eq)] = std::stod(kv.substr(eq + 1));
        }
    }
    return out;
}

class SoundResources : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kRes + "/data/globalSnd.dat")) GTEST_SKIP() << "no built resource folder at " << kRes;
        table = readTable();
    }
    Table table;
};

TEST_F(SoundResources, TableHoldsEveryIdTheGameAsksFor) {
    const std::set<std::string> wanted = {
        "click",        "menu",         "put1",      "put2",      "plates",    "lancuch1",    "lancuch2",
        "particle1",    "particle2",    "particle3", "particle4", "particle5", "fly1",        "fly2",
        "fly3",         "fly4",         "bonus1",    "bonus2",    "bonus3",    "bomb1",       "bomb2",
        "bomb3",        "cross-long1",  "cross-long2", "cross-long1d", "cross-long2d", "wir1", "wir2",
        "begin1",       "begin2"};
    EXPECT_EQ(table.sounds, 30);
    std::set<std::string> have;
    for (const auto& e : table.effects) EXPECT_TRUE(have.insert(e.id).second) << "twice: " << e.id;
    EXPECT_EQ(have, wanted);

    std::set<std::string> music;
    for (const auto& m : table.music) {
        EXPECT_FALSE(m.url.empty()) << m.id;
        EXPECT_TRUE(music.insert(m.id).second) << "twice: " << m.id;
    }
    for (const char* id : {"main menu", "level-summary", "game1", "game2", "game3", "game4", "game5"})
        EXPECT_TRUE(music.count(id)) << id;
}

// The game's own sound manager reads the table and finds a loaded sound behind every id.
TEST_F(SoundResources, SoundManagerLoadsEverything) {
    UString saved = bDir;
    bDir = u(kRes + "/");
    {
        TGlobalSnd snd;
        snd.setup();
        for (int n = 1; n <= 7; ++n) snd.loadMusicPart(n);
        ASSERT_TRUE(snd.sounds);
        auto effects = snd.sounds->toVector();
        EXPECT_EQ(effects.size(), 30u);
        for (const auto& e : effects) EXPECT_TRUE(e->snd) << narrow(e->id);
        for (const auto& e : table.effects) EXPECT_TRUE(snd.getSoundData(plat::upper(u(e.id)))) << e.id;
        auto music = snd.musics->toVector();
        EXPECT_EQ(music.size(), 7u);
        for (const auto& m : music) EXPECT_TRUE(m->snd) << narrow(m->id);
        for (const char* id : {"main menu", "level-summary", "game1"}) EXPECT_TRUE(snd.getMusicData(u(id))) << id;
    }
    bDir = saved;
}

TEST_F(SoundResources, TableTextKeepsTheReadersRules) {
    auto text = plat::loadBytes(u(kRes + "/data/globalSnd.dat"));
    ASSERT_TRUE(text);
    ASSERT_FALSE(text->empty());
    EXPECT_EQ(text->back(), '\n');
    EXPECT_EQ(text->find('\r'), std::string::npos);
    // Every string value is written as one blank and the quoted text.
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string value = line.substr(eq + 1);
        if (value.find('"') != std::string::npos) {
            EXPECT_EQ(value.rfind(" \"", 0), 0u) << line;
        }
    }
}

TEST_F(SoundResources, EveryFileLoadsWithItsLength) {
    for (const auto& e : table.effects) {
        SCOPED_TRACE(e.id);
        ASSERT_EQ(plat::fileType(u(kRes + "/" + e.url)), plat::FILETYPE_FILE) << e.url;
        auto snd = plat::loadSound(u(kRes + "/" + e.url), false);
        ASSERT_TRUE(snd) << e.url;
        EXPECT_GE(plat::soundLengthMs(snd), 50);
        EXPECT_LE(plat::soundLengthMs(snd), 400);
    }
    for (const auto& m : table.music) {
        SCOPED_TRACE(m.id);
        ASSERT_EQ(plat::fileType(u(kRes + "/" + m.url)), plat::FILETYPE_FILE) << m.url;
        auto snd = plat::loadSound(u(kRes + "/" + m.url), true);
        ASSERT_TRUE(snd) << m.url;
        EXPECT_GE(plat::soundLengthMs(snd), 60000);
        EXPECT_LE(plat::soundLengthMs(snd), 120000);
    }
    // The title music of the logo intro plays once.
    auto title = plat::loadSound(u(kRes + "/sfx/inne/intr.ogg"), false);
    ASSERT_TRUE(title);
    EXPECT_GE(plat::soundLengthMs(title), 5000);
    EXPECT_LE(plat::soundLengthMs(title), 30000);
}

// The logo intro plays its title music at a fifth of the music volume: mastered louder than the
// tracks, it comes out about as loud as the menu's music, still without clipping.
TEST_F(SoundResources, TitleMusicIsMasteredForItsFifthOfTheMusicVolume) {
    const std::string title = "sfx/inne/intr.ogg";
    auto stats = decodeStats({title, table.music.front().url});
    if (stats.empty()) GTEST_SKIP() << "qm_synth (decoder of the level checks) not built";
    auto& t = stats[title];
    EXPECT_LT(t["peak"], 0.95);
    const double played = 20 * std::log10(t["rms"] * 0.2);
    const double menu = 20 * std::log10(stats[table.music.front().url]["rms"]);
    EXPECT_GT(played, menu - 8);
    EXPECT_LT(played, menu + 2);
}

TEST_F(SoundResources, MusicLoopsWithoutAClickAndStaysBelowTheEffects) {
    std::vector<std::string> files;
    for (const auto& m : table.music) files.push_back(m.url);
    auto stats = decodeStats(files);
    if (stats.empty()) GTEST_SKIP() << "qm_synth (decoder of the level checks) not built";
    for (const auto& m : table.music) {
        SCOPED_TRACE(m.id);
        ASSERT_TRUE(stats.count(m.url));
        auto& s = stats[m.url];
        EXPECT_EQ(s["channels"], 2);
        EXPECT_EQ(s["rate"], 44100);
        // The step from the last sample back to the first is no bigger than the steps the
        // track takes anyway: no click at the loop point.
        EXPECT_LT(s["loopjump"], s["step999"]);
        EXPECT_LT(s["peak"], 0.9);  // no clipping, room for the effects on top
        EXPECT_GT(20 * std::log10(s["quietsecond"] + 1e-9), -40);  // never drops out
        double rmsDb = 20 * std::log10(s["rms"]);
        EXPECT_GT(rmsDb, -30);
        EXPECT_LT(rmsDb, -15);
    }
}

TEST_F(SoundResources, EffectsEndInSilenceAndDoNotClip) {
    std::vector<std::string> files;
    for (const auto& e : table.effects) files.push_back(e.url);
    auto stats = decodeStats(files);
    if (stats.empty()) GTEST_SKIP() << "qm_synth (decoder of the level checks) not built";
    for (const auto& e : table.effects) {
        SCOPED_TRACE(e.id);
        ASSERT_TRUE(stats.count(e.url));
        auto& s = stats[e.url];
        EXPECT_GT(s["peak"], 0.02);  // audible
        EXPECT_LT(s["peak"], 0.9);
        // A one-shot fades out: its last 5 ms are far below its peak.
        EXPECT_LT(s["tailpeak"], 0.1 * s["peak"]);
    }
    // The frequent ones stay soft: every tile flight and every click.
    for (const char* id : {"fly2", "fly3", "fly4", "click"})
        for (const auto& e : table.effects)
            if (e.id == id) {
                EXPECT_LT(stats[e.url]["peak"], 0.25) << id;
            }
}

}  // namespace
