// The one driver of the real-window tests: the whole game started in a window, screenshots taken
// at the cursor (which every screen draws last), and the mouse and keys driven from outside with
// xdotool in window pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/Letterbox.h"
#include "framework/TMouse.h"
#include "game/GameEnv.h"
#include "platform/Draw.h"
#include "platform/Picture.h"
#include "platform/Platform.h"
#include "platform/UString.h"

namespace windowtest {

// Grabs the back buffer at the last cursor drawing of a frame, so the picture holds the whole
// frame just before it is shown.
class ShotMouse : public TMouse {
public:
    explicit ShotMouse(std::string folder) : dir(std::move(folder)) {}
    std::string dir;     // where the shots go
    std::string wanted;  // file name of the next shot, "" for none
    std::optional<plat::Pixmap> pending;
    std::vector<std::string> saved;
    void draw() override {
        TMouse::draw();
        if (!wanted.empty()) pending = plat::grabPixmap(0, 0, plat::graphicsWidth(), plat::graphicsHeight());
    }
    // Called after the flip: the last grab of the frame is the frame.
    void store() {
        if (wanted.empty() || !pending) return;
        const std::string path = dir + "/" + wanted + ".png";
        if (plat::savePng(*pending, plat::fromUtf8(path))) saved.push_back(wanted);
        wanted.clear();
        pending.reset();
    }
};

// The whole game started in a real window (under Xvfb), with a screenshot mouse saving into
// folder; none when there is no display to open a window on.
inline ShotMouse* startInWindow(const std::string& folder) {
    if (plat::isHeadless() || !std::getenv("DISPLAY")) {
        ADD_FAILURE() << "run under xvfb-run";
        return nullptr;
    }
    std::filesystem::create_directories(folder);
    plat::init();
    gametest::startGame();
    auto m = std::make_unique<ShotMouse>(folder);
    ShotMouse* shots = m.get();
    mouse = std::move(m);
    if (!plat::graphicsOpen()) ADD_FAILURE() << "no window";
    return plat::graphicsOpen() ? shots : nullptr;
}

// Window pixel of a point of the 800 x 600 virtual screen.
inline int px(float vx) {
    return static_cast<int>((vx + _xoffset) * plat::graphicsWidth() / plat::virtualWidth());
}
inline int py(float vy) {
    return static_cast<int>((vy + _yoffset) * plat::graphicsHeight() / plat::virtualHeight());
}

inline void xdo(const std::string& args) {
    const std::string cmd = "xdotool " + args + " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << cmd;
}
inline void moveTo(float x, float y) { xdo("mousemove " + std::to_string(px(x)) + " " + std::to_string(py(y))); }
inline void clickAt(float x, float y) {
    xdo("mousemove " + std::to_string(px(x)) + " " + std::to_string(py(y)) + " click 1");
}

}  // namespace windowtest
