// Fixture of the data-file tests: fresh user folders, a temporary resource folder for level
// sets written by the test, and small file helpers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/Folders.h"
#include "framework/TProfile.h"
#include "screen/TProfileManager.h"
#include "match3/TLevelManager.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "support/TestEnv.h"

namespace qmtest {

// Tests share process-wide state (bDir, levelManager, profileLinks), so SetUp points it at fresh
// folders and TearDown puts bDir back. Of the user folders only the profiles folder is emptied,
// and only in SetUp: a test that writes elsewhere there must remove its own files.
class DataFixture : public ::testing::Test {
protected:
    void SetUp() override {
        plat::headless::enable();
        plat::init();
        GetDataFolders();
        TProfileManager::setPaths();
        std::error_code ec;
        // setPaths() has to run before this, since its path is the folder wiped and made again.
        std::filesystem::remove_all(plat::toUtf8(TProfileManager::path), ec);
        std::filesystem::create_directories(plat::toUtf8(TProfileManager::path), ec);
        // Kept before bDir is overwritten below; TearDown needs the old value.
        savedBDir = bDir;
        res = makeTempDir("qm-res-");
        bDir = plat::fromUtf8(res + "/");
        levelManager.reset();
        // Cleared before installing, so links set by an earlier test do not carry over.
        profileLinks = TProfileLinks();
        installLevelProfileLinks();  // as the start-up does
    }
    void TearDown() override {
        levelManager.reset();
        bDir = savedBDir;
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing out of TearDown.
        std::filesystem::remove_all(res, ec);
    }

    // An unreadable file gives "<missing>", so a comparison fails with readable text instead of
    // dereferencing an empty result.
    static std::string bytes(const UString& path) {
        auto b = plat::loadBytes(path);
        return b ? *b : std::string("<missing>");
    }
    static void writeFile(const UString& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(plat::toUtf8(path)).parent_path());
        // Binary mode keeps "\n" as one byte. The temporary stream closes at the end of the
        // statement, so the file can be read on return.
        std::ofstream(plat::toUtf8(path), std::ios::binary) << text;
    }
    void writeRes(const std::string& rel, const std::string& text) {
        writeFile(plat::fromUtf8(res + "/" + rel), text);
    }

    // A new profile with its folder, not yet saved.
    static TProfileRef newProfile(const UString& name) {
        // When no profile data comes back, the url stays empty.
        auto d = createProfileData(name, getProfileIdByName(name));
        auto p = std::make_shared<TProfile>();
        p->name = name;
        p->url = d ? d->url : UString();
        return p;
    }

    // A 5 x 5 level file whose "level::url" names set s, level n.
    static std::string levelText(int s, int n) {
        return "level {\n\ttyp = \"match-3\"\n\turl = \"s" + std::to_string(s) + "l" + std::to_string(n) +
               "\"\n\tid = \"QUEST-7\"\n\trows = 5\n\tcols = 5\n}\n\n";
    }
    // A quest of sets with the given level counts (ids 1, 2, ...), then the level manager.
    void writeQuest(const std::vector<int>& levelsPerSet) {
        // For {2, 1} the quest gets I = 2 with zestaw1 and zestaw2; set1.dat lists s1l1 and s1l2,
        // set2.dat lists s2l1. Level ids restart at L1 in each set.
        std::string q = "zestawy {\n\tI = " + std::to_string(levelsPerSet.size()) + "\n";
        for (std::size_t s = 1; s <= levelsPerSet.size(); ++s) {
            const std::string ss = std::to_string(s);
            q += "\tzestaw" + ss + " {\n\t\turl = \"data/sets/set" + ss + ".dat\"\n\t\tid = " + ss +
                 "\n\t}\n\n";
            std::string set = "levels {\n\ti = " + std::to_string(levelsPerSet[s - 1]) + "\n";
            for (int n = 1; n <= levelsPerSet[s - 1]; ++n) {
                const std::string nn = std::to_string(n);
                const std::string rel = "data/levels/s" + ss + "l" + nn + ".lvl";
                set += "\tlvl" + nn + " {\n\t\turl = \"" + rel + "\"\n\t\tid = \"L" + nn + "\"\n\t}\n\n";
                writeRes(rel, levelText(static_cast<int>(s), n));
            }
            writeRes("data/sets/set" + ss + ".dat", set + "}\n\n");
        }
        writeRes("data/zestawy-quest.dat", q + "}\n\n");
        // Built last, once every file is in place under bDir; it replaces any earlier manager.
        levelManager = std::make_unique<TLevelManager>();
        levelManager->setup();
    }

    std::string res;
    UString savedBDir;
};

}  // namespace qmtest
