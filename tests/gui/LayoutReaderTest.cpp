// The layout file reader: tokens and blocks, value forms, every declaration kind, relative paths,
// text references and the messages.
#include <gtest/gtest.h>

#include <algorithm>

#include "GuiFixture.h"
#include "gui/TBelka.h"
#include "gui/TButton.h"
#include "gui/TPLXAnimation.h"
#include "gui/TText.h"
#include "gui/TTextEntry.h"
#include "gui/TWindow.h"
#include "platform/Files.h"

using namespace guitest;

namespace {

// Checks the layout reader at two depths. The token cases hand a string straight to the tokenizer
// and compare the blocks it returns, while the others load a whole layout through the GuiTest
// fixture and look at the objects, fonts and themes held by the container that comes back.
// Messages count as part of the result: boxes() is compared word for word and in order, so a
// reworded or extra message fails a test. Many cases fix what odd input gives, such as unquoted
// words, a quoted brace or a missing file.
struct TokenCase {
    const char* name;
    const char32_t* text;
    std::vector<std::vector<UString>> blocks;
};

class TokenTest : public ::testing::TestWithParam<TokenCase> {};

// Works on a bare TGui, with no file and no fixture, so a failure here points at the tokenizer and
// not at file reading or object building.
TEST_P(TokenTest, GroupsTokensIntoBlocks) {
    TGui g;
    const auto got = g.stworzListyTokenow(GetParam().text);
    std::vector<std::vector<UString>> v;
    // Each block is copied into a plain vector, so the whole nested result can be compared with
    // the table in one step.
    for (const auto& b : got) v.emplace_back(b.begin(), b.end());
    EXPECT_EQ(v, GetParam().blocks);
}

// A block keeps its opening brace but not the brace that closes it: "A a { } B b { K = V }" gives
// {A, a, {} and {B, b, {, K, =, V}. Closing braces of inner blocks are kept, since the reader of a
// bar needs them. A brace or equals sign counts as its own token when blanks stand around it, so
// "K=V" stays one token. Quotes join text across blanks but do not protect a brace, and an empty
// pair yields no token at all, which moves the following tokens one place forward.
INSTANTIATE_TEST_SUITE_P(
    Lexical, TokenTest,
    ::testing::Values(
        TokenCase{"simple",
                  U"BUTTON b { POSITION = \"10 20\" }",
                  {{U"BUTTON", U"b", U"{", U"POSITION", U"=", U"10 20"}}},
        TokenCase{
            "quotes_mid_token", U"T t { TXT = ab\"c d\"e }", {{U"T", U"t", U"{", U"TXT", U"=", U"abc de"}}},
        TokenCase{"quoted_blanks_trimmed",
                  U"T t { TXT = \"  word  \" }",
                  {{U"T", U"t", U"{", U"TXT", U"=", U"word"}}},
        TokenCase{"empty_quotes_dropped",
                  U"T t { TXT = \"\" K = V }",
                  {{U"T", U"t", U"{", U"TXT", U"=", U"K", U"=", U"V"}}},
        TokenCase{"crlf_and_tabs", U"T\tt\r\n{\r\n\tK = V\r\n}\r\n", {{U"T", U"t", U"{", U"K", U"=", U"V"}}},
        TokenCase{"glued_equals", U"T t { K=V }", {{U"T", U"t", U"{", U"K=V"}}},
        TokenCase{"last_token_untrimmed", U"T t { K = \"  v\"", {{U"T", U"t", U"{", U"K", U"=", U"  v"}}},
        TokenCase{"two_blocks",
                  U"A a { } B b { K = V }",
                  {{U"A", U"a", U"{"}, {U"B", U"b", U"{", U"K", U"=", U"V"}}},
        TokenCase{"nested_braces_kept",
                  U"BAR m { M n { K = V } X = Y }",
                  {{U"BAR", U"m", U"{", U"M", U"n", U"{", U"K", U"=", U"V", U"}", U"X", U"=", U"Y"}}},
        TokenCase{"quoted_brace_is_a_brace",
                  U"T t { TXT = \"}\" K = V }",
                  {{U"T", U"t", U"{", U"TXT", U"="}, {U"K", U"=", U"V", U"}"}}},
        TokenCase{"brace_glued_is_text", U"T t {K = V}", {{U"T", U"t", U"{K", U"=", U"V}"}}},
        TokenCase{"stray_close_at_depth_0", U"} A a { }", {{U"}", U"A", U"a", U"{", U"}"}}},
        TokenCase{"empty_text", U"", {}}),
    [](const auto& info) { return std::string(info.param.name); });

class LayoutTest : public GuiTest {};

// A missing file is not a null result: the caller gets an empty container and one message. The
// message carries the resolved path, so the expected text is built with realPath and not with the
// name passed in.
TEST_F(LayoutTest, MissingFileGivesEmptyContainerAndMessage) {
    auto g = loadGui(path("nothere/none.gui"));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->_listaObiektow.count(), 0);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0],
              U" >> BLAD! << : Plik : " + plat::realPath(path("nothere/none.gui")) + U" nie istenieje!");
}

