// The place dispatcher's quest steps on a small quest written by the test.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/Control.h"
#include "app/Startup.h"
#include "app/ScreenHelpers.h"
#include "framework/Folders.h"
#include "screen/TOptions.h"
#include "platform/Clock.h"
#include "platform/Draw.h"
#include "platform/Font.h"
#include "platform/Headless.h"
#include "tree/TTreeScreen.h"
#include "data/DataFixture.h"
#include "frontend/TMainMenu.h"
#include "match3/TLevel.h"
#include "match3/TMainGame.h"
#include "tree/TTreeScreen.h"

namespace {

// The fixture gives each test a small written quest, a new profile and a new main game, all
// reached through globals. The tests send place names to Control::step and compare the place it
// answers with, the profile's set and level numbers, and the level held by the game.
class ControlSteps : public qmtest::DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        // The numbers are levels per set: three in the first and two in the second. Tests that
        // walk across the end of a set depend on them.
        writeQuest({3, 2});
        profileManager = std::make_unique<TProfileManager>();
        profileManager->profile = newProfile(U"Bob");
        mainGame = std::make_unique<TMainGame>();
        // The game type is static and one test switches it to FREE, so it is set again for every
        // test.
        Control::GAME_TYPE = U"QUEST";
    }
    void TearDown() override {
        mainGame.reset();
        profileManager.reset();
        DataFixture::TearDown();
    }
    // The name is put in upper case before step sees it, so callers may write it in any case. A
    // place that step doesn't know fails the expectation but doesn't end the test.
    UString run(const UString& place) {
        UString next;
        EXPECT_TRUE(Control::step(plat::upper(place), next)) << plat::toUtf8(place);
        return next;
    }
    TProfile& prof() { return *profileManager->profile; }
};

// Screens that answer with scripted places and log which of them ran.
std::vector<std::string> screensRun;
// Each visit takes the first answer off the list. The list must not run out, because front on an
// empty vector is undefined, so a script has to finish with END.
struct ScriptedMenu : TMainMenu {
    std::vector<UString> answers;
    UString mainLoop() override {
        screensRun.push_back("menu");
        UString a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
};
// Gives the same answer on each visit, so the tree hands control straight back to the menu.
struct ScriptedTree : TTreeScreen {
    UString answer = U"Main-Menu";
    UString mainLoop() override {
        screensRun.push_back("tree");
        return answer;
    }
};

}  // namespace

TEST_F(ControlSteps, TheLoopRunsEachPlaceItsScreenReturnsUntilEnd) {
    auto menu = std::make_unique<ScriptedMenu>();
    menu->answers = {U"new-quest", U"Nowhere", U"END"};  // a place no step knows goes back to the menu
    mainMenu = std::move(menu);
    treeScreen = std::make_unique<ScriptedTree>();
    screensRun.clear();
    plat::headless::clearRecords();
    // END is set beforehand to show that start replaces it; if it were kept, no screen would run.
    Control::_Where = U"END";
    start();  // from the main menu, whatever the place was
    // The path is: the menu answers new-quest, that step leads to the tree, the tree returns to
    // the menu, Nowhere falls back to the menu, and END stops the loop. That makes three menu
    // visits and one tree visit.
    EXPECT_EQ(screensRun, (std::vector<std::string>{"menu", "tree", "menu", "menu"}));
    EXPECT_EQ(prof().nrLeveluQuest, 1);  // NEW-QUEST ran between the menu and the tree
    EXPECT_EQ(plat::headless::printedLines().back(), U"Unknown place: Nowhere");
    mainMenu.reset();
    treeScreen.reset();
}

TEST_F(ControlSteps, NewQuestShowsEveryHintAgainAlsoHintsSharingAnId) {
    // Two hints share id 2 and both are marked as done; this pair is what the test is about.
    std::vector<std::pair<int, int>> hints{{1, 1}, {2, 1}, {2, 1}, {3, 0}};
    profileLinks.hintFlags = [&] { return hints; };
    // Only the first hint with a matching id is changed. A reset that went through the ids one by
    // one would reach the first hint 2 twice and leave the second one set.
    profileLinks.setHintFlag = [&](int id, int done) {
        for (auto& h : hints)
            if (h.first == id) {
                h.second = done;
                return;
            }
    };
    // Clears by position and not by id, so hints that share an id are all reached.
    profileLinks.clearHintFlags = [&] {
        for (auto& h : hints) h.second = 0;
    };
    run(U"NEW-QUEST");
    for (const auto& h : hints) EXPECT_EQ(h.second, 0) << "hint " << h.first;
}

