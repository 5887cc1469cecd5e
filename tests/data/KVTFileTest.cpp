// Key/group files: reader cases, writer bytes, splitters, encodings and hostile input.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "framework/TKVTFile.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "support/TestEnv.h"

namespace {

// The writer's text is characters, while the expected values are bytes. Converting one character
// to one byte lets a test spell U+00E9 as \xE9 and compare the exact text.
std::string bytesOf(const UString& s) { return plat::toLatin1(s); }

// Loads straight from characters, so no file and no byte-order mark take part. Encoding is covered
// separately by the tests that go through loadKVTFile.
TKVTFile parse(const std::u32string& text) {
    TKVTFile f;
    f.loadFromText(text);
    return f;
}

// Hands back the path, not the content. The stream is a temporary, so it is flushed and closed at
// the end of its statement and the file is complete before the caller opens it. Binary mode keeps
// line ends and NUL bytes as given.
std::string writeAndRead(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// A failed load becomes a marker text, so a comparison with expected bytes fails with a readable
// message instead of dereferencing an empty optional.
std::string readBytes(const std::string& path) {
    auto b = plat::loadBytes(plat::fromUtf8(path));
    return b ? *b : std::string("<missing>");
}

// One stored value with both of its readings. The two expectations are independent: a quoted "12"
// gives the text 12 and the number 12, while a quoted "a" gives the number 0.
struct ReadCase {
    const char* name;
    std::u32string text;
    std::u32string path;
    int index;
    std::u32string str;  // expected getString
    float num;           // expected getFloat
};

class KVTRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(KVTRead, ValueAsStored) {
    const ReadCase& c = GetParam();
    TKVTFile f = parse(c.text);
    // For a number entry getString returns the raw piece with its blanks: "k = 1, 2,  3" holds "
    // 1", " 2" and "  3", so index 2 gives two blanks and a 3. Quoted values come back without
    // their quotes. UTF-8 on both sides makes a failure readable.
    EXPECT_EQ(plat::toUtf8(f.getString(c.path, c.index)), plat::toUtf8(c.str)) << c.name;
    EXPECT_FLOAT_EQ(f.getFloat(c.path, c.index), c.num) << c.name;
}

// An entry counts once a line feed ends it: "k = 1 }" yields nothing, whereas "k = 5", a line feed
// and then "}" at the very end of the text reads as 5. A missing group, key or index gives "" and
// 0, not an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, KVTRead,
    ::testing::Values(
        ReadCase{"empty", U"", U"a::b", 0, U"", 0}, ReadCase{"blanks only", U"  \t \n  ", U"x", 0, U"", 0},
        ReadCase{"name on line before brace", U"Tiles\n{\n\tn = 4\n}\n", U"Tiles::n", 0, U" 4", 4},
        ReadCase{"entry before closing brace dropped", U"G {\n\tk = 1 }\n", U"G::k", 0, U"", 0},
        ReadCase{"last root line without LF dropped", U"k = 1\nm = 2", U"m", 0, U"", 0},
        ReadCase{"root entry readable", U"k = 1\nm = 2", U"k", 0, U" 1", 1},
        ReadCase{"raw number values 0", U"G {\nk = 1, 2,  3\n}\n", U"G::k", 0, U" 1", 1},
        ReadCase{"raw number values 2", U"G {\nk = 1, 2,  3\n}\n", U"G::k", 2, U"  3", 3},
        ReadCase{"negative number", U"G {\nk = -4\n}\n", U"G::k", 0, U" -4", -4},
        ReadCase{"point five is a string", U"G {\nk = .5\n}\n", U"G::k", 0, U"", 0},
        ReadCase{"plus one is a string", U"G {\nk = +1\n}\n", U"G::k", 0, U"", 0},
        ReadCase{"strings a", U"G {\nk = \"a\", \"b\"\n}\n", U"G::k", 0, U"a", 0},
        ReadCase{"strings b", U"G {\nk = \"a\", \"b\"\n}\n", U"G::k", 1, U"b", 0},
        ReadCase{"no blank after equals", U"G {\nk =\"a\", \"b\"\n}\n", U"G::k", 0, U"", 0},
        ReadCase{"no blank after equals, second", U"G {\nk =\"a\", \"b\"\n}\n", U"G::k", 1, U"b", 0},
        ReadCase{"comma inside quotes", U"G {\nk = \"a,b\"\n}\n", U"G::k", 0, U"a,b", 0},
        ReadCase{"first duplicate wins", U"G {\na = 1\nA = 2\n}\n", U"G::a", 0, U" 1", 1},
        ReadCase{"case-blind group", U"profile {\nname = \"Bob\"\n}\n", U"Profile::NAME", 0, U"Bob", 0},
        ReadCase{"index past end", U"G {\nk = 1\n}\n", U"G::k", 1, U"", 0},
        ReadCase{"string holding digits reads as number", U"G {\nk = \"12\"\n}\n", U"G::k", 0, U"12", 12},
        ReadCase{"line without = runs on", U"G {\nx\ny = 1\n}\n", U"G::xy", 0, U" 1", 1},
        ReadCase{"missing group", U"G {\nk = 1\n}\n", U"H::k", 0, U"", 0},
        ReadCase{"nested", U"a {\n b {\n  c {\n   k = 7\n  }\n }\n}\n", U"A::B::C::k", 0, U" 7", 7},
        ReadCase{"file ending in brace", U"G {\nk = 5\n}", U"G::k", 0, U" 5", 5},
        ReadCase{"quoted brace is text", U"G {\nk = \"a{b\"\nm = 2\n}\n", U"G::k", 0, U"a{b", 0},
        ReadCase{"quoted closing brace is text", U"G {\nk = \"}\"\nm = 2\n}\n", U"G::m", 0, U" 2", 2},
        ReadCase{"key without value part", U"G {\nk =\nm = 3\n}\n", U"G::k", 0, U"", 0},
        ReadCase{"key without value part, next", U"G {\nk =\nm = 3\n}\n", U"G::m", 0, U" 3", 3},
        ReadCase{"equals first on the line", U"G {\n= 5\n}\n", U"G::5", 0, U"", 0},
        ReadCase{"extra equals ignored", U"G {\nk = 1 = 2\n}\n", U"G::k", 0, U" 1 ", 1},
        ReadCase{"CRLF line ends", U"G {\r\nk = 3\r\n}\r\n", U"G::k", 0, U" 3", 3},
        ReadCase{"latin-1 name case-blind", U"\u00e9t\u00e9 {\nk = 1\n}\n", U"\u00c9T\u00c9::k", 0, U" 1", 1},
        ReadCase{"huge number", U"G {\nk = 1e30\n}\n", U"G::k", 0, U" 1e30", 1e30f},
        ReadCase{"long names case-blind",
                 U"LongGroupNameWellPastThirtyTwoLetters {\nlongKeyNameWellPastThirtyTwoLetters = 8\n}\n",
                 U"longgroupnamewellpastthirtytwoletters::LONGKEYNAMEWELLPASTTHIRTYTWOLETTERS", 0, U" 8", 8}),
    [](const ::testing::TestParamInfo<ReadCase>& i) {
        // GoogleTest accepts letters, digits and underscores in a parameter name, so each other
        // character becomes one underscore: "equals, second" turns into "equals__second". Names
        // must still differ after that, or registration fails. The cast matters because isalnum is
        // undefined for a negative char.
        std::string s;
        for (const char* p = i.param.name; *p; ++p)
            s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return s;
    });

// The type follows from how the value is spelled, not from whether it could be a number: -4 and 7
// start as numbers, but .5 without a leading digit is stored as a string.
TEST(KVTRead, NumberAndStringTypes) {
    TKVTFile f = parse(U"G {\na = -4\nb = .5\nc = \"x\"\nd = 7\n}\n");
    TKVTGroup* g = f._grupa.getGroup(U"g");
    ASSERT_NE(g, nullptr);
    // Loading text gives the root this name. A load that finds no file leaves it empty, which
    // MissingFileMessage relies on to tell the two apart.
    EXPECT_EQ(f._grupa._id, U"MAINGROUP");
    EXPECT_EQ(g->getEntry(U"a")->_type, _KVT_number);
    EXPECT_EQ(g->getEntry(U"b")->_type, _KVT_string);
    EXPECT_EQ(g->getEntry(U"c")->_type, _KVT_string);
    EXPECT_EQ(g->getEntry(U"d")->_type, _KVT_number);
    // Both duplicates exist; lookups take the first.
    TKVTFile dup = parse(U"G {\na = 1\nA = 2\n}\n");
    // A repeated key adds a second entry instead of overwriting the first, so the list holds both
    // although getEntry can reach just one of them.
    EXPECT_EQ(dup._grupa.getGroup(U"G")->_listaWpisow.size(), 2u);
}

TEST(KVTRead, PosCountsFromOpeningBraceToClosing) {
    TKVTFile f = parse(U"G {\nk = 1\n}\n");
    // "\nk = 1\n}" = 8 characters.
    EXPECT_EQ(f._grupa.getGroup(U"G")->_pos, 8);
}

// The text has three opening braces and two closing ones, because the "}" between quotes is not
// counted. One missing brace discards the whole tree, including the groups that were closed
// properly.
TEST(KVTRead, BraceImbalanceMessageAndEmptyTree) {
    // The records are shared between tests, so they are emptied first. Otherwise back() could
    // return a line printed by an earlier test.
    plat::headless::clearRecords();
    TKVTFile f = parse(U"a {\nb {\nc {\n\"}\"\n}\n}\n");
    EXPECT_TRUE(f._grupa._listaGrup.empty());
    ASSERT_FALSE(plat::headless::printedLines().empty());
    EXPECT_EQ(plat::toUtf8(plat::headless::printedLines().back()),
              "Napotkano problem : Blad nawiasow klamrowych! \"{\" - 3 \"}\" - 2");
}

// A missing file still gives a usable object: lookups return their empty values, the root has no
// name, and the path asked for is kept.
TEST(KVTRead, MissingFileMessage) {
    plat::headless::clearRecords();
    TKVTFile f = loadKVTFile(U"/nonexistent/zz.dat");
    EXPECT_EQ(f.getFloat(U"a::b"), 0);
    EXPECT_EQ(f._grupa._id, U"");
    ASSERT_FALSE(plat::headless::printedLines().empty());
    EXPECT_EQ(plat::toUtf8(plat::headless::printedLines().back()),
              "Napotkano problem : Nie znaleziono pliku : /nonexistent/zz.dat");
    EXPECT_EQ(f._path, U"/nonexistent/zz.dat");
}

TEST(KVTRead, EncodingsByByteOrderMark) {
    std::string dir = qmtest::makeTempDir("kvt-enc-");
    // The UTF-16 rows pass their length, 30, because the literals contain NUL bytes and would
    // otherwise end at the first one. It is 2 bytes of mark plus 14 characters of 2 bytes. U+0141
    // is stored as 41 01 in little-endian order and as 01 41 in big-endian order.
    struct Enc {
        std::string bytes;
        std::u32string name;
    } cases[] = {
        {"G {\nk = \"\xE9t\xE9\"\n}\n", U"\u00e9t\u00e9"},                    // Latin-1
        {"\xEF\xBB\xBFG {\nk = \"\xC5\x81\xC3\xB3\"\n}\n", U"\u0141\u00f3"},  // UTF-8
        {std::string("\xFF\xFEG\0 \0{\0\n\0k\0 \0=\0 \0\"\0A\x01\"\0\n\0}\0\n\0", 30),
         U"\u0141"},  // UTF-16LE
        {std::string("\xFE\xFF\0G\0 \0{\0\n\0k\0 \0=\0 \0\"\x01\x41\0\"\0\n\0}\0\n", 30),
         U"\u0141"},  // UTF-16BE
    };
    // Gives each encoding its own file, f0.dat to f3.dat, so the path printed on failure tells
    // which row broke.
    int n = 0;
    for (const auto& c : cases) {
        std::string path = dir + "/f" + std::to_string(n++) + ".dat";
        writeAndRead(path, c.bytes);
        TKVTFile f = loadKVTFile(plat::fromUtf8(path));
        EXPECT_EQ(plat::toUtf8(f.getString(U"g::k")), plat::toUtf8(c.name)) << path;
    }
}

// ---- writer ------------------------------------------------------------------------------

TEST(KVTWrite, WorkedExampleBytes) {
    // The setters create the group and the entries on first use, and entries are written in the
    // order they were set. The file saved below must hold the same bytes as the text.
    TKVTFile f;
    f.setFloat(U"Profiles::i", 2);
    f.setString(U"Profiles::ActProfile", U"66-79-66-");
    EXPECT_EQ(bytesOf(f.toText()), "Profiles {\n\ti = 2\n\tActProfile = \"66-79-66-\"\n}\n\n");
    std::string dir = qmtest::makeTempDir("kvt-w-");
    ASSERT_TRUE(f.save(plat::fromUtf8(dir + "/p.dat")));
    EXPECT_EQ(readBytes(dir + "/p.dat"), "Profiles {\n\ti = 2\n\tActProfile = \"66-79-66-\"\n}\n\n");
}

// A plain function pointer is enough for fill, since lambdas without captures convert to it. Each
// one starts from an empty TKVTFile, so the expected bytes show the effect of its calls alone.
struct WriteCase {
    const char* name;
    void (*fill)(TKVTFile&);
    const char* bytes;
};

class KVTWriteBytes : public ::testing::TestWithParam<WriteCase> {};

TEST_P(KVTWriteBytes, Bytes) {
    TKVTFile f;
    GetParam().fill(f);
    EXPECT_EQ(bytesOf(f.toText()), GetParam().bytes) << GetParam().name;
}

// Setting an index past the end fills the gap first: a string at index 2 is preceded by two ""
// values, and a number at index 1 by an empty one that is written as 0. Whole numbers are written
// bare, while 2.5 gets nine significant digits, 2.50000000.
INSTANTIATE_TEST_SUITE_P(
    Cases, KVTWriteBytes,
    ::testing::Values(WriteCase{"string at index 2", [](TKVTFile& f) { f.setString(U"G::k", U"x", 2); },
                                "G {\n\tk = \"\", \"\", \"x\"\n}\n\n"},
                      WriteCase{"float on string entry keeps quotes",
                                [](TKVTFile& f) {
                                    // The first setter fixes the entry's type. The later setFloat
                                    // therefore stores its number as text, and it is written
                                    // quoted and with all its digits instead of as a bare 2.
                                    f.setString(U"G::k", U"a");
                                    f.setFloat(U"G::k", 2);
                                },
                                "G {\n\tk = \"2.00000000\"\n}\n\n"},
                      WriteCase{"text on number entry writes 0",
                                [](TKVTFile& f) {
                                    // The reverse order: the entry stays a number, so "abc" is
                                    // written as the number it reads as, 0, and without quotes.
                                    f.setFloat(U"G::k", 1);
                                    f.setString(U"G::k", U"abc");
                                },
                                "G {\n\tk = 0\n}\n\n"},
                      WriteCase{"fraction as %#.9g", [](TKVTFile& f) { f.setFloat(U"G::k", 2.5f); },
                                "G {\n\tk = 2.50000000\n}\n\n"},
                      WriteCase{"negative whole", [](TKVTFile& f) { f.setFloat(U"G::k", -3); },
                                "G {\n\tk = -3\n}\n\n"},
                      WriteCase{"empty number value", [](TKVTFile& f) { f.setFloat(U"G::k", 1, 1); },
                                "G {\n\tk = 0, 1\n}\n\n"},
                      WriteCase{"group spelled by first path",
                                [](TKVTFile& f) {
                                    // Lookups ignore letter case, so the second path lands in the
                                    // group made by the first. That group keeps the spelling it
                                    // was created with.
                                    f.setString(U"profile::name", U"Bob");
                                    f.setFloat(U"Profile::stars", 10);
                                },
                                "profile {\n\tname = \"Bob\"\n\tstars = 10\n}\n\n"},
                      WriteCase{"entries before sub-groups, nested tabs",
                                [](TKVTFile& f) {
                                    // x is set before y, yet y is written first, because a group
                                    // puts its own entries ahead of its sub-groups whatever the
                                    // order of the calls.
                                    f.setFloat(U"a::b::x", 1);
                                    f.setFloat(U"a::y", 2);
                                    f.setFloat(U"c::z", 3);
                                },
                                "a {\n\ty = 2\n\tb {\n\t\tx = 1\n\t}\n\n}\n\nc {\n\tz = 3\n}\n\n"},
                      WriteCase{"group without entries", [](TKVTFile& f) { f.setFloat(U"a::b::x", 1); },
                                "a {\n\n\tb {\n\t\tx = 1\n\t}\n\n}\n\n"},
                      WriteCase{"root entries never written",
                                [](TKVTFile& f) {
                                    // A path without "::" names an entry of the root, which the
                                    // writer leaves out. It can be read from memory but is gone
                                    // after a save.
                                    f.setFloat(U"top", 1);
                                    f.setFloat(U"G::k", 1);
                                },
                                "G {\n\tk = 1\n}\n\n"},
                      // Braces, commas and carriage returns are ordinary between quotes.
                      WriteCase{"string value loses what ends the quotes or the line",
                                [](TKVTFile& f) { f.setString(U"G::k", U"a\"b{c}d=e\r\nf\u0141g,h\u00e9"); },
                                "G {\n\tk = \"ab{c}de\rfg,h\xE9\"\n}\n\n"},
                      WriteCase{"names that cannot be written as they are",
                                [](TKVTFile& f) {
                                    // Characters outside Latin-1 and those with a meaning in the
                                    // format, such as "=", "{" and the quote, turn into "?" in a
                                    // name. The last group's name is just a tab and comes out
                                    // empty, leaving a blank before the brace.
                                    f.setString(U"\u0141x::\u0180", U"a");
                                    f.setString(U"G::=", U"b");
                                    f.setString(U"G{::a\"b", U"c");
                                    f.setString(U"\t::k", U"d");
                                },
                                "?x {\n\t? = \"a\"\n}\n\nG {\n\t? = \"b\"\n}\n\nG? {\n\ta?b = \"c\"\n}\n\n {\n\tk = "
                                "\"d\"\n}\n\n"},
                      WriteCase{"raw number text is sanitised",
                                [](TKVTFile& f) {
                                    f.setFloat(U"G::k", 1);
                                    // The entry is already a number, so its text is written
                                    // without quotes to contain it. Line breaks, braces and the
                                    // comma are dropped, leaving "1.5X 7". If they stayed, the
                                    // text would close G, open another group and add a value.
                                    f.setString(U"G::k", U"1.5\n}\nX {\n,7");
                                },
                                "G {\n\tk = 1.5X 7\n}\n\n"}),
    [](const ::testing::TestParamInfo<WriteCase>& i) {
        std::string s;
        for (const char* p = i.param.name; *p; ++p)
            s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return s;
    });

// The three numbers come out with single blanks although the last was read with two, because whole
// numbers are written afresh. The unquoted .5 is a string entry whose value reads as empty, so it
// is written as "".
TEST(KVTWrite, ParsedValuesWrittenInWriterForm) {
    TKVTFile f = parse(U"Tiles\n{\nk = 1, 2,  3\ns = .5\nq = \"a,b\", \"c\"\n}\n");
    EXPECT_EQ(bytesOf(f.toText()), "Tiles {\n\tk = 1, 2, 3\n\ts = \"\"\n\tq = \"a,b\", \"c\"\n}\n\n");
}

TEST(KVTWrite, LargeWholeNumberRoundsThroughFloat) {
    TKVTFile f;
    // The loss happens in the literal itself: 16777217 is 2^24 + 1, which a float cannot hold, so
    // it rounds to 16777216 before the setter is called. The file must then carry that value
    // without further change.
    f.setFloat(U"G::k", 16777217.0f);
    TKVTFile back = parse(f.toText());
    EXPECT_EQ(back.getFloat(U"G::k"), 16777216.0f);
    EXPECT_EQ(bytesOf(f.toText()), "G {\n\tk = 16777216\n}\n\n");
}

TEST(KVTWrite, ReadBackGivesSameValues) {
    TKVTFile f;
    f.setString(U"A::s", U"hello, world");
    // 0.125 is a power of two and exact in binary, so the value read back can be compared for
    // equality without a tolerance.
    f.setFloat(U"A::n", 0.125f);
    f.setFloat(U"A::B::m", -7);
    // Setting index 1 of a new entry also creates an empty value at index 0. It must survive the
    // round trip, or "x" would move to the front.
    f.setString(U"A::B::t", U"x", 1);
    TKVTFile back = parse(f.toText());
    EXPECT_EQ(back.getString(U"a::s"), U"hello, world");
    EXPECT_EQ(back.getFloat(U"a::n"), 0.125f);
    EXPECT_EQ(back.getFloat(U"a::b::m"), -7);
    EXPECT_EQ(back.getString(U"a::b::t", 0), U"");
    EXPECT_EQ(back.getString(U"a::b::t", 1), U"x");
    // A fractional number read back keeps the blank before it, and is written with it.
    EXPECT_NE(bytesOf(back.toText()).find("\tn =  0.125000000\n"), std::string::npos);
}

// The folder in this path does not exist. The save must report false and must not create the
// folder or leave anything at the path.
TEST(KVTWrite, FailedSaveKeepsOldFile) {
    std::string dir = qmtest::makeTempDir("kvt-f-");
    TKVTFile f;
    f.setFloat(U"G::k", 1);
    EXPECT_FALSE(f.save(plat::fromUtf8(dir + "/missing-folder/x.dat")));
    EXPECT_EQ(plat::fileType(plat::fromUtf8(dir + "/missing-folder/x.dat")), plat::FILETYPE_NONE);
}

// ---- splitters ---------------------------------------------------------------------------

struct SplitCase {
    std::u32string text, sep, open, close;
    // Chooses the splitter: true calls rozbijTekstQ, which keeps text between double quotes
    // together, and false calls rozbijTekst.
    bool quoted;
    std::vector<std::u32string> out;
};

// Number texts as the writer prints them: whole numbers bare (the writer's own "%#.9g" texts and
// other spellings alike), anything else as written.
TEST(KVTWrite, NumberTextsWrittenAsTheyRead) {
    // A whole number is printed from an integer reading, not from the float: 99999999 stays as it
    // is, though the nearest float is 100000000. Where dropping a character would change the
    // number, the number wins: 1.5"5 would become 1.55, so 1.50000000 is written. 2.5} still reads
    // as 2.5 without its brace and keeps its text.
    const struct {
        const char32_t* text;
        const char* line;
    } cases[] = {
        {U"-0.000", "k = 0"},
        {U"0012", "k = 12"},
        {U"12345678.0", "k = 12345678"},
        {U"1234567.000001", "k = 1234567"},
        {U"5.00000000", "k = 5"},
        {U"7.10", "k = 7.10"},
        {U"99999999", "k = 99999999"},
        {U"-9999999.0", "k = -9999999"},
        {U"+5", "k = 5"},
        {U" 5", "k = 5"},
        {U"5.", "k = 5"},
        {U"-", "k = 0"},
        {U"1e3", "k = 1e3"},
        {U"0.00000000", "k = 0"},
        {U"-0", "k = 0"},
        // Judged on the stored text: both readings of a quoted number are 0.
        {U" \"2\"", "k = 0"},
        {U"\x01" U"5", "k = 0"},
        // A text that loses characters keeps the number it reads as.
        {U"1.5\"5", "k = 1.50000000"},
        {U"2.5}", "k = 2.5"},
        {U"1000000000000000000000000000000000000000\u0141" U"e-95", "k = 1e39"},  // past the float range
        // Just past the 64-bit range: the integer reading saturates without overflowing.
        {U"9223372036854775808", "k = 9223372036854775807"},
        {U"-00000000009223372036854775808\r7E-9", "k = -9223372036854775807"},
    };
    for (const auto& c : cases) {
        // Filled in by hand so that the stored text is exactly the row's, with no reader in
        // between. toTxt returns the bare line; the tab and line feed around it in a file are not
        // part of its result.
        TKVTEntry e;
        e._type = _KVT_number;
        e._id = U"k";
        e._value = {c.text};
        EXPECT_EQ(plat::toUtf8(e.toTxt()), c.line) << plat::toUtf8(c.text);
    }
}

// Whatever the reader builds, the writer's text reads back into the same groups, keys, values
// and order (number values compared by their reading; the root's own entries are never written).
void expectSameGroup(const TKVTGroup& a, const TKVTGroup& b, bool root, const std::string& where) {
    // The root's entries are missing from b by design, so comparing them would fail for each text
    // that has some. Its sub-groups are still compared below.
    if (!root) {
        EXPECT_EQ(a._id, b._id) << where;
        // Sizes are asserted before the lists are indexed, as a shorter b would otherwise be read
        // past its end. The assertion returns from this call alone, so with a failure in a
        // sub-group the callers go on with its siblings.
        ASSERT_EQ(a._listaWpisow.size(), b._listaWpisow.size()) << where;
        for (std::size_t i = 0; i < a._listaWpisow.size(); ++i) {
            const TKVTEntry& x = *a._listaWpisow[i];
            const TKVTEntry& y = *b._listaWpisow[i];
            EXPECT_EQ(x._id, y._id) << where;
            EXPECT_EQ(x._type, y._type) << where;
            ASSERT_EQ(x._value.size(), y._value.size()) << where;
            for (std::size_t k = 0; k < x._value.size(); ++k) {
                // The texts may differ while the numbers agree: a fraction gains a blank on each
                // trip, and an empty piece comes back as 0. String values have no such freedom and
                // must match exactly.
                if (x._type == _KVT_number)
                    EXPECT_EQ(plat::textToFloat(x._value[k]), plat::textToFloat(y._value[k])) << where;
                else
                    EXPECT_EQ(x._value[k], y._value[k]) << where;
            }
        }
    }
    ASSERT_EQ(a._listaGrup.size(), b._listaGrup.size()) << where;
    // The child's index is added to the label, so a failure inside the second group of the first
    // group ends in "/0/1".
    for (std::size_t i = 0; i < a._listaGrup.size(); ++i)
        expectSameGroup(*a._listaGrup[i], *b._listaGrup[i], false, where + "/" + std::to_string(i));
}

TEST(KVTWrite, WhatTheReaderBuildsReadsBackTheSame) {
    // A text added here needs balanced braces outside its quotes. Otherwise both trees could come
    // out empty and the comparison would pass without checking anything.
    const char32_t* texts[] = {
        U"{\nk = 1\n}\n",                       // a group without a name
        U"G {\n=\n= 5\n}\n",                    // an empty key; a key found after "="
        U"Ti\r\nles {\r\nk\r\nx = 1\r\n}\r\n",    // carriage returns inside names
        U"a = b {\nx\"{\"y = \"{}\", 2\n}\n",      // "=" in a group name, a quoted brace in a key
        U"G {\nk = 1,, \"x\"\ns = \"a\r,b\"\n}\n",  // empty pieces, a quote in a number entry
        U"A {\nB {\n}\nk = 1\nC {\nm = 2\n}\n}\n", // entries after sub-groups
    };
    for (const char32_t* t : texts) {
        TKVTFile a = parse(t);
        TKVTFile b = parse(a.toText());
        expectSameGroup(a._grupa, b._grupa, true, plat::toUtf8(t));
    }
}

// A name that cannot be written as it is changes the name only, never the tree around it.
TEST(KVTWrite, UnwritableNamesKeepTheTree) {
    TKVTFile a = parse(U"G {\na\"b = 1\nc\"d = 2\n}\n");  // odd quotes in both keys
    // Two entries show that the quote left open in the first key does not swallow the line after
    // it.
    ASSERT_EQ(a.entriesIn(U"G"), 2);
    TKVTFile b = parse(a.toText());
    // The quote was replaced by "?" when written, so the value is now found under the changed
    // name.
    EXPECT_EQ(b.getFloat(U"G::a?b"), 1.f);
    EXPECT_EQ(b.getFloat(U"G::c?d"), 2.f);

    // U+0180 upper-cases to U+0243: the setter finds the entry the file already holds.
    TKVTFile c = parse(U"G {\n\u0243 = \"a\"\n}\n");
    c.setString(U"G::\u0180", U"x");
    // A count of 1 proves that the existing entry was changed and no second one added. Comparing
    // the names as they stand would have missed it, as the file holds U+0243 and the setter was
    // given U+0180.
    EXPECT_EQ(c.entriesIn(U"G"), 1);
    EXPECT_EQ(bytesOf(c.toText()), "G {\n\t? = \"x\"\n}\n\n");
}

// A first group whose name starts with the characters of a byte-order mark's bytes: the saved
// file is read again one byte per character, the name and the tree as they were.
TEST(KVTWrite, FirstNameLikeAByteOrderMarkReadsBackAsItIs) {
    const std::string dir = qmtest::makeTempDir("kvt-bom-");
    // Written one byte per character, the first three names begin with the UTF-8, UTF-16BE and
    // UTF-16LE marks. The last has just two of the three UTF-8 mark bytes.
    const std::u32string names[] = {U"\u00EF\u00BB\u00BFtiles", U"\u00FE\u00FFx", U"\u00FF\u00FE", U"\u00EF\u00BB"};
    for (const std::u32string& name : names) {
        SCOPED_TRACE(plat::toUtf8(name));
        TKVTFile f;
        f.setFloat(name + U"::k", 7);
        // The accented text in a later group shows that the whole file is read as Latin-1. Decoded
        // as UTF-8 or UTF-16, these bytes would give other characters.
        f.setString(U"second::s", U"\u00E9t\u00E9");
        const UString path = plat::fromUtf8(dir + "/f.dat");
        ASSERT_TRUE(f.save(path));
        TKVTFile back = loadKVTFile(path);
        ASSERT_EQ(back.groupsIn(U""), 2);
        // Compares the stored name itself, because a lookup by path ignores letter case and would
        // accept a name whose case had changed.
        EXPECT_EQ(back._grupa._listaGrup[0]->_id, name);
        EXPECT_EQ(back.getFloat(name + U"::k"), 7.f);
        EXPECT_EQ(back.getString(U"second::s"), U"\u00E9t\u00E9");
    }
    // Any other first name is written first, with nothing before it.
    TKVTFile plain;
    plain.setFloat(U"\u00EFx::k", 1);
    EXPECT_EQ(plain.toBytes(), "\xEFx {\n\tk = 1\n}\n\n");
    std::filesystem::remove_all(dir);
}

// Empty pieces are moved behind the others: "a,,b" gives a, b and then "", so an index does not
// match the position in the text. An empty piece after the last separator is dropped, which is why
// "a," gives one piece and "," gives a single empty one. Bracket marks are removed from a piece,
// but the quotes rozbijTekstQ respects stay in it.
TEST(KVTSplit, Table) {
    const SplitCase cases[] = {
        {U"a,,b", U",", U"", U"", false, {U"a", U"b", U""}},
        {U" a", U" ", U"", U"", false, {U"a", U""}},
        {U"a::b::c", U"::", U"", U"", false, {U"a", U"b", U"c"}},
        {U"a:b", U"::", U"", U"", false, {U"a:b"}},
        {U"x \"a b\" y", U" ", U"\"", U"\"", false, {U"x", U"a b", U"y"}},
        {U"(a,b),c", U",", U"(", U")", false, {U"a,b", U"c"}},
        {U"\"a,b\",c", U",", U"", U"", true, {U"\"a,b\"", U"c"}},
        {U"\"a,b\",c", U",", U"", U"", false, {U"\"a", U"b\"", U"c"}},
        {U"", U",", U"", U"", false, {}},
        {U",", U",", U"", U"", false, {U""}},
        {U"abc", U"", U"", U"", false, {U"abc"}},
        {U"a,", U",", U"", U"", false, {U"a"}},
        {U"a::", U"::", U"", U"", false, {U"a"}},
        {U"a:", U"::", U"", U"", false, {U"a:"}},
        {U"::a", U"::", U"", U"", false, {U"a", U""}},
        {U"\"a,\"", U",", U"", U"", true, {U"\"a,\""}},
        {U"1, 2,3", U",", U"", U"", true, {U"1", U" 2", U"3"}},
    };
    for (const auto& c : cases) {
        auto got = c.quoted ? rozbijTekstQ(c.text, c.sep, c.open, c.close)
                            : rozbijTekst(c.text, c.sep, c.open, c.close);
        EXPECT_EQ(got, c.out) << plat::toUtf8(c.text);
    }
}

TEST(KVTNames, UpperAndTrim) {
    // Some results leave Latin-1: U+00FF becomes U+0178 and U+00B5 becomes U+039C. Such a name can
    // match in memory and yet not be written as one byte.
    EXPECT_EQ(kvtUpper(U"abz\u00e9\u00ff\u00b5\u0142\u03b1\u0431"),
              U"ABZ\u00c9\u0178\u039c\u0141\u0391\u0411");
    // Neither character has a one-character capital, so both stay. Subtracting 0x20 across the
    // whole accented range would turn the division sign U+00F7 into the multiplication sign
    // U+00D7.
    EXPECT_EQ(kvtUpper(U"\u00f7\u00df"), U"\u00f7\u00df");
    // The whole simple mapping, as the layout reader uses it too.
    EXPECT_EQ(kvtUpper(U"\u0180\u01c6\u01c5\u0250\u1e01\u2c65\ua641\U00010428\u1f80"),
              U"\u0243\u01c4\u01c4\u2c6f\u1e00\u023a\ua640\U00010400\u1f88");
    EXPECT_EQ(kvtUpper(U"\u0180\u01c6"), plat::upper(U"\u0180\u01c6"));
    // Lookup must use this same mapping: the file has the capital forms, the path the small ones,
    // and both the group and the key have to match.
    EXPECT_EQ(parse(U"\u0243 {\n\u01c4 = 3\n}\n").getFloat(U"\u0180::\u01c6"), 3.f);
    // Trimming takes control characters such as U+0001 from the ends as well as blanks, and leaves
    // the blank inside the text alone.
    EXPECT_EQ(kvtTrim(U"\x01 \t a b \r\n"), U"a b");
}

// ---- hostile input -----------------------------------------------------------------------

TEST(KVTHostile, ManyQuotedBracesParseAsText) {
    // Each quoted brace used to open a phantom group; now it is plain text, in linear time.
    UString text = U"G {\n";
    // If quoted braces were counted, there would be 2001 opening ones against one closing one and
    // the whole text would be refused. The first, last and final plain entries are checked to show
    // that nothing was lost on the way.
    for (int i = 0; i < 2000; ++i) text += U"k" + plat::intToText(i) + U" = \"{\"\n";
    text += U"last = 1\n}\n";
    TKVTFile f = parse(text);
    EXPECT_EQ(f.getString(U"G::k0"), U"{");
    EXPECT_EQ(f.getString(U"G::k1999"), U"{");
    EXPECT_EQ(f.getFloat(U"G::last"), 1);
    EXPECT_TRUE(f._grupa.getGroup(U"G")->_listaGrup.empty());
}

// The braces balance here, so it is the depth that causes the refusal. With one call per level,
// 100000 levels could exhaust the stack, so the limit has to apply before any such descent.
TEST(KVTHostile, DeepNestingRefusedWithoutRecursion) {
    plat::headless::clearRecords();
    UString text;
    const int depth = 100000;
    text.reserve(depth * 4 + 8);
    for (int i = 0; i < depth; ++i) text += U"g{";
    text += U"\nk = 1\n";
    for (int i = 0; i < depth; ++i) text += U"}";
    TKVTFile f = parse(text);
    EXPECT_TRUE(f._grupa._listaGrup.empty());
    ASSERT_FALSE(plat::headless::printedLines().empty());
    // rfind with position 0 tests for a prefix, so just the common start of the message is fixed
    // and its wording may change.
    EXPECT_EQ(plat::toUtf8(plat::headless::printedLines().back()).rfind("Napotkano problem : ", 0), 0u);

    // The deepest accepted nesting still reads.
    UString ok;
    UString path;
    // Builds exactly KVT_MAX_DEPTH nested groups and the matching path. The limit itself is
    // therefore still accepted, and a change of the constant is followed automatically.
    for (int i = 0; i < KVT_MAX_DEPTH; ++i) {
        ok += U"g{";
        path += U"g::";
    }
    ok += U"\nk = 1\n";
    for (int i = 0; i < KVT_MAX_DEPTH; ++i) ok += U"}";
    EXPECT_EQ(parse(ok).getFloat(path + U"k"), 1);
}

// One brace of each kind passes the balance check, but the order is wrong: the closing one comes
// first and ends the root, so G after it is not read.
TEST(KVTHostile, StrayClosingBraceEndsRootScan) {
    TKVTFile f = parse(U"}\nG {\nk = 1\n");
    EXPECT_TRUE(f._grupa._listaGrup.empty());
    EXPECT_EQ(f.getFloat(U"G::k"), 0);
}

// Converting a float outside the int range, or NaN, to int is undefined in C++, so the limits must
// be applied first. A count runs from 0 to the given maximum, here 100000 by default, and drops
// the fraction: 3.9 gives 3. getInt also allows negatives and stops at the int limits; 1e99
// exceeds even the float range.
TEST(KVTHostile, CountsSaturate) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(kvtCount(1e30f), 100000);
    EXPECT_EQ(kvtCount(nan), 0);
    EXPECT_EQ(kvtCount(-inf), 0);
    EXPECT_EQ(kvtCount(inf, 50), 50);
    EXPECT_EQ(kvtCount(3.9f), 3);
    TKVTFile f = parse(U"G {\nk = 1e30, -1e30, 1e99\n}\n");
    EXPECT_EQ(f.getInt(U"G::k", 0), std::numeric_limits<int>::max());
    EXPECT_EQ(f.getInt(U"G::k", 1), std::numeric_limits<int>::min());
    EXPECT_EQ(f.getInt(U"G::k", 2), std::numeric_limits<int>::max());
}

// The tree stays completely empty, so the depth is judged before the first group is made. A
// refusal halfway down would leave a chain of empty groups behind.
TEST(KVTHostile, SetterPathDeeperThanTheReaderTakesIgnored) {
    TKVTFile f;
    UString path;
    for (int i = 0; i < 100000; ++i) path += U"g::";
    f.setString(path + U"k", U"x");
    f.setFloat(path + U"k", 1);
    EXPECT_TRUE(f._grupa._listaGrup.empty());
}

TEST(KVTHostile, SetterIndexOutOfRangeIgnored) {
    TKVTFile f;
    f.setString(U"G::k", U"x", -1);
    // Filling the gap up to this index would take about a billion empty values. The index is
    // refused, though the group and the entry have been created by then, as the checks below show.
    f.setString(U"G::k", U"x", 1 << 30);
    TKVTGroup* g = f._grupa.getGroup(U"G");
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->getEntry(U"k")->_value.empty());
    EXPECT_EQ(f.getString(U"G::k", -5), U"");
}

}  // namespace
