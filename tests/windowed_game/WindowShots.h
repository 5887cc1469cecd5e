// Shared by the real-window game tests: screenshots of whole frames, the window pixel of a
// virtual point, and mouse and key input sent from outside with xdotool.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "framework/Letterbox.h"
#include "framework/TEkran.h"
#include "framework/TMouse.h"
#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "platform/Draw.h"
#include "platform/Picture.h"
#include "platform/UString.h"

namespace windowtest {

inline std::string shotDir() { return std::string(QM_BINARY_DIR) + "/tests/windowed_game_shots"; }

// Grabs the back buffer at the last cursor drawing of a frame (every screen draws the cursor
// last), so the picture holds the whole frame just before it is shown.
class ShotMouse : public TMouse {
public:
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
        const std::string path = shotDir() + "/" + wanted + ".png";
        if (plat::savePng(*pending, plat::fromUtf8(path))) saved.push_back(wanted);
        wanted.clear();
        pending.reset();
    }
};

// Window pixel of a point of the 800 x 600 virtual screen.
inline int px(float vx) { return static_cast<int>((vx + _xoffset) * plat::graphicsWidth() / plat::virtualWidth()); }
inline int py(float vy) { return static_cast<int>((vy + _yoffset) * plat::graphicsHeight() / plat::virtualHeight()); }

inline void xdo(const std::string& args) {
    const std::string cmd = "xdotool " + args + " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << cmd;
}
inline void clickAt(float x, float y) {
    xdo("mousemove " + std::to_string(px(x)) + " " + std::to_string(py(y)) + " click 1");
}
inline void clickItem(TEkran& s, const char32_t* id) {
    auto w = s.Gui ? s.Gui->getItem(id) : nullptr;
    ASSERT_TRUE(w) << plat::toUtf8(id);
    clickAt(w->dim.x, w->dim.y);
}

}  // namespace windowtest
