// The game's string: one element per character, plus the text/number rules the game relies on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

using UString = std::u32string;

namespace plat {

// UTF-8 <-> game string (invalid UTF-8 bytes come through as U+FFFD).
std::string toUtf8(const UString& s);
UString fromUtf8(std::string_view s);
// One byte per character (ISO 8859-1), as text files without a byte-order mark are read.
UString fromLatin1(std::string_view s);
// Low eight bits of every character, as key/group files are written.
std::string toLatin1(const UString& s);
// The system's UTF-16 strings <-> game string: surrogate pairs for characters above U+FFFF; a
// lone surrogate, or a character beyond U+10FFFF or itself a surrogate, becomes U+FFFD.
std::u16string toUtf16(const UString& s);
UString fromUtf16(std::u16string_view s);

// Upper/lower case: a-z, and the simple Unicode case mapping for characters above U+00B4
// (Latin-1, Polish and other accented letters); other characters unchanged. Every name of
// the game (key/group names, layout keys, places, states, profile ids) is upper-cased this way.
char32_t upperCharTable(char32_t c);
inline char32_t upperChar(char32_t c) {
    if (c < 0x80) return (c >= U'a' && c <= U'z') ? c - 32 : c;
    return upperCharTable(c);
}
UString upper(const UString& s);
UString lower(const UString& s);
bool equalsNoCase(const UString& a, const UString& b);
UString trim(const UString& s);  // every character with a code of 32 or less, at both ends

// Text -> integer the way layout values are read: leading blanks, optional sign, decimal digits
// up to the first other character; "$" prefix hexadecimal, "%" prefix binary; 0 without digits.
// Saturates at the int range.
int textToInt(const UString& s);
// Longest decimal-float prefix (after leading white space), single precision; 0 when there is
// none. Other control characters before the number are not skipped.
float textToFloat(const UString& s);
// Float -> int that never invokes undefined behaviour: NaN -> 0, clamped to the int range,
// otherwise truncated toward zero.
int truncToInt(double v);

UString intToText(long long v);
// "%#.9g" of the value, as fractional numbers are written to key/group files.
UString formatG9(double v);
// Printf-style "%f" (6 decimals).
UString formatFixed6(double v);

}  // namespace plat
