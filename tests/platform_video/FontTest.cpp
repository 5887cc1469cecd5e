// Fonts: loading, failure, measuring in virtual units whatever the scale, any code point, and
// fonts of one file sharing its bytes.
#include <filesystem>
#include <fstream>

#include "VideoFixture.h"
#include "platform/Font.h"

using namespace plat;

namespace {

const UString kSans = U"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontTest : public pvtest::VideoTest {};

}  // namespace

TEST_F(FontTest, MissingOrBrokenFontsGiveNull) {
    std::ofstream(dir_ + "/bad.ttf") << "this is not a font";
    EXPECT_EQ(loadFont(path("missing.ttf"), 12), nullptr);
    EXPECT_EQ(loadFont(path("bad.ttf"), 12), nullptr);
    EXPECT_EQ(loadFont(plat::fromUtf8(dir_), 12), nullptr);
    EXPECT_EQ(loadFont(kSans, 0), nullptr);
    EXPECT_NE(loadFont(kSans, 12, false), nullptr);
}

TEST_F(FontTest, NoFontMeasuresAndDrawsNothing) {
    setFont(nullptr);
    EXPECT_EQ(textWidth(U"abc"), 0);
    EXPECT_EQ(textHeight(U"abc"), 0);
    drawText(U"abc", 0, 0);
    EXPECT_TRUE(headless::currentFrame().empty());
}

TEST_F(FontTest, MeasuresInUnscaledUnits) {
    FontRef small = loadFont(kSans, 12);
    FontRef big = loadFont(kSans, 24);
    ASSERT_TRUE(small && big);
    setFont(small);
    const int hA = textHeight(U"A");
    EXPECT_GE(hA, 12);
    EXPECT_LE(hA, 18);
    // The height is the line height, whatever the text.
    EXPECT_EQ(textHeight(U"gjy"), hA);
    EXPECT_EQ(textHeight(U""), hA);
    EXPECT_EQ(textWidth(U""), 0);
    const int wA = textWidth(U"A"), wAA = textWidth(U"AA");
    EXPECT_GT(wA, 4);
    EXPECT_EQ(wAA, 2 * wA);
    EXPECT_GT(textWidth(U"WWW"), textWidth(U"iii"));
    // Control characters (a carriage return left at a line end) take no room.
    EXPECT_EQ(textWidth(U"A\r"), wA);
    EXPECT_EQ(textWidth(U"A\tA"), wAA);
    // Letters beyond Latin-1 measure like any other.
    EXPECT_GT(textWidth(U"\u0416\u20AC"), 8);
    // Unscaled: the drawing scale does not change a measure.
    setScale(3.f, 3.f);
    EXPECT_EQ(textWidth(U"A"), wA);
    setScale(1.f, 1.f);
    setFont(big);
    EXPECT_GT(textWidth(U"A"), wA + wA / 2);
    EXPECT_GT(textHeight(U"A"), hA + hA / 2);
}

TEST_F(FontTest, FontsLoadBeforeAnyWindowAndTextIsRecorded) {
    EXPECT_FALSE(graphicsOpen());
    FontRef f = loadFont(kSans, 16);
    ASSERT_TRUE(f);
    setFont(f);
    setColor(1, 2, 3);
    drawText(U"Merry", 10.5f, 20.f);
    const auto& cmds = headless::currentFrame();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].kind, headless::DrawCmd::Text);
    EXPECT_EQ(cmds[0].text, U"Merry");
    EXPECT_EQ(cmds[0].x, 10.5f);
    EXPECT_EQ(cmds[0].w, static_cast<float>(textWidth(U"Merry")));
    EXPECT_EQ(cmds[0].state.g, 2);
}

TEST_F(FontTest, FontsOfOneFileShareItsBytesAndSeeItsReplacement) {
    const std::string copy = dir_ + "/sans.ttf";
    std::filesystem::copy_file(plat::toUtf8(kSans), copy);
    setFont(loadFont(kSans, 20));
    const int want = textWidth(U"Merry Quillmere");
    ASSERT_GT(want, 0);

    FontRef first = loadFont(path("sans.ttf"), 12);
    FontRef second = loadFont(path("SANS.TTF"), 20);  // the same file in another letter case
    ASSERT_TRUE(first && second);
    first.reset();  // the second font's glyphs are still read from the file's bytes
    setFont(second);
    EXPECT_EQ(textWidth(U"Merry Quillmere"), want);

    // A file replaced while a font of it lives is read again, and the live font keeps its own.
    std::ofstream(copy, std::ios::trunc) << "this is not a font";
    EXPECT_EQ(loadFont(path("sans.ttf"), 20), nullptr);
    const int live = textWidth(U"Jingle Bells");  // letters the font has not measured before
    setFont(loadFont(kSans, 20));
    EXPECT_EQ(live, textWidth(U"Jingle Bells"));
    std::filesystem::copy_file(plat::toUtf8(kSans), copy, std::filesystem::copy_options::overwrite_existing);
    second.reset();
    setFont(nullptr);
    FontRef back = loadFont(path("sans.ttf"), 20);
    ASSERT_TRUE(back);
    setFont(back);
    EXPECT_EQ(textWidth(U"Merry Quillmere"), want);
}
