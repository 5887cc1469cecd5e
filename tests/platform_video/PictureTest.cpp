// Pictures: sizes, strip cells, handles, the masking rule, file formats and null safety.
#include <fstream>

#include "VideoFixture.h"
#include "platform/Collision.h"

using namespace plat;
using pvtest::rgba;
using pvtest::solid;

namespace {

// The tests build small pictures with known pixels, write them into the fixture's temporary
// folder, load them through the picture layer and compare what cellPixmap or decodeImageFile hands
// back. Pixels are 32-bit words with red in the low byte and alpha in the top byte, so a shift by
// 24 isolates alpha. Masking is judged by the alpha a black pixel ends up with. Calls that must
// draw nothing are judged by the headless backend's current frame staying empty.
class PictureTest : public pvtest::VideoTest {};

// A sheet of cols x rows cells of cw x ch, cell i filled with colour (i * 20, 255 - i * 20, 7).
Pixmap sheet(int cols, int rows, int cw, int ch) {
    // The fill value does not matter: the loops below overwrite every pixel.
    Pixmap pm = solid(cols * cw, rows * ch, 0);
    for (int y = 0; y < pm.h; ++y)
        for (int x = 0; x < pm.w; ++x) {
            // Integer division finds the cell. With 3 columns of 42 x 42, pixel (50, 45) gives 1 *
            // 3 + 1 = cell 4, coloured (80, 175, 7). Keep sheets to 13 cells at most: cell 13
            // would need red 260, which spills into the green byte.
            const unsigned i = static_cast<unsigned>((y / ch) * cols + x / cw);
            pm.rgba[static_cast<std::size_t>(y) * pm.w + x] = rgba(i * 20, 255 - i * 20, 7);
        }
    return pm;
}

// A 16 x 8 grey JPEG: left half black, right half white.
const unsigned char kJpeg[] = {
    0xff,0xd8,0xff,0xe0,0x00,0x10,0x4a,0x46,0x49,0x46,0x00,0x01,0x01,0x00,0x00,0x01,
    0x00,0x01,0x00,0x00,0xff,0xdb,0x00,0x43,0x00,0x08,0x06,0x06,0x07,0x06,0x05,0x08,
    0x07,0x07,0x07,0x09,0x09,0x08,0x0a,0x0c,0x14,0x0d,0x0c,0x0b,0x0b,0x0c,0x19,0x12,
    0x13,0x0f,0x14,0x1d,0x1a,0x1f,0x1e,0x1d,0x1a,0x1c,0x1c,0x20,0x24,0x2e,0x27,0x20,
    0x22,0x2c,0x23,0x1c,0x1c,0x28,0x37,0x29,0x2c,0x30,0x31,0x34,0x34,0x34,0x1f,0x27,
    0x39,0x3d,0x38,0x32,0x3c,0x2e,0x33,0x34,0x32,0xff,0xc0,0x00,0x0b,0x08,0x00,0x08,
    0x00,0x10,0x01,0x01,0x11,0x00,0xff,0xc4,0x00,0x1f,0x00,0x00,0x01,0x05,0x01,0x01,
    0x01,0x01,0x01,0x01,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x01,0x02,0x03,0x04,
    0x05,0x06,0x07,0x08,0x09,0x0a,0x0b,0xff,0xc4,0x00,0xb5,0x10,0x00,0x02,0x01,0x03,
    0x03,0x02,0x04,0x03,0x05,0x05,0x04,0x04,0x00,0x00,0x01,0x7d,0x01,0x02,0x03,0x00,
    0x04,0x11,0x05,0x12,0x21,0x31,0x41,0x06,0x13,0x51,0x61,0x07,0x22,0x71,0x14,0x32,
    0x81,0x91,0xa1,0x08,0x23,0x42,0xb1,0xc1,0x15,0x52,0xd1,0xf0,0x24,0x33,0x62,0x72,
    0x82,0x09,0x0a,0x16,0x17,0x18,0x19,0x1a,0x25,0x26,0x27,0x28,0x29,0x2a,0x34,0x35,
    0x36,0x37,0x38,0x39,0x3a,0x43,0x44,0x45,0x46,0x47,0x48,0x49,0x4a,0x53,0x54,0x55,
    0x56,0x57,0x58,0x59,0x5a,0x63,0x64,0x65,0x66,0x67,0x68,0x69,0x6a,0x73,0x74,0x75,
    0x76,0x77,0x78,0x79,0x7a,0x83,0x84,0x85,0x86,0x87,0x88,0x89,0x8a,0x92,0x93,0x94,
    0x95,0x96,0x97,0x98,0x99,0x9a,0xa2,0xa3,0xa4,0xa5,0xa6,0xa7,0xa8,0xa9,0xaa,0xb2,
    0xb3,0xb4,0xb5,0xb6,0xb7,0xb8,0xb9,0xba,0xc2,0xc3,0xc4,0xc5,0xc6,0xc7,0xc8,0xc9,
    0xca,0xd2,0xd3,0xd4,0xd5,0xd6,0xd7,0xd8,0xd9,0xda,0xe1,0xe2,0xe3,0xe4,0xe5,0xe6,
    0xe7,0xe8,0xe9,0xea,0xf1,0xf2,0xf3,0xf4,0xf5,0xf6,0xf7,0xf8,0xf9,0xfa,0xff,0xda,
    0x00,0x08,0x01,0x01,0x00,0x00,0x3f,0x00,0xf9,0xfe,0xbe,0xff,0x00,0xaf,0xff,0xd9,
    
};

// 3 x 1 palette PNG: index 0 black made transparent by tRNS, index 1 red, index 2 opaque black.
const unsigned char kPalettePng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d,
    0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01,
    0x08, 0x03, 0x00, 0x00, 0x00, 0x2c, 0x3e, 0xe4, 0x86, 0x00, 0x00, 0x00,
    0x09, 0x50, 0x4c, 0x54, 0x45, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x67, 0xa7, 0x42, 0x0c, 0x00, 0x00, 0x00, 0x01, 0x74, 0x52,
    0x4e, 0x53, 0x00, 0x40, 0xe6, 0xd8, 0x66, 0x00, 0x00, 0x00, 0x0c, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0x60, 0x64, 0x02, 0x00, 0x00,
    0x08, 0x00, 0x04, 0x36, 0xe0, 0xb0, 0xa6, 0x00, 0x00, 0x00, 0x00, 0x49,
    0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

// 2 x 1 8-bit grey PNG: black, white.
const unsigned char kGreyPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d,
    0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01,
    0x08, 0x00, 0x00, 0x00, 0x00, 0xd1, 0x49, 0x20, 0x56, 0x00, 0x00, 0x00,
    0x0b, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0xf8, 0x0f, 0x00,
    0x01, 0x02, 0x01, 0x00, 0x42, 0xbe, 0xbc, 0x68, 0x00, 0x00, 0x00, 0x00,
    0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

}  // namespace

