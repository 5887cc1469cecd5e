// The menu bar: titles, drop-down boxes, sub-menus, check marks and dimmed commands.
#include "gui/TBelka.h"

#include <algorithm>

#include "framework/Approach.h"
#include "framework/TDeltaTime.h"
#include "framework/TMouse.h"
#include "framework/TxtFile.h"
#include "gui/GuiUtil.h"
#include "gui/TText.h"
#include "gui/TTheme.h"
#include "platform/Draw.h"

// Fade rate of rows and boxes: times the frame's delta it is the step handed to approach, so a
// delta of 1 gives 0.06.
float barBlendDelta = 0.06f;

namespace {

// Makes a font current; a row without a font of its own keeps whatever is current.
void useFont(const plat::FontRef& f) {
    if (f) plat::setFont(f);
}

// Measures in whatever font is current, so useFont has to come first.
float tw(const UString& s) { return static_cast<float>(plat::textWidth(s)); }
float th(const UString& s) { return static_cast<float>(plat::textHeight(s)); }

bool mouseIn(float x, float y, float w, float h) {
    const TMouse* m = gui::mouse();
    return m && m->inRect(x, y, w, h);
}

// Rows and boxes keep their places relative to the bar; hit tests and drawing add this origin,
// which is 0 without a bar.
float barX(const TBelka* b) { return b ? b->dim.x : 0.f; }
float barY(const TBelka* b) { return b ? b->dim.y : 0.f; }

// Draws a picture scaled, skipping a missing one.
void piece(const plat::PictureRef& p, float x, float y, float sx, float sy) {
    if (!p) return;
    // The scale stays set after the call, so callers put it back to 1 after their last piece.
    plat::setScale(sx, sy);
    plat::drawImage(p, x, y);
}

}  // namespace

// ---- rows ------------------------------------------------------------------------------------

void TBarTitle::_createRect() {
    useFont(_font);
    rect.x = dim.x - 1;
    rect.y = dim.y;
    rect.w = tw(title) + 2;
    rect.h = th(title);
}

void TBarTitle::update() {
    _clicked = 0;
    useFont(_font);
    // Only a size of 0 is filled in from the title, so the common width getReady gave a menu's
    // rows is kept.
    if (dim.w == 0.f) dim.w = tw(title);
    if (dim.h == 0.f) dim.h = th(title);
    // The hit area reaches 5 beyond the text on both sides: dim.x 10 on a bar at 100 gives 105,
    // and a width of 60 becomes 70.
    rect.x = dim.x + barX(_belka) - 5;
    rect.y = dim.y + barY(_belka);
    rect.w = dim.w + 10;
    rect.h = dim.h;
    auto* menu = dynamic_cast<TMenu*>(this);
    // A row faded out completely takes neither hover nor press, and a menu in that state does not
    // run updateMe. Rows still fading do react.
    if (_alpha != 0.f) {
        _over = mouseIn(rect.x, rect.y, rect.w, rect.h) ? 1 : 0;
        if (_over && gui::leftPressed()) {
            _clicked = 1;
            gui::consumeLeftPress();  // no later widget or row sees this press
        }
        if (menu) menu->updateMe();
    } else {
        _over = 0;
        _clicked = 0;
    }
    approach(_alpha, _dAlpha, barBlendDelta * delta);
    // Plain rows report to the bar by id; a menu's own click opens its box in updateMe instead.
    if (!menu && _belka) {
        if (_clicked) _belka->__CLICK(id);
        if (_over) _belka->__OVER(id);
    }
}

void TBarTitle::draw() {
    if (_alpha == 0.f) return;
    const TTheme* t = _belka ? _belka->theme.get() : nullptr;
    plat::setAlpha(_alpha);
    useFont(_font);
    if (_over && _active) {
        if (t) plat::setColor(t->backRGB.r, t->backRGB.g, t->backRGB.b);
        plat::setBlend(plat::Blend::Alpha);
        plat::setAlpha(0.3f * _alpha);
        plat::drawRect(rect.x, rect.y, rect.w, rect.h);
        plat::setAlpha(_alpha);
    }
    // Halving the fade value, not a fixed 1, lets a dimmed row still fade in and out with its
    // menu.
    if (!_active) plat::setAlpha(0.5f * _alpha);
    if (t)
        plat::setColor(t->textRGB.r, t->textRGB.g, t->textRGB.b);
    else
        plat::setColor(255, 255, 255);
    // The mark replaces the two blanks getMenu puts before a command's title: "  Sound" becomes "*
    // Sound". The size test matters because substr throws when it starts past the end.
    const UString text = checked ? U"* " + (title.size() > 2 ? title.substr(2) : UString()) : title;
    plat::drawText(text, dim.x + barX(_belka), dim.y + barY(_belka));
    plat::setColor(255, 255, 255);
    if (auto* menu = dynamic_cast<TMenu*>(this)) menu->drawMe();
}

