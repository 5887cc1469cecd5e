// Controls with child widgets, and themed windows drawn from nine stretched pieces.
#include "gui/TWindow.h"

#include "framework/Letterbox.h"
#include "framework/TxtFile.h"
#include "gui/GuiUtil.h"
#include "gui/TTheme.h"
#include "platform/Draw.h"

// Gives widgets a parent that passes its position down to them, and draws windows whose frame is
// put together from theme pictures. Both ways of creating a window end in makeWindow, which picks
// the theme and calls obliczSkale. That stores the stretch factors and border sizes, and draw uses
// them as they stand, so they have to be worked out again whenever the size or the theme changes.
TControl::TControl() { _class = PLX_control; }

// Children get the parent's position as their offset: a control at 100 drawn with ox 20 passes
// 120, and a child at 5 lands on 125.
void TControl::rysujObiekty(float ox, float oy) {
    const float px = dim.x + ox, py = dim.y + oy;
    listaObiektow.forEach([px, py](const TGuiObjectRef& o) { o->draw(px, py); });
}

void TControl::updateObiekty(float ox, float oy) {
    const float px = dim.x + ox, py = dim.y + oy;
    listaObiektow.forEach([px, py](const TGuiObjectRef& o) { o->update(px, py); });
}

void TControl::dodajObiekt(std::shared_ptr<TGuiObject> obj) { listaObiektow.addLast(std::move(obj)); }

TWindow::TWindow() { _class = PLX_window; }

// Each factor is the room left between the corners divided by the piece's size: a window 200 wide
// with corners of 16 leaves 168, so a top piece 8 wide is stretched 21 times.
void TWindow::obliczSkale() {
    if (!theme) return;
    const auto& p = theme->oknoImg;
    const auto W = [&](int i) { return static_cast<float>(plat::imageWidth(p[i])); };
    const auto H = [&](int i) { return static_cast<float>(plat::imageHeight(p[i])); };
    const float cw = W(0) + W(2);
    const float ch = H(0) + H(2);
    // A missing piece has no size; its factor stays as it was and the piece is not drawn.
    if (W(1) != 0.f) skala[0] = (dim.w - cw) / W(1);
    if (H(3) != 0.f) skala[1] = (dim.h - ch) / H(3);
    if (W(8) != 0.f) skala[2] = (dim.w - cw) / W(8);
    if (H(8) != 0.f) skala[3] = (dim.h - ch) / H(8);
    // The frame assumes square corners: the top-left corner's width is also its height.
    incX = W(0);
    incY = W(0);
    decX = W(2);
    decY = W(2);
}

void TWindow::draw(float ox, float oy) {
    // Without a theme the children are not drawn either.
    if (!theme) return;
    const auto& p = theme->oknoImg;
    plat::setColor(rgb.r, rgb.g, rgb.b);
    plat::setAlpha(_alpha);
    plat::setScale(1.f, 1.f);
    const float X = dim.x + ox, Y = dim.y + oy, w = dim.w, h = dim.h;
    const auto put = [&](int i, float x, float y, float sx, float sy) {
        if (!p[i]) return;
        plat::setScale(sx, sy);
        plat::drawImage(p[i], x, y);
    };
    // Corners keep their size. The far ones are given the window's right or bottom border as
    // position, which works because loadWindowGFX put their handles on that side.
    put(0, X, Y, 1, 1);
    put(2, X + w, Y, 1, 1);
    put(4, X + w, Y + h, 1, 1);
    put(6, X, Y + h, 1, 1);
    // Edges start past the corner, by incX or incY, and the stretch fills the gap up to the next
    // one.
    put(1, X + incX, Y, skala[0], 1);
    put(3, X + w, Y + incY, 1, skala[1]);
    put(5, X + incX, Y + h, skala[0], 1);
    put(7, X, Y + incY, 1, skala[1]);
    put(8, X + incX, Y + incY, skala[2], skala[3]);
    // The centre's stretch would otherwise still be set when the children are drawn.
    plat::setScale(1.f, 1.f);
    rysujObiekty(0.f, 0.f);
}

namespace {
std::shared_ptr<TWindow> makeWindow(const UString& id, float x, float y, float w, float h,
                                    std::shared_ptr<TTheme> theme, int visible, int active) {
    auto win = std::make_shared<TWindow>();
    win->dim.x = x;
    win->dim.y = y;
    win->dim.w = w;
    win->dim.h = h;
    win->dim.update();
    // A null theme, such as a THEME name that getTheme could not find, falls back to the current
    // one. If that is missing too, the error is reported and the window handed back draws nothing.
    win->theme = theme ? std::move(theme) : TTheme::_theme;
    if (!win->theme) errorMsg(U"No theme for window object!");
    win->_id = id;
    win->_v = visible;
    win->_a = active;
    win->obliczSkale();
    win->_class = PLX_window;
    return win;
}
}  // namespace

std::shared_ptr<TWindow> TWindow::CreateFromList(const UString& name, const TEntryList& entries,
                                                 TGui* container) {
    gui::Numbers pos;
    std::shared_ptr<TTheme> theme;
    int visible = 1, active = 1;
    for (const auto& e : entries) {
        const UString key = plat::upper(e->_typ);
        if (key == U"POSITION")
            pos = gui::readNumbers(e->_value);
        else if (key == U"THEME")
            theme = getTheme(e->_value, container);
        else if (key == U"VISIBLE")
            visible = gui::readFlag(e->_value);
        else if (key == U"ACTIVE")
            active = gui::readFlag(e->_value);
    }
    return makeWindow(name, static_cast<float>(pos.at(0)), static_cast<float>(pos.at(1)),
                      static_cast<float>(pos.at(2)), static_cast<float>(pos.at(3)), theme, visible, active);
}

std::shared_ptr<TWindow> createPLXWindow(const UString& id, int x, int y, int w, int h,
                                         std::shared_ptr<TTheme> theme, int centreX, int centreY, int visible,
                                         int active) {
    // Centring replaces the given x: on a screen 800 wide a window of 300 starts at 250.
    if (centreX) x = (plat::truncToInt(YmScreenWidth) - w) / 2;
    if (centreY) y = (plat::truncToInt(YmScreenHeight) - h) / 2;
    return makeWindow(id, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                      static_cast<float>(h), std::move(theme), visible, active);
}
