// The SDL + OpenGL backend in a real window (Xvfb in CI): drawn pixels read back at known
// virtual positions, clipping, blending, rotation direction, text, and pictures surviving
// window <-> full screen switches.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Draw.h"
#include "windowed_video/DrawState.h"
#include "platform/Font.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "platform/Picture.h"

using namespace plat;

namespace {

constexpr std::uint32_t rgba(unsigned r, unsigned g, unsigned b, unsigned a = 255) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

Pixmap solid(int w, int h, std::uint32_t px) {
    Pixmap pm;
    pm.w = w;
    pm.h = h;
    pm.rgba.assign(static_cast<std::size_t>(w) * h, px);
    return pm;
}

struct Rgb {
    int r, g, b;
};

Rgb px(const Pixmap& pm, int x, int y) {
    const std::uint32_t v = pm.at(x, y);
    return {static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF)};
}

::testing::AssertionResult near(const Pixmap& pm, int x, int y, Rgb want, int tol = 3) {
    const Rgb got = px(pm, x, y);
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << got.r << "," << got.g << ","
                                         << got.b << " not " << want.r << "," << want.g << "," << want.b;
}

class WindowedVideo : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        init();
        setTitle(U"Video test");  // before the window exists
        ASSERT_FALSE(isHeadless());
    }
    // No shutdown: SDL unloads its X11 extension libraries when it quits, and LeakSanitizer
    // then reports what those libraries still held as leaks.

    void SetUp() override {
        ASSERT_TRUE(graphics(640, 480, 0, 60));
        ASSERT_EQ(graphicsWidth(), 640);
        ASSERT_EQ(graphicsHeight(), 480);
        resetState();
    }

    // 640 x 480 pixels shown as 320 x 240 units: one unit = two pixels.
    void halfMapping() {
        setVirtualResolution(320, 240);
        setViewport(0, 0, 320, 240);
    }
    Pixmap grab() { return grabPixmap(0, 0, graphicsWidth(), graphicsHeight()); }
};

}  // namespace

TEST_F(WindowedVideo, RectanglesLandAtVirtualPositionsWithTheOrigin) {
    halfMapping();
    setClsColor(10, 20, 30);
    cls();
    int r, g, b;
    getClsColor(r, g, b);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(b, 30);

    setOrigin(10, 20);
    setColor(255, 0, 0);
    drawRect(0, 0, 50, 40);     // units 10..60 x 20..60 -> pixels 20..120 x 40..120
    setColor(0, 255, 0);
    drawRect(100, 100, -20, -10);  // negative sizes: units 90..110 x 110..120
    const Pixmap pm = grab();
    EXPECT_TRUE(near(pm, 21, 41, {255, 0, 0}));
    EXPECT_TRUE(near(pm, 118, 118, {255, 0, 0}));
    EXPECT_TRUE(near(pm, 19, 41, {10, 20, 30}));
    EXPECT_TRUE(near(pm, 21, 38, {10, 20, 30}));
    EXPECT_TRUE(near(pm, 122, 100, {10, 20, 30}));
    EXPECT_TRUE(near(pm, 182, 222, {0, 255, 0}));
    EXPECT_TRUE(near(pm, 218, 238, {0, 255, 0}));
    EXPECT_TRUE(near(pm, 222, 230, {10, 20, 30}));
    flip(false);
}

TEST_F(WindowedVideo, PicturesDrawAboutTheirHandleWithScaleAndRotation) {
    halfMapping();
    setClsColor(0, 0, 0);
    cls();
    // 10 x 4: left half blue, right half yellow.
    Pixmap src = solid(10, 4, rgba(0, 0, 255));
    for (int y = 0; y < 4; ++y)
        for (int x = 5; x < 10; ++x) src.rgba[static_cast<std::size_t>(y) * 10 + x] = rgba(255, 255, 0);
    PictureRef pic = pictureFromPixmap(src, ImgFlag::None);
    ASSERT_TRUE(pic);
    setHandle(pic, 5, 2);
    setScale(2, 2);
    drawImage(pic, 50, 50);  // units 40..60 x 46..54
    setRotation(90);         // +x turns toward +y: the yellow half points down
    drawImage(pic, 150, 50);  // units 146..154 x 40..60
    const Pixmap pm = grab();
    EXPECT_TRUE(near(pm, 82, 100, {0, 0, 255}));
    EXPECT_TRUE(near(pm, 118, 100, {255, 255, 0}));
    EXPECT_TRUE(near(pm, 78, 100, {0, 0, 0}));
    EXPECT_TRUE(near(pm, 100, 90, {0, 0, 0}));
    EXPECT_TRUE(near(pm, 300, 82, {0, 0, 255}));
    EXPECT_TRUE(near(pm, 300, 118, {255, 255, 0}));
    EXPECT_TRUE(near(pm, 288, 100, {0, 0, 0}));
    flip(false);
}

