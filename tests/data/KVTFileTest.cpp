// Key/group files: reader cases, writer bytes, splitters, encodings and hostile input.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <limits>

#include "framework/TKVTFile.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "support/TestEnv.h"

namespace {

std::string bytesOf(const UString& s) { return plat::toLatin1(s); }

TKVTFile parse(const std::u32string& text) {
    TKVTFile f;
    f.loadFromText(text);
    return f;
}

std::string writeAndRead(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string readBytes(const std::string& path) {
    auto b = plat::loadBytes(plat::fromUtf8(path));
    return b ? *b : std::string("<missing>");
}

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
    EXPECT_EQ(plat::toUtf8(f.getString(c.path, c.index)), plat::toUtf8(c.str)) << c.name;
    EXPECT_FLOAT_EQ(f.getFloat(c.path, c.index), c.num) << c.name;
}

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
        std::string s;
        for (const char* p = i.param.name; *p; ++p)
            s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return s;
    });

TEST(KVTRead, NumberAndStringTypes) {
    TKVTFile f = parse(U"G {\na = -4\nb = .5\nc = \"x\"\nd = 7\n}\n");
    TKVTGroup* g = f._grupa.getGroup(U"g");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(f._grupa._id, U"MAINGROUP");
    EXPECT_EQ(g->getEntry(U"a")->_type, _KVT_number);
    EXPECT_EQ(g->getEntry(U"b")->_type, _KVT_string);
    EXPECT_EQ(g->getEntry(U"c")->_type, _KVT_string);
    EXPECT_EQ(g->getEntry(U"d")->_type, _KVT_number);
    // Both duplicates exist; lookups take the first.
    TKVTFile dup = parse(U"G {\na = 1\nA = 2\n}\n");
    EXPECT_EQ(dup._grupa.getGroup(U"G")->_listaWpisow.size(), 2u);
}

TEST(KVTRead, PosCountsFromOpeningBraceToClosing) {
    TKVTFile f = parse(U"G {\nk = 1\n}\n");
    // "\nk = 1\n}" = 8 characters.
    EXPECT_EQ(f._grupa.getGroup(U"G")->_pos, 8);
}

TEST(KVTRead, BraceImbalanceMessageAndEmptyTree) {
    plat::headless::clearRecords();
    TKVTFile f = parse(U"a {\nb {\nc {\n\"}\"\n}\n}\n");
    EXPECT_TRUE(f._grupa._listaGrup.empty());
    ASSERT_FALSE(plat::headless::printedLines().empty());
    EXPECT_EQ(plat::toUtf8(plat::headless::printedLines().back()),
              "Napotkano problem : Blad nawiasow klamrowych! \"{\" - 3 \"}\" - 2");
}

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
    TKVTFile f;
    f.setFloat(U"Profiles::i", 2);
    f.setString(U"Profiles::ActProfile", U"66-79-66-");
    EXPECT_EQ(bytesOf(f.toText()), "Profiles {\n\ti = 2\n\tActProfile = \"66-79-66-\"\n}\n\n");
    std::string dir = qmtest::makeTempDir("kvt-w-");
    ASSERT_TRUE(f.save(plat::fromUtf8(dir + "/p.dat")));
    EXPECT_EQ(readBytes(dir + "/p.dat"), "Profiles {\n\ti = 2\n\tActProfile = \"66-79-66-\"\n}\n\n");
}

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

INSTANTIATE_TEST_SUITE_P(
    Cases, KVTWriteBytes,
    ::testing::Values(WriteCase{"string at index 2", [](TKVTFile& f) { f.setString(U"G::k", U"x", 2); },
                                "G {\n\tk = \"\", \"\", \"x\"\n}\n\n"},
                      WriteCase{"float on string entry keeps quotes",
                                [](TKVTFile& f) {
                                    f.setString(U"G::k", U"a");
                                    f.setFloat(U"G::k", 2);
                                },
                                "G {\n\tk = \"2.00000000\"\n}\n\n"},
                      WriteCase{"text on number entry writes 0",
                                [](TKVTFile& f) {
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
                                    f.setString(U"profile::name", U"Bob");
                                    f.setFloat(U"Profile::stars", 10);
                                },
                                "profile {\n\tname = \"Bob\"\n\tstars = 10\n}\n\n"},
                      WriteCase{"entries before sub-groups, nested tabs",
                                [](TKVTFile& f) {
                                    f.setFloat(U"a::b::x", 1);
                                    f.setFloat(U"a::y", 2);
                                    f.setFloat(U"c::z", 3);
                                },
                                "a {\n\ty = 2\n\tb {\n\t\tx = 1\n\t}\n\n}\n\nc {\n\tz = 3\n}\n\n"},
                      WriteCase{"group without entries", [](TKVTFile& f) { f.setFloat(U"a::b::x", 1); },
                                "a {\n\n\tb {\n\t\tx = 1\n\t}\n\n}\n\n"},
                      WriteCase{"root entries never written",
                                [](TKVTFile& f) {
                                    f.setFloat(U"top", 1);
                                    f.setFloat(U"G::k", 1);
                                },
                                "G {\n\tk = 1\n}\n\n"},
                      WriteCase{"unwritable characters stripped",
                                [](TKVTFile& f) { f.setString(U"G::k", U"a\"b{c}d=e\r\nf\u0141g,h\u00e9"); },
                                "G {\n\tk = \"abcdefg,h\xE9\"\n}\n\n"},
                      WriteCase{"raw number text is sanitised",
                                [](TKVTFile& f) {
                                    f.setFloat(U"G::k", 1);
                                    f.setString(U"G::k", U"1.5\n}\nX {\n,7");
                                },
                                "G {\n\tk = 1.5X 7\n}\n\n"}),
    [](const ::testing::TestParamInfo<WriteCase>& i) {
        std::string s;
        for (const char* p = i.param.name; *p; ++p)
            s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return s;
    });

