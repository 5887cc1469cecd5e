// Text helpers: UTF-8 and UTF-16 round trips, case rules, trimming and the number <-> text conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/UString.h"

using namespace plat;

// Feeds fixed samples to the text helpers and compares the results with expected text and numbers.
// Game strings hold char32_t code points, so expected texts are U literals, and toUtf8 turns them
// into bytes for messages and for comparison with C strings. The last test has no fixed answers:
// it takes the C and C++ library conversions as the reference. The tests share no state and can
// run in any order.
TEST(UString, Utf8RoundTripAndInvalidBytes) {
    // The sample has UTF-8 sequences of one, two, three and four bytes.
    const UString s = U"Zażółć \u00e9\u20ac\U0001F384";
    EXPECT_EQ(fromUtf8(toUtf8(s)), s);
    // Stray continuation, truncated sequence, overlong "/", encoded surrogate, > U+10FFFF.
    EXPECT_EQ(fromUtf8("a\x80"
                       "b"),
              U"a\uFFFDb");
    // Each byte of a bad sequence gives its own U+FFFD, not one for the whole sequence: two bytes
    // here, two marks.
    EXPECT_EQ(fromUtf8("\xE2\x82"), U"\uFFFD\uFFFD");
    EXPECT_EQ(fromUtf8("\xC0\xAF"), U"\uFFFD\uFFFD");
    EXPECT_EQ(fromUtf8("\xED\xA0\x80"
                       "x"),
              U"\uFFFD\uFFFD\uFFFDx");
    // These four bytes would decode to U+110000, one past the last code point.
    EXPECT_EQ(fromUtf8("\xF4\x90\x80\x80"), U"\uFFFD\uFFFD\uFFFD\uFFFD");
    // A lone surrogate in a game string cannot be written as UTF-8.
    EXPECT_EQ(toUtf8(UString(1, char32_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(UString, Latin1KeepsLowEightBits) {
    EXPECT_EQ(fromLatin1("\xE9\xFF"), U"\u00e9\u00ff");
    // U+0141 loses its high byte and becomes 0x41, the letter A, so this conversion is lossy above
    // U+00FF.
    EXPECT_EQ(toLatin1(U"a\u00e9\u0141"), std::string("a\xE9\x41"));
}

TEST(UString, Utf16BothWays) {
    const UString text = U"a\u00E9\u20AC\U0001F384z";
    EXPECT_EQ(toUtf16(text), std::u16string(u"a\u00E9\u20AC\xD83C\xDF84z"));
    EXPECT_EQ(fromUtf16(toUtf16(text)), text);
    // What UTF-16 cannot carry, and lone surrogates, become U+FFFD.
    EXPECT_EQ(toUtf16(UString{0x110000, 0xD800, U'x'}), std::u16string(u"\uFFFD\uFFFDx"));
    const char16_t lone[] = {0xD83C, u'x', 0xDF84, 0xD83C};
    EXPECT_EQ(fromUtf16(std::u16string_view(lone, 4)), UString(U"\uFFFDx\uFFFD\uFFFD"));
    // The reader of UTF-16 files decodes the same way.
    EXPECT_EQ(decodeText(std::string("\xFF\xFE" "a\0" "\x3C\xD8" "x\0", 8)), UString(U"a\uFFFDx"));
}

TEST(UString, CaseRules) {
    EXPECT_EQ(upper(U"abc xyz 09"), U"ABC XYZ 09");
    // The capital of U+00FF is U+0178, outside Latin-1, so the usual distance of 0x20 between
    // small and capital letters does not hold for it.
    EXPECT_EQ(upper(U"\u00e9\u00ff\u0105\u0142\u017c"), U"\u00c9\u0178\u0104\u0141\u017b");
    EXPECT_EQ(lower(U"\u00c9\u0141ABC"), U"\u00e9\u0142abc");
    // Subtracting 0x20 would turn the division sign into the multiplication sign, U+00D7. Sharp s
    // has no capital in Latin-1.
    EXPECT_EQ(upper(U"\u00f7\u00df"), U"\u00f7\u00df");  // division sign and sharp s unchanged
    EXPECT_TRUE(equalsNoCase(U"CLICK", U"click"));
    EXPECT_TRUE(equalsNoCase(U"Zó\u0142w", U"ZÓ\u0141W"));
    EXPECT_FALSE(equalsNoCase(U"click", U"clicks"));
    EXPECT_FALSE(equalsNoCase(U"a", U"b"));
}

TEST(UString, TrimRemovesControlCharactersAndBlanks) {
    EXPECT_EQ(trim(U" \t\r\n x y \x01\x1f"), U"x y");
    EXPECT_EQ(trim(U"   "), U"");
    EXPECT_EQ(trim(U"\u00a0a\u00a0"), U"\u00a0a\u00a0");  // no-break space is not trimmed
}

TEST(UString, TextToInt) {
    struct Case {
        const char32_t* text;
        int value;
    } cases[] = {
        {U"42", 42},
        {U"  -17abc", -17},
        {U"+5", 5},
        {U"", 0},
        {U"abc", 0},
        {U"$ff", 255},
        {U"$7FffFFff", 2147483647},
        {U"-$10", -16},
        {U"%1011", 11},
        {U"%102", 2},
        {U"$", 0},
        {U"3.9", 3},
        {U"99999999999", std::numeric_limits<int>::max()},
        {U"-99999999999999999999", std::numeric_limits<int>::min()},
        {U"-2147483648", std::numeric_limits<int>::min()},
        {U"$FFFFFFFFFF", std::numeric_limits<int>::max()},
        {U"   7", 7},
        // Only blanks are skipped: every other character before the digits reads 0.
        {U"\t5", 0},
        {U"\n7", 0},
        {U" \v7", 0},
        {U"\f7", 0},
        {U"\r2", 0},
        {U"\x01" U"7", 0},
        {U"- 5", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(textToInt(c.text), c.value) << toUtf8(c.text);
}

TEST(UString, TextToFloatTakesLongestDecimalPrefix) {
    // An exponent counts only when a digit follows, so "1e+" is 1 while "2E-1z" is 0.2. strtof
    // would also accept "0x10", "inf" and "nan"; here they give 0 because only decimal digits are
    // read.
    struct Case {
        const char32_t* text;
        float value;
    } cases[] = {
        {U"2.5", 2.5f},    {U"  -4x", -4.f}, {U".5", 0.5f},    {U"5.", 5.f},   {U"1e3", 1000.f},
        {U"1e", 1.f},      {U"1e+", 1.f},    {U"2E-1z", 0.2f}, {U"0x10", 0.f}, {U"inf", 0.f},
        {U"nan", 0.f},     {U"", 0.f},       {U".", 0.f},      {U"-", 0.f},    {U"458.000000", 458.f},
        {U"3\u00e9", 3.f}, {U"+1", 1.f},     {U"1,5", 1.f},
        // Only white space is skipped before the number, as the usual conversion does.
        {U"\t\v\f\r\n 5", 5.f}, {U"\x01" U"5", 0.f}, {U"\x1f" U"2.5", 0.f},
    };
    for (const auto& c : cases) EXPECT_EQ(textToFloat(c.text), c.value) << toUtf8(c.text);
    EXPECT_TRUE(std::isinf(textToFloat(U"1e999")));
    // Single precision: 16777217 is not representable.
    EXPECT_EQ(textToFloat(U"16777217"), 16777216.f);
}

// Casting NaN or an out-of-range double to int is undefined in C++, so these cases need an answer
// before the cast.
TEST(UString, TruncToIntNeverOverflows) {
    EXPECT_EQ(truncToInt(std::nan("")), 0);
    EXPECT_EQ(truncToInt(1e30), std::numeric_limits<int>::max());
    EXPECT_EQ(truncToInt(-1e30), std::numeric_limits<int>::min());
    EXPECT_EQ(truncToInt(std::numeric_limits<double>::infinity()), std::numeric_limits<int>::max());
    EXPECT_EQ(truncToInt(457.5), 457);
    EXPECT_EQ(truncToInt(-2.9), -2);
    EXPECT_EQ(truncToInt(2147483647.9), std::numeric_limits<int>::max());
}

TEST(UString, NumberFormats) {
    // Nine significant digits with trailing zeros kept: one before the point and eight after it.
    EXPECT_EQ(formatG9(2.0), U"2.00000000");
    EXPECT_EQ(formatG9(static_cast<float>(0.1f)), U"0.100000001");
    EXPECT_EQ(formatG9(-1234567.5), U"-1234567.50");
    EXPECT_EQ(formatG9(1e20), U"1.00000000e+20");
    EXPECT_EQ(formatFixed6(458.0), U"458.000000");
    // This is -(2^53 + 1), which a double cannot hold, so going through one would change the last
    // digit.
    EXPECT_EQ(intToText(-9007199254740993LL), U"-9007199254740993");
}

// Whole numbers take a direct way through both conversions; it must agree with the C library
// to the bit and to the byte, signs of zero and the edges of the direct way included.
TEST(UString, WholeNumbersConvertExactlyAsTheCLibraryDoes) {
    std::vector<double> values = {0.0,        -0.0,      1.0,        -1.0,       9.0,
                                  10.0,       9999999.0, -9999999.0, 10000000.0, -10000000.0,
                                  12345678.0, 0.5,       -0.5,       1e7 - 0.5,  16777216.0};
    for (int v = -2000; v <= 2000; ++v) values.push_back(v);
    // Gives 1, 4, 13, 40 and so on, with both signs, to reach every digit count up to seven.
    for (double v = 1; v < 1e7; v = v * 3 + 1) values.push_back(v), values.push_back(-v);
    for (double v : values) {
        char buf[64];
        // The # flag keeps trailing zeros; without it 2 would print as "2".
        std::snprintf(buf, sizeof buf, "%#.9g", v);
        EXPECT_EQ(toUtf8(formatG9(v)), std::string(buf)) << v;
    }
    // "0000001" and "00000001" differ in length but not in value. In "12.5" and "12e1" the number
    // goes on after the whole digits, so stopping at 12 would be wrong.
    const char* texts[] = {"0",       "-0",       "+0",      "7",        "-7",       "+7",
                           "  42",    "\t-42x",   "9999999", "-9999999", "10000000", "16777217",
                           "0000001", "00000001", "12abc",   "12.",      "12.5",     "12e1",
                           "12E",     "-",        "+",       "1234567,5"};
    for (const char* t : texts) {
        // The reference: the longest decimal prefix, read by strtof.
        std::string prefix(t);
        const float want = std::strtof(prefix.c_str(), nullptr);
        const float got = textToFloat(fromUtf8(t));
        // -0 and 0 compare equal, so only the sign bit shows that "-0" keeps its minus.
        EXPECT_EQ(std::signbit(got), std::signbit(want)) << t;
        EXPECT_EQ(got, want) << t;
    }
    // The lowest long long has no positive counterpart, so negating it before taking digits would
    // overflow.
    for (long long v : {0LL, 7LL, -7LL, 10LL, -10LL, 2147483647LL, -2147483648LL,
                        std::numeric_limits<long long>::max(), std::numeric_limits<long long>::min()})
        EXPECT_EQ(toUtf8(intToText(v)), std::to_string(v)) << v;
}
