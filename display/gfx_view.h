// The 8-bit drawing surface every picture is composed on, and the colour the drawing
// functions take.
#pragma once
#include "core/sys_rect.h"
#include "framework/zephra-types.h"

// A colour handed to drawing: the palette index drawn, and a second byte that only font
// printing looks at (it takes a colour as set when either byte is non-zero).
struct GFX_COLOR {
    u8 Index = 0;
    u8 Extra = 0;

    bool IsZero() const { return Index == 0 && Extra == 0; }
};

// A plain record filled by its maker; the pixels are not owned. Pixel (x, y) is the byte at
// Pixels + y * BytesPerRow + x, one palette index.
//
// Only Line, LineWithClip, Fill, Ellipse, DrawCircle and PutClippedPixel test against the
// view. For every other operation the caller keeps the area inside the view; an area that
// reaches outside is a broken invariant, reported to ZephraApp::Abort, and only its inside
// part is drawn. Right and bottom edges of rectangles are exclusive unless said otherwise.
struct GFX_VIEW {
    u16 Width;
    u16 Height;
    u16 BytesPerRow;  // at least Width; a sub-view keeps its parent's
    u8* Pixels;

    u8* At(s32 x, s32 y) const { return Pixels + (s64)y * BytesPerRow + x; }

    GFX_COLOR GetPixel(u32 x, u32 y) const;
    void PutPixel(u32 x, u32 y, GFX_COLOR colour);
    void PutClippedPixel(s32 x, s32 y, GFX_COLOR colour);
    // Clamps right to the width and bottom to the height, writing them back into the rectangle, then fills it.
    void Bar(SYS_RECT& rect, GFX_COLOR colour);
    // Every pixel p of the rectangle becomes table[p].
    void BarRemap(const SYS_RECT& rect, const u8* table);
    // Pixels x1 <= x < x2 of row y; nothing when x1 >= x2. VerLine likewise down column x.
    void HorLine(u16 x1, u16 x2, u16 y, GFX_COLOR colour);
    void VerLine(u16 y1, u16 y2, u16 x, GFX_COLOR colour);
    void HorRemapLine(u16 x1, u16 x2, u16 y, const u8* table);
    void VerRemapLine(u16 y1, u16 y2, u16 x, const u8* table);
    // A one-pixel frame just inside the rectangle.
    void DrawFrame(const SYS_RECT& rect, GFX_COLOR colour);
    // A two-pixel bevel just inside the rectangle: light top and left, dark bottom and right.
    void Draw3DFrame(const SYS_RECT& rect, GFX_COLOR light, GFX_COLOR dark);

    // Both end points included, clipped pixel by pixel.
    void Line(s32 x1, s32 y1, s32 x2, s32 y2, GFX_COLOR colour);
    // Region code against a rectangle with inclusive edges: 1 left, 2 right, 4 above, 8 below.
    static u32 GetPointSector(s32 x, s32 y, const SYS_RECT& rect);
    // The part of the line inside clip (inclusive edges).
    void LineWithClip(s32 x1, s32 y1, s32 x2, s32 y2, GFX_COLOR colour, const SYS_RECT& clip);
    // Seed fill of the 4-connected area of the start pixel's index inside clip (inclusive edges); 0 when the
    // start lies outside clip or already holds the colour.
    u32 Fill(s32 x, s32 y, SYS_RECT clip, GFX_COLOR colour);
    void Ellipse(s32 cx, s32 cy, u16 radiusX, u16 radiusY, GFX_COLOR colour);
    void DrawCircle(s32 cx, s32 cy, u16 radius, GFX_COLOR colour);

    // Clips the area left <= x < right, top <= y < bottom to the view. When it reached outside,
    // reports it as op's broken invariant. False when nothing is left.
    bool ClipArea(s32& left, s32& top, s32& right, s32& bottom, const char* op) const;
};
