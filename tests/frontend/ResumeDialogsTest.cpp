// The resume dialogs over a caller's screen: each button's word, Escape's empty answer, the same
// words in both dialogs, closing in the frame of the choice, and drawing at full alpha.
#include <gtest/gtest.h>

#include <memory>

#include "frontend/FrontendEnv.h"
#include "frontend/TQuestContinue.h"
#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "platform/Input.h"

namespace {

using fetest::DrawCmd;
using fetest::u8;

struct Case {
    bool quest;
    const char* input;  // a button id, or "ESCAPE"
    const char* word;
};

class ResumeDialog : public fetest::Frontend, public ::testing::WithParamInterface<Case> {};

TEST_P(ResumeDialog, TheChoiceClosesTheDialogInItsFrameWithItsWord) {
    const Case c = GetParam();
    std::unique_ptr<TContinueDialog> d;
    if (c.quest)
        d = std::make_unique<TQuestContinue>();
    else
        d = std::make_unique<TFreePlayContinue>();
    d->setup();
    ASSERT_TRUE(d->Gui);
    EXPECT_TRUE(plat::headless::messageBoxes().empty());
    const std::string input = c.input;
    std::shared_ptr<TGuiObject> button;
    if (input != "ESCAPE") {
        button = d->Gui->getItem(plat::fromUtf8(input));
        ASSERT_TRUE(button) << input;
    }
    fetest::Beneath below;
    std::int64_t frames = 0;
    std::vector<DrawCmd> first;
    plat::headless::setFlipHook([&](std::int64_t) {
        if (++frames == 1) first = plat::headless::lastFrame();
        if (frames == 3) {
            if (button)
                click(button->dim.x, button->dim.y);
            else
                tap(plat::VK::Escape);
        }
        if (frames > 100) throw std::runtime_error("dialog never closed");
    });
    d->wynik = U"stale";
    d->_exit = 1;
    const UString got = d->mainLoop(&below);
    EXPECT_EQ(u8(got), c.word);
    // Input sent after frame 3 is shown: a key is read at the end of that frame, a click by the
    // layout's update in the next one; either frame is the last.
    const int lastFrame = button ? 4 : 3;
    EXPECT_EQ(frames, lastFrame);
    EXPECT_EQ(below.draws, lastFrame);
    EXPECT_EQ(d->ekran, &below);

    // The caller's screen underneath, then the dialog's pictures at full alpha from the first frame.
    ASSERT_FALSE(first.empty());
    std::size_t i = 0;
    while (i < first.size() && first[i].kind == DrawCmd::Clear) ++i;
    ASSERT_LT(i, first.size());
    EXPECT_EQ(first[i].kind, DrawCmd::Rect);
    EXPECT_EQ(first[i].state.r, 10);
    const auto pics = of(first, DrawCmd::Image);
    ASSERT_GE(pics.size(), 4u) << "panel and three buttons";
    for (const auto& p : pics) EXPECT_FLOAT_EQ(p.state.alpha, 1.f) << p.picture;
}

INSTANTIATE_TEST_SUITE_P(
    BothDialogs, ResumeDialog,
    ::testing::Values(Case{true, "resume", "RESUME"}, Case{true, "new", "NEW"}, Case{true, "exit", ""},
                      Case{true, "ESCAPE", ""}, Case{false, "resume", "RESUME"}, Case{false, "new", "NEW"},
                      Case{false, "exit", ""}, Case{false, "ESCAPE", ""}),
    [](const auto& info) {
        return std::string(info.param.quest ? "Quest_" : "FreePlay_") + info.param.input;
    });

// Without a screen behind, the dialog draws itself alone.
class ResumeLayouts : public fetest::Frontend {};

TEST_F(ResumeLayouts, WithoutAScreenBehindTheDialogDrawsAloneAndEscapeLeaves) {
    TQuestContinue q;
    q.setup();
    int frames = 0;
    plat::headless::setFlipHook([&](std::int64_t) {
        if (++frames == 1) tap(plat::VK::Escape);
        if (frames > 100) throw std::runtime_error("dialog never closed");
    });
    EXPECT_EQ(u8(q.mainLoop(nullptr)), "");
    EXPECT_EQ(q.ekran, nullptr);
}

}  // namespace
