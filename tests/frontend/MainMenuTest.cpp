// The main menu run as the game runs it (whole start-up, the shipped resource folder) on the
// headless backend: the slide-in, the first player, PLAY, EXIT and Escape, the credits timer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/Folders.h"
#include "framework/TMouse.h"
#include "screen/TOptions.h"
#include "framework/TParticle.h"
#include "framework/TxtFile.h"
#include "frontend/TCredits.h"
#include "frontend/TMainMenu.h"
#include "frontend/TPickMode.h"
#include "game/GameEnv.h"
#include "gui/TButton.h"
#include "gui/TGui.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "support/TestEnv.h"

namespace {

namespace fs = std::filesystem;
using gametest::Script;

// Stand-ins that record when the menu runs them.
struct CountingCredits : TCredits {
    // One clock reading per call, so the size counts the openings and the entries time them. The
    // call returns at once, and the menu's own loop runs on.
    std::vector<int> openedAt;
    int mainLoop() override {
        openedAt.push_back(plat::millisecs());
        return 0;
    }
};
struct AnsweringPickMode : TPickMode {
    int answer = 1;
    int asked = 0;
    int mainLoop() override {
        ++asked;
        return answer;
    }
};

class MainMenu : public ::testing::Test {
protected:
    Script script;
    CountingCredits* creditsSeen = nullptr;
    AnsweringPickMode* pick = nullptr;

    // The start-up's own dialogs, put back after the test for the tests that use them.
    std::unique_ptr<TCredits> startCredits;
    std::unique_ptr<TPickMode> startPickMode;

