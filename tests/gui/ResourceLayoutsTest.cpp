// Every layout file and the start-up theme of the built resource folder load without a message.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "GuiFixture.h"

using namespace guitest;

namespace {

class ResourceLayoutsTest : public GuiTest {};

TEST_F(ResourceLayoutsTest, ThemeAndEveryLayoutLoadCleanly) {
    const std::filesystem::path res = QM_RESOURCES_DIR;
    const std::filesystem::path gui = res / "gfx" / "gui";
    if (!std::filesystem::is_directory(gui)) return;  // no resource folder built: nothing to check
    // The start-up theme first, with the resource folder as the working folder, as the game
    // loads it; windows and bars of the layouts fall back to it.
    plat::changeDir(u32(res.string()));
    const std::filesystem::path theme = gui / "window" / "temat1.txt";
    if (std::filesystem::exists(theme)) {
        auto t = loadGuiTheme(U"temat1", U"gfx/gui/window/temat1.txt", nullptr);
        for (const auto& line : plat::headless::printedLines())
            EXPECT_EQ(line.find(U"Napotkano problem"), UString::npos) << u8(line);
        for (int i = 0; i < 9; ++i)
            EXPECT_TRUE(t->oknoImg[static_cast<std::size_t>(i)]) << "window piece " << i;
    }
    std::vector<std::filesystem::path> layouts;
    for (const auto& e : std::filesystem::recursive_directory_iterator(gui))
        if (e.is_regular_file() && e.path().extension() == ".gui") layouts.push_back(e.path());
    std::sort(layouts.begin(), layouts.end());
    for (const auto& p : layouts) {
        plat::headless::clearRecords();
        auto g = loadGui(u32(p.string()));
        EXPECT_TRUE(boxes().empty()) << p << ": " << u8(boxes().front());
        EXPECT_GT(g->_listaObiektow.count(), 0) << p;
        for (int i = 0; i < 3; ++i) {
            g->update();
            g->draw();
            newFrame();
        }
        EXPECT_TRUE(boxes().empty()) << p << ": " << u8(boxes().front());
    }
}

}  // namespace
