// Palettes, colour search, the display's pixel format, the lookup tables from
// palette index to display pixel, and the 16-bit tint and blend arithmetic.
#include <cmath>
#include <cstring>

#include "framework/zephra-file.h"
#include "framework/zephra-gfx.h"
#include "framework/zephra-mem.h"

// Holds the 256-entry palette and turns colours into the values the render and display formats
// need. SetPixelFormat picks the 16-bit packing functions and the halving mask that colour making
// and blending then go through. Palette edits reach the display through ShowPalette, which
// compares them with CheckTable and lets UpdatePaletteTables refill the lookup, drop the search
// cube and work out the standard colours again. Prepare16BitBlend must run before a tint or blend
// with a new colour or share, as it loads shared weights and selects the routines. All of this is
// static state, so each call affects later drawing.
PalEntry ZephraGFX::PalTable[256];
PalEntry ZephraGFX::BackUpPal[256];
// The colours as last published; ShowPalette finds changes by comparing against them.
PalEntry ZephraGFX::CheckTable[256];
u8 ZephraGFX::ChangeList[256];
// Applied when an entry is set, not when it is shown.
f32 ZephraGFX::Brightness = 1.0f;
// One display pixel per palette index, 2 or 4 bytes wide depending on the system depth.
void* ZephraGFX::PalLookup = nullptr;
u32 ZephraGFX::PalLookupSize = 0;
// Nearest palette index for each colour cut to 5 bits per channel. Null means it is built on the
// next request with mode 1.
u8* ZephraGFX::CloseTable = nullptr;
// Holds 256 by 256 palette indices: the entry at a * 256 + b is the mix of colours a and b.
u8* ZephraGFX::TransTable = nullptr;
ZepCol ZephraGFX::COLOUR_WHITE;
ZepCol ZephraGFX::COLOUR_BLACK;
ZepCol ZephraGFX::COLOUR_RED;
ZepCol ZephraGFX::COLOUR_GREEN;
ZepCol ZephraGFX::COLOUR_BLUE;
ZepCol ZephraGFX::COLOUR_ZERO;
// After a shift right by one, this clears the top bit of each 5-6-5 field, where the neighbouring
// channel's low bit has landed. Zero means the format cannot be halved this way.
u16 ZephraGFX::TransparentMask16 = 0x7BEF;
u16 (*ZephraGFX::Make16BitPixel)(u8, u8, u8) = MakePixel565;
void (*ZephraGFX::Get16BitRGB)(u16, u8&, u8&, u8&) = GetRGBFrom565;
u32 (*ZephraGFX::Make32BitFrom16)(u16) = Make32BitFrom565;
// The tint colour already halved and masked, read only by the 50 % tint.
u16 ZephraGFX::SourcePixel = 0;
// Weight of the source in 64ths; together with DestMod it makes 64.
u16 ZephraGFX::SourceMod = 0;
u16 ZephraGFX::DestMod = 0;
// The tint colour's channels multiplied by SourceMod beforehand. The largest value, 255 * 64 =
// 16320, fits in 16 bits.
u16 ZephraGFX::TintRed = 0;
u16 ZephraGFX::TintGreen = 0;
u16 ZephraGFX::TintBlue = 0;

// The two families of 16-bit tint and blend routines.
struct Blend16 {
    // 50 %: one mask, shift and add on the packed pixel.
    static u16 Tint50(u16 p) { return (u16)(ZephraGFX::SourcePixel + (ZephraGFX::TransparentMask16 & (p >> 1))); }
    // Each halved field has a free top bit, so the sum cannot carry into the next channel. The low
    // bits are lost: white with white in 5-6-5 gives 0xF7DE, not 0xFFFF.
    static u16 Blend50(u16 a, u16 b) {
        const u16 m = ZephraGFX::TransparentMask16;
        return (u16)((m & (a >> 1)) + (m & (b >> 1)));
    }
    // 64 steps: unpacked, weighed and packed again.
    static u16 Tint64(u16 p) {
        u8 r, g, b;
        ZephraGFX::Get16BitRGB(p, r, g, b);
        // With DestMod 19 and SourceMod 45, a tint red of 100 is stored as 4500; a pixel red of
        // 200 gives (3800 + 4500) >> 6 = 129.
        const u32 d = ZephraGFX::DestMod;
        return ZephraGFX::Make16BitPixel((u8)((r * d + ZephraGFX::TintRed) >> 6), (u8)((g * d + ZephraGFX::TintGreen) >> 6),
                                         (u8)((b * d + ZephraGFX::TintBlue) >> 6));
    }
    // The first pixel takes SourceMod and the second DestMod, so callers must pass source before
    // destination. As the weights add up to 64, a channel cannot pass 255.
    static u16 Blend64(u16 a, u16 b) {
        u8 ar, ag, ab, br, bg, bb;
        ZephraGFX::Get16BitRGB(a, ar, ag, ab);
        ZephraGFX::Get16BitRGB(b, br, bg, bb);
        const u32 s = ZephraGFX::SourceMod, d = ZephraGFX::DestMod;
        return ZephraGFX::Make16BitPixel((u8)((ar * s + br * d) >> 6), (u8)((ag * s + bg * d) >> 6),
                                         (u8)((ab * s + bb * d) >> 6));
    }

