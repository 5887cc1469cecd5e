// Checks the pictures of the built resource folder: presence, decoding, sizes, strip layouts,
// transparency, seamless board frame pieces and tile kinds that differ in shape.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Picture.h"
#include "platform/UString.h"

namespace {

enum class Alpha { Any, ClearCorners, Opaque };

struct Expect {
    std::string path;
    int w;       // 0 = any width
    int h;       // 0 = any height
    int frames;  // > 0: a strip of `frames` cells of h x h
    Alpha alpha;
};

std::string res(const std::string& rel) { return std::string(QM_RESOURCES_DIR) + "/" + rel; }

bool decode(const std::string& rel, plat::Pixmap& pm) {
    return plat::decodeImageFile(plat::fromUtf8(res(rel)), pm);
}

int alphaAt(const plat::Pixmap& pm, int x, int y) { return static_cast<int>(pm.at(x, y) >> 24); }

const std::vector<std::string> kTileStems = {"bauble", "star", "holly", "snowflake", "present", "bell", "candy"};
const std::vector<int> kSizes = {64, 50, 42, 32};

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
    for (int s : kSizes) add("gfx/tiles/blink_" + std::to_string(s) + ".png", 9 * 42, 42, 9, Alpha::ClearCorners);
    for (const char* stem : {"bomb", "cross", "column", "row", "vanish"})
        for (int s : kSizes) add(std::string("gfx/bonus/") + stem + "_" + std::to_string(s) + ".png", 16 * 42, 42, 16, Alpha::ClearCorners);
    for (const char* b : {"village", "lake", "forest", "workshop", "aurora"})
        add(std::string("gfx/backgrounds/") + b + ".jpg", 800, 600, 0, Alpha::Opaque);
    for (const char* f : {"frame_left", "frame_right"}) add(std::string("gfx/board/") + f + ".png", 12, 42, 0, Alpha::Any);
    for (const char* f : {"frame_top", "frame_bottom"}) add(std::string("gfx/board/") + f + ".png", 42, 12, 0, Alpha::Any);
    for (const char* k : {"outer", "inner"})
        for (const char* d : {"lu", "ru", "rd", "ld"})
            add(std::string("gfx/board/frame_") + k + "_" + d + ".png", 12, 12, 0, Alpha::Any);
    for (int i = 0; i < 7; ++i) add("gfx/board/icicle_" + std::to_string(i) + ".png", 42, 36, 0, Alpha::ClearCorners);
    // Fixed names of the game.
    add("gfx/pixel.png", 1, 1, 0, Alpha::Opaque);
    add("gfx/effects/match2.png", 0, 0, 0, Alpha::ClearCorners);
    add("gfx/effects/volum04.png", 128, 128, 0, Alpha::ClearCorners);
    add("gfx/effects/volum05.png", 128, 128, 0, Alpha::ClearCorners);
    add("gfx/gui/mainGame/select.png", 25 * 42, 42, 25, Alpha::Any);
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
    return e;
}

TEST(ArtPictures, EveryPictureExistsDecodesAndHasItsSizeLayoutAndTransparency) {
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
        if (x.frames) {
            EXPECT_EQ(pm.w, x.frames * pm.h) << "strip cells must be square " << pm.h << " px";
        }
        if (x.alpha == Alpha::ClearCorners) {
            EXPECT_EQ(alphaAt(pm, 0, 0), 0);
            EXPECT_EQ(alphaAt(pm, pm.w - 1, pm.h - 1), 0);
            // Something must be drawn.
            bool any = false;
            for (auto px : pm.rgba) any = any || (px >> 24) > 128;
            EXPECT_TRUE(any) << "picture is empty";
        } else if (x.alpha == Alpha::Opaque) {
            for (auto px : pm.rgba) ASSERT_EQ(px >> 24, 0xFFu);
        }
    }
}

