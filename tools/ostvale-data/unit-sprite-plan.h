// Where the sprites of the units resource "data/gfx/res/units.rx" lie, as the unit
// descriptions name them and the units' writer draws them.
#pragma once
#include "framework/zephra-types.h"

namespace UnitSprites {

constexpr u32 PER_DIRECTION = 20;  // 0..7 walking, 8..15 the action, 16..19 dying
constexpr u32 WALK = 0;
constexpr u32 ACTION = 8;
constexpr u32 DYING = 16;
constexpr u32 PER_TYPE = 8 * PER_DIRECTION;
// The ware carried over a serf: WARES + ware x 8 + direction.
constexpr u32 WARES = 5600;
// Missiles by direction: the tower's stone, the bowman's arrow, the crossbowman's bolt.
constexpr u32 TOWER_STONE = 5820;
constexpr u32 ARROW = 5828;
constexpr u32 BOLT = 5836;
// The load an outdoor worker (types 1..12) carries home: LOADS + type x 8 + direction.
constexpr u32 LOADS = 5900;
// The group banner of soldier types 14..23: BANNERS + (type - 14) x 8 + direction.
constexpr u32 BANNERS = 6100;
// Thought bubbles: THOUGHTS + mind x 8 + frame, minds 0..6.
constexpr u32 THOUGHTS = 6250;
constexpr u32 COUNT = 6306;

constexpr u32 First(u32 type, u32 direction) { return type * PER_TYPE + direction * PER_DIRECTION; }

}  // namespace UnitSprites