    template <u16 (*Blend)(u16, u16)>
    static void RasterBlend(u16* dst, const u16* src, u32 n) {
        // Equal pixels are skipped, which also spares them the rounding loss of a blend.
        for (u32 i = 0; i < n; ++i)
            if (src[i] != dst[i]) dst[i] = Blend(src[i], dst[i]);
    }
    // Source pixels equal to the key leave the destination untouched.
    static void RasterBlend50Cookie(u16* dst, const u16* src, u32 n, u16 key) {
        for (u32 i = 0; i < n; ++i)
            if (src[i] != dst[i] && src[i] != key) dst[i] = Blend50(src[i], dst[i]);
    }
    static void RasterBlend64Cookie(u16* dst, const u16* src, u32 n, u16 key) {
        for (u32 i = 0; i < n; ++i)
            if (src[i] != key) dst[i] = Blend64(src[i], dst[i]);
    }
    template <u16 (*Tint)(u16)>
    static void RasterTint(u16* dst, u32 n) {
        for (u32 i = 0; i < n; ++i) dst[i] = Tint(dst[i]);
    }
    // The source serves purely as a mask here; its colours do not enter the result.
    template <u16 (*Tint)(u16)>
    static void RasterTintCookie(u16* dst, const u16* src, u32 n, u16 key) {
        for (u32 i = 0; i < n; ++i)
            if (src[i] != key) dst[i] = Tint(dst[i]);
    }
};

// The starting routines are the 50 % family, which matches the initial 5-6-5 mask, so the pointers
// can be called before any preparation.
u16 (*ZephraGFX::Do16BitTint)(u16) = Blend16::Tint50;
u16 (*ZephraGFX::Do16BitBlend2)(u16, u16) = Blend16::Blend50;
void (*ZephraGFX::Do16BitRasterBlend2)(u16*, const u16*, u32) = Blend16::RasterBlend<Blend16::Blend50>;
void (*ZephraGFX::Do16BitRasterBlend2Cookie)(u16*, const u16*, u32, u16) = Blend16::RasterBlend50Cookie;
void (*ZephraGFX::Do16BitRasterTint)(u16*, u32) = Blend16::RasterTint<Blend16::Tint50>;
void (*ZephraGFX::Do16BitRasterTintCookie)(u16*, const u16*, u32, u16) = Blend16::RasterTintCookie<Blend16::Tint50>;

// Puts the colour state back to its start. The lookup's size is cleared with its pointer, because
// AllocatePaletteLookup judges by both whether a table can be reused.
void ZephraGFX::InitColour() {
    TransTable = nullptr;
    CloseTable = nullptr;
    Brightness = 1.0f;
    if (PalLookup) ZephraMemory::FreeMemory(PalLookup);
    PalLookup = nullptr;
    PalLookupSize = 0;
    for (u32 i = 0; i < 256; ++i) {
        PalTable[i] = PalEntry();
        BackUpPal[i] = PalEntry();
        // Unlike every palette entry, so the first publication finds all changed.
        CheckTable[i] = PalEntry(1, 1, 1, 0);
    }
    COLOUR_WHITE = COLOUR_BLACK = COLOUR_RED = COLOUR_GREEN = COLOUR_BLUE = COLOUR_ZERO = ZepCol();
}

