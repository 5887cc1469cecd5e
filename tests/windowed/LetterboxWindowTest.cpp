// In a real window: the 800 x 600 virtual screen is letterboxed into the desktop-sized window,
// marks drawn at the virtual corners land on the expected pixels, and the bars stay black.
#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/Letterbox.h"
#include "platform/Draw.h"
#include "platform/Platform.h"

namespace {

std::uint32_t rgbAt(const plat::Pixmap& pm, int x, int y) { return pm.at(x, y) & 0x00FFFFFFu; }
constexpr std::uint32_t kRed = 0x0000FFu, kGreen = 0x00FF00u, kBlue = 0xFF0000u, kWhite = 0xFFFFFFu;

}  // namespace

TEST(LetterboxWindow, CornerMarksLandAtTheScaledOffsetsAndBarsStayBlack) {
    plat::init();
    const int dw = plat::desktopWidth(), dh = plat::desktopHeight();
    ASSERT_GT(dw, 0);
    ASSERT_TRUE(plat::graphics(dw, dh, 32, 60));
    ASSERT_EQ(plat::graphicsWidth(), dw);
    resetLetterbox();
    SetAspectResolution(3, 800, 600);
    const float s = std::min(dw / 800.f, dh / 600.f);
    const int barX = static_cast<int>((dw - 800 * s) / 2 + 0.5f);
    const int barY = static_cast<int>((dh - 600 * s) / 2 + 0.5f);

    plat::setClsColor(40, 40, 40);
    AspectCls();
    plat::setScale(1, 1);
    plat::setAlpha(1);
    plat::setBlend(3);
    // 10 x 10 marks in the four corners, and one rectangle reaching into the bars (clipped).
    plat::setColor(255, 0, 0);
    plat::drawRect(0, 0, 10, 10);
    plat::setColor(0, 255, 0);
    plat::drawRect(790, 0, 10, 10);
    plat::setColor(0, 0, 255);
    plat::drawRect(0, 590, 10, 10);
    plat::setColor(255, 255, 255);
    plat::drawRect(790, 590, 10, 10);
    plat::drawRect(-100, 300, 50, 10);  // entirely in the left bar
    const plat::Pixmap pm = plat::grabPixmap(0, 0, dw, dh);
    ASSERT_EQ(pm.w, dw);

    const int in = static_cast<int>(5 * s);  // the middle of a mark
    EXPECT_EQ(rgbAt(pm, barX + in, barY + in), kRed);
    EXPECT_EQ(rgbAt(pm, dw - 1 - barX - in, barY + in), kGreen);
    EXPECT_EQ(rgbAt(pm, barX + in, dh - 1 - barY - in), kBlue);
    EXPECT_EQ(rgbAt(pm, dw - 1 - barX - in, dh - 1 - barY - in), kWhite);
    // The clear colour fills the area, the bars are black.
    EXPECT_EQ(rgbAt(pm, dw / 2, dh / 2), 0x282828u);
    if (barX > 2) {
        EXPECT_EQ(rgbAt(pm, barX / 2, dh / 2), 0u);
        EXPECT_EQ(rgbAt(pm, dw - 1 - barX / 2, dh / 2), 0u);
        EXPECT_EQ(rgbAt(pm, barX - 2, barY + in), 0u);  // just left of the red mark
    }
    if (dw == 1280 && dh == 720) {
        EXPECT_EQ(barX, 160);
        EXPECT_FLOAT_EQ(s, 1.2f);
    }
    plat::flip(false);

}
