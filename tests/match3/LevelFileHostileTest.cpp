// A damaged level file's creator count cannot make reading or saving it slow.
#include "BoardFixture.h"

#include "framework/TKVTFile.h"

namespace m3test {
namespace {

class LevelFileHostileTest : public BoardTest {};

TEST_F(LevelFileHostileTest, CreatorCountIsBoundByTheEntriesPresentAndTheBoardsCells) {
    UString text = U"level {\n\trows = 4\n\tcols = 4\n\ttileCreators = 1e30\n";
    // 40 entries naming the same two cells: more than the board's 16 cells.
    for (int k = 1; k <= 40; ++k) text += U"\ttileC" + plat::intToText(k) + (k % 2 ? U" = 1, 1\n" : U" = 1, 2\n");
    text += U"\tField {\n\t\trow1 = 0, 0, 0, 0\n\t\trow2 = 0, 1, 2, 0\n\t\trow3 = 0, 1, 1, 0\n\t\trow4 = 0, 0, 0, 0\n\t}\n}\n";
    TKVTFile f;
    f.loadFromText(text);
    auto l = std::make_shared<TLevel>();
    ASSERT_TRUE(_loadMatch3Level(f, *l));
    EXPECT_EQ(l->tileCreators.size(), 16u);
    EXPECT_EQ(l->tileCreators[0].get(), l->cell(1, 1));
    EXPECT_EQ(l->tileCreators[1].get(), l->cell(1, 2));
}

}  // namespace
}  // namespace m3test
