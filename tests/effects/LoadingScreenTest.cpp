// The loading screen: missing pictures, the progress dots, the fades and the seven steps.
#include <fstream>

#include "EffectsFixture.h"
#include "app/LoadingSteps.h"
#include "framework/Poswiata.h"
#include "screen/TGlobalSnd.h"
#include "screen/TLoadingScreen.h"
#include "framework/TxtFile.h"
#include "platform/Draw.h"

namespace {

class Loading : public fx::Effects {
protected:
    void SetUp() override {
        fx::Effects::SetUp();
        // The timer is created after the base set-up, so its first Update reads the fake clock at
        // kStart and not the real one.
        deltaTime = TDeltaTime::Create(60);
        deltaTime->Update();
    }
    void TearDown() override {
        globalSnd.reset();
        deltaTime.reset();
        fx::Effects::TearDown();
    }
    // The sizes differ on purpose: the 10-pixel pending dot gives handle 5 and spacing 35, which
    // the 12-pixel done dot would not.
    void dots() {
        fx::writePng(res + "gfx/gui/loading/false.png", 10, 10);
        fx::writePng(res + "gfx/gui/loading/true.png", 12, 12);
    }
};

TEST_F(Loading, MissingPicturesAreReportedAndLeftOut) {
    TLoadingScreen ls;
    const auto& boxes = plat::headless::messageBoxes();
    // The resource folder is empty here, so the background, the loading text and both dots each
    // raise a box.
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0], U"Couldn't load image file: " + bDir + U"gfx/gui/loading/back.jpg" +
                            U" - program will probably crash!");
    EXPECT_FALSE(ls.back);
    EXPECT_EQ(ls.p, 0);
    EXPECT_EQ(ls.maxProgress, 7);
    ls.progress();  // draws nothing, fails nothing
    EXPECT_EQ(ls.p, 1);
}

TEST_F(Loading, DotsLightOneStepAtATimeCentredOn400) {
    dots();
    TLoadingScreen ls;
    EXPECT_FLOAT_EQ(plat::handleX(ls.dot[0]), 5.f);
    // Steps 8 and 9 go past the end to show that the count stops at 7 and no further dot lights.
    for (int step = 0; step <= 9; ++step) {
        const auto cmds = fx::imagesDrawnBy([&] { ls._drawProgress(); });
        // Seven dots with two draws each: the even command is a dark copy lying 2 pixels to the
        // right, the odd one the dot itself on top of it.
        ASSERT_EQ(cmds.size(), 14u);
        int lit = 0;
        for (std::size_t k = 0; k < cmds.size(); k += 2) {
            EXPECT_TRUE(fx::endsWith(cmds[k].picture, "true.png"));  // both states draw the done dot
            EXPECT_EQ(cmds[k].state.r, 0);
            EXPECT_FLOAT_EQ(cmds[k].y, 507.f);
            EXPECT_FLOAT_EQ(cmds[k + 1].x + 2, cmds[k].x);
            const bool done = cmds[k + 1].state.alpha == 1.f;
            // The dark copy has half the alpha of its dot: 0.5 under 1, 0.1 under 0.2.
            EXPECT_FLOAT_EQ(cmds[k].state.alpha, done ? 0.5f : 0.1f);
            if (!done) {
                EXPECT_FLOAT_EQ(cmds[k + 1].state.alpha, 0.2f);
            }
            lit += done ? 1 : 0;
        }
        EXPECT_EQ(lit, std::min(step, 7));
        // The spacing comes from the pending dot: 10 + 25; the fourth dot sits on 400.
        EXPECT_FLOAT_EQ(cmds[7].x, 400.f);
        // Odd commands are the dots themselves, so 3 and 1 are neighbours. With 35 between them
        // and the fourth on 400, the row runs from 295 to 505.
        EXPECT_FLOAT_EQ(cmds[3].x - cmds[1].x, 35.f);
        ls.progress();
    }
    EXPECT_EQ(ls.p, 7);
}

