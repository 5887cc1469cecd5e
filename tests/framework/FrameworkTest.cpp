// Frame timer, approach rule, line text files, folders and the resource lookup.
#include <gtest/gtest.h>

#include <fstream>

#include "framework/Folders.h"
#include "framework/TDeltaTime.h"
#include "screen/TEkran.h"
#include "framework/TxtFile.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "support/TestEnv.h"

namespace {

// Binary mode keeps the bytes as given, including line ends and a byte order mark. The stream
// closes on return, so the file can be read right away; its folder must already exist.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}

}  // namespace

TEST(FrameTimer, FirstUpdateMeasuresFromClockZeroAndFpsWaitsForAFullSecond) {
    plat::headless::setClock(5000);
    auto t = TDeltaTime::Create(60);
    EXPECT_FLOAT_EQ(t->dDelta, 1000.f / 60.f);
    t->Update();
    EXPECT_EQ(t->ElapsedTime, 5000);
    // One frame at 60 per second lasts 16.67 ms, so 5000 ms since clock zero count as 300 frames.
    EXPECT_FLOAT_EQ(t->CurrDelta(), static_cast<float>(5000.0 / (1000.0 / 60.0)));
    EXPECT_EQ(t->FPS(), 0);
    // 59 steps of 16 ms make 944 ms, still short of a second, so the rate stays at 0 throughout.
    for (int i = 0; i < 59; ++i) {
        plat::headless::advanceClock(16);
        t->Update();
        EXPECT_EQ(t->FPS(), 0) << "frame " << i;
    }
    // 944 + 100 = 1044 ms passes the second. The rate then reads 59, the number of frames in the
    // loop, without the one that closes the second.
    plat::headless::advanceClock(100);
    t->Update();  // passes the end of the first second
    EXPECT_EQ(t->FPS(), 59);
    t->Destroy();
}

TEST(FrameTimer, SixteenMillisecondFrameIsNearOne) {
    auto t = TDeltaTime::Create(60);
    plat::headless::setClock(1000);
    // This update only sets the starting point; the next one measures 17 ms, and 17 / 16.67 is
    // 1.02.
    t->Update();
    plat::headless::advanceClock(17);
    t->Update();
    EXPECT_NEAR(t->CurrDelta(), 1.02f, 0.001f);
    t->Destroy();
}

struct FadeCase {
    float delta;
    int frames;
};

class FadeFrames : public ::testing::TestWithParam<FadeCase> {};

TEST_P(FadeFrames, FadeLandsExactlyOnItsTarget) {
    TEkran e;
    e.fade = 0;
    e.dFade = 1;
    delta = GetParam().delta;
    int frames = 0;
    // The loop compares floats for equality, so it ends early only if the fade lands exactly on
    // its target. The limit of 1000 turns an overshoot into a failure instead of an endless loop.
    while (e.fade != e.dFade && frames < 1000) {
        e._updateFade();
        ++frames;
    }
    EXPECT_EQ(frames, GetParam().frames);
    EXPECT_EQ(e.fade, 1.0f);
    // And back down, with the same count.
    e.dFade = 0;
    frames = 0;
    while (e.fade != e.dFade && frames < 1000) {
        e._updateFade();
        ++frames;
    }
    EXPECT_EQ(frames, GetParam().frames);
    EXPECT_EQ(e.fade, 0.0f);
}

// A step is 0.05 x delta. With delta 1 that takes 20 frames; with delta 3 six steps of 0.15 reach
// 0.9, and the seventh is cut short at 1.
INSTANTIATE_TEST_SUITE_P(Deltas, FadeFrames, ::testing::Values(FadeCase{1.0f, 20}, FadeCase{3.0f, 7}));

TEST(ScreenBase, DefaultsAlphaUsesItsOwnSpeedAndStandardDataRestores) {
    TEkran e;
    EXPECT_EQ(e.alpha, 1.f);
    EXPECT_EQ(e.fade, 0.f);
    // If alpha used this speed, the step would be 0.025 instead of the expected 0.05.
    e.fadeSpeed = 0.5f;
    e.alpha = 0;
    e.dAlpha = 1;
    delta = 1;
    e._updateAlpha();
    EXPECT_FLOAT_EQ(e.alpha, 0.05f);  // not fadeSpeed
    // The fields are moved off their defaults, so STANDARD_DATA has something to restore.
    e.fade = 1;
    e.dFade = 1;
    e.STANDARD_DATA();
    EXPECT_EQ(e.alpha, 1.f);
    EXPECT_EQ(e.dAlpha, 1.f);
    EXPECT_EQ(e.fade, 0.f);
    EXPECT_EQ(e.dFade, 0.f);
}

