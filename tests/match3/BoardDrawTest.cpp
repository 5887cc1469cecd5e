// The board's drawing over the recording backend: every state draws without touching the rules,
// frame pieces sit at the unplayable neighbours, and the drawing state is left reset.
#include "BoardFixture.h"

#include "platform/Draw.h"
#include "platform/Font.h"

namespace m3test {
namespace {

// Draws boards over the headless backend and checks the commands recorded in the current frame.
// SetUp gives tiles, bonuses and backs white 42-pixel pictures and spaces the twelve frame pieces
// 1000 units apart in x, so piecesDrawn can tell from a command's x which piece it was. A test
// builds its board with use and makeBoard, draws it, then reads the frame. Where only one draw may
// count, flip or clearRecords has to come before it.
plat::PictureRef square(int size) {
    plat::Pixmap pm;
    pm.w = pm.h = size;
    pm.rgba.assign(static_cast<std::size_t>(size * size), 0xffffffffu);
    auto p = plat::pictureFromPixmap(pm);
    plat::midHandle(p);
    return p;
}

class BoardDrawTest : public BoardTest {
protected:
    void SetUp() override {
        // The base goes first because it creates the catalogues that the loops below fill with
        // pictures.
        BoardTest::SetUp();
        tilesData->forEach([](const TTileDataRef& k) { k->img[2] = square(42); });
        listaBonusow->forEach([](const TTileDataRef& k) { k->img[2] = square(42); });
        tilesBacks->forEach([](const TTileBackRef& b) { b->img[2] = square(42); });
        for (int i = 0; i < 12; ++i) {
            ramki[static_cast<std::size_t>(i)] = std::make_shared<TRamka>();
            ramki[static_cast<std::size_t>(i)]->img = square(8);
            ramki[static_cast<std::size_t>(i)]->ax = 1000 * (i + 1);  // tells the pieces apart
        }
    }
    // Each slot owns a band of x values: slot 10 counts images from 11000 up to, but not
    // including, 12000. The bands hold only while a cell's own x stays between 0 and 1000.
    int piecesDrawn(int slot) {
        int n = 0;
        for (const auto& d : plat::headless::currentFrame())
            if (d.kind == plat::headless::DrawCmd::Image && d.x >= 1000.f * (slot + 1) && d.x < 1000.f * (slot + 2)) ++n;
        return n;
    }
};

// Cells outside the board draw nothing in play, also while the board comes in and goes out.
TEST_F(BoardDrawTest, CellsOutsideTheBoardShowNothingInTheIntroAndOutro) {
    // The back of '#' cells has a picture, so a count of zero means the cells were skipped, not
    // that there was nothing to draw.
    getTileBack(0)->img[2] = square(42);
    use(makeBoard(checkerMap(6, 6)));
    const auto drawnAtRing = [&] {
        int n = 0;
        for (const auto& d : plat::headless::currentFrame())
            if (d.kind == plat::headless::DrawCmd::Image)
                for (int c = 0; c < 6; ++c)
                    if (d.x == at(0, c)->constX && d.y == at(0, c)->constY) ++n;
        return n;
    };
    for (bool outro : {false, true}) {
        outro ? lv->_startDrawingBack() : lv->_startDrawing();
        for (int i = 0; i < 40; ++i) {
            pass(1);
            // The flip stands between the update and the draw so that the count covers this draw
            // alone.
            plat::flip(false);
            lv->draw();
            ASSERT_EQ(drawnAtRing(), 0) << (outro ? "outro" : "intro") << " frame " << i;
        }
    }
}

// The debug overlays: per cell the fall test's result, an "R" square where a flight carries the
// tile, and the milliseconds left on a tile's state timer.
TEST_F(BoardDrawTest, DebugOverlaysShowTheFallTestFlightsAndTimers) {
    auto m = checkerMap(6, 6);
    m[3][2] = '.';  // [2, 2] above it can fall
    use(makeBoard(m));
    plat::setFont(plat::loadFont(U"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 12));
    lv->moveTile(at(2, 2), at(3, 2), 0);
    plat::flip(false);
    lv->_drawTilesInfo();
    std::vector<UString> falls;
    int squares = 0;
    for (const auto& d : plat::headless::currentFrame()) {
        if (d.kind == plat::headless::DrawCmd::Rect && d.w == 40.f && d.state.g == 255 && d.state.r == 0) ++squares;
        if (d.kind == plat::headless::DrawCmd::Text && d.text != U"R") falls.push_back(d.text);
    }
    EXPECT_EQ(squares, 1) << "only the cell a flight carries";
    EXPECT_EQ(falls.size(), 36u);
    // Results come row by row on six columns: index 14 is [2, 2], above the gap, and index 7 is
    // [1, 1], which has a tile below.
    EXPECT_EQ(falls[2 * 6 + 2], U"1");
    EXPECT_EQ(falls[1 * 6 + 1], U"0");

    plat::flip(false);
    // The clock stands still until the draw, so the text shows exactly 250.
    at(1, 1)->time = now() + 250;
    at(1, 1)->_drawStateInfo();
    ASSERT_FALSE(plat::headless::currentFrame().empty());
    EXPECT_EQ(plat::headless::currentFrame().back().text, U"250");
    at(1, 1)->_drawShadowOfTile();
    EXPECT_FLOAT_EQ(plat::headless::currentFrame().back().state.alpha, 0.5f);
}

TEST_F(BoardDrawTest, EveryStateDrawsAndLeavesTheDrawingStateReset) {
    auto m = checkerMap(8, 8);
    m[2][2] = 'B';
    m[5][5] = '.';
    use(makeBoard(m));
    at(3, 3)->_lancuch = 1;
    at(3, 4)->_lancuch = 2;
    at(4, 4)->destroy(0);
    at(4, 2)->changeMeTo(getBonusDataById(104));
    at(2, 5)->changeMeTo2(getTileDataById(1));
    lv->clicked = lv->cellRef(6, 6);
    lv->moveTile(at(4, 5), at(5, 5), 0);
    for (int i = 0; i < 3; ++i) {
        pass(1);
        lv->draw();
    }
    // An 8 x 8 board has 64 cells, so the frame must hold more than one command per cell.
    EXPECT_GT(plat::headless::currentFrame().size(), 64u);
    float sx = 0, sy = 0;
    plat::getScale(sx, sy);
    EXPECT_EQ(plat::getAlpha(), 1.f);
    EXPECT_EQ(sx, 1.f);
    EXPECT_EQ(plat::getRotation(), 0.f);
    EXPECT_EQ(plat::getBlend(), plat::Blend::Alpha);
    // The outro is drawn on the same busy board; nothing is asserted afterwards, the draw only has
    // to complete.
    lv->_startDrawingBack();
    pass(5);
    lv->draw();
}

TEST_F(BoardDrawTest, SinglePlayableCellGetsFourEdgesAndFourOuterCorners) {
    // False keeps the default gold plate off [1, 1], which lies outside the playable area here.
    use(makeBoard({"#####", "#####", "##5##", "#####", "#####"}, false));
    plat::headless::clearRecords();
    lv->_drawTilesBack();
    for (int slot = 0; slot < 8; ++slot) EXPECT_EQ(piecesDrawn(slot), 1) << slot;
    for (int slot = 8; slot < 12; ++slot) EXPECT_EQ(piecesDrawn(slot), 0) << slot;
}

TEST_F(BoardDrawTest, InnerCornerSitsWhereTwoPlayableCellsMeetRoundAHole) {
    // The hole [2, 2] has playable cells above it at [1, 2] and to its left at [2, 1].
    use(makeBoard({"#####", "#55##", "#5###", "#####"}, false));
    lv->_drawTilesBack();
    EXPECT_EQ(piecesDrawn(10), 1) << "right-down inner corner at the hole [2, 2]";
}

}  // namespace
}  // namespace m3test
