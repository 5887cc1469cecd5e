// The launcher in the game's own start-up (headless): without "data/launcher.txt" its package is
// still copied and read but nothing is shown or asked; with it, the screen comes before the
// loading, the address on the file's first line is asked once, and the next start reads the
// package the server had.
#include <gtest/gtest.h>

#include <fstream>

#include "app/Startup.h"
#include "framework/Letterbox.h"
#include "game/GameEnv.h"
#include "launcher/LauncherFixture.h"
#include "launcher/LocalHttps.h"
#include "platform/Draw.h"
#include "platform/Headless.h"

namespace {

using namespace qmlaunch;

// A resource copy whose launcher package is made of real files (it is copied as regular files).
std::string resourceCopy() {
    const std::string res = gametest::makeResourceCopy();
    for (const auto& e : fs::directory_iterator(res + "/gfx/launcher/package")) {
        if (!e.is_symlink()) continue;
        const fs::path target = fs::read_symlink(e.path());
        fs::remove(e.path());
        fs::copy_file(target, e.path());
    }
    return res;
}

// Starts the game in the copy; counts the frames the launcher showed, pressing PLAY once it has
// faded in.
int startGame(const std::string& res) {
    if (chdir(res.c_str()) != 0) ADD_FAILURE() << res;
    int shown = 0;
    plat::headless::setFlipHook([&](std::int64_t) {
        if (!launcher || AspectResolutionWidth() != 1024.f) return;
        ++shown;
        if (launcher->fade == 0.f) {
            plat::headless::mouseMoveVirtual(512 + _xoffset, 500 + _yoffset);
            plat::headless::mousePress(1);
        }
    });
    createGlobals();
    init();
    plat::headless::setFlipHook(nullptr);
    return shown;
}

TEST(LauncherStartup, WithoutTheMarkerNothingIsShownOrAsked) {
    const std::string res = resourceCopy();
    EXPECT_EQ(startGame(res), 0);
    ASSERT_TRUE(launcher);
    EXPECT_EQ(launcher->version, 1);  // copied and read all the same
    EXPECT_EQ(launcher->icons.size(), 7u);
    EXPECT_TRUE(fs::is_regular_file(plat::toUtf8(myDocsFolder) + "/launcher/package/launcher.dat"));
    EXPECT_EQ(FileDownloader::sharedDownloader().state, FileDownloader::State::Idle);
}

TEST(LauncherStartup, ShownFirstThenTheNextStartReadsTheNewPackage) {
    LocalHttps server(qmtest::makeTempDir("qm-https-"));
    if (!server.ok()) GTEST_SKIP() << "no local https server (openssl and python3 needed)";
    setenv("QM_TLS_CA_FILE", server.caFile.c_str(), 1);
    const std::string zips = qmtest::makeTempDir("qm-zips-");
    const std::string cmd = LocalHttps::python() + " " + std::string(QM_SOURCE_DIR) +
                            "/tests/launcher/make_archives.py " + zips + " " + zips + "/outside good";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    fs::copy_file(zips + "/good.zip", server.root + "/good.zip");
    server.put("reply.txt", "TolvaroLauncherPackage|5|" + server.url("good.zip"));

    const std::string res = resourceCopy();
    std::ofstream(res + "/data/launcher.txt") << "  " << server.url("reply.txt") << "  \nsecond line\n";
    EXPECT_GT(startGame(res), 30);
    EXPECT_EQ(launcher->packageUrl, plat::fromUtf8(server.url("reply.txt")));
    EXPECT_EQ(launcher->version, 1);  // this start still shows the shipped package
    waitForUpdate();
    EXPECT_EQ(FileDownloader::sharedDownloader().state, FileDownloader::State::Done)
        << FileDownloader::sharedDownloader().failure;
    // The next start.
    auto next = std::make_unique<TLauncher>(U"quillmere", U"", myDocsFolder);
    next->CheckPackage();
    next->Setup();
    EXPECT_EQ(next->version, 5);
    ASSERT_EQ(next->icons.size(), 2u);
    EXPECT_EQ(next->icons[0]->appId, U"alpha");
    fs::remove_all(zips);
}

}  // namespace
