// The launcher screen on the headless backend with the shipped package: the package copied on
// first use, the strip paged by the arrows, icon presses opening their addresses (through a
// stand-in browser) once per press and only inside the strip, the banner, PLAY, and the markers
// that skip the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "framework/Letterbox.h"
#include "framework/TDeltaTime.h"
#include "frontend/LauncherPackage.h"
#include "launcher/LauncherFixture.h"
#include "platform/Draw.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "platform/Picture.h"
#include "platform/System.h"

namespace {

using namespace qmlaunch;

XdgStandIn& browser() {
    static XdgStandIn x;
    return x;
}

class LauncherScreen : public ::testing::Test {
protected:
    Sandbox box;
    void SetUp() override {
        plat::headless::enable();
        plat::graphics(1024, 768, 0, 60);
        SetAspectResolution(2, 1024, 768);
        delta = 1.f;
        browser().clear();
        launcher = box.start();
    }
    void TearDown() override { launcher.reset(); }
    // One frame with the mouse at (x, y) and the left button held or not.
    void frame(float x, float y, bool down) {
        plat::headless::mouseMoveVirtual(x, y);
        if (down && !plat::mouseDown(1)) plat::headless::mousePress(1);
        if (!down && plat::mouseDown(1)) plat::headless::mouseRelease(1);
        launcher->Update();
    }
    void click(float x, float y) {
        frame(x, y, true);
        frame(x, y, false);
    }
    void settle() {
        for (int i = 0; i < 40 && launcher->tx != launcher->dTx; ++i) frame(0, 0, false);
    }
    void writePackage(const std::string& dat) {
        std::ofstream(box.package() / "launcher.dat", std::ios::binary) << dat;
        launcher->Setup();
    }
};

TEST_F(LauncherScreen, ShippedPackageIsCopiedAndReadOnce) {
    EXPECT_TRUE(fs::is_regular_file(box.package() / "launcher.dat"));
    EXPECT_EQ(launcher->version, 1);
    EXPECT_EQ(launcher->corrupted, 0);
    // Eight games in the package, this game's own left out; every picture found.
    ASSERT_EQ(launcher->icons.size(), 7u);
    for (std::size_t i = 0; i < launcher->icons.size(); ++i) {
        EXPECT_EQ(launcher->icons[i]->nr, static_cast<int>(i));
        ASSERT_TRUE(launcher->icons[i]->gfx);
        EXPECT_EQ(plat::handleX(launcher->icons[i]->gfx), plat::imageWidth(launcher->icons[i]->gfx) / 2);
        EXPECT_EQ(plat::handleY(launcher->icons[i]->gfx), 0);
        EXPECT_NE(launcher->icons[i]->appId, U"quillmere");
    }
    ASSERT_TRUE(launcher->baner && launcher->baner->gfx);
    EXPECT_EQ(launcher->baner->x, 512);
    EXPECT_EQ(launcher->baner->y, 670);
    // A package already there is kept as it is.
    std::ofstream(box.package() / "launcher.dat", std::ios::app) << "\n";
    const auto before = readFile(box.package() / "launcher.dat");
    launcher->CheckPackage();
    EXPECT_EQ(readFile(box.package() / "launcher.dat"), before);
}

TEST_F(LauncherScreen, ArrowsPageTheStripOfSeven) {
    launcher->Draw();
    plat::flip();
    const auto& cmds = plat::headless::lastFrame();
    auto drawn = [&](const plat::PictureRef& p) {
        return std::any_of(cmds.begin(), cmds.end(), [&](auto& c) { return c.picture == plat::toUtf8(plat::imagePath(p)); });
    };
    EXPECT_TRUE(drawn(launcher->bLeft.gfx) && drawn(launcher->bRight.gfx) && drawn(launcher->moreGames));
    EXPECT_EQ(launcher->bLeft.x, 132 - plat::imageWidth(launcher->bLeft.gfx) / 2);
    const float rx = launcher->bRight.x, ry = launcher->bRight.y;
    click(rx, ry);
    EXPECT_EQ(launcher->dTx, 300);
    settle();
    EXPECT_EQ(launcher->tx, 300);
    click(rx, ry);
    settle();
    EXPECT_EQ(launcher->tx, 300);
    click(launcher->bLeft.x, launcher->bLeft.y);
    settle();
    EXPECT_EQ(launcher->tx, 0);
    // None of this opened an address, though icon 6 lies under the right arrow.
    EXPECT_TRUE(browser().calls().empty());
}

TEST_F(LauncherScreen, IconPressOpensItsAddressOncePerPress) {
    auto& first = *launcher->icons[0];
    launcher->UpdateIconPosition(first);
    const float x = first.x, y = first.y + 20;
    for (int i = 0; i < 10; ++i) frame(x, y, true);  // held down
    frame(x, y, false);
    click(x, y);
    const auto calls = browser().calls(2);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], std::vector<std::string>{"https://games.example/frostfall?utm_source=quillmere"});
    // The banner opens its own address (no source filled in).
    click(launcher->baner->x, launcher->baner->y);
    const auto after = browser().calls(3);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[2], std::vector<std::string>{"https://games.example/gingerbread?from=banner"});
}