// ---- menus -----------------------------------------------------------------------------------

float TMenu::_getMaxWidth() {
    float m = 0.f;
    for (const auto& r : _barTitles) {
        useFont(r->_font);
        m = std::max(m, tw(r->title));
    }
    return m + tw(U"* ");
}

void TMenu::_setRect(float offset) {
    useFont(_font);
    _comRect.x = offset + dim.x;
    // Below the bar title: a title at y 4 and 20 high puts the box at 34.
    _comRect.y = dim.y + 1.5f * th(title);
    _comRect.w = _getMaxWidth() + 40;
    // Half a title line of padding, then one line plus 1 for each row: with all heights 16, three
    // rows make 8 + 3 * 17 = 59.
    float h = static_cast<float>(plat::textHeight(title) / 2);
    for (const auto& r : _barTitles) {
        useFont(r->_font);
        h += th(U"A") + 1;
    }
    _comRect.h = h;
    if (_first == 0) _comRect.y = dim.y;  // a sub-menu opens beside its row
}

// Places the rows inside the box, then each sub-menu's rows by recursion. A bar menu needs
// _setRect called before; a sub-menu calls it here, because its box depends on the row position
// its parent has just set.
void TMenu::getReady(float offset) {
    if (_first == 0) _setRect(offset);
    float y = static_cast<float>(plat::truncToInt(_comRect.y));
    for (const auto& r : _barTitles) {
        r->dim.x = static_cast<float>(plat::truncToInt(_comRect.x + 10));
        r->dim.y = y;
        r->_createRect();
        if (auto* sub = dynamic_cast<TMenu*>(r.get())) {
            sub->_comRect = TDim();
            // The offset is this menu's row width, so a sub-menu whose row is at x 20 in a menu
            // 120 wide opens at 140.
            sub->getReady(_getMaxWidth());
        }
        // Measuring a sub-menu leaves its fonts current, so the row's own font is set again before
        // its height is taken.
        useFont(r->_font);
        y += th(r->title) + 1;
    }
    // One width for all rows, so the hover area spans the menu and not just each title's text.
    const float mw = _getMaxWidth();
    for (const auto& r : _barTitles) {
        r->rect.w = mw;
        r->dim.w = mw;
    }
}

void TMenu::_rozwin() {
    // Only the targets change; the update calls that follow do the fading. Boxes of sub-menus stay
    // closed until their own row is hovered or clicked.
    for (const auto& r : _barTitles) r->_dAlpha = 1.f;
    _dBoxA = 1.f;
}

void TMenu::_zwin() {
    for (const auto& r : _barTitles) {
        r->_dAlpha = 0.f;
        // Closing goes down through all levels, so no deeper box stays open after its parent has
        // closed.
        if (auto* sub = dynamic_cast<TMenu*>(r.get())) sub->_zwin();
    }
    _dBoxA = 0.f;
}

void TMenu::_zwinBezwzglednie() {
    // Unlike _zwin, this also makes the bar forget its open menu, so merely hovering another title
    // no longer opens it.
    if (_belka) {
        _belka->_activated = 0;
        _belka->_actualMenu = nullptr;
    }
    if (_first == 0) _dAlpha = 0.f;
    _dBoxA = 0.f;
    for (const auto& r : _barTitles) r->_dAlpha = 0.f;
}