TEST_F(PictureTest, SizeHandlesAndPath) {
    // Odd sizes, so that the halves set by midHandle are not whole numbers.
    const UString p = write("pic.png", solid(31, 21, rgba(1, 2, 3)));
    PictureRef pic = loadPicture(p);
    ASSERT_TRUE(pic);
    EXPECT_EQ(imageWidth(pic), 31);
    EXPECT_EQ(imageHeight(pic), 21);
    EXPECT_EQ(imageFrames(pic), 1);
    EXPECT_EQ(imagePath(pic), p);
    EXPECT_EQ(handleX(pic), 0.f);
    EXPECT_EQ(handleY(pic), 0.f);
    midHandle(pic);  // reals, not integer halves
    EXPECT_FLOAT_EQ(handleX(pic), 15.5f);
    EXPECT_FLOAT_EQ(handleY(pic), 10.5f);
    // A handle may lie outside the picture, so a negative value must come back unchanged.
    setHandle(pic, 3.25f, -2.f);
    EXPECT_FLOAT_EQ(handleX(pic), 3.25f);
    EXPECT_FLOAT_EQ(handleY(pic), -2.f);
    // The last pixel of the picture. Moving the handle must not alter the stored pixels.
    EXPECT_EQ(cellPixmap(pic, 0).at(30, 20), rgba(1, 2, 3));
}

