// Wrapped paragraphs, named layout fonts, the outlined one-line font and the free text functions.
#include "gui/TText.h"

#include "framework/Folders.h"
#include "framework/TxtFile.h"
#include "gui/GuiUtil.h"
#include "platform/Draw.h"

// Wraps text into lines while drawing it, so a paragraph's height is known only once it has been
// drawn: drawSpecText() does both jobs, and TText::draw() stores the result in dim.h. Layout
// entries become paragraphs and named fonts through the two createFromList() functions, and
// getByID() finds those fonts again by name. Measuring and drawing use the platform's current
// font, which is shared state, so the functions select their font before they measure. The free
// functions at the end rely on _actFont, which mySetImageFont() has to set first.
std::vector<std::shared_ptr<TPLXFont>> TPLXFont::_fontsList;
plat::FontRef _actFont;

namespace {

enum class Mode { Left, Right, Centre, Justify };

Mode modeOf(const UString& word) {
    const UString w = plat::upper(plat::trim(word));
    if (w == U"RIGHT") return Mode::Right;
    if (w == U"CENTER") return Mode::Centre;
    if (w == U"JUSTIFY") return Mode::Justify;
    return Mode::Left;
}

// Gives the code kept in TText::_align, and alignWord() turns it back: "center" becomes 2 and then
// "CENTER". Unknown words become 1, left.
int alignOf(const UString& word) {
    const UString w = plat::upper(plat::trim(word));
    if (w == U"RIGHT") return 0;
    if (w == U"CENTER") return 2;
    if (w == U"JUSTIFY") return 3;
    return 1;
}

const char32_t* alignWord(int a) {
    switch (a) {
        case 0:
            return U"RIGHT";
        case 1:
            return U"LEFT";
        case 2:
            return U"CENTER";
        case 3:
            return U"JUSTIFY";
        default:
            // _align is a public int and can hold other values; countH() and draw() stop when they
            // get null.
            return nullptr;
    }
}

// Cuts every character up to code 32 from both ends, tabs and line breaks included. In an
// all-blank text the second loop stops at a, which leaves an empty result.
UString trimBlanks(const UString& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && s[a] <= 32) ++a;
    while (b > a && s[b - 1] <= 32) --b;
    return s.substr(a, b - a);
}

}  // namespace

// Fills each line with as many words as fit, draws it when the next word does not, and counts
// lines in index. line and lineWords describe the same line and must change together: most modes
// draw the string, while justified text places the single words.
int drawSpecText(const UString& text, int x, int y, const UString& align, const plat::FontRef& font,
                 int lineSpacing, float width) {
    const std::vector<UString> words = gui::splitText(text + U" ", U" ");
    const Mode mode = modeOf(align);
    // The font has to be chosen before the line height is measured below. Without one, the current
    // font is used for both measuring and drawing.
    if (font) plat::setFont(font);
    // Positions in double: a layout may place a text anywhere in the int range.
    const double lineH = static_cast<double>(plat::textHeight(U"A")) + lineSpacing;

    UString line;
    std::vector<UString> lineWords;
    int index = 0;
    const auto drawAligned = [&](const UString& L, float Y, bool last) {
        const float fx = static_cast<float>(x);
        switch (mode) {
            case Mode::Right:
                // With x = 10, width 100 and a text 30 wide, right alignment starts at 80 and
                // centring at 45.
                plat::drawText(L, fx + width - static_cast<float>(plat::textWidth(L)), Y);
                break;
            case Mode::Centre:
                plat::drawText(L, (fx + width * 0.5f) - static_cast<float>(plat::textWidth(L) / 2), Y);
                break;
            case Mode::Left:
                plat::drawText(L, fx, Y);
                break;
            case Mode::Justify: {
                // The last line of a justified paragraph stays ragged. A line of one word has no
                // gap to stretch, and the division by size - 1 below would be by zero.
                if (last || lineWords.size() <= 1) {
                    plat::drawText(L, fx, Y);
                    break;
                }
                UString joined;
                for (const auto& w : lineWords) joined += w;
                // The free space is shared by the gaps between words: three words of 20, 20 and 30
                // in a width of 100 leave 30, so each gap is 15 and the words start at 0, 35 and
                // 70.
                const float g = (width - static_cast<float>(plat::textWidth(joined))) /
                                static_cast<float>(lineWords.size() - 1);
                UString before;
                for (std::size_t k = 0; k < lineWords.size(); ++k) {
                    plat::drawText(
                        lineWords[k],
                        fx + g * static_cast<float>(k) + static_cast<float>(plat::textWidth(before)), Y);
                    before += lineWords[k];
                }
                break;
            }
        }
    };
    // The lists are cleared only after drawing, because justified text still reads lineWords.
    const auto finishLine = [&] {
        drawAligned(trimBlanks(line), static_cast<float>(y + index * lineH), false);
        ++index;
        line.clear();
        lineWords.clear();
    };

    for (std::size_t i = 0; i < words.size();) {
        const UString& word = words[i];
        if (static_cast<float>(plat::textWidth(line + U" " + word)) > width) {
            if (!lineWords.empty()) {
                finishLine();
                // i is not advanced, and the loop still ends because lineWords is now empty, so
                // the next pass is sure to take the word.
                continue;  // the same word again, on the new line
            }
            // A word too wide for an empty line goes alone on its own line; the next word then
            // starts a new one.
            line = word;
            lineWords.push_back(word);
            ++i;
            // The final word is left in line for the closing draw below; finishing it here would
            // add a blank line to the height.
            if (i < words.size()) finishLine();
            continue;
        }
        line = lineWords.empty() ? word : line + U" " + word;
        lineWords.push_back(word);
        ++i;
    }
    drawAligned(line, static_cast<float>(y + index * lineH), true);
    // index counts the lines above the last one, hence the + 1: three lines of 16 pixels end with
    // index 2 and give 48. Even without any words the result is one line.
    return plat::truncToInt(lineH * (index + 1));
}