    // The folder reset comes first because it also starts the game when needed, so the dialogs
    // saved here are the ones the start-up made. The raw pointers are taken before each move
    // empties its unique_ptr.
    void SetUp() override {
        gametest::freshUserFolder();
        auto c = std::make_unique<CountingCredits>();
        creditsSeen = c.get();
        startCredits = std::exchange(credits, std::move(c));
        auto p = std::make_unique<AnsweringPickMode>();
        pick = p.get();
        startPickMode = std::exchange(pickMode, std::move(p));
        draw_particles = 1;
        plat::headless::clearRecords();
    }
    // The frame hook goes first, while everything its steps touch still exists. askFirstName is
    // cleared because a test may have left a lambda there that refers to its own finished locals.
    void TearDown() override {
        Script::uninstall();
        profileManager->askFirstName = nullptr;
        plat::headless::keyRelease(plat::VK::Escape);
        credits = std::move(startCredits);
        pickMode = std::move(startPickMode);
    }
    // Installs the script just for the length of the menu's loop. A step has to make the loop end,
    // or the script's frame limit throws. finished() then tells a full run from a loop that
    // returned with steps left over.
    UString run() {
        script.install();
        const UString r = mainMenu->mainLoop();
        Script::uninstall();
        EXPECT_TRUE(script.finished()) << "script stopped at: " << script.pending();
        return r;
    }
    static TGuiObjectRef item(const char32_t* id) {
        auto w = mainMenu->Gui ? mainMenu->Gui->getItem(id) : nullptr;
        EXPECT_TRUE(w) << plat::toUtf8(id);
        return w;
    }
    // Aims at where the item is now, so a click during the slide-in follows the moving item. Press
    // and release both arrive between two frames.
    static void clickItem(const char32_t* id) {
        auto w = item(id);
        if (!w) return;
        plat::headless::mouseMoveVirtual(gametest::winX(w->dim.x), gametest::winY(w->dim.y));
        plat::headless::mousePress(1);
        plat::headless::mouseRelease(1);
    }
    static void tap(int vk) {
        plat::headless::keyPress(vk);
        plat::headless::keyRelease(vk);
    }
    static bool slidIn() { return mainMenu->lPer == 1.f; }
    // An item that is missing or is no TButton gives an empty text, so the caller's comparison
    // fails instead of a null button being read.
    static UString managerText() {
        auto b = std::dynamic_pointer_cast<TButton>(item(U"manager"));
        return b ? b->_txt : UString();
    }
    // Callers append names directly, so the path has to end with its separator.
    static std::string docs() { return plat::toUtf8(TProfileManager::path); }
};

TEST_F(MainMenu, WithoutAPlayerTheItemsAreInertUntilTheFirstNameIsGiven) {
    ASSERT_FALSE(profileManager->profile);
    std::vector<UString> prompts;
    int framesAtFirstAsk = -1;
    // Stands in for the name question. The first call returns what the game takes for Escape, each
    // later one "Bob", so two prompts prove that a refusal makes the menu ask again.
    profileManager->askFirstName = [&](const UString& prompt) {
        prompts.push_back(prompt);
        // -1 means not asked yet. script.frames counts the frames already shown, so 100 here says
        // that a hundred went by before the question.
        if (framesAtFirstAsk < 0) framesAtFirstAsk = static_cast<int>(script.frames);
        return prompts.size() == 1 ? UString(U"//") : UString(U"Bob");  // Escape first, then a name
    };
    // Frame 30 lies well inside the hundred-frame intro: the button is visible (_v 1) but not
    // active (_a 0), and the next step finds that no fade-out has begun.
    script
        .after(30, "click PLAY while sliding in", [] {
            EXPECT_EQ(item(U"PLAYQUEST")->_v, 1);
            EXPECT_EQ(item(U"PLAYQUEST")->_a, 0);
            EXPECT_EQ(managerText(), readTxtData(loadTxtFile(bDir + U"txt/mainMenu.txt"), 3));
            clickItem(U"PLAYQUEST");
        })
        .then("nothing reacted", [] { EXPECT_EQ(mainMenu->dFade, 0.f); })
        .at("the player is made", [] { return profileManager->profile != nullptr; },
            [&] {
                EXPECT_EQ(prompts.size(), 2u);  // asked again the frame after Escape
                EXPECT_EQ(prompts[0], Teksty::txtEnterNewProfileName);
                EXPECT_TRUE(fs::exists(docs() + "66-79-66-/profile.dat"));
                EXPECT_EQ(managerText(), U"Hello, Bob! Click here to change the player.");
            })
        .then("the items react now", [] { EXPECT_EQ(item(U"PLAYQUEST")->_a, 1); })
        .then("Escape", [] { tap(plat::VK::Escape); });
    EXPECT_EQ(run(), U"END");
    // Asked only once the intro had run its hundred frames.
    EXPECT_GE(framesAtFirstAsk, 100);
    EXPECT_LE(framesAtFirstAsk, 103);
    EXPECT_EQ(mainMenu->fade, 1.f);
    std::string list;
    // With '\0' as delimiter getline takes the whole text file, line breaks included.
    std::getline(std::ifstream(docs() + "profiles.dat"), list, '\0');
    EXPECT_NE(list.find("66-79-66-"), std::string::npos);
}

TEST_F(MainMenu, ItemsSlideInAndStarsFallFromTheTitle) {
    gametest::profile();
    std::vector<float> playX;
    // Runs before the step of the same frame, so playX[0] is the position in the first frame and,
    // while the button exists, each index is a frame number.
    script.everyFrame = [&] {
        if (auto w = mainMenu->Gui->getItem(U"PLAYQUEST")) playX.push_back(w->dim.x);
    };
    script
        .then("first frame",
              [] {
                  EXPECT_LT(item(U"PLAYQUEST")->dim.x, -100.f);  // off the screen to the left
                  EXPECT_GT(item(U"manager")->dim.y, 650.f);     // below it
                  EXPECT_LT(item(U"TLO")->dim.x, -200.f);
              })
        .at("slid in", slidIn, [] {})
        .then("items in place",  // placed by the update after the one that ended the intro
            [] {
                for (const char32_t* id : {U"PLAYQUEST", U"SETTINGS", U"CREDITS", U"EXIT"}) {
                    EXPECT_EQ(item(id)->dim.x, 157.f) << plat::toUtf8(id);
                    EXPECT_EQ(item(id)->_alpha, 1.f);
                    EXPECT_EQ(item(id)->_a, 1);
                }
                EXPECT_EQ(item(U"manager")->dim.y, 575.f);
                EXPECT_EQ(item(U"PASEK")->dim.y, 558.f);
                EXPECT_EQ(item(U"TLO")->dim.x, 48.f);
                EXPECT_FLOAT_EQ(item(U"TLO")->_alpha, 0.65f);
                EXPECT_EQ(item(U"rate")->_v, 0);  // never shown nor handled
                EXPECT_EQ(item(U"rate")->_a, 0);
                // Stars fall from under the title, across its width, in light blending.
                const int w = plat::imageWidth(mainMenu->logo);
                ASSERT_GT(w, 0);
                int n = 0;
                mainMenu->starParticles.forEach([&](const std::shared_ptr<TParticle>& p) {
                    ++n;
                    // For an odd width the half is cut: 301 gives 150, so x may run from 249 to
                    // 551. The extra pixel on each side takes up the lost half.
                    EXPECT_GE(p->x, 400 - w / 2 - 1);
                    EXPECT_LE(p->x, 400 + w / 2 + 1);
                    EXPECT_GT(p->ay, 0.f);
                    EXPECT_EQ(p->b, 4);
                    EXPECT_EQ(p->n, 2);
                });
                EXPECT_GT(n, 30);
            })
        .then("Escape", [] { tap(plat::VK::Escape); });
    EXPECT_EQ(run(), U"END");
    // Eased: fast at first, slowing down to the end.
    ASSERT_GT(playX.size(), 60u);
    // Compares two spans of ten frames each; a slide at even speed would make them equal and fail.
    // The size check above keeps index 60 inside the vector.
    EXPECT_GT(playX[10] - playX[0], playX[60] - playX[50]);
}

TEST_F(MainMenu, CreditsOpenAfterEightIdleSecondsAndNeverDuringTheFadeOut) {
    gametest::profile().questLevel = gametest::fixtureLevel("far_plate.lvl");  // PLAY resumes
    // Read before the loop starts, so the bounds below count the first frame too: due after 8000
    // ms, with 100 ms to spare for frame steps.
    const int opened = plat::millisecs();
    int clicked = 0;
    script.everyFrame = [&] {
        // Moving the mouse does not delay them.
        plat::headless::mouseMoveVirtual(gametest::winX(static_cast<float>(300 + script.frames % 50)),
                                         gametest::winY(300));
    };
    script
        .at("credits by themselves", [&] { return !creditsSeen->openedAt.empty(); },
            [&] {
                EXPECT_GE(creditsSeen->openedAt[0] - opened, 8000);
                EXPECT_LE(creditsSeen->openedAt[0] - opened, 8100);
            })
        .after(60, "CREDITS", [&] {
            // The third opening is measured from this click, which starts the idle time again. The
            // button's own opening follows the click a little later, and the upper bound is 50 ms
            // wider than the first one's.
            clicked = plat::millisecs();
            clickItem(U"CREDITS");
        })
        .at("opened by the button", [&] { return creditsSeen->openedAt.size() == 2; }, [] {})
        .at("again 8 s after the button", [&] { return creditsSeen->openedAt.size() == 3; },
            [&] {
                EXPECT_GE(creditsSeen->openedAt[2] - clicked, 8000);
                EXPECT_LE(creditsSeen->openedAt[2] - clicked, 8150);
            })
        .at("PLAY just before the next time",
            [&] { return plat::millisecs() - creditsSeen->openedAt[2] > 7900; },
            [] { clickItem(U"PLAYQUEST"); });
    EXPECT_EQ(run(), U"RESUME-QUEST");
    // PLAY came over 7900 ms after the last opening, so the next one fell due within 100 ms,
    // during the fade-out. A count still at 3 shows that the fade held it back.
    EXPECT_EQ(creditsSeen->openedAt.size(), 3u);
    EXPECT_EQ(pick->asked, 0);  // a quest to resume: no question
}

struct PlayCase {
    bool resumable;
    int answer;
    const char32_t* result;
    int asked;
    int mode;
};

void PrintTo(const PlayCase& c, std::ostream* os) { *os << (c.resumable ? "resume" : "new") << " " << c.answer; }

class MainMenuPlay : public MainMenu, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(MainMenuPlay, PlayResumesOrAsksTheMode) {
    const PlayCase& c = GetParam();
    TProfile& p = gametest::profile();
    // Neither answer gives 7, so finding it afterwards proves that a resumed quest left the mode
    // alone.
    p.mode = 7;
    p.questLevel = c.resumable ? gametest::fixtureLevel("far_plate.lvl") : nullptr;
    pick->answer = c.answer;
    script.at("slid in", slidIn, [] { clickItem(U"PLAYQUEST"); });
    EXPECT_EQ(run(), c.result);
    EXPECT_EQ(pick->asked, c.asked);
    EXPECT_EQ(p.mode, c.mode);
}

INSTANTIATE_TEST_SUITE_P(Cases, MainMenuPlay,
                         ::testing::Values(PlayCase{true, 1, U"RESUME-QUEST", 0, 7},
                                           PlayCase{false, 1, U"NEW-QUEST", 1, 1},  // yes: relaxed
                                           PlayCase{false, 0, U"NEW-QUEST", 1, 0}),  // no: timed
                         [](const ::testing::TestParamInfo<PlayCase>& i) {
                             return i.param.resumable ? std::string("Resume")
                                                      : std::string(i.param.answer ? "NewRelaxed" : "NewTimed");
                         });

TEST_F(MainMenu, ExitDuringTheFadeAfterPlayEndsTheGameAndSavesTheProfiles) {
    TProfile& p = gametest::profile();
    p.questLevel = gametest::fixtureLevel("far_plate.lvl");
    p.stars = 123;
    script.at("slid in", slidIn, [] { clickItem(U"PLAYQUEST"); })
        .after(5, "EXIT while fading out", [] {
            // dFade 1 shows PLAY's fade-out still running, so EXIT has to replace a result already
            // chosen: END and not RESUME-QUEST.
            EXPECT_EQ(mainMenu->dFade, 1.f);
            clickItem(U"EXIT");
        });
    EXPECT_EQ(run(), U"END");
    std::string file;
    // The 123 stars were set only in memory, so finding them in the file proves that leaving the
    // menu saved the profile.
    std::getline(std::ifstream(plat::toUtf8(p.url)), file, '\0');
    EXPECT_NE(file.find("stars = 123"), std::string::npos);
}

}  // namespace

