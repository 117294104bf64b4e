/*
 * Checks the colour side of the graphics layer: packing pixels, describing display formats,
 * publishing the palette, finding nearest colours and blending. Entries are set in a working
 * table, and ShowPalette compares them with the last published ones and refreshes the lookup that
 * frames are converted through. The format, palette and blend settings are static, so the tests
 * without a fixture reset them by hand. Expected colours are worked out from the bit widths and
 * weights.
 */
#include "tests/support/gfx-fixture.h"

using G = ZephraGFX;

TEST(PixelPackers, KnownValues) {
    EXPECT_EQ(MakePixel565(255, 255, 255), 0xFFFF);
    // The PC variants swap the two bytes: red is 0xF800 in 5-6-5 and becomes 0x00F8.
    EXPECT_EQ(MakePixel565PC(255, 0, 0), 0x00F8);
    EXPECT_EQ(MakePixel555(255, 255, 255), 0x7FFF);
    EXPECT_EQ(MakePixel555PC(0, 0, 255), 0x1F00);
    EXPECT_EQ(Make32BitFrom565(0xFFFF), 0xF8FCF8u);
    EXPECT_EQ(Make32BitFrom555(0x7FFF), 0xF8F8F8u);
    // Packing drops the low bits: 0x12 keeps its top five and returns as 0x10, 0x34 keeps six and
    // is unchanged, 0x56 returns as 0x50.
    EXPECT_EQ(Make32BitFrom565(MakePixel565(0x12, 0x34, 0x56)), 0x103450u);
}

// Runs through all 65536 values. Unpacking fills the low bits with zeros, so packing again must
// lose nothing.
TEST(PixelPackers, EveryPixelSurvivesUnpackingAndPacking) {
    for (u32 p = 0; p < 0x10000; ++p) {
        u8 r, g, b;
        GetRGBFrom565((u16)p, r, g, b);
        ASSERT_EQ(MakePixel565(r, g, b), p);
        ASSERT_EQ(Make32BitFrom565((u16)p), ((u32)r << 16) | ((u32)g << 8) | b);
        GetRGBFrom565PC((u16)p, r, g, b);
        ASSERT_EQ(MakePixel565PC(r, g, b), p);
        // 5-5-5 has no use for the top bit, so values from 0x8000 up could not come back
        // unchanged.
        if (p < 0x8000) {
            GetRGBFrom555((u16)p, r, g, b);
            ASSERT_EQ(MakePixel555(r, g, b), p);
            ASSERT_EQ(Make32BitFrom555((u16)p), ((u32)r << 16) | ((u32)g << 8) | b);
        }
    }
}

TEST(PixelFormat, EveryCode) {
    struct Case {
        u8 code, bits, red, green, swapped;
        u16 mask;
        u16 white;  // Make16BitPixel(255, 255, 255)
    };
    // The mask serves halving a pixel by one shift, where the lowest bit of a field slides into
    // the top of its neighbour. 0x7BEF clears those top bits for 5-6-5 and 0x3DEF for 5-5-5.
    const Case cases[] = {{0, 8, 3, 3, 0, 0x7BEF, 0xFFFF},   {1, 16, 5, 5, 0, 0x3DEF, 0x7FFF},
                          {2, 16, 5, 5, 0, 0x7BEF, 0xFFFF},  {3, 16, 5, 5, 1, 0, 0xFF7F},
                          {4, 16, 5, 5, 1, 0x7BEF, 0xFFFF},  {5, 16, 5, 6, 0, 0x7BEF, 0xFFFF},
                          {6, 16, 5, 6, 0, 0x7BEF, 0xFFFF},  {7, 16, 5, 6, 1, 0, 0xFFFF},
                          {8, 16, 5, 6, 1, 0x7BEF, 0xFFFF},  {9, 24, 8, 8, 0, 0x7BEF, 0xFFFF},
                          {10, 24, 8, 8, 0, 0x7BEF, 0xFFFF}, {11, 32, 8, 8, 0, 0x7BEF, 0xFFFF},
                          {12, 32, 8, 8, 0, 0x7BEF, 0xFFFF}, {13, 32, 8, 8, 0, 0x7BEF, 0xFFFF}};
    for (const Case& c : cases) {
        G::SetPixelFormat(c.code);
        EXPECT_EQ(G::SystemBitDepth, c.bits) << int(c.code);
        EXPECT_EQ(G::SystemByteDepth, c.bits / 8) << int(c.code);
        EXPECT_EQ(G::SystemRedBits, c.red) << int(c.code);
        EXPECT_EQ(G::SystemGreenBits, c.green) << int(c.code);
        EXPECT_EQ(G::SystemFlippedVideoRam, c.swapped) << int(c.code);
        EXPECT_EQ(G::TransparentMask16, c.mask) << int(c.code);
        EXPECT_EQ(G::Make16BitPixel(255, 255, 255), c.white) << int(c.code);
        EXPECT_EQ(G::SystemPixelFormat, c.code);
    }
    // An unknown code keeps the depth and bits of the last one and packs 5-6-5.
    G::SetPixelFormat(ZEPPIX_RGB15);
    G::SetPixelFormat(200);
    EXPECT_EQ(G::SystemBitDepth, 16);
    EXPECT_EQ(G::SystemGreenBits, 5);
    EXPECT_EQ(G::Make16BitPixel(0, 255, 0), 0x07E0);
    EXPECT_EQ(G::TransparentMask16, 0x7BEF);
    // The second form takes bit counts for the channels and the pixel and finds the matching code.
    G::SetPixelFormat(8, 8, 8, 32);
    EXPECT_EQ(G::SystemPixelFormat, ZEPPIX_ARGB32);
    G::SetPixelFormat(5, 5, 5, 16);
    EXPECT_EQ(G::SystemPixelFormat, ZEPPIX_RGB15);
    G::ResetDefaults();
}

