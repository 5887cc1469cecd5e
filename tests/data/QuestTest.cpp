// Level sets, quest level loading and the quest bookkeeping of a profile.
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "framework/TProfile.h"
#include "match3/TLevel.h"
#include "match3/TLevelManager.h"

namespace {

using QuestTest = qmtest::DataFixture;

// Where the profile's board came from: "s<set>l<level>" in its url.
std::string at(const TProfile& p) { return p.questLevel ? plat::toUtf8(p.questLevel->url) : "none"; }

// The numbers given to writeQuest are the level counts of the sets in turn, so {3, 2} makes set 1
// with three levels and set 2 with two. The ids in the data count from 1 while the vectors count
// from 0, so levels[2] is "L3".
TEST_F(QuestTest, SetsAndLevelsInFileOrder) {
    writeQuest({3, 2});
    ASSERT_EQ(levelManager->zestawyQuest.size(), 2u);
    EXPECT_EQ(levelManager->zestawyQuest[0]->id, 1);
    EXPECT_EQ(levelManager->zestawyQuest[0]->url, U"data/sets/set1.dat");
    ASSERT_EQ(levelManager->zestawyQuest[0]->levels.size(), 3u);
    EXPECT_EQ(levelManager->zestawyQuest[0]->levels[2]->id, U"L3");
    EXPECT_EQ(levelManager->zestawyQuest[1]->levels.size(), 2u);
    for (const auto& f : levelManager->zestawyFree) EXPECT_TRUE(f.empty());
    // These are static values of the class, not of one level, and they have to hold here although
    // the test has not loaded a board yet.
    EXPECT_EQ(TLevel::mainX, 400);
    EXPECT_EQ(TLevel::mainY, 340);
    EXPECT_EQ(TLevel::maxTileW, 64);
    EXPECT_EQ(TLevel::maxTileH, 64);

    // The arguments are folder, set and level. Folder -1 means the quest sets, and set and level
    // count from 1. With {3, 2}, level 0, level 4 of set 1 and set 3 all lie outside the data, and
    // folders 0 and 7 hold no sets, so each lookup gives null instead of indexing past a vector.
    EXPECT_EQ(levelManager->getLevelDataFromSet(-1, 1, 0), nullptr);
    EXPECT_EQ(levelManager->getLevelDataFromSet(-1, 1, 4), nullptr);
    EXPECT_EQ(levelManager->getLevelDataFromSet(-1, 3, 1), nullptr);
    EXPECT_EQ(levelManager->getLevelDataFromSet(0, 1, 1), nullptr);
    EXPECT_EQ(levelManager->getLevelDataFromSet(7, 1, 1), nullptr);
    EXPECT_EQ(levelManager->getLevelDataFromSet(-1, 2, 2), levelManager->zestawyQuest[1]->levels[1]);
    EXPECT_EQ(levelManager->QUEST_loadLevel(1, 4), nullptr);
}

TEST_F(QuestTest, LevelHeader) {
    writeQuest({1});
    TLevelRef l = levelManager->QUEST_loadLevel(1, 1);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->typ, U"MATCH-3");
    EXPECT_EQ(l->url, U"s1l1");
    EXPECT_EQ(l->id, 0);  // "QUEST-7" does not read as a number
    EXPECT_EQ(l->rows, 5);
    // A level file the board reader refuses gives no board.
    writeRes("bad.lvl", "level {\n\ttyp = \"MATCH-3\"\n\trows = 900\n\tcols = 5\n}\n\n");
    // Both a row count that is refused and a file that does not exist come back as null, so a
    // caller has one failure value to test for.
    EXPECT_EQ(levelManager->loadLevel(bDir + U"bad.lvl"), nullptr);
    EXPECT_EQ(levelManager->loadLevel(bDir + U"missing.lvl"), nullptr);
}

// Two sets share id 1. Both stay in the list, but the lookup by id returns the earlier one, so
// level 1 of set 1 is "A" from a.dat and "B" cannot be reached this way.
TEST_F(QuestTest, DuplicateSetIdsFirstWins) {
    writeRes("data/zestawy-quest.dat",
             "zestawy {\n\tI = 2\n\tzestaw1 {\n\t\turl = \"a.dat\"\n\t\tid = 1\n\t}\n\n"
             "\tzestaw2 {\n\t\turl = \"b.dat\"\n\t\tid = 1\n\t}\n\n}\n\n");
    writeRes("a.dat", "levels {\n\ti = 1\n\tlvl1 {\n\t\turl = \"x.lvl\"\n\t\tid = \"A\"\n\t}\n\n}\n\n");
    writeRes("b.dat", "levels {\n\ti = 1\n\tlvl1 {\n\t\turl = \"y.lvl\"\n\t\tid = \"B\"\n\t}\n\n}\n\n");
    TLevelManager m;
    m.setup();
    ASSERT_EQ(m.zestawyQuest.size(), 2u);
    EXPECT_EQ(m.getZestawById(-1, 1), m.zestawyQuest[0]);
    EXPECT_EQ(m.getLevelDataFromSet(-1, 1, 1)->id, U"A");
}

// The declared counts are 1e30 sets and nan levels. Loading has to stop at the entries that exist:
// one set is found, and a.dat has no lvl1 block, so its level list is empty.
TEST_F(QuestTest, HostileCountsAreCappedByWhatIsThere) {
    writeRes("data/zestawy-quest.dat",
             "zestawy {\n\tI = 1e30\n\tzestaw1 {\n\t\turl = \"a.dat\"\n\t\tid = 1\n\t}\n\n}\n\n");
    writeRes("a.dat", "levels {\n\ti = nan\n}\n\n");
    TLevelManager m;
    m.setup();
    ASSERT_EQ(m.zestawyQuest.size(), 1u);
    EXPECT_TRUE(m.zestawyQuest[0]->levels.empty());
}