void TMenu::updateMe() {
    if (_first && _clicked && _belka) _belka->_actualMenu = this;
    const bool inBox = mouseIn(_comRect.x + barX(_belka), _comRect.y + barY(_belka), _comRect.w, _comRect.h);
    if (_first) {
        // A press in a sub-menu's box counts as outside here too, yet the rows still update below
        // in this pass while they are visible, so the command under the mouse is reported before
        // the menu fades.
        if (gui::leftPressed() && !inBox && !_clicked) _zwinBezwzglednie();
    } else if (!inBox && !_clicked && _rozwiniety == 0) {
        _dBoxA = 0.f;
        for (const auto& r : _barTitles) r->_dAlpha = 0.f;
    }
    if (_first) {
        if (_clicked) _rozwin();
    } else if (_over || _clicked) {
        _rozwin();
    }
    // Once a menu is open, moving onto another bar title switches to that one without a click.
    if (_first && _over && _belka && _belka->_actualMenu && _belka->_actualMenu != this) {
        _belka->_actualMenu->_zwin();
        _rozwin();
        _belka->_actualMenu = this;
    }
    approach(_boxA, _dBoxA, barBlendDelta * delta);
    // Gathered from the targets after the rows have updated; the closing test above reads it in
    // the next pass.
    int open = 0;
    for (const auto& r : _barTitles) {
        r->update();
        if (auto* sub = dynamic_cast<TMenu*>(r.get()))
            if (sub->_dBoxA == 1.f) open = 1;
    }
    _rozwiniety = open;
}

void TMenu::_drawBox() {
    plat::setAlpha(_boxA);
    const TTheme* t = _belka ? _belka->theme.get() : nullptr;
    if (!t) return;
    const auto& p = t->rect;
    const auto W = [&](int k) {
        return static_cast<float>(plat::imageWidth(p[static_cast<std::size_t>(k)]));
    };
    const auto H = [&](int k) {
        return static_cast<float>(plat::imageHeight(p[static_cast<std::size_t>(k)]));
    };
    const float bx = barX(_belka), by = barY(_belka);
    const float left = static_cast<float>(plat::truncToInt(_comRect.x + bx));
    const float top = static_cast<float>(plat::truncToInt(_comRect.y + by - 5));
    const float right = static_cast<float>(plat::truncToInt(_comRect.x + _comRect.w + bx + 5));
    const float bottom = static_cast<float>(plat::truncToInt(_comRect.y + _comRect.h + by));
    // Pieces 0 to 7 run clockwise from the top left corner and 8 is the middle. Corners keep their
    // size; the others are stretched to fill the gaps.
    piece(p[0], left, top, 1, 1);
    piece(p[2], right - W(2), top, 1, 1);
    piece(p[4], right - W(4), bottom - H(4), 1, 1);
    piece(p[6], left, bottom - H(6), 1, 1);
    // For a box from 10 to 195 with corners 8 wide, N is 185 - 8 - 8 = 169, so an edge picture 13
    // wide is scaled by 13.
    const float N = right - left - W(0) - W(2);
    const float M = bottom - top - H(0) - H(6);
    // A stretched piece of no size is not drawn.
    if (W(1) != 0.f) piece(p[1], left + W(0), top, N / W(1), 1);
    if (W(5) != 0.f) piece(p[5], left + W(6), bottom - H(5), N / W(5), 1);
    if (H(7) != 0.f) piece(p[7], left, top + H(0), 1, M / H(7));
    if (H(3) != 0.f) piece(p[3], right - W(3), top + H(2), 1, M / H(3));
    if (W(8) != 0.f && H(8) != 0.f) piece(p[8], left + W(0), top + H(0), N / W(8), M / H(8));
    plat::setScale(1, 1);
    plat::setColor(255, 255, 255);
}

void TMenu::drawMe() {
    if (_boxA > 0.f) {
        plat::setAlpha(_boxA);
        _drawBox();
    }
    // Sub-menus are drawn after the plain rows, so an open sub-menu box lies over them.
    for (const auto& r : _barTitles)
        if (!dynamic_cast<TMenu*>(r.get())) r->draw();
    for (const auto& r : _barTitles)
        if (dynamic_cast<TMenu*>(r.get())) r->draw();
}

