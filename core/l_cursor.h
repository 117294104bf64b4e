// The eight-direction map walker: a position that steps only inside the usable area.
#pragma once
#include "framework/zephra-types.h"

#pragma pack(push, 1)
// Directions run 0 north clockwise to 7 north-west; y grows southwards. One shared
// walker lives behind lpCURSOR; a user nested inside another's walk keeps that
// position with SaveValues/RestoreValues, and deeper searches build walkers of their own.
struct L_CURSOR {
    u8 x;
    u8 y;
    u32 MaxX;  // map width - 2: the last column a step may reach
    u32 MaxY;  // map height - 2
    u8 SavedX;
    u8 SavedY;

    void Construct(u32 width, u32 height, u8 px, u8 py);
    void SetNewValues(u32 width, u32 height);
    // Unchecked.
    void SetPosition(s32 px, s32 py);
    // 1 after one step in direction d; 0 and no move when the step would leave the
    // usable area. A direction above 7 is a broken invariant; it gives 1 without moving.
    u32 Move(s32 d);
    u32 MoveBack(s32 d);
    u32 IsNeighbour(u8 px, u8 py) const;
    // 0 for the walker's own position.
    u8 GetNeighbourDir(u8 px, u8 py) const;
    void SaveValues();
    void RestoreValues();
};
#pragma pack(pop)

static_assert(sizeof(L_CURSOR) == 12);

extern L_CURSOR* lpCURSOR;
