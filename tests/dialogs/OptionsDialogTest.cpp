// The options dialog run as the game runs it: the volume buttons and bulbs change the mixer's
// levels at once, the screen-mode button reopens the window at once, and settings.dat is written
// once, after the dialog has faded out.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "dialogs/DialogEnv.h"
#include "screen/TGlobalSnd.h"
#include "screen/TOptions.h"

namespace {

namespace fs = std::filesystem;
using namespace dialogtest;

// Music and clicks are told apart by the loop flag. When several channels match, the last one in
// channel order is returned, and an empty optional means that none is playing.
std::optional<plat::headless::ChannelInfo> playing(bool music) {
    std::optional<plat::headless::ChannelInfo> last;
    for (const auto& c : plat::headless::channels())
        if (c.playing && c.loop == music) last = c;
    return last;
}

class OptionsDialog : public DialogTest {};

TEST_F(OptionsDialog, VolumesReachTheMixerAtOnceAndTheFileAfterTheFade) {
    options->musicVol = options->soundVol = 5;
    options->fullScreen = 1;
    options->checkSoundStuff();
    globalSnd->playMyMusic(U"main menu");
    fs::remove(plat::toUtf8(TOptions::settingsPath()));
    MenuStandIn beneath;  // the screen the dialog was opened over (here not the main menu)

    auto click = [](const char32_t* id) { ASSERT_TRUE(clickItem(options->Gui, id)) << plat::toUtf8(id); };
    float musicAtOpen = -1, musicAfterBulb = -1, clickVolume = -1, quietClick = -1;
    bool stoppedAtZero = false, writtenEarly = false;
    int clampedLow = -1, clampedHigh = -1;
    std::int64_t escapeAt = 0;
    std::size_t opens = 0;

    script.at(
        "open", [] { return options->alpha == 1.f; },
        [&] {
            if (auto m = playing(true)) musicAtOpen = m->volume;
        });
    for (int k = 0; k < 6; ++k) script.after(2, "minus1", [&] { click(U"minus1"); });
    script.after(2, "music at 0", [&] {
        clampedLow = options->musicVol;
        stoppedAtZero = !playing(true).has_value();
        clickAt(379 + 18 * 2, 210);  // the third music bulb
    });
    script.after(2, "click heard", [&] {
        if (auto c = playing(false)) clickVolume = c->volume;
    });
    script.after(30, "music back", [&] {
        if (auto m = playing(true)) musicAfterBulb = m->volume;
    });
    for (int k = 0; k < 7; ++k) script.after(2, "plus2", [&] { click(U"plus2"); });
    script.after(2, "sound at 10", [&] {
        clampedHigh = options->soundVol;
        for (const auto& c : plat::headless::channels()) plat::headless::finishChannel(c.channel);
        clickAt(379, 291);  // the first sound bulb
    });
    script.after(2, "quiet click", [&] {
        if (auto c = playing(false)) quietClick = c->volume;
        opens = plat::headless::windowOpens().size();
        click(U"on");
    });
    script.after(3, "window", [&] {
        writtenEarly = fs::exists(plat::toUtf8(TOptions::settingsPath()));
        tap(plat::VK::Escape);
        escapeAt = script.frames;
    });
    run([&] {
        options->mainLoop(&beneath);
        return 0;
    });

    EXPECT_NEAR(musicAtOpen, 0.5f, 0.01f);
    EXPECT_EQ(clampedLow, 0);
    EXPECT_TRUE(stoppedAtZero);
    EXPECT_EQ(options->musicVol, 3);
    EXPECT_NEAR(musicAfterBulb, 0.3f, 0.01f);
    EXPECT_NEAR(clickVolume, 0.5f, 0.01f) << "the bulb's click at the sound volume";
    EXPECT_EQ(clampedHigh, 10);
    EXPECT_NEAR(quietClick, 0.1f, 0.01f);
    EXPECT_EQ(options->soundVol, 1);

    // The switch opened a window at once, the size that fits the 1280 x 720 desktop.
    const auto& w = plat::headless::windowOpens();
    ASSERT_GT(w.size(), opens);
    EXPECT_EQ(w.back().w, 960);
    EXPECT_EQ(w.back().h, 720);
    EXPECT_EQ(w.back().depth, 0);
    EXPECT_EQ(options->fullScreen, 0);
    EXPECT_TRUE(visible(options->Gui, U"off"));
    EXPECT_FALSE(visible(options->Gui, U"on"));

    // Escape: a fade of about 20 frames, then the file, once.
    EXPECT_NEAR(static_cast<double>(script.frames - escapeAt), 20, 1);
    EXPECT_FALSE(writtenEarly);
    auto b = plat::loadBytes(TOptions::settingsPath());
    ASSERT_TRUE(b);
    EXPECT_EQ(*b, "settings {\n\tfullScreen = 0\n\tmusicVolume = 3\n\tsoundVolume = 1\n\trated = 0\n}\n\n");
    EXPECT_GT(beneath.draws, 0);
    EXPECT_GT(menu.anims, 0) << "the main menu keeps moving under every dialog";
}

// The opposite switch to the test above: in windowed mode the button shown is "off", and clicking
// it turns full screen on. This time OK closes the dialog instead of Escape.
TEST_F(OptionsDialog, OkClosesItAndTheModeHoldsAtTheNextStart) {
    options->fullScreen = 0;
    script
        .at(
            "open", [] { return options->alpha == 1.f; },
            [] { ASSERT_TRUE(clickItem(options->Gui, U"off")); })
        .after(3, "ok", [] { ASSERT_TRUE(clickItem(options->Gui, U"ok")); });
    run([&] {
        options->mainLoop(&menu);
        return 0;
    });
    EXPECT_EQ(options->fullScreen, 1);
    // A second options object starts with its own values, so a 1 after loadOptions must come from
    // the file.
    TOptions next;
    next.loadOptions();
    EXPECT_EQ(next.fullScreen, 1);
}

}  // namespace
