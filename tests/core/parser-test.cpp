#include "core/parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// A scanner over an exactly sized copy of the text, without terminator, as a
// loaded file would be.
struct Scan {
    std::vector<char> Bytes;
    PARSER Parser;
    explicit Scan(const std::string& text, u32 skip = 0) : Bytes(text.begin(), text.end()) {
        Parser.Construct(Bytes.data() + skip, (u32)Bytes.size() - skip);
    }
    // Index of the position in the whole text.
    long At() const { return (const char*)Parser.Position() - Bytes.data(); }
};

}  // namespace

TEST(Parser, ByteClasses) {
    EXPECT_TRUE(PARSER::IsAlpha('A') && PARSER::IsAlpha('z') && PARSER::IsAlpha('_') && PARSER::IsAlpha(':'));
    EXPECT_TRUE(PARSER::IsAlpha(0xC1));  // its low seven bits are those of 'A'
    EXPECT_TRUE(PARSER::IsNum('0') && PARSER::IsNum('9') && !PARSER::IsNum('a'));
    EXPECT_TRUE(PARSER::IsWhite(' ') && PARSER::IsWhite('\t') && PARSER::IsWhite('(') && PARSER::IsWhite(1));
    for (char c : "!)-./\\;@[`{~\x7f"s + '\0') EXPECT_EQ(OstvaleCharType[(u8)c], 0) << (int)c;
}

TEST(Parser, ReadNum) {
    struct Case {
        std::string text;
        u32 skip;
        u32 found;
        s32 value;
        long at;  // position afterwards
    } cases[] = {
        {"  -12a", 0, 1, -12, 5},
        {"-a12", 0, 1, 12, 4},  // a letter between sign and digits: positive
        {"abc ", 0, 0, 77, 0},  // nothing found: value and position untouched
        {"-5", 0, 1, -5, 2},
        {"x-5", 2, 1, 5, 3},  // the '-' lies before the buffer
        {"2147483648", 0, 1, -2147483647 - 1, 10},
        {"4294967297", 0, 1, 1, 10},
        {"12", 0, 1, 12, 2},  // digits up to the very end
        {"a\0" "5"s, 0, 0, 77, 0},  // a NUL ends the search
    };
    for (const Case& c : cases) {
        Scan s(c.text, c.skip);
        s32 v = 77;
        EXPECT_EQ(s.Parser.ReadNum(v), c.found) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(s.At(), c.at) << c.text;
    }
}

TEST(Parser, ReadNumStopsAtBufferEnd) {
    Scan s("123");
    s.Parser.Construct(s.Bytes.data(), 2);
    s32 v = 0;
    EXPECT_EQ(s.Parser.ReadNum(v), 1u);
    EXPECT_EQ(v, 12);
    EXPECT_EQ(s.Parser.ReadNum(v), 0u);
}

TEST(Parser, Labels) {
    struct Case {
        std::string text;
        bool filename;
        u32 size;
        std::string out;
        long at;
    } cases[] = {
        {"!SET_UNIT 3", false, 64, "SET_UNIT", 9},
        {"  ab12:_x(", false, 64, "ab12:_x", 9},
        {"data\\mission\\m1.dat/x", false, 64, "data", 4},
        {"data\\mission\\m1.dat/x", true, 64, "data\\mission\\m1.dat", 19},  // '/' ends a file name
        {".\\abc.d", true, 64, "abc.d", 7},  // '.' and '\' only after the first byte
        {std::string(300, 'K') + " 5", false, 16, std::string(15, 'K'), 300},  // cut, passed in full
        {"EndOfBuffer", false, 64, "EndOfBuffer", 11},
    };
    for (const Case& c : cases) {
        Scan s(c.text);
        char out[64];
        u32 read = c.filename ? s.Parser.ReadFilename(out, c.size) : s.Parser.ReadLabel(out, c.size);
        EXPECT_EQ(read, 1u) << c.text;
        EXPECT_EQ(std::string(out), c.out) << c.text;
        EXPECT_EQ(s.At(), c.at) << c.text;
    }
    Scan none("!!  ;");
    char out[8] = "keep";
    EXPECT_EQ(none.Parser.ReadLabel(out, sizeof out), 0u);
    EXPECT_STREQ(out, "keep");
    EXPECT_EQ(none.At(), 0);
}

TEST(Parser, Lines) {
    struct Case {
        std::string text;
        u32 size;
        std::string out;
        long at;
    } cases[] = {
        {"  42 Baker Street\r\nnext", 64, "42 Baker Street", 17},
        {"- Baker\n", 64, "Baker", 7},
        {"Baker\0tail"s, 64, "Baker", 5},
        {"  Baker", 64, "Baker", 7},  // the line runs to the end of the buffer
        {"x" + std::string(1000, 'y') + "\r\n", 8, "xyyyyyy", 1001},
    };
    for (const Case& c : cases) {
        Scan s(c.text);
        char out[64];
        EXPECT_EQ(s.Parser.ReadLine(out, c.size), 1u) << c.text;
        EXPECT_EQ(std::string(out), c.out) << c.text;
        EXPECT_EQ(s.At(), c.at) << c.text;
    }
}

TEST(Parser, ReadFloat) {
    struct Case {
        std::string text;
        f32 value;
        long at;
    } cases[] = {{"3.25 ", 3.25f, 4}, {"-0.5", -0.5f, 4}, {"1.5e+003x", 1.5f, 8}, {"1.5e+0", 1.5f, 6}};
    for (const Case& c : cases) {
        Scan s(c.text);
        f32 f = 0;
        EXPECT_EQ(s.Parser.ReadFloat(f), 1u) << c.text;
        EXPECT_EQ(f, c.value) << c.text;
        EXPECT_EQ(s.At(), c.at) << c.text;
    }
}

TEST(Parser, MovesAndSearch) {
    Scan s("ab!cd WORD word\0zz"s);
    PARSER& p = s.Parser;
    EXPECT_EQ(p.NextChar('a'), p.Position());  // the current byte counts
    EXPECT_NE(p.NextChar('!'), nullptr);
    EXPECT_EQ(s.At(), 2);
    EXPECT_EQ(p.NextWhite(), (const u8*)s.Bytes.data() + 5);
    EXPECT_EQ(s.At(), 2);  // finding white does not move
    EXPECT_EQ(p.GotoString("word"), 1u);
    EXPECT_EQ(s.At(), 11);
    EXPECT_EQ(p.GotoString(""), 1u);
    EXPECT_EQ(s.At(), 11);
    EXPECT_EQ(p.GotoString("WORD"), 0u);  // exact case only, and only from the position
    EXPECT_EQ(p.GotoString("zz"), 0u);    // the text ends at its NUL
    EXPECT_EQ(p.NextChar('z'), nullptr);
    EXPECT_EQ(s.At(), 11);

    Scan end("ab");
    EXPECT_EQ(end.Parser.StepBackward(), 0u);
    EXPECT_EQ(end.Parser.StepForward(), 1u);
    EXPECT_EQ(end.Parser.StepForward(), 1u);
    EXPECT_EQ(end.Parser.StepForward(), 0u);  // one past the last byte is the end
    EXPECT_EQ(end.Parser.NextAlNum(), nullptr);
    EXPECT_EQ(end.Parser.StepBackward(), 1u);
    EXPECT_EQ(end.At(), 1);
}