// On a file system that respects letter case this passes only if the loader itself looks for the
// name without regard to case.
TEST_F(PictureTest, PathInAnotherLetterCaseStillLoads) {
    write("Tile.PNG", solid(4, 4, rgba(9, 9, 9)));
    EXPECT_TRUE(loadPicture(path("tile.png")));
}

TEST_F(PictureTest, StripCellsAreNumberedLeftToRightTopToBottom) {
    // 3 x 2 cells of 42 x 42 plus a margin on the right that is not a whole cell.
    Pixmap pm = sheet(3, 2, 42, 42);
    // 146 pixels wide: three whole cells and 20 left over. If the leftover counted as a fourth
    // column, every cell of the second row would be numbered wrongly.
    Pixmap wide = solid(pm.w + 20, pm.h, rgba(0, 0, 0));
    // Rows are copied one by one because the two pixmaps have different row lengths: the target
    // index must use wide.w, not pm.w.
    for (int y = 0; y < pm.h; ++y)
        for (int x = 0; x < pm.w; ++x) wide.rgba[static_cast<std::size_t>(y) * wide.w + x] = pm.at(x, y);
    const UString p = write("strip.png", wide);

    struct Case {
        // first is the source cell that becomes frame 0, and count is the number of frames asked
        // for.
        int first, count;
        std::vector<int> cells;  // source cell of each frame, -1 = empty
    } cases[] = {
        {0, 6, {0, 1, 2, 3, 4, 5}},
        {2, 3, {2, 3, 4}},
        {4, 4, {4, 5, -1, -1}},  // past a picture that is too small
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        PictureRef s = loadStrip(p, 42, 42, c.first, c.count);
        ASSERT_TRUE(s);
        EXPECT_EQ(imageWidth(s), 42);
        EXPECT_EQ(imageHeight(s), 42);
        // Must stop here on a mismatch, since the loop below asks for every one of these frames.
        ASSERT_EQ(imageFrames(s), c.count);
        for (int f = 0; f < c.count; ++f) {
            const Pixmap cell = cellPixmap(s, f);
            ASSERT_EQ(cell.w, 42);
            // For an empty cell, -1 turns into a huge unsigned number, but the next line then
            // picks 0 and never uses it.
            const unsigned i = static_cast<unsigned>(c.cells[static_cast<std::size_t>(f)]);
            // An empty frame is fully transparent, not opaque black.
            const std::uint32_t want = c.cells[static_cast<std::size_t>(f)] < 0 ? 0u : rgba(i * 20, 255 - i * 20, 7);
            // Opposite corners are compared, so a cell cut even one pixel off in either direction
            // picks up a neighbour's colour or an empty one.
            EXPECT_EQ(cell.at(0, 0), want) << "frame " << f;
            EXPECT_EQ(cell.at(41, 41), want) << "frame " << f;
        }
        // Frames run from 0 to count - 1, so count itself is the first number out of range.
        EXPECT_TRUE(cellPixmap(s, c.count).rgba.empty());
    }
    // A 64-pixel strip read as 42-pixel cells: cells keep the size asked for.
    PictureRef big = loadStrip(write("big.png", sheet(2, 1, 64, 64)), 42, 42, 0, 3);
    ASSERT_TRUE(big);
    EXPECT_EQ(imageWidth(big), 42);
    EXPECT_EQ(imageFrames(big), 3);
    // A zero cell size or zero frames gives no picture at all, not an empty one.
    EXPECT_EQ(loadStrip(p, 0, 42, 0, 1), nullptr);
    EXPECT_EQ(loadStrip(p, 42, 42, 0, 0), nullptr);
}