// Loading a layout in "sub" prints that folder as the last line, yet the working folder afterwards
// equals the one noted before the load. Relative names used after a load would otherwise resolve
// in the wrong place.
TEST_F(LayoutTest, PrintsFolderAndRestoresWorkingFolder) {
    const UString before = plat::currentDir();
    layout("TEXT t { TXT = hi }", "sub/a.gui");
    EXPECT_EQ(plat::currentDir(), before);
    const auto& lines = plat::headless::printedLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), path("sub"));
}

// The same text is loaded with both line endings and the results compared with each other. A
// carriage return left on a token would show in the text, in the alignment word or in the width of
// 70, and might also raise a message.
TEST_F(LayoutTest, CrLfFileLoadsLikeLf) {
    auto a = layout("TEXT t\n{\n POSITION = \"5 6 70\"\n TXT = \"a b\"\n ALIGN = right\n}\n", "lf.gui");
    auto b = layout("TEXT t\r\n{\r\n POSITION = \"5 6 70\"\r\n TXT = \"a b\"\r\n ALIGN = right\r\n}\r\n",
                    "crlf.gui");
    auto ta = a->getItemAs<TText>(U"t"), tb = b->getItemAs<TText>(U"t");
    ASSERT_TRUE(ta && tb);
    EXPECT_EQ(ta->_txt, tb->_txt);
    EXPECT_EQ(ta->_align, tb->_align);
    EXPECT_EQ(ta->dim.w, tb->dim.w);
    EXPECT_TRUE(boxes().empty());
}

// Entries are read as key, equals sign, value. "TXT = two" is complete, so "words" becomes the
// next key and ALIGN stands where its equals sign would be; the message names that token. RIGHT is
// never applied and the alignment stays at its default of 1.
TEST_F(LayoutTest, UnquotedTwoWordsShiftTheBlock) {
    auto g = layout("TEXT t { TXT = two words ALIGN = RIGHT }");
    auto t = g->getItemAs<TText>(U"t");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->_txt, U"two");
    EXPECT_EQ(t->_align, 1);  // ALIGN was read as the value of "words"
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], U" >> BLAD! << : Nieprawidlowy wpis :ALIGN");
}

// The empty pair of quotes leaves no token, so the reader sees TXT = POSITION = "5 6". POSITION
// becomes the text, the position is never set and x stays 0, and the message names the leftover "5
// 6".
TEST_F(LayoutTest, EmptyQuotesTakeTheNextKeyAsValue) {
    auto g = layout("TEXT t { TXT = \"\" POSITION = \"5 6\" }");
    auto t = g->getItemAs<TText>(U"t");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->_txt, U"POSITION");
    EXPECT_EQ(t->dim.x, 0.f);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], U" >> BLAD! << : Nieprawidlowy wpis :5 6");
}

// The block of t ends at the quoted brace, so TXT has no value and the text stays empty. ALIGN =
// RIGHT already belongs to the next block, which is why t keeps alignment 1.
TEST_F(LayoutTest, QuotedBraceEndsTheBlock) {
    auto g = layout("TEXT t { TXT = \"}\" ALIGN = RIGHT }\nTEXT u { TXT = ok }");
    auto t = g->getItemAs<TText>(U"t");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->_txt, U"");
    EXPECT_EQ(t->_align, 1);
}

// The value is written into both VISIBLE and ACTIVE, and on is the number expected in both flags.
struct FlagCase {
    const char* value;
    int on;
};
class FlagTest : public GuiTest, public ::testing::WithParamInterface<FlagCase> {};

