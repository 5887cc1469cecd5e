// The headless drawing backend: window modes, recorded commands with their drawing state,
// frames closed by flip, state read-back and batch counting.
#include <cmath>

#include "VideoFixture.h"
#include "platform/Font.h"

using namespace plat;
using pvtest::rgba;
using pvtest::solid;

namespace {

// Opens windows and draws on the headless backend, then checks what it recorded. Each drawing call
// adds a command to currentFrame with a copy of the drawing state at that moment. flip moves those
// commands to lastFrame, runs the hook and leaves the frame's counts in lastFrameStats. Window
// attempts go to their own log, failed ones included. Drawing settings last until changed, so the
// order of setters and drawing calls matters throughout.
class DrawRecordTest : public pvtest::VideoTest {};

}  // namespace

TEST_F(DrawRecordTest, WindowModesFollowTheScriptAndTheDesktop) {
    headless::setDesktop(1920, 1080);
    EXPECT_EQ(desktopWidth(), 1920);
    EXPECT_EQ(desktopHeight(), 1080);
    EXPECT_FALSE(graphicsOpen());
    EXPECT_EQ(graphicsWidth(), 0);

    ASSERT_TRUE(graphics(1024, 768, 0, 60));
    EXPECT_EQ(graphicsWidth(), 1024);
    EXPECT_EQ(graphicsHeight(), 768);
    // A new window maps itself 1:1.
    EXPECT_EQ(virtualWidth(), 1024.f);
    int x, y, w, h;
    getViewport(x, y, w, h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);

    // Depth 32 asks for full screen and depth 0 for a window. Each full-screen attempt uses up one
    // of the two failures, so the third succeeds.
    headless::failNextFullScreen(2);
    EXPECT_FALSE(graphics(1920, 1080, 32, 60));
    EXPECT_FALSE(graphics(1920, 1080, 32, 60));
    EXPECT_EQ(graphicsWidth(), 1024);  // the previous window stays
    ASSERT_TRUE(graphics(1920, 1080, 32, 60));
    EXPECT_EQ(graphicsWidth(), 1920);
    EXPECT_EQ(graphicsHeight(), 1080);

    headless::failNextWindow(1);
    EXPECT_FALSE(graphics(640, 480, 0, 60));
    EXPECT_TRUE(graphics(640, 480, 0, 60));

    // In order: the 1024 x 768 window, two failed full screens, the good one, the failed window
    // and the 640 x 480 one. This refers to the live log, so it must be read before enable(o)
    // below empties it.
    const auto& opens = headless::windowOpens();
    ASSERT_EQ(opens.size(), 6u);
    EXPECT_FALSE(opens[1].ok);
    EXPECT_EQ(opens[1].depth, 32);
    EXPECT_TRUE(opens[3].ok);
    EXPECT_FALSE(opens[4].ok);
    EXPECT_EQ(opens[5].w, 640);
    EXPECT_EQ(opens[5].hz, 60);

    headless::Options o;
    o.desktopW = 1024;
    o.desktopH = 600;
    o.fullScreenFailures = 1;
    headless::enable(o);
    EXPECT_EQ(desktopHeight(), 600);
    EXPECT_TRUE(headless::windowOpens().empty());
    // The failure count can come from Options too, and this first full-screen attempt uses it.
    EXPECT_FALSE(graphics(1024, 600, 32, 60));
}

