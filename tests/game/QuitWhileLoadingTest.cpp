// A quit request while the loading screen is up ends the game at the next loading step, after
// saving what has been read: the settings, but never the players' list, which is not read yet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/Startup.h"
#include "framework/Folders.h"
#include "screen/TLoadingScreen.h"
#include "screen/TOptions.h"
#include "screen/TProfileManager.h"
#include "game/GameEnv.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "platform/System.h"
#include "platform/detail/Internal.h"

namespace {

std::string bytesOf(const UString& path) {
    const auto b = plat::loadBytes(path);
    return b ? *b : std::string("<missing>");
}

// The test makes the game's objects anew and stops their loading halfway, in a resource copy of
// its own; at its end its hook and copy go and the next test gets a fully started game again.
class QuitWhileLoading : public ::testing::Test {
protected:
    const std::string res = gametest::makeResourceCopy();
    int hook = -1;

    void TearDown() override {
        if (hook >= 0) plat::detail::removePollHook(hook);
        gametest::forgetGame();
        std::error_code ec;
        std::filesystem::remove_all(res, ec);
    }
};

TEST_F(QuitWhileLoading, SavesTheSettingsKeepsThePlayersListAndEnds) {
    ASSERT_EQ(chdir(res.c_str()), 0);
    // The player's own files from an earlier run; a music volume beyond the range is clamped on
    // reading, so only a save writes 10 in its place.
    GetDataFolders();
    TProfileManager::setPaths();
    const std::string list =
        "Profiles\n{\n\ti = 1\n\tActProfile = \"65-110-110-\"\n\tProfile1 = \"Ann\", \"65-110-110-\"\n}\n\n";
    std::ofstream(plat::toUtf8(TProfileManager::mainFile), std::ios::binary) << list;
    const std::string listBefore = bytesOf(TProfileManager::mainFile);
    std::ofstream(plat::toUtf8(TOptions::settingsPath()), std::ios::binary)
        << "settings {\n\tfullScreen = 0\n\tmusicVolume = 12\n\tsoundVolume = 5\n\trated = 0\n}\n\n";

    // The window is closed once two loading steps are done.
    std::optional<int> stepsAtQuit;
    hook = plat::detail::addPollHook([&stepsAtQuit] {
        if (!stepsAtQuit && loading && loading->p == 2) {
            stepsAtQuit = loading->p;
            plat::headless::requestQuit();
        }
    });
    createGlobals();
    bool ended = false;
    try {
        init();
    } catch (const plat::ProgramExit& e) {
        ended = true;
        EXPECT_EQ(e.code, 0);
    }
    EXPECT_TRUE(ended) << "loading went on to the end";
    ASSERT_TRUE(stepsAtQuit);
    EXPECT_EQ(loading->p, 2) << "the quit waited for later steps";
    EXPECT_FALSE(profileManager->listRead);
    EXPECT_EQ(bytesOf(TProfileManager::mainFile), listBefore);
    EXPECT_NE(bytesOf(TOptions::settingsPath()).find("musicVolume = 10"), std::string::npos);
}

}  // namespace
