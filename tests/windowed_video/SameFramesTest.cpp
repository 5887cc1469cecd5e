// The drawing layer must keep drawing the same pixels while its inner workings change (shaders,
// batching, blending shortcuts, when pictures keep their pixels): a scene using every kind of
// drawing is compared with a reference frame rendered before, within one level per channel.
// QM_WRITE_FRAME_REFERENCE=<folder> writes the reference frames there instead of comparing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Collision.h"
#include "platform/Draw.h"
#include "windowed_video/DrawState.h"
#include "platform/Font.h"
#include "platform/Platform.h"
#include "platform/Picture.h"

using namespace plat;

namespace {

std::uint32_t rgba(int r, int g, int b, int a) {
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
           (static_cast<std::uint32_t>(b) << 16) | (static_cast<std::uint32_t>(a) << 24);
}

// Colour ramps; `alpha` fades to nothing towards the corners (0 = fully opaque everywhere).
Pixmap ramp(int w, int h, bool alpha, int seed) {
    Pixmap pm;
    pm.w = w;
    pm.h = h;
    pm.rgba.resize(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int r = (x * 255 / std::max(1, w - 1) + seed * 40) % 256;
            const int g = (y * 255 / std::max(1, h - 1) + seed * 90) % 256;
            const int b = ((x ^ y) * 7 + seed * 30) % 256;
            int a = 255;
            if (alpha) {
                const int dx = 2 * x - w, dy = 2 * y - h;
                a = std::clamp(255 - (dx * dx + dy * dy) * 255 / (w * w), 0, 255);
            }
            pm.rgba[static_cast<std::size_t>(y) * w + x] = rgba(r, g, b, a);
        }
    return pm;
}

std::string tempDir() {
    const auto d = std::filesystem::temp_directory_path() / ("qm-frames-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    return d.string();
}

// 800 x 600 units shown in 640 x 480 pixels, so mip-mapped pictures are minified.
Pixmap drawScene() {
    const std::string dir = tempDir();
    EXPECT_TRUE(savePng(ramp(256, 64, true, 1), fromUtf8(dir + "/strip.png")));
    EXPECT_TRUE(savePng(ramp(180, 120, false, 2), fromUtf8(dir + "/opaque.png")));
    PictureRef strip = loadStrip(fromUtf8(dir + "/strip.png"), 64, 64, 0, 4, ImgFlag::Filtered | ImgFlag::Mipmapped);
    PictureRef opaque = loadPicture(fromUtf8(dir + "/opaque.png"));
    PictureRef sharp = pictureFromPixmap(ramp(40, 40, true, 3), ImgFlag::None);
    PictureRef masked = pictureFromPixmap(ramp(50, 50, false, 4), ImgFlag::Masked);
    FontRef font = loadFont(U"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 20);
    EXPECT_TRUE(strip && opaque && sharp && masked && font);

    setVirtualResolution(800, 600);
    setViewport(0, 0, 800, 600);
    resetState();
    setClsColor(20, 30, 60);
    cls();
    drawImage(opaque, 10, 10);  // opaque at full alpha
    setAlpha(0.5f);
    drawImage(opaque, 120, 60);  // opaque, half transparent
    setAlpha(1);
    setColor(255, 180, 90);
    drawImage(opaque, 300, 10);  // opaque, tinted
    setColor(255, 255, 255);
    midHandle(strip);
    for (int f = 0; f < 4; ++f) {
        setRotation(30.f * f);
        setScale(1.5f - 0.3f * f, 1.2f);
        setBlend(f == 3 ? Blend::Light : Blend::Alpha);
        drawImage(strip, 100.f + 120.f * f, 260.f, f);
    }
    setRotation(0);
    setScale(1, 1);
    setBlend(Blend::Shade);
    drawImage(strip, 560, 100, 2);
    setBlend(Blend::Solid);
    drawImage(sharp, 620, 30);
    setBlend(Blend::Mask);
    drawImage(sharp, 680, 30);
    setBlend(Blend::Alpha);
    drawImage(masked, 740, 30);
    setColor(200, 50, 50);
    drawRect(20, 380, 200, 60);
    setAlpha(0.3f);
    setColor(50, 220, 80);
    drawRect(120, 400, -90, 90);
    setAlpha(1);
    setRotation(20);
    setColor(240, 240, 60);
    drawRect(300, 380, 120, 40);
    setRotation(0);
    drawLine(450, 380, 780, 590);
    setColor(255, 255, 255);
    setFont(font);
    drawText(U"The same frames", 40, 520);
    setScale(1.5f, 1.5f);
    setRotation(-10);
    setColor(120, 200, 255);
    setAlpha(0.8f);
    drawText(U"Quillmere 0123", 420, 470);
    resetState();
    setViewport(500, 150, 150, 100);  // clipped
    drawImage(opaque, 450, 120);
    setBlend(Blend::Light);
    drawImage(strip, 640, 240, 1);
    setViewport(0, 0, 800, 600);
    resetState();
    setFont(nullptr);
    Pixmap frame = grabPixmap(0, 0, graphicsWidth(), graphicsHeight());
    flip(false);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return frame;
}

// 800 x 600 units in an 800 x 600 window: pictures drawn texel for pixel at whole, half and
// other positions, untinted and tinted, blended, copied and added, beside rotated ones, over
// three frames (the software rasteriser's own path for simple shaders changes from the second
// frame on).
Pixmap drawTexelScene() {
    const std::string dir = tempDir();
    EXPECT_TRUE(savePng(ramp(800, 600, false, 6), fromUtf8(dir + "/back.png")));
    EXPECT_TRUE(savePng(ramp(210, 42, true, 7), fromUtf8(dir + "/tiles.png")));
    PictureRef back = loadPicture(fromUtf8(dir + "/back.png"));
    PictureRef tiles = loadStrip(fromUtf8(dir + "/tiles.png"), 42, 42, 0, 5, ImgFlag::Filtered | ImgFlag::Mipmapped);
    PictureRef sharp = pictureFromPixmap(ramp(37, 29, true, 8), ImgFlag::None);
    PictureRef soft = pictureFromPixmap(ramp(64, 48, true, 9));
    EXPECT_TRUE(back && tiles && sharp && soft);
    setVirtualResolution(800, 600);
    setViewport(0, 0, 800, 600);
    Pixmap frame;
    for (int pass = 0; pass < 3; ++pass) {
        resetState();
        setClsColor(0, 0, 0);
        cls();
        drawImage(back, 0, 0);
        for (int i = 0; i < 40; ++i) {
            const float x = 20.f + 46.f * static_cast<float>(i % 10), y = 40.f + 46.f * static_cast<float>(i / 10);
            drawImage(tiles, x + (i % 7 == 3 ? 0.5f : 0.f) + (i % 9 == 4 ? 0.3f : 0.f), y, i % 5);
            if (i % 6 == 1) {
                setRotation(15.f * static_cast<float>(i));
                drawImage(sharp, x + 10.f, y + 10.f);
                setRotation(0);
            }
        }
        drawImage(sharp, 500, 40);
        drawImage(sharp, 540.5f, 40.25f);
        setAlpha(0.6f);
        drawImage(soft, 500, 100);
        setAlpha(1);
        setColor(255, 200, 120);
        drawImage(soft, 580, 100);
        setColor(255, 255, 255);
        setBlend(Blend::Light);
        drawImage(soft, 500, 170);
        setBlend(Blend::Shade);
        drawImage(soft, 580, 170);
        setBlend(Blend::Alpha);
        setScale(2, 2);
        drawImage(sharp, 500, 240);
        setScale(0.5f, 0.5f);
        drawImage(tiles, 600, 240, 2);
        resetState();
        drawImage(back, 300, 420);  // clipped at the window's edges
        if (pass == 2) frame = grabPixmap(0, 0, graphicsWidth(), graphicsHeight());
        flip(false);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return frame;
}

// The largest difference of one channel between two frames, and where.
int worstDifference(const Pixmap& a, const Pixmap& b, int& wx, int& wy) {
    int worst = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            for (int s = 0; s < 24; s += 8) {
                const int d = std::abs(static_cast<int>((a.at(x, y) >> s) & 0xFF) - static_cast<int>((b.at(x, y) >> s) & 0xFF));
                if (d > worst) {
                    worst = d;
                    wx = x;
                    wy = y;
                }
            }
    return worst;
}

// Compares with the reference frame `name` of the fixtures, or writes it when
// QM_WRITE_FRAME_REFERENCE names a folder.
void expectReference(const Pixmap& frame, const std::string& name) {
    if (const char* out = std::getenv("QM_WRITE_FRAME_REFERENCE")) {
        ASSERT_TRUE(savePng(frame, fromUtf8(std::string(out) + "/" + name)));
        GTEST_SKIP() << "reference written to " << out;
    }
    Pixmap ref;
    ASSERT_TRUE(decodeImageFile(fromUtf8(std::string(QM_SOURCE_DIR) + "/tests/fixtures/video/" + name), ref));
    ASSERT_EQ(ref.w, frame.w);
    ASSERT_EQ(ref.h, frame.h);
    int wx = 0, wy = 0;
    const int worst = worstDifference(frame, ref, wx, wy);
    EXPECT_LE(worst, 1) << "largest difference at (" << wx << ", " << wy << ")";
}

class SameFrames : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        init();
        ASSERT_FALSE(isHeadless());
    }
    void SetUp() override { ASSERT_TRUE(graphics(640, 480, 0, 60)); }
};

}  // namespace

TEST_F(SameFrames, SceneMatchesTheReferenceFrameWithinOneLevel) {
    expectReference(drawScene(), "scene_reference.png");
}

TEST_F(SameFrames, TexelForPixelSceneMatchesTheReferenceFrameWithinOneLevel) {
    ASSERT_TRUE(graphics(800, 600, 0, 60));
    expectReference(drawTexelScene(), "texel_scene_reference.png");
}

// A picture from a file lets its pixels go while it only needs drawing; reading them back (a
// cell grab, a collision test) gives the very pixels of the file.
TEST_F(SameFrames, FilePictureReadAfterDrawingHasItsPixels) {
    const std::string dir = tempDir();
    const Pixmap want = ramp(64, 32, true, 5);
    ASSERT_TRUE(savePng(want, fromUtf8(dir + "/p.png")));
    PictureRef p = loadStrip(fromUtf8(dir + "/p.png"), 32, 32, 0, 2, ImgFlag::Filtered | ImgFlag::Mipmapped);
    ASSERT_TRUE(p);
    setVirtualResolution(640, 480);
    setViewport(0, 0, 640, 480);
    resetState();
    drawImage(p, 10, 10, 1);
    flip(false);
    const Pixmap cell = cellPixmap(p, 1);
    ASSERT_EQ(cell.w, 32);
    ASSERT_EQ(cell.h, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(cell.at(x, y), want.at(32 + x, y)) << x << "," << y;
    PictureRef probe = pictureFromPixmap(ramp(1, 1, false, 0));
    resetCollisions(1);
    collideImage(p, 100, 100, 1, 1);
    EXPECT_TRUE(imagesCollideLayer(probe, 116, 116, 0, 1));   // the opaque middle
    EXPECT_FALSE(imagesCollideLayer(probe, 131, 100, 0, 1));  // the transparent corner
    resetCollisions(1);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// A picture's pixels come back from its file: a file removed or replaced by a picture of
// another size after loading leaves the picture undrawn, and nothing breaks.
TEST_F(SameFrames, FilePictureWhoseFileChangedIsLeftUndrawn) {
    const std::string dir = tempDir();
    ASSERT_TRUE(savePng(ramp(32, 32, false, 1), fromUtf8(dir + "/gone.png")));
    ASSERT_TRUE(savePng(ramp(32, 32, false, 2), fromUtf8(dir + "/resized.png")));
    PictureRef gone = loadPicture(fromUtf8(dir + "/gone.png"));
    PictureRef resized = loadPicture(fromUtf8(dir + "/resized.png"));
    ASSERT_TRUE(gone && resized);
    std::filesystem::remove(dir + "/gone.png");
    ASSERT_TRUE(savePng(ramp(16, 48, false, 3), fromUtf8(dir + "/resized.png")));
    setVirtualResolution(640, 480);
    setViewport(0, 0, 640, 480);
    resetState();
    setClsColor(0, 0, 0);
    cls();
    drawImage(gone, 10, 10);
    drawImage(resized, 100, 10);
    const Pixmap shot = grabPixmap(0, 0, 200, 60);
    flip(false);
    for (const std::uint32_t px : shot.rgba) EXPECT_EQ(px & 0xFFFFFFu, 0u);
    EXPECT_EQ(imageWidth(resized), 32);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// A picture loaded by a path relative to the working folder comes back from the same file
// after the folder changed.
TEST_F(SameFrames, FilePictureLoadedByARelativePathComesBackAfterAChangeOfFolder) {
    const std::string dir = tempDir();
    const auto before = std::filesystem::current_path();
    ASSERT_TRUE(savePng(ramp(32, 32, false, 4), fromUtf8(dir + "/rel.png")));
    std::filesystem::current_path(dir);
    PictureRef rel = loadPicture(U"rel.png");
    std::filesystem::current_path(before);
    ASSERT_TRUE(rel);
    setVirtualResolution(640, 480);
    setViewport(0, 0, 640, 480);
    resetState();
    setClsColor(0, 0, 0);
    cls();
    drawImage(rel, 10, 10);
    const Pixmap shot = grabPixmap(10, 10, 32, 32);
    flip(false);
    EXPECT_EQ(shot.at(31, 31) & 0xFFFFFFu, ramp(32, 32, false, 4).at(31, 31) & 0xFFFFFFu);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
