// Checks the pictures of the built resource folder: presence, decoding, sizes, strip layouts,
// transparency, seamless board frame pieces and tile kinds that differ in shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <map>
#include <string>
#include <vector>

#include "platform/Picture.h"
#include "platform/UString.h"

namespace {

// How strictly a picture's alpha is checked. ClearCorners wants the top-left and bottom-right
// pixels at exactly 0 and at least one pixel above 128 somewhere. Opaque wants 255 in every pixel.
// Any leaves the alpha unchecked, for pictures that may reach their own corners.
enum class Alpha { Any, ClearCorners, Opaque };

// One row of the size table. The path is relative to the resource folder, and a zero in w, h or
// frames switches that check off, so a row of zeros still demands that the file exists, decodes
// and meets its alpha rule.
struct Expect {
    std::string path;
    int w;       // 0 = any width
    int h;       // 0 = any height
    int frames;  // > 0: a strip of `frames` cells of h x h
    Alpha alpha;
};

// Passing an empty string gives the folder itself with a trailing slash; the tests that walk
// directories use that as the base for relative paths.
std::string res(const std::string& rel) { return std::string(QM_RESOURCES_DIR) + "/" + rel; }

// Takes a path relative to the resource folder, so paths found by walking the disk must be made
// relative first. pm is meaningful only after a true result, which is why callers assert on it
// before reading pixels.
bool decode(const std::string& rel, plat::Pixmap& pm) {
    return plat::decodeImageFile(plat::fromUtf8(res(rel)), pm);
}

// Alpha is the top byte of the packed pixel, with red in the lowest: 0x80FFFFFF gives 128.
int alphaAt(const plat::Pixmap& pm, int x, int y) { return static_cast<int>(pm.at(x, y) >> 24); }

// Shared by the size table, the silhouette test and the plate test. A stem added here needs a
// picture at each of kSizes, a shape unlike the others and room for both plates to show around it.
const std::vector<std::string> kTileStems = {"bauble", "star", "holly", "snowflake", "present", "bell", "candy"};
// For tiles the number is both the file name suffix and the expected width and height. For the
// blink and bonus strips it is only the suffix, since their cells are expected at 42 px for every
// size.
const std::vector<int> kSizes = {64, 50, 42, 32};

namespace fs = std::filesystem;

// A build configured without the resource folder has nothing to check.
class ArtPictures : public ::testing::Test {
protected:
    // A skip issued in SetUp keeps the test body from running, so the tests below can take the
    // folder for granted.
    void SetUp() override {
        if (!std::filesystem::is_directory(res("gfx")))
            GTEST_SKIP() << "no resource folder at " << QM_RESOURCES_DIR << " (configure with QM_RESOURCES=ON)";
    }
};

// Builds the whole table afresh, expanding families of names with loops. The order matters only
// for reporting: the test that reads it stops at the first picture that is missing or cannot be
// decoded.
std::vector<Expect> expectations() {
    std::vector<Expect> e;
    auto add = [&](const std::string& p, int w, int h, int frames, Alpha a) { e.push_back({p, w, h, frames, a}); };
    // Board: tiles, backs, overlays and strips at every size index.
    for (const auto& stem : kTileStems)
        for (int s : kSizes) add("gfx/tiles/" + stem + "_" + std::to_string(s) + ".png", s, s, 0, Alpha::ClearCorners);
    for (const char* stem : {"cell_none", "cell_plain", "plate_purple", "plate_gold"})
        for (int s : kSizes) add(std::string("gfx/tiles/") + stem + "_" + std::to_string(s) + ".png", s, s, 0, Alpha::ClearCorners);
    // Chains run corner to corner over the tile.
    for (const char* stem : {"chain1", "chain2"})
        for (int s : kSizes) add(std::string("gfx/tiles/") + stem + "_" + std::to_string(s) + ".png", s, s, 0, Alpha::Any);
    // Nine cells of 42 px make 378 x 42, the same for all four suffixes.
    for (int s : kSizes) add("gfx/tiles/blink_" + std::to_string(s) + ".png", 9 * 42, 42, 9, Alpha::ClearCorners);
    // Ten stems at four suffixes, each a strip of sixteen 42 px cells, so 672 x 42.
    for (const char* stem : {"bomb", "cross", "column", "row", "vanish", "bomb_gold", "cross_gold", "column_gold",
                             "row_gold", "vanish_gold"})
        for (int s : kSizes) add(std::string("gfx/bonus/") + stem + "_" + std::to_string(s) + ".png", 16 * 42, 42, 16, Alpha::ClearCorners);
    for (const char* b : {"village", "lake", "forest", "workshop", "aurora"})
        add(std::string("gfx/backgrounds/") + b + ".jpg", 800, 600, 0, Alpha::Opaque);
    for (const char* f : {"frame_left", "frame_right"}) add(std::string("gfx/board/") + f + ".png", 12, 42, 0, Alpha::Any);
    for (const char* f : {"frame_top", "frame_bottom"}) add(std::string("gfx/board/") + f + ".png", 42, 12, 0, Alpha::Any);
    // Two kinds by four corners give eight pieces. Their 12 px side equals the thickness of the
    // straight edges above, so a corner and an edge can share a full cross-section.
    for (const char* k : {"outer", "inner"})
        for (const char* d : {"lu", "ru", "rd", "ld"})
            add(std::string("gfx/board/frame_") + k + "_" + d + ".png", 12, 12, 0, Alpha::Any);
    for (int i = 0; i < 7; ++i) add("gfx/board/icicle_" + std::to_string(i) + ".png", 42, 36, 0, Alpha::ClearCorners);
    // Fixed names of the game.
    add("gfx/pixel.png", 1, 1, 0, Alpha::Opaque);
    // Zero sizes leave the artist free to change the dimensions; only decoding and transparency
    // are held.
    add("gfx/effects/match2.png", 0, 0, 0, Alpha::ClearCorners);
    add("gfx/effects/volum04.png", 128, 128, 0, Alpha::ClearCorners);
    add("gfx/effects/volum05.png", 128, 128, 0, Alpha::ClearCorners);
    add("gfx/gui/mainGame/select.png", 25 * 42, 42, 25, Alpha::Any);
    // Only the width is fixed, to the 800 units of the screen; the height may vary.
    add("gfx/gui/mainGame/top.png", 800, 0, 0, Alpha::Any);
    add("gfx/gui/loading/back.jpg", 800, 600, 0, Alpha::Opaque);
    for (const char* f : {"false.png", "true.png", "loading.png"}) add(std::string("gfx/gui/loading/") + f, 0, 0, 0, Alpha::ClearCorners);
    // The particle table (slots 0-14 and 18-39) and the other particle pictures.
    for (const char* f : {"eng_go", "eng_ready", "star", "star2", "ball", "eng_excellent", "eng_terrific",
                          "eng_spectacular", "eng_great", "eng_noMatch", "eng_times_up", "plus_10", "plus_5",
                          "plus_1", "plus_3", "dym", "star_cash", "usun", "oczko", "snow0", "snow1", "snow2",
                          "eng_level_complited"})
        add(std::string("gfx/particles/") + f + ".png", 0, 0, 0, Alpha::ClearCorners);
    for (const char* plate : {"plate_purple_", "plate_gold_"})
        for (int k = 1; k <= 9; ++k) add(std::string("gfx/particles/") + plate + std::to_string(k) + ".png", 16, 16, 0, Alpha::ClearCorners);
    // Tree screen (fixed names).
    const std::string t = "gfx/gui/treeScreen/";
    add(t + "back.jpeg", 800, 600, 0, Alpha::Opaque);
    add(t + "back-day.jpg", 800, 600, 0, Alpha::Opaque);
    for (int i = 0; i < 3; ++i) add(t + "sun" + std::to_string(i) + ".png", 0, 0, 0, Alpha::ClearCorners);
    // Each tree piece comes as a pair, plain and with _d. Sizes are free here because a later test
    // compares the two of a pair with each other.
    for (int i = 1; i <= 5; ++i) {
        add(t + "choinka" + std::to_string(i) + ".png", 0, 0, 0, Alpha::ClearCorners);
        add(t + "choinka" + std::to_string(i) + "_d.png", 0, 0, 0, Alpha::ClearCorners);
    }
    for (const char* k : {"bulbs", "star", "lights", "chains", "prezent"}) {
        add(t + "tabs-inactive-" + k + ".png", 0, 0, 0, Alpha::ClearCorners);
        add(t + "tab-" + k + ".png", 0, 0, 0, Alpha::ClearCorners);
    }
    for (const char* f : {"shop-interface-main-part.png", "shop-interface-right-part.png",
                          "shop-interface-eye-part.png", "play-button-bez-play.png", "item.png"})
        add(t + f, 0, 0, 0, Alpha::Any);
    add("gfx/gui/treescreen/kosz.png", 0, 0, 0, Alpha::ClearCorners);
    add("gfx/effects/santa.png", 0, 0, 0, Alpha::ClearCorners);
    add("gfx/sign1.png", 0, 0, 0, Alpha::ClearCorners);
    add("gfx/sign2.png", 0, 0, 0, Alpha::ClearCorners);
    // Screens and dialogs (fixed names).
    add("gfx/gui/mainMenu/title.png", 0, 0, 0, Alpha::ClearCorners);
    add("gfx/gui/mainMenu/panel.png", 0, 0, 0, Alpha::ClearCorners);
    add("gfx/gui/options/bulb_off.png", 0, 0, 0, Alpha::ClearCorners);
    add("gfx/gui/options/bulb_on.png", 0, 0, 0, Alpha::ClearCorners);
    add("gfx/gui/loseScreen/panel.png", 0, 0, 0, Alpha::ClearCorners);
    add("gfx/gui/winScreen/panel.png", 0, 0, 0, Alpha::ClearCorners);
    add("gfx/gui/tutorial/panel.png", 0, 0, 0, Alpha::ClearCorners);
    add("gfx/gui/tutorial/ok.png", 0, 0, 0, Alpha::ClearCorners);
    add("gfx/gui/tutorial/arrow.png", 0, 0, 0, Alpha::ClearCorners);
    add("gfx/gui/credits/back.jpg", 800, 600, 0, Alpha::Opaque);
    add("gfx/gui/editor/belka.png", 0, 0, 0, Alpha::Any);
    add("gfx/gui/editor/right.png", 0, 0, 0, Alpha::Any);
    add("gfx/gui/editor/clicked.png", 64, 64, 0, Alpha::ClearCorners);
    add("gfx/launcher/background.jpg", 1024, 768, 0, Alpha::Opaque);
    for (const char* f : {"left.png", "right.png", "play.png", "back.png", "moreGames.png"})
        add(std::string("gfx/launcher/") + f, 0, 0, 0, Alpha::ClearCorners);
    for (const char* f : {"czerw z cieniem.png", "luk.png", "biala ramka.png", "Sundrel.png", "t.png", "o.png",
                          "l.png", "v.png", "a.png", "r.png"})
        add(std::string("gfx/logo/") + f, 0, 0, 0, Alpha::Any);
    // The start-up theme's nine window pieces: square corners of one size.
    for (const char* f : {"leftUp", "rightUp", "rightDown", "leftDown"})
        add(std::string("gfx/gui/window/") + f + ".png", 32, 32, 0, Alpha::Any);
    // The straight pieces fix only the side that meets the 32 x 32 corners: height for up and
    // down, width for left and right. Their length is open.
    for (const char* f : {"up", "down"}) add(std::string("gfx/gui/window/") + f + ".png", 0, 32, 0, Alpha::Any);
    for (const char* f : {"left", "right"}) add(std::string("gfx/gui/window/") + f + ".png", 32, 0, 0, Alpha::Any);
    add("gfx/gui/window/middle.png", 0, 0, 0, Alpha::Any);
    return e;
}

// The asserts end the whole test at the first picture that cannot be read, while the size and
// corner expectations let the loop go on and report several pictures in one run.
TEST_F(ArtPictures, EveryPictureExistsDecodesAndHasItsSizeLayoutAndTransparency) {
    for (const auto& x : expectations()) {
        SCOPED_TRACE(x.path);
        plat::Pixmap pm;
        ASSERT_TRUE(decode(x.path, pm)) << "missing or undecodable";
        ASSERT_GT(pm.w, 0);
        ASSERT_GT(pm.h, 0);
        if (x.w) {
            EXPECT_EQ(pm.w, x.w);
        }
        if (x.h) {
            EXPECT_EQ(pm.h, x.h);
        }
        // Compares with the decoded height, not the table's, so the cells must be square even in a
        // row that leaves h at 0.
        if (x.frames) {
            EXPECT_EQ(pm.w, x.frames * pm.h) << "strip cells must be square " << pm.h << " px";
        }
        // Two opposite corners stand for all four; the other two are not looked at.
        if (x.alpha == Alpha::ClearCorners) {
            EXPECT_EQ(alphaAt(pm, 0, 0), 0);
            EXPECT_EQ(alphaAt(pm, pm.w - 1, pm.h - 1), 0);
            // Something must be drawn.
            bool any = false;
            // Pixels at 128 or below do not count, so a picture holding nothing but a faint haze
            // is still reported as empty.
            for (auto px : pm.rgba) any = any || (px >> 24) > 128;
            EXPECT_TRUE(any) << "picture is empty";
        } else if (x.alpha == Alpha::Opaque) {
            // An assert, because an expectation could print one failure for each of the 480,000
            // pixels of an 800 x 600 background.
            for (auto px : pm.rgba) ASSERT_EQ(px >> 24, 0xFFu);
        }
    }
}

// Works from a list kept with the sources, so it covers pictures the table above does not name.
// Each line reads path|width|height|kind.
TEST_F(ArtPictures, EverythingTheArtBuildListsIsThereWithItsSizeAndTransparency) {
    // pictures.txt lists every picture and font the generator writes (tools/art/manifest.py).
    std::ifstream list(std::string(QM_SOURCE_DIR) + "/tests/resources_art/pictures.txt");
    ASSERT_TRUE(list.good());
    std::string line;
    int entries = 0;
    while (std::getline(list, line)) {
        // Blank lines and # comments are passed over before counting, so they do not help reach
        // the minimum at the end.
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::stringstream ls(line);
        // Splitting with getline yields no part after a trailing bar: "a|1|2|" gives three parts
        // and fails the count below, so the kind must be written out.
        for (std::string part; std::getline(ls, part, '|');) f.push_back(part);
        ASSERT_EQ(f.size(), 4u) << line;
        SCOPED_TRACE(f[0]);
        ++entries;
        // For a font the width and height fields are not read. The size floor catches an empty or
        // cut-off file; a missing one makes file_size throw, which fails the test.
        if (f[3] == "font") {
            EXPECT_GT(fs::file_size(res(f[0])), 10000u);
            // Cuts exactly four characters, so it relies on an extension such as .ttf: "x.ttf"
            // becomes "x" and the licence is looked for as "x.LICENSE.txt".
            const std::string stem = f[0].substr(0, f[0].size() - 4);
            EXPECT_TRUE(fs::exists(res(stem + ".LICENSE.txt"))) << "a font ships with its licence";
            continue;
        }
        plat::Pixmap pm;
        ASSERT_TRUE(decode(f[0], pm));
        // Sizes in the list are exact. Zero does not mean "any" here as it does in the table, and
        // text that is not a number makes stoi throw.
        EXPECT_EQ(pm.w, std::stoi(f[1]));
        EXPECT_EQ(pm.h, std::stoi(f[2]));
        // A kind other than "clear", "opaque" or "font" has only its size checked.
        if (f[3] == "clear") {
            EXPECT_EQ(alphaAt(pm, 0, 0), 0);
            EXPECT_EQ(alphaAt(pm, pm.w - 1, pm.h - 1), 0);
        } else if (f[3] == "opaque") {
            // Gathered into one flag so that a bad picture gives a single failure and the
            // remaining entries are still checked.
            bool opaque = true;
            for (auto px : pm.rgba) opaque = opaque && (px >> 24) == 0xFFu;
            EXPECT_TRUE(opaque);
        }
    }
    // Keeps a truncated or nearly empty list from passing just because it has little to check.
    EXPECT_GT(entries, 300);
}

TEST_F(ArtPictures, StripCellsAllHoldSomething) {
    // An empty cell would flash a blank tile while the strip animates.
    for (const char* p : {"gfx/bonus/bomb_42.png", "gfx/bonus/cross_42.png", "gfx/bonus/column_42.png",
                          "gfx/bonus/row_42.png", "gfx/bonus/vanish_42.png", "gfx/gui/mainGame/select.png"}) {
        SCOPED_TRACE(p);
        plat::Pixmap pm;
        ASSERT_TRUE(decode(p, pm));
        // Cells are as wide as the strip is high, so the count follows from the picture: 672 / 42
        // is 16.
        for (int cell = 0; cell < pm.w / pm.h; ++cell) {
            int opaque = 0;
            for (int y = 0; y < pm.h; ++y)
                for (int x = cell * pm.h; x < (cell + 1) * pm.h; ++x) opaque += alphaAt(pm, x, y) > 128;
            // More than 40 solid pixels out of the 1764 in a 42 px cell, a little over 2 percent;
            // stray specks are not enough.
            EXPECT_GT(opaque, 40) << "cell " << cell;
        }
    }
}

// A straight piece is repeated along the board's side, so each line across it must equal the first
// one exactly, alpha included.
TEST_F(ArtPictures, FrameEdgesAreUniformAlongTheirLengthSoNeighboursJoin) {
    struct Edge { const char* path; bool vertical; };
    for (const Edge& e : {Edge{"gfx/board/frame_left.png", true}, Edge{"gfx/board/frame_right.png", true},
                          Edge{"gfx/board/frame_top.png", false}, Edge{"gfx/board/frame_bottom.png", false}}) {
        SCOPED_TRACE(e.path);
        plat::Pixmap pm;
        ASSERT_TRUE(decode(e.path, pm));
        // For the 12 x 42 left piece len is 42 and across is 12; for the 42 x 12 top piece the two
        // come from the other axes, so one loop serves both directions.
        int len = e.vertical ? pm.h : pm.w, across = e.vertical ? pm.w : pm.h;
        for (int t = 1; t < len; ++t)
            for (int a = 0; a < across; ++a) {
                auto p0 = e.vertical ? pm.at(a, 0) : pm.at(0, a);
                auto p1 = e.vertical ? pm.at(a, t) : pm.at(t, a);
                ASSERT_EQ(p0, p1) << "at " << t << "," << a;
            }
    }
}

TEST_F(ArtPictures, CornerPiecesContinueTheEdgesTheyMeet) {
    // The left-up outer corner's right column meets the top edge's left column; its bottom row
    // meets the left edge's top row (both lie on the same band cross-section).
    plat::Pixmap corner, top, left;
    ASSERT_TRUE(decode("gfx/board/frame_outer_lu.png", corner));
    ASSERT_TRUE(decode("gfx/board/frame_top.png", top));
    ASSERT_TRUE(decode("gfx/board/frame_left.png", left));
    // Compares the four bytes one by one, alpha included, and allows a difference of 24 in each:
    // 200 against 224 passes, 200 against 225 does not. Corners need only look continuous, unlike
    // the edges, which must match exactly.
    auto near = [](std::uint32_t a, std::uint32_t b) {
        for (int sh = 0; sh < 32; sh += 8)
            if (std::abs(static_cast<int>((a >> sh) & 255) - static_cast<int>((b >> sh) & 255)) > 24) return false;
        return true;
    };
    // 12 is the band's thickness and 11 the corner's last row or column, so these figures must
    // change together with the sizes in the table.
    for (int a = 0; a < 12; ++a) {
        EXPECT_TRUE(near(corner.at(11, a), top.at(0, a))) << "row " << a;
        EXPECT_TRUE(near(corner.at(a, 11), left.at(a, 0))) << "column " << a;
    }
}

TEST_F(ArtPictures, TileKindsDifferInShapeNotOnlyInColour) {
    // Players who cannot tell the colours apart must still see different silhouettes at 42 px.
    std::vector<std::vector<bool>> masks;
    for (const auto& stem : kTileStems) {
        plat::Pixmap pm;
        ASSERT_TRUE(decode("gfx/tiles/" + stem + "_42.png", pm));
        // One flag per pixel in row order. The masks are compared index by index below, so all the
        // tiles must have the same dimensions.
        std::vector<bool> m(pm.rgba.size());
        for (std::size_t i = 0; i < m.size(); ++i) m[i] = (pm.rgba[i] >> 24) > 128;
        masks.push_back(m);
    }
    // Starting j after i takes each pair once and never a tile with itself: seven kinds make 21
    // pairs.
    for (std::size_t i = 0; i < masks.size(); ++i)
        for (std::size_t j = i + 1; j < masks.size(); ++j) {
            int both = 0, either = 0;
            for (std::size_t k = 0; k < masks[i].size(); ++k) {
                both += masks[i][k] && masks[j][k];
                either += masks[i][k] || masks[j][k];
            }
            // Shared area over combined area, where 1 means the same silhouette. With 800 shared
            // of 1000 the ratio is 0.8 and passes; 900 of 1000 fails. Without the cast, integer
            // division would give 0 for any two shapes that differ at all.
            EXPECT_LT(static_cast<double>(both) / either, 0.85) << kTileStems[i] << " vs " << kTileStems[j];
        }
}

TEST_F(ArtPictures, EveryPlateShowsRoundEveryTileKind) {
    // The plates are a level's goal: round each tile kind lying on one, at 42 px, at least a quarter of
    // the plate's rim shows in a colour far from that tile's body.
    auto rgb = [](std::uint32_t p) {
        return std::array<int, 3>{static_cast<int>(p & 255), static_cast<int>((p >> 8) & 255),
                                  static_cast<int>((p >> 16) & 255)};
    };
    // Straight-line distance in RGB, from 0 for equal colours to about 441 between black and
    // white.
    auto dist = [](const std::array<int, 3>& a, const std::array<int, 3>& b) {
        const int dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
        return std::sqrt(static_cast<double>(dr * dr + dg * dg + db * db));
    };
    for (const char* plate : {"plate_purple", "plate_gold"}) {
        plat::Pixmap pm;
        ASSERT_TRUE(decode(std::string("gfx/tiles/") + plate + "_42.png", pm));
        for (const auto& stem : kTileStems) {
            plat::Pixmap tile;
            ASSERT_TRUE(decode("gfx/tiles/" + stem + "_42.png", tile));
            // the tile's body colour: the median of its opaque pixels, channel by channel
            std::array<std::vector<int>, 3> ch;
            // Takes only pixels more than half opaque, so soft edges and shadows do not pull the
            // body colour away.
            for (std::size_t i = 0; i < tile.rgba.size(); ++i)
                if ((tile.rgba[i] >> 24) > 128)
                    for (int k = 0; k < 3; ++k) ch[static_cast<std::size_t>(k)].push_back(rgb(tile.rgba[i])[static_cast<std::size_t>(k)]);
            // The median below reads an element, so there must be one. The three channels are
            // filled together, so checking the first covers them all.
            ASSERT_FALSE(ch[0].empty()) << stem;
            std::array<int, 3> tileBody{};
            for (int k = 0; k < 3; ++k) {
                auto& v = ch[static_cast<std::size_t>(k)];
                // Puts the middle value in its sorted place without sorting the rest. With an even
                // count it is the upper of the two: 10, 20, 30, 40 gives 30.
                std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
                tileBody[static_cast<std::size_t>(k)] = v[v.size() / 2];
            }
            // the plate's rim, a band a few pixels in from the cell's edge, which no tile covers
            int showing = 0, visible = 0;
            for (int y = 0; y < pm.h; ++y)
                for (int x = 0; x < pm.w; ++x) {
                    // Distance to the nearest side of the cell: at x 3, y 20 in a 42 px cell it is
                    // 3, from the left.
                    const int edge = std::min(std::min(x, y), std::min(pm.w - 1 - x, pm.h - 1 - y));
                    // Keeps the rings at distance 2 to 4 and drops pixels the tile covers with
                    // alpha above 64. The same x and y index both pictures, so plate and tile must
                    // be equal in size.
                    if (edge < 2 || edge > 4 || alphaAt(tile, x, y) > 64) continue;
                    ++visible;
                    const auto c = rgb(pm.at(x, y));
                    if (dist(c, tileBody) > 110) ++showing;
                }
            // With nothing visible the comparison below would read 0 >= 0 and pass, so a tile that
            // hides the whole rim has to be caught here.
            ASSERT_GT(visible, 0) << stem;
            // Multiplying avoids rounding in the quarter: of 120 visible pixels, 30 pass and 29 do
            // not.
            EXPECT_GE(showing * 4, visible) << plate << " under " << stem << ": " << showing << " of " << visible;
        }
    }
}

TEST_F(ArtPictures, DayAndNightTreePiecesHaveTheSameShape) {
    // The hit tests use whichever set is shown: an ornament must fit both.
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        plat::Pixmap night, day;
        ASSERT_TRUE(decode("gfx/gui/treeScreen/choinka" + std::to_string(i) + ".png", night));
        ASSERT_TRUE(decode("gfx/gui/treeScreen/choinka" + std::to_string(i) + "_d.png", day));
        // Equal sizes are asserted before the comparison because both pixel arrays are read with
        // the same index.
        ASSERT_EQ(night.w, day.w);
        ASSERT_EQ(night.h, day.h);
        EXPECT_EQ(night.w % 2, 0) << "centred handle must fall on a whole pixel";
        EXPECT_EQ(night.h % 2, 0);
        // Counts pixels solid in one picture and not in the other. Colours may differ freely, but
        // not one pixel of the outline.
        int differ = 0;
        for (std::size_t k = 0; k < night.rgba.size(); ++k)
            differ += ((night.rgba[k] >> 24) > 128) != ((day.rgba[k] >> 24) > 128);
        EXPECT_EQ(differ, 0);
    }
}

