// Test entry point: every test process gets a fresh temporary HOME, message boxes that never
// block, and (unless it is a windowed test) the headless backend.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/Headless.h"
#include "support/TestEnv.h"

namespace {
std::string g_home;

// A test that ends the game with a quit request leaves the request standing, and one that stops
// early may leave its frame hook behind; the next test of the same program starts without them.
class ForgetQuit : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        plat::headless::forgetQuit();
        plat::headless::setFlipHook(nullptr);
    }
};
}

// Leaks of system libraries the real window brings in (the desktop bus), outside our code.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace qmtest {
const std::string& tempHome() { return g_home; }
std::string makeTempDir(const std::string& prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) return {};
    return tmpl;
}
}  // namespace qmtest

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    g_home = qmtest::makeTempDir("qm-home-");
    setenv("HOME", g_home.c_str(), 1);
    setenv("QM_NO_DIALOGS", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
#ifndef QM_WINDOWED_TESTS
    plat::headless::enable();
#endif
    ::testing::UnitTest::GetInstance()->listeners().Append(new ForgetQuit);
    int rc = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(g_home, ec);
    return rc;
}