// Damaged user files found at start-up: the game still reaches a working main menu and keeps
// what the files still hold.
namespace {

struct BadStart {
    const char* name;
    const char* profiles;     // profiles.dat, or null for none
    const char* bobProfile;   // Bob's profile.dat, or null: his folder is missing
    const char* settings;     // settings.dat, or null for none
    const char* hello;        // the profile button's text
};

void PrintTo(const BadStart& c, std::ostream* os) { *os << c.name; }

class MainMenuBadFiles : public ::testing::TestWithParam<BadStart> {};

// Null leaves the file absent, the case of a missing folder or settings file, while an empty text
// would still create an empty file. Binary mode keeps the damaged bytes as given.
void writeUserFile(const std::string& rel, const char* text) {
    if (!text) return;
    const fs::path p = fs::path(qmtest::tempHome()) / "Library/Preferences/.Tolvaro/Quillmere" / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

std::string userFile(const std::string& rel) {
    std::string s;
    std::getline(std::ifstream(fs::path(qmtest::tempHome()) / "Library/Preferences/.Tolvaro/Quillmere" / rel), s, '\0');
    return s;
}

// Ann's own folder is not written in these cases: the list alone knows her, so losing her entry
// would lose her.
const char* kTwoPlayers =
    "Profiles\n{\n\ti = 2\n\tActProfile = \"66-79-66-\"\n\tProfile1 = \"Ann\", \"65-78-78-\"\n"
    "\tProfile2 = \"Bob\", \"66-79-66-\"\n}\n\n";

TEST_P(MainMenuBadFiles, StillEndAtAWorkingMainMenuWithNothingElseLost) {
    const BadStart& c = GetParam();
    // Order matters: the reset empties the folder and would delete the damaged files if it came
    // after writing them.
    gametest::freshUserFolder();
    writeUserFile("Profiles/profiles.dat", c.profiles);
    writeUserFile("Profiles/66-79-66-/profile.dat", c.bobProfile);
    writeUserFile("Data/settings.dat", c.settings);
    gametest::readUserFilesAsAtStart();
    ASSERT_TRUE(mainMenu);
    auto startCredits = std::exchange(credits, std::make_unique<CountingCredits>());
    Script script;
    script.at("slid in", [] { return mainMenu->lPer == 1.f; },
              [&] {
                  auto b = std::dynamic_pointer_cast<TButton>(mainMenu->Gui->getItem(U"manager"));
                  ASSERT_TRUE(b);
                  // In none of the cases does Bob have an intact profile file, so his name has to
                  // come from the list.
                  EXPECT_EQ(plat::toUtf8(b->_txt), c.hello);
                  EXPECT_EQ(mainMenu->Gui->getItem(U"PLAYQUEST")->_a, 1);
                  plat::headless::keyPress(plat::VK::Escape);
                  plat::headless::keyRelease(plat::VK::Escape);
              });
    script.install();
    EXPECT_EQ(mainMenu->mainLoop(), U"END");
    Script::uninstall();
    credits = std::move(startCredits);
    EXPECT_TRUE(script.finished());
    // Both players stay listed and Bob stays the active one.
    const std::string list = userFile("Profiles/profiles.dat");
    EXPECT_NE(list.find("\"Ann\", \"65-78-78-\""), std::string::npos) << list;
    EXPECT_NE(list.find("ActProfile = \"66-79-66-\""), std::string::npos) << list;
    // The damaged profile lacks the closing quote after Bob and the other cases have no profile
    // file, so a match means the game wrote a new one.
    EXPECT_NE(userFile("Profiles/66-79-66-/profile.dat").find("\"Bob\""), std::string::npos);
    // The settings hold values the game can use.
    EXPECT_GE(options->musicVol, 0);
    // With musicVolume 99 and soundVolume -1e30 in the file, these bounds show that loadOptions
    // does not keep values out of range; the other cases check the same with no settings file at
    // all.
    EXPECT_LE(options->musicVol, 10);
    EXPECT_GE(options->soundVol, 0);
    EXPECT_LE(options->soundVol, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MainMenuBadFiles,
    ::testing::Values(
        BadStart{"ActiveFolderMissing", kTwoPlayers, nullptr, nullptr,
                 "Hello, Bob! Click here to change the player."},
        BadStart{"ProfileDamaged", kTwoPlayers, "Profile {\n\tname = \"Bob\n\tstars = {{{\n\x01\x02 }}}}\n", nullptr,
                 "Hello, Bob! Click here to change the player."},
        BadStart{"SettingsNonsense", kTwoPlayers, nullptr,
                 "settings\n{\n\tfullScreen = banana\n\tmusicVolume = 99\n\tsoundVolume = -1e30\n\trated = }\n",
                 "Hello, Bob! Click here to change the player."}),
    [](const ::testing::TestParamInfo<BadStart>& i) { return std::string(i.param.name); });

}  // namespace