TEST_F(ArtPictures, EveryOrnamentIsTransparentAroundItsShapeAndEachShopCategoryIsStocked) {
    std::map<std::string, int> perCategory;
    for (const auto& entry : fs::recursive_directory_iterator(res("gfx/ornaments"))) {
        if (entry.path().extension() != ".png") continue;
        // decode puts the resource folder in front again, so the path is made relative to it, with
        // forward slashes on every platform.
        const std::string rel = fs::relative(entry.path(), res("")).generic_string();
        SCOPED_TRACE(rel);
        plat::Pixmap pm;
        ASSERT_TRUE(decode(rel, pm));
        // Pixel-exact hover tests: the border must be clear so neighbours can be picked.
        for (int x = 0; x < pm.w; ++x) {
            // The bottom row may be partly covered but not solid; the two top corners below must
            // be fully clear.
            EXPECT_LT(alphaAt(pm, x, pm.h - 1), 200);
        }
        EXPECT_EQ(alphaAt(pm, 0, 0), 0);
        EXPECT_EQ(alphaAt(pm, pm.w - 1, 0), 0);
        // The category is the name of the folder that directly holds the picture. Pictures with
        // _glow in their path are checked like the rest but do not count as stock.
        if (rel.find("_glow") == std::string::npos) ++perCategory[entry.path().parent_path().filename().string()];
    }
    for (const char* cat : {"bombki", "ozdobki", "lampki", "lancuchy", "dekoracje"}) {
        // Indexing the map creates a zero for a category with no pictures, so a missing folder
        // fails here as 0 of 8.
        EXPECT_GE(perCategory[cat], 8) << cat;
    }
}

