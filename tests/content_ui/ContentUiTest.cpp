// The shipped layouts, start-up theme, credits and launcher package of the built resource folder:
// they load without a message, hold the widgets their screens use, in the kinds the screens
// need, keep the screens' fixed areas free, and find every picture, font and text they name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "frontend/TEditor.h"
#include "framework/TDeltaTime.h"
#include "framework/TKVTFile.h"
#include "framework/TMouse.h"
#include "gui/TButton.h"
#include "gui/TGui.h"
#include "gui/TPLXAnimation.h"
#include "gui/TText.h"
#include "gui/TTheme.h"
#include "gui/TWindow.h"
#include "platform/Draw.h"
#include "platform/Files.h"
#include "platform/Font.h"
#include "platform/Headless.h"
#include "platform/Picture.h"
#include "platform/Platform.h"

namespace fs = std::filesystem;

namespace {

std::string u8(const UString& s) { return plat::toUtf8(s); }
UString u32(const std::string& s) { return plat::fromUtf8(s); }
// The reference is to the recorder's own list. load() clears the records first, so after a load()
// call the list holds the messages raised from that layout onwards.
const std::vector<UString>& boxes() { return plat::headless::messageBoxes(); }

const fs::path kRes = QM_RESOURCES_DIR;

// The class a screen expects behind an id, plus what must have loaded with it: a picture, a font,
// a running animation or a theme. A new value needs its own case in the switch of
// ScreensFindTheirWidgetsInTheKindsTheyNeed.
enum class Kind { ImageButton, TextButton, Text, Anim, Window };

struct Screen {
    std::string file;  // under gfx/gui/
    std::vector<std::pair<std::string, Kind>> ids;
    float width = 800.f;  // virtual screen width of the screen
};

// One row per shipped layout, shared by three tests. The file names must match the .gui files on
// disk exactly, so adding or removing a layout means changing this table too. The ids are the ones
// passed to getItem, and they need not cover every widget of the layout.
const std::vector<Screen>& screens() {
    using K = Kind;
    static const std::vector<Screen> s = {
        {"mainGame/game.gui", {{"menu", K::ImageButton}}},
        {"treeScreen/treeScreen.gui",
         {{"play", K::ImageButton}, {"next", K::ImageButton}, {"prev", K::ImageButton}, {"eye", K::ImageButton}}},
        {"mainMenu/mainMenu.gui",
         {{"PLAYQUEST", K::ImageButton}, {"SETTINGS", K::ImageButton}, {"CREDITS", K::ImageButton},
          {"EXIT", K::ImageButton}, {"manager", K::TextButton}, {"rate", K::ImageButton}, {"PASEK", K::Anim},
          {"TLO", K::Anim}}},
        {"loseScreen/loseScreen.gui", {{"RESTART", K::ImageButton}, {"MAINMENU", K::ImageButton}}},
        {"inGameMenu/inGameMenu.gui",
         {{"RESTART", K::ImageButton}, {"RESUME", K::ImageButton}, {"OPTIONS", K::ImageButton},
          {"MAINMENU", K::ImageButton}}},
        {"popUp/popUp.gui", {{"yes", K::ImageButton}, {"no", K::ImageButton}, {"t1", K::Text}, {"main", K::Window}}},
        {"enterText/enterText.gui", {{"ok", K::ImageButton}, {"cancel", K::ImageButton}}},
        {"pickmode/pickmode.gui", {{"yes", K::ImageButton}, {"no", K::ImageButton}}},
        {"deleteProfile/deleteProfile.gui", {{"OK", K::ImageButton}, {"cancel", K::ImageButton}}},
        {"profileManager/profileManager.gui",
         {{"NEW", K::ImageButton}, {"RENAME", K::ImageButton}, {"DELETE", K::ImageButton}, {"OK", K::ImageButton},
          {"CANCEL", K::ImageButton}, {"UP", K::ImageButton}, {"DOWN", K::ImageButton}}},
        {"options/options.gui",
         {{"ok", K::ImageButton}, {"on", K::ImageButton}, {"off", K::ImageButton}, {"plus1", K::ImageButton},
          {"minus1", K::ImageButton}, {"plus2", K::ImageButton}, {"minus2", K::ImageButton}}},
        {"resume/resume_quest.gui", {{"resume", K::ImageButton}, {"new", K::ImageButton}, {"exit", K::ImageButton}}},
        {"resume/resume_free_play.gui",
         {{"resume", K::ImageButton}, {"new", K::ImageButton}, {"exit", K::ImageButton}}},
        {"editor/editor.gui",
         {{"tiles", K::TextButton}, {"tilesBack", K::TextButton}, {"random", K::TextButton},
          {"chaines", K::TextButton}, {"create", K::TextButton}, {"bonusy", K::TextButton}, {"new", K::TextButton},
          {"randomize", K::TextButton}, {"load", K::TextButton}, {"save", K::TextButton}, {"exit", K::TextButton},
          {"Show", K::TextButton}, {"hide", K::TextButton}, {"move-v", K::TextButton}, {"move-h", K::TextButton},
          {"clear-tiles", K::TextButton}},
         TEditor::SCREEN_W},
    };
    return s;
}

// Types 4 and 5 are checked for a font and a text, while buttons of other types are checked for a
// picture.
bool isTextKind(const TButton& b) { return b._typ == 4 || b._typ == 5; }

struct Rect {
    float x1, y1, x2, y2;
};
// The comparisons are strict, so rectangles that only share an edge do not overlap. A widget
// ending at x 371 is clear of an area starting at x 371, because 371 < 371 is false, but one
// ending at 372 is not.
bool overlaps(const Rect& d, const Rect& r) { return d.x1 < r.x2 && r.x1 < d.x2 && d.y1 < r.y2 && r.y1 < d.y2; }

// The rectangle a widget covers on the screen (buttons and windows keep their edges; texts
// and animations only their top-left corner and size).
Rect rectOf(const TGuiObject& w) {
    if (dynamic_cast<const TButton*>(&w)) return {w.dim.x1, w.dim.y1, w.dim.x2, w.dim.y2};
    // The size comes from the whole loaded picture. With no picture it is zero, which makes the
    // on-screen check skip the widget; the missing picture is reported by a separate expectation.
    if (auto a = dynamic_cast<const TPLXAnimation*>(&w)) {
        const float cw = a->gfx ? static_cast<float>(plat::imageWidth(a->gfx)) : 0.f;
        const float ch = a->gfx ? static_cast<float>(plat::imageHeight(a->gfx)) : 0.f;
        return {w.dim.x, w.dim.y, w.dim.x + cw, w.dim.y + ch};
    }
    return {w.dim.x, w.dim.y, w.dim.x + w.dim.w, w.dim.y + w.dim.h};
}

// Copies the list into a plain vector, leaving out null entries, so that tests can use a range
// loop and gtest macros directly. The shared pointers keep the widgets alive.
std::vector<std::shared_ptr<TGuiObject>> widgets(TGui& g) {
    std::vector<std::shared_ptr<TGuiObject>> out;
    g._listaObiektow.forEach([&](const std::shared_ptr<TGuiObject>& w) {
        if (w) out.push_back(w);
    });
    return out;
}

class ContentUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This comes before any global is touched. A skipped SetUp therefore leaves the mouse
        // null, which TearDown uses to tell that there is nothing to undo.
        if (!fs::is_directory(kRes / "gfx" / "gui")) GTEST_SKIP() << "no resource folder built at " << kRes;
        plat::headless::enable();
        plat::init();
        // Clearing here, before the theme is loaded, leaves in the records what that load reports;
        // the first test reads it from there.
        plat::headless::clearRecords();
        mouse = std::make_unique<TMouse>();
        // Parks the pointer far outside the screen, so that no widget lying on the screen is under
        // it until a test moves it.
        mouse->x = mouse->y = -1000;
        delta = 1.f;
        // Theme, theme list and font list are globals that outlive a test. Emptying them before
        // and after each test keeps one test from passing on what another has loaded.
        TTheme::_theme.reset();
        PLX_ThemesList.clear();
        TPLXFont::_fontsList.clear();
        WENO_RELOAD = 0;
        // Must be read before changeDir, since TearDown returns to this folder.
        oldDir_ = plat::currentDir();
        // The start-up theme, loaded as the game loads it: the resource folder is the working folder.
        plat::changeDir(u32(kRes.string()));
        // The path is relative, so it resolves only once the working folder has been changed. No
        // assertion is made here; the first test checks the result.
        theme_ = loadGuiTheme(U"temat1", U"gfx/gui/window/temat1.txt", nullptr);
    }
    void TearDown() override {
        // gtest runs TearDown even when SetUp skipped. Without this guard it would change to a
        // folder name that was never stored.
        if (!mouse) return;
        plat::changeDir(oldDir_);
        mouse.reset();
        TTheme::_theme.reset();
        PLX_ThemesList.clear();
        TPLXFont::_fontsList.clear();
        plat::setFont(nullptr);
    }
    std::shared_ptr<TGui> load(const std::string& file) {
        // Drops messages of earlier layouts, so that a failure is put down to the file that caused
        // it. Messages are reported as non-fatal failures, and the caller still gets the layout.
        plat::headless::clearRecords();
        auto g = loadGui(u32((kRes / "gfx" / "gui" / file).string()));
        for (const UString& m : boxes()) ADD_FAILURE() << file << ": " << u8(m);
        return g;
    }
    template <class T>
    static std::shared_ptr<T> item(TGui& g, const char* id) {
        return g.getItemAs<T>(u32(id));
    }

    std::shared_ptr<TTheme> theme_;
    UString oldDir_;
};

