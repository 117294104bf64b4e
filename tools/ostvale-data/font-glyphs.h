// The letters of the sample fonts: a book hand of pen strokes on a grid (capitals and
// ascenders from row 0 to the base line at row 8, the x-height at row 3, descenders to
// row 11, accents over capitals in rows -3..-1), for ASCII and Latin-1, rendered at
// several sizes with a broad pen that draws thick stems and thin hair lines.
#pragma once
#include <vector>

#include "framework/zephra-types.h"

struct GlyphShape {
    s32 Width = 0;
    s32 Height = 0;
    std::vector<u8> Ink;  // 1 where the pen drew, rows top to bottom
    u8 At(s32 x, s32 y) const { return x >= 0 && y >= 0 && x < Width && y < Height ? Ink[(size_t)y * Width + x] : 0; }
};

enum class GlyphPen {
    Book,   // one grid unit a pixel, stems two pixels wide and hair lines one
    Small,  // the grid drawn at three quarters with a one-pixel pen
    Broad,  // Scale pixels a grid unit, a slanted nib
};

struct GlyphStyle {
    GlyphPen Pen = GlyphPen::Book;
    f32 Scale = 1;  // Broad only; sizes are rounded to whole pixels
};

// The rows of the whole cell (all glyphs of a style have this height).
s32 GlyphCellHeight(const GlyphStyle& style);
// The pixel rows of the capitals' top and of the base line within the cell.
s32 GlyphCapTop(const GlyphStyle& style);
s32 GlyphBaseline(const GlyphStyle& style);
// The advance of a space.
s32 GlyphSpaceWidth(const GlyphStyle& style);
// False for a code without glyph (controls, '|' and '~', which print as line break and colour mark).
bool HasGlyph(u8 code);
// The glyph of a code with HasGlyph; 160, the fixed space, is a blank as wide as a space.
GlyphShape RenderGlyph(u8 code, const GlyphStyle& style);
