#include <gtest/gtest.h>

#include "framework/zephra-gfx.h"
#include "tests/support/graphics-fixture.h"

namespace {

constexpr u16 Cell = 10, CellHeight = 12;
constexpr u8 Ink = 5, Paper = 0, Grey = 7;

// Width of the drawn shape of character c in the sheet.
s32 ShapeWidth(u8 c) { return 1 + c % 7; }

class Fonts : public GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        // Paper light grey, ink red, a mid grey; every other entry black.
        for (u32 i = 0; i < 256; ++i) ZephraGFX::SetPaletteEntry(i, 0, 0, 0);
        ZephraGFX::SetPaletteEntry(Paper, 200, 200, 200);
        ZephraGFX::SetPaletteEntry(Ink, 255, 0, 0);
        ZephraGFX::SetPaletteEntry(Grey, 100, 100, 100);
        ZephraGFX::ShowPalette(true);
        ZephraGFX::LoadTransTable(nullptr, 2);
        // A sheet of the characters '!' to '~', ten cells a row; each glyph a bar
        // two pixels in from the left of its cell and two down from its top.
        ASSERT_EQ(ZephraGFX::InitChunky(1, Cell * 10, CellHeight * 10, 8), 1);
        u8* sheet = ZephraGFX::ChunkyAddress(1);
        for (u32 c = '!'; c <= '~'; ++c) {
            const u32 i = c - '!', x0 = i % 10 * Cell + 2, y0 = i / 10 * CellHeight + 2;
            for (u32 y = 0; y < 8; ++y)
                for (s32 x = 0; x < ShapeWidth((u8)c); ++x) sheet[(y0 + y) * Cell * 10 + x0 + x] = Ink;
        }
        ASSERT_EQ(ZephraGFX::InitChunky(2, 64, 20, 8), 1);
        ZephraGFX::UseChunky(2);
    }
    void Grab() {
        ZephraGFX::GrabFont(1, 0, 0, Cell, CellHeight, 10, '!', '~', 0, 0, ZephraGFX::COLOUR_BLACK);
    }
    u8 At(s32 x, s32 y) { return ZephraGFX::ChunkyAddress(2)[y * 64 + x]; }
    // The columns of row y that hold the ink.
    std::vector<s32> InkColumns(s32 y) {
        std::vector<s32> out;
        for (s32 x = 0; x < 64; ++x)
            if (At(x, y) == Ink) out.push_back(x);
        return out;
    }
    std::vector<s32> Bar(s32 from, u8 c) {
        std::vector<s32> out;
        for (s32 x = 0; x < ShapeWidth(c); ++x) out.push_back(from + x);
        return out;
    }
};

}  // namespace

TEST_F(Fonts, AnUngrabbedFontMeasuresAndDrawsNothing) {
    EXPECT_EQ(ZephraGFX::FontHeight(), 0);
    EXPECT_EQ(ZephraGFX::FontWidth("AB", 0), 0);
    ZephraGFX::FontPrint(3, 4, "AB", 0, ZephraGFX::COLOUR_WHITE, 100);
    for (s32 y = 0; y < 20; ++y) EXPECT_TRUE(InkColumns(y).empty());
    ZephraGFX::UseFont(1);
    EXPECT_EQ(ZephraGFX::UsedFont, 0u);
}

TEST_F(Fonts, GlyphsAdvanceByTheirWidthAndKeepTheirPlaceInTheCell) {
    Grab();
    EXPECT_EQ(ZephraGFX::FontHeight(), CellHeight);
    EXPECT_EQ(ZephraGFX::FontWidth("A", 0), ShapeWidth('A') + 1);
    // A space lies below the first character: half the advance of 'A'; so does a
    // character above the last one grabbed.
    EXPECT_EQ(ZephraGFX::FontWidth(" ", 0), (ShapeWidth('A') + 1) / 2);
    EXPECT_EQ(ZephraGFX::FontWidth("\x7F", 0), (ShapeWidth('A') + 1) / 2);
    EXPECT_EQ(ZephraGFX::FontWidth("A B", 2), 24);
    ZephraGFX::FontPrint(3, 4, "AB", 0, ZephraGFX::COLOUR_WHITE, 100);
    std::vector<s32> want = Bar(3 + 2, 'A');
    for (s32 x : Bar(3 + ShapeWidth('A') + 1 + 2, 'B')) want.push_back(x);
    EXPECT_EQ(InkColumns(4 + 2), want);
    EXPECT_EQ(InkColumns(4 + 9), want);
    EXPECT_TRUE(InkColumns(4 + 10).empty());
}

TEST_F(Fonts, CentredTextStartsHalfItsWidthLeftOfX) {
    Grab();
    const u16 width = ZephraGFX::FontWidth("AB", 1);
    ZephraGFX::FontPrint(30, 0, "AB", 1, ZephraGFX::COLOUR_WHITE, 100);
    EXPECT_EQ(InkColumns(2).front(), 30 - width / 2 + 2);
    // Text centred left of the target's edge is clipped, not wrapped to the right.
    ZephraGFX::ClearChunky(2, ZephraGFX::COLOUR_ZERO, 0);
    ZephraGFX::FontPrint(2, 0, "AAAAAA", 1, ZephraGFX::COLOUR_WHITE, 100);
    EXPECT_LT(InkColumns(2).back(), 32);
}

TEST_F(Fonts, AShadowDarkensThePaperBelowAndRightOfTheGlyph) {
    Grab();
    // 'e' advances 5 pixels: one shadow copy, one pixel down and right.
    ASSERT_EQ(ZephraGFX::FontWidth("e", 0), 5);
    ZephraGFX::FontPrint(3, 4, "e", 4, ZephraGFX::COLOUR_WHITE, 100);
    const s32 right = 3 + 2 + ShapeWidth('e');
    EXPECT_EQ(At(right, 4 + 3), Grey);
    EXPECT_EQ(At(right - 1, 4 + 3), Ink);
    EXPECT_EQ(At(right, 4 + 2), Paper);
    EXPECT_EQ(At(right + 1, 4 + 3), Paper);
    // Flag 64 wins over flag 8: the glyph's area is shaded, not drawn.
    ZephraGFX::FontPrint(30, 4, "e", 64 | 8, ZephraGFX::COLOUR_BLACK, 50);
    EXPECT_EQ(At(30 + 2, 4 + 2), Grey);
}

TEST_F(Fonts, LongAndWideTextsMeasureAtMost65535AndPrintWithoutWrapping) {
    // Cells of width 0 give a fixed pitch of 65534.
    ZephraGFX::GrabFont(1, 0, 0, 0, CellHeight, 10, '!', '~', 0, 0, ZephraGFX::COLOUR_BLACK);
    EXPECT_EQ(ZephraGFX::FontWidth("A", 2), 65534);
    EXPECT_EQ(ZephraGFX::FontWidth("AB", 2), 0xFFFF);
    // 40000 steps of it go past any 32-bit position; nothing is drawn back into the target.
    const std::string text(40000, 'A');
    ZephraGFX::FontPrint(0, 0, text.c_str(), 2, ZephraGFX::COLOUR_WHITE, 100);
    for (s32 y = 0; y < 20; ++y) EXPECT_TRUE(InkColumns(y).empty());
    Grab();
    const std::string bars(20000, 'A');  // 4 pixels each
    EXPECT_EQ(ZephraGFX::FontWidth(bars.c_str(), 0), 0xFFFF);
}