TEST_F(ContentUiTest, StartUpThemeHasEveryPieceWithSquareCorners) {
    // These are the lines printed while SetUp loaded the theme. Calling load() before this point
    // would clear the records and leave nothing to check.
    for (const auto& line : plat::headless::printedLines())
        EXPECT_EQ(line.find(U"Napotkano problem"), UString::npos) << u8(line);
    EXPECT_TRUE(boxes().empty());
    ASSERT_TRUE(theme_);
    for (std::size_t i = 0; i < 9; ++i) EXPECT_TRUE(theme_->oknoImg[i]) << "window piece " << i;
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(theme_->bar[i]) << "bar piece " << i;
    for (std::size_t i = 0; i < 9; ++i) EXPECT_TRUE(theme_->rect[i]) << "box piece " << i;
    EXPECT_GT(theme_->barHeight, 0);
    // The frame is laid out from the top-left corner's width alone: every corner must be a
    // square of that size, or edges and corners leave gaps.
    const int c = plat::imageWidth(theme_->oknoImg[0]);
    // Even indices up to 6 are the corners and the odd ones the edges between them. Piece 8 has to
    // exist but is not held to a size.
    for (std::size_t i : {0u, 2u, 4u, 6u}) {
        EXPECT_EQ(plat::imageWidth(theme_->oknoImg[i]), c) << "corner " << i;
        EXPECT_EQ(plat::imageHeight(theme_->oknoImg[i]), c) << "corner " << i;
    }
    // Only the thickness of an edge is fixed: the height for pieces 1 and 5, the width for 3 and
    // 7. Their length is left free.
    EXPECT_EQ(plat::imageHeight(theme_->oknoImg[1]), c);  // edges as thick as the corners
    EXPECT_EQ(plat::imageWidth(theme_->oknoImg[3]), c);
    EXPECT_EQ(plat::imageHeight(theme_->oknoImg[5]), c);
    EXPECT_EQ(plat::imageWidth(theme_->oknoImg[7]), c);
}

