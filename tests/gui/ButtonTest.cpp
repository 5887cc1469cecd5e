// Buttons: schemas, cells, the seven kinds' hover effects and frames, text outlines and the wave.
#include <gtest/gtest.h>

#include "GuiFixture.h"
#include "gui/TButton.h"

using namespace guitest;
using plat::headless::DrawCmd;

namespace {

// Builds buttons of the different kinds, puts the mouse on or off them, and checks their state
// after update() and the pictures or texts recorded by draw(). The animated kind comes first: its
// schema is parsed into a table of named rows, and mouse state and elapsed time choose the row and
// frame. The other kinds change scale, cell or opacity a little with each update, so their tests
// count updates instead of setting a clock. Text buttons use a derived fixture that also loads a
// font.
class ButtonTest : public GuiTest {
protected:
    // The name holds only the cell count, so a second strip with the same count but another size
    // overwrites the first within one test.
    UString strip(int cells, int cw = 10, int ch = 10) {
        return writePng("strip" + std::to_string(cells) + ".png", solid(cells * cw, ch, rgba(0, 200, 0)));
    }
    // Points the mouse at the button's own position. A press passed here stays set until the next
    // hover() or setMouse(), so several updates in a row see it.
    void hover(TButton& b, int pressed = 0, int held = 0) {
        setMouse(static_cast<int>(b.dim.x), static_cast<int>(b.dim.y), pressed, held);
    }
};

TEST_F(ButtonTest, SchemaTokensNamesAndFrameTimes) {
    auto b = animButton(U"a", strip(8), 50, 50,
                        U"NORMAL(120) 1 2 3 over 4 5 [ACTIVE (60)] 6 7 UNACTIVE 8 X(1)(2) 1", 0, 1, 1);
    const auto& d = b->_animData;
    EXPECT_EQ(d.anims, 5);
    EXPECT_EQ(d.animName[0], U"NORMAL");
    EXPECT_EQ(d.frameDelta[0], 120);
    EXPECT_EQ(d.animName[1], U"OVER");
    // A name without a time in parentheses gets 500 ms.
    EXPECT_EQ(d.frameDelta[1], 500);
    EXPECT_EQ(d.animName[2], U"ACTIVE");  // brackets keep "ACTIVE (60)" together
    EXPECT_EQ(d.frameDelta[2], 60);
    EXPECT_EQ(d.animName[4], U"X(1)(2)");  // two parenthesised parts: part of the name
    EXPECT_EQ(d.frameDelta[4], 500);
    EXPECT_EQ(d.maxFrames[0], 3);
    // OVER, ACTIVE and UNACTIVE each raise their own flag to 1, so a sum of 3 means that all three
    // were recognised.
    EXPECT_EQ(b->_overFlag + b->_activeFlag + b->_unactiveFlag, 3);
    EXPECT_EQ(b->frames, 8);
    EXPECT_EQ(b->dim.w, 10.f);  // the strip cut into 8 cells
    // The left edge is the centre less half a cell: 50 - 10 / 2 = 45.
    EXPECT_EQ(b->dim.x1, 45.f);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ButtonTest, FrameNumbersCountFromOne) {
    auto b = animButton(U"a", strip(8), 50, 50, U"NORMAL(0) 8 1", 0, 1, 1);
    b->draw(0, 0);
    ASSERT_EQ(images().size(), 1u);
    EXPECT_EQ(images()[0].frame, 7);  // frame 8 shows the last cell
    // The handle is half the 10 pixel cell, so the picture is centred on the button's position.
    EXPECT_EQ(images()[0].handleX, 5.f);
}

TEST_F(ButtonTest, AnimatedButtonSwitchesByMouseState) {
    plat::headless::setClock(1000);
    auto b = animButton(U"a", strip(6), 50, 50,
                        U"NORMAL(100) 1 2 OVER(100) 3 4 ACTIVE(100) 5 UNACTIVE(100) 6", 0, 1, 1);
    const auto& d = b->_animData;
    EXPECT_EQ(b->aktAnim, b->_animNormal);
    setMouse(500, 500);
    b->update(0, 0);
    // No time has passed since creation, so the first update must not step the frame.
    EXPECT_EQ(b->aktFrame, 0);
    plat::headless::advanceClock(100);
    b->update(0, 0);
    EXPECT_EQ(b->aktFrame, 1);
    plat::headless::advanceClock(100);
    b->update(0, 0);
    EXPECT_EQ(b->aktFrame, 0);  // wrapped: cycle complete
    EXPECT_EQ(b->_wykonano, 1);
    hover(*b, 1);  // hover and click in one frame from NORMAL end in OVER
    b->update(0, 0);
    EXPECT_EQ(b->aktAnim, b->_animOver);
    // The button is already in OVER, so the same press now leads on to ACTIVE.
    hover(*b, 1);
    b->update(0, 0);
    EXPECT_EQ(b->aktAnim, b->_animActive);
    hover(*b);
    plat::headless::advanceClock(100);
    // Releasing the button does not cut ACTIVE short: this update only marks the row as done, and
    // the next one leaves it.
    b->update(0, 0);  // the one-frame ACTIVE completes, then OVER while hovered
    EXPECT_EQ(b->_wykonano, 1);
    b->update(0, 0);
    EXPECT_EQ(b->aktAnim, b->_animOver);
    setMouse(500, 500);
    b->update(0, 0);
    EXPECT_EQ(b->aktAnim, b->_animNormal);
    // Switching the button off takes effect on the next update, without waiting for NORMAL to
    // finish its cycle.
    b->_a = 0;
    b->update(0, 0);
    EXPECT_EQ(b->aktAnim, b->_animUnActive);
    plat::headless::advanceClock(100);
    b->update(0, 0);  // UNACTIVE completes, restarts while inactive
    EXPECT_EQ(b->aktAnim, b->_animUnActive);
    b->_a = 1;
    plat::headless::advanceClock(100);
    // Once the button is on again, UNACTIVE first completes its cycle here; the second update
    // returns to NORMAL.
    b->update(0, 0);
    b->update(0, 0);
    EXPECT_EQ(b->aktAnim, b->_animNormal);
    EXPECT_EQ(d.anims, 4);
}

TEST_F(ButtonTest, SchemaMessages) {
    struct Case {
        const char32_t* schema;
        std::vector<UString> boxes;
    };
    // A schema without NORMAL gives two boxes, one from the schema check and one from the later
    // lookup of that name. The lists are compared whole, so the order of the boxes counts as well.
    const std::vector<Case> cases = {
        {U"",
         {U" >> BLAD! << : Nieprawidlowy schemat :",
          U" >> BLAD! << : Blad! Nie okreslono znacznika animacji [NORMAL] w schemacie:",
          U" >> BLAD! << : Podanej nazwy animacji nie ma na liscie animacji obiektu! Nazwa :NORMAL"}},
        {U"OVER 1 2",
         {U" >> BLAD! << : Blad! Nie okreslono znacznika animacji [NORMAL] w schemacie:OVER 1 2",
          U" >> BLAD! << : Podanej nazwy animacji nie ma na liscie animacji obiektu! Nazwa :NORMAL"}},
        // A malformed section: the whole token is the name, so there is no NORMAL.
        {U"NORMAL(1( 1",
         {U" >> BLAD! << : BLAD! Nieprawidlowa definicja znacznika wewnatrz zmiennej _str$ :NORMAL(1(",
          U" >> BLAD! << : Blad! Nie okreslono znacznika animacji [NORMAL] w schemacie:NORMAL(1( 1",
          U" >> BLAD! << : Podanej nazwy animacji nie ma na liscie animacji obiektu! Nazwa :NORMAL"}},
        // Frames before any name, frame 0 and a schema without frames are refused.
        {U"3 NORMAL 1", {U" >> BLAD! << : Nieprawidlowy schemat :3 NORMAL 1"}},
        {U"NORMAL 0 1", {U" >> BLAD! << : Nieprawidlowy schemat :NORMAL 0 1"}},
        {U"NORMAL", {U" >> BLAD! << : Nieprawidlowy schemat :NORMAL"}},
    };
    for (const auto& c : cases) {
        plat::headless::clearRecords();
        auto b = animButton(U"a", strip(2), 50, 50, c.schema, 0, 1, 1);
        EXPECT_EQ(boxes(), c.boxes) << u8(c.schema);
    }
}

TEST_F(ButtonTest, RefusedSchemasDrawNothingAndNeverIndexOutside) {
    // The last schema has more names than the ten rows of the table, and its frame 1 follows names
    // that no longer fit.
    for (const char32_t* schema :
         {U"NORMAL 0", U"5 NORMAL", U"NORMAL", U"A B C D E F G H I J K L 1 NORMAL 2"}) {
        auto b = animButton(U"a", strip(2), 50, 50, schema, 0, 1, 1);
        hover(*b, 1);
        for (int i = 0; i < 5; ++i) {
            // 600 ms is longer than the default 500 ms, so a button with a playable row would step
            // on each pass.
            plat::headless::advanceClock(600);
            b->update(0, 0);
            b->draw(0, 0);
        }
    }
    UString many = U"NORMAL(0)";
    // The numbers stay within 1 to 7, matching the seven cells, so only the length of the list is
    // out of bounds.
    for (int i = 1; i <= 150; ++i) many += U" " + plat::intToText(i % 7 + 1);
    auto b = animButton(U"a", strip(7), 50, 50, many, 0, 1, 1);
    EXPECT_EQ(b->_animData.maxFrames[0], 100);  // rows hold 100 frames; the rest is ignored
    // With a time of 0 each 1 ms pass may step the frame, and 120 passes run beyond the end of the
    // 100 entries.
    for (int i = 0; i < 120; ++i) {
        plat::headless::advanceClock(1);
        b->update(0, 0);
        b->draw(0, 0);
    }
    // newFrame() is not called in the loop, so the recorded frame still holds the draws of the
    // earlier passes.
    for (const auto& c : images()) EXPECT_TRUE(c.frame >= 0 && c.frame < 7);
}

TEST_F(ButtonTest, SimpleButtonZoomsOnHoverAndSnapsBackOnClick) {
    auto b = button(U"s", writePng("p.png", solid(40, 20, rgba(255, 0, 0))), 100, 100, 1, 1);
    EXPECT_EQ(b->dim.x1, 80.f);
    EXPECT_EQ(b->dim.y1, 90.f);
    EXPECT_EQ(b->dim.w, 40.f);
    hover(*b);
    b->update(0, 0);
    EXPECT_FLOAT_EQ(b->_buttonScale, 1.05f);
    b->update(0, 0);
    // Hovering adds 0.05 per update, from 1.0 up to 1.1.
    EXPECT_FLOAT_EQ(b->_buttonScale, 1.1f);
    b->_scale = 2.f;
    b->draw(0, 0);
    // The drawn scale is the product of the button's own scale and the hover scale: 2 * 1.1 = 2.2.
    EXPECT_FLOAT_EQ(images().back().state.sx, 2.2f);
    hover(*b, 1);
    b->update(0, 0);
    EXPECT_FLOAT_EQ(b->_buttonScale, 1.05f);  // snapped to 1.0, then one step toward 1.1
}

TEST_F(ButtonTest, FourFrameCellsByState) {
    struct Case {
        int over, pressed, held, active, cell;
    };
    const UString p = strip(4, 20, 20);
    // Cell 0 is idle, 1 hovered, 2 hovered with the mouse button pressed or held, and 3 inactive,
    // which wins over hovering.
    for (const Case c : {Case{0, 0, 0, 1, 0}, Case{1, 0, 0, 1, 1}, Case{1, 1, 0, 1, 2}, Case{1, 0, 1, 1, 2},
                         Case{1, 0, 0, 0, 3}, Case{0, 0, 0, 0, 3}}) {
        // Each case draws into its own frame, which is why exactly one picture is expected below.
        newFrame();
        auto b = fStepButton(U"f", p, 100, 100, 0, 1, c.active);
        if (c.over)
            hover(*b, c.pressed, c.held);
        else
            setMouse(0, 0);
        b->update(0, 0);
        b->draw(0, 0);
        ASSERT_EQ(images().size(), 1u);
        EXPECT_EQ(images()[0].frame, c.cell) << c.over << c.pressed << c.held << c.active;
    }
}

TEST_F(ButtonTest, BlendButtonFadesItsSecondCellIn) {
    auto b = blendButton(U"b", strip(2, 30, 30), 100, 100, 0, 1, 1);
    hover(*b);
    b->update(0, 0);
    EXPECT_FLOAT_EQ(b->_buttonAlpha, 0.08f);  // wzr in the kind update plus 0.05 in the common one
    b->_alpha = 0.5f;
    b->draw(0, 0);
    const auto im = images();
    ASSERT_EQ(im.size(), 2u);
    EXPECT_EQ(im[0].frame, 0);
    EXPECT_FLOAT_EQ(im[0].state.alpha, 0.5f);
    EXPECT_EQ(im[1].frame, 1);
    // The second cell is drawn at its own opacity times the button's: 0.08 * 0.5 = 0.04.
    EXPECT_FLOAT_EQ(im[1].state.alpha, 0.04f);
    for (int i = 0; i < 20; ++i) b->update(0, 0);
    // Twenty more steps of 0.08 would reach 1.68, so the exact 1 shows the upper limit; the way
    // back down ends at exactly 0.
    EXPECT_EQ(b->_buttonAlpha, 1.f);
    setMouse(0, 0);
    for (int i = 0; i < 20; ++i) b->update(0, 0);
    EXPECT_EQ(b->_buttonAlpha, 0.f);
}

TEST_F(ButtonTest, FourFrameBlendCrossFades) {
    auto b = fStepBlendButton(U"x", strip(4, 20, 20), 100, 100, 0, 1, 1);
    hover(*b);
    b->update(0, 0);
    // On a change of state the shown cell becomes the old one and the wanted cell the new one,
    // whose opacity starts again from 0.
    EXPECT_EQ(b->_old4StepB, 0.f);
    EXPECT_EQ(b->_new4StepB, 1.f);
    EXPECT_FLOAT_EQ(b->_newAlpha, 0.05f);
    b->draw(0, 0);
    auto im = images();
    // The old cell is drawn first at full opacity, and the new one fades in over it.
    ASSERT_EQ(im.size(), 2u);
    EXPECT_EQ(im[0].frame, 0);
    EXPECT_FLOAT_EQ(im[0].state.alpha, 1.f);
    EXPECT_EQ(im[1].frame, 1);
    EXPECT_FLOAT_EQ(im[1].state.alpha, 0.05f);
    for (int i = 0; i < 30; ++i) b->update(0, 0);
    EXPECT_EQ(b->_newAlpha, 1.f);
    hover(*b, 1);
    b->update(0, 0);
    // The fade to cell 1 has finished, so a press makes that cell the base for the fade to cell 2.
    EXPECT_EQ(b->_old4StepB, 1.f);
    EXPECT_EQ(b->_new4StepB, 2.f);
}

// Adds a 20 point font to the button fixture. It is loaded after the base SetUp because that
// starts the backend; if loading fails, the fatal assertion keeps the test body from running.
class TextButtonTest : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        font_ = plat::loadFont(kSans, 20);
        ASSERT_TRUE(font_);
    }
    plat::FontRef font_;
};

