// Helpers the layout readers share: splitting, number lists, flags, colours, text references,
// font lookup, and the mouse, keyboard and click sound as the widgets see them.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "framework/TDim.h"
#include "platform/Font.h"
#include "platform/UString.h"

class TGui;
class TMouse;

namespace gui {

// Splits on a separator of one or more characters; text between the open and close characters
// (when given) is not split and the brackets are dropped. Non-empty pieces come first, in order,
// then one empty string per empty piece.
std::vector<UString> splitText(const UString& text, const UString& sep, char32_t open = 0,
                               char32_t close = 0);

// A number list value: cut at every single blank, each piece read as an integer.
struct Numbers {
    std::vector<int> v;
    int pieces = 0;
    int at(std::size_t i) const { return i < v.size() ? v[i] : 0; }  // missing numbers read 0
};
Numbers readNumbers(const UString& value);

// The first two numbers of a POSITION value.
void readPosition(const UString& value, float& x, float& y);

// On only for the word TRUE in any letter case.
int readFlag(const UString& value);

// Three integers; a first component of -1 means no colour.
std::optional<TRGB> readColour(const UString& value);

// The keys most widget kinds share in a layout: POSITION (x y, and a width where the kind has one;
// two numbers give the kind's standard width), FONT, RGB, VISIBLE and ACTIVE.
struct CommonFields {
    explicit CommonFields(float standardWidth = 0.f) : w(standardWidth), standardW(standardWidth) {}
    float x = 0.f, y = 0.f, w = 0.f;
    float standardW = 0.f;
    plat::FontRef font;
    std::optional<TRGB> colour = TRGB();
    int visible = 1, active = 1;
};
// Reads the entry into fields when its (upper-case) key is one of those; false for any other key.
bool readCommonField(const UString& key, const UString& value, CommonFields& fields, TGui* container);

// A literal text, or "[file|n]": line n of a line text file.
UString readTextValue(const UString& value);

// Font of that name among the container's fonts (the global list without a container); shows
// "Nie znaleziono czcionki : " + name and returns null when there is none.
plat::FontRef findFont(const UString& name, TGui* container);

// The current mouse (null before the start-up code creates it).
TMouse* mouse();
float mouseX();
float mouseY();
int leftPressed();
int leftHolded();
void consumeLeftPress();

// The click sound of a container update: clickSound, which the game sets to its sound
// manager's click (none: silent).
extern std::function<void()> clickSound;
void playClick();

// The clock of the widgets (milliseconds).
int now();
// now() + ms as a deadline on the wrapping clock (any int interval a schema holds waits that long).
int clockPlus(int ms);

}  // namespace gui
