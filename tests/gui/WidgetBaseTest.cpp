// Widget base and container: hit test edges, shortcuts, held flag, fades, class ids, the click
// report of the container, and reloading a layout under a screen that holds widgets.
#include <gtest/gtest.h>

#include "GuiFixture.h"
#include "gui/TButton.h"
#include "gui/TText.h"
#include "platform/Input.h"

using namespace guitest;

namespace {

// Fixture for plain TGuiObject widgets. box() fills in the fields directly instead of loading a
// layout, so a test depends on nothing but the base class.
class WidgetTest : public GuiTest {
protected:
    // A plain widget with the hit box (10, 10) .. (20, 30).
    std::shared_ptr<TGuiObject> box(const UString& id = U"w") {
        auto w = std::make_shared<TGuiObject>();
        w->_id = id;
        w->_class = PLX_img;
        w->dim.x = 10;
        w->dim.y = 10;
        w->dim.w = 10;
        w->dim.h = 20;
        // Comes after the four values above, so the hit box is worked out from the finished
        // position and size.
        w->dim.update();
        return w;
    }
};

struct HitCase {
    int x, y;
    int over;
};
class HitTest : public WidgetTest, public ::testing::WithParamInterface<HitCase> {};

// Both ends of the box belong to it: x runs from 10 to 20 and y from 10 to 30, so (20, 30) hits
// while (21, 20) and (15, 31) miss by one pixel. The mouse reports a press in each case, which is
// why _clicked has to match _over.
TEST_P(HitTest, EdgesCountAsOver) {
    auto w = box();
    setMouse(GetParam().x, GetParam().y, 1);
    w->update(0, 0);
    EXPECT_EQ(w->_over, GetParam().over);
    EXPECT_EQ(w->_clicked, GetParam().over);
}
INSTANTIATE_TEST_SUITE_P(Edges, HitTest,
                         ::testing::Values(HitCase{10, 10, 1}, HitCase{20, 30, 1}, HitCase{15, 20, 1},
                                           HitCase{21, 20, 0}, HitCase{15, 31, 0}, HitCase{9, 10, 0}));

// The offset passed to update() is added to the widget's own position. With (100, 200) the box
// starts at (110, 210), so the mouse at (115, 220) is inside. The second update leaves the mouse
// alone and drops the offset, which has to clear _over again.
TEST_F(WidgetTest, ParentOffsetMovesTheHitBox) {
    auto w = box();
    setMouse(115, 220);
    w->update(100, 200);
    EXPECT_EQ(w->_over, 1);
    w->update(0, 0);
    EXPECT_EQ(w->_over, 0);
}

// The expected result follows the active flag alone. A hidden but active widget {0, 1} is still
// clicked by its key, while an inactive one ignores both the key and the press on top of it. The
// shortcut sets _over along with _clicked, so the two are expected to agree.
TEST_F(WidgetTest, ShortcutRulesByFlags) {
    struct Case {
        int v, a, clicked;
    };
    for (const Case c : {Case{1, 1, 1}, Case{1, 0, 0}, Case{0, 1, 1}, Case{0, 0, 0}}) {
        auto w = box();
        w->setState(c.v, c.a);
        w->setKey(plat::VK::Enter);
        setMouse(15, 15, 1);  // over the widget with a press: only a visible, active widget sees it
        plat::headless::keyPress(plat::VK::Enter);
        w->update(0, 0);
        // Released within the pass so that the next case starts from a fresh key press.
        plat::headless::keyRelease(plat::VK::Enter);
        EXPECT_EQ(w->_clicked, c.clicked) << c.v << c.a;
        EXPECT_EQ(w->_over, c.clicked) << c.v << c.a;
    }
}

// _holded is set while the mouse is over the widget with the button down. Leaving the widget and
// letting go does not clear it; that takes an update with the mouse back over the widget and the
// button up.
TEST_F(WidgetTest, HeldStaysUntilOverAgainWithButtonUp) {
    auto w = box();
    setMouse(15, 15, 0, 1);
    w->update(0, 0);
    EXPECT_EQ(w->_holded, 1);
    setMouse(100, 100, 0, 0);
    w->update(0, 0);
    EXPECT_EQ(w->_holded, 1);
    setMouse(15, 15, 0, 0);
    w->update(0, 0);
    EXPECT_EQ(w->_holded, 0);
}

// The move is cut to whole pixels and added to the old position, so a fraction survives and the
// target may be missed. From 3.5 to 10 is 6.5, cut to 6, giving 9.5; from 4.5 to 20 is 15.5, cut
// to 15, giving 19.5. The derived x1 moves by the same 6.
TEST_F(WidgetTest, SetPositionMovesByTruncatedDistance) {
    auto w = box();
    w->dim.x = 3.5f;
    w->dim.y = 4.5f;
    w->dim.x1 = 1;
    w->setPosition(10, 20);
    EXPECT_EQ(w->dim.x, 9.5f);
    EXPECT_EQ(w->dim.y, 19.5f);
    EXPECT_EQ(w->dim.x1, 7.f);
}

TEST_F(WidgetTest, FadesMoveTowardTargetsAndStopExactly) {
    auto w = box();
    w->_alpha = 0.f;
    w->_dAlpha = 0.1f;
    w->_scale = 1.f;
    w->wygasScale();
    w->update(0, 0);
    EXPECT_FLOAT_EQ(w->_alpha, 0.03f);
    EXPECT_FLOAT_EQ(w->_scale, 0.97f);
    for (int i = 0; i < 3; ++i) w->update(0, 0);
    EXPECT_EQ(w->_alpha, 0.1f);
    delta = 2.f;
    w->wygasAlpha();
    w->update(0, 0);
    EXPECT_FLOAT_EQ(w->_alpha, 0.04f);
    // Far more updates than needed, to show that both values rest at exactly 0 and do not go below
    // it.
    for (int i = 0; i < 40; ++i) w->update(0, 0);
    EXPECT_EQ(w->_alpha, 0.f);
    EXPECT_EQ(w->_scale, 0.f);
}

// The _class field, not the C++ type, decides which extra update runs. The object is a TButton
// throughout, yet under the counter id it gets the hover flag without the growing scale.
TEST_F(WidgetTest, ClassIdSelectsTheKindUpdate) {
    auto b = button(U"b", plat::pictureFromPixmap(solid(20, 20, rgba(9, 9, 9))), 50, 50, 1, 1);
    setMouse(50, 50);
    b->_class = PLX_counter;  // image, counter and container ids run no kind update
    b->update(0, 0);
    EXPECT_EQ(b->_over, 1);
    EXPECT_EQ(b->_dButtonScale, 1.f);
    b->_class = PLX_button;
    b->update(0, 0);
    EXPECT_FLOAT_EQ(b->_dButtonScale, 1.1f);
}

TEST_F(WidgetTest, DebugFrameDrawsFourRedLines) {
    auto w = box();
    w->_drawFrame();
    int lines = 0;
    for (const auto& c : frame())
        if (c.kind == plat::headless::DrawCmd::Line) {
            ++lines;
            EXPECT_EQ(c.state.r, 255);
            EXPECT_EQ(c.state.g, 0);
        }
    EXPECT_EQ(lines, 4);
}

// The first two boxes cover the same spot, so the walk order decides and the later one wins. The
// hidden widget lies there too and is added last, but the mouse does not reach it. Names are
// compared without regard to case.
TEST_F(WidgetTest, ContainerReportsTheLaterClickedWidget) {
    TGui g;
    g.addItem(box(U"first"));
    g.addItem(nullptr);  // an empty entry is skipped by every walk
    g.addItem(box(U"Second"));
    auto hidden = box(U"hidden");
    hidden->setState(0, 1);
    hidden->setKey('H');
    g.addItem(hidden);
    setMouse(15, 15, 1);
    g.update();
    EXPECT_EQ(g._clicked, U"Second");
    EXPECT_EQ(g.clickedItem(U"SECOND"), 1);
    EXPECT_EQ(g.clickedItem(U"first"), 0);
    EXPECT_EQ(g._over, U"Second");
    // Moved away from the boxes so that the shortcut is the one thing left that can click.
    setMouse(300, 300);
    plat::headless::keyPress('H');
    g.update();
    plat::headless::keyRelease('H');
    EXPECT_EQ(g._clicked, U"hidden");  // hidden but active: its shortcut still clicks it
    g.clearClicked();
    EXPECT_EQ(g._clicked, U"");
    EXPECT_EQ(g.getItem(U"FIRST")->_id, U"first");
    EXPECT_EQ(g.getItem(U"nobody"), nullptr);
    EXPECT_EQ(g.getItemAs<TButton>(U"first"), nullptr);  // another kind: no downcast
    // Sets the current alpha and its target together, so no fade starts from the old value.
    g.setGuiAlpha(0.25f);
    EXPECT_EQ(g.getItem(U"hidden")->_alpha, 0.25f);
    EXPECT_EQ(g.getItem(U"hidden")->_dAlpha, 0.25f);
}

TEST_F(WidgetTest, DrawSkipsInvisibleWidgets) {
    // Both texts get the font, so VISIBLE is the difference that keeps the second one out of the
    // frame.
    auto g = layout("FONT f { URL = " + u8(kSans) +
                    " }\nTEXT a { TXT = shown FONT = f }\n"
                    "TEXT b { TXT = hidden VISIBLE = no FONT = f }");
    g->draw();
    const auto t = texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].text, U"shown");
}