TEST_F(ControlSteps, SaveLevelWritesALevelFileThatReadsBack) {
    run(U"NEW-QUEST");
    const UString path = TProfileManager::path + U"saved.lvl";
    ASSERT_TRUE(saveLevel(*prof().questLevel, path));
    auto back = levelManager->loadLevel(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rows, prof().questLevel->rows);
    EXPECT_EQ(back->cols, prof().questLevel->cols);
    // The parent folders don't exist, so the file can't be opened, and saveLevel has to report
    // that by returning false.
    EXPECT_FALSE(saveLevel(*prof().questLevel, TProfileManager::path + U"no/such/folder/x.lvl"));
}

TEST_F(ControlSteps, NewQuestStartsAtTheFirstLevelAndGoesToTheTree) {
    EXPECT_EQ(run(U"new-quest"), U"TREE-SCREEN");  // any letter case
    EXPECT_EQ(prof().nrZestawuQuest, 1);
    EXPECT_EQ(prof().nrLeveluQuest, 1);
    ASSERT_NE(prof().questLevel, nullptr);
    // The game and the profile must hold the same level object, not two equal copies.
    EXPECT_EQ(mainGame->level, prof().questLevel);
    // The profile was saved right after the new quest started.
    EXPECT_NE(bytes(prof().url), "<missing>");
}

TEST_F(ControlSteps, TwoResumesHandTheLevelOverOnlyOnce) {
    run(U"NEW-QUEST");
    // With the game's level emptied, the first resume has to hand the profile's level over again.
    mainGame->level.reset();
    EXPECT_EQ(run(U"Resume-Quest"), U"TREE-SCREEN");
    EXPECT_EQ(mainGame->level, prof().questLevel);
    mainGame->gwiazdkiZebrane = 99;  // a second hand-over would reset it from the level
    EXPECT_EQ(run(U"RESUME-QUEST"), U"TREE-SCREEN");
    EXPECT_EQ(mainGame->gwiazdkiZebrane, 99);
}

TEST_F(ControlSteps, RestartOnTheFirstLevelOfASetReadsThatLevelAnew) {
    run(U"NEW-QUEST");
    // From set 1, level 1, the three steps lead to level 2, level 3 and then set 2, level 1, since
    // the first set has three levels.
    run(U"GET-NEXT-QUEST-LEVEL");
    run(U"GET-NEXT-QUEST-LEVEL");
    run(U"GET-NEXT-QUEST-LEVEL");  // set 2, level 1
    ASSERT_EQ(prof().nrZestawuQuest, 2);
    ASSERT_EQ(prof().nrLeveluQuest, 1);
    // Holding the old level keeps it alive, so the newly read one can't get the same address and
    // the comparison below means something.
    const auto before = prof().questLevel;
    // The state is moved away from BEGIN first, so the check below proves that the restart resets
    // it.
    mainGame->state = U"WIN";
    EXPECT_EQ(run(U"restart-level"), U"MAIN-GAME");
    EXPECT_EQ(prof().nrZestawuQuest, 2);
    EXPECT_EQ(prof().nrLeveluQuest, 1);
    EXPECT_NE(prof().questLevel, before);  // read again from its file
    EXPECT_EQ(mainGame->level, prof().questLevel);
    EXPECT_EQ(mainGame->state, U"BEGIN");
    EXPECT_EQ(run(U"MAIN-MENU-RESTART"), U"MAIN-MENU");
    EXPECT_EQ(prof().nrLeveluQuest, 1);
}