PalEntry* ZephraGFX::PaletteEntry(u8 i) { return &PalTable[i]; }
u8 ZephraGFX::PaletteEntryRed(u8 i) { return PalTable[i].red; }
u8 ZephraGFX::PaletteEntryGreen(u8 i) { return PalTable[i].green; }
u8 ZephraGFX::PaletteEntryBlue(u8 i) { return PalTable[i].blue; }

static u8 Scaled(u32 c) {
    const f32 v = std::trunc((f32)c * ZephraGFX::Brightness);
    // Written as a negation so that a brightness that is not a number gives 0, like a negative
    // one. At brightness 1.5, 100 becomes 150 and 200 is capped at 255.
    if (!(v > 0.0f)) return 0;
    return v >= 255.0f ? 255 : (u8)v;
}

// An index above 255 is ignored. Brightness is already included in the stored value, so reading an
// entry back returns the scaled colour.
void ZephraGFX::SetPaletteEntry(u32 i, u32 r, u32 g, u32 b) {
    if (i < 256) PalTable[i] = PalEntry(Scaled(r), Scaled(g), Scaled(b), 0);
}
void ZephraGFX::SetPaletteEntryRed(u8 i, u8 v) { PalTable[i].red = Scaled(v); }
void ZephraGFX::SetPaletteEntryGreen(u8 i, u8 v) { PalTable[i].green = Scaled(v); }
void ZephraGFX::SetPaletteEntryBlue(u8 i, u8 v) { PalTable[i].blue = Scaled(v); }

void ZephraGFX::PaletteClear(PalEntry* pal, u8 first, u16 count) {
    // The count is cut at the end of the palette: from 250, a count of 10 clears 6 entries.
    const u32 n = first + count > 256 ? 256 - first : count;
    for (u32 i = 0; i < n; ++i) pal[first + i] = PalEntry();
}

// Entries keep their index, and memmove allows both pointers to lie in the same palette.
void ZephraGFX::PaletteCopy(PalEntry* dst, const PalEntry* src, u8 first, u16 count) {
    const u32 n = first + count > 256 ? 256 - first : count;
    std::memmove(dst + first, src + first, n * sizeof(PalEntry));
}

void ZephraGFX::BackUpPalette() { std::memcpy(BackUpPal, PalTable, sizeof PalTable); }
// Changes the table only; ShowPalette has to follow before the colours are seen.
void ZephraGFX::RestorePalette() { std::memcpy(PalTable, BackUpPal, sizeof PalTable); }

void ZephraGFX::SetBrightnessLevel(f32 level) {
    Brightness = level;
    ShowPalette(true);
}

// Does nothing until graphics are active. Outside 8-bit rendering there is no per-entry
// comparison, so the null list asks for a full refresh.
void ZephraGFX::ShowPalette(bool force) {
    if (!GFXActive()) return;
    if (RenderBitDepth != 8) {
        UpdatePaletteTables(nullptr);
        return;
    }
    bool changed = false;
    for (u32 i = 0; i < 256; ++i) {
        PalEntry& p = PalTable[i];
        PalEntry& c = CheckTable[i];
        // Force marks all entries as changed even if their colours are the same, which refreshes
        // everything derived from them.
        if (force || p.red != c.red || p.green != c.green || p.blue != c.blue) {
            c.red = p.red;
            c.green = p.green;
            c.blue = p.blue;
            ChangeList[i] = 1;
            changed = true;
        } else {
            ChangeList[i] = 0;
        }
    }
    if (!changed) return;
    if (DisplayMode == 2 && SystemBitDepth == 8) OSshowpalette();
    UpdatePaletteTables(ChangeList);
}

