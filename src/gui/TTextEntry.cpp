// One-line text entry: typing, Backspace, Enter, the ".." cut and the blinking cursor.
#include "gui/TTextEntry.h"

#include "gui/GuiUtil.h"
#include "platform/Clock.h"
#include "platform/Draw.h"
#include "platform/Input.h"

// Keeps one line of typed text and draws it with a blinking cursor. updateMe changes the text and
// the blink phase, and draw reads both without changing them. createFromList gathers layout values
// and hands them to createTextEntry, which measures the font once for the cursor size. Text too
// wide for its space goes through cutTail, shared by draw and drawCutText.
TTextEntry::TTextEntry() { _class = PLX_textEntry; }

void TTextEntry::updateMe(float, float) {
    const char32_t c = plat::getChar();
    if (c == 13) {
        _clicked = 1;
    } else if (c == 8) {
        if (!_txt.empty()) _txt.pop_back();
    } else if (c != 0) {
        // A full entry drops the character: with _maxZnakow 3 and "abc" held, 3 < 3 fails and a
        // fourth letter is lost. setTxt does not apply this limit.
        if (static_cast<int>(_txt.size()) < _maxZnakow) _txt += c;
    }
    const int t = gui::now();
    if (plat::clockDiff(t, _czas) > 0) {
        _czas = gui::clockPlus(_interwal);
        _trigger = _trigger ? 0 : 1;
    }
}

namespace {
// ".." and the longest tail of text that fits width with it; "" when not even the last
// character fits.
UString cutTail(const UString& text, int width) {
    // Dropping one leading character per step makes the first fit the longest one: "abcd" is tried
    // as "..abcd", then as "..bcd".
    for (std::size_t start = 0; start < text.size(); ++start) {
        const UString shown = U".." + text.substr(start);
        if (plat::textWidth(shown) <= width) return shown;
    }
    return UString();
}
}  // namespace

void TTextEntry::draw(float ox, float oy) {
    plat::setScale(_scale, _scale);
    plat::setAlpha(_alpha);
    plat::setColor(rgb.r, rgb.g, rgb.b);
    // The widths below are measured with the current font, so it has to be set before them.
    if (_font) plat::setFont(_font);
    UString shown;
    if (static_cast<float>(plat::textWidth(_txt)) < dim.w) {
        shown = _txt;
        plat::drawText(shown, dim.x + ox, dim.y + oy);
    } else {
        shown = cutTail(_txt, plat::truncToInt(dim.w));
        plat::drawText(shown, static_cast<float>(plat::truncToInt(dim.x + ox)),
                       static_cast<float>(plat::truncToInt(dim.y + oy)));
    }
    // The offset is measured on shown, not on _txt, so the cursor follows the visible part when
    // the text is cut.
    if (_trigger && _a)
        plat::drawRect(dim.x + ox + static_cast<float>(plat::textWidth(shown)) + 2.f, dim.y + oy, _curWidth,
                       _curHeight);
}

std::shared_ptr<TTextEntry> createTextEntry(const UString& id, const plat::FontRef& font, float x, float y,
                                            float boxWidth, int maxChars, const TRGB& colour, int flagA,
                                            int flagV) {
    auto e = std::make_shared<TTextEntry>();
    e->dim.x = x;
    e->dim.y = y;
    e->_font = font;
    // Must come before the measuring calls below, which use the current font.
    if (font) plat::setFont(font);
    e->dim.h = static_cast<float>(plat::textHeight(U"A"));
    e->dim.w = boxWidth;
    e->_curWidth = static_cast<float>(plat::textWidth(U"A"));
    e->_curHeight = static_cast<float>(plat::textHeight(U"A"));
    e->_trigger = 1;
    e->_czas = gui::clockPlus(e->_interwal);
    e->_maxZnakow = maxChars;
    e->_a = flagA;
    e->_v = flagV;
    e->_id = id;
    e->_class = PLX_textEntry;
    e->rgb = colour;
    return e;
}

std::shared_ptr<TTextEntry> TTextEntry::createFromList(const UString& name, const TEntryList& entries,
                                                       TGui* container) {
    gui::CommonFields c(300.f);
    int maxChars = 25;
    for (const auto& e : entries) {
        const UString key = plat::upper(e->_typ);
        if (gui::readCommonField(key, e->_value, c, container)) continue;
        // WIDTH is the limit in characters here; the box width in pixels arrives through c.w.
        if (key == U"WIDTH") maxChars = plat::textToInt(e->_value);
    }
    // The layout's flags are crossed for this kind: VISIBLE sets the active flag and ACTIVE the
    // visible one.
    return createTextEntry(name, c.font, c.x, c.y, c.w, maxChars, c.colour.value_or(TRGB()), c.visible, c.active);
}

UString drawCutText(const UString& text, int x, int y, int width) {
    const UString shown = cutTail(text, width);
    plat::drawText(shown, static_cast<float>(x), static_cast<float>(y));
    return shown;
}