// VISIBLE lands in _v and ACTIVE in _a. Any other word turns the flag off without being refused,
// so "1" and "yes" give 0 just as FALSE does.
TEST_P(FlagTest, OnlyTrueInAnyCaseIsOn) {
    auto g = layout(std::string("TEXT t { VISIBLE = ") + GetParam().value + " ACTIVE = " + GetParam().value +
                    " }");
    auto t = g->getItem(U"t");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->_v, GetParam().on);
    EXPECT_EQ(t->_a, GetParam().on);
}
INSTANTIATE_TEST_SUITE_P(Flags, FlagTest,
                         ::testing::Values(FlagCase{"TRUE", 1}, FlagCase{"true", 1}, FlagCase{"TrUe", 1},
                                           FlagCase{"1", 0}, FlagCase{"FALSE", 0}, FlagCase{"yes", 0}));

// The value of POSITION and the x, y and wrap width it should give; 10000000 is the width of a
// text that declares none.
struct PosCase {
    const char* value;
    float x, y, w;
};
class TextPositionTest : public GuiTest, public ::testing::WithParamInterface<PosCase> {};

TEST_P(TextPositionTest, NumberListsAndWrapWidth) {
    auto g = layout(std::string("TEXT t { POSITION = \"") + GetParam().value + "\" }");
    auto t = g->getItemAs<TText>(U"t");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->dim.x, GetParam().x);
    EXPECT_EQ(t->dim.y, GetParam().y);
    EXPECT_EQ(t->dim.w, GetParam().w);
}
// The width is taken when there are exactly three pieces: "10 20 300" wraps at 300, while "10 20"
// and "1 2 3 4" both keep 10000000. A dollar sign starts a hexadecimal number and a percent sign a
// binary one, so "$10 %101" gives 16 and 5. Reading stops at the first character that is no digit,
// so "12abc" is 12 and "x7" is 0. A missing number is 0 as well, and a tab or other control blank
// before the digits makes that piece 0.
INSTANTIATE_TEST_SUITE_P(Numbers, TextPositionTest,
                         ::testing::Values(PosCase{"10 20", 10, 20, 10000000},
                                           PosCase{"10 20 300", 10, 20, 300},
                                           PosCase{"10  20", 10, 20, 0},  // two blanks: an empty third piece
                                           PosCase{"$10 %101", 16, 5, 10000000},
                                           PosCase{"-7 +8", -7, 8, 10000000},
                                           PosCase{"x7 12abc", 0, 12, 10000000}, PosCase{"5", 5, 0, 10000000},
                                           PosCase{"", 0, 0, 10000000}, PosCase{"1 2 3 4", 1, 2, 10000000},
                                           // Only blanks come before the digits of a piece.
                                           PosCase{"10 \t5", 10, 0, 10000000},
                                           PosCase{"10 \v5 \f6", 10, 0, 0}));

// Three texts cover an empty block, a full one and one with unusable values. None of them raises a
// message: an unknown alignment word silently leaves 1.
TEST_F(LayoutTest, TextKeysAndDefaults) {
    auto g = layout(
        "TEXT a { }\n"
        "TEXT b { POSITION = \"1 2 50\" TXT = hello RGB = \"10 20 30\" SHADOW = \"1 2 3\" ALIGN = \" Justify "
        "\" }\n"
        "TEXT c { ALIGN = sideways RGB = \"-1 0 0\" TXT = first TXT = second }\n");
    auto a = g->getItemAs<TText>(U"a");
    // Declared as "b" and looked up as "B", so this also shows that ids are matched without regard
    // to case.
    auto b = g->getItemAs<TText>(U"B");
    auto c = g->getItemAs<TText>(U"c");
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->_class, PLX_text);
    EXPECT_EQ(a->_align, 1);
    EXPECT_EQ(a->_txt, U"");
    EXPECT_EQ(a->_shadow, 0);
    EXPECT_EQ(a->rgb.r, 255);
    // The value " Justify " has blanks around it and mixed case, and still reads as 3.
    EXPECT_EQ(b->_align, 3);
    EXPECT_EQ(b->rgb.g, 20);
    EXPECT_EQ(b->_shadow, 1);
    // SHADOW sets the flag and the colour together; the colour is optional, so it is checked
    // before it is read.
    ASSERT_TRUE(b->shRGB.has_value());
    EXPECT_EQ(b->shRGB->b, 3);
    EXPECT_EQ(c->_align, 1);
    EXPECT_EQ(c->_txt, U"second");  // the later entry wins
    EXPECT_EQ(c->rgb.r, 255);       // no colour: drawn white
    EXPECT_TRUE(boxes().empty());
}

