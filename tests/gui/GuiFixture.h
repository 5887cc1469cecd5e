// Shared helpers of the GUI toolkit tests: a fresh headless backend with a mouse, a temporary
// folder for layouts, pictures and themes, and readers of the recorded frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/TDeltaTime.h"
#include "framework/TMouse.h"
#include "gui/TGui.h"
#include "gui/TText.h"
#include "gui/TTheme.h"
#include "platform/Draw.h"
#include "platform/Files.h"
#include "platform/Font.h"
#include "platform/Headless.h"
#include "platform/Picture.h"
#include "platform/Platform.h"
#include "support/TestEnv.h"

namespace guitest {

// Gives each GUI test a clean start and the means to feed the toolkit and look at its output.
// SetUp switches to the headless backend, resets the shared globals and makes a temporary folder;
// TearDown undoes this and deletes the folder. In between, the writers put layouts, pictures and
// themes into that folder and return their full paths for the loaders. The readers pick texts or
// pictures out of the frame recorded since the last newFrame(), and setMouse() stands in for real
// input.
inline const UString kSans = U"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Packs red into the lowest byte and alpha into the highest, so rgba(0, 0, 255) is 0xFFFF0000.
// Parts must stay within 0 to 255, or they spill into the neighbouring byte.
constexpr std::uint32_t rgba(unsigned r, unsigned g, unsigned b, unsigned a = 255) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

inline plat::Pixmap solid(int w, int h, std::uint32_t px) {
    plat::Pixmap pm;
    pm.w = w;
    pm.h = h;
    // Widening the width first makes the product a size_t, so a large picture does not overflow
    // int.
    pm.rgba.assign(static_cast<std::size_t>(w) * h, px);
    return pm;
}

inline std::string u8(const UString& s) { return plat::toUtf8(s); }
inline UString u32(const std::string& s) { return plat::fromUtf8(s); }

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Headless mode has to be chosen before the platform is started.
        plat::headless::enable();
        plat::init();
        plat::headless::clearRecords();
        mouse = std::make_unique<TMouse>();
        // One unit of frame time per update, so the step sizes the tests expect hold as written. A
        // test that changes it gets it back here at the next SetUp.
        delta = 1.f;
        // The theme, the theme list and the font list outlive a single test, so leftovers would
        // change what the next one loads.
        TTheme::_theme.reset();
        PLX_ThemesList.clear();
        TPLXFont::_fontsList.clear();
        WENO_RELOAD = 0;
        dir_ = qmtest::makeTempDir("qm-gui-");
        oldDir_ = plat::currentDir();
    }
    void TearDown() override {
        // Leaves the temporary folder before it is deleted, in case the test made it the current
        // one.
        plat::changeDir(oldDir_);
        mouse.reset();
        TTheme::_theme.reset();
        PLX_ThemesList.clear();
        TPLXFont::_fontsList.clear();
        plat::setFont(nullptr);
        std::error_code ec;
        // The error code overload reports a failed delete without throwing, so cleanup cannot end
        // the test run.
        std::filesystem::remove_all(dir_, ec);
    }

    UString path(const std::string& name) const { return u32(dir_ + "/" + name); }
    UString writeFile(const std::string& name, const std::string& text) {
        const std::filesystem::path p = dir_ + "/" + name;
        std::filesystem::create_directories(p.parent_path());
        // The unnamed stream closes at the end of this statement, so the content is on disk before
        // the path is returned. Binary mode keeps line ends as given.
        std::ofstream(p, std::ios::binary) << text;
        return u32(p.string());
    }
    UString writePng(const std::string& name, const plat::Pixmap& pm) {
        const std::filesystem::path p = dir_ + "/" + name;
        std::filesystem::create_directories(p.parent_path());
        // EXPECT is needed because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(plat::savePng(pm, u32(p.string())));
        return u32(p.string());
    }
    // A layout in the temporary folder, loaded into a new container.
    std::shared_ptr<TGui> layout(const std::string& text, const std::string& name = "test.gui") {
        return loadGui(writeFile(name, text));
    }
    // A theme file with a nine-piece window frame, bar pieces and box pieces, all solid
    // pictures of the given sizes.
    UString writeTheme(const std::string& name, int corner = 20, int edge = 10, int barH = 24) {
        // Takes the folder part of the name: "a/b.txt" gives "a/". Without a slash npos + 1 is 0,
        // which gives an empty prefix. Two themes in one folder share picture names, so the later
        // sizes replace the earlier ones.
        const std::string sub = name.substr(0, name.find_last_of('/') + 1);
        const auto pic = [&](const std::string& n, int w, int h, std::uint32_t c) {
            writePng(sub + n, solid(w, h, c));
        };
        // The upper corners are 4 pixels taller than wide, 20 by 24 by default, so mixing up the
        // two sizes shows.
        pic("lu.png", corner, corner + 4, rgba(200, 0, 0));
        pic("u.png", edge, corner, rgba(0, 200, 0));
        pic("ru.png", corner, corner + 4, rgba(0, 0, 200));
        pic("r.png", corner, edge, rgba(200, 200, 0));
        pic("rd.png", corner, corner, rgba(0, 200, 200));
        pic("d.png", edge, corner, rgba(200, 0, 200));
        pic("ld.png", corner, corner, rgba(100, 100, 100));
        pic("l.png", corner, edge, rgba(50, 50, 50));
        pic("c.png", edge, edge, rgba(250, 250, 250));
        pic("bl.png", 8, barH, rgba(10, 10, 10));
        pic("bm.png", 1, barH, rgba(20, 20, 20));
        pic("br.png", 8, barH, rgba(30, 30, 30));
        for (const char* k : {"LU", "U", "RU", "R", "RD", "D", "LD", "L", "Middle"})
            pic(std::string("box") + k + ".png", 6, 6, rgba(40, 40, 40));
        std::string t =
            "TEMAT\n{\n\tOKNO\n\t{\n"
            "\t\tleftUp = \"lu.png\"\n\t\tUp = \"u.png\"\n\t\trightUp = \"ru.png\"\n\t\tright = \"r.png\"\n"
            "\t\trightdown = \"rd.png\"\n\t\tdown = \"d.png\"\n\t\tleftdown = \"ld.png\"\n\t\tleft = "
            "\"l.png\"\n"
            "\t\tsrodek = \"c.png\"\n\t}\n\tBELKA\n\t{\n"
            "\t\tlewo = \"bl.png\"\n\t\tsrodek = \"bm.png\"\n\t\tprawo = \"br.png\"\n"
            "\t\ttextRGB = 250, 240, 230\n\t\toutLineRGB = 1, 2, 3\n\t\tbackRGB = 90, 80, 70\n";
        // These names must match the list used for the box pictures above, or the theme would
        // point to files that were not written.
        for (const char* k : {"LU", "U", "RU", "R", "RD", "D", "LD", "L", "Middle"})
            t += std::string("\t\t") + k + " = \"box" + k + ".png\"\n";
        t += "\t}\n}\n";
        return writeFile(name, t);
    }

    // Returns a reference to the list, not a copy, so clearing the records changes what the caller
    // sees.
    static const std::vector<UString>& boxes() { return plat::headless::messageBoxes(); }
    static const std::vector<plat::headless::DrawCmd>& frame() { return plat::headless::currentFrame(); }
    static void newFrame() { plat::flip(false); }
    // Returns copies in drawing order, so outline copies come before their text and the result
    // outlives newFrame().
    static std::vector<plat::headless::DrawCmd> texts() {
        std::vector<plat::headless::DrawCmd> out;
        for (const auto& c : frame())
            if (c.kind == plat::headless::DrawCmd::Text) out.push_back(c);
        return out;
    }
    static std::vector<plat::headless::DrawCmd> images() {
        std::vector<plat::headless::DrawCmd> out;
        for (const auto& c : frame())
            if (c.kind == plat::headless::DrawCmd::Image) out.push_back(c);
        return out;
    }
    // Omitted buttons count as released. Needs the mouse created in SetUp.
    static void setMouse(int x, int y, int pressed = 0, int held = 0) {
        mouse->x = x;
        mouse->y = y;
        mouse->leftPressed = pressed;
        mouse->leftHolded = held;
    }

    std::string dir_;
    UString oldDir_;
};

}  // namespace guitest
