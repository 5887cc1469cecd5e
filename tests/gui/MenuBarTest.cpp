// Menu bar: opening by click, switching by hover, commands reported as clicked ids, check marks,
// dimmed commands, sub-menus, row lookup by path, and the bar and box drawing.
#include <gtest/gtest.h>

#include "GuiFixture.h"
#include "gui/TBelka.h"

using namespace guitest;

namespace {

// Loads a bar with two menus and a nested sub-menu, then plays mouse positions and presses against
// it, one container update per frame. Boxes and rows change over several updates, so the tests run
// about 20 frames before they read alphas or row positions. A press is set just before the update
// that should see it. Results are read from the menus, from the ids the container reports and from
// the recorded draw commands.
class MenuBarTest : public GuiTest {
protected:
    // The base setup runs first, and the theme is written before the layout that names it is
    // loaded. The size checks guard the indexing below them.
    void SetUp() override {
        GuiTest::SetUp();
        writeTheme("m/theme.txt");
        g_ = loadGui(writeFile(
            "m/bar.gui", "FONT f { URL = " + u8(kSans) +
                             " SIZE = 14 }\nTHEME t { URL = theme.txt }\n"
                             "BAR bar { POSITION = \"0 0\" WIDTH = 800 FONT = f TEMAT = t\n"
                             "  m File { TITLE = File COMMAND = \"new|New\" COMMAND = \"opts|Options\"\n"
                             "    s More { TITLE = More COMMAND = \"deep|Deep\" } }\n"
                             "  m Edit { TITLE = Edit COMMAND = \"cut|Cut\" COMMAND = \"paste|Paste\" }\n"
                             "}\n"));
        bar_ = g_->getItemAs<TBelka>(U"bar");
        ASSERT_TRUE(bar_);
        ASSERT_EQ(bar_->_menusList.size(), 2u);
        file_ = bar_->_menusList[0];
        edit_ = bar_->_menusList[1];
        // The streamed text is evaluated only when the assertion fails, so boxes()[0] is not read
        // while the list is empty.
        ASSERT_TRUE(boxes().empty()) << u8(boxes()[0]);
    }
    // One container frame with the mouse at the middle of a row's text.
    void at(const TBarTitle& row, int pressed = 0) {
        // The point is 4 pixels right and down from the row's origin. It is computed anew on each
        // call, so settleOn follows a row that moves.
        setMouse(static_cast<int>(row.dim.x + 4), static_cast<int>(row.dim.y + 4), pressed);
        g_->update();
    }
    // The default point lies away from the bar and its boxes, and no button is pressed.
    void idle(int frames, int x = 700, int y = 500) {
        for (int i = 0; i < frames; ++i) {
            setMouse(x, y);
            g_->update();
        }
    }
    void settleOn(const TBarTitle& row, int frames = 20) {
        for (int i = 0; i < frames; ++i) at(row);
    }
    std::shared_ptr<TGui> g_;
    std::shared_ptr<TBelka> bar_;
    std::shared_ptr<TMenu> file_, edit_;
};

TEST_F(MenuBarTest, TitlesLaidOutLeftToRight) {
    EXPECT_EQ(file_->dim.x, 10.f);
    plat::setFont(bar_->_font);
    // The width must be measured in the bar's own font, hence the setFont just before.
    EXPECT_GT(edit_->dim.x, file_->dim.x + static_cast<float>(plat::textWidth(U"File")));
    EXPECT_EQ(file_->_alpha, 1.f);
    EXPECT_EQ(file_->_barTitles[0]->title, U"  New");
    // 800 less the two end pieces of 8 pixels each leaves 784 for the stretched middle.
    EXPECT_EQ(bar_->_widthScale, 784.f);
}

// With nothing open, hovering leaves the boxes closed. Once a press has opened one menu, hovering
// over the other is enough to switch.
TEST_F(MenuBarTest, ClickOpensThenHoverSwitches) {
    settleOn(*file_);
    EXPECT_EQ(file_->_dBoxA, 0.f);  // hovering alone opens nothing
    at(*file_, 1);
    EXPECT_EQ(file_->_dBoxA, 1.f);
    EXPECT_EQ(bar_->_actualMenu, file_.get());
    settleOn(*edit_);
    EXPECT_EQ(file_->_dBoxA, 0.f);
    EXPECT_EQ(edit_->_dBoxA, 1.f);
    EXPECT_EQ(bar_->_actualMenu, edit_.get());
    idle(1);
    setMouse(700, 500, 1);  // a press outside every box closes the open menu
    g_->update();
    EXPECT_EQ(edit_->_dBoxA, 0.f);
    EXPECT_EQ(bar_->_actualMenu, nullptr);
}

TEST_F(MenuBarTest, ClickingATitleConsumesThePress) {
    at(*edit_, 1);
    EXPECT_EQ(edit_->_dBoxA, 1.f);
    // With a current menu set, moving to File would also close Edit. Clearing it leaves the order
    // in which the menus see the press as the only influence.
    bar_->_actualMenu = nullptr;  // as after a command click followed by a press elsewhere
    at(*file_, 1);
    EXPECT_EQ(file_->_dBoxA, 1.f);
    EXPECT_EQ(edit_->_dBoxA, 1.f);  // later in the list: never saw the press
    EXPECT_EQ(mouse->leftPressed, 0);
}

// The mouse first rests inside the box until the rows are fully visible, then hovers over the row
// and presses it.
TEST_F(MenuBarTest, CommandClickReportsItsIdAndClosesMenus) {
    at(*file_, 1);
    idle(20, static_cast<int>(file_->_comRect.x + 20), static_cast<int>(file_->_comRect.y + 20));
    auto row = file_->_barTitles[0];
    EXPECT_EQ(row->_alpha, 1.f);
    at(*row);
    EXPECT_EQ(g_->_over, U"new");
    at(*row, 1);
    // The clicked id is compared in any case.
    EXPECT_EQ(g_->clickedItem(U"NEW"), 1);
    EXPECT_EQ(file_->_dBoxA, 0.f);
    EXPECT_EQ(row->_dAlpha, 0.f);
    EXPECT_EQ(bar_->_clickedOp, U"");  // cleaned once the container took it
    // A command closes the box but leaves its menu as the current one.
    EXPECT_EQ(bar_->_actualMenu, file_.get());
}

// The mouse rests on the dimmed row while the frame is drawn, so a highlight would show up here if
// the row could have one.
TEST_F(MenuBarTest, CheckedAndDimmedCommands) {
    auto newRow = bar_->getBarTitle(U"FILE:new");
    ASSERT_EQ(newRow, file_->_barTitles[0]);
    newRow->checked = 1;
    auto opts = bar_->getBarTitle(U"file:opts");
    ASSERT_TRUE(opts);
    opts->_active = 0;
    at(*file_, 1);
    idle(20, static_cast<int>(opts->dim.x + 4), static_cast<int>(opts->dim.y + 4));
    newFrame();
    g_->draw();
    bool sawChecked = false, sawDim = false, sawHighlight = false;
    for (const auto& c : frame()) {
        // The check mark replaces the two leading blanks: "  New" becomes "* New".
        if (c.kind == plat::headless::DrawCmd::Text && c.text == U"* New") sawChecked = true;
        if (c.kind == plat::headless::DrawCmd::Text && c.text == U"  Options") {
            sawDim = true;
            EXPECT_FLOAT_EQ(c.state.alpha, 0.5f);
            EXPECT_EQ(c.state.r, 250);  // the theme's text colour
        }
        // A rectangle with red 90 is taken as the highlight.
        if (c.kind == plat::headless::DrawCmd::Rect && c.state.r == 90) sawHighlight = true;
    }
    EXPECT_TRUE(sawChecked);
    EXPECT_TRUE(sawDim);
    EXPECT_FALSE(sawHighlight);  // a dimmed row is never highlighted
    at(*opts, 1);
    EXPECT_EQ(g_->_clicked, U"opts");  // still reports clicks
    // A mark overwrites the first two characters whatever they are, so the one-letter title "x" is
    // drawn as "* " alone. The alpha is set to 1 by hand because no update runs on this row.
    auto tiny = std::make_shared<TBarTitle>();
    tiny->title = U"x";
    tiny->checked = 1;
    tiny->_alpha = 1;
    newFrame();
    tiny->draw();
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0].text, U"* ");
}