// A reference has the form [file|number]. Lines count from 1 and blank lines are not counted, so
// number 2 in "first, blank, second" is "second". Number 0, a number past the end and a reference
// with no number all give the same fixed text instead of an error box.
TEST_F(LayoutTest, TextReferencesResolveAgainstTheLayoutFolder) {
    writeFile("lay/texts.txt", "first\n\nsecond\n");
    auto g = layout(
        "TEXT a { TXT = [texts.txt|2] }\nTEXT b { TXT = [texts.txt|0] }\n"
        "TEXT c { TXT = [texts.txt|9] }\nTEXT d { TXT = [x] }\nTEXT e { TXT = [] }\n"
        "TEXT f { TXT = \"[texts.txt|\r2]\" }\nTEXT g { TXT = \"[texts.txt| 2]\" }",
        "lay/t.gui");
    EXPECT_EQ(g->getItemAs<TText>(U"a")->_txt, U"second");
    EXPECT_EQ(g->getItemAs<TText>(U"b")->_txt, U"(BEYOND TEXT ARRAY LENGTH!)");
    EXPECT_EQ(g->getItemAs<TText>(U"c")->_txt, U"(BEYOND TEXT ARRAY LENGTH!)");
    EXPECT_EQ(g->getItemAs<TText>(U"d")->_txt, U"(BEYOND TEXT ARRAY LENGTH!)");
    EXPECT_EQ(g->getItemAs<TText>(U"e")->_txt, U"(BEYOND TEXT ARRAY LENGTH!)");
    EXPECT_EQ(g->getItemAs<TText>(U"f")->_txt, U"(BEYOND TEXT ARRAY LENGTH!)");  // "\r2" reads 0
    EXPECT_EQ(g->getItemAs<TText>(U"g")->_txt, U"second");
    // Called directly, with no layout being loaded whose folder could complete a relative name, so
    // the file is named through path().
    EXPECT_EQ(TText::odczytajTekst(U"[" + path("lay/texts.txt") + U"|1]"), U"first");
}

// Covers a size given after the file, a second URL after a failed one, a URL that fails with no
// other and a missing URL.
TEST_F(LayoutTest, FontDeclarations) {
    const std::string sans = u8(kSans);
    auto g = layout("FONT big { URL = " + sans +
                    " SIZE = 30 }\n"
                    "FONT twice { URL = missing.ttf URL = " +
                    sans +
                    " }\n"
                    "FONT none { URL = missing.ttf }\n"
                    "FONT nourl { SIZE = 10 }\n"
                    "TEXT t { FONT = BIG }\nTEXT u { FONT = nope }\n");
    // Just "big" and "twice" are kept; a font whose file was never found leaves no entry behind.
    ASSERT_EQ(g->_fonts.size(), 2u);
    auto big = TPLXFont::getByID(U"big", g.get());
    ASSERT_TRUE(big && big->_font);
    plat::setFont(big->_font);
    // textHeight measures the font set last, so this height must be taken before the other font is
    // set below.
    const int hBig = plat::textHeight(U"A");
    plat::setFont(TPLXFont::getByID(U"twice", g.get())->_font);
    EXPECT_GT(hBig, plat::textHeight(U"A"));  // SIZE after URL still counts
    EXPECT_EQ(g->getItemAs<TText>(U"t")->_font, big->_font);
    EXPECT_EQ(g->getItemAs<TText>(U"u")->_font, nullptr);
    // In reading order: the first URL of "twice" fails but its second one loads; "none" reports
    // the missing file and then, at the end of its block, that it has no path; "nourl" reports the
    // path alone; the last message comes from text u.
    const std::vector<UString> want = {U" >> BLAD! << : Nie moge znalezc czcionki : missing.ttf",
                                       U" >> BLAD! << : Nie moge znalezc czcionki : missing.ttf",
                                       U" >> BLAD! << : Nie podano scierzki do czcionki.",
                                       U" >> BLAD! << : Nie podano scierzki do czcionki.",
                                       U" >> BLAD! << : Nie znaleziono czcionki : nope"};
    EXPECT_EQ(boxes(), want);
    // Fonts declared in a layout belong to its container, so the shared list stays empty.
    EXPECT_TRUE(TPLXFont::_fontsList.empty());
}