TEST_F(ContentUiTest, EveryLayoutLoadsAndRunsWithoutMessages) {
    std::set<std::string> found;
    // Paths are made relative to gfx/gui and written with forward slashes, so they compare equal
    // to the table's names on any platform.
    for (const auto& e : fs::recursive_directory_iterator(kRes / "gfx" / "gui"))
        if (e.is_regular_file() && e.path().extension() == ".gui")
            found.insert(fs::relative(e.path(), kRes / "gfx" / "gui").generic_string());
    std::set<std::string> expected;
    for (const auto& s : screens()) expected.insert(s.file);
    // Comparing sets catches both a layout without a row and a row without a layout. The loop
    // below runs over the files found, so a layout missing from the table is still exercised.
    EXPECT_EQ(found, expected);
    for (const std::string& file : found) {
        auto g = load(file);
        EXPECT_GT(g->_listaObiektow.count(), 0) << file;
        // Three frames, with the pointer at (300,200), (400,300) and (500,400).
        for (int i = 0; i < 3; ++i) {  // hover, animation steps and drawing of every kind
            mouse->x = 300 + 100 * i;
            mouse->y = 200 + 100 * i;
            g->update();
            g->draw();
            plat::flip(false);
        }
        for (const UString& m : boxes()) ADD_FAILURE() << file << " (running): " << u8(m);
    }
}