TEST_F(PictureTest, MaskingOnlyTouchesPicturesWithoutAlpha) {
    Pixmap opaque = solid(2, 1, rgba(0, 0, 0));
    opaque.rgba[1] = rgba(200, 0, 0);
    Pixmap withAlpha = opaque;
    // Appending a pixel and widening by one keeps the buffer in step with w * h only because the
    // picture is a single row.
    withAlpha.rgba.push_back(rgba(5, 5, 5, 128));
    withAlpha.w = 3;
    const UString rgbFile = write("rgb.png", opaque);
    const UString alphaFile = write("alpha.png", withAlpha);
    const UString jpegFile = path("pic.jpg");
    // Written raw because the fixture's write makes PNG files. The temporary stream closes at the
    // end of this statement, so the file is complete before it is loaded.
    std::ofstream(toUtf8(jpegFile), std::ios::binary).write(reinterpret_cast<const char*>(kJpeg), sizeof kJpeg);

    struct Case {
        UString file;
        int flags;
        std::uint32_t blackAlpha;  // alpha of the black pixel at (0, 0)
    } cases[] = {
        {rgbFile, ImgFlag::Masked, 0},
        {rgbFile, ImgFlag::Masked | ImgFlag::Filtered | ImgFlag::Mipmapped, 0},
        {rgbFile, ImgFlag::Default, 255},
        {rgbFile, ImgFlag::None, 255},
        {alphaFile, ImgFlag::Masked, 255},  // dark outlines of alpha pictures survive
        {jpegFile, ImgFlag::Masked, 0},
        {jpegFile, ImgFlag::Filtered, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toUtf8(c.file) + " flags " + std::to_string(c.flags));
        PictureRef pic = loadPicture(c.file, c.flags);
        ASSERT_TRUE(pic);
        const Pixmap px = cellPixmap(pic, 0);
        EXPECT_EQ(px.at(0, 0) >> 24, c.blackAlpha);
        // The last pixel is red, white or half transparent, never black. Its alpha must be the
        // same with every flag, which shows that masking leaves other colours alone.
        EXPECT_EQ(px.at(px.w - 1, 0) >> 24, c.file == alphaFile ? 128u : 255u);
    }
}

TEST_F(PictureTest, JpegDecodesByContentWhateverTheName) {
    const UString p = path("looks-like.png");
    std::ofstream(toUtf8(p), std::ios::binary).write(reinterpret_cast<const char*>(kJpeg), sizeof kJpeg);
    Pixmap pm;
    ASSERT_TRUE(decodeImageFile(p, pm));
    EXPECT_EQ(pm.w, 16);
    EXPECT_EQ(pm.h, 8);
    // JPEG is lossy, so the checks allow some slack and use columns 1 and 14, well away from the
    // edge between the halves at column 8. The picture is grey, so the red byte is enough.
    EXPECT_LT(pm.at(1, 4) & 0xFF, 20u);
    EXPECT_GT(pm.at(14, 4) & 0xFF, 235u);
    EXPECT_EQ(pm.at(14, 4) >> 24, 255u);
}

TEST_F(PictureTest, DamagedOrMissingFilesGiveNull) {
    std::string png;
    {
        const UString good = write("good.png", solid(64, 64, rgba(1, 2, 3, 4)));
        std::ifstream in(toUtf8(good), std::ios::binary);
        // The whole file is read as bytes, so that a shortened copy of a real PNG can be made
        // below.
        png.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto put = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
        return path(name);
    };
    // The halved PNG still begins with a valid signature, so the loader cannot reject it by its
    // first bytes alone and must notice that the data ends early.
    const UString bad[] = {
        path("missing.png"),
        put("empty.png", ""),
        put("text.png", "not a picture at all"),
        put("cut.png", png.substr(0, png.size() / 2)),
        put("cut.jpg", std::string(reinterpret_cast<const char*>(kJpeg), 40)),
        plat::fromUtf8(dir_),  // a folder
    };
    for (const auto& p : bad) {
        SCOPED_TRACE(toUtf8(p));
        EXPECT_EQ(loadPicture(p), nullptr);
        EXPECT_EQ(loadStrip(p, 8, 8, 0, 2), nullptr);
        Pixmap pm;
        EXPECT_FALSE(decodeImageFile(p, pm));
    }
}

