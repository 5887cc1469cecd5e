// Wrapped, aligned and justified paragraphs with their height and shadow, the outlined one-line
// font, and paragraphs that cannot be wrapped (a word wider than the line, a width of 0).
#include <gtest/gtest.h>

#include <algorithm>

#include "GuiFixture.h"
#include "gui/TText.h"

using namespace guitest;

namespace {

// Draws paragraphs and single lines, then compares the recorded text commands with positions
// computed from the font's own measurements. Nearly every expected number comes from
// plat::textWidth and plat::textHeight, which use the current font, so setup makes the test font
// current before it stores the line height. Widths are chosen just above or below the measured
// text to force a line break at a known word.
class TextTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        font_ = plat::loadFont(kSans, 16);
        ASSERT_TRUE(font_);
        plat::setFont(font_);
        lineH_ = plat::textHeight(U"A");
    }
    static float w(const UString& s) { return static_cast<float>(plat::textWidth(s)); }
    plat::FontRef font_;
    int lineH_ = 0;
};

TEST_F(TextTest, WrapsBetweenWordsAndTrimsLines) {
    // One pixel wider than the longer of the two expected lines. The assertion below makes sure a
    // third word does not fit, so the break must come before "gamma".
    const float width = std::max(w(U"alpha beta"), w(U"gamma delta")) + 1;
    ASSERT_GT(w(U"alpha beta gamma"), width);
    const int h = drawSpecText(U"alpha beta gamma delta", 10, 20, U"LEFT", font_, 0, width);
    const auto t = texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].text, U"alpha beta");
    EXPECT_EQ(t[0].x, 10.f);
    EXPECT_EQ(t[0].y, 20.f);
    EXPECT_EQ(t[1].text, U"gamma delta");
    EXPECT_EQ(t[1].y, static_cast<float>(20 + lineH_));
    EXPECT_EQ(h, 2 * lineH_);
    for (const auto& c : t) EXPECT_LE(c.w, width);
}

TEST_F(TextTest, AlignmentsPlaceLines) {
    const float width = 300;
    struct Case {
        const char32_t* align;
        float x;
    };
    const float lw = w(U"hello");
    // The centred case halves the text width as a whole number, so an odd width rounds down. The
    // empty and the unknown alignment both give the left position.
    for (const Case c :
         {Case{U"left", 5}, Case{U"", 5}, Case{U" Right ", 5 + width - lw},
          Case{U"CENTER", 5 + width * 0.5f - static_cast<float>(plat::textWidth(U"hello") / 2)},
          Case{U"JUSTIFY", 5}, Case{U"sideways", 5}}) {
        newFrame();
        drawSpecText(U"hello", 5, 0, c.align, font_, 0, width);
        ASSERT_EQ(texts().size(), 1u);
        EXPECT_EQ(texts()[0].x, c.x) << u8(c.align);
    }
}

TEST_F(TextTest, JustifySpreadsFullLinesAndLeavesTheLastLeft) {
    const UString line = U"one two three";
    // The 12 spare pixels are shared by the two gaps between three words, and " four" must not
    // fit. Words of a justified line are drawn one by one, which makes four commands in all.
    const float width = w(line) + 12;
    ASSERT_GT(w(line + U" four"), width);
    drawSpecText(line + U" four", 0, 0, U"JUSTIFY", font_, 0, width);
    const auto t = texts();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].text, U"one");
    EXPECT_EQ(t[0].x, 0.f);
    const float gap1 = t[1].x - (t[0].x + t[0].w), gap2 = t[2].x - (t[1].x + t[1].w);
    EXPECT_NEAR(gap1, gap2, 0.01f);
    // The last word of a full line ends at the right edge, with a pixel allowed for rounding.
    EXPECT_NEAR(t[2].x + t[2].w, width, 1.f);
    EXPECT_EQ(t[3].text, U"four");
    EXPECT_EQ(t[3].x, 0.f);
}

TEST_F(TextTest, DoubleBlankLeavesATrailingBlankOnTheLastLine) {
    // The second blank turns into an empty word at the end, and right alignment counts the blank
    // before it. The text therefore starts further left than "a b" would.
    drawSpecText(U"a  b", 0, 0, U"RIGHT", font_, 0, 200);
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0].text, U"a b ");
    EXPECT_EQ(texts()[0].x, 200 - w(U"a b "));
    EXPECT_LT(texts()[0].x, 200 - w(U"a b"));
}

TEST_F(TextTest, HeightOfEmptyTextIsOneLineAndSpacingAddsUp) {
    EXPECT_EQ(drawSpecText(U"", 0, 0, U"LEFT", font_, 0, 100), lineH_);
    // Only one letter fits, so there are two lines, and the spacing of 3 is added to each of them,
    // the last included.
    EXPECT_EQ(drawSpecText(U"a b", 0, 0, U"LEFT", font_, 3, w(U"a") + 1), 2 * (lineH_ + 3));
}

