// The logo intro: each stage's length on its own clock, the letters' fall and two-hop bounce,
// the partner-screen stages, and the runner: skip keys, the title music and its volume.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "framework/Folders.h"
#include "screen/TOptions.h"
#include "frontend/FrontendEnv.h"
#include "frontend/TLogoGO.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/Picture.h"

namespace {

using fetest::DrawCmd;
namespace fs = std::filesystem;
namespace hl = plat::headless;

// Drives a TLogoGO by hand, one Draw at a time. Two measures run side by side: stage times follow
// the clock the test advances, while the fades move by a fixed step per call because the base
// fixture holds delta at 1. That is why some stages are checked in milliseconds and others in
// calls.
class LogoIntro : public fetest::Frontend {
protected:
    // One Draw after the clock has moved on by ms; the commands it drew.
    static std::vector<DrawCmd> drawAfter(TLogoGO& l, int ms, int* result = nullptr) {
        hl::advanceClock(ms);
        // Nothing here flips between draws, so the current frame keeps growing. Remembering its
        // size first lets the return value hold only what this one Draw added.
        const std::size_t from = hl::currentFrame().size();
        const int r = l.Draw();
        if (result) *result = r;
        const auto& f = hl::currentFrame();
        return {f.begin() + static_cast<std::ptrdiff_t>(from), f.end()};
    }
    // Draws in steps of ms until the stage changes; the stage time of its last call, or the
    // number of calls when count is set.
    static int runStage(TLogoGO& l, int ms, bool count = false) {
        const int s = l.stage;
        for (int calls = 1; calls < 10000; ++calls) {
            // Taken before the draw, from the stage's own start time, since the timer may be
            // restarted when the stage changes. Adding ms gives the time the coming call will see:
            // 500 ms already gone and a step of 10 make 510.
            const int t = plat::millisecs() - l.timer.time + ms;
            drawAfter(l, ms);
            if (l.stage != s) return count ? calls : t;
        }
        // Reached only after 9999 calls in the same stage, so a stuck stage fails the test instead
        // of hanging it.
        ADD_FAILURE() << "stage " << s << " never ended";
        return -1;
    }
    // Finds a drawn image by the end of its path. When several match, the last one drawn wins. The
    // result points into cmds, so the caller must keep that vector alive in a variable; null means
    // no match.
    static const DrawCmd* picture(const std::vector<DrawCmd>& cmds, const std::string& tail) {
        const DrawCmd* found = nullptr;
        for (const auto& c : cmds)
            if (c.kind == DrawCmd::Image && c.picture.size() >= tail.size() &&
                c.picture.compare(c.picture.size() - tail.size(), tail.size(), tail) == 0)
                found = &c;
        return found;
    }
    static std::string partnerPath() { return plat::toUtf8(bDir) + "gfx/partnerScreen.jpg"; }
};

TEST_F(LogoIntro, StagesFollowEachOtherForTheirTimesAndTheEndComesThreeFramesAfterTheFadeToBlack) {
    // The partner stages depend on this file being there when TLogoGO is constructed, so the
    // expectations below hold only without it.
    ASSERT_FALSE(fs::exists(partnerPath()));
    TLogoGO l;
    EXPECT_EQ(l.showPartnerLogo, 0);
    EXPECT_EQ(l.stage, -1);
    for (const auto& p : l.tolvaro) EXPECT_TRUE(p);
    EXPECT_EQ(l.tolvaro[1], l.tolvaro[6]) << "the repeated letter shares its picture";
    EXPECT_TRUE(l.bmpBigRect && l.bmpCircle && l.bmpFrame && l.bmpGames);

    // The black cover fades out at 0.05 a frame.
    EXPECT_EQ(runStage(l, 10, true), 20);
    EXPECT_EQ(l.a, 0.f);
    // Stage times at a 10 ms step: each ends in the first call past its limit.
    const std::pair<int, int> times[] = {{0, 510},  {1, 510},  {2, 810}, {3, 1410},
                                         {4, 1680}, {5, 1660}, {6, 510}, {7, 1010}};
    for (auto [stage, t] : times) {
        ASSERT_EQ(l.stage, stage);
        EXPECT_EQ(runStage(l, 10), t) << "stage " << stage;
    }
    ASSERT_EQ(l.stage, 8);
    int r = 0, r8 = 0;
    EXPECT_EQ(runStage(l, 10, true), 20) << "the fade to black";
    EXPECT_GE(l.a, 1.f);
    int cr, cg, cb;
    plat::getClsColor(cr, cg, cb);
    EXPECT_EQ(cr + cg + cb, 0);
    // Three more calls follow the fade: the first leaves stage 9, the second leaves stage 10, and
    // the third, in stage 11, is the first to return 1.
    drawAfter(l, 10, &r8);
    EXPECT_EQ(l.stage, 10);
    drawAfter(l, 10, &r);
    EXPECT_EQ(l.stage, 11);
    EXPECT_EQ(r8 + r, 0);
    const auto last = drawAfter(l, 10, &r);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(l.stage, 11);
    EXPECT_TRUE(last.empty()) << "nothing is drawn without a partner screen";
}

TEST_F(LogoIntro, LettersFallOneUnitAMillisecondThenHopTwiceAndRestAndNeverFallAgain) {
    TLogoGO l;
    // Enters the letter stage directly. The cover is made fully clear and the timer restarted, so
    // t in the loop below equals the stage time.
    l.stage = 4;
    l.a = 0;
    l.timer.reset();
    std::map<int, int> tY, aY;  // stage time -> y of the first / the third letter
    // The stage is expected to end at 1680, so the 1700 limit only bounds the loop if it does not.
    for (int t = 10; t <= 1700 && l.stage == 4; t += 10) {
        const auto cmds = drawAfter(l, 10);
        if (const DrawCmd* c = picture(cmds, "gfx/logo/t.png")) tY[t] = static_cast<int>(c->y);
        if (const DrawCmd* c = picture(cmds, "gfx/logo/l.png")) aY[t] = static_cast<int>(c->y);
    }
    EXPECT_EQ(l.stage, 5);
    EXPECT_EQ(tY[100], 0);
    EXPECT_EQ(tY[300], 200) << "not yet below its rest";
    // lastTimer holds the stage time of the landing. The first letter is at t - 100, so at 300 it
    // is exactly at 200 and still falling; at 310 it would be at 210, past its rest, and is put
    // back to 200. Each hop then takes about 540 ms, with tops near 310 + 270 and 310 + 810.
    EXPECT_EQ(l.lastTimer[0], 310);
    EXPECT_EQ(tY[310], 200) << "landed";
    EXPECT_EQ(tY[580], 174) << "top of the first hop: 26 up";
    EXPECT_EQ(tY[850], 200) << "between the hops";
    EXPECT_EQ(tY[1120], 183) << "top of the second hop: 17 up";
    EXPECT_EQ(tY[1400], 200);
    EXPECT_EQ(aY[500], 117) << "the third letter starts about 383 ms late";
    EXPECT_EQ(l.lastTimer[1], 410);
    // At t - 383 the third letter is at 197 at 580 and would be at 207 at 590, so 590 is its
    // landing.
    EXPECT_EQ(l.lastTimer[2], 590);

    // Stage 5: the first three rest where they are; the last letter drops first.
    const auto first = drawAfter(l, 10);
    const DrawCmd* t = picture(first, "gfx/logo/t.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->y, 200);
    EXPECT_EQ(t->x, l.xpos[0]);
    // An unchanged landing time shows that the new stage did not start this letter's fall again.
    EXPECT_EQ(l.lastTimer[0], 310);
    while (l.stage == 5) drawAfter(l, 10);
    EXPECT_EQ(l.lastTimer[6], 310);
    EXPECT_EQ(l.lastTimer[5], 360);
    EXPECT_EQ(l.lastTimer[4], 450);
    EXPECT_EQ(l.lastTimer[3], 570);
}

TEST_F(LogoIntro, TheLettersRestSideBySideOnOneLineAsAWordCentredOnTheScreen) {
    TLogoGO l;
    l.stage = 7;
    l.timer.reset();
    const auto cmds = drawAfter(l, 10);
    // The letter pictures are the logo's one-letter file names.
    std::vector<const DrawCmd*> letters;
    for (const auto& c : cmds) {
        const auto slash = c.picture.rfind('/');
        // Counted from the slash, a one-letter name such as /t.png is 6 characters long, which
        // leaves out the other logo pictures. The folder test comes first, so slash is a real
        // position when it is subtracted.
        if (c.kind == DrawCmd::Image && c.picture.find("gfx/logo/") != std::string::npos &&
            c.picture.size() - slash == 6)
            letters.push_back(&c);
    }
    ASSERT_EQ(letters.size(), 7u);
    // Running right edge of the word: each letter must start at the previous x plus the previous
    // picture's width.
    int end = static_cast<int>(letters[0]->x);
    for (std::size_t j = 0; j < 7; ++j) {
        EXPECT_EQ(letters[j]->y, 200) << j;
        EXPECT_EQ(letters[j]->x, end) << j << ": each letter starts where the one before ends";
        end = static_cast<int>(letters[j]->x) + plat::imageWidth(l.tolvaro[j]);
    }
    EXPECT_GT(end - letters[0]->x, 300) << "the real letters are drawn";
    EXPECT_NEAR((letters[0]->x + static_cast<float>(end)) / 2.f, 400.f, 1.f);
}

TEST_F(LogoIntro, APartnerScreenFadesInHoldsAndFadesOutBeforeTheEnd) {
    fs::copy_file(plat::toUtf8(bDir) + "gfx/gui/credits/back.jpg", partnerPath());
    TLogoGO l;
    // The picture is needed only while the constructor looks for it. Removing it before the first
    // assertion keeps a failure from leaving it behind for the test that requires its absence.
    fs::remove(partnerPath());
    ASSERT_EQ(l.showPartnerLogo, 1);
    ASSERT_TRUE(l.playLogo);
    l.stage = 9;
    l.a = 1.f;
    l.timer.reset();
    const auto shown = drawAfter(l, 10);
    const DrawCmd* p = picture(shown, "gfx/partnerScreen.jpg");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, 400);
    EXPECT_EQ(p->y, 300);
    EXPECT_EQ(p->handleX, 400) << "handle at its centre";
    // The draw above was already the first step of the fade, hence the added one.
    EXPECT_EQ(runStage(l, 10, true) + 1, 20) << "fade in";
    EXPECT_EQ(l.stage, 10);
    EXPECT_EQ(runStage(l, 10), 1510) << "hold";
    int r = 0, calls = 0;
    while (r == 0 && calls < 100) drawAfter(l, 10, &r), ++calls;
    EXPECT_EQ(calls, 21) << "fade out, then one frame fully black";
}

// Runs the whole intro through Logo_go. The options outlive a single test, so the music volume is
// saved after the base SetUp has started the game and put back in TearDown.
class LogoGo : public fetest::Frontend {
protected:
    int vol = 0;
    void SetUp() override {
        Frontend::SetUp();
        vol = options->musicVol;
    }
    void TearDown() override {
        options->musicVol = vol;
        Frontend::TearDown();
    }
    // Channels from earlier runs stay in the list, so callers compare its size before and after a
    // run and look at the last entry.
    static std::vector<hl::ChannelInfo> titleChannels() {
        std::vector<hl::ChannelInfo> out;
        for (const auto& c : hl::channels())
            if (c.sound.find("sfx/inne/intr.ogg") != std::string::npos) out.push_back(c);
        return out;
    }
};

TEST_F(LogoGo, SpaceEnterOrAClickOnTheFirstFrameEndAfterThatFrameAndStopTheMusic) {
    options->musicVol = 5;
    const std::function<void()> skips[] = {[] { tap(plat::VK::Space); }, [] { tap(plat::VK::Enter); },
                                           [] { click(400, 300); }};
    for (std::size_t k = 0; k < 3; ++k) {
        const auto before = titleChannels().size();
        const std::int64_t flips = hl::flips();
        // The input is queued before the intro starts, so the check after the first frame already
        // finds it.
        skips[k]();
        Logo_go();
        EXPECT_EQ(hl::flips(), flips) << k << ": the first frame is drawn and never shown";
        const auto chans = titleChannels();
        ASSERT_EQ(chans.size(), before + 1) << k;
        EXPECT_FALSE(chans.back().loop);
        // Setting 5 counts as half volume, and a fifth of 0.5 is 0.1.
        EXPECT_FLOAT_EQ(chans.back().volume, 0.1f) << "a fifth of the music volume";
        EXPECT_FALSE(chans.back().playing);
        int r, g, b;
        plat::getClsColor(r, g, b);
        EXPECT_EQ(r + g + b, 0);
        // No key or click is left pending for whatever runs next, nor for the next round of this
        // loop.
        EXPECT_EQ(plat::keyHit(plat::VK::Space) + plat::keyHit(plat::VK::Enter) + plat::mouseHit(1), 0);
    }
}

TEST_F(LogoGo, RunsToItsEndOnTheLightBackgroundAndWithTheMusicOffStartsNoChannel) {
    options->musicVol = 0;
    const auto before = titleChannels().size();
    std::vector<DrawCmd> firstFrame;
    // Keeps the first shown frame that has any commands; later flips leave it alone.
    hl::setFlipHook([&](std::int64_t) {
        if (firstFrame.empty()) firstFrame = hl::lastFrame();
    });
    const int t0 = plat::millisecs();
    Logo_go();
    const int took = plat::millisecs() - t0;
    EXPECT_EQ(titleChannels().size(), before);
    // About 8.85 s: cover 0.33, wait 0.5, panel 0.5, bar 0.82 and 1.42, letters 1.68 and 1.67,
    // slogan 0.52, hold 1.02, fade 0.33, three frames.
    EXPECT_GT(took, 8750);
    EXPECT_LT(took, 8950);
    ASSERT_FALSE(firstFrame.empty());
    bool light = false;
    for (const auto& c : firstFrame)
        light |= c.kind == DrawCmd::Clear && c.state.clsR == 180 && c.state.clsG == 200 && c.state.clsB == 220;
    EXPECT_TRUE(light);
}

}  // namespace
