// Shared by the whole-game benchmarks: the complete start-up on the headless backend with the
// built resource folder and a temporary HOME, then the registered benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "app/Startup.h"
#include "screen/TProfileManager.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "platform/Platform.h"

namespace gamebench {

// The resource folder of the build this program belongs to (<build>/bench/.. ), or QM_RESOURCES.
inline std::string resourceDir() {
    if (const char* env = std::getenv("QM_RESOURCES")) return env;
    const std::filesystem::path exe = std::filesystem::path(plat::toUtf8(plat::appPath()));
    return (exe.parent_path().parent_path() / "Quillmere.app/Contents/Resources").string();
}

// Starts the game (with an active profile) and runs the benchmarks; the program's exit code.
// beforeStart runs just before the first object is made, afterStart once the start-up is over.
inline int runAfterStartUp(int argc, char** argv, const std::string& homeName,
                           const std::function<void()>& beforeStart = {},
                           const std::function<void()>& afterStart = {}) {
    namespace fs = std::filesystem;
    // The start-up writes the user data folder: a temporary HOME keeps the real one clean.
    const std::string home = (fs::temp_directory_path() / homeName).string();
    fs::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    setenv("QM_NO_DIALOGS", "1", 1);
    plat::headless::Options o;
    o.flipCap = 1LL << 40;
    plat::headless::enable(o);
    plat::init();
    const std::string res = resourceDir();
    if (chdir(res.c_str()) != 0) return 2;
    if (beforeStart) beforeStart();
    createGlobals();
    init();
    if (afterStart) afterStart();
    if (!profileManager->profile) profileManager->createFirstProfile(U"Bench");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(home, ec);
    return 0;
}

}  // namespace gamebench