TEST_F(PictureTest, EveryCallOnANullPictureIsHarmless) {
    const PictureRef none;
    EXPECT_EQ(imageWidth(none), 0);
    EXPECT_EQ(imageHeight(none), 0);
    EXPECT_EQ(imageFrames(none), 0);
    // The values set here must not turn up in the handle checks below: a null picture reads as 0
    // afterwards too.
    setHandle(none, 1, 2);
    midHandle(none);
    EXPECT_EQ(handleX(none), 0.f);
    EXPECT_EQ(handleY(none), 0.f);
    EXPECT_TRUE(imagePath(none).empty());
    EXPECT_TRUE(cellPixmap(none, 0).rgba.empty());
    drawImage(none, 1, 2, 0);
    EXPECT_TRUE(headless::currentFrame().empty());
    // A null picture neither adds anything to the collision layer nor hits anything on it.
    collideImage(none, 0, 0, 0, 1);
    EXPECT_FALSE(imagesCollideLayer(none, 0, 0, 0, 1));
}

TEST_F(PictureTest, PngRoundTripKeepsPixelsAndAlpha) {
    // Low alpha with distinct colours: a writer that multiplied colour by alpha would lose the
    // exact values compared below.
    Pixmap pm = solid(3, 2, rgba(10, 20, 30, 40));
    // Index 5 is pixel (2, 1), the last one, so the two rows differ.
    pm.rgba[5] = rgba(250, 0, 1, 255);
    Pixmap back;
    ASSERT_TRUE(decodeImageFile(write("rt.png", pm), back));
    EXPECT_EQ(back.w, 3);
    EXPECT_EQ(back.h, 2);
    EXPECT_EQ(back.rgba, pm.rgba);
    EXPECT_FALSE(savePng(Pixmap{}, path("nothing.png")));
    // savePng does not create missing folders; it reports failure instead.
    EXPECT_FALSE(savePng(pm, path("no/such/folder/x.png")));
}

TEST_F(PictureTest, PictureFromPixmapAndFramesOutOfRange) {
    PictureRef pic = pictureFromPixmap(solid(5, 4, rgba(0, 0, 0)), ImgFlag::Masked);
    ASSERT_TRUE(pic);
    EXPECT_EQ(cellPixmap(pic, 0).at(0, 0), 0u);  // opaque pixmap: black is masked
    // The picture has the single frame 0, so both the number after it and a negative one must draw
    // nothing.
    drawImage(pic, 0, 0, 1);
    drawImage(pic, 0, 0, -1);
    EXPECT_TRUE(headless::currentFrame().empty());
    EXPECT_EQ(pictureFromPixmap(Pixmap{}), nullptr);
}

TEST_F(PictureTest, PaletteAndGreyPngsDecodeToRgba) {
    auto put = [&](const std::string& name, const unsigned char* b, std::size_t n) {
        // The bytes contain zeros and the array has become a plain pointer, so the length has to
        // be passed along.
        std::ofstream(dir_ + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(b), static_cast<std::streamsize>(n));
        return path(name);
    };
    // The palette has a transparent entry, so it counts as a picture with alpha: no masking.
    PictureRef pal = loadPicture(put("pal.png", kPalettePng, sizeof kPalettePng), ImgFlag::Masked);
    ASSERT_TRUE(pal);
    const Pixmap p = cellPixmap(pal, 0);
    EXPECT_EQ(p.at(0, 0) >> 24, 0u);
    EXPECT_EQ(p.at(1, 0), rgba(255, 0, 0));
    // This opaque black survives the Masked flag, which proves that the rule looks at the whole
    // picture and not at each pixel.
    EXPECT_EQ(p.at(2, 0), rgba(0, 0, 0));
    PictureRef grey = loadPicture(put("grey.png", kGreyPng, sizeof kGreyPng), ImgFlag::Masked);
    ASSERT_TRUE(grey);
    const Pixmap g = cellPixmap(grey, 0);
    // A grey PNG has no alpha of its own, so here black is masked, unlike in the palette picture
    // above.
    EXPECT_EQ(g.at(0, 0) >> 24, 0u);
    EXPECT_EQ(g.at(1, 0), rgba(255, 255, 255));
}
