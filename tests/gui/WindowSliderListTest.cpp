// Themes and windows (nine-piece frame, stretch factors, resizing, theme lookups), the slider and
// the text list.
#include <gtest/gtest.h>

#include "GuiFixture.h"
#include "framework/Letterbox.h"
#include "gui/TSuwak.h"
#include "gui/TWindow.h"

using namespace guitest;

namespace {

class WindowTest : public GuiTest {};

// A stretch factor is the gap between two corners divided by the length of the edge picture.
// Across, 300 less two 20-pixel corners is 260, and 260 / 10 = 26. Down, 200 less two 24-pixel
// corners is 152, and 152 / 10 = 15.2.
TEST_F(WindowTest, StretchFactorsAndCornerWidthBorders) {
    auto theme = loadGuiTheme(U"t1", writeTheme("w/theme.txt"), nullptr);
    // Paths inside the theme are taken relative to the working folder: none found from here.
    EXPECT_EQ(theme->oknoImg[0], nullptr);
    // From inside the theme's folder the same file finds its pictures. The id is stored in upper
    // case, so t1 becomes T1.
    plat::changeDir(path("w"));
    theme = loadGuiTheme(U"t1", U"theme.txt", nullptr);
    ASSERT_TRUE(theme->oknoImg[0]);
    EXPECT_EQ(theme->id, U"T1");
    EXPECT_EQ(theme->barHeight, 24);
    EXPECT_EQ(theme->backRGB.g, 80);
    auto w = createPLXWindow(U"w", 10, 20, 300, 200, nullptr, 0, 0, 1, 1);
    EXPECT_EQ(w->theme, theme);          // none given: the current theme
    EXPECT_FLOAT_EQ(w->skala[0], 26.f);  // 260 pixels between the corners, a 10-pixel edge
    EXPECT_FLOAT_EQ(w->skala[1], (200.f - 48.f) / 10.f);
    EXPECT_FLOAT_EQ(w->skala[2], 26.f);
    EXPECT_EQ(w->incX, 20.f);
    EXPECT_EQ(w->incY, 20.f);  // the corner's width, though it is 24 high
    EXPECT_EQ(w->decY, 20.f);
    // Changing the size does not touch the factors, so obliczSkale() has to follow a resize. At
    // height 400 the vertical factor is (400 - 48) / 10 = 35.2.
    w->dim.h = 400;
    EXPECT_FLOAT_EQ(w->skala[1], 15.2f);  // unchanged until recomputed
    w->obliczSkale();
    EXPECT_FLOAT_EQ(w->skala[1], 35.2f);
    EXPECT_FLOAT_EQ(w->skala[3], 35.2f);
}

// Checks the drawing order as well as the places: four corners clockwise from the top left, then
// the top, right, bottom and left edges, then the middle. The window's tint and alpha apply to
// each piece.
TEST_F(WindowTest, FrameDrawsNinePiecesAndChildrenAtTheWindow) {
    writeTheme("w2/theme.txt");
    plat::changeDir(path("w2"));
    auto theme = loadGuiTheme(U"t", U"theme.txt", nullptr);
    auto w = createPLXWindow(U"w", 10, 20, 300, 200, theme, 0, 0, 1, 1);
    auto child = std::make_shared<TGuiObject>();
    child->_id = U"c";
    child->dim.x = 5;
    child->dim.y = 6;
    child->dim.w = 10;
    child->dim.h = 10;
    child->dim.update();
    auto pic = std::make_shared<TWindow>();  // a child window without a theme draws nothing
    w->dodajObiekt(child);
    w->rgb = TRGB(100, 150, 200);
    w->_alpha = 0.5f;
    w->draw(100, 100);
    const auto im = images();
    ASSERT_EQ(im.size(), 9u);
    struct P {
        float x, y, sx, sy;
    };
    // The window's (10, 20) plus the offset (100, 100) puts the first corner at (110, 120). Right
    // and bottom corners are placed at the full size, 110 + 300 = 410 and 120 + 200 = 320. The
    // stretched pieces start 20 further in, at 130 and 140.
    const P want[9] = {{110, 120, 1, 1},  {410, 120, 1, 1},     {410, 320, 1, 1},
                       {110, 320, 1, 1},  {130, 120, 26, 1},    {410, 140, 1, 15.2f},
                       {130, 320, 26, 1}, {110, 140, 1, 15.2f}, {130, 140, 26, 15.2f}};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(im[i].x, want[i].x) << i;
        EXPECT_EQ(im[i].y, want[i].y) << i;
        EXPECT_FLOAT_EQ(im[i].state.sx, want[i].sx) << i;
        EXPECT_FLOAT_EQ(im[i].state.sy, want[i].sy) << i;
        EXPECT_EQ(im[i].state.g, 150);
        EXPECT_FLOAT_EQ(im[i].state.alpha, 0.5f);
    }
    // Children are hit-tested at the window's position plus the parent offset.
    setMouse(10 + 5 + 100, 20 + 6 + 100, 1);
    w->update(100, 100);
    EXPECT_EQ(child->_clicked, 1);
    setMouse(10 + 5, 20 + 6, 1);
    w->update(0, 0);
    EXPECT_EQ(child->_clicked, 1);
    pic->draw(0, 0);
    EXPECT_EQ(images().size(), 9u);
}

