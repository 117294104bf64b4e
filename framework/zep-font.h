// A framework bitmap font: one pixel buffer per glyph, cut from a grid picture.
#pragma once
#include "zephra-types.h"

// Both kinds of font add up their texts by the same rule: sums in 64 bits, so no text and no
// size overflows; a width is reported held to 0..65535, so a long text never wraps to a narrow
// one; a glyph is drawn only where its position and size fit a 32-bit coordinate (far beyond
// any view, so nothing visible is lost).
namespace ZepText {
inline u16 Width(s64 sum) { return sum < 0 ? 0 : sum > 0xFFFF ? 0xFFFF : (u16)sum; }
inline bool Drawable(s64 x, s64 y) {
    constexpr s64 reach = s64(1) << 30;
    return x > -reach && x < reach && y > -reach && y < reach;
}
}  // namespace ZepText

struct ZepFont {
    u32 FirstSlot = 0;      // buffer id of the first character's glyph
    u16 GlyphCount = 0;
    u8 FirstChar = 0;
    u16 Advance[256] = {};  // per glyph: its width + 1
    u16 FixedPitch = 0;
    u16 Height = 0;
    u32 Valid = 0;
    u8 Flags = 0;           // 64 when grabbed with alpha edges
};
