// The themed vertical slider, the text list, and the free text helpers beside them.
#include "gui/TSuwak.h"

#include <algorithm>

#include "framework/TMouse.h"
#include "gui/GuiUtil.h"
#include "gui/TTheme.h"
#include "platform/Draw.h"

namespace {
// Runs a vertical slider and a text list and offers two helpers for single lines of text. The
// slider's thumb length and stretch are stored by obliczSkale; updateMe tests the two end buttons
// and hands over to updateSuwak, which drags the thumb and refreshes the hover and hold flags that
// draw later turns into picture frames and colours. The text list keeps its entries in listaWpisow
// and a second list of the visible ones, which is the one that draw walks through. The helpers
// measure with the font that is current at the call.
float ph(const plat::PictureRef& p) { return static_cast<float>(plat::imageHeight(p)); }
int ipw(const plat::PictureRef& p) { return plat::imageWidth(p); }
int iph(const plat::PictureRef& p) { return plat::imageHeight(p); }

// Strictly inside, with the bounds truncated to whole units.
bool strictlyIn(float l, float r, float t, float b) {
    const float mx = gui::mouseX(), my = gui::mouseY();
    // Bounds of 10.7 and 20.2 become 10 and 20, so a mouse at 10 or 20 misses and one at 11 to 19
    // hits. A box of zero width or height is never hit.
    return static_cast<float>(plat::truncToInt(l)) < mx && mx < static_cast<float>(plat::truncToInt(r)) &&
           static_cast<float>(plat::truncToInt(t)) < my && my < static_cast<float>(plat::truncToInt(b));
}
}  // namespace

TSuwak::TSuwak() { _class = PLX_suwak; }

// x is the centre line of the slider and y its top. The width is halved as an integer: a picture
// 15 wide gives x1 = x - 7 and x2 = x + 7.
std::shared_ptr<TSuwak> createSuwak(const UString& id, float x, float y, float height, int count,
                                    std::shared_ptr<TTheme> theme) {
    auto s = std::make_shared<TSuwak>();
    const int w = theme ? ipw(theme->suwak[0]) : 0;
    s->dim.x = x;
    s->dim.y = y;
    s->dim.w = static_cast<float>(w);
    s->dim.h = height;
    s->dim.x1 = x - static_cast<float>(w / 2);
    s->dim.x2 = x + static_cast<float>(w / 2);
    s->dim.y1 = y;
    s->dim.y2 = y + height;
    s->_id = id;
    s->theme = std::move(theme);
    s->ilosc = count;
    s->obliczSkale();
    s->_class = PLX_suwak;
    return s;
}

// Reads dim.h, ilosc and theme, so it must run after they are set and again when they change. A
// height of 200 for 10 items gives a length of 20; with a bottom piece of 8 and a middle piece of
// 4 the stretch is (20 - 8) / 4 = 3.
void TSuwak::obliczSkale() {
    // Without items or without pictures the thumb has no length; the factors stay 0.
    dlugosc = ilosc != 0 ? dim.h / static_cast<float>(ilosc) : 0.f;
    const float mid = theme ? ph(theme->suwak[4]) : 0.f;
    const float bottom = theme ? ph(theme->suwak[5]) : 0.f;
    skala = mid != 0.f ? (dlugosc - bottom) / mid : 0.f;
}

void TSuwak::updateMe(float ox, float oy) {
    const plat::PictureRef up = theme ? theme->_suwakImg[0] : nullptr;
    const int W = ipw(up), H = iph(up);
    const float l = dim.x + ox - static_cast<float>(W) / 2, r = dim.x + ox + static_cast<float>(W) / 2;
    if (strictlyIn(l, r, dim.y + oy - static_cast<float>(H), dim.y + oy)) {
        _over1 = 1;
        _clicked1 = gui::leftPressed() ? 1 : 0;
        _holded1 = gui::leftHolded() ? 1 : 0;
    } else {
        // _clicked1 and _holded1 keep their last values here; draw looks at them only while _over1
        // is set.
        _over1 = 0;
    }
    const float top2 = dim.y + dim.h + oy;
    if (strictlyIn(l, r, top2, top2 + 1.5f * static_cast<float>(H))) {
        _over2 = 1;
        _clicked2 = gui::leftPressed() ? 1 : 0;
        _holded2 = gui::leftHolded() ? 1 : 0;
    } else {
        _over2 = 0;
    }
    updateSuwak(ox, oy);
}