TEST_F(TextTest, WordsWiderThanTheLineGoAloneAndZeroWidthNeverHangs) {
    const UString wide = U"Supercalifragilistic";
    // "a b" would fit on one line, but the long word between them takes a line of its own and
    // keeps them apart.
    drawSpecText(U"a " + wide + U" b", 0, 0, U"LEFT", font_, 0, w(U"a b") + 2);
    auto t = texts();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].text, U"a");
    EXPECT_EQ(t[1].text, wide);
    EXPECT_EQ(t[2].text, U"b");
    // No word fits any of these widths, yet the loop must end with each word on its own line.
    for (const float width : {0.f, -50.f, 1.f}) {
        newFrame();
        const int h = drawSpecText(U"x  yy zzz", 0, 0, U"JUSTIFY", font_, 0, width);
        EXPECT_EQ(texts().size(), 4u);  // three words and the trailing empty one, each alone
        EXPECT_EQ(h, 4 * lineH_);
    }
}

TEST_F(TextTest, WidgetDrawsShadowFirstAndCentreOnePixelLower) {
    // The coordinates lose their fractions: 10.7 becomes 10 and 20.2 becomes 20.
    auto t = createText(U"t", U"Merry", font_, U"CENTER", 1, 1, 10.7f, 20.2f, 100);
    EXPECT_EQ(t->dim.x, 10.f);
    EXPECT_EQ(t->dim.y, 20.f);
    t->rgb = TRGB(200, 100, 50);
    t->_shadow = 1;
    t->shRGB = TRGB(0, 0, 0);
    t->draw(5, 5);
    auto d = texts();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].state.r, 0);
    EXPECT_EQ(d[1].state.r, 200);
    EXPECT_EQ(d[0].x - d[1].x, 1.f);  // the shadow is offset only to the right
    EXPECT_EQ(d[0].y, d[1].y);
    // 20 plus the offset 5 plus one pixel for centred text. With left alignment below, the extra
    // pixel is gone.
    EXPECT_EQ(d[1].y, 26.f);
    EXPECT_EQ(t->dim.h, static_cast<float>(lineH_));
    newFrame();
    t->setAlign(U"left");
    t->shRGB.reset();  // shadow on without a colour: none drawn
    t->draw(0, 0);
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0].y, 20.f);
    t->setAlign(U"middle");
    EXPECT_EQ(t->_align, 1);
}

// At alpha 0 draw() neither draws nor measures, so dim.h still holds the three lines of the old
// text. countH() measures the present text and gives one line, or 0 for an alignment it does not
// know.
TEST_F(TextTest, WidgetAtAlphaZeroKeepsItsHeightAndCountH) {
    auto t = createText(U"t", U"a b c", font_, U"LEFT", 1, 1, 0, 0, 1);
    t->draw(0, 0);
    EXPECT_EQ(t->dim.h, static_cast<float>(3 * lineH_));
    t->_txt = U"a";
    t->_alpha = 0.f;
    newFrame();
    t->draw(0, 0);
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(t->dim.h, static_cast<float>(3 * lineH_));
    EXPECT_EQ(t->countH(), lineH_);
    t->_align = 7;
    EXPECT_EQ(t->countH(), 0);
}

TEST_F(TextTest, OutlinedLineTenPixelsBelowWithBlackCopies) {
    struct Case {
        int align;
        float x;
    };
    auto f = TBMFont::CreateNewBMFont(U"ignored", 16);
    // Replaced directly, so the name passed above has no effect on what is drawn.
    f->f = font_;  // the resource folder's standard font is not there in tests
    const float lw = w(U"Star");
    // Alignments 0, 1 and 2 start, centre and end the line at x = 100; any other value, here 5,
    // puts it at 0.
    for (const Case c : {Case{0, 100}, Case{1, 100 - static_cast<float>(plat::textWidth(U"Star") / 2)},
                         Case{2, 100 - lw}, Case{5, 0}}) {
        newFrame();
        f->align = c.align;
        // Set before each draw to show that the copies are black but keep the alpha, and that the
        // colour is back for the final text.
        plat::setColor(10, 20, 30);
        plat::setAlpha(0.5f);
        f->MyDrawText(U"Star", 100, 50);
        const auto t = texts();
        ASSERT_EQ(t.size(), 5u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(t[i].state.r, 0);
            EXPECT_FLOAT_EQ(t[i].state.alpha, 0.5f);
        }
        EXPECT_EQ(t[0].x, c.x - 1);
        // The text goes 10 pixels below the given y, to 60, with the copies one pixel above and
        // below it.
        EXPECT_EQ(t[0].y, 59.f);
        EXPECT_EQ(t[3].y, 61.f);
        EXPECT_EQ(t[4].x, c.x);
        EXPECT_EQ(t[4].y, 60.f);
        EXPECT_EQ(t[4].state.r, 10);
        EXPECT_EQ(t[4].state.b, 30);
    }
    EXPECT_EQ(f->MyTextWidth(U"Star"), plat::textWidth(U"Star"));
    EXPECT_EQ(f->MyTextHeight(U"Star"), lineH_);
}

// Setup has already made a font current for plat, yet the width is 0 here: these functions look
// only at the font given to mySetImageFont.
TEST_F(TextTest, FreeTextFunctionsUseTheirOwnFont) {
    mySetImageFont(nullptr);
    EXPECT_EQ(myTextWidth(U"abc"), 0);
    myDrawText(U"abc", 1, 2);
    EXPECT_TRUE(texts().empty());
    mySetImageFont(font_);
    EXPECT_EQ(myTextHeight(U"abc"), lineH_);
    myDrawText(U"abc", 1, 2);
    EXPECT_EQ(texts().size(), 1u);
    // Cleared again so that the font does not carry over into later tests.
    mySetImageFont(nullptr);
}

}  // namespace