TEST(ArtPictures, StripCellsAllHoldSomething) {
    // An empty cell would flash a blank tile while the strip animates.
    for (const char* p : {"gfx/bonus/bomb_42.png", "gfx/bonus/cross_42.png", "gfx/bonus/column_42.png",
                          "gfx/bonus/row_42.png", "gfx/bonus/vanish_42.png", "gfx/gui/mainGame/select.png"}) {
        SCOPED_TRACE(p);
        plat::Pixmap pm;
        ASSERT_TRUE(decode(p, pm));
        for (int cell = 0; cell < pm.w / pm.h; ++cell) {
            int opaque = 0;
            for (int y = 0; y < pm.h; ++y)
                for (int x = cell * pm.h; x < (cell + 1) * pm.h; ++x) opaque += alphaAt(pm, x, y) > 128;
            EXPECT_GT(opaque, 40) << "cell " << cell;
        }
    }
}

TEST(ArtPictures, FrameEdgesAreUniformAlongTheirLengthSoNeighboursJoin) {
    struct Edge { const char* path; bool vertical; };
    for (const Edge& e : {Edge{"gfx/board/frame_left.png", true}, Edge{"gfx/board/frame_right.png", true},
                          Edge{"gfx/board/frame_top.png", false}, Edge{"gfx/board/frame_bottom.png", false}}) {
        SCOPED_TRACE(e.path);
        plat::Pixmap pm;
        ASSERT_TRUE(decode(e.path, pm));
        int len = e.vertical ? pm.h : pm.w, across = e.vertical ? pm.w : pm.h;
        for (int t = 1; t < len; ++t)
            for (int a = 0; a < across; ++a) {
                auto p0 = e.vertical ? pm.at(a, 0) : pm.at(0, a);
                auto p1 = e.vertical ? pm.at(a, t) : pm.at(t, a);
                ASSERT_EQ(p0, p1) << "at " << t << "," << a;
            }
    }
}

TEST(ArtPictures, CornerPiecesContinueTheEdgesTheyMeet) {
    // The left-up outer corner's right column meets the top edge's left column; its bottom row
    // meets the left edge's top row (both lie on the same band cross-section).
    plat::Pixmap corner, top, left;
    ASSERT_TRUE(decode("gfx/board/frame_outer_lu.png", corner));
    ASSERT_TRUE(decode("gfx/board/frame_top.png", top));
    ASSERT_TRUE(decode("gfx/board/frame_left.png", left));
    auto near = [](std::uint32_t a, std::uint32_t b) {
        for (int sh = 0; sh < 32; sh += 8)
            if (std::abs(static_cast<int>((a >> sh) & 255) - static_cast<int>((b >> sh) & 255)) > 24) return false;
        return true;
    };
    for (int a = 0; a < 12; ++a) {
        EXPECT_TRUE(near(corner.at(11, a), top.at(0, a))) << "row " << a;
        EXPECT_TRUE(near(corner.at(a, 11), left.at(a, 0))) << "column " << a;
    }
}

TEST(ArtPictures, TileKindsDifferInShapeNotOnlyInColour) {
    // Players who cannot tell the colours apart must still see different silhouettes at 42 px.
    std::vector<std::vector<bool>> masks;
    for (const auto& stem : kTileStems) {
        plat::Pixmap pm;
        ASSERT_TRUE(decode("gfx/tiles/" + stem + "_42.png", pm));
        std::vector<bool> m(pm.rgba.size());
        for (std::size_t i = 0; i < m.size(); ++i) m[i] = (pm.rgba[i] >> 24) > 128;
        masks.push_back(m);
    }
    for (std::size_t i = 0; i < masks.size(); ++i)
        for (std::size_t j = i + 1; j < masks.size(); ++j) {
            int both = 0, either = 0;
            for (std::size_t k = 0; k < masks[i].size(); ++k) {
                both += masks[i][k] && masks[j][k];
                either += masks[i][k] || masks[j][k];
            }
            EXPECT_LT(static_cast<double>(both) / either, 0.8) << kTileStems[i] << " vs " << kTileStems[j];
        }
}

TEST(ArtPictures, BannerFitsTheScreenAtItsLargestScale) {
    plat::Pixmap pm;
    ASSERT_TRUE(decode("gfx/particles/eng_level_complited.png", pm));
    EXPECT_LE(pm.w * 3 / 2, 800);
}

}  // namespace