// The name f1 exists twice and neither counts: one font is in another container, which is kept
// alive during the second load, and the other is declared after the text that asks for it.
// Declarations take effect in file order, so a font has to stand above its users.
TEST_F(LayoutTest, FontLookedUpOnlyInItsOwnContainerAndOnlyBefore) {
    const std::string sans = u8(kSans);
    auto other = layout("FONT f1 { URL = " + sans + " }", "other.gui");
    auto g = layout("TEXT t { FONT = f1 }\nFONT f1 { URL = " + sans + " }\n");
    EXPECT_EQ(g->getItemAs<TText>(U"t")->_font, nullptr);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], U" >> BLAD! << : Nie znaleziono czcionki : f1");
}

// One button of each kind, with sizes that show how the strip is cut. The font and one of the
// buttons are both called f, so FONT = f must find the font and not the button.
TEST_F(LayoutTest, ButtonKindsAndMessages) {
    writePng("b/pic.png", solid(40, 20, rgba(255, 0, 0)));
    writePng("b/strip.png", solid(80, 20, rgba(0, 255, 0)));
    const std::string sans = u8(kSans);
    auto g = layout("FONT f { URL = " + sans +
                        " }\n"
                        "BUTTON s { POSITION = \"100 50\" GFX = pic.png }\n"
                        "BUTTON a { TYP = ANIM_BUTTON GFX = strip.png SCHEMAT = \"NORMAL 1 2 OVER 3 4\" }\n"
                        "BUTTON bl { TYP = BLEND_BUTTON GFX = strip.png }\n"
                        "BUTTON v { TYP = BLEND_BUTTON GFX = strip.png DIR = v }\n"
                        "BUTTON f { TYP = FSTEP_BUTTON GFX = strip.png DIR = v }\n"
                        "BUTTON t { TYP = TEXT_BUTTON TXT = Hi FONT = f RGB = \"-1 0 0\" OUTLINE = NONE }\n"
                        "BUTTON w { TYP = TEXT_SPEC_BUTTON1 TXT = Wave FONT = f OUTLINE = \"1 2 3\" }\n"
                        "BUTTON x { TYP = FSTEP_BLEND_BUTTON GFX = strip.png }\n"
                        "BUTTON bad { TYP = simple_button GFX = pic.png }\n",
                    "b/b.gui");
    // The id with the number expected in _typ; "s" gives no TYP and gets 0.
    const std::vector<std::pair<const char32_t*, int>> kinds = {{U"s", 0}, {U"a", 1}, {U"bl", 2}, {U"v", 2},
                                                                {U"f", 3}, {U"t", 4}, {U"w", 5},  {U"x", 6}};
    for (const auto& [id, typ] : kinds) {
        auto b = g->getItemAs<TButton>(id);
        ASSERT_TRUE(b) << u8(id);
        EXPECT_EQ(b->_typ, typ) << u8(id);
        EXPECT_EQ(b->_class, PLX_button);
    }
    // An unknown TYP drops the whole declaration after its message, and no button with default
    // values takes its place.
    EXPECT_EQ(g->getItem(U"bad"), nullptr);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], U" >> BLAD! << : Unknown button type : 'simple_button' !");
    auto s = g->getItemAs<TButton>(U"s");
    // The picture is 40 x 20, so the left edge is 100 - 20 = 80 and the bottom edge 50 + 10 = 60.
    EXPECT_EQ(s->dim.x1, 80.f);  // the picture, found in the layout's folder, is centred on (100, 50)
    EXPECT_EQ(s->dim.y2, 60.f);
    // The strip is 80 x 20: two cells side by side are 40 wide, two stacked cells are 10 high, and
    // four frames are 20 wide even though that button also says DIR = v.
    EXPECT_EQ(g->getItemAs<TButton>(U"bl")->dim.w, 40.f);  // two cells side by side
    EXPECT_EQ(g->getItemAs<TButton>(U"v")->dim.h, 10.f);   // stacked
    EXPECT_EQ(g->getItemAs<TButton>(U"f")->dim.w, 20.f);   // four frames always side by side
    auto t = g->getItemAs<TButton>(U"t");
    // NONE removes the outline altogether, which differs from an outline in some colour; hence the
    // optional.
    EXPECT_FALSE(t->outLine.has_value());
    EXPECT_EQ(t->rgb.r, 255);
    EXPECT_EQ(g->getItemAs<TButton>(U"w")->outLine->g, 2);
    // The scheme lists pictures 1 and 2 for NORMAL and 3 and 4 for OVER, four in all.
    EXPECT_EQ(g->getItemAs<TButton>(U"a")->frames, 4);
}

