// The launcher in a real window (run under Xvfb): with "data/launcher.txt" in a copy of the
// resource folder the start-up shows it before the loading screen; the arrows page the strip, a
// click on an icon asks the desktop (a stand-in "xdg-open" on PATH) to open its address, PLAY
// goes on to the loading. Clicks come from outside (xdotool). Screenshots go to
// <build>/tests/windowed_launcher_shots/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "framework/Letterbox.h"
#include "frontend/TLauncher.h"
#include "game/GameEnv.h"
#include "launcher/LauncherFixture.h"
#include "platform/Draw.h"
#include "platform/Headless.h"
#include "platform/Picture.h"
#include "platform/Platform.h"

namespace {

namespace fs = std::filesystem;

std::string shotDir() { return std::string(QM_BINARY_DIR) + "/tests/windowed_launcher_shots"; }

// Window pixel of a point of the launcher's 1024 x 768 virtual screen.
int px(float vx) { return static_cast<int>((vx + _xoffset) * plat::graphicsWidth() / plat::virtualWidth()); }
int py(float vy) { return static_cast<int>((vy + _yoffset) * plat::graphicsHeight() / plat::virtualHeight()); }

void xdo(const std::string& args) {
    const std::string cmd = "xdotool " + args + " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << cmd;
}
void moveTo(float x, float y) { xdo("mousemove " + std::to_string(px(x)) + " " + std::to_string(py(y))); }
void clickAt(float x, float y) { xdo("mousemove " + std::to_string(px(x)) + " " + std::to_string(py(y)) + " click 1"); }

// Share of pixels of a screenshot that are not near black.
double litShare(const std::string& file) {
    plat::Pixmap pm;
    if (!plat::decodeImageFile(plat::fromUtf8(file), pm) || pm.rgba.empty()) return 0;
    std::size_t lit = 0;
    for (auto p : pm.rgba)
        if ((p & 0xff) + ((p >> 8) & 0xff) + ((p >> 16) & 0xff) > 60) ++lit;
    return static_cast<double>(lit) / static_cast<double>(pm.rgba.size());
}

TEST(LauncherWindow, ShownAtStartWithWorkingButtonsAndIcons) {
    qmlaunch::XdgStandIn browser;
    fs::create_directories(shotDir());
    const std::string res = gametest::makeResourceCopy();
    // The marker with an empty first line: the launcher shows, nothing is asked of a server.
    std::ofstream(res + "/data/launcher.txt") << "\n";
    // The package is copied to the user folder as regular files only: make its files real copies.
    for (const auto& e : fs::directory_iterator(res + "/gfx/launcher/package")) {
        if (!e.is_symlink()) continue;
        const fs::path target = fs::read_symlink(e.path());
        fs::remove(e.path());
        fs::copy_file(target, e.path());
    }
    ASSERT_EQ(chdir(res.c_str()), 0);

    gametest::Script script;
    std::int64_t flip = 0;
    std::vector<std::string> shots;
    auto shot = [&](const std::string& name) {
        const std::string path = shotDir() + "/" + name + ".png";
        fs::remove(path);
        setenv("QM_SCREENSHOT", (path + ":" + std::to_string(flip + 1)).c_str(), 1);
        shots.push_back(path);
    };
    auto inLauncher = [] { return launcher && plat::virtualHeight() == 768.f && AspectResolutionWidth() == 1024.f; };
    script.frameLimit = 3000;
    script.at("faded in", [&] { return inLauncher() && launcher->fade == 0.f; }, [&] { shot("1-launcher"); })
        .after(5, "right arrow", [] { clickAt(launcher->bRight.x, launcher->bRight.y); })
        .at("paged", [] { return launcher->tx == 300.f && launcher->dTx == 300.f; }, [] {})
        // Icons are drawn where the previous frame placed them: the shot waits for them to settle.
        .after(3, "settled", [&] { shot("2-paged-right"); })
        .after(5, "left arrow", [] { clickAt(launcher->bLeft.x, launcher->bLeft.y); })
        .at("paged back", [] { return launcher->tx == 0.f && launcher->dTx == 0.f; },
            [] {
                auto& icon = *launcher->icons[1];
                launcher->UpdateIconPosition(icon);  // placed from the scroll before this frame moved it
                moveTo(icon.x, icon.y + 40);
            })
        .at("highlighted", [] { return launcher->icons[1]->per >= 0.3f; }, [&] { shot("3-icon-highlight"); })
        .after(3, "icon", [] { clickAt(launcher->icons[1]->x, launcher->icons[1]->y + 40); })
        .at("asked to open", [&] { return !browser.calls().empty(); }, [] { clickAt(512, 500); })
        .at("play fades out", [] { return launcher->dFade == 1.f; }, [] {});
    plat::headless::setFlipHook([&](std::int64_t i) {
        flip = i;
        script.tick();
    });
    plat::init();
    createGlobals();
    init();  // returns once PLAY has ended the launcher and the loading steps have run
    plat::headless::setFlipHook(nullptr);
    unsetenv("QM_SCREENSHOT");

    EXPECT_TRUE(script.finished()) << "stopped at: " << script.pending();
    ASSERT_TRUE(launcher);
    EXPECT_EQ(launcher->icons.size(), 7u);
    EXPECT_EQ(AspectResolutionWidth(), 800.f);  // the game's screen again after the launcher
    const auto calls = browser.calls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::vector<std::string>{"https://games.example/gingerbread?utm_source=quillmere"});
    for (const auto& s : shots) {
        ASSERT_TRUE(fs::exists(s)) << s;
        EXPECT_GT(litShare(s), 0.5) << s << " is mostly black";
    }
    // No platform shutdown: SDL unloads its X11 libraries when it quits, and LeakSanitizer then
    // reports what they still held.
    std::error_code ec;
    fs::remove_all(res, ec);
}

}  // namespace
