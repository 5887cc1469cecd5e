// The game's string helpers: UTF-8/Latin-1 conversion, case, trimming and the number<->text rules.
#include "platform/UString.h"

#include <locale.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <limits>

namespace plat {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The "C" locale for number conversion and C.UTF-8 for the Unicode case mapping, made once;
// the process locale is never consulted, so a setlocale elsewhere cannot change the results.
locale_t cLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", nullptr);
    return loc;
}
locale_t utf8Locale() {
    static locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    return loc;
}

// The simple upper-case mapping above U+007F, compiled in so that names compare alike on every
// machine, whatever locales it has.
struct UpperRun {
    char32_t first, last;
    std::uint32_t step;
    std::int32_t offset;
};
constexpr UpperRun kUpperRuns[] = {
#include "platform/UpperTable.inc"
};

char32_t lowerFallback(char32_t c) {
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c == 0x178) return 0xFF;
    if (c >= 0x100 && c <= 0x17F) {
        bool evenUpper = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
        bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (evenUpper && !(c & 1)) return c + 1;
        if (oddUpper && (c & 1)) return c + 1;
    }
    return c;
}

}  // namespace

char32_t upperCharTable(char32_t c) {
    if (c <= 0xB4) return c;
    const UpperRun* end = kUpperRuns + sizeof kUpperRuns / sizeof kUpperRuns[0];
    const UpperRun* r =
        std::upper_bound(kUpperRuns, end, c, [](char32_t v, const UpperRun& run) { return v < run.first; });
    if (r == kUpperRuns) return c;
    --r;
    if (c > r->last || (c - r->first) % r->step != 0) return c;
    return static_cast<char32_t>(static_cast<std::int64_t>(c) + r->offset);
}

namespace {

char32_t lowerChar(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    if (c <= 0xB4) return c;
    if (locale_t l = utf8Locale()) {
        if (c <= 0x10FFFF) return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), l));
        return c;
    }
    return lowerFallback(c);
}

bool isBlank(char32_t c) { return c <= 32; }
// White space as the usual text-to-number conversions skip it: blank, tab, line feed, vertical
// tab, form feed, carriage return; other control characters end the number.
bool isWhite(char32_t c) { return c == U' ' || (c >= U'\t' && c <= U'\r'); }

void appendUtf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

int saturate(long long v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace

std::string toUtf8(const UString& s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) appendUtf8(out, c);
    return out;
}

UString fromUtf8(std::string_view s) {
    UString out;
    out.reserve(s.size());
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out += b;
            ++i;
            continue;
        }
        int len;
        char32_t c;
        char32_t minimum;
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2, c = b & 0x1F, minimum = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3, c = b & 0x0F, minimum = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4, c = b & 0x07, minimum = 0x10000;
        } else {
            out += kReplacement;  // stray continuation byte, overlong lead or out of range
            ++i;
            continue;
        }
        bool ok = i + len <= n;
        for (int k = 1; ok && k < len; ++k) {
            unsigned char cb = static_cast<unsigned char>(s[i + k]);
            if ((cb & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (cb & 0x3F);
        }
        if (!ok || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out += kReplacement;
            ++i;  // resynchronise on the next byte
            continue;
        }
        out += c;
        i += len;
    }
    return out;
}

UString fromLatin1(std::string_view s) {
    const auto* b = reinterpret_cast<const unsigned char*>(s.data());
    return UString(b, b + s.size());
}

std::string toLatin1(const UString& s) {
    std::string out;
    out.resize(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) out[i] = static_cast<char>(s[i] & 0xFF);
    return out;
}

std::u16string toUtf16(const UString& s) {
    std::u16string out;
    out.reserve(s.size());
    for (char32_t c : s) {
        if (c >= 0x10000 && c <= 0x10FFFF) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out += u'\uFFFD';
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

UString fromUtf16(std::u16string_view s) {
    UString out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char32_t u = s[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            out += 0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            out += 0xFFFD;
        } else {
            out += u;
        }
    }
    return out;
}

UString upper(const UString& s) {
    UString out = s;
    for (char32_t& c : out) c = upperChar(c);
    return out;
}

UString lower(const UString& s) {
    UString out = s;
    for (char32_t& c : out) c = lowerChar(c);
    return out;
}

bool equalsNoCase(const UString& a, const UString& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && upperChar(a[i]) != upperChar(b[i])) return false;
    return true;
}