std::shared_ptr<TText> createText(const UString& id, const UString& text, const plat::FontRef& font,
                                  const UString& align, int visible, int active, float x, float y,
                                  float width) {
    auto t = std::make_shared<TText>();
    t->_id = id;
    t->_txt = text;
    t->_font = font;
    t->_align = alignOf(align);
    t->_v = visible;
    t->_a = active;
    t->dim.x = static_cast<float>(plat::truncToInt(x));
    t->dim.y = static_cast<float>(plat::truncToInt(y));
    t->dim.w = width;
    t->_class = PLX_text;
    t->rgb = TRGB(255, 255, 255);
    return t;
}

void TText::setAlign(const UString& word) {
    const UString w = plat::upper(plat::trim(word));
    // An unknown word leaves the alignment as it was. The test comes first because alignOf() would
    // turn such a word into left.
    if (w == U"LEFT" || w == U"RIGHT" || w == U"CENTER" || w == U"JUSTIFY") _align = alignOf(w);
}

// This really paints the text, in whatever colour and alpha are current, and leaves dim.h alone.
int TText::countH() {
    const char32_t* word = alignWord(_align);
    if (!word) return 0;
    plat::setScale(_scale, _scale);
    return drawSpecText(_txt, plat::truncToInt(dim.x), plat::truncToInt(dim.y), word, _font,
                        plat::truncToInt(_adW), dim.w);
}

void TText::draw(float ox, float oy) {
    plat::setColor(rgb.r, rgb.g, rgb.b);
    // A fully faded text is skipped, so dim.h keeps the height of its last drawing.
    if (_alpha == 0.f) return;
    plat::setAlpha(_alpha);
    plat::setScale(_scale, _scale);
    const char32_t* word = alignWord(_align);
    if (!word) return;
    const int spacing = plat::truncToInt(_adW);
    // The shadow goes first so that the text covers it, and the text colour is then set again. It
    // needs both the flag and a colour.
    if (_shadow && shRGB) {
        plat::setColor(shRGB->r, shRGB->g, shRGB->b);
        drawSpecText(_txt, plat::truncToInt(dim.x + ox + 1), plat::truncToInt(dim.y + oy + 1), word, _font,
                     spacing, dim.w);
        plat::setColor(rgb.r, rgb.g, rgb.b);
    }
    // Centred text sits one pixel lower, so its shadow is offset only to the right.
    const int dy = _align == 2 ? 1 : 0;
    dim.h = static_cast<float>(drawSpecText(_txt, plat::truncToInt(dim.x + ox),
                                            plat::truncToInt(dim.y + oy + dy), word, _font, spacing, dim.w));
}

std::shared_ptr<TText> TText::createFromList(const UString& name, const TEntryList& entries,
                                             TGui* container) {
    gui::CommonFields c(10000000.f);
    UString txt, align = U"LEFT";
    std::optional<TRGB> shadow;
    int shadowOn = 0;
    for (const auto& e : entries) {
        const UString key = plat::upper(e->_typ);
        const UString& v = e->_value;
        // Keys taken by the shared reader do not reach the tests below.
        if (gui::readCommonField(key, v, c, container)) continue;
        if (key == U"TXT") {
            txt = gui::readTextValue(v);
        } else if (key == U"SHADOW") {
            shadowOn = 1;
            shadow = gui::readColour(v);
        } else if (key == U"ALIGN") {
            align = v;
        }
    }
    auto t = createText(name, txt, c.font, align, c.visible, c.active, c.x, c.y, c.w);
    t->rgb = c.colour.value_or(TRGB());  // a text without colour is drawn white
    t->_shadow = shadowOn;
    t->shRGB = shadow;
    return t;
}