TEST_F(ContentUiTest, ScreensFindTheirWidgetsInTheKindsTheyNeed) {
    for (const Screen& s : screens()) {
        SCOPED_TRACE(s.file);
        auto g = load(s.file);
        for (const auto& [id, kind] : s.ids) {
            SCOPED_TRACE(id);
            auto w = g->getItem(u32(id));
            // A fatal assertion leaves the whole test, not just this widget. After a missing
            // widget, the later ids and screens are not checked in that run.
            ASSERT_TRUE(w) << "missing widget";
            switch (kind) {
                case Kind::ImageButton: {
                    auto b = std::dynamic_pointer_cast<TButton>(w);
                    ASSERT_TRUE(b) << "not a button";
                    EXPECT_FALSE(isTextKind(*b));
                    EXPECT_TRUE(b->_image) << "picture not found";
                    break;
                }
                case Kind::TextButton: {
                    // The screens replace or show its text: it needs a font of its own.
                    auto b = std::dynamic_pointer_cast<TButton>(w);
                    ASSERT_TRUE(b) << "not a button";
                    EXPECT_TRUE(isTextKind(*b)) << "kind " << b->_typ;
                    EXPECT_TRUE(b->_font) << "no font";
                    break;
                }
                case Kind::Text:
                    EXPECT_TRUE(std::dynamic_pointer_cast<TText>(w)) << "not a text";
                    break;
                case Kind::Anim: {
                    auto a = std::dynamic_pointer_cast<TPLXAnimation>(w);
                    ASSERT_TRUE(a) << "not an animation";
                    // Must be fatal, because the next line reads through the pointer.
                    ASSERT_TRUE(a->aktAnim) << "no NORMAL animation";
                    EXPECT_EQ(a->aktAnim->loop, 1);
                    EXPECT_TRUE(a->gfx) << "strip not found";
                    break;
                }
                case Kind::Window: {
                    auto win = std::dynamic_pointer_cast<TWindow>(w);
                    ASSERT_TRUE(win) << "not a window";
                    EXPECT_TRUE(win->theme) << "no theme";
                    break;
                }
            }
        }
    }
}

TEST_F(ContentUiTest, EveryPictureFontAndTextReferenceIsFound) {
    for (const Screen& s : screens()) {
        SCOPED_TRACE(s.file);
        auto g = load(s.file);
        // Goes over all widgets of the layout, including those the screen table does not name. A
        // kind with no branch below, such as a window, gets only the position check.
        for (const auto& w : widgets(*g)) {
            SCOPED_TRACE(u8(w->_id));
            if (auto b = std::dynamic_pointer_cast<TButton>(w)) {
                if (isTextKind(*b)) {
                    EXPECT_TRUE(b->_font);
                    EXPECT_EQ(b->_txt.find(U"BEYOND TEXT ARRAY"), UString::npos);
                } else {
                    EXPECT_TRUE(b->_image);
                }
            } else if (auto t = std::dynamic_pointer_cast<TText>(w)) {
                EXPECT_TRUE(t->_font);
                EXPECT_EQ(t->_txt.find(U"BEYOND TEXT ARRAY"), UString::npos);
            } else if (auto a = std::dynamic_pointer_cast<TPLXAnimation>(w)) {
                EXPECT_TRUE(a->gfx);
            }
            // Everything shown lies on the screen. The tree screen sets the x of its buttons
            // itself, so only their y is the layout's.
            const Rect r = rectOf(*w);
            // Hidden widgets and those without width are exempt from all four limits.
            if (w->_v && r.x2 > r.x1) {
                if (s.file != "treeScreen/treeScreen.gui") {
                    EXPECT_GE(r.x1, 0.f);
                    EXPECT_LE(r.x2, s.width);
                }
                EXPECT_GE(r.y1, 0.f);
                // The height limit is 600 for every screen; only the width varies by screen.
                EXPECT_LE(r.y2, 600.f);
            }
        }
    }
}