TEST_F(LauncherScreen, NoPressWhileSlidingOrOutsideTheStrip) {
    // The sixth icon at scroll 0 lies right of the strip's clip area.
    auto& sixth = *launcher->icons[5];
    launcher->UpdateIconPosition(sixth);
    ASSERT_FALSE(launcher->XInViewPort(sixth.x + 40));
    click(sixth.x + 40, sixth.y + 90);
    launcher->SlideRight();
    frame(0, 0, false);
    ASSERT_NE(launcher->tx, launcher->dTx);
    auto& third = *launcher->icons[2];
    click(third.x, third.y + 20);
    EXPECT_TRUE(browser().calls().empty());
    EXPECT_EQ(launcher->XInViewPort(static_cast<float>(launcher->iconsX - 350)), 1);
    EXPECT_EQ(launcher->XInViewPort(static_cast<float>(launcher->iconsX + 350)), 1);
    EXPECT_EQ(launcher->XInViewPort(static_cast<float>(launcher->iconsX + 351)), 0);
}

TEST_F(LauncherScreen, OnlyWebAddressesAreOpened) {
    writePackage(
        "<HEADER>\nHEADERVARS|3\nICONVARS|3\nVERSION|2\n"
        "<ICON>\nAPPID|a\nURL|file:///etc/passwd\nGFX|icon_frostfall.png\n"
        "<ICON>\nAPPID|b\nURL|-x https://games.example/\nGFX|icon_frostfall.png\n"
        "<ICON>\nAPPID|c\nURL|HTTP://games.example/;$(id)&x=`id`\nGFX|icon_frostfall.png\n");
    ASSERT_EQ(launcher->icons.size(), 3u);
    // Fewer than five icons: the row is centred.
    EXPECT_EQ(launcher->iconsX, 512 + (2 * 100) / 2 + (2 * 50) / 2);
    for (auto& i : launcher->icons) {
        launcher->UpdateIconPosition(*i);
        click(i->x, i->y + 20);
    }
    // Only the http address, passed as one argument (no shell sees it).
    const auto calls = browser().calls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::vector<std::string>{"HTTP://games.example/;$(id)&x=`id`"});
    EXPECT_FALSE(plat::net::openUrl("javascript:alert(1)"));
    EXPECT_FALSE(plat::net::openUrl("https://"));
    EXPECT_FALSE(plat::net::openUrl("https://games.example/a\nb"));
}

TEST_F(LauncherScreen, OwnIconOnlyShowsNoIconsAndNoTitle) {
    writePackage("<HEADER>\nHEADERVARS|3\nICONVARS|3\nVERSION|2\n"
                 "<ICON>\nAPPID|quillmere\nURL|https://games.example/\nGFX|icon_quillmere.png\n");
    EXPECT_EQ(launcher->corrupted, 0);
    EXPECT_TRUE(launcher->icons.empty());
    launcher->Draw();
    plat::flip();
    const auto title = plat::toUtf8(plat::imagePath(launcher->moreGames));
    for (const auto& c : plat::headless::lastFrame()) EXPECT_NE(c.picture, title);
}

TEST_F(LauncherScreen, FormatErrorsAndPicturesOutsideThePackageAreNotShown) {
    plat::headless::clearRecords();
    // The picture exists, but outside the package folder.
    writePackage("<HEADER>\nHEADERVARS|3\nICONVARS|3\nVERSION|2\n"
                 "<ICON>\nAPPID|a\nURL|https://games.example/\nGFX|../package/icon_frostfall.png\n");
    EXPECT_EQ(launcher->version, 0);
    EXPECT_EQ(launcher->corrupted, 1);
    fs::remove(box.package() / "launcher.dat");
    launcher->Setup();
    const auto& lines = plat::headless::printedLines();
    EXPECT_EQ(std::vector<UString>(lines.begin(), lines.end()), (std::vector<UString>{U"loader error12", U"loader error1"}));
    const auto flips = plat::headless::flips();
    EXPECT_EQ(launcher->ShowLauncher(0), U"MAIN-MENU");
    EXPECT_EQ(plat::headless::flips(), flips);
}