TEST(KVTWrite, ParsedValuesWrittenInWriterForm) {
    TKVTFile f = parse(U"Tiles\n{\nk = 1, 2,  3\ns = .5\nq = \"a,b\", \"c\"\n}\n");
    EXPECT_EQ(bytesOf(f.toText()), "Tiles {\n\tk = 1, 2, 3\n\ts = \"\"\n\tq = \"a,b\", \"c\"\n}\n\n");
}

TEST(KVTWrite, LargeWholeNumberRoundsThroughFloat) {
    TKVTFile f;
    f.setFloat(U"G::k", 16777217.0f);
    TKVTFile back = parse(f.toText());
    EXPECT_EQ(back.getFloat(U"G::k"), 16777216.0f);
    EXPECT_EQ(bytesOf(f.toText()), "G {\n\tk = 16777216\n}\n\n");
}

TEST(KVTWrite, ReadBackGivesSameValues) {
    TKVTFile f;
    f.setString(U"A::s", U"hello, world");
    f.setFloat(U"A::n", 0.125f);
    f.setFloat(U"A::B::m", -7);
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
    bool quoted;
    std::vector<std::u32string> out;
};

// Number texts as the writer prints them: whole numbers bare (the writer's own "%#.9g" texts and
// other spellings alike), anything else as written.
TEST(KVTWrite, NumberTextsWrittenAsTheyRead) {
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
    };
    for (const auto& c : cases) {
        TKVTEntry e;
        e._type = _KVT_number;
        e._id = U"k";
        e._value = {c.text};
        EXPECT_EQ(plat::toUtf8(e.toTxt()), c.line) << plat::toUtf8(c.text);
    }
}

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
    EXPECT_EQ(kvtUpper(U"abz\u00e9\u00ff\u00b5\u0142\u03b1\u0431"),
              U"ABZ\u00c9\u0178\u039c\u0141\u0391\u0411");
    EXPECT_EQ(kvtUpper(U"\u00f7\u00df"), U"\u00f7\u00df");
    EXPECT_EQ(kvtTrim(U"\x01 \t a b \r\n"), U"a b");
}

// ---- hostile input -----------------------------------------------------------------------

TEST(KVTHostile, ManyQuotedBracesParseAsText) {
    // Each quoted brace used to open a phantom group; now it is plain text, in linear time.
    UString text = U"G {\n";
    for (int i = 0; i < 2000; ++i) text += U"k" + plat::intToText(i) + U" = \"{\"\n";
    text += U"last = 1\n}\n";
    TKVTFile f = parse(text);
    EXPECT_EQ(f.getString(U"G::k0"), U"{");
    EXPECT_EQ(f.getString(U"G::k1999"), U"{");
    EXPECT_EQ(f.getFloat(U"G::last"), 1);
    EXPECT_TRUE(f._grupa.getGroup(U"G")->_listaGrup.empty());
}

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
    EXPECT_EQ(plat::toUtf8(plat::headless::printedLines().back()).rfind("Napotkano problem : ", 0), 0u);

    // The deepest accepted nesting still reads.
    UString ok;
    UString path;
    for (int i = 0; i < KVT_MAX_DEPTH; ++i) {
        ok += U"g{";
        path += U"g::";
    }
    ok += U"\nk = 1\n";
    for (int i = 0; i < KVT_MAX_DEPTH; ++i) ok += U"}";
    EXPECT_EQ(parse(ok).getFloat(path + U"k"), 1);
}

TEST(KVTHostile, StrayClosingBraceEndsRootScan) {
    TKVTFile f = parse(U"}\nG {\nk = 1\n");
    EXPECT_TRUE(f._grupa._listaGrup.empty());
    EXPECT_EQ(f.getFloat(U"G::k"), 0);
}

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
    f.setString(U"G::k", U"x", 1 << 30);
    TKVTGroup* g = f._grupa.getGroup(U"G");
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->getEntry(U"k")->_value.empty());
    EXPECT_EQ(f.getString(U"G::k", -5), U"");
}

}  // namespace