TEST_F(ArtPictures, ButtonStripsHoldFourDistinctLooks) {
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(res("gfx/gui"))) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 can match only at the start of the name, which makes it a prefix
        // test.
        if (name.rfind("btn_", 0) != 0 || entry.path().extension() != ".png") continue;
        const std::string rel = fs::relative(entry.path(), res("")).generic_string();
        SCOPED_TRACE(rel);
        plat::Pixmap pm;
        ASSERT_TRUE(decode(rel, pm));
        ASSERT_EQ(pm.w % 4, 0);
        const int cw = pm.w / 4;
        // Each of the six pairs of cells is compared, so no two looks may be the same, not just
        // neighbouring ones.
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b) {
                long diff = 0;
                for (int y = 0; y < pm.h; ++y)
                    for (int x = 0; x < cw; ++x) diff += pm.at(a * cw + x, y) != pm.at(b * cw + x, y);
                // More than a tenth of a cell's pixels must differ at the same place: in a 40 x 30
                // cell, over 120 of 1200. A few changed pixels would not be noticed as another
                // state.
                EXPECT_GT(diff, cw * pm.h / 10) << "cells " << a << " and " << b << " look alike";
            }
        ++checked;
    }
    // Without a minimum the test would pass if the buttons were renamed and the prefix matched
    // nothing.
    EXPECT_GE(checked, 30);
}

