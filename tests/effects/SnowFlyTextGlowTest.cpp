// Snow flakes (depth, fall, fade, layers), fly texts (flights, sparks, drawing rules) and the
// glow's four pictures.
#include <cmath>

#include "EffectsFixture.h"
#include "framework/Poswiata.h"
#include "gui/TText.h"
#include "platform/Draw.h"

namespace {

using fx::Effects;

// Drives the snow, the fly texts and the glow frame by frame and checks the positions, brightness
// and draw commands that come out. Flakes and fly texts enter shared lists when they are created,
// and the update and draw walkers go over those lists, so a test can look at one object directly
// or at the whole list. Pictures are checked through the commands gathered by fx::imagesDrawnBy,
// texts through a font that records its calls. Delayed flights need the clock moved with advance,
// and random values are checked by seeding again and repeating the draws.
TEST_F(Effects, FlakeDepthIsClampedAndSplitsTheLayers) {
    fx::writePng(res + "gfx/particles/snow1.png");
    loadSnowFlakes();
    EXPECT_FALSE(TSnow::img[0]);
    ASSERT_TRUE(TSnow::img[1]);
    // Depths under 25 are raised to 25 and depths over 130 lowered to 130. The close layer ends at
    // z 40, so 40 and 41 test both sides of the border.
    struct Case {
        int depth, z;
        bool close;
    } cases[] = {{10, 25, true}, {25, 25, true}, {40, 40, true}, {41, 41, false}, {200, 130, false}};
    for (const auto& c : cases) {
        // A new list for each case leaves exactly one flake to draw, which is what makes the
        // counts of 1 and 0 below meaningful.
        snowFlakes = std::make_unique<TSnowList>();
        auto f = createSnowFlake(100, 0, c.depth, 500);
        EXPECT_EQ(f->z, static_cast<float>(c.z)) << c.depth;
        EXPECT_TRUE(snowFlakes->contains(f));
        f->update();
        const auto close = fx::imagesDrawnBy([] { _drawSnowClose(); });
        const auto far = fx::imagesDrawnBy([] { _drawSnowFar(); });
        EXPECT_EQ(close.size(), c.close ? 1u : 0u) << c.depth;
        EXPECT_EQ(far.size(), c.close ? 0u : 1u) << c.depth;
        const auto all = fx::imagesDrawnBy([] { _drawSnow(); });
        ASSERT_EQ(all.size(), 1u);
        EXPECT_TRUE(fx::endsWith(all[0].picture, "snow1.png"));  // every flake shows picture 1
        EXPECT_EQ(all[0].state.blend, 4);
        // Brightness falls with depth: 0.7 x 20 / 25 = 0.56 at z 25, but about 0.108 at z 130. The
        // end height of 500 is still far off, so no dimming is mixed in.
        EXPECT_FLOAT_EQ(all[0].state.alpha, 0.7f * 20.f / c.z);
        EXPECT_EQ(plat::getBlend(), 3);  // the walkers reset the state
        EXPECT_FLOAT_EQ(plat::getAlpha(), 1.f);
        EXPECT_FLOAT_EQ(plat::getRotation(), 0.f);
    }
}

TEST_F(Effects, FlakeDrawsSwayThenSpinInOrder) {
    plat::seedRnd(99);
    auto f = createSnowFlake(0, 0, 25, 500);
    // Seeding again replays the same random numbers, so the exact comparisons hold only while
    // creation draws the sway first, from -2 to 2, and the spin second, from -1 to 1.
    plat::seedRnd(99);
    const float lax = static_cast<float>(plat::rnd(-2.0, 2.0));
    const float rs = static_cast<float>(plat::rnd(-1.0, 1.0));
    EXPECT_EQ(f->lax, lax);
    EXPECT_EQ(f->rSpeed, rs);
    EXPECT_EQ(f->n, 1);
}

// A flake falls 25 / depth units per frame and loses brightness in proportion over the last 100
// units before its end height.
TEST_F(Effects, FlakeFallsByDepthDimsNearItsEndAndLeavesDuringTheWalk) {
    auto nearOne = createSnowFlake(100, 0, 25, 1000);  // 1 unit per frame
    auto farOne = createSnowFlake(100, 0, 100, 1000);  // 0.25 per frame
    auto low = createSnowFlake(100, 450, 25, 500);     // 50 above its end: half bright
    _updateSnow();
    EXPECT_FLOAT_EQ(nearOne->y, 1.f);
    EXPECT_FLOAT_EQ(farOne->y, 0.25f);
    EXPECT_FLOAT_EQ(nearOne->a, 0.7f * 20.f / 25.f);
    // After one frame y is 451, so 49 of the last 100 units remain: 0.49 x 0.56 = 0.2744.
    EXPECT_NEAR(low->a, (500 - 451) / 100.f * 0.7f * 20.f / 25.f, 1e-5);
    // Starts at 1 because one update has already run. From 450 to 500 at 1 unit per frame takes 50
    // updates; the limit of 100 keeps a flake that never leaves from hanging the test.
    int frames = 1;
    while (snowFlakes->contains(low) && frames < 100) {
        _updateSnow();
        ++frames;
    }
    EXPECT_EQ(frames, 50);  // ends when y reaches its end height
    EXPECT_TRUE(snowFlakes->contains(nearOne));
    EXPECT_TRUE(snowFlakes->contains(farOne));
    EXPECT_FLOAT_EQ(nearOne->y, 50.f);  // the walk went on past the removed flake
    EXPECT_FLOAT_EQ(farOne->y, 12.5f);
}

// Records what the fly texts ask the font to draw.
class RecordingFont : public TBMFont {
public:
    // Alignment, alpha, scale and rotation are copied at the moment of the call, because later
    // drawing may change the shared state.
    struct Call {
        UString text;
        int x, y, align;
        float alpha, sx, rot;
    };
    std::vector<Call> calls;
    void MyDrawText(const UString& text, int x, int y) override {
        float sx, sy;
        plat::getScale(sx, sy);
        calls.push_back({text, x, y, align, plat::getAlpha(), sx, plat::getRotation()});
    }
    // A fixed 7 units per character makes text widths predictable without a real font.
    int MyTextWidth(const UString& text) override { return 7 * static_cast<int>(text.size()); }
};

TEST_F(Effects, FlyTextFliesOutWaitsAndFliesBack) {
    auto font = std::make_shared<RecordingFont>();
    // Alignment and spacing start at values the drawing must replace, so the later checks for 1
    // and 0 cannot pass by accident.
    font->align = 2;
    font->hSpacing = 5;
    auto ft = createFlyText(U"A", font);
    ASSERT_TRUE(flyTexts->contains(ft));
    ft->_rgb = createRGB(200, 100, 0);
    ft->start(100, 500, 300, 100, 100, 100, 200);
    EXPECT_EQ(ft->state, U"START");
    EXPECT_EQ(ft->px2, 300.f);

    ft->update();
    ft->draw();
    EXPECT_EQ(ft->per, 0.f);  // waits for its start time, not drawn
    EXPECT_TRUE(font->calls.empty());
    EXPECT_EQ(particlesList->count(), 0);

    // Brings the clock to the start time given as 200 above; until then updates leave the progress
    // at 0.
    advance(200);
    int out = 0;
    while (ft->state == U"START" && out < 200) {
        ft->update();
        ++out;
    }
    EXPECT_GE(out, 50);  // 0.02 per frame in single precision
    EXPECT_LE(out, 51);
    EXPECT_EQ(ft->state, U"END");
    EXPECT_FLOAT_EQ(ft->x, 300.f);
    EXPECT_FLOAT_EQ(ft->y, 100.f);
    // The update that arrives sheds a spark as well, so the count equals the number of updates
    // made in the START state.
    EXPECT_EQ(particlesList->count(), out);  // one sinking spark per update
    particlesList->forEach([](const std::shared_ptr<TParticle>& p) {
        EXPECT_GE(p->ay, 0.3f);
        EXPECT_LE(std::fabs(p->ax), 0.1f);
        EXPECT_TRUE(p->n == 2 || p->n == 3);
    });
    ft->update();  // arrived: no sparks
    EXPECT_EQ(particlesList->count(), out);

    ft->draw();
    ASSERT_EQ(font->calls.size(), 1u);
    EXPECT_EQ(font->calls[0].x, 300);
    EXPECT_EQ(font->calls[0].align, 1);  // centred
    EXPECT_EQ(font->hSpacing, 0);
    EXPECT_FLOAT_EQ(font->calls[0].alpha, 1.f);
    EXPECT_FLOAT_EQ(font->calls[0].sx, 1.f);
    // The drawing leaves its colour set, so the green part of the fly text's own 200, 100, 0 can
    // be read back here.
    int r, g, b;
    plat::getColor(r, g, b);
    EXPECT_EQ(g, 100);

    // After a finished flight the return begins with progress 0 and the two ends exchanged, and it
    // waits 100 before moving.
    ft->getBack(100);
    EXPECT_EQ(ft->state, U"BACK");
    EXPECT_EQ(ft->per, 0.f);
    EXPECT_EQ(ft->x1, 300.f);
    EXPECT_EQ(ft->x2, 100.f);
    ft->draw();  // a waiting return is drawn as it stands
    EXPECT_EQ(font->calls.size(), 2u);
    EXPECT_FLOAT_EQ(font->calls[1].alpha, 1.f);
    advance(100);
    int back = 0;
    // The return advances 0.03 per frame, faster than the way out: 33 steps give about 0.99 and
    // the 34th passes 1. The text then takes itself off the list.
    while (flyTexts->contains(ft) && back < 200) {
        ft->update();
        ++back;
    }
    EXPECT_GE(back, 33);
    EXPECT_LE(back, 34);
    EXPECT_EQ(ft->state, U"");
    EXPECT_FLOAT_EQ(ft->x, 100.f);
    ft->draw();
    EXPECT_EQ(font->calls.size(), 2u);  // finished: nothing drawn
}

TEST_F(Effects, FlyTextReturnBegunMidFlightKeepsItsProgress) {
    auto font = std::make_shared<RecordingFont>();
    auto ft = createFlyText(U"B", font);
    ft->start(0, 0, 100, 0, 50, 0, 0);
    for (int k = 0; k < 10; ++k) ft->update();
    EXPECT_FLOAT_EQ(ft->per, 0.2f);
    ft->getBack(0);
    EXPECT_FLOAT_EQ(ft->per, 0.2f);
    ft->update();
    // One return step lifts the progress from 0.2 to 0.23, measured from the outward end at 100,
    // so x becomes 77. Alpha is 1 - 0.23 = 0.77 and the rotation 277.2 degrees.
    EXPECT_NEAR(ft->x, 100 - 100 * 0.23f, 0.01f);  // jumps onto the return curve
    ft->draw();
    ASSERT_EQ(font->calls.size(), 1u);
    EXPECT_NEAR(font->calls[0].alpha, 0.77f, 1e-5);  // drawn by the return rules
    EXPECT_NEAR(font->calls[0].rot, 0.77f * 360.f, 1e-3);
    // Twice: the same return path again, from the outward end.
    ft->getBack(0);
    // The second call must not exchange the ends again, or the text would fly outward in the BACK
    // state.
    EXPECT_EQ(ft->x1, 100.f);
    EXPECT_EQ(ft->x2, 0.f);
}

TEST_F(Effects, FlyTextsFinishingDuringTheWalkLeaveTheOthersGoing) {
    auto font = std::make_shared<RecordingFont>();
    std::vector<std::shared_ptr<TFlyText>> texts;
    for (int k = 0; k < 5; ++k) {
        auto ft = createFlyText(U"x", font);
        ft->start(0, 0, 10, 0, 5, 0, 0);
        // Full progress makes getBack start the return from 0. Were it kept, the even texts would
        // also finish at the next update.
        ft->per = 1.f;
        ft->getBack(0);
        if (k % 2 == 1) ft->per = 0.99f;  // these finish at the next update
        texts.push_back(ft);
    }
    _updateFlyTexts();
    EXPECT_EQ(flyTexts->count(), 3);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(flyTexts->contains(texts[k]), k % 2 == 0) << k;
    // Progress above 0 proves that the walk reached each survivor, including those listed after a
    // removed text.
    for (int k : {0, 2, 4}) EXPECT_GT(texts[k]->per, 0.f);
    font->calls.clear();
    _drawFlyTexts();
    EXPECT_EQ(font->calls.size(), 3u);
    // A return needs at most 34 updates, so 40 are enough to empty the list.
    for (int k = 0; k < 40; ++k) _updateFlyTexts();
    EXPECT_EQ(flyTexts->count(), 0);
}

TEST_F(Effects, FlyTextShedsSparksAlsoWhenParticlesAreOff) {
    draw_particles = 0;
    auto ft = createFlyText(U"C", std::make_shared<RecordingFont>());
    ft->start(0, 0, 10, 10, 0, 10, 0);
    for (int k = 0; k < 5; ++k) ft->update();  // the sparks are made but listed nowhere
    EXPECT_EQ(particlesList->count(), 0);
    // Five steps of 0.02: the flight goes on although its sparks are not listed.
    EXPECT_FLOAT_EQ(ft->per, 0.1f);
    // A fly text without a font draws nothing and does not fail.
    ft->font = nullptr;
    ft->draw();
    // With no font there is no width to measure, so the given x comes back unchanged.
    EXPECT_EQ(TFlyText::textEnd(U"abc", 10, 0, nullptr, 1), 10);
    RecordingFont f;
    // Three characters are 21 wide and integer division halves that to 10, giving 20.
    EXPECT_EQ(TFlyText::textEnd(U"abc", 10, 0, &f, 0), 10 + 21 / 2);
    EXPECT_EQ(f.align, 0);
}

TEST_F(Effects, GlowDrawsFourCounterRotatingPicturesAndResetsTheState) {
    fx::writePng(res + "gfx/effects/volum04.png", 20, 20);
    fx::writePng(res + "gfx/effects/volum05.png", 20, 20);
    Poswiata::setup();
    ASSERT_TRUE(Poswiata::img[0]);
    // The handle of a 20 pixel picture lies at 10, its middle, so the glow turns about its own
    // centre.
    EXPECT_FLOAT_EQ(plat::handleX(Poswiata::img[1]), 10.f);
    // A dark colour is set first to show that the glow chooses its own; the red part must be 255
    // in each command.
    plat::setColor(9, 9, 9);
    const auto cmds = fx::imagesDrawnBy([] { Poswiata::draw(50, 60, 30, 1); });
    ASSERT_EQ(cmds.size(), 4u);
    // The first pair turns by the given angle in opposite directions, the second pair by half of
    // it.
    const float rots[] = {30, -30, 15, -15};
    const char* pics[] = {"volum04.png", "volum05.png", "volum04.png", "volum05.png"};
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(fx::endsWith(cmds[k].picture, pics[k]));
        EXPECT_FLOAT_EQ(cmds[k].state.rotation, rots[k]);
        EXPECT_FLOAT_EQ(cmds[k].state.alpha, 0.5f);
        EXPECT_FLOAT_EQ(cmds[k].state.sx, 0.4f);
        EXPECT_EQ(cmds[k].state.blend, 4);
        EXPECT_EQ(cmds[k].state.r, 255);
        EXPECT_FLOAT_EQ(cmds[k].x, 50.f);
    }
    EXPECT_EQ(plat::getBlend(), 3);
    EXPECT_FLOAT_EQ(plat::getAlpha(), 1.f);
    EXPECT_FLOAT_EQ(plat::getRotation(), 0.f);
    // Missing pictures: nothing drawn, no failure.
    Poswiata::img.fill(nullptr);
    EXPECT_TRUE(fx::imagesDrawnBy([] { Poswiata::draw(0, 0, 0, 1); }).empty());
}

}  // namespace
