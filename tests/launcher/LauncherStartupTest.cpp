// The launcher in the game's own start-up (headless): without "data/launcher.txt" its package is
// still copied and read but nothing is shown or asked; with it, the screen comes before the
// loading, the address on the file's first line is asked once, and the next start reads the
// package the server had.
#include <gtest/gtest.h>

#include <fstream>

#include "app/Startup.h"
#include "framework/Letterbox.h"
#include "screen/TProfileManager.h"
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
    if (plat::mouseDown(1)) plat::headless::mouseRelease(1);  // the next start begins with it up
    return shown;
}

// A home of its own for each start-up test, and the shared downloader as in a new process: a
// transfer an earlier test made would read as one this start asked for.
void freshStart() {
    setenv("HOME", qmtest::makeTempDir("qm-home-").c_str(), 1);
    FileDownloader::sharedDownloader() = FileDownloader();
}

std::string userPackage() { return plat::toUtf8(myDocsFolder) + "/launcher/package"; }

// A first start, and the players' own files written as the game saves them.
std::string startAndSavePlayers(const std::string& res) {
    startGame(res);
    profileManager->save();
    EXPECT_TRUE(fs::is_regular_file(plat::toUtf8(TProfileManager::mainFile)));
    return userPackage();
}

TEST(LauncherStartup, WithoutTheMarkerNothingIsShownAskedOrCopied) {
    freshStart();
    const std::string res = resourceCopy();
    startAndSavePlayers(res);
    EXPECT_EQ(startGame(res), 0);
    ASSERT_TRUE(launcher);
    EXPECT_EQ(launcher->version, 1);  // the shipped package is read all the same
    EXPECT_EQ(launcher->icons.size(), 7u);
    EXPECT_FALSE(fs::exists(plat::toUtf8(myDocsFolder) + "/launcher"));
    EXPECT_EQ(FileDownloader::sharedDownloader().state, FileDownloader::State::Idle);
}

// The package is copied into the user folder only for a launcher that is shown, and only once the
// players' own files are there: the first start shows the shipped package where it is.
TEST(LauncherStartup, PackageCopiedOnlyWhenShownAndAfterThePlayersFiles) {
    freshStart();
    const std::string res = resourceCopy();
    std::ofstream(res + "/data/launcher.txt") << "\n";  // shown, asks no server
    EXPECT_GT(startGame(res), 30);
    EXPECT_FALSE(fs::exists(userPackage()));
    EXPECT_EQ(launcher->version, 1);
    EXPECT_EQ(launcher->icons.size(), 7u);
    const std::string pkg = startAndSavePlayers(res);
    EXPECT_TRUE(fs::is_regular_file(pkg + "/launcher.dat"));
    EXPECT_EQ(launcher->packageFolder(), plat::fromUtf8(pkg + "/"));
    EXPECT_EQ(launcher->icons.size(), 7u);
    // A release that skips the screen copies nothing either.
    freshStart();
    std::ofstream(res + "/noLauncher.txt") << "";
    startAndSavePlayers(res);
    startGame(res);
    EXPECT_FALSE(fs::exists(userPackage()));
}

// Without a user data folder the launcher writes nothing anywhere (no folder at the root of the
// file system) and asks nothing; it shows the shipped package.
TEST(LauncherStartup, WithoutAUserFolderNothingIsWritten) {
    Sandbox box;
    if (fs::exists("/launcher")) GTEST_SKIP() << "/launcher is there already";
    isLauncherAvailable = 1;
    FileDownloader::sharedDownloader() = FileDownloader();
    InitLauncher(U"quillmere", U"https://127.0.0.1:9/reply.txt", U"");
    launcher->CheckPackage();
    RequestLauncherPackage();
    plat::pollSystem();
    const bool written = fs::exists("/launcher");
    if (written) fs::remove_all("/launcher");  // made by this test
    EXPECT_FALSE(written);
    EXPECT_EQ(FileDownloader::sharedDownloader().state, FileDownloader::State::Idle);
    EXPECT_EQ(launcher->version, 1);
    EXPECT_EQ(launcher->icons.size(), 7u);
    isLauncherAvailable = 0;
    launcher.reset();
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

    freshStart();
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