// For this kind VISIBLE = FALSE clears _a and ACTIVE = FALSE clears _v, the reverse of what
// FlagTest expects of a text. WIDTH limits the number of characters; the width in pixels is the
// third number of POSITION. Without these keys the entry is 300 wide and takes 25 characters.
TEST_F(LayoutTest, TextEntryFlagsAreCrossed) {
    auto g = layout(
        "TEXTENTRY e { VISIBLE = FALSE }\nTEXTENTRY f { ACTIVE = FALSE POSITION = \"3 4 120\" WIDTH = 7 }\n"
        "TEXTENTRY d { }");
    auto e = g->getItemAs<TTextEntry>(U"e");
    auto f = g->getItemAs<TTextEntry>(U"f");
    auto d = g->getItemAs<TTextEntry>(U"d");
    ASSERT_TRUE(e && f && d);
    EXPECT_EQ(e->_v, 1);
    EXPECT_EQ(e->_a, 0);
    EXPECT_EQ(f->_v, 0);
    EXPECT_EQ(f->_a, 1);
    EXPECT_EQ(f->dim.w, 120.f);
    EXPECT_EQ(f->_maxZnakow, 7);
    EXPECT_EQ(d->dim.w, 300.f);
    EXPECT_EQ(d->_maxZnakow, 25);
    EXPECT_EQ(d->_class, PLX_textEntry);
}

// The order of the declarations matters. The first window comes before any theme, so it is kept
// without one and a message is shown; the windows after "blue" can fall back to it.
TEST_F(LayoutTest, ThemesWindowsAndBars) {
    writeTheme("th/theme.txt");
    auto g = layout(
        "WINDOW early { POSITION = \"1 2 3 4\" }\n"
        "THEME nourl { FILE = x }\n"
        "THEME blue { URL = theme.txt URL = other.txt }\n"
        "WINDOW w { POSITION = \"10 20 300 200\" THEME = BLUE }\n"
        "WINDOW u { THEME = unknown }\n"
        "BAR b { POSITION = \"0 0\" WIDTH = 800 TEMAT = blue M m { TITLE = File } }\n",
        "th/w.gui");
    const std::vector<UString> want = {U" >> BLAD! << : No theme for window object!",
                                       U" >> BLAD! << : No path for theme file!"};
    EXPECT_EQ(boxes(), want);
    // The theme without a URL is not kept, and the second URL in "blue" does not add another
    // theme.
    ASSERT_EQ(g->_themes.size(), 1u);
    EXPECT_EQ(g->_themes[0]->id, U"BLUE");
    EXPECT_EQ(TTheme::_theme, g->_themes[0]);
    ASSERT_EQ(PLX_ThemesList.size(), 1u);
    EXPECT_TRUE(g->_themes[0]->oknoImg[8]);  // pictures found relative to the layout's folder
    auto w = g->getItemAs<TWindow>(U"w");
    ASSERT_TRUE(w);
    // The last two numbers of a window's POSITION are its size: 10 + 300 = 310 and 20 + 200 = 220.
    EXPECT_EQ(w->dim.x2, 310.f);
    EXPECT_EQ(w->dim.y2, 220.f);
    EXPECT_EQ(w->theme, g->_themes[0]);
    EXPECT_EQ(g->getItemAs<TWindow>(U"u")->theme, g->_themes[0]);  // unknown name: the current theme
    EXPECT_EQ(g->getItemAs<TWindow>(U"early")->theme, nullptr);
    auto b = g->getItemAs<TBelka>(U"b");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->dim.h, 24.f);
    ASSERT_EQ(b->_menusList.size(), 1u);
    EXPECT_EQ(b->_menusList[0]->title, U"File");
}

// An unknown kind and an unknown key are both passed over in silence, so the single message is
// about the bar. The bar is still added without a theme; together with the text that makes 2
// objects.
TEST_F(LayoutTest, BarWithoutAnyThemeAndUnknownKinds) {
    auto g = layout("BAR b { WIDTH = 100 }\nSPRITE s { X = 1 }\nTEXT t { COLOR = red }\n");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], U" >> BLAD! << : No theme asigned for bar object!");
    EXPECT_EQ(g->_listaObiektow.count(), 2);
}

