/*
 * Pins down the string helpers on plain char buffers: which characters they change, how they treat
 * a flag or a count, and where they cut when the target is too small. Most cases edit a local
 * array in place and compare the whole result. Capacities include the terminator throughout, so an
 * array of 8 holds 7 characters. Where the terminator or padding matters, the buffer is filled
 * with a pattern first, which shows the exact extent of the writes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/zephra-string.h"

namespace {

using S = ZephraString;

TEST(StringTest, CaseChangesAsciiOnly) {
    EXPECT_EQ(S::ToUpper('a'), 'A');
    EXPECT_EQ(S::ToUpper('z'), 'Z');
    // '{' directly follows 'z' and '@' directly precedes 'A', so these two catch a letter range
    // that is one too wide.
    EXPECT_EQ(S::ToUpper('{'), '{');
    EXPECT_EQ(S::ToLower('A'), 'a');
    EXPECT_EQ(S::ToLower('@'), '@');
    EXPECT_EQ(S::ToUpper(0xE4), 0xE4);
    EXPECT_EQ(S::ToLower(0xC4), 0xC4);
    char s[] = "MiXed 9 \xe4\xc4";
    S::StringToUpper(s);
    EXPECT_STREQ(s, "MIXED 9 \xe4\xc4");
    S::StringToLower(s);
    EXPECT_STREQ(s, "mixed 9 \xe4\xc4");
    S::StringToUpper(nullptr);
    S::StringToLower(nullptr);
}

TEST(StringTest, CompareAndSearchReadTheirFlagsDifferently) {
    struct Case {
        const char* s;
        const char* t;
        u32 exact;
        bool equal;
    };
    // StringCompare ignores case only for 0, so 2 compares exactly. StringSearch below is exact
    // only for 1, so 2 ignores case there.
    for (Case c : {Case{"Key", "KEY", 0, true}, Case{"Key", "KEY", 1, false}, Case{"Key", "KEY", 2, false},
                   Case{"ab", "abc", 0, false}, Case{"abc", "ab", 0, false}, Case{"", "", 1, true},
                   Case{"\xe4", "\xc4", 0, false}}) {
        EXPECT_EQ(S::StringCompare(c.s, c.t, c.exact), c.equal) << c.s << " / " << c.t << " " << c.exact;
    }

    const char* text = "Data/Gfx/Map";
    EXPECT_EQ(S::StringSearch(text, "", 1), text);
    EXPECT_EQ(S::StringSearch("", "a", 0), nullptr);
    EXPECT_EQ(S::StringSearch(text, ":", 1), nullptr);
    EXPECT_EQ(S::StringSearch(text, "gfx", 1), nullptr);
    EXPECT_EQ(S::StringSearch(text, "gfx", 0), text + 5);
    EXPECT_EQ(S::StringSearch(text, "gfx", 2), text + 5);  // only 1 is exact here
    EXPECT_EQ(S::StringSearch(text, "Map", 1), text + 9);   // a match may end with s
    EXPECT_EQ(S::StringSearch(text, "Maps", 1), nullptr);
    const char* repeat = "aaab";
    // The first attempt matches "aa" and then fails, and the search must restart one character
    // further on, not behind the part already matched.
    EXPECT_EQ(S::StringSearch(repeat, "aab", 1), repeat + 1);
}

TEST(StringTest, ReplaceEveryOccurrence) {
    char path[64] = "data\\gfx\\res\\guih.rx";
    EXPECT_TRUE(S::StringReplace(path, sizeof(path), "\\", "/"));
    EXPECT_STREQ(path, "data/gfx/res/guih.rx");

    // The scan continues after each replacement, so the new text is not rescanned.
    char grow[32] = "a-b-c";
    EXPECT_TRUE(S::StringReplace(grow, sizeof(grow), "-", "--"));
    EXPECT_STREQ(grow, "a--b--c");
    char shrink[32] = "xxxxx";
    // Pairs are taken from the left without overlap: xx, xx, and a single x that stays.
    EXPECT_TRUE(S::StringReplace(shrink, sizeof(shrink), "xx", "y"));
    EXPECT_STREQ(shrink, "yyx");
    char none[32] = "abc";
    // Finding nothing to replace also counts as success; false reports a result that does not fit.
    EXPECT_TRUE(S::StringReplace(none, sizeof(none), "abcd", ""));
    EXPECT_STREQ(none, "abc");
}

TEST(StringTest, ReplaceThatDoesNotFitLeavesTheString) {
    char s[8] = "a.b.c";
    EXPECT_FALSE(S::StringReplace(s, sizeof(s), ".", ":::"));  // would need 9 characters and the end
    EXPECT_STREQ(s, "a.b.c");
    EXPECT_TRUE(S::StringReplace(s, sizeof(s), ".", "::"));  // fills s exactly
    EXPECT_STREQ(s, "a::b::c");

    // The work area holds 10,000 bytes with the terminator, also for a larger s.
    std::string big(5000, '.');
    std::string buffer = big;
    buffer.resize(20000);
    // 5000 dots would become 10,000 characters, one too many with the terminator; 4999 become 9998
    // and fit.
    EXPECT_FALSE(S::StringReplace(buffer.data(), 20000, ".", "ab"));
    EXPECT_EQ(std::strlen(buffer.c_str()), 5000u);
    buffer[4999] = 0;
    EXPECT_TRUE(S::StringReplace(buffer.data(), 20000, ".", "ab"));
    EXPECT_EQ(std::strlen(buffer.c_str()), 9998u);
}

TEST(StringTest, LeftPartAndStripping) {
    char out[16];
    S::StringLeftPart("name=value", out, sizeof(out), '=');
    EXPECT_STREQ(out, "name");
    S::StringLeftPart("novalue", out, sizeof(out), '=');
    EXPECT_STREQ(out, "novalue");
    // A size of 5 leaves room for four characters and the terminator, so the copy ends before it
    // reaches the separator.
    S::StringLeftPart("longer name=v", out, 5, '=');
    EXPECT_STREQ(out, "long");

    struct Case {
        const char* in;
        u32 n;
        const char* left;
        const char* right;
    };
    for (Case c : {Case{"abcdef", 2, "cdef", "abcd"}, Case{"abcdef", 6, "", ""}, Case{"abc", 9, "", ""},
                   Case{"abc", 0, "abc", "abc"}, Case{"", 1, "", ""}}) {
        char s[16];
        // Both strip calls edit s in place, so it is filled again between them. A count at or
        // beyond the length gives an empty string.
        std::strcpy(s, c.in);
        S::StringStripLeft(s, c.n);
        EXPECT_STREQ(s, c.left) << c.in << " " << c.n;
        std::strcpy(s, c.in);
        S::StringStripRight(s, c.n);
        EXPECT_STREQ(s, c.right) << c.in << " " << c.n;
    }

    char s[32] = "  \t pad  ";
    S::StringStripLead(s, ' ');
    // Only the given character is removed, so the tab ends the run and the space behind it stays.
    EXPECT_STREQ(s, "\t pad  ");
    S::StringStripTrail(s, ' ');
    EXPECT_STREQ(s, "\t pad");
    char all[8] = "xxxx";
    S::StringStripLead(all, 'x');
    EXPECT_STREQ(all, "");

    // The literal is split because e is a hex digit and would be read as part of the \x1f escape.
    // The tab survives, the other characters below 0x20 go, and 0x7F and 0xE4 stay.
    char ctrl[32] = "a\tb\nc\rd\x01\x1f" "e\x7f\xe4";
    S::StringStripNonPrint(ctrl);
    EXPECT_STREQ(ctrl, "a\tbcde\x7f\xe4");
}

TEST(StringTest, PascalAndSixteenBitForms) {
    std::string longText(300, 'q');
    longText[254] = 'z';
    u8 pascal[300] = {};
    S::StringToPascal(pascal, longText.c_str());
    // The length is a single byte, so 300 characters are cut to 255. The z at index 254 of the
    // text lands at index 255, behind the length byte.
    EXPECT_EQ(pascal[0], 255);
    EXPECT_EQ(pascal[255], 'z');
    EXPECT_EQ(pascal[256], 0);  // nothing beyond the 255 characters
    S::StringToPascal(pascal, "");
    EXPECT_EQ(pascal[0], 0);

    u16 wide[8];
    // The fill shows where writing stops: one 16-bit zero follows the text, and the next element
    // keeps 0xAAAA.
    std::memset(wide, 0xAA, sizeof(wide));
    S::StringToUnicode(wide, "A\xe4z");
    EXPECT_EQ(wide[0], 'A');
    EXPECT_EQ(wide[1], 0xE4);
    EXPECT_EQ(wide[2], 'z');
    EXPECT_EQ(wide[3], 0);
    EXPECT_EQ(wide[4], 0xAAAA);

    char back[8];
    S::UnicodeToString(back, sizeof(back), wide);
    EXPECT_STREQ(back, "A\xe4z");
    // Only the low 8 bits count, also for the end.
    const u16 mixed[] = {0x0141, 0x2042, 0x0100, 0x0043};
    S::UnicodeToString(back, sizeof(back), mixed);
    EXPECT_STREQ(back, "AB");
    S::UnicodeToString(back, 2, wide);
    EXPECT_STREQ(back, "A");
}

TEST(StringTest, AttachAndInsertAreCutToTheCapacity) {
    char s[8] = "abc";
    S::StringAttach(s, sizeof(s), "de");
    EXPECT_STREQ(s, "abcde");
    S::StringAttach(s, sizeof(s), "fghij");
    EXPECT_STREQ(s, "abcdefg");

    char t[8] = "world";
    S::StringInsert(t, sizeof(t), "hi ");
    // The inserted text has priority: "hi world" has 8 characters, and the old text loses its last
    // one.
    EXPECT_STREQ(t, "hi worl");
    char u[16] = "tail";
    S::StringInsert(u, sizeof(u), "head-");
    EXPECT_STREQ(u, "head-tail");
    char v[4] = "ab";
    S::StringInsert(v, sizeof(v), "longer");
    EXPECT_STREQ(v, "lon");

    char empty[8] = "";
    S::StringInsert(empty, sizeof(empty), "x");
    // Inserting into an empty string leaves it empty.
    EXPECT_STREQ(empty, "");
    char keep[8] = "ab";
    S::StringInsert(keep, sizeof(keep), "");
    EXPECT_STREQ(keep, "ab");
}

TEST(StringTest, PrintIsCut) {
    char s[8];
    EXPECT_EQ(S::StringPrint(s, sizeof(s), "%d-%s", 42, "ab"), 5);
    EXPECT_STREQ(s, "42-ab");
    // The return value counts the characters stored, not the 10 that snprintf would report.
    EXPECT_EQ(S::StringPrint(s, sizeof(s), "%s", "0123456789"), 7);
    EXPECT_STREQ(s, "0123456");
    EXPECT_EQ(S::StringPrint(s, 0, "%s", "x"), 0);
    EXPECT_EQ(S::StringPrint(s, 1, "%s", "x"), 0);
    EXPECT_STREQ(s, "");
}

TEST(StringTest, ClearLengthAndCopies) {
    char s[8] = "abc";
    EXPECT_EQ(S::StringLength(s), 3u);
    S::StringClear(s);
    EXPECT_EQ(S::StringLength(s), 0u);

    char z[6];
    S::StringCopyZ(z, sizeof(z), "abc");
    EXPECT_STREQ(z, "abc");
    S::StringCopyZ(z, sizeof(z), "abcdefgh");
    EXPECT_STREQ(z, "abcde");

    char field[8];
    std::memset(field, '#', sizeof(field));
    S::StringCopy(field, "abcdef", 3);
    // StringCopy writes exactly the given count: a longer source gets no terminator, a shorter one
    // is padded with zeros, and a count of 0 writes nothing.
    EXPECT_EQ(std::string(field, 8), "abc#####");
    std::memset(field, '#', sizeof(field));
    S::StringCopy(field, "ab", 5);
    EXPECT_EQ(std::string(field, 8), std::string("ab\0\0\0###", 8));
    std::memset(field, '#', sizeof(field));
    S::StringCopy(field, "abc", 0);
    EXPECT_EQ(std::string(field, 8), "########");
}

}  // namespace
