// Letterbox mapping, the virtual mouse, and the mouse's per-frame clicks and hold flag.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/Letterbox.h"
#include "framework/TMouse.h"
#include "platform/Draw.h"
#include "platform/Headless.h"
#include "platform/Clock.h"
#include "platform/Input.h"

namespace {

// The scale is the smaller of gw / 800 and gh / 600. For 1280 x 1024 that is 1.6, so the virtual
// height is 1024 / 1.6 = 640 and the spare 40 units are split into offsets of 20.
struct LetterboxCase {
    int gw, gh;
    float scale, xoff, yoff, virtW, virtH;
    int vpX, vpY;
};

class Letterbox : public ::testing::TestWithParam<LetterboxCase> {
protected:
    void SetUp() override {
        plat::headless::enable();
        // The mapping is kept in globals, so without this a case would start from the one before
        // it.
        resetLetterbox();
    }
};

}  // namespace

TEST_P(Letterbox, MapsTheVirtualScreenCentredWithBars) {
    const auto& c = GetParam();
    plat::headless::setDesktop(c.gw, c.gh);
    ASSERT_TRUE(plat::graphics(c.gw, c.gh, 0, 60));
    SetAspectResolution(3, 800, 600);
    EXPECT_NEAR(plat::virtualWidth(), c.virtW, 0.05f);
    EXPECT_NEAR(plat::virtualHeight(), c.virtH, 0.05f);
    EXPECT_NEAR(_xoffset, c.xoff, 0.05f);
    EXPECT_NEAR(_yoffset, c.yoff, 0.05f);
    // The scale is not read directly but worked out from window pixels per virtual unit.
    EXPECT_NEAR(c.gw / plat::virtualWidth(), c.scale, 0.001f);
    int x, y, w, h;
    plat::getViewport(x, y, w, h);
    // The viewport is in whole units, so an offset of 133.33 becomes 133, while the origin below
    // keeps the fraction.
    EXPECT_EQ(x, c.vpX);
    EXPECT_EQ(y, c.vpY);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    float ox, oy;
    plat::getOrigin(ox, oy);
    EXPECT_NEAR(ox, c.xoff, 0.05f);
    EXPECT_NEAR(oy, c.yoff, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedValues, Letterbox,
    ::testing::Values(LetterboxCase{1024, 768, 1.28f, 0, 0, 800, 600, 0, 0},
                      LetterboxCase{1920, 1080, 1.8f, 133.33f, 0, 1066.67f, 600, 133, 0},
                      LetterboxCase{640, 480, 0.8f, 0, 0, 800, 600, 0, 0},
                      LetterboxCase{1280, 720, 1.2f, 133.33f, 0, 1066.67f, 600, 133, 0},
                      LetterboxCase{1280, 1024, 1.6f, 0, 20, 800, 640, 0, 20}));

TEST(LetterboxModes, ModeOneKeepsTheModeAndModeZeroStretches) {
    plat::headless::enable();
    resetLetterbox();
    plat::graphics(1920, 1080, 0, 60);
    SetAspectResolution(3, 800, 600);
    SetAspectResolution(1, 800, 600);
    // Mode 1 does not replace the stored mode, so the 3 set by the call before it remains.
    EXPECT_EQ(_mode, 3);
    SetAspectResolution(0, 800, 600);
    EXPECT_EQ(_mode, 0);
    EXPECT_EQ(_xoffset, 0);
    // Stretching makes the 800 x 600 screen fill the window, so there are no bars and no offset,
    // whatever the window's shape.
    EXPECT_FLOAT_EQ(plat::virtualWidth(), 800);
    int x, y, w, h;
    plat::getViewport(x, y, w, h);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(w, 800);
}

TEST(LetterboxModes, ClearPaintsBarsThenTheAreaAndViewportIsCutAtTheEdge) {
    plat::headless::enable();
    resetLetterbox();
    plat::graphics(1920, 1080, 0, 60);
    SetAspectResolution(3, 800, 600);
    plat::setClsColor(10, 20, 30);
    AspectCls();
    const auto& cmds = plat::headless::currentFrame();
    ASSERT_GE(cmds.size(), 2u);
    // The two clears are found by counting from the end, so earlier commands in the same frame do
    // not matter.
    const auto& bars = cmds[cmds.size() - 2];
    const auto& area = cmds.back();
    EXPECT_EQ(bars.kind, plat::headless::DrawCmd::Clear);
    EXPECT_EQ(bars.state.clsR, 0);
    EXPECT_EQ(bars.state.vpW, 1068);  // ceil(1066.67) + 1
    EXPECT_EQ(area.state.clsR, 10);   // the clear colour was restored
    // The clear colour and viewport are recorded with each command, so the area can be checked
    // although both clears are the same kind of command.
    EXPECT_EQ(area.state.vpX, 133);
    EXPECT_EQ(area.state.vpW, 800);

    // The position is relative to the area: 700 + 133 = 833, with only 100 units left before the
    // right edge at 800. The 50 units above the top are cut off, leaving a height of 50.
    SetAspectViewport(700, -50, 300, 100);
    int x, y, w, h;
    plat::getViewport(x, y, w, h);
    EXPECT_EQ(x, 833);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 50);
}