TEST_F(ArtPictures, EveryPictureNamedByTheDataAndLayoutFilesIsBuilt) {
    // Data files name pictures relative to the resource folder, layouts relative to their own folder.
    const std::regex quoted("\"([^\"]+\\.(png|jpg|jpeg))\"", std::regex::icase);
    // The quotes are optional and stay outside the captured name, which ends at the first blank or
    // quote, so a layout cannot name a picture with a space in it.
    const std::regex gfxKey("GFX\\s*=\\s*\"?([^\"\\s]+)\"?", std::regex::icase);
    int named = 0;
    for (const auto& entry : fs::recursive_directory_iterator(res(""))) {
        const auto ext = entry.path().extension().string();
        if (ext != ".dat" && ext != ".gui" && ext != ".txt") continue;
        // Read in one go because the patterns run over the whole text. The string is a named local
        // since the regex iterators point into it and need it alive for the loop.
        std::ifstream f(entry.path(), std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        const std::string text = ss.str();
        const bool layout = ext == ".gui";
        const std::regex& re = layout ? gfxKey : quoted;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
            const std::string p = (*it)[1].str();
            const fs::path full = layout ? entry.path().parent_path() / p : fs::path(res(p));
            EXPECT_TRUE(fs::exists(full)) << entry.path().generic_string() << " names " << p;
            ++named;
        }
    }
    // The count goes into the test report for information; no minimum is asked of it.
    RecordProperty("pictures_named", named);
}

