// A walking unit's way: run-length coded directions found by a breadth-first wave search.
#pragma once
#include <cstddef>

#include "framework/zephra-types.h"

constexpr u32 L_WAYLIST_MAX_SEGMENTS = 120;
// The start mark of an unlimited search.
constexpr u16 L_WAYLIST_START_MARK = 0xFFFD;

// What a tile must offer to be walked through (the destination is not tested).
enum eL_WAYLIST_MODE : u8 {
    L_WAYLIST_MODE_STREET = 0,         // walkable with a street
    L_WAYLIST_MODE_WALK = 1,           // walkable
    L_WAYLIST_MODE_STREET_NO_UNIT = 2, // walkable with a street, nobody on it
    L_WAYLIST_MODE_WALK_NO_UNIT = 3    // walkable, nobody on it
};

#pragma pack(push, 1)
// Stored byte for byte in the save game.
struct L_WAYLIST {
    u8 Direction[L_WAYLIST_MAX_SEGMENTS];  // 255: no segment
    u8 Steps[L_WAYLIST_MAX_SEGMENTS];      // tiles still to walk in each segment
    u16 Count;                             // segments; 0 marks a free slot of the pool
    u16 Current;                           // segment being walked; never above 120

    // 1 with the way from (fx, fy) to (tx, ty) in this list, or at once when both are
    // the same (the list stays as it is). 0 when there is no way, when it would need
    // more than 120 segments, for a mode above 3 and for start mark 0. With start mark m
    // at most m rings are searched. A checked destination must be walkable (with a
    // street in mode 0).
    u32 SearchWay(u8 fx, u8 fy, u8 tx, u8 ty, u8 mode, u32 checkDestination, u16 startMark);
    // Takes one step; 255 once the way is used up.
    u8 GetNextDirection();
    // What the n-th next GetNextDirection will return, without taking a step.
    u8 GetPreviewDirection(u8 n) const;
    // Tiles still to walk.
    u32 Length() const;

private:
    // SearchWay's back-trace of its search from (x, y) to the start into this list: 1
    // or 0, or 2 when marks the goal-directed search left open could change the way.
    u32 Generate(u8 x, u8 y);
};
#pragma pack(pop)

static_assert(sizeof(L_WAYLIST) == 244);
static_assert(offsetof(L_WAYLIST, Steps) == 120);
static_assert(offsetof(L_WAYLIST, Count) == 240);
static_assert(offsetof(L_WAYLIST, Current) == 242);