// A null list means that all entries count as changed.
void ZephraGFX::UpdatePaletteTables(const u8* changes) {
    if (RenderBitDepth == 8) {
        // Kept to notice whether the allocation below replaced the table.
        const void* before = PalLookup;
        if (AllocatePaletteLookup()) {
            // A table made just now holds nothing yet: every entry is filled.
            const bool all = !changes || PalLookup != before;
            for (u32 i = 0; i < 256; ++i) {
                if (!all && !changes[i]) continue;
                const PalEntry& p = PalTable[i];
                if (SystemBitDepth == 32)
                    ((u32*)PalLookup)[i] = Make32BitPixel(p.red, p.green, p.blue);
                else
                    ((u16*)PalLookup)[i] = Make16BitPixel(p.red, p.green, p.blue);
            }
        }
    } else {
        // The size needed at this render depth is 0, so the call just frees a table left from
        // 8-bit rendering.
        AllocatePaletteLookup();
    }
    // The cube was computed from the old palette; the next request with mode 1 builds it afresh.
    if (CloseTable) ZephraMemory::FreeMemory(CloseTable);
    CloseTable = nullptr;
    struct Standard {
        ZepCol& colour;
        u8 r, g, b;
    };
    const Standard standard[] = {{COLOUR_WHITE, 255, 255, 255},
                                 {COLOUR_BLACK, 0, 0, 0},
                                 {COLOUR_RED, 255, 0, 0},
                                 {COLOUR_GREEN, 0, 255, 0},
                                 {COLOUR_BLUE, 0, 0, 255}};
    // A standard colour is searched again when the entry it now points to has changed. Mode 2
    // avoids the cube, which would otherwise be rebuilt at once.
    for (const Standard& s : standard)
        if (!changes || changes[s.colour.Index()]) SetColour(s.colour, s.r, s.g, s.b, 2);
    // The same index may now stand for another display pixel, so comparing indices would miss the
    // change; DumpChunkyBuffer sends the whole picture once.
    if (SystemBitDepth != 8) ForceNoDirty = 1;
}

// Returns 1 only when a table is ready. The sizes are 256 entries of 4 or 2 bytes; other system
// depths use none. A table of the right size is kept with its contents, which lets the caller
// refill just the changed entries.
s32 ZephraGFX::AllocatePaletteLookup() {
    u32 need = 0;
    if (RenderBitDepth == 8) need = SystemBitDepth == 32 ? 1024 : SystemBitDepth == 16 ? 512 : 0;
    if (PalLookup && PalLookupSize == need && need != 0) return 1;
    if (PalLookup) ZephraMemory::FreeMemory(PalLookup);
    PalLookup = nullptr;
    PalLookupSize = 0;
    if (need == 0) return 0;
    PalLookup = ZephraMemory::AllocMemory(need, 0);
    if (!PalLookup) return 0;
    PalLookupSize = need;
    return 1;
}

// The mode matters only in 8-bit rendering, where it chooses how the palette is searched.
void ZephraGFX::SetColour(ZepCol& c, u32 r, u32 g, u32 b, u8 mode) {
    if (RenderBitDepth == 8)
        c.SetIndex(Make8BitPixel((u8)r, (u8)g, (u8)b, mode));
    else
        c.SetPixel(Make16BitPixel((u8)r, (u8)g, (u8)b));
}

ZepCol ZephraGFX::Colour(u32 r, u32 g, u32 b, u8 mode) {
    ZepCol c;
    SetColour(c, r, g, b, mode);
    return c;
}

static u8 ExactSearch(u8 r, u8 g, u8 b) {
    const PalEntry want(r, g, b, 0);
    u32 best = 0xFFFFFFFFu;
    u8 index = 0;
    for (u32 i = 0; i < 256; ++i) {
        // Only a strictly smaller distance replaces the best, so among equal colours the lowest
        // index wins.
        const u32 d = ZephraGFX::PaletteDifference(&ZephraGFX::PalTable[i], &want);
        if (d < best) {
            best = d;
            index = (u8)i;
        }
    }
    return index;
}

// Mode 1 answers from a cube with 5 bits per channel; other modes search all 256 entries. For 200,
// 100, 50 the cell is (25 << 10) + (12 << 5) + 6 = 25990. Colours sharing a cell get the same
// index, chosen for the cell's lowest corner, so 255 is treated as 248.
u8 ZephraGFX::Make8BitPixel(u8 r, u8 g, u8 b, u8 mode) {
    if (mode == 1 && !CloseTable) {
        // The first such call after a palette update runs 32768 full searches; later ones are
        // single reads.
        CloseTable = (u8*)ZephraMemory::AllocMemory(32768, ZEPMEM_PERSISTENT);
        if (CloseTable) {
            for (u32 R = 0; R < 32; ++R)
                for (u32 G = 0; G < 32; ++G)
                    for (u32 B = 0; B < 32; ++B)
                        CloseTable[(R << 10) + (G << 5) + B] = ExactSearch((u8)(8 * R), (u8)(8 * G), (u8)(8 * B));
        }
    }
    // Without a cube the answer comes from the exact search.
    if (mode == 1 && CloseTable) return CloseTable[((r >> 3) << 10) + ((g >> 3) << 5) + (b >> 3)];
    return ExactSearch(r, g, b);
}