// Walks a whole quest of five levels. QUEST_startNew sets the numbers and finds the set but loads
// no board; QUEST_getLevelAndZestaw loads it from those numbers, and QUEST_nextLevel advances them
// and loads in one call.
TEST_F(QuestTest, NewQuestAndNextLevelThroughTheSets) {
    writeQuest({3, 2});
    auto p = newProfile(U"Bob");
    p->mode = 1;
    p->QUEST_startNew();
    EXPECT_EQ(p->nrZestawuQuest, 1);
    EXPECT_EQ(p->nrLeveluQuest, 1);
    EXPECT_EQ(p->stars, 10);
    EXPECT_EQ(p->zestawQuest, levelManager->zestawyQuest[0]);
    EXPECT_FALSE(p->canResumeQuest());  // the dispatcher loads the level after saving
    p->QUEST_getLevelAndZestaw();
    EXPECT_TRUE(p->canResumeQuest());
    EXPECT_EQ(at(*p), "s1l1");

    // Set 1 has three levels, so the step after s1l3 must raise the set number and put the level
    // number back to 1.
    const char* road[] = {"s1l2", "s1l3", "s2l1", "s2l2"};
    for (const char* want : road) {
        p->QUEST_nextLevel();
        EXPECT_EQ(at(*p), want);
    }
    EXPECT_EQ(p->nrZestawuQuest, 2);

    // Restart: one back, then forward loads the same level afresh.
    TLevelRef before = p->questLevel;
    // The level number goes from 2 to 1 and back to 2, so the url is the same but the level must
    // be a new object, without the moves made on the old one.
    p->nrLeveluQuest -= 1;
    p->QUEST_nextLevel();
    EXPECT_EQ(at(*p), "s2l2");
    EXPECT_NE(p->questLevel, before);

    // After the last level of the last set the quest starts over; the mode stays.
    p->stars = 77;
    // Stars, score and the object list get values a new quest does not have, so the checks below
    // can tell a real reset from values that were never touched.
    p->score = 500;
    p->addObject(std::make_shared<TChoinkaItem>());
    p->QUEST_nextLevel();
    EXPECT_EQ(at(*p), "s1l1");
    EXPECT_EQ(p->nrZestawuQuest, 1);
    EXPECT_EQ(p->nrLeveluQuest, 1);
    EXPECT_EQ(p->stars, 10);
    EXPECT_EQ(p->score, 0);
    EXPECT_TRUE(p->all.empty());
    EXPECT_EQ(p->mode, 1);
}

// On level 1 the step back leaves level number 0, which is no valid level. The step forward must
// turn it into 1 of the same set, not fall back to set 1.
TEST_F(QuestTest, RestartOnFirstLevelStaysInTheSet) {
    writeQuest({3, 3});
    auto p = newProfile(U"Bob");
    p->nrZestawuQuest = 2;
    p->nrLeveluQuest = 1;
    p->QUEST_getLevelAndZestaw();
    p->nrLeveluQuest -= 1;
    p->QUEST_nextLevel();
    EXPECT_EQ(at(*p), "s2l1");
}

TEST_F(QuestTest, UnknownSetMovesOnInsteadOfStalling) {
    writeQuest({2, 2});
    auto p = newProfile(U"Bob");
    p->nrZestawuQuest = 9;  // from a profile whose sets have changed
    p->nrLeveluQuest = 1;
    p->QUEST_getLevelAndZestaw();
    EXPECT_EQ(p->zestawQuest, nullptr);
    EXPECT_EQ(p->questLevel, nullptr);
    // Set 9 cannot be found, so there is no level count to compare with. Moving on then counts as
    // the end of the quest and starts it over with 10 stars.
    p->QUEST_nextLevel();
    EXPECT_EQ(at(*p), "s1l1");
    EXPECT_EQ(p->stars, 10);
}

TEST_F(QuestTest, NoQuestFileLeavesNoBoard) {
    // This manager replaces the one of the fixture and is set up without a quest file, so it has
    // no sets. Starting over finds no level either, and the call has to return with the numbers at
    // the start instead of searching on.
    levelManager = std::make_unique<TLevelManager>();
    levelManager->setup();
    EXPECT_TRUE(levelManager->zestawyQuest.empty());
    auto p = newProfile(U"Bob");
    p->QUEST_startNew();
    p->QUEST_getLevelAndZestaw();
    EXPECT_EQ(p->questLevel, nullptr);
    p->QUEST_nextLevel();
    EXPECT_EQ(p->questLevel, nullptr);
    EXPECT_EQ(p->nrZestawuQuest, 1);
    levelManager.reset();
    p->QUEST_nextLevel();  // no level manager at all
    EXPECT_EQ(p->questLevel, nullptr);
}

// The profile is saved with numbers, and loading looks the sets up again from them. Free folder -1
// goes to the quest sets here as well, so free set 1 is zestawyQuest[0], while folder 5 has no
// such set and gives null.
TEST_F(QuestTest, ProfileFindsItsSetsOnLoad) {
    writeQuest({2, 2});
    auto p = newProfile(U"Bob");
    p->nrZestawuQuest = 2;
    p->nrLeveluQuest = 2;
    p->nrFolderuFree = -1;
    p->nrZestawuFree = 1;
    p->save();
    TProfileRef back = loadProfile(*p);
    EXPECT_EQ(back->zestawQuest, levelManager->zestawyQuest[1]);
    EXPECT_EQ(back->zestawFree, levelManager->zestawyQuest[0]);
    p->nrFolderuFree = 5;
    p->save();
    EXPECT_EQ(loadProfile(*p)->zestawFree, nullptr);
}

}  // namespace