TEST_F(DrawRecordTest, EveryPrimitiveCarriesTheFullDrawingState) {
    ASSERT_TRUE(graphics(1920, 1080, 0, 60));
    PictureRef pic = pictureFromPixmap(solid(8, 6, rgba(1, 1, 1)));
    midHandle(pic);
    FontRef font = loadFont(U"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 16);
    ASSERT_TRUE(font);

    setVirtualResolution(1066.6667f, 600.f);
    setOrigin(133.33f, 0.f);
    setViewport(133, 0, 800, 600);
    setClsColor(180, 200, 220);
    setColor(10, 20, 300);  // clamped
    setAlpha(1.5f);         // clamped
    setScale(2.f, 0.5f);
    setRotation(45.f);
    setBlend(Blend::Light);
    setFont(font);

    // All setters come before this line, since a command keeps the state it was drawn with and
    // later changes do not reach it.
    cls();
    drawImage(pic, 5.5f, 6.f, 0);
    drawRect(10, 20, -260, 30);
    drawLine(1, 2, 3, 4);
    drawText(U"Ho", 7, 8);

    const auto& f = headless::currentFrame();
    // Must stop the test on a mismatch, because the indexes up to 4 below rely on it.
    ASSERT_EQ(f.size(), 5u);
    EXPECT_EQ(f[0].kind, headless::DrawCmd::Clear);
    EXPECT_EQ(f[1].kind, headless::DrawCmd::Image);
    EXPECT_EQ(f[1].x, 5.5f);
    EXPECT_EQ(f[1].w, 8.f);
    // midHandle puts the handle at half the picture size: 8 x 6 gives 4, 3.
    EXPECT_EQ(f[1].handleX, 4.f);
    EXPECT_EQ(f[1].handleY, 3.f);
    EXPECT_EQ(f[2].kind, headless::DrawCmd::Rect);
    // A negative width is recorded as given, neither made positive nor dropped.
    EXPECT_EQ(f[2].w, -260.f);
    EXPECT_EQ(f[3].kind, headless::DrawCmd::Line);
    // For a line, w and h hold the end point, not the extent, which would be 2 and 2 here.
    EXPECT_EQ(f[3].w, 3.f);
    EXPECT_EQ(f[3].h, 4.f);
    EXPECT_EQ(f[4].kind, headless::DrawCmd::Text);
    EXPECT_EQ(f[4].text, U"Ho");
    EXPECT_EQ(f[4].w, static_cast<float>(textWidth(U"Ho")));
    EXPECT_EQ(f[4].h, static_cast<float>(textHeight(U"Ho")));
    // The clear is checked as well: it carries the full state like the others.
    for (const auto& c : f) {
        const auto& s = c.state;
        EXPECT_EQ(s.r, 10);
        EXPECT_EQ(s.b, 255);
        EXPECT_EQ(s.alpha, 1.f);
        EXPECT_EQ(s.sx, 2.f);
        EXPECT_EQ(s.sy, 0.5f);
        EXPECT_EQ(s.rotation, 45.f);
        EXPECT_EQ(s.blend, Blend::Light);
        EXPECT_FLOAT_EQ(s.originX, 133.33f);
        EXPECT_EQ(s.vpX, 133);
        EXPECT_EQ(s.vpW, 800);
        EXPECT_FLOAT_EQ(s.virtualW, 1066.6667f);
        EXPECT_EQ(s.clsG, 200);
        // The font is recorded as text with its file name and size, so the check looks for that
        // part and ignores the folder.
        EXPECT_NE(s.font.find("DejaVuSans.ttf:16"), std::string::npos);
    }

    // Read-back of what the letterbox and text code remember and restore.
    int r, g, b;
    getClsColor(r, g, b);
    EXPECT_EQ(g, 200);
    getColor(r, g, b);
    EXPECT_EQ(b, 255);
    float ox, oy;
    getOrigin(ox, oy);
    EXPECT_FLOAT_EQ(ox, 133.33f);
    float sx, sy;
    getScale(sx, sy);
    EXPECT_EQ(sy, 0.5f);
    EXPECT_EQ(getRotation(), 45.f);
    EXPECT_EQ(getBlend(), Blend::Light);
    EXPECT_EQ(currentFont(), font);
    setAlpha(-3.f);
    EXPECT_EQ(getAlpha(), 0.f);
    // NaN fails every comparison, so a simple clamp can let it through.
    setAlpha(std::nanf(""));
    EXPECT_EQ(getAlpha(), 0.f);
    // A zero virtual size would divide by zero: the previous mapping stays.
    setVirtualResolution(0.f, 600.f);
    // The valid height of 600 does not help: one bad size rejects the pair.
    EXPECT_FLOAT_EQ(virtualWidth(), 1066.6667f);
}

TEST_F(DrawRecordTest, FlipClosesTheFrameAndRunsTheHook) {
    std::vector<std::int64_t> seen;
    headless::setFlipHook([&](std::int64_t i) {
        seen.push_back(i);
        // Flip 1 closes a frame of one rectangle and flip 2 one of two, so the size equals the
        // flip number. It also shows that lastFrame is already replaced when the hook runs.
        EXPECT_EQ(headless::lastFrame().size(), static_cast<std::size_t>(i));  // the frame just flipped
    });
    drawRect(0, 0, 1, 1);
    flip();
    EXPECT_TRUE(headless::currentFrame().empty());
    drawRect(0, 0, 1, 1);
    drawRect(0, 0, 1, 1);
    // The two new rectangles are still in the open frame, so the last frame keeps its single one
    // until the next flip.
    EXPECT_EQ(headless::lastFrame().size(), 1u);
    flip(false);
    EXPECT_EQ(headless::flips(), 2);
    EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 2}));
    // The hook holds a reference to the local list, so it must be removed before the test returns.
    headless::setFlipHook(nullptr);

    const Pixmap grab = grabPixmap(0, 0, 7, 3);
    EXPECT_EQ(grab.w, 7);
    // One entry per pixel, not per byte: 7 * 3 = 21.
    EXPECT_EQ(grab.rgba.size(), 21u);
}

TEST_F(DrawRecordTest, BatchesBreakOnlyOnPictureOrStateChanges) {
    std::vector<PictureRef> pics;
    for (int i = 0; i < 20; ++i) pics.push_back(pictureFromPixmap(solid(16, 16, rgba(i, 0, 0))));
    // 2000 sprites, 100 of each picture in turn: 20 batches.
    for (int i = 0; i < 2000; ++i) drawImage(pics[static_cast<std::size_t>(i / 100)], i % 50, i % 30, 0);
    flip();
    EXPECT_EQ(lastFrameStats().quads, 2000);
    // Sprites 0 to 99 share the first picture, the next hundred the second. Taking the pictures in
    // rotation would start a new batch at every sprite.
    EXPECT_EQ(lastFrameStats().drawCalls, 20);
    EXPECT_EQ(lastFrameStats().textureChanges, 20);

    // Colour, alpha, scale, rotation and origin ride in the vertices; blend and viewport do not.
    drawImage(pics[0], 0, 0);
    setColor(1, 2, 3);
    setAlpha(0.5f);
    setScale(2, 2);
    setRotation(10);
    setOrigin(3, 4);
    drawImage(pics[0], 0, 0);
    setBlend(Blend::Light);
    drawImage(pics[0], 0, 0);
    setViewport(0, 0, 10, 10);
    drawImage(pics[0], 0, 0);
    drawRect(0, 0, 5, 5);
    flip();
    // The first two images share one call despite the setters between them. The blend change, the
    // viewport change and the rectangle, which uses no picture, each start another. The counts are
    // for this frame alone and do not add to the 20 before.
    EXPECT_EQ(lastFrameStats().drawCalls, 4);
}