void TSuwak::updateSuwak(float ox, float oy) {
    if (_dir != 0) {
        _suwakOver = 0;
        _suwakHolded = 0;
        return;
    }
    // Moves the thumb before the hit box is built from ySuwaka, so the box follows the drag within
    // the same update. In the other order a quick drag would leave the old box and lose the hold.
    if (_suwakHolded) wyznaczPozycjeY();
    const plat::PictureRef up = theme ? theme->_suwakImg[0] : nullptr;
    const float W = static_cast<float>(ipw(up));
    const float top = dim.y + oy + static_cast<float>(ySuwaka) + 1;
    const float bottom = top + dlugosc + (theme ? ph(theme->suwak[5]) : 0.f);
    if (strictlyIn(dim.x + ox - W / 2, dim.x + ox + W / 2, top, bottom)) {
        _suwakOver = 1;
        // No fresh press is needed: a mouse button already held when the pointer comes onto the
        // thumb grabs it too.
        _suwakHolded = gui::leftHolded() ? 1 : 0;
    } else {
        _suwakOver = 0;
        _suwakHolded = 0;
    }
}

void TSuwak::wyznaczPozycjeY() {
    const TMouse* m = gui::mouse();
    if (!m) return;
    ySuwaka += -m->vy;  // vy is previous minus current: downward movement is -vy
    // Ten items with a thumb length of 20 allow an offset of up to 9 * 19 = 171.
    const int maxY = plat::truncToInt(static_cast<double>(ilosc - 1) * static_cast<double>(dlugosc - 1));
    ySuwaka = std::min(ySuwaka, maxY);
    // The lower limit is applied last so that it wins: with several items and a length under 1,
    // maxY is negative and the thumb stays at 0.
    ySuwaka = std::max(ySuwaka, 0);
}

void TSuwak::draw(float ox, float oy) {
    if (_dir != 0 || !theme) return;
    plat::setAlpha(_alpha);
    plat::setScale(_scale, _scale);
    plat::setColor(rgb.r, rgb.g, rgb.b);
    const auto& s = theme->suwak;
    plat::drawImage(s[0], dim.x + ox, dim.y + oy);
    plat::drawImage(s[2], dim.x + ox, dim.y + dim.h + oy + ph(s[2]));
    // Only the middle of the track is stretched: a height of 200, an end piece of 10 and a middle
    // piece of 19 give a factor of 10. The test keeps a picture without height out of the
    // division.
    if (ph(s[1]) != 0.f) {
        plat::setScale(_scale, (dim.h - ph(s[2])) / ph(s[1]) * _scale);
        plat::drawImage(s[1], dim.x + ox, dim.y + oy + ph(s[0]));
    }
    // Takes the track's vertical stretch back, or the end buttons would be drawn with it.
    plat::setScale(_scale, _scale);
    // Picture frames: 0 idle, 1 under the mouse, 2 pressed or held, 3 inactive. Inactive wins over
    // the others.
    const auto frameOf = [&](int over, int clicked, int held) {
        if (!_a) return 3;
        if (over) return (clicked || held) ? 2 : 1;
        return 0;
    };
    const int H = iph(theme->_suwakImg[0]);
    plat::drawImage(theme->_suwakImg[0], dim.x + ox, dim.y + oy - static_cast<float>(H / 2),
                    frameOf(_over1, _clicked1, _holded1));
    plat::drawImage(theme->_suwakImg[1], dim.x + ox,
                    dim.y + oy + dim.h + ph(s[2]) + static_cast<float>(H / 2),
                    frameOf(_over2, _clicked2, _holded2));
    drawSuwak(ox, oy);
}

void TSuwak::drawSuwak(float ox, float oy) {
    if (!theme) return;
    // A held thumb is also under the mouse, so the hold has to be tested first.
    if (_suwakHolded)
        plat::setColor(150, 150, 150);
    else if (_suwakOver)
        plat::setColor(200, 200, 200);
    else
        plat::setColor(255, 255, 255);
    plat::setScale(1, 1);
    const auto& s = theme->suwak;
    const float ty = dim.y + oy + static_cast<float>(ySuwaka) + 1;
    plat::drawImage(s[3], dim.x + ox, ty);
    plat::drawImage(s[5], dim.x + ox, ty + dlugosc + ph(s[5]));
    // The stretch is meant for the middle piece alone, so it is set after both end pieces are
    // drawn.
    plat::setScale(1, skala * _scale);
    plat::drawImage(s[4], dim.x + ox, ty + ph(s[3]));
    plat::setScale(1, 1);
}

// ---- text list -------------------------------------------------------------------------------

TTextList::TTextList() { _class = PLX_textlist; }

std::shared_ptr<TTextList> createTextList(const UString& id, float x, float y, float w, float h, int r, int g,
                                          int b, const plat::FontRef& font, int visible, int active) {
    auto t = std::make_shared<TTextList>();
    t->_id = id;
    t->dim.x = x;
    t->dim.y = y;
    t->dim.w = w;
    t->dim.h = h;
    t->_v = visible;
    t->_a = active;
    // Assigned directly because setRGB of this class changes the highlight colour, not the colour
    // of the rows.
    t->rgb = TRGB(r, g, b);
    t->setRGB(255, 255, 255);
    t->_font = font;
    t->_getEndInt();
    t->_class = PLX_textlist;
    return t;
}

