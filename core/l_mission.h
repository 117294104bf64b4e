// The mission script's set-up of the world.
#pragma once
#include "framework/zephra-types.h"

class L_MISSION {
public:
    // A group of count soldiers of the unit type for the player, in ranks of unitsPerRow
    // facing direction, its leader on (x, y), all fed alike by one draw of the
    // generator (made before any test); the group, or 0xFFFF when the type is no
    // soldier type or the first place is taken or off the map or no group can be had.
    static u16 SetGroup(u8 unitType, u8 player, u16 x, u16 y, u8 direction, u8 unitsPerRow, u16 count);
    // Every member of the group fed full.
    static void SetGroupFood(u16 group);
};
