// Text entry: typing one character per frame, the maximum, Backspace, Enter as a click, the ".."
// cut of long texts and the blinking cursor.
#include <gtest/gtest.h>

#include "GuiFixture.h"
#include "gui/TTextEntry.h"

using namespace guitest;

namespace {

// Types into an entry through the headless keyboard and a clock set by hand, then checks its text,
// the clicks it reports and what it draws. Each update handles at most one waiting character and
// also runs the cursor's blinking, so the number of frames decides how much of a typed string has
// arrived. Drawing is checked from the recorded commands, where a rectangle stands for the cursor.
class TextEntryTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        font_ = plat::loadFont(kSans, 16);
        ASSERT_TRUE(font_);
        // A fixed start time makes the blinking depend only on the later advanceClock calls.
        plat::headless::setClock(1000);
    }
    std::shared_ptr<TTextEntry> entry(int maxChars = 25, float boxW = 300) {
        return createTextEntry(U"name", font_, 10, 20, boxW, maxChars, TRGB(1, 2, 3), 1, 1);
    }
    static void frames(TTextEntry& e, int n) {
        for (int i = 0; i < n; ++i) e.update(0, 0);
    }
    plat::FontRef font_;
};

// The limit of 5 is reached at "ab\tcd", with the tab counted as a character. The eleven frames
// read all eight typed characters, so "efg" is discarded rather than kept waiting, and the first
// Backspace acts at once.
TEST_F(TextEntryTest, TakesOneCharacterPerFrameUpToTheMaximum) {
    auto e = entry(5);
    plat::headless::typeText(U"ab\tcdefg");
    e->update(0, 0);
    EXPECT_EQ(e->getTxt(), U"a");
    frames(*e, 10);
    EXPECT_EQ(e->getTxt(), U"ab\tcd");  // control codes other than Enter and Backspace are letters
    plat::headless::typeText(U"\b\b");
    frames(*e, 1);
    EXPECT_EQ(e->getTxt(), U"ab\tc");
    frames(*e, 1);
    EXPECT_EQ(e->getTxt(), U"ab\t");
    e->setTxt(U"");
    // Backspace on an empty text does nothing.
    plat::headless::typeText(U"\b");
    frames(*e, 1);
    EXPECT_EQ(e->getTxt(), U"");
}

TEST_F(TextEntryTest, EnterReportsTheEntryAsClicked) {
    TGui g;
    auto e = entry();
    e->setTxt(U"Ann");
    g.addItem(e);
    plat::headless::typeText(U"\r");
    g.update();
    EXPECT_EQ(g.clickedItem(U"NAME"), 1);
    EXPECT_EQ(e->getTxt(), U"Ann");
    // The click lasts for one update: the next one clears it.
    g.update();
    EXPECT_EQ(g.clickedItem(U"name"), 0);
}

TEST_F(TextEntryTest, InactiveAndInvisibleEntriesStillType) {
    auto e = entry();
    e->setState(0, 0);
    plat::headless::typeText(U"xy");
    frames(*e, 2);
    EXPECT_EQ(e->getTxt(), U"xy");
    // Made visible again so that draw() runs, while the entry stays inactive.
    e->_v = 1;
    e->draw(0, 0);
    bool cursor = false;
    for (const auto& c : frame()) cursor |= c.kind == plat::headless::DrawCmd::Rect;
    EXPECT_FALSE(cursor);  // inactive: no cursor
}

TEST_F(TextEntryTest, CursorBlinksAndFollowsTheText) {
    auto e = entry();
    plat::setFont(font_);
    EXPECT_EQ(e->dim.h, static_cast<float>(plat::textHeight(U"A")));
    EXPECT_EQ(e->_curWidth, static_cast<float>(plat::textWidth(U"A")));
    e->setTxt(U"Bob");
    e->draw(0, 0);
    // Points into the recorded frame, so it is read before newFrame() starts another.
    const plat::headless::DrawCmd* rect = nullptr;
    for (const auto& c : frame())
        if (c.kind == plat::headless::DrawCmd::Rect) rect = &c;
    ASSERT_TRUE(rect);
    // The cursor stands 2 pixels after the end of the text.
    EXPECT_EQ(rect->x, 10.f + static_cast<float>(plat::textWidth(U"Bob")) + 2.f);
    EXPECT_EQ(rect->y, 20.f);
    EXPECT_EQ(rect->w, e->_curWidth);
    EXPECT_EQ(rect->h, e->_curHeight);
    // The cursor changes only when more than 300 has passed: at exactly 300 it stays, one later it
    // turns off. The count then starts again, so the next change needs another 301.
    plat::headless::advanceClock(300);
    e->update(0, 0);
    EXPECT_EQ(e->_trigger, 1);  // not yet past the interval
    plat::headless::advanceClock(1);
    e->update(0, 0);
    EXPECT_EQ(e->_trigger, 0);
    newFrame();
    e->draw(0, 0);
    for (const auto& c : frame()) EXPECT_NE(c.kind, plat::headless::DrawCmd::Rect);
    plat::headless::advanceClock(301);
    e->update(0, 0);
    EXPECT_EQ(e->_trigger, 1);
}

TEST_F(TextEntryTest, LongTextIsCutFromTheLeftBehindDots) {
    plat::setFont(font_);
    // The box is just wide enough for the dots and four letters.
    auto e = entry(100, static_cast<float>(plat::textWidth(U"..wxyz")));
    e->setTxt(U"abcdefghijklmnopqrstuvwxyz");
    e->draw(0, 0);
    const auto t = texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].text.substr(0, 2), U"..");
    EXPECT_EQ(t[0].text.back(), U'z');
    EXPECT_LE(t[0].w, e->dim.w);
    e->setTxt(U"WWW");
    // When no letter fits beside the dots, the dots are left out as well and an empty text is
    // drawn.
    e->dim.w = static_cast<float>(plat::textWidth(U"..")) + 1;  // not even the last letter fits
    newFrame();
    e->draw(0, 0);
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0].text, U"");
    newFrame();
    EXPECT_EQ(drawCutText(U"ok", 0, 0, 500), U"..ok");  // always adds the dots
}

}  // namespace