TEST_F(WidgetTest, ReloadKeyReplacesWidgetsWithoutDanglingOnes) {
    const UString file = writeFile("r.gui", "TEXT t { TXT = old }\nTEXT u { TXT = gone }");
    auto g = loadGui(file);
    // A second owner, as a screen would have, which has to outlive the reload.
    std::shared_ptr<TText> held = g->getItemAs<TText>(U"t");
    ASSERT_TRUE(held);
    writeFile("r.gui", "TEXT t { TXT = new }");
    plat::headless::keyPress(plat::VK::LCtrl);
    plat::headless::keyPress('L');
    g->update();  // WENO_RELOAD is off: nothing happens
    EXPECT_EQ(g->getItem(U"t"), held);
    WENO_RELOAD = 1;
    // The left Control key is still down from the first attempt, so the flag is what has changed.
    plat::headless::keyPress('L');
    g->update();
    plat::headless::keyRelease('L');
    plat::headless::keyRelease(plat::VK::LCtrl);
    plat::pollSystem();  // a released key reads as held until the next poll
    auto fresh = g->getItemAs<TText>(U"t");
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, held);
    EXPECT_EQ(fresh->_txt, U"new");
    EXPECT_EQ(held->_txt, U"old");  // the screen's old widget is still a valid object
    held->draw(0, 0);
    EXPECT_EQ(g->getItem(U"u"), nullptr);
    EXPECT_EQ(g->_listaObiektow.count(), 1);
    // L without the left Control key does not reload.
    writeFile("r.gui", "TEXT t { TXT = third }");
    plat::headless::keyPress('L');
    g->update();
    EXPECT_EQ(g->getItemAs<TText>(U"t"), fresh);
}

// Reloading appends to the font and theme lists instead of clearing them. Lookups take the first
// match, so the text keeps the font at index 0 and getTheme() returns the theme from before the
// reload, while TTheme::_theme points to the new one.
TEST_F(WidgetTest, ReloadRegistersFontsAgainBehindTheOldOnes) {
    writeTheme("t/theme.txt");
    const std::string sans = u8(kSans);
    auto g = loadGui(writeFile(
        "t/r.gui", "FONT f { URL = " + sans + " }\nTHEME t { URL = theme.txt }\nTEXT x { FONT = f }"));
    auto firstTheme = TTheme::_theme;
    g->reload();
    EXPECT_EQ(g->_fonts.size(), 2u);
    EXPECT_EQ(g->getItemAs<TText>(U"x")->_font, g->_fonts[0]->_font);
    EXPECT_EQ(getTheme(U"t", g.get()), firstTheme);
    EXPECT_NE(TTheme::_theme, firstTheme);  // the reloaded theme is current
}

}  // namespace