TEST(TextFile, NonEmptyLinesFirstThenEmptiesAndPlaceholderOutside) {
    struct Case {
        const char* bytes;
        std::vector<UString> lines;
    };
    // Empty lines are collected behind the others: "a", empty, "b" becomes "a", "b", empty. A
    // final line break adds no line of its own.
    const Case cases[] = {
        {"one\ntwo\nthree\n", {U"one", U"two", U"three"}},
        {"one\ntwo\nthree", {U"one", U"two", U"three"}},
        {"a\n\nb\n", {U"a", U"b", U""}},
        {"a\r\n\r\nb\r\n", {U"a\r", U"\r", U"b\r"}},  // CR kept: a CR line is not empty
        {"", {}},
        {"\n\n", {U"", U""}},
    };
    for (const auto& c : cases) {
        TTxtFile f = txtFromText(plat::fromLatin1(c.bytes));
        EXPECT_EQ(f.txt, c.lines) << c.bytes;
        // Lines are read from 1, so 0 and lines() + 1 are the nearest positions outside on either
        // side.
        EXPECT_EQ(readTxtData(f, 0), U"(BEYOND TEXT ARRAY LENGTH!)");
        EXPECT_EQ(readTxtData(f, f.lines() + 1), U"(BEYOND TEXT ARRAY LENGTH!)");
        for (int i = 1; i <= f.lines(); ++i) EXPECT_EQ(readTxtData(f, i), c.lines[i - 1]);
    }
}

TEST(TextFile, MissingFileReadsPlaceholderAndPopupTextsFillFromLines) {
    TTxtFile none = loadTxtFile(U"/nonexistent/file.txt");
    EXPECT_EQ(none.lines(), 0);
    EXPECT_EQ(readTxtData(none, 1), U"(BEYOND TEXT ARRAY LENGTH!)");

    const std::string dir = qmtest::makeTempDir("qm-res-");
    std::filesystem::create_directories(dir + "/txt");
    // Only two lines are written, so a text that is read from a later line gets the placeholder.
    writeFile(dir + "/txt/popup.txt", "Enter your name\nRename\n");
    // The resource folder is used as a plain prefix, so it ends in a slash. It is global and is
    // cleared at the end of the test.
    bDir = plat::fromUtf8(dir) + U"/";
    Teksty::setup();
    EXPECT_EQ(Teksty::txtEnterNewProfileName, U"Enter your name");
    EXPECT_EQ(Teksty::txtRenameProfile, U"Rename");
    EXPECT_EQ(Teksty::txtUsuniecieProfilu, U"(BEYOND TEXT ARRAY LENGTH!)");
    bDir.clear();
}

TEST(TextFile, Utf8WithByteOrderMarkKeepsCharactersAboveLatin1) {
    const std::string dir = qmtest::makeTempDir("qm-txt-");
    // The first three bytes are the byte order mark and must not appear in the line. The pair C5
    // BC is one character, ż, which Latin-1 doesn't have, so reading byte by byte would give a
    // longer and wrong text.
    writeFile(dir + "/t.txt", "\xEF\xBB\xBFZa\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\n");
    TTxtFile f = loadTxtFile(plat::fromUtf8(dir + "/t.txt"));
    ASSERT_EQ(f.lines(), 1);
    EXPECT_EQ(f.txt[0], U"Zażółć");
}

TEST(MissingPicture, ReportsWithTheLoadersMessageAndGoesOn) {
    // Earlier message boxes are dropped, so the count of exactly one belongs to this load.
    plat::headless::clearRecords();
    auto p = loadImage2(U"gfx/none.png");
    EXPECT_EQ(p, nullptr);
    ASSERT_EQ(plat::headless::messageBoxes().size(), 1u);
    EXPECT_EQ(plat::headless::messageBoxes()[0],
              U"Couldn't load image file: gfx/none.png - program will probably crash!");
    errorMsg(U"x");
    EXPECT_EQ(plat::headless::messageBoxes().back(), U" >> BLAD! << : x");
}