class PaletteTest : public GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        Start(16, 8);
    }
    // Reads the lookup as packed 32-bit pixels, which holds for the fixture's 32-bit display.
    static u32 Lookup(u8 i) { return ((const u32*)G::PalLookup)[i]; }
};

TEST_F(PaletteTest, EntriesAreScaledByBrightnessAndLimited) {
    G::SetPaletteEntry(1, 300, 0, 255);
    EXPECT_EQ(G::PaletteEntryRed(1), 255);
    EXPECT_EQ(G::PaletteEntryBlue(1), 255);
    G::SetBrightnessLevel(0.5f);
    EXPECT_EQ(G::PaletteEntryRed(1), 255);  // entries already set keep their values
    G::SetPaletteEntry(2, 201, 100, 3);
    G::SetPaletteEntryGreen(3, 255);
    // Scaling cuts the fraction off: 201 * 0.5 gives 100, 3 gives 1 and 255 gives 127.
    EXPECT_EQ(G::PaletteEntry(2)->red, 100);
    EXPECT_EQ(G::PaletteEntryGreen(2), 50);
    EXPECT_EQ(G::PaletteEntryBlue(2), 1);
    EXPECT_EQ(G::PaletteEntryGreen(3), 127);
    G::SetPaletteEntry(256, 1, 1, 1);  // beyond the palette: ignored
}

TEST_F(PaletteTest, ShowPublishesOnlyChanges) {
    G::SetPaletteEntry(4, 10, 20, 30);
    // Cleared by hand so that the next check shows ShowPalette setting it. The flag makes the
    // coming frame convert without comparing.
    G::ForceNoDirty = 0;
    G::ShowPalette(false);
    EXPECT_EQ(Lookup(4), 0x0A141Eu);
    EXPECT_EQ(G::ForceNoDirty, 1u);
    // Nothing changed: the lookup is not touched and the next frame may compare.
    G::ForceNoDirty = 0;
    ((u32*)G::PalLookup)[4] = 0;
    G::ShowPalette(false);
    EXPECT_EQ(Lookup(4), 0u);
    EXPECT_EQ(G::ForceNoDirty, 0u);
    // Forced: every entry counts as changed.
    G::ShowPalette(true);
    EXPECT_EQ(Lookup(4), 0x0A141Eu);
    EXPECT_EQ(G::ForceNoDirty, 1u);
    // While inactive the change waits for the next call.
    G::GFXDeActivate();
    G::SetPaletteEntry(4, 1, 1, 1);
    G::ShowPalette(false);
    // CheckTable holds what was last published. It keeps 10 while inactive, so the difference is
    // still found after activation.
    EXPECT_EQ(G::CheckTable[4].red, 10);
    G::GFXActivate();
    G::ShowPalette(false);
    EXPECT_EQ(Lookup(4), 0x010101u);
}

TEST_F(PaletteTest, NearestColour) {
    for (u32 i = 0; i < 256; ++i) G::SetPaletteEntry(i, 200, 200, 200);
    G::SetPaletteEntry(7, 10, 10, 10);
    G::SetPaletteEntry(9, 10, 10, 10);
    G::SetPaletteEntry(20, 250, 250, 250);
    // Distance is the sum of squared channel differences. Entries 7 and 9 are both 4 + 1 + 0 = 5
    // away, and the first one found wins.
    EXPECT_EQ(G::Make8BitPixel(12, 9, 10, 0), 7);  // equal entries: the lower index
    EXPECT_EQ(G::Make8BitPixel(255, 255, 255, 2), 20);
    // Through the cube: one cell for 248..255.
    EXPECT_EQ(G::Make8BitPixel(255, 255, 255, 1), G::Make8BitPixel(248, 248, 248, 1));
    EXPECT_NE(G::CloseTable, nullptr);
    G::ShowPalette(false);
    EXPECT_EQ(G::CloseTable, nullptr);  // a publication discards the cube
    EXPECT_EQ(G::Colour(12, 9, 10, 2).Value, 7);  // the high byte stays 0 at depth 8
    // The fixed colours are looked up again at each publication, so black is the darkest entry
    // here, not index 0.
    EXPECT_EQ(G::COLOUR_BLACK.Index(), 7);
    EXPECT_EQ(G::COLOUR_WHITE.Index(), 20);
    EXPECT_EQ(G::PaletteDifference(G::PaletteEntry(7), G::PaletteEntry(20)), 3u * 240 * 240);
    EXPECT_EQ(G::Make32BitPixel(1, 2, 3), 0x010203u);
}

