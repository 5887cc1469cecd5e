// Helpers the layout readers share, and the widgets' view of mouse, clock and click sound.
#include "gui/GuiUtil.h"

#include "framework/TMouse.h"
#include "framework/TxtFile.h"
#include "gui/TGui.h"
#include "gui/TText.h"
#include "platform/Clock.h"

namespace gui {

// Full and empty pieces are gathered apart and joined at the end, so "a||b" cut at "|" gives "a",
// "b", "". Text after the last separator is added only when it is not empty: "a|" gives just "a",
// and an empty text gives no piece.
std::vector<UString> splitText(const UString& text, const UString& sep, char32_t open, char32_t close) {
    std::vector<UString> full, empty;
    UString piece;
    bool inBracket = false;
    const std::size_t n = text.size(), m = sep.size();
    std::size_t i = 0;
    auto closePiece = [&] {
        if (piece.empty())
            empty.emplace_back();
        else
            full.push_back(piece);
        piece.clear();
    };
    while (i < n) {
        // An empty separator would match at every place and move i by 0, so without this branch
        // the loop would never end; the whole text comes back as one piece.
        if (m == 0 || n - i < m) {
            piece += text[i++];
            continue;
        }
        if ((!inBracket || open == 0) && text.compare(i, m, sep) == 0) {
            closePiece();
            i += m;
            continue;
        }
        const char32_t c = text[i++];
        if (open != 0 && c == open && !inBracket)
            inBracket = true;
        else if (close != 0 && c == close && inBracket)
            inBracket = false;
        else if (close != 0 && c == close)
            ;  // a closing character switches the state off and is dropped
        else
            piece += c;
    }
    if (!piece.empty()) full.push_back(piece);
    full.insert(full.end(), empty.begin(), empty.end());
    return full;
}

Numbers readNumbers(const UString& value) {
    Numbers out;
    // Empty pieces count too: "10  20" with two blanks gives 10 and 20 first and a piece count of
    // 3.
    const auto pieces = splitText(value, U" ");
    out.pieces = static_cast<int>(pieces.size());
    for (const auto& p : pieces) out.v.push_back(plat::textToInt(p));
    return out;
}

void readPosition(const UString& value, float& x, float& y) {
    const Numbers n = readNumbers(value);
    x = static_cast<float>(n.at(0));
    y = static_cast<float>(n.at(1));
}

int readFlag(const UString& value) { return plat::equalsNoCase(value, U"TRUE") ? 1 : 0; }

std::optional<TRGB> readColour(const UString& value) {
    const Numbers n = readNumbers(value);
    // Components left out read 0, so "255" gives (255, 0, 0), and an empty value gives black
    // rather than no colour.
    if (n.at(0) == -1) return std::nullopt;
    return TRGB(n.at(0), n.at(1), n.at(2));
}

bool readCommonField(const UString& key, const UString& value, CommonFields& fields, TGui* container) {
    if (key == U"POSITION") {
        const Numbers n = readNumbers(value);
        fields.x = static_cast<float>(n.at(0));
        fields.y = static_cast<float>(n.at(1));
        // The piece count decides, not the value: "10 20 0" sets a width of 0, while two or four
        // numbers take the standard width.
        fields.w = n.pieces == 3 ? static_cast<float>(n.at(2)) : fields.standardW;
    } else if (key == U"FONT") {
        fields.font = findFont(value, container);
    } else if (key == U"RGB") {
        fields.colour = readColour(value);
    } else if (key == U"VISIBLE") {
        fields.visible = readFlag(value);
    } else if (key == U"ACTIVE") {
        fields.active = readFlag(value);
    } else {
        return false;
    }
    return true;
}

UString readTextValue(const UString& value) {
    // The size test keeps front() and back() off an empty value. "[menu.txt|3]" reads entry 3 of
    // menu.txt, "[menu.txt]" entry 0.
    if (value.size() >= 2 && value.front() == U'[' && value.back() == U']') {
        const auto parts = splitText(value.substr(1, value.size() - 2), U"|");
        const UString file = parts.empty() ? UString() : parts[0];
        const int n = parts.size() > 1 ? plat::textToInt(parts[1]) : 0;
        return readTxtData(loadTxtFile(file), n);
    }
    return value;
}

plat::FontRef findFont(const UString& name, TGui* container) {
    if (auto f = TPLXFont::getByID(name, container)) return f->_font;
    errorMsg(U"Nie znaleziono czcionki : " + name);
    return nullptr;
}

TMouse* mouse() { return TMouse::_m; }
float mouseX() { return TMouse::_m ? static_cast<float>(TMouse::_m->x) : 0.f; }
float mouseY() { return TMouse::_m ? static_cast<float>(TMouse::_m->y) : 0.f; }
int leftPressed() { return TMouse::_m ? TMouse::_m->leftPressed : 0; }
int leftHolded() { return TMouse::_m ? TMouse::_m->leftHolded : 0; }
void consumeLeftPress() {
    // The press flag is shared, so widgets updated later read 0; the held state is left as it is.
    if (TMouse::_m) TMouse::_m->leftPressed = 0;
}

std::function<void()> clickSound;

void playClick() {
    if (clickSound) clickSound();
}

int now() { return plat::millisecs(); }

// The sum goes through the platform's clock helper because a plain int addition past the top of
// the range is undefined in C++.
int clockPlus(int ms) { return plat::clockAdd(now(), ms); }

}  // namespace gui