// Each level takes the part before the first colon and passes on the rest: "recent:clear" finds
// sub-menu "recent", then its row "clear". Ids must match in letter case, and a plain row is
// returned even if some path is left over.
std::shared_ptr<TBarTitle> TMenu::getBarTitle(const UString& path) {
    const auto colon = path.find(U':');
    const UString name = colon == UString::npos ? path : path.substr(0, colon);
    const UString rest = colon == UString::npos ? UString() : path.substr(colon + 1);
    for (const auto& r : _barTitles) {
        if (r->id != name) continue;
        if (auto sub = std::dynamic_pointer_cast<TMenu>(r); sub && !rest.empty())
            return sub->getBarTitle(rest);
        return r;
    }
    return nullptr;
}

// ---- the bar ---------------------------------------------------------------------------------

TBelka::TBelka() { _class = PLX_bar; }

void TBelka::_clean() {
    _clickedOp.clear();
    _overOp.clear();
}

std::shared_ptr<TBarTitle> TBelka::getBarTitle(const UString& path) {
    const auto colon = path.find(U':');
    const UString name = colon == UString::npos ? UString() : path.substr(0, colon);
    const UString rest = colon == UString::npos ? path : path.substr(colon + 1);
    // The menu's name matches in any letter case. The first match answers alone, so a row missing
    // from it gives null without the message below.
    for (const auto& m : _menusList)
        if (m && plat::equalsNoCase(m->id, name)) return m->getBarTitle(rest);
    errorMsg(U"Nie znaleziono " + name + U" w belce :" + _id);
    return nullptr;
}

// The results are left in _clickedOp and _overOp, cleared at the start of each call, so they have
// to be read before the next one. The returned text is always empty.
UString TBelka::updateMe(float x, float y) {
    _clean();
    _updateMenus(x, y);
    return UString();
}

void TBelka::_zwinMenusy() {
    for (const auto& m : _menusList) m->_zwin();
}

void TBelka::__CLICK(const UString& id) {
    _zwinMenusy();
    _clickedOp = id;
    _overOp = id;
}

void TBelka::__OVER(const UString& id) { _overOp = id; }

void TBelka::_drawMenus() {
    for (const auto& m : _menusList) m->draw();
}

void TBelka::_updateMenus(float, float) {
    for (const auto& m : _menusList) m->update();
}

void TBelka::getReady() {
    const float lw = theme ? static_cast<float>(plat::imageWidth(theme->bar[0])) : 0.f;
    const float rw = theme ? static_cast<float>(plat::imageWidth(theme->bar[2])) : 0.f;
    // The length left for the middle strip, which draw uses as its scale: 640 with ends of 10 each
    // gives 620. It has to be worked out again when the width or theme changes.
    _widthScale = dim.w - (lw + rw);
}

void TBelka::_poukladajMenu() {
    useFont(_font);
    const float h = dim.h;
    const int TH = plat::textHeight(U"A");
    // Centres the titles in the bar: height 24 and text 16 give 12 - 8 = 4.
    const float ty = static_cast<float>(plat::truncToInt(h * 0.5f - static_cast<float>(TH / 2)));
    float tx = 10.f;
    for (const auto& m : _menusList) {
        m->dim.x = tx;
        m->dim.y = ty;
        m->_comRect = TDim();
        m->_createRect();
        // Titles start fully visible; at alpha 0 update would ignore the mouse over them.
        m->_alpha = m->_dAlpha = 1.f;
        m->_active = 1;
        // Needs dim from above, and fills the _comRect from which getReady places the rows.
        m->_setRect(0);
        m->_parent = nullptr;
        tx += tw(m->title) + 30;  // in the font _setRect left current
        m->getReady(0);
    }
}

void TBelka::draw(float, float) {
    const float s = _scale;
    plat::setAlpha(_alpha);
    if (theme) {
        const float lw = static_cast<float>(plat::imageWidth(theme->bar[0]));
        piece(theme->bar[0], dim.x, dim.y, s, s);
        piece(theme->bar[1], dim.x + lw * s, dim.y, _widthScale * s, s);
        piece(theme->bar[2], dim.x + lw * s + _widthScale, dim.y, s, s);
        plat::setScale(1, 1);
    }
    _drawMenus();
}

std::vector<std::shared_ptr<TMenu>> TBelka::createMenus(const TNestedList& nested, TGui* container) {
    std::vector<std::shared_ptr<TMenu>> out;
    for (const auto& n : nested)
        if (n) out.push_back(getMenu(n->_tokeny, n->_name, 1, container));
    return out;
}