TEST_F(WindowedVideo, ViewportClipsDrawingAndClearing) {
    halfMapping();
    setClsColor(0, 0, 0);
    cls();
    setViewport(50, 50, 100, 50);  // pixels 100..300 x 100..200
    setClsColor(0, 0, 200);
    cls();
    setColor(255, 255, 255);
    drawRect(0, 0, 320, 240);
    const Pixmap pm = grab();
    EXPECT_TRUE(near(pm, 101, 101, {255, 255, 255}));
    EXPECT_TRUE(near(pm, 298, 198, {255, 255, 255}));
    EXPECT_TRUE(near(pm, 98, 150, {0, 0, 0}));
    EXPECT_TRUE(near(pm, 302, 150, {0, 0, 0}));
    EXPECT_TRUE(near(pm, 150, 202, {0, 0, 0}));
    setViewport(0, 0, 320, 240);
    cls();
    EXPECT_TRUE(near(grab(), 10, 10, {0, 0, 200}));
    flip(false);
}

TEST_F(WindowedVideo, BlendModes) {
    halfMapping();
    setClsColor(0, 0, 0);
    cls();
    setColor(255, 255, 255);
    setAlpha(0.5f);
    drawRect(0, 0, 50, 50);  // alpha over black: half grey
    setAlpha(1);
    setBlend(Blend::Light);
    setColor(100, 0, 0);
    drawRect(100, 0, 50, 50);
    drawRect(100, 0, 50, 50);  // additive: 200
    setBlend(Blend::Shade);
    setColor(255, 255, 255);
    drawRect(200, 0, 50, 50);
    setColor(255, 0, 0);
    setBlend(Blend::Solid);
    drawRect(200, 100, 50, 50);
    setBlend(Blend::Shade);
    setColor(128, 255, 255);
    drawRect(200, 100, 50, 50);  // multiply: 255 * 128 / 255
    const Pixmap pm = grab();
    EXPECT_TRUE(near(pm, 50, 50, {128, 128, 128}));
    EXPECT_TRUE(near(pm, 250, 50, {200, 0, 0}));
    EXPECT_TRUE(near(pm, 450, 50, {0, 0, 0}));
    EXPECT_TRUE(near(pm, 450, 250, {128, 0, 0}));
    flip(false);
}