// Squared distance, at most 3 * 255 * 255 = 195075, so it always beats the starting value in
// ExactSearch.
u32 ZephraGFX::PaletteDifference(const PalEntry* a, const PalEntry* b) {
    const s32 dr = a->red - b->red, dg = a->green - b->green, db = a->blue - b->blue;
    return (u32)(dr * dr + dg * dg + db * db);
}

u32 ZephraGFX::Make32BitPixel(u8 r, u8 g, u8 b) { return ((u32)r << 16) + ((u32)g << 8) + b; }

// Mode 2 searches the palette with the full colour, since buffers are tested for this exact index.
void ZephraGFX::SetColourKey(u32 r, u32 g, u32 b) { ChunkyObject::ColourKey = Colour(r, g, b, 2); }
void ZephraGFX::SetColourKey(const ZepCol& c) { ChunkyObject::ColourKey = c; }
ZepCol ZephraGFX::GetColourKey() { return ChunkyObject::ColourKey; }

// Sets the display's bit counts and the 16-bit routines together, as a pixel packed by one format
// must be unpacked by the same one. After a format change Prepare16BitBlend has to run again,
// because its halved colour and choice of routines depend on the mask. A code of 14 or more keeps
// the earlier bit counts but still selects the 5-6-5 routines.
void ZephraGFX::SetPixelFormat(u8 code) {
    struct Format {
        u8 red, green, blue, depth, swapped;
    };
    static const Format formats[14] = {{3, 3, 2, 8, 0},   {5, 5, 5, 16, 0}, {5, 5, 5, 16, 0}, {5, 5, 5, 16, 1},
                                       {5, 5, 5, 16, 1},  {5, 6, 5, 16, 0}, {5, 6, 5, 16, 0}, {5, 6, 5, 16, 1},
                                       {5, 6, 5, 16, 1},  {8, 8, 8, 24, 0}, {8, 8, 8, 24, 0}, {8, 8, 8, 32, 0},
                                       {8, 8, 8, 32, 0},  {8, 8, 8, 32, 0}};
    SystemFlippedVideoRam = 0;
    if (code < 14) {
        SystemRedBits = formats[code].red;
        SystemGreenBits = formats[code].green;
        SystemBlueBits = formats[code].blue;
        SystemBitDepth = formats[code].depth;
        SystemFlippedVideoRam = formats[code].swapped;
    }
    Make16BitPixel = MakePixel565;
    Get16BitRGB = GetRGBFrom565;
    Make32BitFrom16 = Make32BitFrom565;
    TransparentMask16 = 0x7BEF;
    if (code == ZEPPIX_RGB15) {
        Make16BitPixel = MakePixel555;
        Get16BitRGB = GetRGBFrom555;
        Make32BitFrom16 = Make32BitFrom555;
        // The same halving mask for 5-5-5 fields: bits 14, 9 and 4 are cleared.
        TransparentMask16 = 0x3DEF;
    } else if (code == ZEPPIX_RGB15PC) {
        Make16BitPixel = MakePixel555PC;
        Get16BitRGB = GetRGBFrom555PC;
        Make32BitFrom16 = Make32BitFrom555;
        // Without a mask Prepare16BitBlend takes the 64-step routines for this format, even at 50
        // %.
        TransparentMask16 = 0;
    } else if (code == ZEPPIX_RGB16PC) {
        Make16BitPixel = MakePixel565PC;
        Get16BitRGB = GetRGBFrom565PC;
        Make32BitFrom16 = Make32BitFrom565;
        TransparentMask16 = 0;
    }
    SystemByteDepth = (u8)(SystemBitDepth / 8);
    SystemPixelFormat = code;
}

