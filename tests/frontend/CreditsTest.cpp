// The credits: reading the credits file (font index kept to the two faces, missing entries and
// file), the slide of a line and where it rests, and the loop over the screen below: fade in,
// only a left click closes, everything fades out together, the click goes no further.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "frontend/FrontendEnv.h"
#include "frontend/TCredits.h"
#include "frontend/TMainMenu.h"
#include "gui/TText.h"
#include "platform/Font.h"
#include "platform/Input.h"
#include "support/TestEnv.h"

namespace {

using fetest::DrawCmd;
using fetest::u8;

std::string writeTemp(const std::string& text) {
    const std::string dir = qmtest::makeTempDir("qm-credits-");
    const std::string p = dir + "/credits.dat";
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

std::string group(int n, const std::string& body) { return "\ttxt" + std::to_string(n) + "\n\t{\n" + body + "\t}\n"; }

class Credits : public fetest::Frontend {};

TEST_F(Credits, FileLinesAreReadWithTheirFontSidePositionAndFontIndexKeptToTheTwoFaces) {
    const std::string text = "credits\n{\n\tlines = 9\n" +
                             group(1, "\t\tfont = 0\n\t\tx = 300\n\t\ty = 10\n\t\ttxt = \"Code\"\n\t\tkier = 1\n") +
                             group(2, "\t\tfont = 1\n\t\tx = -20\n\t\ty = 0.5\n\t\ttxt = \"Art, music\"\n\t\tkier = 0\n") +
                             group(3, "\t\tfont = 2\n\t\ttxt = \"too big\"\n") +
                             group(4, "\t\tfont = -3\n\t\ttxt = \"below\"\n") +
                             group(5, "\t\tfont = 7.9\n\t\tkier = 2\n") + group(6, "") + "}\n";
    TCredits c;
    c.loadLines(plat::fromUtf8(writeTemp(text)));
    struct Want {
        const char* txt;
        int font;
        float dx, dy;
        int kier;
    };
    // The count names nine lines, the file holds six.
    const Want want[] = {{"Code", 0, 350, 60, 1}, {"Art, music", 1, 30, 50.5f, 0}, {"too big", 1, 50, 50, 0},
                         {"below", 0, 50, 50, 0}, {"", 1, 50, 50, 2},            {"", 0, 50, 50, 0}};
    ASSERT_EQ(c.creditsList.count(), 6);
    for (int i = 0; i < 6; ++i) {
        const auto t = c.creditsList.at(i);
        const Want& w = want[i];
        EXPECT_EQ(u8(t->txt), w.txt) << i;
        EXPECT_EQ(t->fontN, w.font) << i;
        EXPECT_FLOAT_EQ(t->dx, w.dx) << i;
        EXPECT_FLOAT_EQ(t->dy, w.dy) << i;
        EXPECT_EQ(t->kier, w.kier) << i;
    }
}

TEST_F(Credits, AFileWithoutALineCountOrNoFileAtAllGivesNoLines) {
    TCredits c;
    c.loadLines(plat::fromUtf8(writeTemp("credits\n{\n" + group(1, "\t\ttxt = \"orphan\"\n") + "}\n")));
    EXPECT_EQ(c.creditsList.count(), 0);

    c.loadLines(plat::fromUtf8(writeTemp("credits\n{\n\tlines = 1\n" + group(1, "\t\ttxt = \"one\"\n") + "}\n")));
    ASSERT_EQ(c.creditsList.count(), 1);
    plat::headless::clearRecords();
    c.loadLines(U"/nonexistent/credits.dat");
    EXPECT_EQ(c.creditsList.count(), 0) << "the old lines go";
    bool reported = false;
    for (const auto& l : plat::headless::printedLines()) reported |= u8(l).rfind("Napotkano problem : ", 0) == 0;
    EXPECT_TRUE(reported);
    EXPECT_TRUE(plat::headless::messageBoxes().empty());
}

// A line slides in over 100 frames, easing out, and rests at its point: a line from the right
// starts its text there, a line from the left ends it there.
TEST_F(Credits, ALineSlidesInOverAHundredFramesAndRestsOnItsSideOfItsPoint) {
    ASSERT_TRUE(TCreditsTxt::font[0] && TCreditsTxt::font[1]) << "the loading step made the two faces";
    TCreditsTxt right, left;
    right.txt = left.txt = U"Snow";
    right.kier = 1;
    right.dx = 350;  // file x 300
    left.dx = 390;
    right.dy = left.dy = 100;
    right.update();
    EXPECT_NEAR(right.x, 350 + 400 * std::sin((90 + 0.9) * std::numbers::pi / 180), 1e-3);
    for (int i = 1; i < 50; ++i) right.update(), left.update();
    left.update();
    EXPECT_NEAR(right.per, 0.5f, 1e-5);
    EXPECT_NEAR(right.x, 350 + 400 * std::sqrt(0.5), 1e-2);
    EXPECT_NEAR(left.x, 390 - 400 * std::sqrt(0.5), 1e-2);
    for (int i = 50; i < 100; ++i) right.update(), left.update();
    EXPECT_NEAR(right.x, 350, 1e-3);
    EXPECT_NEAR(left.x, 390, 1e-3);
    right.update();
    left.update();
    EXPECT_EQ(right.per, 1.f);
    EXPECT_FLOAT_EQ(right.y, 100);

    auto drawn = [](TCreditsTxt& t) {
        const std::size_t from = plat::headless::currentFrame().size();
        t.draw(0.5f);
        std::vector<DrawCmd> out;
        const auto& f = plat::headless::currentFrame();
        for (std::size_t i = from; i < f.size(); ++i) out.push_back(f[i]);
        return out;
    };
    const auto r = drawn(right);
    ASSERT_EQ(r.size(), 5u) << "four outline copies and the text";
    EXPECT_FLOAT_EQ(r.back().x, 350);
    EXPECT_FLOAT_EQ(r.back().y, 110);
    EXPECT_FLOAT_EQ(r.back().state.alpha, 0.5f);
    EXPECT_EQ(r.back().state.r, 255);
    const auto l = drawn(left);
    ASSERT_EQ(l.size(), 5u);
    EXPECT_FLOAT_EQ(l.back().x + static_cast<float>(TCreditsTxt::font[0]->MyTextWidth(U"Snow")), 390);
    EXPECT_EQ(l.back().state.font, r.back().state.font);

    // A line given an index past the two faces by hand still draws, in the small face.
    left.fontN = 5;
    const auto big = drawn(left);
    left.fontN = 1;
    const auto small = drawn(left);
    ASSERT_EQ(big.size(), 5u);
    EXPECT_EQ(big.back().state.font, small.back().state.font);
    EXPECT_NE(big.back().state.font, r.back().state.font);
}

class CreditsLoop : public fetest::Frontend {
protected:
    fetest::Beneath menu;
    std::int64_t frames = 0;
    std::function<void(std::int64_t)> onFrame;
    std::vector<std::vector<DrawCmd>> kept;  // frames asked for by keepFrames
    std::vector<std::int64_t> keepFrames;
    // The credits as the loading step sets them up (other tests may replace the global).
    std::unique_ptr<TCredits> own;
    TCredits* cr = nullptr;
    void SetUp() override {
        Frontend::SetUp();
        own = std::make_unique<TCredits>();
        own->setup();
        cr = own.get();
        cr->ekran = &menu;
        ASSERT_TRUE(mainMenu);
        mainMenu->per = 0.f;
        plat::headless::setFlipHook([this](std::int64_t) {
            ++frames;
            for (auto k : keepFrames)
                if (k == frames) kept.push_back(plat::headless::lastFrame());
            if (onFrame) onFrame(frames);
            if (frames > 2000) throw std::runtime_error("credits never closed");
        });
    }
    std::int64_t run() {
        frames = 0;
        EXPECT_EQ(cr->mainLoop(), 0);
        return frames;
    }
};

TEST_F(Credits, StartUpMakesTheCreditsFromTheShippedFile) {
    ASSERT_TRUE(credits);
    EXPECT_TRUE(credits->img);
    EXPECT_EQ(credits->creditsList.count(), 25);
    for (int i = 0; i < credits->creditsList.count(); ++i) {
        const auto t = credits->creditsList.at(i);
        EXPECT_FALSE(t->txt.empty()) << i;
        EXPECT_TRUE(t->fontN == 0 || t->fontN == 1) << i;
    }
}

// Escape does nothing; a left click fades the background and the lines out together over 20
// frames; the pending key and the click are flushed so the menu never sees them.
TEST_F(CreditsLoop, FadesInOverTheMenuOnlyALeftClickClosesAndNothingReachesTheMenu) {
    keepFrames = {1, 10, 30};
    onFrame = [](std::int64_t f) {
        if (f == 5) tap(plat::VK::Escape), tap(plat::VK::Enter);
        if (f == 40) click(400, 300);
    };
    // The click is read in frame 41; alpha falls from 1 to 0 in frames 42 to 61.
    EXPECT_EQ(run(), 61);
    EXPECT_EQ(menu.draws, 61);
    // The main menu's own animation went on a step a frame.
    EXPECT_NEAR(mainMenu->per, 0.61f, 1e-5);
    EXPECT_EQ(cr->alpha, 0.f);
    EXPECT_EQ(plat::keyHit(plat::VK::Escape), 0);
    EXPECT_EQ(plat::mouseHit(1), 0);

    ASSERT_EQ(kept.size(), 3u);
    for (std::size_t k = 0; k < kept.size(); ++k) {
        const auto& f = kept[k];
        // The menu first, then the background at the credits' alpha, then the lines.
        ASSERT_GE(f.size(), 3u);
        std::size_t i = 0;
        while (i < f.size() && f[i].kind == DrawCmd::Clear) ++i;
        ASSERT_LT(i + 1, f.size());
        EXPECT_EQ(f[i].kind, DrawCmd::Rect);
        EXPECT_EQ(f[i].state.r, 10);
        const DrawCmd& back = f[i + 1];
        EXPECT_EQ(back.kind, DrawCmd::Image);
        EXPECT_TRUE(back.picture.find("gfx/gui/credits/back.jpg") != std::string::npos) << back.picture;
        EXPECT_FLOAT_EQ(back.x, 0);
        EXPECT_FLOAT_EQ(back.y, 0);
        const float alpha[] = {0.05f, 0.5f, 1.f};
        const float per[] = {0.01f, 0.1f, 0.3f};
        EXPECT_NEAR(back.state.alpha, alpha[k], 1e-5) << k;
        const auto texts = of(f, DrawCmd::Text);
        ASSERT_EQ(texts.size(), 25u * 5) << k;
        EXPECT_NEAR(texts.back().state.alpha, alpha[k] * per[k], 1e-5) << k;
    }
}

// A click while the lines still slide closes at once; the next opening slides them in again.
TEST_F(CreditsLoop, AnEarlyClickFadesOutAtOnceAndTheNextOpeningRestartsTheLines) {
    onFrame = [](std::int64_t f) {
        if (f == 1) click(400, 300);
    };
    // Alpha rises to 0.1 in frames 1 and 2, then falls back to 0 in frames 3 and 4.
    EXPECT_EQ(run(), 4);
    const auto first = cr->creditsList.first();
    EXPECT_NEAR(first->per, 0.04f, 1e-6);

    keepFrames = {1};
    onFrame = [](std::int64_t f) {
        if (f == 30) click(10, 10);
    };
    EXPECT_EQ(run(), 51);
    EXPECT_NEAR(first->per, 0.51f, 1e-5);
    ASSERT_EQ(kept.size(), 1u);
    const auto texts = of(kept[0], DrawCmd::Text);
    ASSERT_FALSE(texts.empty());
    // First frame of the second opening: the line is back near its side, 400 pixels out.
    const float restX = first->dx - static_cast<float>(TCreditsTxt::font[static_cast<std::size_t>(first->fontN)]->MyTextWidth(first->txt));
    EXPECT_LT(texts.front().x + 1, restX - 390);
}

// Without a credits file the credits are the background alone and close as ever.
TEST_F(CreditsLoop, WithNoLinesTheBackgroundAloneShowsAndAClickClosesIt) {
    TCredits empty;
    empty.img = cr->img;
    empty.loadLines(U"/nonexistent/credits.dat");
    empty.ekran = &menu;
    std::vector<DrawCmd> last;
    onFrame = [&](std::int64_t f) {
        if (f == 25) last = plat::headless::lastFrame(), click(400, 300);
    };
    frames = 0;
    EXPECT_EQ(empty.mainLoop(), 0);
    EXPECT_EQ(frames, 46);
    EXPECT_TRUE(of(last, DrawCmd::Text).empty());
    ASSERT_EQ(of(last, DrawCmd::Image).size(), 1u);
    EXPECT_FLOAT_EQ(of(last, DrawCmd::Image)[0].state.alpha, 1.f);
}

}  // namespace