TEST_F(PaletteTest, ColourKeyAndComparison) {
    G::SetPaletteEntry(3, 0, 255, 0);
    G::ShowPalette(false);
    G::SetColourKey(0, 250, 0);
    // The key is stored as the nearest palette entry: (0, 250, 0) is 25 away from entry 3.
    EXPECT_EQ(G::GetColourKey().Index(), 3);
    ZepCol a = ZepCol::FromPixel(0x1203), b = ZepCol::FromPixel(0x3403);
    EXPECT_TRUE(a == b);  // at depth 8 only the index counts
    G::SetRenderDepth(16);
    EXPECT_TRUE(a != b);
    EXPECT_EQ(ZepCol(255, 0, 0, 0).Pixel(), 0xF800);
}

TEST_F(PaletteTest, ClearAndCopyStayWithinThePalette) {
    PalEntry pal[256];
    for (auto& p : pal) p.Set(1, 2, 3, 4);
    // 100 entries from 250 on would run past the end, so only 250 to 255 are cleared. The copy
    // below is cut to entries 254 and 255 in the same way.
    G::PaletteClear(pal, 250, 100);
    EXPECT_EQ(pal[249].red, 1);
    EXPECT_EQ(pal[255].red, 0);
    G::SetPaletteEntry(255, 9, 9, 9);
    pal[253].red = 5;
    G::PaletteCopy(pal, G::PalTable, 254, 0xFFFF);
    EXPECT_EQ(pal[255].red, 9);
    EXPECT_EQ(pal[253].red, 5);
    G::BackUpPalette();
    G::SetPaletteEntry(255, 0, 0, 0);
    G::RestorePalette();
    EXPECT_EQ(G::PaletteEntryRed(255), 9);
}

// The table has 256 rows of 256 indices, one for each pair, and without a file it is computed from
// the current palette. Swapping the pair must give the same mean.
TEST_F(PaletteTest, MixTableHoldsTheNearestMean) {
    RampPalette();
    G::LoadTransTable(nullptr, 2);
    ASSERT_NE(G::TransTable, nullptr);
    // The mean of entries 10 and 30 is (20, 235, 10): entry 20 exactly.
    EXPECT_EQ(G::TransTable[10 * 256 + 30], 20);
    EXPECT_EQ(G::TransTable[30 * 256 + 10], 20);
    EXPECT_EQ(G::TransTable[77 * 256 + 77], 77);
}

TEST(Blend16, ChoosesTheFamilyAndKeepsItsWeights) {
    G::ResetDefaults();
    G::SetPixelFormat(ZEPPIX_RGB16);
    const u16 grey = MakePixel565(128, 128, 128), white = 0xFFFF;
    // The percentage is the share the existing pixel keeps: 100 leaves it alone and 0 replaces it
    // by the colour.
    G::Prepare16BitBlend(white, 50);
    EXPECT_EQ(G::Do16BitTint(0), 0x7BEF);  // 50 %: mask and shift, unpacked never
    G::Prepare16BitBlend(white, 47);
    EXPECT_NE(G::Do16BitTint(0), 0x7BEF);
    // Other weights work in 64 steps: 47 % is cut to 30 steps for the pixel, which leaves 34 for
    // the colour.
    EXPECT_EQ(G::Do16BitTint(0), MakePixel565(248 * 34 >> 6, 252 * 34 >> 6, 248 * 34 >> 6));  // white unpacks to 248, 252, 248
    G::Prepare16BitBlend(white, 100);
    EXPECT_EQ(G::Do16BitTint(grey), grey);
    G::Prepare16BitBlend(white, 0);
    EXPECT_EQ(G::Do16BitTint(grey), MakePixel565(248, 252, 248));  // the colour
    G::SetPixelFormat(ZEPPIX_RGB16PC);
    G::Prepare16BitBlend(MakePixel565PC(255, 0, 0), 50);
    EXPECT_EQ(G::Do16BitTint(MakePixel565PC(0, 0, 0)), MakePixel565PC(124, 0, 0));  // byte-swapped: 64 steps
    // Raster blends skip equal pixels and, with a key, key pixels.
    G::SetPixelFormat(ZEPPIX_RGB16);
    G::Prepare16BitBlend(0, 50);
    // The pixel under the key stays 0, while white over black at 50 % gives 0x7BEF.
    u16 dst[3] = {0, 0, 0};
    const u16 src[3] = {0xFFFF, 0x1234, 0};
    G::Do16BitRasterBlend2Cookie(dst, src, 3, 0x1234);
    EXPECT_EQ(dst[0], 0x7BEF);
    EXPECT_EQ(dst[1], 0);
    G::ResetDefaults();
}