TEST(ResourceFolder, FoundFromTheBundlePathOrTheWorkingFolder) {
    const std::string root = qmtest::makeTempDir("qm-bundle-");
    std::filesystem::create_directories(root + "/Name.app/Contents/Resources/gfx");
    const UString r = plat::fromUtf8(root);
    // The part of the path before Contents names the bundle, and its Resources folder is chosen
    // because a gfx folder was created there.
    EXPECT_EQ(bundleResourceFor(r + U"/Name.app/Contents/MacOS/game", U"", U""),
              r + U"/Name.app/Contents/Resources/");
    // A debug bundle reads the resources of the bundle beside it.
    EXPECT_EQ(bundleResourceFor(r + U"/Name.debug.app/Contents/MacOS/game", U"x.png", U""),
              r + U"/Name.app/Contents/Resources/x.png");
    // No gfx in the bundle, or no bundle at all: the working folder.
    EXPECT_EQ(bundleResourceFor(r + U"/Other.app/Contents/MacOS/game", U"f", U""), U"f");
    EXPECT_EQ(bundleResourceFor(U"/usr/bin/game", U"", U""), U"");
}

TEST(UserFolders, FirstStartCreatesThemAndTheOldFolderIsCopiedExactlyOnce) {
    const std::string home = qmtest::makeTempDir("qm-h-");
    // The user folders are derived from HOME, so a temporary home keeps the test away from the
    // real one.
    setenv("HOME", home.c_str(), 1);
    // An older version's folder with a profile list and settings.
    const std::string old = home + "/Library/Preferences/.Quillmere";
    std::filesystem::create_directories(old + "/Profiles/66-79-66-");
    std::filesystem::create_directories(old + "/Data");
    writeFile(old + "/Data/settings.dat", "old settings");
    writeFile(old + "/Profiles/66-79-66-/profile.dat", "bob");

    GetDataFolders();
    const std::string docs = home + "/Library/Preferences/.Tolvaro/Quillmere";
    EXPECT_EQ(plat::toUtf8(myDocsFolder), docs);
    EXPECT_EQ(plat::toUtf8(TolvaroFolder), home + "/Library/Preferences/.Tolvaro");
    EXPECT_EQ(plat::toUtf8(MyDocsFolder2), old);
    EXPECT_EQ(plat::fileType(plat::fromUtf8(docs + "/Data")), plat::FILETYPE_DIR);
    EXPECT_EQ(plat::fileType(plat::fromUtf8(docs + "/Profiles")), plat::FILETYPE_DIR);
    EXPECT_EQ(*plat::loadBytes(plat::fromUtf8(docs + "/Data/settings.dat")), "old settings");
    EXPECT_EQ(*plat::loadBytes(plat::fromUtf8(docs + "/Profiles/66-79-66-/profile.dat")), "bob");

    // A later start does not look at the old folder again.
    writeFile(old + "/Data/settings.dat", "changed");
    // One old file is changed and one is added, so a second copy would show either as an
    // overwritten file or as a new one.
    writeFile(old + "/Data/new.dat", "new");
    GetDataFolders();
    EXPECT_EQ(*plat::loadBytes(plat::fromUtf8(docs + "/Data/settings.dat")), "old settings");
    EXPECT_EQ(plat::fileType(plat::fromUtf8(docs + "/Data/new.dat")), plat::FILETYPE_NONE);
    // HOME belongs to the whole process, so the shared temporary home is put back for the tests
    // that follow.
    setenv("HOME", qmtest::tempHome().c_str(), 1);
}

TEST(UserFolders, FirstStartWithoutAnOldFolderCopiesNothing) {
    const std::string home = qmtest::makeTempDir("qm-h-");
    setenv("HOME", home.c_str(), 1);
    GetDataFolders();
    const std::string docs = home + "/Library/Preferences/.Tolvaro/Quillmere";
    EXPECT_TRUE(userDataWritable());
    int entries = 0;
    // The walk is recursive, so a count of 2 also shows that both folders are empty.
    for ([[maybe_unused]] auto& e : std::filesystem::recursive_directory_iterator(docs)) ++entries;
    EXPECT_EQ(entries, 2);  // Data and Profiles only
    setenv("HOME", qmtest::tempHome().c_str(), 1);
}
