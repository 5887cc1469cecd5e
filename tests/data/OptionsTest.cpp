// Settings file bytes, clamping on load, and the screen-mode rules of the graphics window.
#include <gtest/gtest.h>

#include <fstream>

#include "framework/Folders.h"
#include "framework/Letterbox.h"
#include "screen/TGlobalSnd.h"
#include "screen/TOptions.h"
#include "platform/Draw.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "platform/System.h"

namespace {

// Each test starts from the same state: a headless platform, no settings file and a 1280 x 720
// desktop. The tests then call TOptions directly and judge it by the file's bytes and by the
// record of window opens.
class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::headless::Options o;
        o.desktopW = desk.first;
        o.desktopH = desk.second;
        plat::headless::enable(o);
        plat::init();
        GetDataFolders();
        // The result is ignored because the file may not exist yet. Without the removal a test
        // would load whatever an earlier one saved, and the first-start case would not be a first
        // start.
        std::remove(plat::toUtf8(TOptions::settingsPath()).c_str());
        setDesktop(1280, 720);
    }
    // The size lives in two places, the headless desktop and the two globals, so both change
    // together; setting one alone would leave them disagreeing.
    void setDesktop(int w, int h) {
        plat::headless::setDesktop(w, h);
        _START_DESCTOP_WIDTH = w;
        _START_DESCTOP_HEIGHT = h;
    }
    // Binary mode keeps "\n" as one byte on every platform. The temporary stream closes at the end
    // of the statement, so the bytes are on disk before loadOptions() runs.
    void writeSettings(const std::string& bytes) {
        std::ofstream(plat::toUtf8(TOptions::settingsPath()), std::ios::binary) << bytes;
    }
    std::string settingsBytes() {
        auto b = plat::loadBytes(TOptions::settingsPath());
        return b ? *b : "<missing>";
    }
    std::pair<int, int> desk{1280, 720};
};

TEST_F(OptionsTest, FirstStartWritesDefaultsAndOpensFullScreen) {
    TOptions o;
    o.loadOptions();
    EXPECT_EQ(settingsBytes(),
              "settings {\n\tfullScreen = 1\n\tmusicVolume = 5\n\tsoundVolume = 5\n\trated = 0\n}\n\n");
    EXPECT_EQ(o.fullScreen, 1);
    EXPECT_EQ(o.musicVol, 5);
    EXPECT_EQ(o.soundVol, 5);
    o.openScreen();
    const auto& opens = plat::headless::windowOpens();
    // One full-screen attempt makes two opens: first with depth 0, then the real mode with depth
    // 32.
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_EQ(opens[0].w, 1280);
    EXPECT_EQ(opens[0].depth, 0);
    EXPECT_EQ(opens[1].depth, 32);
    EXPECT_TRUE(opens[1].ok);
    EXPECT_FLOAT_EQ(AspectResolutionWidth(), 800);
}

TEST_F(OptionsTest, SaveWritesCurrentValues) {
    TOptions o;
    o.fullScreen = 0;
    o.musicVol = 3;
    o.soundVol = 10;
    o.rated = 1;
    o.saveOptions();
    EXPECT_EQ(settingsBytes(),
              "settings {\n\tfullScreen = 0\n\tmusicVolume = 3\n\tsoundVolume = 10\n\trated = 1\n}\n\n");
}

TEST_F(OptionsTest, LoadClampsAndNormalises) {
    // Traced through the rows: 99 is cut to 10, -3 rises to 0 and a fullScreen of 7 becomes 1, but
    // rated 2 is kept. 2.9 drops its fraction, 1e30 ends at 10, and nan counts as 0 rather than as
    // a lost entry.
    struct Case {
        std::string file;
        int full, music, sound, rated;
    } cases[] = {
        {"settings {\nfullScreen = 7\nmusicVolume = 99\nsoundVolume = -3\nrated = 2\n}\n", 1, 10, 0, 2},
        {"settings {\nfullScreen = 0\nmusicVolume = 2.9\nsoundVolume = 1e30\n}\n", 0, 2, 10, 0},
        // Entries the file lost take their first-start values.
        {"settings {\nmusicVolume = nan\n}\n", 1, 0, 5, 0},
        {"garbage {", 1, 5, 5, 0},
    };
    for (const auto& c : cases) {
        writeSettings(c.file);
        TOptions o;
        o.loadOptions();
        EXPECT_EQ(o.fullScreen, c.full) << c.file;
        EXPECT_EQ(o.musicVol, c.music) << c.file;
        EXPECT_EQ(o.soundVol, c.sound) << c.file;
        EXPECT_EQ(o.rated, c.rated) << c.file;
    }
}

TEST_F(OptionsTest, VolumesReachTheSoundManager) {
    // The manager has to exist before loadOptions(), which hands the volumes on. The stored 30 is
    // first clamped to 10, and 10 of 10 steps is 1.0.
    globalSnd = std::make_unique<TGlobalSnd>();
    writeSettings("settings {\nfullScreen = 1\nmusicVolume = 30\nsoundVolume = 4\n}\n");
    TOptions o;
    o.loadOptions();
    EXPECT_FLOAT_EQ(globalSnd->musicVol, 1.0f);
    o.musicVol = -4;
    // checkSoundStuff() corrects the field itself as well as passing the scaled volume on, so -4
    // reads back as 0.
    o.checkSoundStuff();
    EXPECT_EQ(o.musicVol, 0);
    EXPECT_FLOAT_EQ(globalSnd->musicVol, 0.0f);
    o.soundVol = 11;
    o.checkSoundStuff();
    EXPECT_EQ(o.soundVol, 10);
    EXPECT_FLOAT_EQ(o.soundVolFloat(), 1.0f);
    globalSnd.reset();
}