// Hundreds of blocks naming one big picture: the picture is decoded once, for the screen and for
// the check of a downloaded package, and no icon block past the cap is read.
TEST_F(LauncherScreen, OnePictureNamedByEveryBlockIsDecodedOnce) {
    plat::Pixmap pm;
    pm.w = pm.h = 512;
    pm.rgba.assign(static_cast<std::size_t>(pm.w) * pm.h, 0xff2060a0u);
    ASSERT_TRUE(plat::savePng(pm, plat::fromUtf8((box.package() / "big.png").string())));
    std::string dat = "<HEADER>\nHEADERVARS|4\nICONVARS|3\nBANERVARS|3\nVERSION|2\n"
                      "<BANER>\nAPPID|b\nURL|https://b.example/\nGFX|big.png\n";
    for (int i = 0; i < 800; ++i) dat += "<ICON>\nAPPID|g" + std::to_string(i) + "\nURL|https://g.example/\nGFX|big.png\n";
    // Past the cap, a block naming a missing picture is never looked at.
    dat += "<ICON>\nAPPID|late\nURL|https://g.example/\nGFX|missing.png\n";
    std::ofstream(box.package() / "launcher.dat", std::ios::binary) << dat;

    std::map<std::string, int> reads;
    plat::setPictureReadObserver([&](const UString& path) { ++reads[fs::path(plat::toUtf8(path)).filename().string()]; });
    launcher->Setup();
    EXPECT_EQ(checkLauncherPackage(plat::fromUtf8(box.package().string() + "/"), U"quillmere"), U"");
    plat::setPictureReadObserver(nullptr);

    EXPECT_EQ(reads["big.png"], 2);  // once by the screen, once by the package check
    EXPECT_EQ(reads.count("missing.png"), 0u);
    EXPECT_EQ(launcher->corrupted, 0);
    ASSERT_EQ(launcher->icons.size(), kLauncherMaxIcons);
    EXPECT_EQ(launcher->icons.back()->appId, U"g99");
    // The icons share the picture with its handle at the top middle; the banner has its own copy
    // with the handle in the middle.
    ASSERT_TRUE(launcher->baner && launcher->baner->gfx && launcher->icons[0]->gfx);
    EXPECT_EQ(launcher->icons[0]->gfx, launcher->icons[99]->gfx);
    EXPECT_EQ(plat::handleY(launcher->icons[0]->gfx), 0);
    EXPECT_EQ(plat::handleY(launcher->baner->gfx), 256);
    EXPECT_EQ(plat::imageWidth(launcher->baner->gfx), 512);
}

TEST_F(LauncherScreen, PlayFadesOutAndRestoresTheGameScreen) {
    deltaTime = TDeltaTime::Create(60);
    plat::headless::atPoll(plat::headless::polls() + 30, [] {
        plat::headless::mouseMoveVirtual(512, 500);
        plat::headless::mousePress(1);
    });
    const auto flips = plat::headless::flips();
    EXPECT_EQ(launcher->ShowLauncher(0), U"MAIN-MENU");
    // 30 frames in, then 20 frames of fade-out.
    EXPECT_NEAR(static_cast<double>(plat::headless::flips() - flips), 50.0, 3.0);
    EXPECT_EQ(AspectResolutionWidth(), 800);
    EXPECT_EQ(AspectResolutionHeight(), 600);
    EXPECT_EQ(_mode, 3);
    // The marker file skips the screen.
    std::ofstream(box.res / "noLauncher.txt") << "";
    const auto now = plat::headless::flips();
    EXPECT_EQ(launcher->ShowLauncher(0), U"MAIN-MENU");
    EXPECT_EQ(plat::headless::flips(), now);
}

TEST_F(LauncherScreen, LocalModeReadsTheShippedPackage) {
    std::ofstream(box.res / "localLauncher.txt") << "";
    std::ofstream(box.package() / "launcher.dat", std::ios::trunc) << "broken";
    plat::headless::clearRecords();
    launcher->Setup();
    EXPECT_EQ(launcher->corrupted, 0);
    EXPECT_EQ(launcher->icons.size(), 7u);
    ASSERT_FALSE(plat::headless::printedLines().empty());
    EXPECT_EQ(plat::headless::printedLines()[0], U"Local launcher");
}

}  // namespace
