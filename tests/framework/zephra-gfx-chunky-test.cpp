#include <cstring>

#include "tests/support/gfx-fixture.h"

using G = ZephraGFX;

class ChunkyTest : public GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        Start(16, 16);
    }
};

TEST(ChunkyObjectRecord, InitAndFree) {
    ChunkyObject b;
    EXPECT_EQ(b.PixelData(), nullptr);
    ASSERT_TRUE(b.Init(10, 10, 15));
    EXPECT_EQ(b.ByteDepth(), 2);
    EXPECT_EQ(b.BitDepth(), 16);
    EXPECT_EQ(b.DataSize(), 200u);
    EXPECT_EQ(b.NeedsCookie(), 1u);
    b.CheckCookie();
    EXPECT_EQ(b.NeedsCookie(), 1u);  // zero-filled, and the key is 0
    ASSERT_TRUE(b.Init(3, 1, 32));
    EXPECT_EQ(b.DataSize(), 12u);
    EXPECT_FALSE(b.Init(0, 5, 8));
    EXPECT_EQ(b.PixelData(), nullptr);
    EXPECT_FALSE(b.Init(5, 5, 0));
    // An alpha plane always matches the buffer's pixels.
    ASSERT_TRUE(b.InitAlpha(4, 2));
    EXPECT_EQ(b.Width(), 4);
    EXPECT_EQ(b.AlphaSize(), 8u);
    EXPECT_FALSE(b.InitAlpha(5, 2));
    EXPECT_EQ(b.AlphaData(), nullptr);
}

TEST_F(ChunkyTest, TableOperations) {
    EXPECT_EQ(G::InitChunky(G::MaxChunkies, 2, 2, 8), 0);
    EXPECT_EQ(G::ValidChunky(3), 0u);
    EXPECT_EQ(G::ChunkyWidth(3), 0);
    EXPECT_EQ(G::UseChunky(3), 0);
    EXPECT_EQ(G::UsedChunky(), 0u);
    ASSERT_EQ(G::InitChunky(3, 4, 2, 16), 1);
    EXPECT_EQ(G::ChunkyBitDepth(3), 16);
    EXPECT_EQ(G::UseChunky(3), 1);
    G::FreeChunky(3);
    G::FreeChunky(3);  // an empty slot: nothing
    EXPECT_EQ(G::ValidChunky(3), 0u);
    G::FreeChunky(0);  // the render target stays
    EXPECT_EQ(G::ValidChunky(0), 1u);
    // A target id beyond the table falls back to slot 0.
    G::TargetChunkyID = G::MaxChunkies + 4;
    EXPECT_EQ(G::UsedChunky(), 0u);
    G::SetMaxChunkies(5);
    EXPECT_EQ(G::MaxChunkies, 500u);
}

TEST_F(ChunkyTest, ClearRows) {
    struct Case {
        u8 bits;
        u32 lines, cleared;
    };
    for (const Case c : {Case{8, 0, 3}, Case{8, 9, 3}, Case{8, 2, 2}, Case{16, 0, 3}, Case{16, 1, 1}}) {
        ASSERT_EQ(G::InitChunky(3, 4, 3, c.bits), 1);
        G::ClearChunky(3, ZepCol::FromPixel(0x0102), c.lines);
        const ChunkyObject& b = G::Chunky[3];
        const u32 rowBytes = 4 * b.ByteDepth();
        for (u32 i = 0; i < b.DataSize(); ++i) {
            const bool cleared = i / rowBytes < c.cleared;
            const u8 want = !cleared ? 0 : b.ByteDepth() == 1 ? 0x02 : ((const u8*)"\x02\x01")[i % 2];
            ASSERT_EQ(b.PixelData()[i], want) << int(c.bits) << " " << c.lines << " byte " << i;
        }
    }
}

// A picture with a margin of key pixels and a hotspot.
class GrabTest : public ChunkyTest {
protected:
    void SetUp() override {
        ChunkyTest::SetUp();
        ASSERT_EQ(G::InitChunky(3, 8, 6, 8), 1);
        u8* p = G::ChunkyAddress(3);
        for (u32 y = 2; y < 5; ++y)
            for (u32 x = 1; x < 6; ++x) p[y * 8 + x] = (u8)(10 * y + x);
        G::Chunky[3].CheckCookie();
        G::Chunky[3].SetOffsets(4, 3);
    }
    // The 8-bit picture drawn with its hotspot at (x, y) of a fresh 12 x 12 canvas.
    std::vector<u8> Draw(u32 id, s32 x, s32 y) {
        G::InitChunky(9, 12, 12, 8);
        const u32 saved = G::UsedChunky();
        G::UseChunky(9);
        G::Blit(id, x, y, 0, ZepCol(), 50);
        G::UseChunky(saved);
        return std::vector<u8>(G::ChunkyAddress(9), G::ChunkyAddress(9) + 144);
    }
};