// Drops the first and last character and splits the rest at "|": "(intro.txt|2)" reads text 2 of
// intro.txt. Without a number, text 0 is read.
UString TText::odczytajTekst(const UString& reference) {
    const UString inner = reference.size() >= 2 ? reference.substr(1, reference.size() - 2) : UString();
    const auto parts = gui::splitText(inner, U"|");
    const UString file = parts.empty() ? UString() : parts[0];
    const int n = parts.size() > 1 ? plat::textToInt(parts[1]) : 0;
    return readTxtData(loadTxtFile(file), n);
}

void TPLXFont::createFromList(const UString& name, const TEntryList& entries, TGui* container) {
    int size = 12;
    UString path;
    bool havePath = false;
    for (const auto& e : entries) {
        const UString key = plat::upper(e->_typ);
        if (key == U"SIZE") {
            size = plat::textToInt(e->_value);
        } else if (key == U"URL") {
            // This load at size 12 only tests the path. The font that is kept is loaded after the
            // loop, since SIZE may follow URL. A path that fails does not replace an earlier good
            // one.
            if (!plat::loadFont(e->_value, 12, true)) {
                errorMsg(U"Nie moge znalezc czcionki : " + e->_value);
            } else {
                path = e->_value;
                havePath = true;
            }
        }
    }
    if (!havePath) {
        errorMsg(U"Nie podano scierzki do czcionki.");
        return;
    }
    auto f = std::make_shared<TPLXFont>();
    f->_font = plat::loadFont(path, size, true);
    f->_id = name;
    // A font goes into exactly one list, and getByID() has to be called with the same container,
    // or again without one, to find it.
    if (container)
        container->_fonts.push_back(f);
    else
        _fontsList.push_back(f);
}

// Searches a single list: with a container there is no fallback to _fontsList. Names match in any
// letter case, and of duplicates the first registered is returned.
std::shared_ptr<TPLXFont> TPLXFont::getByID(const UString& name, TGui* container) {
    const auto& list = container ? container->_fonts : _fontsList;
    for (const auto& f : list)
        if (f && plat::equalsNoCase(f->_id, name)) return f;
    return nullptr;
}

std::shared_ptr<TBMFont> TBMFont::CreateNewBMFont(const UString&, int size) {
    auto b = std::make_shared<TBMFont>();
    b->f = plat::loadFont(bDir + U"gfx/fonts/bluehigh.ttf", size, true);
    return b;
}

// Makes the outline from four black copies shifted one pixel along the diagonals, with the text on
// top in the caller's colour. That colour is read at the start because drawing the copies
// overwrites it.
void TBMFont::MyDrawText(const UString& text, int x, int y) {
    const float a = plat::getAlpha();
    int r, g, b;
    plat::getColor(r, g, b);
    if (f) plat::setFont(f);
    const float Y = static_cast<float>(y) + 10.f;
    float X = 0.f;
    // For x = 100 and a text 31 wide, left starts at 100, centred at 85 since the half is cut to
    // 15, and right-aligned at 69.
    if (align == 0)
        X = static_cast<float>(x);
    else if (align == 1)
        X = static_cast<float>(x) - static_cast<float>(plat::textWidth(text) / 2);
    else if (align == 2)
        X = static_cast<float>(x) - static_cast<float>(plat::textWidth(text));
    plat::setColor(0, 0, 0);
    plat::setAlpha(a);
    plat::drawText(text, X - 1, Y - 1);
    plat::drawText(text, X + 1, Y - 1);
    plat::drawText(text, X - 1, Y + 1);
    plat::drawText(text, X + 1, Y + 1);
    plat::setColor(r, g, b);
    plat::drawText(text, X, Y);
}

int TBMFont::MyTextWidth(const UString& text) {
    // Without a font of its own, the text is measured in the current one. Otherwise f stays
    // selected afterwards.
    if (f) plat::setFont(f);
    return plat::textWidth(text);
}

int TBMFont::MyTextHeight(const UString& text) {
    if (f) plat::setFont(f);
    return plat::textHeight(text);
}

void mySetImageFont(const plat::FontRef& font) { _actFont = font; }

void myDrawText(const UString& text, int x, int y) {
    // Without a font nothing is drawn, and the two measuring functions below return 0. The font is
    // selected again on each call because other drawing may have changed the current one.
    if (!_actFont) return;
    plat::setFont(_actFont);
    plat::drawText(text, static_cast<float>(x), static_cast<float>(y));
}

int myTextWidth(const UString& text) {
    if (!_actFont) return 0;
    plat::setFont(_actFont);
    return plat::textWidth(text);
}

int myTextHeight(const UString& text) {
    if (!_actFont) return 0;
    plat::setFont(_actFont);
    return plat::textHeight(text);
}
