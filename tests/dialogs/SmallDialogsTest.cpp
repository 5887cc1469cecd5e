// The name dialog, the pick-mode dialog, the delete confirmation and the pop-up run as the game
// runs them (whole start-up, the shipped layouts), driven key by key and click by click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/DialogEnv.h"
#include "screen/TOptions.h"
#include "frontend/TPickMode.h"
#include "frontend/TPopUp.h"
#include "gui/TText.h"
#include "gui/TWindow.h"
#include "platform/Clock.h"
#include "platform/System.h"
#include "platform/detail/Core.h"

namespace {

using namespace dialogtest;

// Four dialogs and the name-editing rule are checked here. The first test calls the editing
// function directly; the dialog runs queue steps in the fixture's script, each held back by a
// condition or a number of frames, then enter the dialog's blocking loop and check what it
// returned. The steps execute while that loop is running, so they can only send input or record
// what they see into locals for checks made afterwards. One of them has to close the dialog or end
// the program, or the loop would not come back.
TEST(NameEditing, EachTypedCharacterAgainstTheEntry) {
    // Codes 8 and 9 are Backspace and Tab. Twelve characters is the limit: 'l' still fits after
    // eleven letters, 'm' after twelve leaves the entry as it was. The last row is a digit outside
    // ASCII, which a Unicode-wide digit test would wrongly let in.
    struct Case {
        const char32_t* entry;
        char32_t c;
        const char32_t* after;
    } cases[] = {
        {U"", U'a', U"a"},
        {U"Bo", U'b', U"Bob"},
        {U"R2D", U'2', U"R2D2"},
        {U"", 8, U""},
        {U"Bob", 8, U"Bo"},
        {U"abcdefghijk", U'l', U"abcdefghijkl"},
        {U"abcdefghijkl", U'm', U"abcdefghijkl"},
        {U"abcdefghijkl", 8, U"abcdefghijk"},
        {U"Ann", U' ', U"Ann"},
        {U"Ann", U'-', U"Ann"},
        {U"Ann", U'\u00e9', U"Ann"},
        {U"Ann", 9, U"Ann"},
        {U"Ann", U'_', U"Ann"},
        {U"Ann", U'\u0660', U"Ann"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(plat::toUtf8(TEnterText::edited(k.entry, k.c)), plat::toUtf8(k.after))
            << plat::toUtf8(k.entry) << " + " << static_cast<int>(k.c);
}

class NameDialog : public DialogTest {
protected:
    // Types the text once the dialog has faded in (one character reaches it per frame).
    std::string typeIn(const UString& initial, int hideCancel, const UString& keys) {
        // Waiting for the fade matters, because input that arrives earlier is thrown away. The
        // keys are captured by value, so the step holds its own copy.
        script.at("faded in", nameDialogOpen, [keys] { plat::headless::typeText(keys); });
        return plat::toUtf8(run([&] { return enterText->mainloop(&menu, U"prompt", initial, hideCancel); }));
    }
};

TEST_F(NameDialog, KeysAndLimits) {
    // A result of "//" means cancelled. A hideCancel of 1 hides the button but leaves Escape
    // working. Tracing one row: "Bob" loses two letters to become "B", gains x, and Enter returns
    // "Bx".
    struct Case {
        const char* what;
        const char32_t* initial;
        int hideCancel;
        const char32_t* keys;
        const char* result;
    } cases[] = {
        {"a name and Enter", U"", 0, U"Bob\r", "Bob"},
        {"thirteen letters keep twelve", U"", 0, U"abcdefghijklm\r", "abcdefghijkl"},
        {"blank, dash, accent, tab and signs are ignored", U"", 0, U"A b-c\u00e9\t!\r", "Abc"},
        {"Backspace on an empty entry", U"", 0, U"\b\bAn\bnn\r", "Ann"},
        {"Enter on an empty entry does nothing", U"", 0, U"\rZ\r", "Z"},
        {"Escape cancels", U"", 0, U"Bob\x1b", "//"},
        {"Escape cancels with the cancel button hidden", U"Bob", 1, U"\x1b", "//"},
        {"the initial entry is edited", U"Bob", 1, U"\b\bx\r", "Bx"},
        {"erased to empty, Enter waits for a letter", U"Al", 1, U"\b\b\rQ\r", "Q"},
    };
    for (const auto& k : cases) {
        // The fixture's script is shared by all the cases, so the steps of the previous run are
        // cleared before new ones are queued.
        script = {};
        EXPECT_EQ(typeIn(k.initial, k.hideCancel, k.keys), k.result) << k.what;
        // The Enter or Escape that closed it does not reach the screen beneath.
        EXPECT_EQ(plat::keyHit(plat::VK::Escape) + plat::keyHit(plat::VK::Enter), 0) << k.what;
        // Zero means no character is waiting. The character queue is checked apart from the key
        // hits above, since a leftover Enter there could answer the next dialog that reads text.
        EXPECT_EQ(plat::getChar(), 0u) << k.what;
    }
    EXPECT_GT(menu.draws, 0);
    EXPECT_GT(menu.anims, 0);
}

TEST_F(NameDialog, OkShowsOnlyWithAnEntryAndCancelFollowsItsFlag) {
    std::vector<std::pair<bool, bool>> seen;  // (ok shown, cancel shown) per stage
    script
        .at("faded in", nameDialogOpen,
            [&] {
                seen.push_back({visible(enterText->Gui, U"ok"), visible(enterText->Gui, U"cancel")});
            })
        .then("type", [] { plat::headless::typeText(U"J"); })
        .after(3, "typed",
               [&] {
                   // Three frames give the typed J time to reach the entry and the ok button time
                   // to appear.
                   seen.push_back({visible(enterText->Gui, U"ok"), visible(enterText->Gui, U"cancel")});
               })
        .then("click ok", [] { ASSERT_TRUE(clickItem(enterText->Gui, U"ok")); });
    EXPECT_EQ(plat::toUtf8(run([&] { return enterText->mainloop(&menu, U"", U"", 0); })), "J");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(false, true));
    EXPECT_EQ(seen[1], std::make_pair(true, true));

    script = {};
    // Starts as true so that the check below fails if the step never runs.
    bool cancelShown = true;
    script.at("faded in", nameDialogOpen, [&] { cancelShown = visible(enterText->Gui, U"cancel"); })
        .then("Escape", [] { plat::headless::typeText(U"\x1b"); });
    EXPECT_EQ(plat::toUtf8(run([&] { return enterText->mainloop(&menu, U"", U"Kim", 1); })), "//");
    EXPECT_FALSE(cancelShown);

    script = {};
    script.at("faded in", nameDialogOpen, [] { ASSERT_TRUE(clickItem(enterText->Gui, U"cancel")); });
    EXPECT_EQ(plat::toUtf8(run([&] { return enterText->mainloop(&menu, U"", U"Kim", 0); })), "//");
}

TEST_F(NameDialog, KeysAndClicksWhileFadingInAreDropped) {
    script
        .then("first frame",
              [] {
                  // If any of this got through, the result would show it: the Enter would close
                  // the dialog with part of this text, stray letters would join "Amy", and the
                  // cancel click would return "//".
                  plat::headless::typeText(U"Zed is a name typed much too early\r");
                  clickItem(enterText->Gui, U"cancel");
              })
        .at("faded in", nameDialogOpen, [] { plat::headless::typeText(U"Amy\r"); });
    EXPECT_EQ(plat::toUtf8(run([&] { return enterText->mainloop(&menu, U"", U"", 0); })), "Amy");
}

// Also where the int clock wraps (after about 24.8 days of running).
TEST_F(NameDialog, TheCaretBlinksEveryHalfSecond) {
    for (const bool acrossTheWrap : {false, true}) {
        SCOPED_TRACE(acrossTheWrap ? "across the wrap" : "anywhere");
        // Starts the clock 1500 ms before 2^31. The five flips required below span at least four
        // gaps of 500 ms, so the run is sure to pass the wrap.
        if (acrossTheWrap) plat::headless::setClock((std::int64_t{1} << 31) - 1500);
        std::vector<int> flips;
        // Minus one marks that no frame has been seen yet, so the caret's starting state is not
        // counted as a flip.
        int last = -1, shown = 0, hidden = 0;
        script = {};
        script.everyFrame = [&] {
            if (last >= 0 && enterText->switch_ != last) flips.push_back(plat::millisecs());
            last = enterText->switch_;
            // The caret follows the centred entry ("Jo"): 16 x 23 at x 472 + half its width, y 239.
            const int half = profileManager->ProfileFont->MyTextWidth(U"Jo") / 2;
            bool caret = false;
            for (const auto& c : plat::headless::lastFrame())
                if (c.kind == plat::headless::DrawCmd::Rect && c.w == 16 && c.h == 23 && c.x == 472 + half &&
                    c.y == 239)
                    caret = true;
            (caret ? shown : hidden) += 1;
            EXPECT_EQ(caret, enterText->switch_ == 1) << "at frame " << script.frames;
        };
        script.after(200, "watched", [] { plat::headless::typeText(U"\x1b"); });
        run([&] { return enterText->mainloop(&menu, U"", U"Jo", 0); });
        EXPECT_GT(shown, 50);
        EXPECT_GT(hidden, 50);
        ASSERT_GE(flips.size(), 5u);
        // The gap may exceed 500 ms by up to 20 because a flip can only be noticed on a frame.
        // clockDiff is needed for the pair that straddles the wrap, where the later reading is
        // negative and a plain int subtraction would overflow.
        for (std::size_t i = 1; i < flips.size(); ++i) {
            EXPECT_GE(plat::clockDiff(flips[i], flips[i - 1]), 500);
            EXPECT_LE(plat::clockDiff(flips[i], flips[i - 1]), 520);
        }
    }
}

class PickMode : public DialogTest {};

TEST_F(PickMode, EnterOrYesIsRelaxedEscapeOrNoIsTimed) {
    struct Case {
        const char* what;
        std::function<void()> act;
        int result;
    } cases[] = {
        {"Enter", [] { tap(plat::VK::Enter); }, 1},
        {"Escape", [] { tap(plat::VK::Escape); }, 0},
        {"yes", [] { ASSERT_TRUE(clickItem(pickMode->gui, U"yes")); }, 1},
        {"no", [] { ASSERT_TRUE(clickItem(pickMode->gui, U"no")); }, 0},
    };
    // The key tapped before each run carries the opposite answer: Escape ahead of the cases that
    // expect 1, Enter ahead of those that expect 0. A stale key taken as the answer would
    // therefore change the result.
    for (const auto& k : cases) {
        script = {};
        // A key pressed before the dialog opened is not an answer.
        tap(k.result ? plat::VK::Escape : plat::VK::Enter);
        script.after(2, k.what, k.act);
        EXPECT_EQ(run([] { return pickMode->mainLoop(); }), k.result) << k.what;
        // The answer is given after two frames, so a limit of three leaves no room for a fade in
        // or out.
        EXPECT_LE(script.frames, 3) << k.what << ": shows and closes at once";
    }
    EXPECT_GT(menu.draws, 0);
}

class DeleteDialog : public DialogTest {};

TEST_F(DeleteDialog, OkOrEnterDeletesCancelOrEscapeKeepsAndCancelWinsATie) {
    struct Case {
        const char* what;
        std::function<void()> act;
        int result;
    } cases[] = {
        {"Enter", [] { tap(plat::VK::Enter); }, 1},
        {"Escape", [] { tap(plat::VK::Escape); }, 0},
        {"OK", [] { ASSERT_TRUE(clickItem(deleteProfile->Gui, U"OK")); }, 1},
        {"cancel", [] { ASSERT_TRUE(clickItem(deleteProfile->Gui, U"cancel")); }, 0},
        {"Enter and Escape in one frame",
         [] {
             tap(plat::VK::Enter);
             tap(plat::VK::Escape);
         },
         0},
    };
    for (const auto& k : cases) {
        script = {};
        // The dialog object is reused from case to case, so both alphas go back to zero to make it
        // fade in again.
        deleteProfile->alpha = deleteProfile->dAlpha = 0;
        // This early Enter must be ignored; in the cases that expect 0 it would otherwise return
        // 1. The empty "faded in" step only gives the following delay a point to count from.
        script.then("while fading in", [] { tap(plat::VK::Enter); })
            .at("faded in", deleteDialogOpen, [] {})
            .after(2, k.what, k.act);
        EXPECT_EQ(run([] { return deleteProfile->mainLoop(); }), k.result) << k.what;
        EXPECT_EQ(plat::keyHit(plat::VK::Enter) + plat::keyHit(plat::VK::Escape), 0) << k.what;
    }
    EXPECT_GT(menu.anims, 0);
    EXPECT_GT(menu.draws, 0);
}

class PopUpDialog : public DialogTest {};

TEST_F(PopUpDialog, SizedToItsTextWithYesAloneOrYesAndNo) {
    // Returns the window's height and the yes button's y. A missing item gives 0 and a failed
    // EXPECT, as ASSERT cannot be used in a lambda that returns a value.
    auto sized = [&](const UString& text) {
        myPopUp->prepare(text, &menu, 1);
        auto main = myPopUp->gui->getItemAs<TWindow>(U"main");
        auto yes = myPopUp->gui->getItem(U"yes");
        EXPECT_TRUE(main && yes);
        return std::make_pair(main ? main->dim.h : 0.f, yes ? yes->dim.y : 0.f);
    };
    const auto one = sized(U"Short.");
    const auto two = sized(U"A message long enough to need a second line in the pop-up window, and no more.");
    // The height of one text line is derived from the layout, not fixed. If it were 24, the window
    // would be 184 high for one line and 208 for two, with the button at y 244 and 268.
    const float line = one.first - 160.f;
    EXPECT_GT(line, 10.f);
    EXPECT_FLOAT_EQ(two.first - one.first, line);
    EXPECT_FLOAT_EQ(one.second, line + 220.f);
    EXPECT_FLOAT_EQ(two.second, 2 * line + 220.f);

    struct Case {
        const char* what;
        int withNo;
        std::function<void()> act;
        int result;
    } cases[] = {
        {"Enter", 0, [] { tap(plat::VK::Enter); }, 1},
        {"Escape", 0, [] { tap(plat::VK::Escape); }, 0},
        {"yes", 1, [] { ASSERT_TRUE(clickItem(myPopUp->gui, U"yes")); }, 1},
        {"no", 1, [] { ASSERT_TRUE(clickItem(myPopUp->gui, U"no")); }, 0},
    };
    for (const auto& k : cases) {
        script = {};
        bool noShown = false;
        script.then(k.what, [&] {
            // Read before acting, while the dialog is certainly still open.
            noShown = visible(myPopUp->gui, U"no");
            k.act();
        });
        // Both functions share the same pop-up; only yesOrNo shows the no button, yet Escape
        // returns 0 from popUp as well.
        EXPECT_EQ(run([&] { return k.withNo ? yesOrNo(U"Sure?", &menu) : popUp(U"Note.", &menu); }), k.result)
            << k.what;
        EXPECT_EQ(noShown, k.withNo == 1) << k.what;
    }
}

// A dialog waiting for yes or no still ends the game on a quit request, after the same save as
// every other way out: the settings and the players are on disk.
TEST_F(PopUpDialog, AQuitRequestWhileAYesNoDialogWaitsSavesAndEnds) {
    using plat::headless::keyPress;
    using plat::headless::keyRelease;
    struct Case {
        const char* what;
        std::function<int()> dialog;
        std::function<void()> quit;
    } cases[] = {
        {"pick mode, window closed", [] { return pickMode->mainLoop(); },
         [] { plat::headless::requestQuit(); }},
        {"pick mode, Alt+F4", [] { return pickMode->mainLoop(); },
         [] {
             keyPress(plat::VK::LAlt);
             tap(plat::VK::F4);
             keyRelease(plat::VK::LAlt);
         }},
        {"pop-up, window closed", [this] { return yesOrNo(U"Sure?", &menu); },
         [] { plat::headless::requestQuit(); }},
        {"pop-up, Command+Q", [this] { return popUp(U"Note.", &menu); },
         [] {
             keyPress(plat::VK::LSys);  // held on into the next frames
             tap('Q');
         }},
    };
    gametest::profile();
    int volume = 0;
    for (const auto& k : cases) {
        script = {};
        // Each case saves a different volume, 1 to 4, so a settings file left by the case before
        // cannot satisfy the check.
        options->musicVol = ++volume;
        // The dialog would be answered a few frames later.
        script.after(2, k.what, k.quit).after(3, "answer", [] { tap(plat::VK::Escape); });
        bool ended = false;
        // The script is installed by hand here because the loop is expected to be left by an
        // exception. The catch lets both ways out reach the uninstall below.
        script.install();
        try {
            k.dialog();
        } catch (const plat::ProgramExit&) {
            // Stays false if the dialog returned normally, which is what the Escape queued three
            // frames later would cause if the quit request were ignored.
            ended = true;
        }
        gametest::Script::uninstall();
        EXPECT_TRUE(ended) << k.what;
        EXPECT_EQ(loadKVTFile(TOptions::settingsPath()).getInt(U"settings::musicVolume"), volume) << k.what;
        EXPECT_EQ(storedList().active, plat::toUtf8(profileManager->profile->getMyID())) << k.what;
        plat::detail::inputReset();  // the window-closed request and held keys stay otherwise
    }
}

}  // namespace