// Areas the screens draw into or hit-test themselves: no active widget may lie over them.
TEST_F(ContentUiTest, FixedAreasOfTheScreensStayFree) {
    struct Area {
        std::string file;
        Rect r;
        const char* what;
    };
    // Corners are given as left, top, right, bottom in screen coordinates. The numbers are copies
    // of what the screens use, so moving such an area means changing it here as well.
    const std::vector<Area> areas = {
        {"options/options.gui", {371, 197, 549, 223}, "music bulbs"},
        {"options/options.gui", {371, 278, 549, 304}, "sound bulbs"},
        {"profileManager/profileManager.gui", {309, 200, 579, 296}, "name rows"},
        {"enterText/enterText.gui", {320, 230, 620, 270}, "typed name"},
        {"loseScreen/loseScreen.gui", {150, 90, 650, 190}, "time-up picture"},
    };
    for (const Area& a : areas) {
        SCOPED_TRACE(a.file + ": " + a.what);
        auto g = load(a.file);
        for (const auto& w : widgets(*g))
            if (w->_a && w->_v) {
                // Only widgets both active and visible count, so a passive picture or label may
                // lie in these areas.
                EXPECT_FALSE(overlaps(rectOf(*w), a.r)) << u8(w->_id);
            }
    }
    // The lose screen's word is drawn under the layout: nothing visible may cover it.
    auto lose = load("loseScreen/loseScreen.gui");
    for (const auto& w : widgets(*lose))
        if (w->_v) {
            // Stricter than the area check above: inactive widgets count too, and the whole width
            // down to y 190 must be clear, not just x 150 to 650.
            EXPECT_GE(rectOf(*w).y1, 190.f) << u8(w->_id);
        }
}

TEST_F(ContentUiTest, MainMenuPiecesFitWhereTheMenuPutsThem) {
    auto g = load("mainMenu/mainMenu.gui");
    auto tlo = item<TPLXAnimation>(*g, "TLO");
    auto pasek = item<TPLXAnimation>(*g, "PASEK");
    ASSERT_TRUE(tlo && pasek && tlo->gfx && pasek->gfx);
    // The backdrop panel is drawn from x 48 and the buttons are centred on x 157: they sit on it.
    const float left = 48.f, right = left + static_cast<float>(plat::imageWidth(tlo->gfx));
    const float top = tlo->dim.y, bottom = top + static_cast<float>(plat::imageHeight(tlo->gfx));
    for (const char* id : {"PLAYQUEST", "SETTINGS", "CREDITS", "EXIT"}) {
        auto b = item<TButton>(*g, id);
        ASSERT_TRUE(b) << id;
        const float w = static_cast<float>(plat::imageWidth(b->_image));
        const float h = static_cast<float>(plat::imageHeight(b->_image));
        // Half the picture's width is taken to each side of x 157. The left edge allows at most
        // 218 pixels, since 157 - 109 = 48; the right limit depends on the panel picture.
        EXPECT_GE(157.f - w / 2, left) << id;
        EXPECT_LE(157.f + w / 2, right) << id;
        // The layout's y is taken as the button's centre, so half the height counts both ways.
        EXPECT_GE(b->dim.y - h / 2, top) << id;
        EXPECT_LE(b->dim.y + h / 2, bottom) << id;
    }
    // The band is drawn at y 558 across the screen; the profile button (y 575) sits on it.
    EXPECT_EQ(plat::imageWidth(pasek->gfx), 800);
    // Amounts to a band at least 34 pixels high, since 558 + 34 = 592.
    EXPECT_GE(558 + plat::imageHeight(pasek->gfx), 592);
    // "rate" is never shown by the menu.
    auto rate = item<TButton>(*g, "rate");
    ASSERT_TRUE(rate);
    EXPECT_EQ(rate->_v, 0);
    EXPECT_EQ(rate->_a, 0);
}