// With one corner picture and no edges there is nothing to divide by, so the factors stay 0 and
// one piece is drawn. The inset is the corner's width, 16, for both directions, although the
// picture is 24 high.
TEST_F(WindowTest, MissingPiecesAreSkippedAndFactorsStay) {
    writeFile("p/theme.txt", "TEMAT\n{\n\tOKNO\n\t{\n\t\tleftUp = \"lu.png\"\n\t}\n}\n");
    writePng("p/lu.png", solid(16, 24, rgba(1, 1, 1)));
    plat::changeDir(path("p"));
    auto theme = loadGuiTheme(U"p", U"theme.txt", nullptr);
    auto w = createPLXWindow(U"w", 0, 0, 100, 100, theme, 0, 0, 1, 1);
    for (float f : w->skala) EXPECT_EQ(f, 0.f);
    EXPECT_EQ(w->incX, 16.f);
    EXPECT_EQ(w->incY, 16.f);
    w->draw(0, 0);
    EXPECT_EQ(images().size(), 1u);
    auto bare = loadGuiTheme(U"none", U"missing.txt", nullptr);  // a theme without pictures
    // The first two flags centre the window on the screen in place of the given 0, 0.
    auto w2 = createPLXWindow(U"w2", 0, 0, 100, 100, bare, 1, 1, 1, 1);
    EXPECT_EQ(w2->dim.x, static_cast<float>((YmScreenWidth - 100) / 2));
    EXPECT_EQ(w2->dim.y, static_cast<float>((YmScreenHeight - 100) / 2));
}

// A theme loaded for a gui is entered in that gui's list and in the global one, which gives 2 and
// 3 entries. It is registered even when its file does not exist, as here. Lookups ignore case and
// search the gui's list before the global one.
TEST_F(WindowTest, ThemeLookupsFindTheFirstWhileTheLastIsCurrent) {
    TGui g;
    auto a = loadGuiTheme(U"same", U"x.txt", &g);
    auto b = loadGuiTheme(U"Same", U"y.txt", &g);
    EXPECT_EQ(getTheme(U"SAME", &g), a);
    EXPECT_EQ(TTheme::_theme, b);
    auto other = loadGuiTheme(U"global", U"z.txt", nullptr);
    EXPECT_EQ(getTheme(U"global", &g), other);  // then the global list
    EXPECT_EQ(getTheme(U"nope", &g), nullptr);
    EXPECT_EQ(g._themes.size(), 2u);
    EXPECT_EQ(PLX_ThemesList.size(), 3u);
}

// Builds a theme by hand, with six slider pictures and two thumb pictures, so the slider's
// geometry does not depend on a theme file. The thumb pictures have their handle in the middle.
class SliderTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        theme_ = std::make_shared<TTheme>();
        for (int i = 0; i < 6; ++i)
            theme_->suwak[static_cast<std::size_t>(i)] =
                plat::pictureFromPixmap(solid(12, 10, rgba(5, 5, 5)));
        for (int i = 0; i < 2; ++i) {
            theme_->_suwakImg[static_cast<std::size_t>(i)] =
                plat::pictureFromPixmap(solid(12, 12, rgba(6, 6, 6)));
            plat::midHandle(theme_->_suwakImg[static_cast<std::size_t>(i)]);
        }
    }
    std::shared_ptr<TTheme> theme_;
};

// The thumb's length is the slider's height divided by the number of items: 200 / 4 = 50. The
// mouse speed vy counts old minus new, so a negative value moves the thumb down.
TEST_F(SliderTest, ThumbDragClampsAndEndsOffTheThumb) {
    auto s = createSuwak(U"s", 100, 100, 200, 4, theme_);
    EXPECT_EQ(s->dlugosc, 50.f);
    EXPECT_FLOAT_EQ(s->skala, 4.f);
    EXPECT_EQ(s->dim.x1, 94.f);
    setMouse(100, 110, 0, 1);
    s->update(0, 0);
    EXPECT_EQ(s->_suwakOver, 1);
    EXPECT_EQ(s->_suwakHolded, 1);
    mouse->vy = -30;  // moved 30 down
    mouse->y = 140;
    s->update(0, 0);
    EXPECT_EQ(s->ySuwaka, 30);
    // vy stays at -30, so the thumb goes on to 60, 90 and 120, and is then held at 147 instead of
    // 150. The mouse keeps moving and runs off the bottom of the thumb, which ends the drag and
    // the loop.
    for (int i = 0; i < 10; ++i) {
        mouse->y += 30;
        s->update(0, 0);
        if (!s->_suwakHolded) break;
    }
    EXPECT_EQ(s->ySuwaka, 147);  // (4 - 1) x (50 - 1)
    mouse->vy = 0;
    mouse->y = s->ySuwaka + 100 + 5;  // grab the thumb again at the bottom
    s->update(0, 0);
    ASSERT_EQ(s->_suwakHolded, 1);
    // 147 - 500 is far below zero, so the position stops at 0.
    mouse->vy = 500;  // a large move up
    s->update(0, 0);
    EXPECT_EQ(s->ySuwaka, 0);
    mouse->vy = 0;
    setMouse(300, 300, 0, 1);
    s->update(0, 0);
    EXPECT_EQ(s->_suwakHolded, 0);  // off the thumb: the drag ends
}