void TTextList::setRGB(int r, int g, int b) { sec_rgb = TRGB(r, g, b); }

void TTextList::addText(const UString& id, const UString& title) {
    auto o = std::make_shared<TTextObject>();
    o->id = id;
    o->title = title;
    listaWpisow.push_back(o);
    // The visible entries are a separate list, so a new entry would not be drawn without this
    // rebuild.
    stworzListeWidocznych();
}

// Finds the first row that does not fit completely: rows of 20 in a height of 110 add up to 120 at
// row 5, so endInt becomes 5. If 101 rows still fit, endInt keeps its old value. The list's font
// stays current afterwards.
void TTextList::_getEndInt() {
    if (_font) plat::setFont(_font);
    const float rowH = static_cast<float>(plat::textHeight(U"A"));
    float sum = 0.f;
    for (int row = 0; row <= 100; ++row) {
        sum += rowH;
        if (sum > dim.h) {
            endInt = row;
            return;
        }
    }
}

void TTextList::stworzListeWidocznych() {
    std::vector<std::shared_ptr<TTextObject>> v;
    // Both bounds are inclusive, so the row at endInt is listed too.
    for (int i = 0; i < static_cast<int>(listaWpisow.size()); ++i)
        if (start <= i && i <= endInt) v.push_back(listaWpisow[static_cast<std::size_t>(i)]);
    _listaWidocznych = std::move(v);
}

void TTextList::updateMe(float x, float y) {
    if (!suwak) return;
    const int old = start;
    suwak->update(x, y);
    if (start != old) stworzListeWidocznych();
}

void TTextList::draw(float ox, float oy) {
    plat::setAlpha(_alpha);
    plat::setScale(_scale, _scale);
    // The rows are drawn and measured in the font current at the call, like every text helper.
    float r = 0.f;
    for (const auto& e : _listaWidocznych) {
        const float h = static_cast<float>(plat::textHeight(e->title));
        const auto highlight = [&](float a) {
            const TRGB c = sec_rgb.value_or(TRGB());
            plat::setColor(c.r, c.g, c.b);
            plat::setAlpha(a);
            plat::drawRect(dim.x + ox, dim.y + oy + r, dim.w, h);
            plat::setAlpha(1.f);
        };
        // Pointers are compared, so of two entries with the same title only the chosen one is
        // marked. The rectangles come before the text, which would otherwise be covered.
        if (e == overedOption) highlight(0.3f);
        if (e == clickedOption) highlight(0.7f);
        plat::setColor(rgb.r, rgb.g, rgb.b);
        plat::drawText(e->title, dim.x + ox, dim.y + oy + r);
        r += h;
    }
    if (suwak) suwak->draw(ox, oy);
}

std::shared_ptr<TGui> createGui() { return std::make_shared<TGui>(); }

void drawOutLinedText(const UString& text, float x, float y, std::optional<TRGB> outline,
                      std::optional<TRGB> colour, const UString& align) {
    const UString a = plat::upper(align);
    // Words other than RIGHT and CENTER keep x as the left edge. For x = 100 and a text 41 wide,
    // RIGHT starts at 59 and CENTER at 80.
    float X = x;
    if (a == U"RIGHT")
        X = x - static_cast<float>(plat::textWidth(text));
    else if (a == U"CENTER")
        X = x - static_cast<float>(plat::textWidth(text) / 2);
    const TRGB o = outline.value_or(TRGB(0, 0, 0));
    plat::setColor(o.r, o.g, o.b);
    // The four diagonal copies form the outline and must come before the text itself, which is
    // drawn over them.
    plat::drawText(text, X - 1, y - 1);
    plat::drawText(text, X + 1, y - 1);
    plat::drawText(text, X - 1, y + 1);
    plat::drawText(text, X + 1, y + 1);
    const TRGB c = colour.value_or(TRGB());
    plat::setColor(c.r, c.g, c.b);
    plat::drawText(text, X, y);
}

// Measures each shorter candidate together with its dots. If letters are 10 wide and dots 5,
// "ABCDEF" in a width of 45 becomes "ABC..", which takes 40. When nothing fits, ".." is returned
// even if it is wider than the limit.
UString cutText(const UString& text, float width) {
    if (static_cast<float>(plat::textWidth(text)) <= width) return text;
    UString t = text;
    while (!t.empty()) {
        t.pop_back();
        if (static_cast<float>(plat::textWidth(t + U"..")) <= width) return t + U"..";
    }
    return U"..";
}
