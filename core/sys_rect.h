// The game's rectangle: screen areas and tile areas alike.
#pragma once
#include "framework/zephra-types.h"

#pragma pack(push, 1)
// Four signed edges; right and bottom are left + width and top + height as assigned,
// never reordered. Point tests take all four edges inclusive, overlap tests take
// right and bottom exclusive. Stored in files as these four words.
struct SYS_RECT {
    s32 left;
    s32 top;
    s32 right;
    s32 bottom;

    // A rectangle at x, y of the given size, as Assign makes it.
    static SYS_RECT Of(s32 x, s32 y, s32 w, s32 h);
    void Assign(s32 x, s32 y, s32 w, s32 h);
    void Size(s32 w, s32 h);
    void Move(s32 dx, s32 dy);
    // Keeps the signed width and height.
    void MoveTo(s32 x, s32 y);
    // Negative values shrink, and may turn the rectangle inside out.
    void Grow(s32 dx, s32 dy);
    u32 CheckPosition(s32 x, s32 y) const;
    u32 IsOverlapping(const SYS_RECT& other) const;
    // out becomes other clipped to this rectangle; without an overlap it is a plain
    // copy of other (with positive sizes) and the result is 0.
    u32 Intersect(const SYS_RECT& other, SYS_RECT& out) const;
    s32 X() const { return left; }
    s32 Y() const { return top; }
    s32 Width() const;
    s32 Height() const;
};
#pragma pack(pop)

static_assert(sizeof(SYS_RECT) == 16);