// Inside a bar, two words and a brace open a menu, and the first word may be anything: menu, sub,
// deeper and x all work. A COMMAND holds id, title and an optional font, divided by bars.
TEST_F(LayoutTest, BarNestedDeclarationsToAnyDepth) {
    writeTheme("th/theme.txt");
    const std::string sans = u8(kSans);
    auto g = layout("FONT f { URL = " + sans +
                        " }\nTHEME t { URL = theme.txt }\n"
                        "BAR bar { FONT = f\n"
                        "  menu File { TITLE = \"File\" COMMAND = \"new|New game\" COMMAND = \"q|Quit|f\"\n"
                        "    sub More { TITLE = More COMMAND = \"a|Alpha\" deeper D { TITLE = Deep COMMAND = "
                        "\"z|Zed\" } }\n"
                        "  }\n"
                        "  x Edit { TITLE = Edit COMMAND = \"cut|Cut|nofont\" FONT = alsono }\n"
                        "}\n",
                    "th/bar.gui");
    auto b = g->getItemAs<TBelka>(U"bar");
    ASSERT_TRUE(b);
    ASSERT_EQ(b->_menusList.size(), 2u);
    auto file = b->_menusList[0];
    EXPECT_EQ(file->id, U"File");
    // Two commands and the submenu share one list in the order of the file, so the submenu is
    // found at index 2 and has to be cast to TMenu.
    ASSERT_EQ(file->_barTitles.size(), 3u);
    EXPECT_EQ(file->_barTitles[0]->id, U"new");
    EXPECT_EQ(file->_barTitles[0]->title, U"  New game");
    auto more = std::dynamic_pointer_cast<TMenu>(file->_barTitles[2]);
    ASSERT_TRUE(more);
    EXPECT_EQ(more->_first, 0);
    auto deep = std::dynamic_pointer_cast<TMenu>(more->_barTitles[1]);
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep->_barTitles[0]->id, U"z");
    // The path goes from menu to menu by id, divided by colons, and ignores case ("file" finds
    // "File").
    EXPECT_EQ(b->getBarTitle(U"file:More:D:z"), deep->_barTitles[0]);
    // A font missing in a command is reported with the whole entry, one missing in a FONT key with
    // just its name. Quit names the existing font f and stays silent.
    const std::vector<UString> want = {U" >> BLAD! << : Nie znaleziono czcionki : cut|Cut|nofont",
                                       U" >> BLAD! << : Nie znaleziono czcionki : alsono"};
    EXPECT_EQ(boxes(), want);
}

// The braces are balanced, so the tokenizer makes one block of the whole text and the limit has to
// act while the menus are read. Without a limit, 5000 levels would be 5000 nested steps. The bar
// itself survives.
TEST_F(LayoutTest, NestingTooDeepIsRefusedWithoutCrash) {
    std::string text = "BAR b { ";
    for (int i = 0; i < 5000; ++i) text += "m n { ";
    for (int i = 0; i < 5000; ++i) text += "} ";
    text += "}";
    auto g = layout(text);
    EXPECT_NE(g->getItem(U"b"), nullptr);
    const auto& out = plat::headless::printedLines();
    // Lines are matched by their beginning, because the same record also holds other output, such
    // as the printed folder. Thousands of levels lie past the limit, yet the message must not
    // repeat for each.
    const auto said = std::count_if(out.begin(), out.end(), [](const UString& l) {
        return l.find(U" >> BLAD! << : Za gleboko zagniezdzona deklaracja (najwyzej 32 poziomow)") == 0;
    });
    EXPECT_EQ(said, 1) << "the cap is named once on standard output";
}

// The scheme lists three frames, so the 30 pixel strip is cut into pictures 10 wide. ACTIVE = no
// turns the flag off like any word other than TRUE.
TEST_F(LayoutTest, AnimDeclaration) {
    writePng("a/strip.png", solid(30, 10, rgba(0, 0, 255)));
    auto g = layout(
        "ANIM an { POSITION = \"7 8\" GFX = strip.png SCHEMAT = \"[NORMAL 100 LOOP] 1 2 3\" ACTIVE = no }",
        "a/a.gui");
    auto a = g->getItemAs<TPLXAnimation>(U"an");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->dim.x, 7.f);
    EXPECT_EQ(a->allFrames, 3);
    EXPECT_EQ(plat::imageWidth(a->gfx), 10);
    EXPECT_EQ(a->_a, 0);
    EXPECT_EQ(a->_class, PLX_anim);
    EXPECT_TRUE(boxes().empty());
}

}  // namespace
