// Shared by the game-screen tests (headless and in a real window): a copy of the built resource
// folder completed with the fixture layouts and levels it still lacks, the start-up of the whole
// game in it, and a per-frame script run from the flip hook.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/Startup.h"
#include "framework/Folders.h"
#include "framework/Letterbox.h"
#include "screen/TOptions.h"
#include "screen/TProfileManager.h"
#include "match3/TFlyingTile.h"
#include "match3/TLevel.h"
#include "match3/TLevelManager.h"
#include "match3/TMainGame.h"
#include "platform/Headless.h"
#include "platform/UString.h"
#include "support/TestEnv.h"

namespace gametest {

namespace fs = std::filesystem;

inline std::string fixtureDir() { return std::string(QM_SOURCE_DIR) + "/tests/fixtures/game"; }

// A copy of the resource folder (its folders made anew, its files linked, so the tests can add
// files such as "cheats.txt" without touching the build); files of the fixture folder are added
// where the copy has none (layouts and quest files that the content is still missing).
inline std::string makeResourceCopy() {
    const std::string dst = qmtest::makeTempDir("qm-game-res-");
    const fs::path src = fs::absolute(QM_RESOURCES_DIR);
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        const fs::path to = fs::path(dst) / fs::relative(e.path(), src);
        if (e.is_directory())
            fs::create_directories(to);
        else
            fs::create_symlink(e.path(), to);
    }
    for (const auto& e : fs::recursive_directory_iterator(fixtureDir())) {
        if (!e.is_regular_file()) continue;
        const fs::path rel = fs::relative(e.path(), fixtureDir());
        const fs::path to = fs::path(dst) / rel;
        if (fs::exists(to)) continue;
        fs::create_directories(to.parent_path());
        fs::copy_file(e.path(), to);
    }
    return dst;
}

// Whether the game's objects are the ones startGame() made and loaded; a test that makes them anew
// with a start-up of its own clears it (forgetGame()).
inline bool& gameStarted() {
    static bool started = false;
    return started;
}

// The whole start-up of the game (objects in order, folders, settings, window, the seven loading
// steps) with the working folder in the resource copy. Once per process, and again after a test
// replaced the objects.
inline const std::string& startGame() {
    // The copy goes when the process ends.
    struct Copy {
        std::string path = makeResourceCopy();
        ~Copy() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    };
    static Copy copy;
    if (!gameStarted()) {
        if (chdir(copy.path.c_str()) != 0) ADD_FAILURE() << "cannot enter " << copy.path;
        createGlobals();
        init();
        gameStarted() = true;
    }
    return copy.path;
}

// For a test that made the game's objects anew: the tests after it get a fully started game again.
inline void forgetGame() { gameStarted() = false; }

// The players' files and the settings as on a first start: the user folder emptied and made
// anew, no player listed or active. Tests that read or write these files call it first, so a
// whole test program runs them in any order with the state each expects.
inline void freshUserFolder() {
    startGame();
    profileManager->profile.reset();
    profileManager->profiles.clear();
    profileManager->_profilesList.clear();
    profileManager->_profile.reset();
    profileManager->clicked.reset();
    profileManager->over.reset();
    profileManager->startN = 0;
    std::error_code ec;
    for (const char* sub : {"/Profiles", "/Data"}) {
        const fs::path dir = plat::toUtf8(myDocsFolder) + sub;
        fs::remove_all(dir, ec);
        fs::create_directories(dir, ec);
    }
}

// After the test wrote the user files a start would find: reads them as the start-up does.
inline void readUserFilesAsAtStart() {
    options->loadOptions();
    profileManager->loadProfiles();
}

// The active profile, made on first use; timed play.
inline TProfile& profile() {
    if (!profileManager->profile) profileManager->createFirstProfile(U"Tester");
    return *profileManager->profile;
}

// A fresh board from a level file of the fixture folder.
inline TLevelRef fixtureLevel(const std::string& name) {
    return levelManager->loadLevel(plat::fromUtf8(fixtureDir() + "/levels/" + name));
}

// Virtual screen position -> position in the whole window's virtual units.
inline float winX(float x) { return x + _xoffset; }
inline float winY(float y) { return y + _yoffset; }

// Steps run one per frame from the flip hook: a step acts in the first frame its condition
// holds, the next step is looked at from the next frame on.
class Script {
public:
    struct Step {
        std::string name;
        std::function<bool()> when;
        std::function<void()> act;
    };
    std::vector<Step> steps;
    std::size_t next = 0;
    std::int64_t frames = 0;
    std::function<void()> everyFrame;

    Script& at(std::string name, std::function<bool()> when, std::function<void()> act) {
        steps.push_back({std::move(name), std::move(when), std::move(act)});
        return *this;
    }
    Script& then(std::string name, std::function<void()> act) {
        return at(std::move(name), [] { return true; }, std::move(act));
    }
    // Waits n frames, then acts.
    Script& after(int n, std::string name, std::function<void()> act) {
        auto count = std::make_shared<int>(0);
        return at(std::move(name), [count, n] { return ++*count >= n; }, std::move(act));
    }
    // A test that stops early (a failed assertion) leaves no hook into a script that is gone.
    ~Script() {
        if (installed) uninstall();
    }
    void install() {
        installed = true;
        plat::headless::setFlipHook([this](std::int64_t) { tick(); });
    }
    static void uninstall() { plat::headless::setFlipHook(nullptr); }
    std::int64_t frameLimit = 6000;  // 100 s of game time
    bool installed = false;
    void tick() {
        if (++frames > frameLimit) throw std::runtime_error("script stalled at: " + pending());
        if (everyFrame) everyFrame();
        if (next < steps.size() && steps[next].when()) steps[next++].act();
    }
    bool finished() const { return next == steps.size(); }
    std::string pending() const { return next < steps.size() ? steps[next].name : "(all done)"; }
};

// True when nothing on the board moves, fades or changes (a move can be made).
inline bool boardAtRest(const TLevel& lv) {
    if (lv.shuffle == 1 || lv.hold == 1 || !flyingTilesList().empty()) return false;
    for (int r = 0; r < lv.rows; ++r)
        for (int c = 0; c < lv.cols; ++c) {
            const TTile* t = lv.cell(r, c);
            if (t && (!t->state.empty() || t->s != t->ds)) return false;
        }
    return true;
}

}  // namespace gametest
