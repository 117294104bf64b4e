#include <cstring>
#include <random>
#include <vector>

#include "framework/zephra-mem.h"
#include "tests/support/gfx-fixture.h"

using G = ZephraGFX;

namespace {

u32 Fnv(const u8* p, size_t n) {
    u32 h = 2166136261u;
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

u32 SlotHash(u32 id) { return Fnv(G::ChunkyAddress(id), G::Chunky[id].DataSize()); }

// An 8-bit render target of 8 x 8 and a 4 x 4 source with two key pixels (0).
class Blit8 : public GfxTest {
protected:
    static constexpr u32 Src = 1, Dst = 2;
    void SetUp() override {
        GfxTest::SetUp();
        Start(16, 16);
        // A mix table whose results are easy to tell apart: T[a][b] = a ^ b ^ 0x55.
        G::TransTable = (u8*)ZephraMemory::AllocMemory(65536, ZEPMEM_PERSISTENT);
        for (u32 i = 0; i < 65536; ++i) G::TransTable[i] = (u8)((i >> 8) ^ (i & 0xFF) ^ 0x55);
        ASSERT_EQ(G::InitChunky(Src, 4, 4, 8), 1);
        for (u32 i = 0; i < 16; ++i) G::ChunkyAddress(Src)[i] = (u8)(i * 16 + 1);
        G::ChunkyAddress(Src)[5] = 0;
        G::ChunkyAddress(Src)[10] = 0;
        G::Chunky[Src].CheckCookie();
        ResetTarget();
    }
    void ResetTarget() {
        ASSERT_EQ(G::InitChunky(Dst, 8, 8, 8), 1);
        for (u32 i = 0; i < 64; ++i) G::ChunkyAddress(Dst)[i] = (u8)(100 + i);
        G::UseChunky(Dst);
    }
    u8 At(s32 x, s32 y) { return G::ChunkyAddress(Dst)[y * 8 + x]; }
};

}  // namespace

TEST_F(Blit8, EachModeMatchesItsGoldenFrame) {
    struct Case {
        s16 flags;
        u32 hash;
    };
    // Flags 64 without an alpha plane is plain; 32 is no mode and draws nothing.
    const Case cases[] = {{0, 0xC9B81696u},  {1, 0xC2FDDC13u},  {2, 0x74A50CD6u},  {3, 0x74A50CD6u},
                          {4, 0xCC66495Du},  {5, 0xCC66495Du},  {8, 0x4359A37Du},  {9, 0x7EE0BDDBu},
                          {16, 0x667DF6D6u}, {17, 0xEF8D4C13u}, {32, 0x2EFFAF85u}, {64, 0xC9B81696u}};
    for (const Case& c : cases) {
        ResetTarget();
        G::Blit(Src, 2, 3, c.flags, ZepCol::FromIndex(0x0F), 50);
        EXPECT_EQ(SlotHash(Dst), c.hash) << "flags " << c.flags;
    }
    // Spot checks of the golden frames: key pixel (1, 1) of the source lands on (3, 4).
    ResetTarget();
    G::Blit(Src, 2, 3, 0, ZepCol(), 50);
    EXPECT_EQ(At(2, 3), 1);
    EXPECT_EQ(At(3, 4), 100 + 4 * 8 + 3);
    ResetTarget();
    G::Blit(Src, 2, 3, 8, ZepCol(), 50);
    EXPECT_EQ(At(2, 3), 1 ^ (100 + 3 * 8 + 2) ^ 0x55);
    ResetTarget();
    G::Blit(Src, 2, 3, 4, ZepCol::FromIndex(0x0F), 50);
    EXPECT_EQ(At(5, 6), 0x0F ^ (100 + 6 * 8 + 5) ^ 0x55);
    EXPECT_EQ(At(3, 4), 100 + 4 * 8 + 3);
}

TEST_F(Blit8, ClippingAtEveryEdgeMatchesTheUnclippedBlit) {
    // A 5 x 3 source with a hotspot, drawn around the target's edges, must give the
    // same pixels as a draw onto a big canvas cut to the target's window.
    ASSERT_EQ(G::InitChunky(3, 5, 3, 8), 1);
    for (u32 i = 0; i < 15; ++i) G::ChunkyAddress(3)[i] = (u8)(i % 4 == 0 ? 0 : i + 1);
    G::Chunky[3].CheckCookie();
    G::Chunky[3].SetOffsets(1, 2);
    ASSERT_EQ(G::InitChunky(4, 24, 24, 8), 1);
    for (s32 y = -5; y <= 10; ++y) {
        for (s32 x = -6; x <= 11; ++x) {
            for (s16 flags : {0, 1}) {
                ResetTarget();
                G::Blit(3, x, y, flags, ZepCol(), 50);
                G::ClearChunky(4, ZepCol::FromIndex(0), 0);
                G::UseChunky(4);
                for (u32 i = 0; i < 64; ++i) G::ChunkyAddress(4)[(8 + i / 8) * 24 + 8 + i % 8] = (u8)(100 + i);
                G::Blit(3, x + 8, y + 8, flags, ZepCol(), 50);
                for (s32 j = 0; j < 8; ++j)
                    for (s32 i = 0; i < 8; ++i)
                        ASSERT_EQ(At(i, j), G::ChunkyAddress(4)[(j + 8) * 24 + i + 8])
                            << x << "," << y << " flags " << flags << " at " << i << "," << j;
            }
        }
    }
}

TEST_F(Blit8, HotspotAndOffTargetPlacement) {
    ASSERT_EQ(G::InitChunky(3, 12, 12, 8), 1);
    for (u32 i = 0; i < 144; ++i) G::ChunkyAddress(3)[i] = (u8)(i + 1);
    G::Chunky[3].CheckCookie();
    EXPECT_EQ(G::Chunky[3].NeedsCookie(), 0u);  // no key pixel: drawn opaque
    G::Chunky[3].SetOffsets(10, 10);
    G::Blit(3, 10, 10, 0, ZepCol(), 50);
    EXPECT_EQ(At(0, 0), 1);
    EXPECT_EQ(At(7, 7), 7 * 12 + 7 + 1);
    ResetTarget();
    G::Blit(3, 5, 10, 0, ZepCol(), 50);  // the first five columns are cut off
    EXPECT_EQ(At(0, 0), 5 + 1);
    ResetTarget();
    const u32 before = SlotHash(Dst);
    G::Blit(3, 8 + 10, 10, 0, ZepCol(), 50);
    G::Blit(3, 10, 8 + 10, 0, ZepCol(), 50);
    G::Blit(3, -2, 10, 0, ZepCol(), 50);
    G::Blit(99, 10, 10, 0, ZepCol(), 50);
    EXPECT_EQ(SlotHash(Dst), before);
}

TEST_F(Blit8, AlphaIsNotDrawnAtDepth8) {
    ASSERT_TRUE(G::Chunky[Src].InitAlpha(4, 4));
    const u32 before = SlotHash(Dst);
    G::Blit(Src, 2, 2, 64, ZepCol(), -1);
    EXPECT_EQ(SlotHash(Dst), before);
    G::Chunky[Src].FreeAlpha();
    G::Blit(Src, 2, 2, 64, ZepCol(), -1);  // no alpha plane: drawn plain
    EXPECT_EQ(At(2, 2), 1);
}

TEST_F(Blit8, BuffersOfAnotherDepthAreNotDrawn) {
    ASSERT_EQ(G::InitChunky(3, 4, 4, 16), 1);
    const u32 before = SlotHash(Dst);
    G::Blit(3, 0, 0, 1, ZepCol(), 50);
    G::BlitArea(3, 0, 0, 4, 4, 0, 0, 1, ZepCol(), 50);
    EXPECT_EQ(SlotHash(Dst), before);
}

TEST_F(Blit8, AreaWithoutHotspot) {
    G::Chunky[Src].SetOffsets(3, 3);
    G::BlitArea(Src, 1, 1, 2, 2, 0, 0, 1, ZepCol(), 50);
    EXPECT_EQ(At(0, 0), 0);  // opaque: the key pixel (1, 1) too
    EXPECT_EQ(At(1, 0), 6 * 16 + 1);
    EXPECT_EQ(At(1, 1), 0);
    EXPECT_EQ(At(2, 0), 102);
    // Clipped at the target's right and bottom, and a start left of the buffer.
    ResetTarget();
    G::BlitArea(Src, 0, 0, 4, 4, 6, 6, 1, ZepCol(), 50);
    EXPECT_EQ(At(6, 6), 1);
    EXPECT_EQ(At(7, 7), 0);  // source pixel (1, 1), the key, drawn opaque
    ResetTarget();
    G::BlitArea(Src, -2, 0, 4, 1, 0, 0, 1, ZepCol(), 50);
    EXPECT_EQ(At(0, 0), 100);
    EXPECT_EQ(At(2, 0), 1);
    EXPECT_EQ(At(3, 0), 17);
    EXPECT_EQ(At(4, 0), 104);
}

TEST_F(Blit8, Mirror) {
    ASSERT_EQ(G::InitChunky(3, 32, 2, 8), 1);
    for (u32 i = 0; i < 64; ++i) G::ChunkyAddress(3)[i] = (u8)i;
    G::Chunky[3].SetOffsets(5, 1);
    G::ChunkyFlip(3, 1);
    EXPECT_EQ(G::Chunky[3].HotspotX(), 27);
    EXPECT_EQ(G::ChunkyAddress(3)[0], 31);
    EXPECT_EQ(G::ChunkyAddress(3)[32], 63);
    G::ChunkyFlip(3, 2);
    EXPECT_EQ(G::Chunky[3].HotspotY(), 1);
    EXPECT_EQ(G::ChunkyAddress(3)[0], 63);
    G::ChunkyFlip(3, 3);
    for (u32 i = 0; i < 64; ++i) ASSERT_EQ(G::ChunkyAddress(3)[i], i);
    // 2-byte pixels move whole.
    ASSERT_EQ(G::InitChunky(3, 32, 1, 16), 1);
    u16* p = (u16*)G::ChunkyAddress(3);
    for (u32 i = 0; i < 32; ++i) p[i] = (u16)(0x100 * i + 7);
    G::Chunky[3].SetOffsets(5, 0);
    G::ChunkyFlip(3, 1);
    EXPECT_EQ(G::Chunky[3].HotspotX(), 27);
    EXPECT_EQ(p[0], 0x1F07);
    EXPECT_EQ(p[31], 0x0007);
}

TEST_F(Blit8, Primitives) {
    G::ClearChunky(Dst, ZepCol::FromIndex(0), 0);
    G::BoxFill(10, 10, 5, 5, ZepCol::FromIndex(9), 2, 50);  // reversed, clipped to 8 x 8
    for (s32 y = 0; y < 8; ++y)
        for (s32 x = 0; x < 8; ++x) ASSERT_EQ(At(x, y), x >= 5 && y >= 5 ? 9 : 0) << x << "," << y;
    const u32 before = SlotHash(Dst);
    G::BoxFill(0, 0, 3, 3, ZepCol::FromIndex(9), 3, 50);
    G::BoxFill(8, 0, 12, 3, ZepCol::FromIndex(9), 2, 50);
    EXPECT_EQ(SlotHash(Dst), before);
    G::BoxFill(5, 5, 5, 5, ZepCol::FromIndex(3), 4, 50);
    EXPECT_EQ(At(5, 5), 9 ^ 3 ^ 0x55);

    G::ClearChunky(Dst, ZepCol::FromIndex(0), 0);
    G::Line(0, 0, 3, 1, ZepCol::FromIndex(1), 2);
    EXPECT_EQ(At(0, 0) + At(1, 0) + At(2, 1) + At(3, 1), 4);
    EXPECT_EQ(SlotHash(Dst), [] {
        u8 expect[64] = {};
        expect[0] = expect[1] = expect[8 + 2] = expect[8 + 3] = 1;
        return Fnv(expect, 64);
    }());
    // Far end points: the error terms need 32 bits; only the visible part is drawn.
    G::ClearChunky(Dst, ZepCol::FromIndex(0), 0);
    G::Line(-30000, 2, 30000, 2, ZepCol::FromIndex(1), 2);
    G::Box(0, 0, 7, 7, ZepCol::FromIndex(2), 2);
    for (s32 x = 1; x < 7; ++x) ASSERT_EQ(At(x, 2), 1);
    EXPECT_EQ(At(0, 2), 2);
    EXPECT_EQ(At(3, 0), 2);
    EXPECT_EQ(At(7, 5), 2);
    EXPECT_EQ(At(3, 3), 0);

    G::ClearChunky(Dst, ZepCol::FromIndex(5), 0);
    G::Plot(7, 7, ZepCol::FromIndex(6));
    G::Plot(8, 0, ZepCol::FromIndex(6));
    EXPECT_EQ(G::Point(7, 7).Index(), 6);
    EXPECT_EQ(G::Point(8, 0).Index(), 0);
    G::Plot8(0, 7, 4);
    EXPECT_EQ(G::Point8(0, 7), 4);
    EXPECT_EQ(G::Point8(0, 8), 0);
}

TEST_F(Blit8, CircleStaysWithinItsRadiiAndReachesThem) {
    ASSERT_EQ(G::InitChunky(3, 32, 32, 8), 1);
    G::UseChunky(3);
    for (u16 rx = 0; rx <= 9; ++rx) {
        for (u16 ry = 0; ry <= 9; ++ry) {
            G::ClearChunky(3, ZepCol::FromIndex(0), 0);
            G::DrawCircle(15, 15, rx, ry, ZepCol::FromIndex(1));
            const u8* p = G::ChunkyAddress(3);
            for (s32 y = 0; y < 32; ++y) {
                for (s32 x = 0; x < 32; ++x) {
                    if (!p[y * 32 + x]) continue;
                    const s32 dx = x - 15, dy = y - 15;
                    ASSERT_LE(std::abs(dx), rx) << rx << "x" << ry;
                    ASSERT_LE(std::abs(dy), ry) << rx << "x" << ry;
                    ASSERT_EQ(p[(15 - dy) * 32 + 15 - dx], 1) << "symmetry " << rx << "x" << ry;
                }
            }
            for (s32 e : {15 - rx, 15 + rx}) ASSERT_EQ(p[15 * 32 + e], 1) << rx << "x" << ry;
            for (s32 e : {15 - ry, 15 + ry}) ASSERT_EQ(p[e * 32 + 15], 1) << rx << "x" << ry;
            // Every row between the ends has a point on each side: the outline is closed.
            for (s32 y = 15 - ry; y <= 15 + ry; ++y) {
                bool any = false;
                for (s32 x = 0; x < 32; ++x) any = any || p[y * 32 + x];
                ASSERT_TRUE(any) << rx << "x" << ry << " row " << y;
            }
        }
    }
    // Off the target's top-left nothing wraps round.
    G::ClearChunky(3, ZepCol::FromIndex(0), 0);
    G::DrawCircle(-2, -2, 4, 4, ZepCol::FromIndex(1));
    EXPECT_EQ(G::ChunkyAddress(3)[31 * 32 + 31], 0);
}

TEST_F(Blit8, ShapeClipKeepsTheVisiblePixels) {
    ASSERT_EQ(G::InitChunky(3, 5, 5, 8), 1);
    G::ChunkyAddress(3)[2 * 5 + 2] = 7;
    ZepRect r(0, 0, 5, 5);
    G::UseChunky(3);
    EXPECT_EQ(G::CalcShapeClip(3, r), 1);
    EXPECT_EQ(r, ZepRect(2, 2, 3, 3));
    ZepRect outside(0, 0, 6, 5);
    EXPECT_EQ(G::CalcShapeClip(3, outside), 0);
    EXPECT_EQ(outside, ZepRect(0, 0, 6, 5));
    // All key: one pixel stays.
    G::ChunkyAddress(3)[12] = 0;
    ZepRect empty(0, 0, 5, 5);
    G::CalcShapeClip(3, empty);
    EXPECT_EQ(empty.Width(), 1);
    EXPECT_EQ(empty.Height(), 1);
}

TEST_F(Blit8, ScaleTables) {
    ASSERT_EQ(G::UpdateScaleTables(4, 1, 0.5f, 1.0f), 1);
    EXPECT_EQ(G::xscaletable[0] + G::xscaletable[1] * 10 + G::xscaletable[2] * 100 + G::xscaletable[3] * 1000, 1100);
    ASSERT_EQ(G::UpdateScaleTables(4, 1, 1.0f, 1.0f), 1);
    EXPECT_EQ(G::xscaletable[3], 3);
    EXPECT_EQ(G::last_x_ratio, 1.0f);
}

TEST_F(Blit8, ScaledBlitAndScaledCopies) {
    ASSERT_EQ(G::InitChunky(3, 2, 2, 8), 1);
    const u8 px[4] = {1, 2, 3, 4};
    std::memcpy(G::ChunkyAddress(3), px, 4);
    G::Chunky[3].CheckCookie();
    G::BlitScale(3, ZepRect(0, 0, 2, 2), ZepRect(1, 1, 5, 5), 0);
    EXPECT_EQ(At(1, 1), 1);
    EXPECT_EQ(At(2, 2), 1);
    EXPECT_EQ(At(3, 1), 2);
    EXPECT_EQ(At(4, 4), 4);
    EXPECT_EQ(At(5, 5), 100 + 45);
    // A source rectangle larger than the buffer reads no further than the buffer.
    ResetTarget();
    G::BlitScale(3, ZepRect(0, 0, 40, 40), ZepRect(0, 0, 4, 4), 0);
    EXPECT_EQ(At(0, 0), 1);
    EXPECT_EQ(At(1, 0), 100 + 1);

    // To its own size a scale is a copy; into a larger slot the picture is centred on the key.
    G::Chunky[3].SetOffsets(1, 1);
    G::ChunkyScale(3, 5, 2, 2, 0);
    EXPECT_EQ(G::ChunkyWidth(5), 2);
    EXPECT_EQ(std::memcmp(G::ChunkyAddress(5), px, 4), 0);
    ASSERT_EQ(G::InitChunky(6, 6, 6, 8), 1);
    G::ClearChunky(6, ZepCol::FromIndex(9), 0);
    G::ChunkyScale(3, 6, 4, 0, 0);
    EXPECT_EQ(G::ChunkyWidth(6), 6);
    EXPECT_EQ(G::ChunkyAddress(6)[0], 0);
    EXPECT_EQ(G::ChunkyAddress(6)[1 * 6 + 1], 1);
    EXPECT_EQ(G::ChunkyAddress(6)[4 * 6 + 4], 4);
    EXPECT_EQ(G::Chunky[6].HotspotX(), 2);
    EXPECT_EQ(G::ChunkyScaledWidth(3, 1), 1);
    EXPECT_EQ(G::ChunkyScaledWidth(3, 5), 2);
    EXPECT_EQ(G::ChunkyScaledHeight(3, 1), 1);
}

TEST_F(Blit8, AreaAverageDithersThroughTheCube) {
    // Two entries, dark and light, and none holding their mean: a half-grey picture
    // halved comes out mixed only when each choice's error is carried to the next pixel.
    for (u32 i = 0; i < 256; ++i) G::SetPaletteEntry(i, 0, 0, 0);
    G::SetPaletteEntry(1, 100, 100, 100);
    G::SetPaletteEntry(2, 200, 200, 200);
    ASSERT_EQ(G::InitChunky(3, 16, 2, 8), 1);
    for (u32 i = 0; i < 32; ++i) G::ChunkyAddress(3)[i] = (u8)(i % 2 ? 1 : 2);
    G::Chunky[3].CheckCookie();
    G::ChunkyScale(3, 7, 8, 1, 4);
    ASSERT_EQ(G::ChunkyWidth(7), 8);
    // 150 lies nearer the dark entry; the 50 it leaves, halved, tips the next pixel to the light one.
    for (u32 i = 0; i < 6; ++i) EXPECT_EQ(G::ChunkyAddress(7)[i], i % 2 ? 2 : 1) << i;
}

// Frame conversion: the dirty list only decides which bytes are rewritten.
struct DumpCase {
    u8 depth, format;
    u16 width;
};

class Dump : public GfxTest, public testing::WithParamInterface<DumpCase> {};

TEST_P(Dump, DirtyConversionEqualsFullConversion) {
    const DumpCase c = GetParam();
    display.Pitch = c.width * 4 + 12;  // wider than the frame
    Start(c.width, 6, c.depth, c.format);
    RampPalette();
    ASSERT_NE(G::DirtyList, nullptr);
    const u32 bytes = G::Chunky[0].DataSize();
    const s32 pitch = display.RowBytes();
    std::vector<u8> full((size_t)pitch * 6, 0xEE), incremental((size_t)pitch * 6, 0xEE);
    std::mt19937 rng(7);
    u8* frame = G::ChunkyAddress(0);
    G::ForceNoDirty = 1;
    G::DumpChunkyBuffer(0, incremental.data(), pitch);
    for (u32 round = 0; round < 40; ++round) {
        const u32 changes = rng() % 6;
        for (u32 k = 0; k < changes; ++k) frame[rng() % bytes] = (u8)rng();
        // A sentinel shows the bytes the comparing conversion left alone.
        std::vector<u8> before = incremental;
        std::vector<u8> last(G::DirtyList, G::DirtyList + bytes);
        G::DumpChunkyBuffer(0, incremental.data(), pitch);
        if (c.depth == 8)
            G::DumpChunkyBuffer8(G::Chunky[0], full.data(), pitch, false);
        else
            G::DumpChunkyBuffer16(G::Chunky[0], full.data(), pitch, false);
        for (s32 y = 0; y < 6; ++y)
            ASSERT_EQ(std::memcmp(&full[(size_t)y * pitch], &incremental[(size_t)y * pitch],
                                  (size_t)c.width * G::SystemByteDepth),
                      0)
                << "round " << round << " row " << y;
        // A 16-bit frame on a 24-bit display is converted whole, without comparing.
        if (c.depth == 8 || G::SystemBitDepth != 24) {
            ASSERT_EQ(std::memcmp(G::DirtyList, frame, bytes), 0);
        }
        // Pixels that did not change were not written.
        const u32 pixelBytes = c.depth == 8 ? 1 : 2;
        for (u32 i = 0; i < bytes / pixelBytes; ++i) {
            if (std::memcmp(&last[i * pixelBytes], &frame[i * pixelBytes], pixelBytes) != 0) continue;
            const u32 x = i % c.width, y = i / c.width;
            const size_t at = (size_t)y * pitch + (size_t)x * G::SystemByteDepth;
            bool groupChanged = false;
            const u32 group = c.depth == 8 ? (G::SystemBitDepth == 8 ? 8 : 4) : 2;
            const u32 g0 = x / group * group;
            if (g0 + group <= c.width)
                groupChanged = std::memcmp(&last[(y * c.width + g0) * pixelBytes], &frame[(y * c.width + g0) * pixelBytes],
                                           group * pixelBytes) != 0;
            if (!groupChanged) {
                ASSERT_EQ(std::memcmp(&before[at], &incremental[at], G::SystemByteDepth), 0);
            }
        }
        // The row padding is never touched.
        for (s32 y = 0; y < 6; ++y) ASSERT_EQ(incremental[(size_t)y * pitch + pitch - 1], 0xEE);
    }
    // A palette change converts the whole frame again.
    G::SetPaletteEntry(frame[0], 1, 2, 3);
    G::ShowPalette(false);
    G::DumpChunkyBuffer(0, incremental.data(), pitch);
    if (c.depth == 8 && G::SystemBitDepth == 32) {
        u32 first;
        std::memcpy(&first, incremental.data(), 4);
        EXPECT_EQ(first, 0x010203u);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, Dump,
                         testing::Values(DumpCase{8, ZEPPIX_ARGB32, 16}, DumpCase{8, ZEPPIX_ARGB32, 13},
                                         DumpCase{8, ZEPPIX_RGB16, 16}, DumpCase{8, ZEPPIX_RGB16, 15},
                                         DumpCase{8, ZEPPIX_LUT8, 16}, DumpCase{8, ZEPPIX_LUT8, 21},
                                         DumpCase{8, ZEPPIX_RGB24, 16}, DumpCase{16, ZEPPIX_RGB16, 16},
                                         DumpCase{16, ZEPPIX_RGB16, 15}, DumpCase{16, ZEPPIX_ARGB32, 16},
                                         DumpCase{16, ZEPPIX_ARGB32, 9}, DumpCase{16, ZEPPIX_RGB24, 8}));

// 16-bit drawing: the percent thresholds and the alpha loop.
class Blit16 : public GfxTest {
protected:
    static constexpr u32 Src = 1, Dst = 2;
    static constexpr u16 Key = 0, White = 0xFFFF, Red = 0xF800;
    void SetUp() override {
        GfxTest::SetUp();
        Start(16, 16, 16, ZEPPIX_RGB16);
        ASSERT_EQ(G::InitChunky(Src, 2, 1, 16), 1);
        Px(Src)[0] = White;
        Px(Src)[1] = Key;
        G::Chunky[Src].CheckCookie();
        Reset();
    }
    void Reset() {
        ASSERT_EQ(G::InitChunky(Dst, 2, 1, 16), 1);
        Px(Dst)[0] = Px(Dst)[1] = 0x0841;  // (8, 8, 8)
        G::UseChunky(Dst);
    }
    static u16* Px(u32 id) { return (u16*)G::ChunkyAddress(id); }
    u16 Draw(s16 flags, s16 percent, u16 colour = Red) {
        Reset();
        G::Blit(Src, 0, 0, flags, ZepCol::FromPixel(colour), percent);
        return Px(Dst)[0];
    }
};

TEST_F(Blit16, PercentThresholds) {
    const u16 under = 0x0841;
    struct Case {
        s16 flags, percent;
        u16 expect;
    };
    const Case cases[] = {
        {0, 50, White},           {2, 50, Red},
        {4, 2, Red},              {4, 98, under},
        {4, 50, (u16)(0x7800 + (0x7BEF & (under >> 1)))},  // each pixel halved and masked
        {8, 2, White},            {8, 98, under},
        {8, 50, (u16)(0x7BEF + (0x7BEF & (under >> 1)))},
        {16, 0, Red},             {16, 100, White},
        {16, 98, White},          {16, 50, (u16)(0x7800 + 0x7BEF)},
    };
    for (const Case& c : cases) EXPECT_EQ(Draw(c.flags, c.percent), c.expect) << c.flags << " " << c.percent;
    // The key pixel is left alone by every mode, and drawn over by opaque silhouettes.
    for (s16 f : {0, 2, 4, 8, 16}) {
        Draw(f, 50);
        EXPECT_EQ(Px(Dst)[1], under) << f;
    }
    Draw(3, 50);
    EXPECT_EQ(Px(Dst)[1], Red);
    // A 64-step shade keeps 60 % of the pixel under it.
    G::Chunky[Src].SetOffsets(0, 0);
    const u16 shaded = Draw(4, 60, 0);
    EXPECT_EQ(shaded, MakePixel565(8 * 38 >> 6, 8 * 38 >> 6, 8 * 38 >> 6));
}

TEST_F(Blit16, AlphaCoverage) {
    ASSERT_TRUE(G::Chunky[Src].InitAlpha(2, 1));
    G::Chunky[Src].AlphaData()[1] = 255;
    struct Case {
        u8 alpha;
        s16 percent;
        u16 expect;
    };
    const Case cases[] = {{255, -1, White}, {252, 100, White}, {251, 100, 0}, {3, 100, 0x0841}, {0, 100, 0x0841}};
    for (const Case& c : cases) {
        G::Chunky[Src].AlphaData()[0] = c.alpha;
        const u16 got = Draw(64, c.percent);
        if (c.expect == 0) {
            u8 r, g, b;
            GetRGBFrom565(got, r, g, b);
            EXPECT_EQ(r, ((8 * (255 - c.alpha) + 248 * c.alpha) >> 8) & 0xF8);
        } else {
            EXPECT_EQ(got, c.expect) << int(c.alpha);
        }
    }
    // Percent fades the whole plane: 50 % of full alpha gives e = 255 - 127.
    G::Chunky[Src].AlphaData()[0] = 255;
    u8 r, g, b;
    GetRGBFrom565(Draw(64, 50), r, g, b);
    EXPECT_EQ(r, (8 * 127 + 248 * 128) >> 8 & 0xF8);
    // Silhouette: the colour instead of the source.
    EXPECT_EQ(Draw(66, 100), Red);
    EXPECT_EQ(Px(Dst)[1], Red);
}

TEST_F(Blit16, AreaAverageOfSixteenBitPixels) {
    ASSERT_EQ(G::InitChunky(3, 8, 1, 16), 1);
    const u16 px[8] = {MakePixel565(200, 0, 0), MakePixel565(100, 0, 0), Key, MakePixel565(0, 0, 80),
                       MakePixel565(0, 64, 0), MakePixel565(0, 128, 0), MakePixel565(0, 0, 8), Key};
    std::memcpy(Px(3), px, sizeof px);
    G::Chunky[3].CheckCookie();
    G::ChunkyScale(3, 4, 4, 1, 4);
    ASSERT_EQ(G::ChunkyWidth(4), 4);
    EXPECT_EQ(Px(4)[0], MakePixel565(148, 0, 0));  // (200 + 96) / 2
    EXPECT_EQ(Px(4)[1], MakePixel565(0, 0, 80));   // the key pixel does not count
    EXPECT_EQ(Px(4)[2], MakePixel565(0, 64, 0));   // the last two columns take one pixel
    EXPECT_EQ(Px(4)[3], MakePixel565(0, 0, 8));
}