UString trim(const UString& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

int textToInt(const UString& s) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n && s[i] == U' ') ++i;  // blanks only: a tab or a line break before the digits reads 0
    bool neg = false;
    if (i < n && (s[i] == U'-' || s[i] == U'+')) {
        neg = s[i] == U'-';
        ++i;
    }
    int base = 10;
    if (i < n && s[i] == U'$') {
        base = 16;
        ++i;
    } else if (i < n && s[i] == U'%') {
        base = 2;
        ++i;
    }
    // Accumulate as a negative-or-positive magnitude clamped just past the int range, so long
    // digit strings saturate instead of overflowing.
    constexpr long long kCap = static_cast<long long>(std::numeric_limits<int>::max()) + 2;
    long long v = 0;
    for (; i < n; ++i) {
        char32_t c = s[i];
        int d;
        if (c >= U'0' && c <= U'9')
            d = static_cast<int>(c - U'0');
        else if (base == 16 && c >= U'a' && c <= U'f')
            d = static_cast<int>(c - U'a') + 10;
        else if (base == 16 && c >= U'A' && c <= U'F')
            d = static_cast<int>(c - U'A') + 10;
        else
            break;
        if (d >= base) break;
        v = v * base + d;
        if (v > kCap) v = kCap;
    }
    return saturate(neg ? -v : v);
}

float textToFloat(const UString& s) {
    // Find the longest prefix of the form  [white space][sign](digits[.digits]|.digits)[(e|E)[sign]digits]
    // and hand exactly that to the C library (so "0x1p3", "inf" and "nan" read as their decimal
    // prefix only).
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n && isWhite(s[i])) ++i;
    std::string num;
    if (i < n && (s[i] == U'-' || s[i] == U'+')) num += static_cast<char>(s[i++]);
    auto isDigit = [&](std::size_t k) { return k < n && s[k] >= U'0' && s[k] <= U'9'; };
    std::size_t intDigits = 0, fracDigits = 0;
    while (isDigit(i)) {
        num += static_cast<char>(s[i++]);
        ++intDigits;
    }
    // Short whole numbers (every board cell of a level file) are exact in a float: no need for
    // the C library. Signs are kept, so "-0" still reads as negative zero.
    if (intDigits > 0 && intDigits <= 7 && !(i < n && (s[i] == U'.' || s[i] == U'e' || s[i] == U'E'))) {
        long v = 0;
        for (std::size_t k = num[0] == '-' || num[0] == '+' ? 1 : 0; k < num.size(); ++k)
            v = v * 10 + (num[k] - '0');
        const float f = static_cast<float>(v);
        return num[0] == '-' ? -f : f;
    }
    if (i < n && s[i] == U'.') {
        std::size_t j = i + 1;
        std::string frac;
        while (isDigit(j)) {
            frac += static_cast<char>(s[j++]);
            ++fracDigits;
        }
        if (intDigits > 0 || fracDigits > 0) {
            num += '.';
            num += frac;
            i = j;
        }
    }
    if (intDigits == 0 && fracDigits == 0) return 0.f;
    if (i < n && (s[i] == U'e' || s[i] == U'E')) {
        std::size_t j = i + 1;
        std::string ex = "e";
        if (j < n && (s[j] == U'-' || s[j] == U'+')) ex += static_cast<char>(s[j++]);
        bool any = false;
        while (isDigit(j)) {
            ex += static_cast<char>(s[j++]);
            any = true;
        }
        if (any) num += ex;
    }
    if (locale_t l = cLocale()) return strtof_l(num.c_str(), nullptr, l);
    return std::strtof(num.c_str(), nullptr);
}

int truncToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

namespace {
// The decimal digits of v, written backwards from end; returns where they start.
char32_t* digitsBefore(char32_t* end, unsigned long long v) {
    do {
        *--end = static_cast<char32_t>(U'0' + v % 10);
        v /= 10;
    } while (v);
    return end;
}
}  // namespace

UString intToText(long long v) {
    char32_t buf[24];
    char32_t* end = buf + 24;
    const unsigned long long mag =
        v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    char32_t* b = digitsBefore(end, mag);
    if (v < 0) *--b = U'-';
    return UString(b, end);
}

namespace {
UString formatC(const char* fmt, double v) {
    char buf[512];
    locale_t l = cLocale();
    locale_t old = l ? uselocale(l) : nullptr;
    int len = std::snprintf(buf, sizeof buf, fmt, v);
    if (l) uselocale(old);
    if (len < 0) return {};
    if (static_cast<std::size_t>(len) >= sizeof buf) len = sizeof buf - 1;
    return fromLatin1(std::string_view(buf, static_cast<std::size_t>(len)));
}
}  // namespace

UString formatG9(double v) {
    // Whole numbers below ten million (board cells, counts) are written directly: the digits,
    // a point and zeros up to nine significant digits, exactly as "%#.9g" prints them.
    const double a = std::fabs(v);
    if (a < 1e7 && a == std::floor(a)) {
        char32_t buf[18];  // a sign and seven digits before buf[8], the point, up to eight zeros
        char32_t* b = digitsBefore(buf + 8, static_cast<unsigned long long>(a));
        const std::size_t digits = static_cast<std::size_t>(buf + 8 - b);
        if (std::signbit(v)) *--b = U'-';
        buf[8] = U'.';
        char32_t* end = buf + 9;
        for (std::size_t i = digits; i < 9; ++i) *end++ = U'0';
        return UString(b, end);
    }
    return formatC("%#.9g", v);
}

UString formatFixed6(double v) { return formatC("%f", v); }

}  // namespace plat
