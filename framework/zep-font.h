// A framework bitmap font: one pixel buffer per glyph, cut from a grid picture.
#pragma once
#include "zephra-types.h"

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
