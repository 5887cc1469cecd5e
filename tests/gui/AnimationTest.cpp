// Animation widgets: schema grammar, frame stepping, loop rules, drawing, and the animation table
// of buttons.
#include <gtest/gtest.h>

#include <vector>

#include "GuiFixture.h"
#include "gui/TPLXAnimation.h"

using namespace guitest;

namespace {

// Drives animations through a clock the test sets, and reads back what was drawn. The fixture
// paints one blue strip of 40 by 10 pixels, and anim() builds an animation over it from a schema
// text. step() then advances the clock, updates, opens a new frame, draws, and reports the cell of
// the first recorded picture. Most expectations are therefore lists of cells, backed by checks of
// the parsed fields and the recorded messages. Here a frame word is the cell number itself,
// counted from 0.
class AnimationTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        plat::headless::setClock(1000);
        strip_ = writePng("s.png", solid(40, 10, rgba(0, 0, 255)));
    }
    // The fractional position is deliberate: HeadWordsInAnyOrder expects it to end up as 3 and 4.
    std::shared_ptr<TPLXAnimation> anim(const UString& schema) {
        return createAnimation(U"a", strip_, schema, 3.7f, 4.2f, 1, 1);
    }
    // Steps the clock past the next frame time and returns the drawn cell (-1: nothing).
    int step(TPLXAnimation& a, int ms) {
        plat::headless::advanceClock(ms);
        a.update(0, 0);
        // Opening the frame before drawing leaves only this draw in images(); otherwise im[0]
        // could be a picture from an earlier step.
        newFrame();
        a.draw(0, 0);
        const auto im = images();
        return im.empty() ? -1 : im[0].frame;
    }
    UString strip_;
};

// Frames step at their interval just as well where the int clock wraps.
TEST_F(AnimationTest, FramesStepAcrossTheClockWrap) {
    // The animation must be created after the clock is set, so that its first frame time is based
    // on the tested start.
    const auto cellsFrom = [this](std::int64_t start) {
        plat::headless::setClock(start);
        auto a = anim(U"[NORMAL 100 LOOP] 1 2 3");
        std::vector<int> cells;
        for (int i = 0; i < 8; ++i) cells.push_back(step(*a, 60));
        return cells;
    };
    // The first start lies 150 ms before 2^31, so the third 60 ms step (180 ms) crosses the limit.
    // The run from 1000 serves as the reference, whatever its exact cells are.
    EXPECT_EQ(cellsFrom((std::int64_t{1} << 31) - 150), cellsFrom(1000));
}

TEST_F(AnimationTest, HeadWordsInAnyOrder) {
    for (const char32_t* s : {U"[LOOP NORMAL 80] 1", U"[80 normal loop] 1"}) {
        auto a = anim(s);
        ASSERT_TRUE(a->aktAnim) << u8(s);
        EXPECT_EQ(a->aktAnim->id, U"NORMAL");
        EXPECT_EQ(a->aktAnim->interwal, 80);
        EXPECT_EQ(a->aktAnim->loop, 1);
    }
    // With two numbers in one head the later one wins.
    EXPECT_EQ(anim(U"[NORMAL 80 90] 1")->aktAnim->interwal, 90);
    auto two = anim(U"[NORMAL 10] 1 [NORMAL 20] 2 3");
    EXPECT_EQ(two->aktAnim, two->animsList[1]);  // the later NORMAL plays
    EXPECT_EQ(two->dim.x, 3.f);
    EXPECT_EQ(two->dim.y, 4.f);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(AnimationTest, DistinctFrameWordsCutTheStrip) {
    // The distinct words are "1", "01" and "2", so the 40 pixel strip is cut into 3 cells of 40 /
    // 3 = 13 pixels. Distinctness goes by spelling, not by value.
    auto a = anim(U"[NORMAL] 1 01 2 1");
    EXPECT_EQ(a->allFrames, 3);
    EXPECT_EQ(plat::imageWidth(a->gfx), 13);
    EXPECT_EQ(a->aktAnim->frame[0], 1);
    EXPECT_EQ(a->aktAnim->frame[1], 1);  // "1" and "01" select the same cell
    EXPECT_EQ(a->aktAnim->maxFrames, 4);
}

TEST_F(AnimationTest, LoopingSingleFrameAlternatesWithNothing) {
    // The frame words of OTHER count too: 1, 2 and 3 cut the strip into three cells although
    // NORMAL lists one frame.
    auto a = anim(U"[NORMAL 100 LOOP] 2 [OTHER] 1 2 3");
    a->draw(0, 0);
    EXPECT_TRUE(images().empty());  // position 0 is never drawn
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) seen.push_back(step(*a, 101));
    // f0 itself is never shown: the unlisted entry after it (cell 0), then nothing, alternately.
    EXPECT_EQ(seen, (std::vector<int>{0, -1, 0, -1}));
}

TEST_F(AnimationTest, NonLoopingStopsOnTheEntryAfterTheLast) {
    auto a = anim(U"[NORMAL 50] 3 1 2");
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) seen.push_back(step(*a, 51));
    // Position 0 (cell 3) is passed without being drawn, then come 1 and 2, and the unlisted
    // entry, cell 0, stays for good.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 0, 0}));
    EXPECT_EQ(a->_wykonano, 1);
    // The lower-case name still finds NORMAL, and playing it again clears both the finished mark
    // and the position.
    a->playAnim(U"normal");
    EXPECT_EQ(a->_wykonano, 0);
    EXPECT_EQ(a->_frame, 0);
}