TEST(LetterboxModes, ZeroSizeWindowKeepsThePreviousMapping) {
    plat::headless::enable();
    resetLetterbox();
    plat::graphics(1920, 1080, 0, 60);
    SetAspectResolution(3, 800, 600);
    const float before = _xoffset;
    // A window of size zero gives no usable scale to divide by. The earlier offset is about 133.33
    // and not 0, so a mapping that was reset would show up here.
    plat::graphics(0, 0, 0, 60);
    SetAspectResolution(3, 800, 600);
    EXPECT_EQ(_xoffset, before);
}

TEST(VirtualMouse, PointsInTheBarsReadOutsideTheScreen) {
    plat::headless::enable();
    resetLetterbox();
    plat::graphics(1920, 1080, 0, 60);
    SetAspectResolution(3, 800, 600);
    struct P {
        float wx, wy, ax, ay;
    };
    // The offset of 133.33 is taken from x: 533.33 becomes 400, the middle, and 100 becomes
    // -33.33, inside the left bar. Points in the bars are not pulled back to the edge.
    for (P p : {P{100, 300, -33.33f, 300}, P{133.33f, 0, 0, 0}, P{1000, 599, 866.67f, 599},
                P{533.33f, 300, 400, 300}}) {
        plat::headless::mouseMoveVirtual(p.wx, p.wy);
        EXPECT_NEAR(AspectMouseX(), p.ax, 0.05f);
        EXPECT_NEAR(AspectMouseY(), p.ay, 0.05f);
    }
    TMouse m;
    plat::headless::mouseMoveVirtual(100, 300);
    m.update();
    // Rounding down would give -34.
    EXPECT_EQ(m.x, -33);  // truncated toward zero
}

TEST(Mouse, ClicksBetweenUpdatesAndTheHoldFlag) {
    plat::headless::enable();
    resetLetterbox();
    plat::graphics(1024, 768, 0, 60);
    SetAspectResolution(3, 800, 600);
    TMouse m;
    plat::headless::setClock(1000);
    // A first update before any press gives the mouse a starting point for its counts and times.
    m.update();

    // Press and release within one frame: one press, no hold.
    plat::headless::mousePress(1);
    plat::headless::mouseRelease(1);
    // Presses are counted as events, so a click that began and ended between updates is not lost.
    // The hold flag needs the button to be down, so it stays 0.
    m.update();
    EXPECT_EQ(m.leftPressed, 1);
    EXPECT_EQ(m.leftHolded, 0);
    m.update();
    EXPECT_EQ(m.leftPressed, 0);

    // Two clicks between updates.
    for (int i = 0; i < 2; ++i) {
        plat::headless::mousePress(1);
        plat::headless::mouseRelease(1);
    }
    m.update();
    EXPECT_EQ(m.leftPressed, 2);

    // Holding. The very first press is measured from its own first frame; later holds from the
    // last frame in which the button was up.
    plat::headless::setClock(1016);
    m.update();
    plat::headless::mousePress(1);
    // Steps in frames of 17 ms and returns the clock at the first frame with the hold flag set, or
    // -1 if none of the 20 frames sets it.
    auto holdStartsAt = [&]() {
        for (int i = 0; i < 20; ++i) {
            plat::headless::advanceClock(17);
            m.update();
            if (m.leftHolded) return plat::millisecs();
        }
        return -1;
    };
    // The press is first seen at 1033. Six frames of 17 ms make 102; the flag was still off after
    // five, at 85, so the limit lies between the two.
    EXPECT_EQ(holdStartsAt(), 1033 + 102);
    plat::headless::mouseRelease(1);
    plat::headless::advanceClock(17);
    m.update();
    EXPECT_EQ(m.leftHolded, 0);
    const int upAt = plat::millisecs();
    plat::headless::mousePress(1);
    // Here the time runs from the last frame with the button up, one frame before the press is
    // seen, so the hold comes one frame sooner after the press than the first time.
    EXPECT_EQ(holdStartsAt(), upAt + 102);
    EXPECT_EQ(m.leftPressed, 0);  // the press was counted in the first held frame only
}

TEST(Mouse, InRectIncludesItsEdges) {
    TMouse m;
    m.x = 15;
    m.y = 15;
    // With a start of 10 and a size of 5, both 10 and 15 count as inside, so the rectangle covers
    // six positions along each axis, not five.
    EXPECT_EQ(m.inRect(10, 10, 5, 5), 1);
    m.x = 16;
    EXPECT_EQ(m.inRect(10, 10, 5, 5), 0);
    // Nothing here registers m by hand, yet _mysz returns it, so making another TMouse may matter
    // to code that uses the shared pointer.
    EXPECT_EQ(TMouse::_mysz(), &m);
}