TEST_F(ControlSteps, NextLevelAdvancesSavesAndGoesToTheTree) {
    run(U"NEW-QUEST");
    EXPECT_EQ(run(U"GET-NEXT-QUEST-LEVEL"), U"TREE-SCREEN");
    EXPECT_EQ(prof().nrLeveluQuest, 2);
    EXPECT_EQ(mainGame->level, prof().questLevel);
    // Reads the saved file itself, so a level number that was raised only in memory would not
    // pass.
    EXPECT_NE(bytes(prof().url).find("nrLeveluQuest = 2"), std::string::npos);
}

TEST_F(ControlSteps, OtherGameTypesRestartNothingAndUnknownPlacesAreNoSteps) {
    run(U"NEW-QUEST");
    Control::GAME_TYPE = U"FREE";
    // The place is still recognised, as run checks, but the next place stays empty.
    EXPECT_EQ(run(U"RESTART-LEVEL"), U"");
    UString next;
    // Calls step directly, because run would count the unknown place as a failure.
    EXPECT_FALSE(Control::step(U"NOWHERE", next));
}

TEST_F(ControlSteps, WithoutAQuestFileTheGameStaysInTheMenu) {
    // Replaces the quest written by SetUp with a manager that has no sets, so there is no first
    // level to load.
    levelManager = std::make_unique<TLevelManager>();  // no sets at all
    plat::headless::clearRecords();
    EXPECT_EQ(run(U"NEW-QUEST"), U"MAIN-MENU");
    EXPECT_EQ(mainGame->level, nullptr);
}

TEST_F(ControlSteps, SystemSetupPreparesTheUserFoldersAndTheProfilePaths) {
    // Both paths are static and may hold values from earlier work. Emptying them shows that
    // systemSetup fills them in.
    TProfileManager::path.clear();
    TProfileManager::mainFile.clear();
    systemSetup();
    EXPECT_EQ(TProfileManager::path, myDocsFolder + U"/Profiles/");
    EXPECT_EQ(TProfileManager::mainFile, myDocsFolder + U"/Profiles/profiles.dat");
    EXPECT_EQ(plat::fileType(myDocsFolder + U"/Data"), plat::FILETYPE_DIR);
}

// The tutorial clocks of both screens restart together; the debug overlay names the game type
// and the quest level; the profile paths follow the user data folder.
TEST_F(ControlSteps, TimersRestartDebugOverlayAndProfilePaths) {
    treeScreen = std::make_unique<TTreeScreen>();
    // Both clocks get a value that differs from the advanced time, so a screen that resetTimers
    // skipped would show.
    mainGame->_startTime = treeScreen->_startTime = 1;
    plat::headless::advanceClock(1234);
    resetTimers();
    EXPECT_EQ(mainGame->_startTime, plat::millisecs());
    EXPECT_EQ(treeScreen->_startTime, plat::millisecs());
    treeScreen.reset();

    options = std::make_unique<TOptions>();
    plat::setFont(plat::loadFont(U"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 12));
    prof().nrLeveluQuest = 3;
    // A flip starts a new frame, so the list read below holds only what the overlay drew.
    plat::flip(false);
    _drawGlobalDebugInfo();
    std::vector<std::pair<UString, float>> lines;
    for (const auto& d : plat::headless::currentFrame())
        if (d.kind == plat::headless::DrawCmd::Text) lines.push_back({d.text, d.y});
    EXPECT_EQ(lines, (std::vector<std::pair<UString, float>>{{U"GAME TYPE : QUEST", 30.f}, {U"LEVEL = 3", 40.f}}));
    options->debugMode = 0;
    plat::flip(false);
    _drawGlobalDebugInfo();
    EXPECT_TRUE(plat::headless::currentFrame().empty());
    options.reset();

    // The folder is global. It is put back at the end and setPaths is run again, so the profile
    // paths don't stay on the made-up folder.
    const UString docs = myDocsFolder;
    myDocsFolder = U"/somewhere";
    Paths::getPaths();
    EXPECT_EQ(TProfileManager::path, U"/somewhere/Profiles/");
    EXPECT_EQ(TProfileManager::mainFile, U"/somewhere/Profiles/profiles.dat");
    myDocsFolder = docs;
    TProfileManager::setPaths();
}