TEST_F(AnimationTest, IntervalZeroStepsEveryFrameWhileTheClockRuns) {
    auto a = anim(U"[NORMAL LOOP] 0 1 2");
    EXPECT_EQ(step(*a, 1), 1);
    EXPECT_EQ(step(*a, 1), 2);
    EXPECT_EQ(step(*a, 1), 0);   // the unlisted entry after the last frame
    EXPECT_EQ(step(*a, 1), -1);  // looped back to position 0
    EXPECT_EQ(step(*a, 1), 1);
}

TEST_F(AnimationTest, SchemaMessages) {
    struct Case {
        const char32_t* schema;
        std::vector<UString> boxes;
    };
    const std::vector<Case> cases = {
        {U"NORMAL 1 2",
         {U" >> BLAD! << : Nieprawidlowa definicja schematu : NORMAL 1 2",
          U" >> BLAD! << : Schemat :NORMAL 1 2 - nie uwzglednil animacji NORMAL!"}},
        {U"[OVER] 1", {U" >> BLAD! << : Schemat :[OVER] 1 - nie uwzglednil animacji NORMAL!"}},
        {U"",
         {U" >> BLAD! << : Nieprawidlowa definicja schematu : ",
          U" >> BLAD! << : Schemat : - nie uwzglednil animacji NORMAL!"}},
    };
    for (const auto& c : cases) {
        // Clearing the records keeps the boxes of the previous case out of this comparison.
        plat::headless::clearRecords();
        auto a = anim(c.schema);
        EXPECT_EQ(boxes(), c.boxes) << u8(c.schema);
        EXPECT_EQ(a->aktAnim, nullptr);
        // With no current animation both calls must simply return; reaching the next case is the
        // check.
        a->update(0, 0);
        a->draw(0, 0);
    }
    plat::headless::clearRecords();
    auto a = anim(U"[NORMAL] 1");
    a->playAnim(U"missing");
    a->playAnim(U"");
    EXPECT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[0], U" >> BLAD! << : Animacja ktora chcesz wyswietlic, nie istnieje!");
    EXPECT_EQ(a->aktAnim->id, U"NORMAL");  // keeps playing what it played
}

TEST_F(AnimationTest, OversizedAndFramelessSchemasStayInsideTheirArrays) {
    UString body;
    // The words cycle through 1 to 4, so the strip gets four cells while the list is far longer
    // than the 99 entries kept.
    for (int i = 0; i < 250; ++i) body += U" " + plat::intToText(i % 4 + 1);
    auto a = anim(U"[NORMAL LOOP]" + body);
    EXPECT_EQ(a->aktAnim->maxFrames, 99);
    ASSERT_FALSE(plat::headless::printedLines().empty());
    EXPECT_EQ(plat::headless::printedLines().back(), U" >> BLAD! << : Za dluga lista klatek (najwyzej 99) : NORMAL");
    for (int i = 0; i < 230; ++i) {
        const int cell = step(*a, 1);
        // Valid cells are 0 to 3, yet word 4 names cell 4, so a step must give either a valid cell
        // or nothing. The 230 steps pass the end of the 99 entries twice.
        EXPECT_TRUE(cell >= -1 && cell < 4);
    }
    auto none = anim(U"[NORMAL 10]");
    EXPECT_EQ(none->allFrames, 0);
    EXPECT_EQ(none->gfx, nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(step(*none, 11), -1);
    // The interval does not fit a 32-bit int, and both frame words lie outside the strip; nothing
    // may be drawn.
    auto huge = anim(U"[NORMAL 99999999999] -5 7000");
    EXPECT_EQ(step(*huge, 1), -1);
}

TEST_F(AnimationTest, AnimDataNames) {
    TAnimData d;
    EXPECT_EQ(d.dodajNazwe(U"walk"), 0);
    EXPECT_EQ(d.dodajNazwe(U"RUN"), 1);
    EXPECT_EQ(d.dodajNazwe(U"Walk"), 0);  // already present, in another case
    EXPECT_EQ(d.anims, 2);
    EXPECT_EQ(d.getAnimByName(U"run"), 1);
    EXPECT_TRUE(boxes().empty());
    // An unknown name also returns 0, the index of the first name, so only the box tells the two
    // apart.
    EXPECT_EQ(d.getAnimByName(U"fly"), 0);
    EXPECT_EQ(boxes().back(),
              U" >> BLAD! << : Podanej nazwy animacji nie ma na liscie animacji obiektu! Nazwa :fly");
    // Two names exist already, and these eight fill the table to its limit of 10.
    for (int i = 2; i < 10; ++i) d.dodajNazwe(U"n" + plat::intToText(i));
    EXPECT_EQ(d.dodajNazwe(U"eleventh"), 0);
    EXPECT_EQ(boxes().back(), U" >> BLAD! << : Nie mozna dodac wiecej niz 10 animacji!");
    d.frameN[1][0] = 9;
    d.maxFrames[1] = 1;
    d.frameN[3][5] = 50;  // beyond that row's count: not counted
    // The result is the highest counted frame number, 9, not the number of entries, which is 1.
    EXPECT_EQ(d.liczbaKlatek(), 9);
}

}  // namespace