TEST_F(TextButtonTest, OutlineDrawsFourDarkCopiesThenTheText) {
    auto b = textButton(U"t", U"Play", font_, 200, 100, TRGB(250, 200, 100), TRGB(0, 0, 0), 1, 1);
    // Texts are measured in the current font, so it must be set before the expected size is taken.
    plat::setFont(font_);
    const int w = plat::textWidth(U"Play"), h = plat::textHeight(U"Play");
    EXPECT_EQ(b->dim.x1, 200.f - w / 2.f);
    EXPECT_EQ(b->dim.y2, 100.f + h / 2.f);
    b->draw(0, 0);
    auto t = texts();
    ASSERT_EQ(t.size(), 5u);
    // The text position uses whole-number halves, while the button's edges above use exact ones.
    // For a width of 37 the edge is at 181.5 but the text starts at 200 - 18 = 182.
    const float tx = static_cast<float>(200 - w / 2), ty = static_cast<float>(100 - h / 2);
    const float ox[4] = {-1, 1, -1, 1}, oy[4] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(t[i].x, tx + ox[i]);
        EXPECT_EQ(t[i].y, ty + oy[i]);
        EXPECT_EQ(t[i].state.r, 0);
    }
    EXPECT_EQ(t[4].x, tx);
    EXPECT_EQ(t[4].state.r, 250);
    newFrame();
    auto plain = textButton(U"t", U"Play", font_, 200, 100, std::nullopt, std::nullopt, 1, 1);
    plain->draw(0, 0);
    // Without an outline colour the four copies are left out and a single drawing remains.
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0].state.g, 255);  // no colour: white
}

