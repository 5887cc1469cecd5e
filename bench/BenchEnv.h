// What the benchmarks share: the built resource folder and a headless start-up of the whole game
// in it, with a temporary HOME so the real user folder stays untouched.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "app/Startup.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "platform/Platform.h"

namespace qmbench {

// The resource folder of the build this program belongs to (<build>/bench/.. ), or QM_RESOURCES.
inline std::string resourceDir() {
    if (const char* env = std::getenv("QM_RESOURCES")) return env;
    const std::filesystem::path exe = std::filesystem::path(plat::toUtf8(plat::appPath()));
    return (exe.parent_path().parent_path() / "Quillmere.app/Contents/Resources").string();
}

// A temporary HOME of this name, the headless backend, and the start-up (objects, folders,
// settings, window, the seven loading steps) with the working folder in the resource folder;
// beforeStart runs just before the first object is made. False when the folder is missing.
inline bool startHeadless(const std::string& homeName, const std::function<void()>& beforeStart = {}) {
    const std::string home = (std::filesystem::temp_directory_path() / homeName).string();
    std::filesystem::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    setenv("QM_NO_DIALOGS", "1", 1);
    plat::headless::Options o;
    o.flipCap = 1LL << 40;
    plat::headless::enable(o);
    plat::init();
    if (chdir(resourceDir().c_str()) != 0) return false;
    if (beforeStart) beforeStart();
    createGlobals();
    init();
    return true;
}

inline void removeHome(const std::string& homeName) {
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / homeName, ec);
}

}  // namespace qmbench