TEST_F(Loading, FadesRunAboutTwentyFramesAndALongPauseEndsThemAtOnce) {
    dots();
    TLoadingScreen ls;
    advance(100000);  // the long first reading that the warm-up absorbs
    // The flip counter keeps running across fades, so each fade is measured as a difference.
    auto f0 = plat::headless::flips();
    ls.fadeMeUp();
    const auto up = plat::headless::flips() - f0;
    EXPECT_GE(up, 20);
    EXPECT_LE(up, 22);
    const auto& last = plat::headless::lastFrame();
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.back().kind, plat::headless::DrawCmd::Rect);
    // About twenty frames means steps near 0.05, so the black cover of the last frame has at most
    // about one step of alpha left.
    EXPECT_LT(last.back().state.alpha, 0.06f);
    EXPECT_EQ(last.back().state.r, 0);

    f0 = plat::headless::flips();
    ls.fadeMeDown();
    EXPECT_GE(plat::headless::flips() - f0, 20);
    EXPECT_LE(plat::headless::flips() - f0, 22);

    advance(60000);  // without a warm-up the first frame measures the whole pause
    f0 = plat::headless::flips();
    ls.fadeMeDown();
    // The 60 seconds count as one huge step, which completes the whole fade in a single frame.
    EXPECT_EQ(plat::headless::flips() - f0, 1);
}

TEST_F(Loading, TheSevenStepsLoadTracksEffectsPicturesAndPrompts) {
    dots();
    std::filesystem::create_directories(res + "data");
    std::filesystem::create_directories(res + "txt");
    {
        // The inner block closes the stream, so the file is flushed to disk before the steps read
        // it.
        std::ofstream t(res + "data/globalSnd.dat");
        t << "globalSnd\n{\n\tsounds = 1\n\tsound1\n\t{\n\t\tid = \"click\"\n\t\turl = \"sfx/c.ogg\"\n\t}\n";
        for (int n = 1; n <= 7; ++n)
            t << "\tmusic" << n << "\n\t{\n\t\tid = \"track" << n << "\"\n\t\turl = \"sfx/t.ogg\"\n\t}\n";
        t << "}\n";
        std::ofstream(res + "txt/popup.txt") << "Enter a name\nRename\n";
    }
    // One picture for each table: star.png belongs in particle slot 2, snow1.png in snow slot 1
    // and volum04.png in Poswiata slot 0. Every other slot lacks its file and stays empty.
    fx::writePng(res + "gfx/particles/star.png");
    fx::writePng(res + "gfx/particles/snow1.png");
    fx::writePng(res + "gfx/effects/volum04.png");
    // The steps load tracks and sounds into this global object, so it has to exist before PART1
    // runs.
    globalSnd = std::make_unique<TGlobalSnd>();
    TLoadingScreen ls;
    ls.parts = loadingParts();
    ls.PART1();
    EXPECT_EQ(ls.p, 1);
    // The first step brings in a single track; the count reaches 7 only by the end of the last
    // step.
    EXPECT_EQ(globalSnd->musics->count(), 1);
    EXPECT_EQ(Teksty::txtEnterNewProfileName, U"Enter a name");
    // popup.txt has just two lines, so a text further down gets this placeholder and loading goes
    // on.
    EXPECT_EQ(Teksty::txtUsuniecieProfilu, U"(BEYOND TEXT ARRAY LENGTH!)");
    ls.PART2();
    ls.PART3();
    ls.PART4();
    // This stops the test before the next line would dereference a null list.
    ASSERT_TRUE(globalSnd->sounds);
    EXPECT_EQ(globalSnd->sounds->count(), 1);
    EXPECT_TRUE(TParticle::img[2]);
    EXPECT_TRUE(TSnow::img[1]);
    ls.PART5();
    EXPECT_TRUE(Poswiata::img[0]);
    EXPECT_FALSE(Poswiata::img[1]);
    ls.PART6();
    ls.PART7();
    EXPECT_EQ(ls.p, 7);
    EXPECT_EQ(globalSnd->musics->count(), 7);
    // The lookup ignores case, while the entry keeps its id as written in the file.
    EXPECT_EQ(globalSnd->getMusicData(U"TRACK7")->id, U"track7");
    // The base TearDown empties the particle and snow tables but not this one, so a picture left
    // here would reach the next test.
    Poswiata::img.fill(nullptr);
}

}  // namespace
