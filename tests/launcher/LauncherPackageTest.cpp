// "launcher.dat": the header, the icon, banner and alternative banner blocks, every loader error,
// and the picture names a package may give; the server reply's rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/LauncherPackage.h"
#include "platform/Files.h"
#include "platform/Picture.h"
#include "support/TestEnv.h"

namespace {

// Feeds the package reader texts put together from small block builders and compares the error,
// version, icons and banner that come back. The reader does not open pictures itself: it asks a
// callback whether each one is usable, so most tests need no files and can count the questions.
// Real pictures on disk are used for the name check alone, and the last test covers the rule by
// which a server reply yields an archive address.
const std::string kHead = "<HEADER>\nHEADERVARS|5\nICONVARS|3\nBANERVARS|4\nALTBANERVARS|3\nVERSION|3\n";
// Writes the three lines that ICONVARS promises. Passing "missing.png" or "" as gfx makes read()
// report the picture as unusable.
std::string icon(const std::string& app, const std::string& gfx = "i.png", const std::string& url = "https://x.example/") {
    return "<ICON>\nAPPID|" + app + "\nURL|" + url + "\nGFX|" + gfx + "\n";
}
// A flag of "1" lets a game's own banner be shown; any text can be passed, so a case can also try
// one that is no number.
std::string baner(const std::string& app, const std::string& flag = "0", const std::string& gfx = "b.png") {
    return "<BANER>\nAPPID|" + app + "\nURL|https://b.example/" + app + "\nGFX|" + gfx + "\nSHOWSELF|" + flag + "\n";
}
// An alternative has no SHOWSELF line, which is why its count is 3.
std::string alt(const std::string& app, const std::string& gfx = "c.png") {
    return "<ALTBANER>\nAPPID|" + app + "\nURL|https://c.example/\nGFX|" + gfx + "\n";
}

// The defaults fit a text that starts with kHead and has no blocks, so a case spells out just what
// differs. For a failing case nothing but the error is compared.
struct Case {
    const char* name;
    std::string text;
    std::string error;  // "" when it reads
    std::vector<std::string> icons = {};
    std::string baner = {};  // appId of the banner kept
    int version = 3;
};

// Reads as the game "quillmere", with a callback that accepts any picture name except an empty one
// and "missing.png".
LauncherPackageData read(const std::string& text) {
    return readLauncherDat(text, U"quillmere", [](const UString& gfx, LauncherPictureKind) {
        return !gfx.empty() && gfx != U"missing.png";
    });
}

// Walks through the header first and then the blocks. Error texts are compared exactly, so their
// spelling and numbering in the table must match the reader's.
TEST(LauncherDat, HeaderBlocksAndLoaderErrors) {
    // Far more lines than any text here has: reading must stop at the end of the file and report
    // it, not trust the count.
    const std::string big = "1000000000";
    // Numbers are read from their leading digits, so "7a" is 7 while "x" is an error. The game's
    // own icon is left out of the result, but its picture is checked first, so a missing one still
    // fails the package. An own banner with flag 0 is refused, and that refusal is what allows an
    // alternative to be taken; with flag 1 it is kept, and an alternative after an accepted banner
    // is ignored.
    const std::vector<Case> cases = {
        {"minimal", "<HEADER>\nHEADERVARS|2\nVERSION|1\n", "", {}, "", 1},
        {"carriage returns and unknown keys", "<HEADER>\r\nHEADERVARS|3\r\nCOLOUR|red\r\nVERSION|1\r\n", "", {}, "", 1},
        {"version 0 accepted", "<HEADER>\nHEADERVARS|2\nVERSION|0\n", "", {}, "", 0},
        {"version 7a reads 7", "<HEADER>\nHEADERVARS|2\nVERSION|7a\n", "", {}, "", 7},
        {"no file content", "", "loader error2"},
        {"no header", "HEADERVARS|2\nVERSION|1\n", "loader error2"},
        {"header vars with three fields", "<HEADER>\nHEADERVARS|2|1\nVERSION|1\n", "loader error3"},
        {"other first key", "<HEADER>\nHEADER|2\nVERSION|1\n", "loder error4"},
        {"zero header lines", "<HEADER>\nHEADERVARS|0\nVERSION|1\n", "loder error4"},
        {"header ends early", "<HEADER>\nHEADERVARS|3\nVERSION|1\n", "loader error5"},
        {"huge header count at the end of the file", "<HEADER>\nHEADERVARS|" + big + "\nVERSION|1\n", "loader error5"},
        {"header line of one field", "<HEADER>\nHEADERVARS|3\nVERSION|1\nJUNK\n", "loader error5"},
        {"icon vars not a number", "<HEADER>\nHEADERVARS|3\nICONVARS|x\nVERSION|1\n", "loader error6"},
        {"baner vars not a number", "<HEADER>\nHEADERVARS|3\nBANERVARS|x\nVERSION|1\n", "loader error7"},
        {"alt vars not a number", "<HEADER>\nHEADERVARS|3\nALTBANERVARS|x\nVERSION|1\n", "loader error8"},
        {"version not a number", "<HEADER>\nHEADERVARS|2\nVERSION|x\n", "loader error9"},
        {"no version", "<HEADER>\nHEADERVARS|2\nICONVARS|3\n", "loader error10"},
        {"icons in order, own one left out, address filled in",
         kHead + icon("a") + icon("quillmere") + icon("b", "i.png", "https://x.example/?s=$UTMSOURCE$&t=$UTMSOURCE$"),
         "", {"a", "b"}},
        {"icon line of one field", kHead + "<ICON>\nAPPID|a\nURL\nGFX|i.png\n", "loader error11"},
        {"icon block cut by the end of the file", kHead + "<ICON>\nAPPID|a\n", "loader error11"},
        {"icon without picture", kHead + icon("a", "missing.png"), "loader error12"},
        {"own icon without picture", kHead + icon("quillmere", ""), "loader error12"},
        {"icon blocks unknown without icon vars", "<HEADER>\nHEADERVARS|2\nVERSION|1\n" + icon("a"), "", {}, "", 1},
        {"huge icon vars", "<HEADER>\nHEADERVARS|3\nICONVARS|" + big + "\nVERSION|1\n" + icon("a"), "loader error11",
         {}, "", 1},
        {"banner of another game", kHead + baner("other"), "", {}, "other"},
        {"banner line of one field", kHead + "<BANER>\nAPPID|x\nURL|u\nGFX\nSHOWSELF|0\n", "loader error13"},
        {"banner flag not a number", kHead + baner("other", "yes"), "loader error14"},
        {"banner without picture", kHead + baner("other", "0", "missing.png"), "loader error15"},
        {"own banner refused, alternative taken", kHead + baner("quillmere") + alt("alt"), "", {}, "alt"},
        {"own banner flagged is kept", kHead + baner("quillmere", "1"), "", {}, "quillmere"},
        {"alternative ignored without a refused banner", kHead + alt("alt"), "", {}, ""},
        {"alternative ignored after an accepted banner", kHead + baner("other") + alt("alt"), "", {}, "other"},
        {"later banner replaces earlier", kHead + baner("one") + baner("two"), "", {}, "two"},
        {"alternative line of one field", kHead + baner("quillmere") + "<ALTBANER>\nAPPID\n", "loader error16"},
        {"alternative without picture", kHead + baner("quillmere") + alt("alt", "missing.png"), "loader error17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto d = read(c.text);
        EXPECT_EQ(plat::toUtf8(d.error), c.error);
        // After an error the remaining fields carry no promise, so they are not looked at.
        if (!c.error.empty()) continue;
        EXPECT_EQ(d.version, c.version);
        std::vector<std::string> apps;
        for (const auto& i : d.icons) apps.push_back(plat::toUtf8(i.appId));
        EXPECT_EQ(apps, c.icons);
        // No banner and an expected "" are treated alike, which lets a case leave the field out.
        EXPECT_EQ(d.baner ? plat::toUtf8(d.baner->appId) : "", c.baner);
    }
    // The table compares app ids alone, so the address is checked here: both placeholders, not
    // just the first, become the id of the running game.
    const auto filled = read(kHead + icon("b", "i.png", "https://x.example/?s=$UTMSOURCE$&t=$UTMSOURCE$"));
    ASSERT_EQ(filled.icons.size(), 1u);
    EXPECT_EQ(filled.icons[0].url, U"https://x.example/?s=quillmere&t=quillmere");
}

// The first kLauncherMaxIcons icon blocks are read (this game's own among them); the rest are
// passed over, their pictures never asked about, and a banner after them is still read.
TEST(LauncherDat, IconBlocksPastTheCapAreNotRead) {
    // The own icon is left out of the result but still uses up one place of the cap. With a cap of
    // 100 that leaves 99 others, g0 to g98.
    std::string text = kHead + icon("quillmere", "own.png");
    // Each icon names a different picture, since a repeated name would be asked about once and
    // spoil the count.
    for (int i = 0; i < 150; ++i) text += icon("g" + std::to_string(i), "p" + std::to_string(i) + ".png");
    text += baner("other");
    text += "<ICON>\nAPPID|cut\n";  // a block past the cap cut by the end of the file: not read either
    std::vector<std::string> asked;
    const auto d = readLauncherDat(text, U"quillmere", [&](const UString& gfx, LauncherPictureKind) {
        asked.push_back(plat::toUtf8(gfx));
        return true;
    });
    // The same cut block within the cap would give "loader error11"; an empty error shows that it
    // was passed over unread.
    EXPECT_EQ(d.error, U"");
    EXPECT_EQ(d.icons.size(), kLauncherMaxIcons - 1);
    EXPECT_EQ(plat::toUtf8(d.icons.back().appId), "g98");
    ASSERT_EQ(asked.size(), kLauncherMaxIcons + 1);  // the hundred icons and the banner
    EXPECT_EQ(asked.back(), "b.png");
    EXPECT_EQ(d.baner ? plat::toUtf8(d.baner->appId) : "", "other");
}

// Each picture name is asked about once, whichever blocks name it; a missing one fails every
// block naming it.
TEST(LauncherDat, EachPictureNameIsAskedOnce) {
    // The banner and the 40 icons all name "i.png", so 41 blocks must lead to a single question.
    std::string text = kHead + baner("other", "0", "i.png");
    for (int i = 0; i < 40; ++i) text += icon("g" + std::to_string(i));
    int asked = 0;
    // The comma operator counts the call and then returns true.
    auto count = [&](const UString&, LauncherPictureKind) { return ++asked, true; };
    EXPECT_EQ(readLauncherDat(text, U"quillmere", count).icons.size(), 40u);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(read(kHead + icon("a") + icon("b", "missing.png") + icon("c", "missing.png")).error, U"loader error12");
}

// Names from a downloaded package stay inside its folder, and huge pictures are refused before
// they are decoded.
TEST(LauncherDat, PictureNamesStayInThePackage) {
    const std::string dir = qmtest::makeTempDir("qm-pics-");
    plat::Pixmap pm;
    pm.w = pm.h = 4;
    pm.rgba.assign(16, 0xff0000ffu);
    ASSERT_TRUE(plat::savePng(pm, plat::fromUtf8(dir + "/ok.png")));
    // This file really exists outside the package folder, so its refusal below comes from the name
    // and not from a missing file.
    ASSERT_TRUE(plat::savePng(pm, plat::fromUtf8(dir + "/../outside-qm-pic.png")));
    // The link points to a usable picture inside the same folder and is refused all the same for
    // being a link.
    std::filesystem::create_symlink(dir + "/ok.png", dir + "/link.png");
    // Just 3000 pixels in total, so it is the width that gets this picture refused, not the amount
    // of data.
    pm.w = 3000;
    pm.h = 1;
    pm.rgba.assign(3000, 0xff0000ffu);
    ASSERT_TRUE(plat::savePng(pm, plat::fromUtf8(dir + "/wide.png")));
    const UString d = plat::fromUtf8(dir + "/");
    // The one accepted name; without it, a check that refused everything would pass the loop
    // below.
    EXPECT_TRUE(launcherPictureUsable(d, U"ok.png"));
    for (const UString& bad : {UString(U"../outside-qm-pic.png"), plat::fromUtf8(dir + "/ok.png"), UString(U"link.png"),
                               UString(U"wide.png"), UString(U""), UString(U".."), UString(U"sub\\ok.png"),
                               UString(U"none.png")})
        EXPECT_FALSE(launcherPictureUsable(d, bad)) << plat::toUtf8(bad);
    // This file lies beside the folder, so remove_all would not reach it. It has to go first,
    // because its path leads through the folder.
    std::filesystem::remove(dir + "/../outside-qm-pic.png");
    std::filesystem::remove_all(dir);
}

// A reply reads tag, version and address, divided by bars, and yields the address when the version
// is higher than the local one.
TEST(LauncherReply, TagVersionAndAddress) {
    struct R {
        std::string body;
        int local;
        std::string want;  // "" when ignored
    };
    const std::string a = "https://127.0.0.1/p.zip";
    // Version 5 is taken over 4 but not over 5 or 6. Leading digits count, with a blank or plus
    // sign allowed before them, so "7a" and " +7" both beat 6. An empty version is ignored even at
    // local -5, where 0 would be higher, and so is one too large for a number. The tag must match
    // in case, and further fields are ignored. The address must start with https, name a host,
    // hold no blank and be valid UTF-8; the bytes c0 af are an overlong form and do not count as
    // valid.
    const std::vector<R> cases = {
        {"TolvaroLauncherPackage|5|" + a, 4, a},
        {"TolvaroLauncherPackage|5|" + a, 5, ""},
        {"TolvaroLauncherPackage|5|" + a, 6, ""},
        {"TolvaroLauncherPackage|5|" + a + "|more|fields", 4, a},
        {"tolvarolauncherpackage|5|" + a, 4, ""},
        {"TolvaroLauncherPackage|7a|" + a, 6, a},
        {"TolvaroLauncherPackage| +7|" + a, 6, a},
        {"TolvaroLauncherPackage|x7|" + a, 0, ""},
        {"TolvaroLauncherPackage||" + a, -5, ""},
        {"TolvaroLauncherPackage|5", 4, ""},
        {"TolvaroLauncherPackage|99999999999999999999|" + a, 4, ""},
        {"TolvaroLauncherPackage|1|" + a, 0, a},
        {"TolvaroLauncherPackage|5|http://127.0.0.1/p.zip", 4, ""},
        {"TolvaroLauncherPackage|5|file:///etc/passwd", 4, ""},
        {"TolvaroLauncherPackage|5|https://", 4, ""},
        {"TolvaroLauncherPackage|5|https://host/a b", 4, ""},
        {"TolvaroLauncherPackage|5|" + a + "\xff", 4, ""},
        {"TolvaroLauncherPackage|5|" + a + "\xc0\xaf", 4, ""},
    };
    for (const R& c : cases) {
        SCOPED_TRACE(c.body);
        const auto got = launcherReplyArchive(c.body, c.local);
        // An ignored reply gives an empty optional, shown here as "".
        EXPECT_EQ(got.value_or(""), c.want);
    }
}

}  // namespace