TEST_F(ContentUiTest, OptionsShowOneScreenModeButtonAtATime) {
    auto g = load("options/options.gui");
    auto on = item<TButton>(*g, "on");
    auto off = item<TButton>(*g, "off");
    ASSERT_TRUE(on && off);
    // The screen shows only the one of the current mode, in the same place.
    EXPECT_EQ(on->dim.x, off->dim.x);
    EXPECT_EQ(on->dim.y, off->dim.y);
    // One button must start visible and the other hidden.
    EXPECT_NE(on->_v, off->_v);
}

TEST_F(ContentUiTest, CreditsLinesAreCompleteAndOnScreen) {
    TKVTFile f;
    f.Load(u32((kRes / "data" / "credits.dat").string()));
    // No load() call has cleared the records since SetUp, so a problem printed by the theme load
    // fails here as well.
    for (const auto& line : plat::headless::printedLines())
        EXPECT_EQ(line.find(U"Napotkano problem"), UString::npos) << u8(line);
    const int n = f.getInt(U"credits::lines");
    // Fatal, because with a count of zero the loop below would check nothing and pass.
    ASSERT_GT(n, 0);
    // No line beyond the count (it would never be shown).
    EXPECT_TRUE(f.getString(U"credits::txt" + u32(std::to_string(n + 1)) + U"::txt").empty());
    std::set<std::pair<int, int>> places;
    for (int i = 1; i <= n; ++i) {
        const UString g = U"credits::txt" + u32(std::to_string(i));
        SCOPED_TRACE(i);
        EXPECT_FALSE(f.getString(g + U"::txt").empty());
        const int font = f.getInt(g + U"::font"), kier = f.getInt(g + U"::kier");
        EXPECT_TRUE(font == 0 || font == 1);
        EXPECT_TRUE(kier == 0 || kier == 1);
        // The file's coordinates are shifted by 50 before they are compared with the screen
        // limits. The file may thus hold x from 50 to 650 and y from 45 to 490.
        const int x = f.getInt(g + U"::x") + 50, y = f.getInt(g + U"::y") + 50;
        EXPECT_GE(y, 95);  // below the heading of the background
        EXPECT_LE(y, 540);
        EXPECT_GE(x, 100);
        EXPECT_LE(x, 700);
        // insert reports false for a pair already in the set, so the second of two lines with
        // equal x and y fails.
        EXPECT_TRUE(places.insert({x, y}).second) << "two lines in one place";
    }
}

TEST_F(ContentUiTest, LauncherPackageReadsAsAValidHeader) {
    std::ifstream in(kRes / "gfx" / "launcher" / "package" / "launcher.dat", std::ios::binary);
    ASSERT_TRUE(in) << "package missing";
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        // Binary mode keeps the carriage return of a Windows line ending, so it is removed here
        // and both kinds of line ending read alike.
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "<HEADER>");
    ASSERT_EQ(lines[1].rfind("HEADERVARS|", 0), 0u);
    // The prefix "HEADERVARS|" is 11 characters long, so the number starts at index 11. stoi
    // throws if no digits follow, which also fails the test.
    const int n = std::stoi(lines[1].substr(11));
    ASSERT_GE(n, 2);
    ASSERT_GE(static_cast<int>(lines.size()), n + 1);
    std::map<std::string, std::string> keys;
    for (int i = 2; i <= n; ++i) {
        const std::string& l = lines[static_cast<std::size_t>(i)];
        // Exactly one separator makes the split into key and value unambiguous. A repeated key
        // would keep its last value.
        ASSERT_EQ(std::count(l.begin(), l.end(), '|'), 1) << l;
        keys[l.substr(0, l.find('|'))] = l.substr(l.find('|') + 1);
    }
    // Checked first because keys["VERSION"] would otherwise insert an empty string, on which stoi
    // throws.
    ASSERT_TRUE(keys.count("VERSION"));
    EXPECT_GE(std::stoi(keys["VERSION"]), 1);
}

}  // namespace
