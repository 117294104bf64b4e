// An arrow, a bolt or a tower's stone in flight: a straight line with a height arc.
#pragma once
#include <cstddef>

#include "framework/zephra-types.h"

constexpr u8 L_MISSILE_FREE = 255;
// The missile kind of the lookout tower's stones.
constexpr u8 L_MISSILE_TOWER_STONE = 13;
constexpr u32 L_MISSILE_ARC_ENTRIES = 512;

// Arc heights along a flight, rising and falling symmetrically.
extern u32 L_MISSILE_SQUAREROOTS[L_MISSILE_ARC_ENTRIES];

#pragma pack(push, 1)
// Stored byte for byte in the save game; positions in map pixels, 40 per tile.
struct L_MISSILE {
    u8 Player;
    u8 Type;      // the shooter's unit type, 13 a tower stone; 255 a free slot
    s32 x;
    s32 y;        // the arc included
    s32 StartX;
    s32 StartY;
    s32 Dx;
    s32 Dy;
    u8 TargetX;
    u8 TargetY;
    u8 Frame;     // 0..4
    u8 Direction;
    u16 Step;     // steps flown
    u16 Steps;    // steps of the whole flight

    void WorkOnMissile();
};
#pragma pack(pop)

static_assert(sizeof(L_MISSILE) == 34);
static_assert(offsetof(L_MISSILE, x) == 2);
static_assert(offsetof(L_MISSILE, StartY) == 14);
static_assert(offsetof(L_MISSILE, Dy) == 22);
static_assert(offsetof(L_MISSILE, TargetX) == 26);
static_assert(offsetof(L_MISSILE, Direction) == 29);
static_assert(offsetof(L_MISSILE, Step) == 30);
static_assert(offsetof(L_MISSILE, Steps) == 32);