// The arrows sit just outside the two ends of the slider, around y 94 and y 305. With _dir at 1
// they still take the mouse, but nothing is drawn and the thumb cannot be hovered.
TEST_F(SliderTest, ArrowsReportHoverPressAndHoldAndDirOneHidesTheThumb) {
    auto s = createSuwak(U"s", 100, 100, 200, 4, theme_);
    s->_dir = 1;
    setMouse(100, 94, 1, 1);
    s->update(0, 0);
    EXPECT_EQ(s->_over1, 1);
    EXPECT_EQ(s->_clicked1, 1);
    EXPECT_EQ(s->_holded1, 1);
    setMouse(100, 305, 1, 0);
    s->update(0, 0);
    EXPECT_EQ(s->_over1, 0);
    // _clicked1 is refreshed while the mouse is over its arrow, so it has to be read together with
    // _over1.
    EXPECT_EQ(s->_clicked1, 1);  // the flags keep their values off the arrow
    EXPECT_EQ(s->_over2, 1);
    setMouse(100, 110, 0, 1);
    s->update(0, 0);
    EXPECT_EQ(s->_suwakOver, 0);
    s->draw(0, 0);
    EXPECT_TRUE(images().empty());
    s->_dir = 0;
    s->draw(0, 0);
    EXPECT_EQ(images().size(), 8u);
    // Zero items must give a length of 0, not a division by zero, and updating and drawing such a
    // slider has to run through.
    auto zero = createSuwak(U"z", 0, 0, 100, 0, theme_);  // no items: no thumb length
    EXPECT_EQ(zero->dlugosc, 0.f);
    zero->update(0, 0);
    zero->draw(0, 0);
}

// endInt is the index of the last visible row, so endInt + 1 rows are shown. A height of exactly
// five rows gives 5, and lowering it to 4 leaves five of the seven added rows visible.
TEST_F(SliderTest, TextListShowsRowsUpToEndInt) {
    auto font = plat::loadFont(kSans, 16);
    plat::setFont(font);
    const int rowH = plat::textHeight(U"A");
    auto l = createTextList(U"l", 10, 20, 200, static_cast<float>(5 * rowH), 1, 2, 3, font, 1, 1);
    EXPECT_EQ(l->endInt, 5);  // six rows, the last below the bottom edge
    EXPECT_EQ(l->sec_rgb->r, 255);
    EXPECT_EQ(l->rgb.b, 3);
    l->endInt = 4;
    for (int i = 0; i < 7; ++i) l->addText(U"id" + plat::intToText(i), U"Row " + plat::intToText(i));
    ASSERT_EQ(l->_listaWidocznych.size(), 5u);
    // The hovered row gets a translucent bar behind it, the one rectangle counted below.
    l->overedOption = l->_listaWidocznych[1];
    auto current = plat::loadFont(kSans, 24);
    plat::setFont(current);
    const int currentH = plat::textHeight(U"A");
    l->draw(0, 0);
    const auto t = texts();
    ASSERT_EQ(t.size(), 5u);
    // Drawn in the current font, not the list's own.
    EXPECT_EQ(t[4].y, static_cast<float>(20 + 4 * currentH));
    // The two fonts must differ in height, or the position check above would prove nothing.
    EXPECT_NE(currentH, rowH);
    int rects = 0;
    for (const auto& c : frame())
        if (c.kind == plat::headless::DrawCmd::Rect) {
            ++rects;
            EXPECT_FLOAT_EQ(c.state.alpha, 0.3f);
        }
    EXPECT_EQ(rects, 1);
    TGui g;
    g.addItem(l);
    g.update();
    EXPECT_EQ(g._clicked, U"");
    l->suwak = createSuwak(U"s", 300, 20, 100, 7, theme_);
    l->update(0, 0);
    // A caption that fits comes back unchanged; a longer one is shortened until it fits the width
    // in the current font.
    EXPECT_EQ(cutText(U"short", 1000), U"short");
    EXPECT_LE(plat::textWidth(cutText(U"a rather long caption", 60)), 60);
}

// The text is drawn five times, four dark copies for the outline and the light one last, so that
// it ends up on top. Right alignment makes x the right edge, so drawing starts at 50 less the
// text's width.
TEST_F(SliderTest, OutlinedTextHelper) {
    plat::setFont(plat::loadFont(kSans, 16));
    drawOutLinedText(U"Hi", 50, 50, std::nullopt, std::nullopt, U"right");
    const auto t = texts();
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[0].state.r, 0);
    EXPECT_EQ(t[4].state.r, 255);
    EXPECT_EQ(t[4].x, 50.f - static_cast<float>(plat::textWidth(U"Hi")));
}

}  // namespace