// The mouse moves from the row into the box beside it. The sub-menu must stay open although its
// own row is no longer hovered.
TEST_F(MenuBarTest, SubMenuOpensOnHoverAndStaysWhileInside) {
    at(*file_, 1);
    auto more = std::dynamic_pointer_cast<TMenu>(file_->_barTitles[2]);
    ASSERT_TRUE(more);
    idle(20, static_cast<int>(more->dim.x + 4), static_cast<int>(more->dim.y + 4));
    EXPECT_EQ(more->_dBoxA, 1.f);
    // The parent records that one of its sub-menus is unfolded.
    EXPECT_EQ(file_->_rozwiniety, 1);
    EXPECT_GT(more->_comRect.x, file_->_comRect.x);  // opens to the right, level with its row
    EXPECT_EQ(more->_comRect.y, more->dim.y);
    auto deep = more->_barTitles[0];
    idle(20, static_cast<int>(deep->dim.x + 4), static_cast<int>(deep->dim.y + 4));
    EXPECT_EQ(more->_dBoxA, 1.f);
    EXPECT_EQ(deep->_alpha, 1.f);
    at(*deep, 1);
    EXPECT_EQ(g_->_clicked, U"deep");
    EXPECT_EQ(more->_dBoxA, 0.f);
    EXPECT_EQ(bar_->getBarTitle(U"File:More:deep"), deep);
}

// An unknown menu name gives a message and null. An unknown row in a known menu gives null without
// a message.
TEST_F(MenuBarTest, PathLookups) {
    EXPECT_EQ(bar_->getBarTitle(U"edit:cut"), edit_->_barTitles[0]);
    EXPECT_EQ(bar_->getBarTitle(U"edit:CUT"), nullptr);  // row ids match in case
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(bar_->getBarTitle(U"view:x"), nullptr);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], U" >> BLAD! << : Nie znaleziono view w belce :bar");
    EXPECT_EQ(bar_->getBarTitle(U"nocolon"), nullptr);
    // Asked directly, a menu takes the row id alone, without a path.
    EXPECT_EQ(file_->getBarTitle(U"More"), file_->_barTitles[2]);
}

TEST_F(MenuBarTest, BarAndBoxDrawFromThemePieces) {
    g_->draw();
    auto im = images();
    // Two ends and a middle stretched to 784 between them.
    ASSERT_EQ(im.size(), 3u);  // closed: only the bar
    EXPECT_FLOAT_EQ(im[1].state.sx, 784.f);
    EXPECT_EQ(im[2].x, 8.f + 784.f);
    at(*file_, 1);
    idle(20, static_cast<int>(file_->_comRect.x + 20), static_cast<int>(file_->_comRect.y + 20));
    newFrame();
    g_->draw();
    im = images();
    // The open box adds nine pieces to the three of the bar.
    EXPECT_EQ(im.size(), 3u + 9u);
}

}  // namespace