// The depth decides, and for 16 bits the green count alone separates 5-5-5 from 5-6-5. An unknown
// depth falls back to ZEPPIX_RGB16.
void ZephraGFX::SetPixelFormat(u16 redBits, u16 greenBits, u16 blueBits, u16 depth) {
    (void)redBits;
    (void)blueBits;
    if (depth == 16)
        SetPixelFormat(greenBits == 5 ? ZEPPIX_RGB15 : ZEPPIX_RGB16);
    else if (depth == 24)
        SetPixelFormat(ZEPPIX_RGB24);
    else if (depth == 32)
        SetPixelFormat(ZEPPIX_ARGB32);
    else if (depth == 8)
        SetPixelFormat(ZEPPIX_LUT8);
    else
        SetPixelFormat(ZEPPIX_RGB16);
}

// The percentage is the share kept from the destination. Shares from 48 to 52 use the quick
// halving when the format has a mask; those routines do not read the weights, which stay as they
// were.
void ZephraGFX::Prepare16BitBlend(u16 colour, s16 percent) {
    if (percent >= 48 && percent <= 52 && TransparentMask16 != 0) {
        SourcePixel = (u16)(TransparentMask16 & (colour >> 1));
        Do16BitTint = Blend16::Tint50;
        Do16BitBlend2 = Blend16::Blend50;
        Do16BitRasterBlend2 = Blend16::RasterBlend<Blend16::Blend50>;
        Do16BitRasterBlend2Cookie = Blend16::RasterBlend50Cookie;
        Do16BitRasterTint = Blend16::RasterTint<Blend16::Tint50>;
        Do16BitRasterTintCookie = Blend16::RasterTintCookie<Blend16::Tint50>;
        return;
    }
    // Weights outside 0..100 % would not add up to 64.
    const s16 share = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    // A share of 30 gives 19.2, cut to 19, and leaves 45 for the source. Taking the source as the
    // remainder keeps the sum at 64 despite the truncation.
    DestMod = (u16)std::trunc((f32)share * 0.64f);
    SourceMod = (u16)(64 - DestMod);
    u8 r, g, b;
    Get16BitRGB(colour, r, g, b);
    TintRed = (u16)(r * SourceMod);
    TintGreen = (u16)(g * SourceMod);
    TintBlue = (u16)(b * SourceMod);
    Do16BitTint = Blend16::Tint64;
    Do16BitBlend2 = Blend16::Blend64;
    Do16BitRasterBlend2 = Blend16::RasterBlend<Blend16::Blend64>;
    Do16BitRasterBlend2Cookie = Blend16::RasterBlend64Cookie;
    Do16BitRasterTint = Blend16::RasterTint<Blend16::Tint64>;
    Do16BitRasterTintCookie = Blend16::RasterTintCookie<Blend16::Tint64>;
}

// Fills the table from a raw 65536-byte file or, if no name is given or the file does not open,
// from the current palette. Later palette changes do not update it, so it has to be loaded again.
void ZephraGFX::LoadTransTable(const char* name, u8 mode) {
    if (RenderBitDepth != 8) return;
    if (!TransTable) TransTable = (u8*)ZephraMemory::AllocMemory(65536, ZEPMEM_PERSISTENT);
    if (!TransTable) return;
    if (name) {
        int* file = ZephraFile::FileOpen(name, ZEPFILE_READ);
        if (file) {
            ZephraFile::FileRead(file, TransTable, 65536, 0);
            ZephraFile::FileClose(file);
            return;
        }
    }
    // The mean of a and b is the mean of b and a: each pair is searched once.
    for (u32 a = 0; a < 256; ++a) {
        for (u32 b = a; b < 256; ++b) {
            const PalEntry& pa = PalTable[a];
            const PalEntry& pb = PalTable[b];
            // The mean is rounded down, 255 and 0 giving 127, and then matched to the palette.
            // With mode 1 the cube replaces a full search for each of the pairs.
            const u8 i = Colour((pa.red + pb.red) / 2, (pa.green + pb.green) / 2, (pa.blue + pb.blue) / 2, mode).Index();
            TransTable[a * 256 + b] = i;
            TransTable[b * 256 + a] = i;
        }
    }
}

// Writes the bare table without a header, the layout that LoadTransTable reads back.
void ZephraGFX::SaveTransTable(const char* name) {
    if (RenderBitDepth != 8 || !TransTable || !name) return;
    int* file = ZephraFile::FileOpen(name, ZEPFILE_WRITE);
    if (!file) return;
    ZephraFile::FileWrite(file, TransTable, 65536);
    ZephraFile::FileClose(file);
}
