// Every widget kind of the toolkit drawn in a real window: the screenshot is saved into the build
// folder as gui_screenshot.png, and a few pixels are checked (frame pieces, hover states, text).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "framework/TDeltaTime.h"
#include "framework/TKVTFile.h"
#include "framework/TMouse.h"
#include "gui/TBelka.h"
#include "gui/TButton.h"
#include "gui/TGui.h"
#include "gui/TSuwak.h"
#include "gui/TText.h"
#include "gui/TTextEntry.h"
#include "gui/TTheme.h"
#include "gui/TWindow.h"
#include "platform/Clock.h"
#include "platform/Draw.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "support/TestEnv.h"

namespace {

using plat::Pixmap;

// Packs red into the lowest byte and alpha into the highest, the order px() takes apart again.
// rgba(20, 70, 40) gives 0xFF284614: alpha FF, blue 28, green 46, red 14.
constexpr std::uint32_t rgba(unsigned r, unsigned g, unsigned b, unsigned a = 255) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

// Pictures drawn by a function of the pixel.
template <class F>
Pixmap paint(int w, int h, F f) {
    // Calls f once per pixel, row by row from the top, and stores the result at y * w + x. The
    // cast makes the size and index arithmetic run in size_t instead of int.
    Pixmap pm;
    pm.w = w;
    pm.h = h;
    pm.rgba.resize(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pm.rgba[static_cast<std::size_t>(y) * w + x] = f(x, y);
    return pm;
}

// The pixel checks at the end of the test spell these two colours out as numbers, so a change here
// has to be made there too.
constexpr std::uint32_t kGold = rgba(230, 190, 60), kDeep = rgba(20, 70, 40);

// Window frame: a 4-pixel gold border outside, deep green inside; corners 16 x 16, edges of the
// same thickness, so the pieces meet without seams.
void writeTheme(const std::string& dir) {
    // C is the side of a corner and the thickness of an edge piece, E the length of an edge piece.
    // An edge piece does not vary along its length, so it looks the same whether it is repeated or
    // stretched.
    const int C = 16, E = 8;
    const auto border = [](bool gold) { return gold ? kGold : kDeep; };
    const auto save = [&](const char* n, const Pixmap& pm) {
        // A failed ASSERT inside a lambda returns from the lambda only: the test is marked failed,
        // but the remaining pictures are still written.
        ASSERT_TRUE(plat::savePng(pm, plat::fromUtf8(dir + "/" + n)));
    };
    save("lu.png", paint(C, C, [&](int x, int y) { return border(x < 4 || y < 4); }));
    save("u.png", paint(E, C, [&](int, int y) { return border(y < 4); }));
    save("ru.png", paint(C, C, [&](int x, int y) { return border(x >= C - 4 || y < 4); }));
    save("r.png", paint(C, E, [&](int x, int) { return border(x >= C - 4); }));
    save("rd.png", paint(C, C, [&](int x, int y) { return border(x >= C - 4 || y >= C - 4); }));
    save("d.png", paint(E, C, [&](int, int y) { return border(y >= C - 4); }));
    save("ld.png", paint(C, C, [&](int x, int y) { return border(x < 4 || y >= C - 4); }));
    save("l.png", paint(C, E, [&](int x, int) { return border(x < 4); }));
    save("c.png", paint(E, E, [&](int, int) { return kDeep; }));
    // The bar darkens downwards, from red 120 at y = 0 to 45 at y = 25. A bar taller than 41 rows
    // would make the value negative before the cast to unsigned.
    const auto barPx = [](int, int y) { return rgba(static_cast<unsigned>(120 - y * 3), 20, 30); };
    save("bl.png", paint(6, 26, [&](int x, int y) { return x == 0 ? kGold : barPx(x, y); }));
    save("bm.png", paint(1, 26, barPx));
    save("br.png", paint(6, 26, [&](int x, int y) { return x == 5 ? kGold : barPx(x, y); }));
    // The eight outer box pieces carry a one-pixel gold line on their outward sides, and the
    // middle piece has none.
    const auto boxPx = [](bool edge) { return edge ? kGold : rgba(40, 30, 60); };
    save("bLU.png", paint(6, 6, [&](int x, int y) { return boxPx(x == 0 || y == 0); }));
    save("bU.png", paint(6, 6, [&](int, int y) { return boxPx(y == 0); }));
    save("bRU.png", paint(6, 6, [&](int x, int y) { return boxPx(x == 5 || y == 0); }));
    save("bR.png", paint(6, 6, [&](int x, int) { return boxPx(x == 5); }));
    save("bRD.png", paint(6, 6, [&](int x, int y) { return boxPx(x == 5 || y == 5); }));
    save("bD.png", paint(6, 6, [&](int, int y) { return boxPx(y == 5); }));
    save("bLD.png", paint(6, 6, [&](int x, int y) { return boxPx(x == 0 || y == 5); }));
    save("bL.png", paint(6, 6, [&](int x, int) { return boxPx(x == 0); }));
    save("bM.png", paint(6, 6, [&](int, int) { return boxPx(false); }));
    // Slider: track, thumb and two four-cell arrows.
    save("st.png", paint(14, 6, [](int x, int) { return (x == 0 || x == 13) ? kGold : rgba(60, 60, 80); }));
    save("sm.png", paint(14, 1, [](int x, int) { return (x == 0 || x == 13) ? kGold : rgba(60, 60, 80); }));
    save("sb.png", paint(14, 6, [](int x, int) { return (x == 0 || x == 13) ? kGold : rgba(60, 60, 80); }));
    save("tt.png", paint(14, 4, [](int, int) { return rgba(220, 220, 240); }));
    save("tm.png", paint(14, 1, [](int, int) { return rgba(200, 200, 230); }));
    save("tb.png", paint(14, 4, [](int, int) { return rgba(220, 220, 240); }));
    // Four 14-pixel cells lie side by side, told apart by brightness. x / 14 picks the cell and x
    // % 14 the place inside it: x = 35 is column 7 of cell 2, drawn in shade 255, while x = 30 is
    // column 2 and stays transparent.
    const auto arrow = [](int x, int y) {
        const unsigned shade[4] = {150, 200, 255, 80};
        const unsigned s = shade[x / 14];
        return (y > 2 && y < 11 && (x % 14) > 2 && (x % 14) < 11) ? rgba(s, s, s) : rgba(0, 0, 0, 0);
    };
    save("au.png", paint(56, 14, arrow));
    save("ad.png", paint(56, 14, arrow));
    // The stream is a temporary, so it is closed at the end of this statement and the file is
    // complete before loadKVTFile reads it. Its entries name the pictures saved above by bare file
    // name.
    std::ofstream(dir + "/theme.txt")
        << "TEMAT\n{\n\tOKNO\n\t{\n\t\tleftUp = \"lu.png\"\n\t\tUp = \"u.png\"\n\t\trightUp = \"ru.png\"\n"
           "\t\tright = \"r.png\"\n\t\trightdown = \"rd.png\"\n\t\tdown = \"d.png\"\n\t\tleftdown = "
           "\"ld.png\"\n"
           "\t\tleft = \"l.png\"\n\t\tsrodek = \"c.png\"\n\t}\n\tBELKA\n\t{\n"
           "\t\tlewo = \"bl.png\"\n\t\tsrodek = \"bm.png\"\n\t\tprawo = \"br.png\"\n"
           "\t\ttextRGB = 255, 240, 200\n\t\toutLineRGB = 0, 0, 0\n\t\tbackRGB = 255, 220, 120\n"
           "\t\tLU = \"bLU.png\"\n\t\tU = \"bU.png\"\n\t\tRU = \"bRU.png\"\n\t\tR = \"bR.png\"\n\t\tRD = "
           "\"bRD.png\"\n"
           "\t\tD = \"bD.png\"\n\t\tLD = \"bLD.png\"\n\t\tL = \"bL.png\"\n\t\tMiddle = \"bM.png\"\n\t}\n"
           "\tSUWAK\n\t{\n\t\tprzyciskGora = \"au.png\"\n\t\tprzyciskDol = \"ad.png\"\n"
           "\t\tpasekGora = \"st.png\"\n\t\tpasekSrodek = \"sm.png\"\n\t\tpasekDol = \"sb.png\"\n"
           "\t\tsuwakGora = \"tt.png\"\n\t\tsuwakSrodek = \"tm.png\"\n\t\tsuwakDol = \"tb.png\"\n\t}\n}\n";
}

void writeButtons(const std::string& dir) {
    const auto save = [&](const char* n, const Pixmap& pm) {
        ASSERT_TRUE(plat::savePng(pm, plat::fromUtf8(dir + "/" + n)));
    };
    // A rounded red button with a white rim.
    save("simple.png", paint(120, 40, [](int x, int y) {
             // dx and dy measure how far the pixel lies outside the inner rectangle 10..109 by
             // 10..29, and are 0 within it. Their squared sum rounds the corners: (0, 0) gives 200
             // and is transparent, (3, 3) gives 98 and is white rim, (5, 5) gives 50 and is red.
             const int dx = x < 10 ? 10 - x : (x > 109 ? x - 109 : 0),
                       dy = y < 10 ? 10 - y : (y > 29 ? y - 29 : 0);
             const int d2 = dx * dx + dy * dy;
             if (d2 > 100) return rgba(0, 0, 0, 0);
             if (d2 > 64 || x < 2 || x > 117 || y < 2 || y > 37) return rgba(255, 255, 255);
             return rgba(static_cast<unsigned>(200 - y * 2), 20, 30);
         }));
    // The inner lambda captures by value because r, g and b are gone once cellPx has returned. The
    // x % 100 gives each 100-pixel cell its own two-pixel white rim.
    const auto cellPx = [](unsigned r, unsigned g, unsigned b) {
        return [=](int x, int y) {
            return (x % 100 < 2 || x % 100 > 97 || y < 2 || y > 33) ? rgba(255, 255, 255) : rgba(r, g, b);
        };
    };
    save("blend.png", paint(200, 36, [&](int x, int y) {
             return x < 100 ? cellPx(20, 40, 120)(x, y) : cellPx(90, 160, 255)(x, y);
         }));
    save("fstep.png", paint(400, 36, [&](int x, int y) {
             // The order of the cells matters: the checks at the end expect cell 0, grey, on the
             // idle button and cell 1, green, on the hovered one.
             const unsigned c[4][3] = {{60, 60, 60}, {40, 170, 60}, {230, 200, 40}, {30, 30, 30}};
             const auto& k = c[x / 100];
             return cellPx(k[0], k[1], k[2])(x, y);
         }));
    // Four star cells: frame numbers 1..4 show cells 0..3.
    save("anim.png", paint(160, 40, [](int x, int y) {
             // cx is measured from the middle of the pixel's own 40-pixel cell, so the same shape,
             // a diamond joined with a disc, appears in each cell and only the colour changes.
             const int cx = x % 40 - 20, cy = y - 20;
             const unsigned c[4][3] = {{200, 200, 60}, {200, 120, 60}, {255, 255, 150}, {120, 120, 120}};
             const auto& k = c[x / 40];
             return (std::abs(cx) + std::abs(cy) < 18 || cx * cx + cy * cy < 60) ? rgba(k[0], k[1], k[2])
                                                                                 : rgba(0, 0, 0, 0);
         }));
    save("star.png", paint(96, 32, [](int x, int y) {
             // The product of the distances is small near either axis, which leaves a four-pointed
             // star. The limit grows by cell as 12, 16, 20 and the shade as 120, 180, 240, so the
             // frames can be told apart by eye.
             const int cx = x % 32 - 16, cy = y - 16;
             const unsigned s = static_cast<unsigned>(120 + (x / 32) * 60);
             return (std::abs(cx) * std::abs(cy) < 12 + 4 * (x / 32)) ? rgba(s, s, 255) : rgba(0, 0, 0, 0);
         }));
}

struct Rgb {
    int r, g, b;
};
// The channels come back as signed ints so that near() can subtract them without wrapping around.
Rgb px(const Pixmap& pm, int x, int y) {
    const std::uint32_t v = pm.at(x, y);
    return {static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
            static_cast<int>((v >> 16) & 0xFF)};
}
::testing::AssertionResult near(const Pixmap& pm, int x, int y, Rgb want, int tol = 8) {
    // Each channel is compared on its own: with the default tolerance a wanted 230 accepts 222 to
    // 238. The failure text carries the position and both colours, so a failed check can be
    // understood without opening the screenshot.
    const Rgb got = px(pm, x, y);
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << got.r << "," << got.g << "," << got.b << " not "
           << want.r << "," << want.g << "," << want.b;
}

}  // namespace

// Builds a theme and a layout in a temporary folder, brings the widgets into their states by
// writing the global mouse and calling update() by hand, then draws a single frame and checks its
// pixels.
TEST(WindowedGui, EveryWidgetKindDrawnAndSaved) {
    plat::init();
    ASSERT_FALSE(plat::isHeadless());
    ASSERT_TRUE(plat::graphics(800, 600, 0, 60));
    // The virtual screen has the size of the window, so layout coordinates are also pixel
    // coordinates in the screenshot. The checks at the end depend on this.
    plat::setVirtualResolution(800, 600);
    plat::setViewport(0, 0, 800, 600);
    // No input is read from outside: the test writes the position and button of this mouse itself.
    // With no frame loop running, delta is also set by hand.
    mouse = std::make_unique<TMouse>();
    delta = 1.f;

    const std::string dir = qmtest::makeTempDir("qm-wgui-");
    std::filesystem::copy_file(std::string(QM_SOURCE_DIR) + "/tests/fixtures/gui/allwidgets.gui",
                               dir + "/allwidgets.gui");
    writeTheme(dir);
    writeButtons(dir);
    // The layout is loaded only after the theme and the button pictures have been written beside
    // it.
    auto g = loadGui(plat::fromUtf8(dir + "/allwidgets.gui"));
    // The message after the assertion is evaluated only when it fails, so element 0 is never read
    // from an empty list.
    ASSERT_TRUE(plat::headless::messageBoxes().empty()) << plat::toUtf8(plat::headless::messageBoxes()[0]);

    // The small window resized after loading.
    auto small = g->getItemAs<TWindow>(U"small");
    ASSERT_TRUE(small);
    small->dim.w = 330;
    small->dim.h = 172;
    // Has to follow the change of dim. The later check at x = 16 + 328 falls within the four
    // border columns 342 to 345 of a window 330 wide that starts at 16.
    small->obliczSkale();

    // Slider and text list, which layouts cannot declare, added by code.
    const UString oldDir = plat::currentDir();
    // theme.txt is opened by bare name, so the current folder must be the temporary one while the
    // slider pictures load. The old folder is put back afterwards.
    plat::changeDir(plat::fromUtf8(dir));
    auto theme = getTheme(U"xmas", g.get());
    ASSERT_TRUE(theme);
    TKVTFile tf = loadKVTFile(U"theme.txt");
    theme->loadSuwakGFX(tf);
    plat::changeDir(oldDir);
    auto font = TPLXFont::getByID(U"small", g.get());
    ASSERT_TRUE(font);
    auto list = createTextList(U"list", 36, 492, 150, 72, 255, 255, 255, font->_font, 1, 1);
    for (const char32_t* s : {U"Bauble", U"Garland", U"Lights", U"Top star", U"Present", U"Candle"})
        list->addText(s, s);
    list->suwak = createSuwak(U"sl", 330, 488, 70, 6, theme);
    // The thumb is moved away from its start, and rows 1 and 3 are marked as hovered and clicked
    // directly, so both looks are drawn without a mouse. The list of visible rows must hold at
    // least four entries here.
    list->suwak->ySuwaka = 20;
    list->overedOption = list->_listaWidocznych[1];
    list->clickedOption = list->_listaWidocznych[3];
    g->addItem(list);

    auto entry = g->getItemAs<TTextEntry>(U"name");
    ASSERT_TRUE(entry);
    entry->setTxt(U"Santa Claus");

    // Everything idle, then each "H" widget hovered for a while and the menu opened.
    for (int i = 0; i < 5; ++i) {
        // The pointer is parked near the bottom right corner with the button up, so the widgets
        // start from their idle look.
        mouse->x = 790;
        mouse->y = 590;
        mouse->leftPressed = 0;
        g->update();
    }
    for (const char32_t* id : {U"simpleH", U"blendH", U"fstepH", U"fsbH", U"animH", U"textH", U"waveH"}) {
        auto w = g->getItem(id);
        ASSERT_TRUE(w);
        mouse->x = static_cast<int>(w->dim.x);
        // The id is turned into a string because comparing two character pointers would compare
        // addresses, not text.
        mouse->y = static_cast<int>(w->dim.y - (std::u32string(id) == U"waveH" ? 10 : 0));
        for (int i = 0; i < 40; ++i) {
            // Only the hovered widget is updated, not the whole gui. The ones treated earlier
            // therefore keep their hover look when the pointer moves on, and the single frame can
            // show them all.
            w->update(0, 0);
            plat::sleepMs(i == 0 ? 450 : 1);  // lets the animated button step into OVER
        }
    }
    // The animation widget shows nothing at position 0: step it once.
    auto star = g->getItem(U"star");
    ASSERT_TRUE(star);
    plat::sleepMs(120);
    star->update(0, 0);
    auto bar = g->getItemAs<TBelka>(U"menu");
    ASSERT_TRUE(bar);
    auto gameMenu = bar->_menusList[0];
    mouse->x = static_cast<int>(gameMenu->dim.x + 4);
    mouse->y = static_cast<int>(gameMenu->dim.y + 4);
    // The button is down for one update only. The loop further down releases it, so the pointer
    // rests on the Sound entry without pressing it.
    mouse->leftPressed = 1;
    bar->update(0, 0);
    auto opts = bar->getBarTitle(U"Game:opts");
    auto quit = bar->getBarTitle(U"Game:quit");
    ASSERT_TRUE(opts && quit);
    // The checked and the inactive look are set directly, so the open menu shows both in the same
    // picture.
    opts->checked = 1;
    quit->_active = 0;
    auto sound = bar->getBarTitle(U"Game:Sound");
    ASSERT_TRUE(sound);
    for (int i = 0; i < 30; ++i) {
        mouse->x = static_cast<int>(sound->dim.x + 4);
        mouse->y = static_cast<int>(sound->dim.y + 4);
        mouse->leftPressed = 0;
        bar->update(0, 0);
    }

    // This background differs from each colour checked below by more than the tolerance, so a
    // widget that was not drawn cannot pass its check.
    plat::setClsColor(30, 40, 70);
    plat::cls();
    plat::setBlend(plat::Blend::Alpha);
    g->draw();
    // The frame is read before the flip, because the content of the back buffer is not guaranteed
    // once it has been shown.
    const Pixmap shot = plat::grabPixmap(0, 0, plat::graphicsWidth(), plat::graphicsHeight());
    plat::flip(false);
    const std::string out = std::string(QM_BINARY_DIR) + "/gui_screenshot.png";
    EXPECT_TRUE(plat::savePng(shot, plat::fromUtf8(out)));
    std::cout << "screenshot: " << out << "\n";
    // Close-ups, four times enlarged, for looking at outlines and frame joints.
    {
        struct Crop {
            int x, y, w, h;
        };
        const Crop crops[] = {
            {440, 350, 80, 40}, {600, 410, 80, 40}, {8, 330, 80, 40}, {300, 30, 90, 40}, {20, 28, 120, 40}};
        const int k = 4;
        // The crops are stacked into one picture, as wide as the widest and as high as all
        // together: 120 * 4 = 480 by 5 * 40 * 4 = 800 pixels. Narrower crops leave black to their
        // right.
        Pixmap z;
        z.w = 0;
        z.h = 0;
        for (const Crop& c : crops) {
            z.h += c.h * k;
            z.w = std::max(z.w, c.w * k);
        }
        z.rgba.assign(static_cast<std::size_t>(z.w) * z.h, rgba(0, 0, 0));
        int oy = 0;
        for (const Crop& c : crops) {
            // Dividing by k repeats each source pixel in a 4 x 4 block without smoothing, so
            // single pixels stay visible. oy is the row where the current crop starts: 0, 160, 320
            // and so on.
            for (int y = 0; y < c.h * k; ++y)
                for (int x = 0; x < c.w * k; ++x)
                    z.rgba[static_cast<std::size_t>(oy + y) * z.w + x] = shot.at(c.x + x / k, c.y + y / k);
            oy += c.h * k;
        }
        EXPECT_TRUE(
            plat::savePng(z, plat::fromUtf8(std::string(QM_BINARY_DIR) + "/gui_screenshot_zoom.png")));
    }

    // Window frame: gold outer border, green inside, no seam between corner and edge.
    EXPECT_TRUE(near(shot, 16 + 371, 121, {230, 190, 60}));
    EXPECT_TRUE(near(shot, 16 + 300, 122, {230, 190, 60}));
    // Ten pixels down is past the 4-pixel border but still inside the 16-pixel-high top pieces, so
    // green is expected.
    EXPECT_TRUE(near(shot, 16 + 355, 120 + 10, {20, 70, 40}));
    EXPECT_TRUE(near(shot, 17, 120 + 278, {230, 190, 60}));
    EXPECT_TRUE(near(shot, 16 + 371, 120 + 150, {230, 190, 60}));
    EXPECT_TRUE(near(shot, 16 + 200, 120 + 278, {230, 190, 60}));
    // Resized window: its right border at the new width.
    EXPECT_TRUE(near(shot, 16 + 328, 410 + 80, {230, 190, 60}));
    // Four-frame button: normal cell grey, hovered cell green.
    EXPECT_TRUE(near(shot, 480, 200, {60, 60, 60}));
    EXPECT_TRUE(near(shot, 640, 200, {40, 170, 60}));
    // Blend button: hovered one fully faded to its bright cell.
    EXPECT_TRUE(near(shot, 480, 150, {20, 40, 120}));
    // The blue channel goes from 120 to 255, so with a tolerance of 8 it must have covered at
    // least 127 of the 135 steps. A fade stopped halfway fails.
    EXPECT_TRUE(near(shot, 640, 150, {90, 160, 255}));
    // With an error code remove_all reports a failed clean-up through ec instead of throwing, so
    // leftover files do not fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