// The columns of row y (every row when y < 0) whose alpha is above min: first and last, or -1.
std::pair<int, int> inkColumns(const plat::Pixmap& pm, int y, int min) {
    // Both stay -1 when no pixel passes the threshold, and callers use that to tell an empty row
    // or picture.
    int first = -1, last = -1;
    for (int x = 0; x < pm.w; ++x)
        for (int r = y < 0 ? 0 : y; r <= (y < 0 ? pm.h - 1 : y); ++r)
            if (alphaAt(pm, x, r) > min) {
                // Columns are visited from left to right, so the first match is the leftmost and
                // the latest one the rightmost.
                if (first < 0) first = x;
                last = x;
            }
    return {first, last};
}

TEST_F(ArtPictures, TheLogoPanelFrameAndSloganAreCentredAndItsLettersShareOneBaseline) {
    // Where the intro draws each picture's left edge, and the row to measure the width in.
    struct Centred { const char* file; int left; int row; int min; };
    for (const Centred& c : {Centred{"czerw z cieniem.png", 120, 80, 200}, Centred{"biala ramka.png", 131, 50, 200},
                             Centred{"Sundrel.png", 131, -1, 64}}) {
        SCOPED_TRACE(c.file);
        plat::Pixmap pm;
        ASSERT_TRUE(decode(std::string("gfx/logo/") + c.file, pm));
        const auto [first, last] = inkColumns(pm, c.row, c.min);
        // An empty row would return -1 twice and still produce a number for the middle, so it is
        // ruled out first.
        ASSERT_GE(first, 0);
        // The 1 is added because last is itself an inked column. Ink in columns 0 to 537 drawn at
        // 131 has its middle at 131 + 269 = 400.
        EXPECT_NEAR(c.left + (first + last + 1) / 2.0, 400.0, 1.5) << "the middle of the 800-unit screen";
    }
    int height = -1, lowest = -1;
    for (const char* f : {"t.png", "o.png", "l.png", "v.png", "a.png", "r.png"}) {
        SCOPED_TRACE(f);
        plat::Pixmap pm;
        ASSERT_TRUE(decode(std::string("gfx/logo/") + f, pm));
        // Ends as the lowest row holding a pixel above 128, since later rows overwrite earlier
        // ones.
        int bottom = -1;
        for (int y = 0; y < pm.h; ++y)
            if (inkColumns(pm, y, 128).first >= 0) bottom = y;
        // The first letter sets the height and baseline for the rest. Heights must then match
        // exactly, while the lowest row may be off by 2 pixels.
        if (height < 0) height = pm.h, lowest = bottom;
        EXPECT_EQ(pm.h, height) << "the letters are cut to one height, and all rest at one y";
        EXPECT_NEAR(bottom, lowest, 2) << "and stand on one line";
    }
}

TEST_F(ArtPictures, BannerFitsTheScreenAtItsLargestScale) {
    plat::Pixmap pm;
    ASSERT_TRUE(decode("gfx/particles/eng_level_complited.png", pm));
    // The largest scale is one and a half. In whole numbers, a width of 533 gives 799 and fits,
    // while 534 gives 801 and fails.
    EXPECT_LE(pm.w * 3 / 2, 800);
}

}  // namespace