// The window is the largest 4:3 size that fits the desktop's usable area, 1024 x 768 at most.
TEST_F(OptionsTest, WindowSizeFitsTheUsableArea) {
    // Sizes are whole steps of 4 x 3: a height of 601 gives 200 steps, so 800 x 600. At 800 x 1280
    // the width is the limit, and an area of nothing still yields 640 x 480.
    struct Case {
        int availW, availH;
        int w, h;
    } sizes[] = {
        {1920, 1080, 1024, 768}, {1280, 720, 960, 720}, {1280, 693, 924, 693}, {1024, 768, 1024, 768},
        {1024, 600, 800, 600},   {1920, 601, 800, 600}, {800, 1280, 800, 600}, {0, 0, 640, 480},
    };
    for (const auto& c : sizes) {
        int w = 0, h = 0;
        windowSizeFitting(c.availW, c.availH, w, h);
        EXPECT_EQ(w, c.w) << c.availW << " x " << c.availH;
        EXPECT_EQ(h, c.h) << c.availW << " x " << c.availH;
    }
    // A usable size of 0 in this table leaves the area unset, and the whole desktop counts. With
    // 693 usable rows the width is 693 / 3 * 4 = 924.
    struct Desk {
        int deskW, deskH, usableW, usableH;
        int w, h;
    } desks[] = {
        {1280, 720, 0, 0, 960, 720}, {1920, 1080, 0, 0, 1024, 768}, {1280, 720, 1280, 693, 924, 693}};
    for (const auto& c : desks) {
        // Started anew for each row, so that the record holds this row's single open.
        plat::headless::enable();
        plat::init();
        setDesktop(c.deskW, c.deskH);
        if (c.usableW) plat::headless::setUsableArea(c.usableW, c.usableH);
        TOptions o;
        o.fullScreen = 0;
        o.openScreen();
        const auto& opens = plat::headless::windowOpens();
        ASSERT_EQ(opens.size(), 1u) << c.deskH;
        EXPECT_EQ(opens[0].w, c.w) << c.deskW << " x " << c.deskH;
        EXPECT_EQ(opens[0].h, c.h) << c.deskW << " x " << c.deskH;
        EXPECT_FLOAT_EQ(AspectResolutionWidth(), 800);
    }
}

TEST_F(OptionsTest, FullScreenFailsTwiceFallsBackToWindow) {
    plat::headless::failNextFullScreen(2);
    TOptions o;
    o.fullScreen = 1;
    o.openScreen();
    EXPECT_EQ(o.fullScreen, 0);
    const auto& opens = plat::headless::windowOpens();
    // Two failed attempts of two opens each, then the window. The fallback is also stored in
    // fullScreen, which now reads 0.
    ASSERT_EQ(opens.size(), 5u);
    EXPECT_FALSE(opens[1].ok);
    EXPECT_FALSE(opens[3].ok);
    EXPECT_EQ(opens[4].w, 960);  // the window that fits the 1280 x 720 desktop
    EXPECT_TRUE(opens[4].ok);
    EXPECT_TRUE(plat::graphicsOpen());
}

TEST_F(OptionsTest, FullScreenSecondAttemptSucceeds) {
    plat::headless::failNextFullScreen(1);
    TOptions o;
    // loadOptions() is not called: a fresh TOptions already asks for full screen.
    o.openScreen();
    EXPECT_EQ(o.fullScreen, 1);
    EXPECT_EQ(plat::headless::windowOpens().size(), 4u);
}

TEST_F(OptionsTest, LargeWindowFailsFallsBackToSmall) {
    plat::headless::failNextWindow(1);
    TOptions o;
    o.fullScreen = 0;
    o.openScreen();
    const auto& opens = plat::headless::windowOpens();
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_EQ(opens[1].w, 640);
    EXPECT_TRUE(opens[1].ok);
}

TEST_F(OptionsTest, NoWindowAtAllEndsTheProgram) {
    plat::headless::failNextWindow(10);
    plat::headless::failNextFullScreen(10);
    TOptions o;
    // Cleared first, so a message box found afterwards must come from openScreen().
    plat::headless::clearRecords();
    EXPECT_THROW(o.openScreen(), plat::ProgramExit);
    EXPECT_FALSE(plat::headless::messageBoxes().empty());
}

TEST_F(OptionsTest, SwitchScreenTogglesMode) {
    TOptions o;
    o.fullScreen = 1;
    o.switchScreen();
    EXPECT_EQ(o.fullScreen, 0);
    EXPECT_EQ(plat::headless::windowOpens().back().depth, 0);
    o.switchScreen();
    EXPECT_EQ(o.fullScreen, 1);
    EXPECT_EQ(plat::headless::windowOpens().back().depth, 32);
}

}  // namespace