TEST_F(TextButtonTest, TextButtonZoomsAndSnapsWhenHeld) {
    auto b = textButton(U"t", U"Play", font_, 200, 100, TRGB(), TRGB(0, 0, 0), 1, 1);
    hover(*b);
    b->update(0, 0);
    b->update(0, 0);
    EXPECT_FLOAT_EQ(b->_buttonScale, 1.1f);
    // Here the mouse button is held, not freshly pressed, and the scale still snaps to 1.0 before
    // growing one step.
    hover(*b, 0, 1);
    b->update(0, 0);
    EXPECT_FLOAT_EQ(b->_buttonScale, 1.05f);
}

TEST_F(TextButtonTest, WaveSkipsBlanksAndRestarts) {
    auto b = specTextButton1(U"w", U"a b", font_, 200, 100, TRGB(), std::nullopt, 1, 1);
    plat::setFont(font_);
    const float wa = static_cast<float>(plat::textWidth(U"a")),
                wb = static_cast<float>(plat::textWidth(U"b")),
                wbl = static_cast<float>(plat::textWidth(U" "));
    EXPECT_FLOAT_EQ(b->dim.w, wa + wbl + wb + 9.f);
    // The bottom edge lies on the given y, unlike the plain text button, which is centred on it.
    EXPECT_EQ(b->dim.y2, 100.f);
    hover(*b);
    std::vector<int> enlarged;
    bool sawNone = false;
    // The wave moves 0.08 per update at delta 1, so 60 updates cover 4.8 positions, enough to pass
    // the three characters and start over.
    for (int i = 0; i < 60; ++i) {
        b->update(0, 0);
        int big = -1;
        for (int k = 0; k < 3; ++k)
            if (b->_textScale[static_cast<std::size_t>(k)] != 1.f) big = k;
        if (big == 1) ADD_FAILURE() << "the blank was enlarged";
        if (big < 0) sawNone = true;
        // A letter stays enlarged for several updates, so it is noted only when it differs from
        // the last one noted.
        if (big >= 0 && (enlarged.empty() || enlarged.back() != big)) enlarged.push_back(big);
    }
    EXPECT_TRUE(sawNone);  // the pause after the last letter
    ASSERT_GE(enlarged.size(), 3u);
    EXPECT_EQ(enlarged[0], 0);
    EXPECT_EQ(enlarged[1], 2);
    EXPECT_EQ(enlarged[2], 0);  // restarted from the first letter
    // The scale curve: 1 + t*2 below the middle, 2.5 at it, 1.5 - (t-0.5)*2 above.
    b->_chrN = 0.f;
    setMouse(0, 0);
    b->update(0, 0);
    // Without hovering the wave does not advance, and the scales return to 1.
    EXPECT_EQ(b->_chrN, 0.f);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(b->_textScale[static_cast<std::size_t>(k)], 1.f);
    hover(*b);
    // The step is 0.08 * delta, so 0.08 * 6.25 lands exactly on the middle of the first letter.
    delta = 6.25f;  // t = 0.5 exactly
    b->update(0, 0);
    EXPECT_FLOAT_EQ(b->_textScale[0], 2.5f);
    delta = 1.f;
    b->update(0, 0);
    // One more step gives t = 0.58, hence 1.5 - 0.08 * 2 = 1.34.
    EXPECT_FLOAT_EQ(b->_textScale[0], 1.5f - 0.08f * 2.f);
}

TEST_F(TextButtonTest, WaveDrawsEachLetterCentredAndLongTextsStaySafe) {
    auto b = specTextButton1(U"w", U"ab", font_, 200, 100, TRGB(), TRGB(0, 0, 0), 1, 1);
    b->draw(0, 0);
    EXPECT_EQ(texts().size(), 10u);  // five drawings of two letters
    UString longText(450, U'x');
    auto l = specTextButton1(U"l", longText, font_, 200, 100, TRGB(), std::nullopt, 1, 1);
    hover(*l);
    // Starts the wave far into the 450 letters. There is no expectation afterwards: updating and
    // drawing must just get through without leaving the arrays.
    l->_chrN = 300.f;
    for (int i = 0; i < 5; ++i) l->update(0, 0);
    l->draw(0, 0);
}

}  // namespace
