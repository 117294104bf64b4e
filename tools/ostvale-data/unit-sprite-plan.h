// Where the sprites of the units resource "data/gfx/res/units.rx" lie, as the unit
// descriptions name them and the units' writer draws them.
#pragma once
#include "framework/zephra-types.h"

namespace UnitSprites {

constexpr u32 TYPES = 35;
constexpr u32 PER_DIRECTION = 20;  // 0..7 walking, 8..15 the first action, 16..19 dying
constexpr u32 WALK = 0;
constexpr u32 ACTION = 8;
constexpr u32 DYING = 16;
constexpr u32 PER_TYPE = 8 * PER_DIRECTION;
constexpr u32 STEPS = 8;  // frames of a walk, of an action and of what rides on a walker
// Missiles by direction: the tower's stone, the bowman's arrow, the crossbowman's bolt.
constexpr u32 TOWER_STONE = 5820;
constexpr u32 ARROW = 5828;
constexpr u32 BOLT = 5836;
// What outdoor workers carry: LOADS + (load x 8 + direction) x 8 + step.
enum Load : u32 { LOG, SAPLING, SHEAF, GRAPES, STONE, BASKET, LOAD_KINDS };
constexpr u32 LOADS = 5844;
// Thought bubbles: THOUGHTS + mind x 8 + frame, minds 0..6.
constexpr u32 THOUGHTS = 6250;
// The further actions of every type: ACTIONS + ((type x 8 + direction) x 3 + kind) x 8 + frame.
enum Action : u32 { WORK, SECOND_PHASE, EATING, RUNNING, FURTHER_ACTIONS };
constexpr u32 ACTIONS = 6306;
// The ware over a walking serf: WARES + (ware x 8 + direction) x 8 + step.
constexpr u32 WARES = ACTIONS + TYPES * 8 * FURTHER_ACTIONS * STEPS;
// The group banner of soldier types 14..23: BANNERS + ((type - 14) x 8 + direction) x 8 + step.
constexpr u32 BANNERS = WARES + 27 * 8 * STEPS;
constexpr u32 COUNT = BANNERS + 10 * 8 * STEPS;
static_assert(LOADS + LOAD_KINDS * 8 * STEPS <= THOUGHTS);

constexpr u32 First(u32 type, u32 direction) { return type * PER_TYPE + direction * PER_DIRECTION; }
constexpr u32 Further(u32 type, u32 direction, u32 kind) { return ACTIONS + ((type * 8 + direction) * FURTHER_ACTIONS + kind) * STEPS; }
constexpr u32 Ware(u32 ware, u32 direction) { return WARES + (ware * 8 + direction) * STEPS; }
constexpr u32 Carried(u32 load, u32 direction) { return LOADS + (load * 8 + direction) * STEPS; }
constexpr u32 Banner(u32 type, u32 direction) { return BANNERS + ((type - 14) * 8 + direction) * STEPS; }

}  // namespace UnitSprites