TEST_F(WindowedVideo, TextDrawsInsideItsMeasuredBox) {
    FontRef font = loadFont(U"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 20);
    ASSERT_TRUE(font);
    setFont(font);
    const int w = textWidth(U"HHHH"), h = textHeight(U"HHHH");
    // Shown 1:1 and magnified (glyphs are then rasterised for the finer pixels).
    for (float k : {1.f, 1.25f, 2.f}) {
        SCOPED_TRACE(k);
        setVirtualResolution(640.f / k, 480.f / k);
        setViewport(0, 0, 640, 480);
        setClsColor(0, 0, 0);
        cls();
        setColor(255, 255, 255);
        drawText(U"HHHH", 50, 50);
        EXPECT_EQ(textWidth(U"HHHH"), w);  // measures do not depend on the window
        const Pixmap pm = grab();
        auto px_ = [k](float units) { return static_cast<int>(units * k); };
        int inside = 0, outside = 0, partial = 0;
        for (int y = px_(30); y < px_(70.f + h); ++y)
            for (int x = px_(30); x < px_(70.f + w); ++x) {
                const int v = px(pm, x, y).r;
                const bool inBox = x >= px_(50) && x < px_(50.f + w) + 1 && y >= px_(50) && y < px_(50.f + h) + 1;
                (inBox ? inside : outside) += v > 100 ? 1 : 0;
                partial += v > 30 && v < 225 ? 1 : 0;
            }
        EXPECT_GT(inside, static_cast<int>(100 * k * k));
        EXPECT_EQ(outside, 0);
        // Upright H strokes are sharp: few half-covered pixels compared with covered ones (at
        // whole magnifications, where the hinted stems of this font fill whole pixels).
        if (k != 1.25f) {
            EXPECT_LT(partial, inside / 3);
        }
        flip(false);
    }
    setFont(nullptr);
}

TEST_F(WindowedVideo, PicturesSurviveFullScreenSwitchesAndLoadBeforeTheWindow) {
    // Loaded while no window of this mode exists, drawn after two mode switches.
    PictureRef pic = pictureFromPixmap(solid(8, 8, rgba(0, 200, 100)));
    ASSERT_TRUE(pic);
    ASSERT_TRUE(graphics(desktopWidth(), desktopHeight(), 32, 60));
    EXPECT_EQ(graphicsWidth(), desktopWidth());
    EXPECT_EQ(graphicsHeight(), desktopHeight());
    setClsColor(0, 0, 0);
    cls();
    drawImage(pic, 0, 0);
    flip(false);
    ASSERT_TRUE(graphics(640, 480, 0, 60));
    EXPECT_EQ(graphicsWidth(), 640);
    setClsColor(0, 0, 0);
    cls();
    setScale(4, 4);
    drawImage(pic, 10, 10);
    const Pixmap pm = grab();
    EXPECT_TRUE(near(pm, 20, 20, {0, 200, 100}));
    EXPECT_TRUE(near(pm, 40, 40, {0, 200, 100}));
    EXPECT_TRUE(near(pm, 45, 45, {0, 0, 0}));
    flip(false);
    EXPECT_GE(lastFrameStats().drawCalls, 1);
}

TEST_F(WindowedVideo, FilteredStripCellsDoNotBleedIntoEachOther) {
    // Two 4 x 4 cells side by side, red and green, drawn magnified with linear filtering.
    Pixmap sheet = solid(8, 4, rgba(255, 0, 0));
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x) sheet.rgba[static_cast<std::size_t>(y) * 8 + x] = rgba(0, 255, 0);
    // Cut into a strip through a file, as the game loads strips.
    const std::string file = std::string(std::getenv("HOME")) + "/strip.png";
    ASSERT_TRUE(savePng(sheet, plat::fromUtf8(file)));
    PictureRef strip = loadStrip(plat::fromUtf8(file), 4, 4, 0, 2, ImgFlag::Filtered);
    ASSERT_TRUE(strip);
    setClsColor(0, 0, 0);
    cls();
    setScale(16, 16);
    drawImage(strip, 0, 0, 0);   // red, pixels 0..64
    drawImage(strip, 100, 0, 1);  // green, pixels 100..164
    const Pixmap pm = grab();
    EXPECT_TRUE(near(pm, 62, 32, {255, 0, 0}));
    EXPECT_TRUE(near(pm, 101, 32, {0, 255, 0}));
    EXPECT_TRUE(near(pm, 162, 32, {0, 255, 0}));
    flip(false);
}

TEST_F(WindowedVideo, ScreenshotSwitchSavesTheBackBufferAtTheNamedFlip) {
    std::int64_t lastFlip = 0;
    headless::setFlipHook([&](std::int64_t i) { lastFlip = i; });
    flip(false);
    const std::string file = std::string(std::getenv("HOME")) + "/shot.png";
    // The first shot cannot be written: that is reported and the run goes on.
    const std::string shots = "/no/such/dir/x.png:" + std::to_string(lastFlip + 1) + "," + file + ":" +
                              std::to_string(lastFlip + 2);
    setenv("QM_SCREENSHOT", shots.c_str(), 1);
    setClsColor(0, 0, 255);
    cls();
    flip(false);
    setClsColor(200, 100, 0);
    cls();
    setColor(0, 255, 0);
    drawRect(0, 0, 10, 10);
    flip(false);
    unsetenv("QM_SCREENSHOT");
    headless::setFlipHook(nullptr);
    Pixmap shot;
    ASSERT_TRUE(decodeImageFile(plat::fromUtf8(file), shot));
    EXPECT_EQ(shot.w, 640);
    EXPECT_EQ(shot.h, 480);
    EXPECT_TRUE(near(shot, 5, 5, {0, 255, 0}));
    EXPECT_TRUE(near(shot, 100, 100, {200, 100, 0}));
}

TEST_F(WindowedVideo, TextKeepsDrawingWhenThePixelDensityKeepsChanging) {
    FontRef font = loadFont(U"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 16);
    ASSERT_TRUE(font);
    setFont(font);
    // More densities than a font keeps glyph sets for: older sets are dropped, text still draws.
    for (float k : {1.1f, 1.3f, 1.5f, 1.7f, 1.9f, 2.1f, 1.1f}) {
        SCOPED_TRACE(k);
        setVirtualResolution(640.f / k, 480.f / k);
        setViewport(0, 0, 640, 480);
        setClsColor(0, 0, 0);
        cls();
        setColor(255, 255, 255);
        drawText(U"MMMM", 10, 10);
        drawText(U"\u0416\u20AC", 10, 40);
        const Pixmap pm = grab();
        int lit = 0, litLow = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x) (y < static_cast<int>(38 * k) ? lit : litLow) += px(pm, x, y).r > 128;
        EXPECT_GT(lit, 100);
        EXPECT_GT(litLow, 30);
        flip(false);
    }
    setFont(nullptr);
}