TEST_F(GrabTest, TrimmedGrabIsDrawnWhereTheAreaWas) {
    ASSERT_EQ(G::GrabChunky(4, 3, 0, 0, 8, 6, 0, 10, ZepCol()), 1);
    EXPECT_EQ(G::ChunkyWidth(4), 5);
    EXPECT_EQ(G::ChunkyHeight(4), 3);
    EXPECT_EQ(G::Chunky[4].HotspotX(), -1);
    EXPECT_EQ(G::Chunky[4].HotspotY(), -2);
    // Drawn at the place of the area's corner, it covers the picture's pixels.
    G::Chunky[3].SetOffsets(0, 0);
    EXPECT_EQ(Draw(4, 2, 3), Draw(3, 2, 3));
    EXPECT_EQ(G::UsedChunky(), 0u);  // the target is restored
    // An area outside the picture is refused without flag 1, and a buffer is not cut into itself.
    EXPECT_EQ(G::GrabChunky(4, 3, 4, 0, 8, 6, 0, 10, ZepCol()), 0);
    EXPECT_EQ(G::GrabChunky(3, 3, 0, 0, 8, 6, 1, 10, ZepCol()), 0);
    EXPECT_EQ(G::ValidChunky(3), 1u);
    // With flag 1 the area is taken whole, also beyond the picture.
    ASSERT_EQ(G::GrabChunky(4, 3, 6, 4, 4, 4, 1, 10, ZepCol()), 1);
    EXPECT_EQ(G::ChunkyWidth(4), 4);
    EXPECT_EQ(G::ChunkyAddress(4)[0], 0);
}

TEST_F(GrabTest, CopyKeepsSizeAndDrawnPosition) {
    // Into a smaller slot: an exact copy, not a trimmed one.
    ASSERT_EQ(G::InitChunky(4, 2, 2, 8), 1);
    G::ChunkyCopy(3, 4, 0);
    EXPECT_EQ(G::ChunkyWidth(4), 8);
    EXPECT_EQ(G::ChunkyHeight(4), 6);
    EXPECT_EQ(std::memcmp(G::ChunkyAddress(4), G::ChunkyAddress(3), 48), 0);
    EXPECT_EQ(Draw(4, 6, 6), Draw(3, 6, 6));
    // Into a slot of the same layout: the rows asked for, byte for byte.
    ASSERT_EQ(G::InitChunky(5, 8, 6, 8), 1);
    G::ChunkyCopy(3, 5, 3);
    EXPECT_EQ(std::memcmp(G::ChunkyAddress(5), G::ChunkyAddress(3), 24), 0);
    EXPECT_EQ(G::ChunkyAddress(5)[3 * 8 + 1], 0);
    EXPECT_EQ(G::Chunky[5].HotspotX(), 4);
    G::ChunkyCopy(3, 3, 0);
    EXPECT_EQ(G::ValidChunky(3), 1u);
}

TEST_F(GrabTest, AlphaFromBrightnessAndFromEdges) {
    G::SetPaletteEntry(43, 255, 255, 255);
    G::SetPaletteEntry(21, 30, 0, 0);
    // Flag 4 on a fresh slot: an 8-bit plane read through the palette.
    ASSERT_EQ(G::GrabChunky(4, 3, 0, 0, 8, 6, 5, 10, ZepCol()), 1);
    ASSERT_NE(G::Chunky[4].AlphaData(), nullptr);
    EXPECT_EQ(G::Chunky[4].AlphaData()[4 * 8 + 3], 255);  // white: 765 / 2.9 is above 255
    EXPECT_EQ(G::Chunky[4].AlphaData()[2 * 8 + 1], 10);   // 30 / 2.9
    // Flag 8: key pixels transparent, the inside opaque, the rim in between.
    ASSERT_EQ(G::GrabChunky(5, 3, 0, 0, 8, 6, 9, 10, ZepCol()), 1);
    const u8* a = G::Chunky[5].AlphaData();
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a[3 * 8 + 3], 255);
    EXPECT_GT(a[2 * 8 + 1], 0);
    EXPECT_LT(a[2 * 8 + 1], 255);
    // Flag 16: the fringe takes on the colour, key pixels included.
    ASSERT_EQ(G::GrabChunky(6, 3, 0, 0, 8, 6, 16, 10, ZepCol::FromIndex(77)), 1);
    EXPECT_EQ(G::ChunkyAddress(6)[1 * 8 + 1], 77);
    EXPECT_GT(G::Chunky[6].AlphaData()[1 * 8 + 1], 0);
}

TEST(GrabAlpha16, WhiteIsOpaque) {
    ScopedHeadlessOS platform;
    HeadlessDisplay display;
    G::ResetDefaults();
    G::Display = &display;
    ASSERT_EQ(G::SetScreenMode(8, 8, 16, 1), 1);
    ASSERT_TRUE(G::GFXInit());
    ASSERT_EQ(G::InitChunky(3, 2, 1, 16), 1);
    ((u16*)G::ChunkyAddress(3))[0] = 0xFFFF;
    ((u16*)G::ChunkyAddress(3))[1] = MakePixel565(29, 29, 29);
    ASSERT_EQ(G::GrabChunky(4, 3, 0, 0, 2, 1, 5, 10, ZepCol()), 1);
    EXPECT_EQ(G::Chunky[4].AlphaData()[0], 255);
    EXPECT_EQ(G::Chunky[4].AlphaData()[1], 26);  // (24 + 28 + 24) / 2.9
    G::GFXShutDown();
    G::Display = nullptr;
    G::ResetDefaults();
}

TEST_F(ChunkyTest, TintShadesTheBufferItself) {
    for (u32 i = 0; i < 256; ++i) G::SetPaletteEntry(i, i, i, i);
    ASSERT_EQ(G::InitChunky(3, 2, 1, 8), 1);
    G::ChunkyAddress(3)[0] = 200;
    G::ChunkyAddress(3)[1] = 0;  // the key
    G::Chunky[3].CheckCookie();
    G::ChunkyTint(3, ZepCol::FromIndex(100), 50);
    EXPECT_EQ(G::ChunkyAddress(3)[0], 150);  // the mean of 100 and 200, from the mix table
    EXPECT_EQ(G::ChunkyAddress(3)[1], 0);
    EXPECT_EQ(G::UsedChunky(), 0u);
}
