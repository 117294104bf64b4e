// Colours of the framework: the 2-byte drawing colour, palette entries and the
// packers of 15- and 16-bit display pixels.
#pragma once
#include "zephra-types.h"

// The colour every drawing call takes. At render depth 8 it names a palette
// index (kept in the low byte, the high byte 0); at any other depth the whole
// value is a pixel in the display's 16-bit format. The accessors say which.
class ZepCol {
public:
    u16 Value = 0;

    ZepCol() = default;
    // Built for the current palette and depth (ZephraGFX::SetColour).
    ZepCol(u32 r, u32 g, u32 b, u8 mode);
    void SetColour(u32 r, u32 g, u32 b, u8 mode);

    static ZepCol FromIndex(u8 index) { ZepCol c; c.Value = index; return c; }
    static ZepCol FromPixel(u16 pixel) { ZepCol c; c.Value = pixel; return c; }

    u8 Index() const { return (u8)(Value & 0xFF); }
    u16 Pixel() const { return Value; }
    void SetIndex(u8 index) { Value = index; }
    void SetPixel(u16 pixel) { Value = pixel; }

    // At render depth 8 only the indexes are compared.
    bool operator==(const ZepCol& o) const;
    bool operator!=(const ZepCol& o) const { return !(*this == o); }
};
static_assert(sizeof(ZepCol) == 2);

#pragma pack(push, 1)
struct PalEntry {
    u8 red = 0;
    u8 green = 0;
    u8 blue = 0;
    u8 pad = 0;

    PalEntry() = default;
    PalEntry(u32 r, u32 g, u32 b, u32 p) { Set(r, g, b, p); }
    void Set(u32 r, u32 g, u32 b, u32 p) { red = (u8)r; green = (u8)g; blue = (u8)b; pad = (u8)p; }
};
#pragma pack(pop)
static_assert(sizeof(PalEntry) == 4);

u16 MakePixel565(u8 r, u8 g, u8 b);
u16 MakePixel555(u8 r, u8 g, u8 b);
u16 MakePixel565PC(u8 r, u8 g, u8 b);
u16 MakePixel555PC(u8 r, u8 g, u8 b);
void GetRGBFrom565(u16 p, u8& r, u8& g, u8& b);
void GetRGBFrom555(u16 p, u8& r, u8& g, u8& b);
void GetRGBFrom565PC(u16 p, u8& r, u8& g, u8& b);
void GetRGBFrom555PC(u16 p, u8& r, u8& g, u8& b);
u32 Make32BitFrom565(u16 p);
u32 Make32BitFrom555(u16 p);