std::shared_ptr<TMenu> TBelka::getMenu(const std::vector<std::shared_ptr<TLayoutRecord>>& entries,
                                       const UString& name, int first, TGui* container) {
    auto m = std::make_shared<TMenu>();
    // Plain pointers back to the bar, and to the parent for rows: they own nothing, so a menu or
    // row held elsewhere must not be used after its bar is gone.
    m->_belka = this;
    m->id = name;
    m->_first = first;
    for (const auto& rec : entries) {
        if (auto* e = dynamic_cast<TSimpleEntry*>(rec.get())) {
            const UString key = plat::upper(e->_typ);
            if (key == U"TITLE") {
                m->title = usunCytat(e->_value);
            } else if (key == U"COMMAND") {
                // "save|Save game|small" gives id save, title "Save game" behind two blanks for
                // the check mark, and font small. Without a third part the row takes the bar's
                // font.
                const auto parts = gui::splitText(usunCytat(e->_value), U"|");
                auto row = std::make_shared<TBarTitle>();
                row->id = parts.size() > 0 ? parts[0] : UString();
                row->title = U"  " + (parts.size() > 1 ? parts[1] : UString());
                row->_font = _font;
                if (parts.size() > 2) {
                    auto f = TPLXFont::getByID(parts[2], container);
                    if (f)
                        row->_font = f->_font;
                    else {
                        errorMsg(U"Nie znaleziono czcionki : " + e->_value);
                        row->_font = nullptr;
                    }
                }
                row->_belka = this;
                row->_parent = m.get();
                m->_barTitles.push_back(row);
            } else if (key == U"FONT") {
                if (!TPLXFont::getByID(e->_value, container))
                    errorMsg(U"Nie znaleziono czcionki : " + e->_value);
            }
        } else if (auto* n = dynamic_cast<TSmallObject*>(rec.get())) {
            // No container is passed on, so fonts named inside a sub-menu are looked up in the
            // global list.
            auto sub = getMenu(n->_tokeny, n->_name, 0, nullptr);
            sub->_parent = m.get();
            m->_barTitles.push_back(sub);
        }
    }
    // Titles at every level use the bar's font, which must therefore be set before the menus are
    // built.
    m->_font = _font;
    return m;
}

std::shared_ptr<TBelka> TBelka::createFromList(const UString& name, const TEntryList& entries,
                                               const TNestedList& nested, TGui* container) {
    float x = 0, y = 0, w = 0;
    std::shared_ptr<TTheme> theme;
    plat::FontRef font;
    for (const auto& e : entries) {
        const UString key = plat::upper(e->_typ);
        if (key == U"POSITION") {
            gui::readPosition(e->_value, x, y);
        } else if (key == U"TEMAT") {
            theme = getTheme(e->_value, container);
        } else if (key == U"WIDTH") {
            w = static_cast<float>(plat::textToInt(e->_value));
        } else if (key == U"FONT") {
            font = gui::findFont(e->_value, container);
        }
    }
    // Entries may come in any order, so the fallback waits until all are read. Without any theme
    // the bar is still built, with height 0 and no pictures.
    if (!theme) theme = TTheme::_theme;
    if (!theme) errorMsg(U"No theme asigned for bar object!");
    // The order counts: createBar sets the font and height, createMenus copies the font into the
    // rows, and _poukladajMenu measures and places the result.
    auto b = createBar(name, x, y, w, theme, font);
    b->_menusList = b->createMenus(nested, container);
    b->_poukladajMenu();
    return b;
}

std::shared_ptr<TBelka> createBar(const UString& id, float x, float y, float width,
                                  std::shared_ptr<TTheme> theme, const plat::FontRef& font) {
    auto b = std::make_shared<TBelka>();
    b->dim.x = x;
    b->dim.y = y;
    b->dim.w = width;
    // Read before theme is moved into the bar below, which leaves the parameter empty.
    b->dim.h = theme ? static_cast<float>(theme->barHeight) : 0.f;
    b->dim.update();
    b->theme = std::move(theme);
    b->_id = id;
    b->_class = PLX_bar;
    b->_font = font;
    b->getReady();
    return b;
}

// Drops every double quote, inner ones included, not just an enclosing pair.
UString usunCytat(const UString& text) {
    UString out;
    for (const char32_t c : text)
        if (c != U'"') out += c;
    return out;
}
