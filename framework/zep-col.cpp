/*
 * Packs red, green and blue bytes into 15- and 16-bit display pixels and unpacks them again, and
 * leaves the building of a ZepCol to ZephraGFX. Packing drops the low bits of each channel and
 * unpacking puts zeros in their place, so a round trip can darken a colour slightly: red 255 comes
 * back as 248.
 */
#include "framework/zep-col.h"

#include "framework/zephra-gfx.h"

ZepCol::ZepCol(u32 r, u32 g, u32 b, u8 mode) { ZephraGFX::SetColour(*this, r, g, b, mode); }

void ZepCol::SetColour(u32 r, u32 g, u32 b, u8 mode) { ZephraGFX::SetColour(*this, r, g, b, mode); }

bool ZepCol::operator==(const ZepCol& o) const {
    if (ZephraGFX::RenderBitDepth == 8) return Index() == o.Index();
    return Value == o.Value;
}

u16 MakePixel565(u8 r, u8 g, u8 b) { return (u16)(((r << 8) & 0xF800) + ((g << 3) & 0x07E0) + (b >> 3)); }

u16 MakePixel555(u8 r, u8 g, u8 b) { return (u16)(((r << 7) & 0x7C00) + ((g << 2) & 0x03E0) + (b >> 3)); }

static u16 Swap16(u16 v) { return (u16)((v << 8) | (v >> 8)); }

// The same pixel with its two bytes exchanged: pure red packs to 0xF800 and comes out as 0x00F8,
// so it must be read back with GetRGBFrom565PC.
u16 MakePixel565PC(u8 r, u8 g, u8 b) { return Swap16(MakePixel565(r, g, b)); }

u16 MakePixel555PC(u8 r, u8 g, u8 b) { return Swap16(MakePixel555(r, g, b)); }

void GetRGBFrom565(u16 p, u8& r, u8& g, u8& b) {
    r = (u8)((p >> 8) & 0xF8);
    g = (u8)((p >> 3) & 0xFC);
    b = (u8)((p << 3) & 0xF8);
}

void GetRGBFrom555(u16 p, u8& r, u8& g, u8& b) {
    r = (u8)((p >> 7) & 0xF8);
    g = (u8)((p >> 2) & 0xF8);
    b = (u8)((p << 3) & 0xF8);
}

void GetRGBFrom565PC(u16 p, u8& r, u8& g, u8& b) { GetRGBFrom565(Swap16(p), r, g, b); }

void GetRGBFrom555PC(u16 p, u8& r, u8& g, u8& b) { GetRGBFrom555(Swap16(p), r, g, b); }

// White, 0xFFFF, becomes 0xF8FCF8.
u32 Make32BitFrom565(u16 p) { return (((u32)p << 8) & 0xF80000) + (((u32)p << 5) & 0xFC00) + (((u32)p << 3) & 0xF8); }

u32 Make32BitFrom555(u16 p) { return (((u32)p << 9) & 0xF80000) + (((u32)p << 6) & 0xF800) + (((u32)p << 3) & 0xF8); }
