// Where the sprites of the houses resource "data/gfx/res/houses.rx" lie, as the house
// descriptions name them and the houses' writer draws them. The piles of construction
// wares at 259..264 and 266..271 are the game's own numbers.
#pragma once
#include "framework/zephra-types.h"

namespace HouseSprites {

// Per house type: the finished house, the picture the first stage uncovers, and the two
// stages' masks (pixel values: the step that uncovers the pixel).
constexpr u32 PICTURES = 0;
constexpr u32 STAGE_BASE = 1;
constexpr u32 STAGE_MASK = 2;
constexpr u32 Picture(u32 type) { return PICTURES + 4 * type; }
// Ware piles: the pile of ware w of 1..5 items; for the weapons, armour and harness
// (wares 16..26), which only the workshops make, the item at place 0..4.
constexpr u32 PILES = 120;
constexpr u32 Pile(u32 ware, u32 k) { return PILES + 5 * ware + k; }
// Construction wares at the site: 1..6 boards, 1..6 stones.
constexpr u32 BOARD_PILES = 259;
constexpr u32 STONE_PILES = 266;
// Per house type, twelve pictures: a production's start (2), its loop (4) and its end (2),
// then the smoke while the inhabitant is at home (4).
constexpr u32 ANIMATIONS = 300;
constexpr u32 START = 0;
constexpr u32 LOOP = 2;
constexpr u32 END = 6;
constexpr u32 AT_HOME = 8;
constexpr u32 Animations(u32 type) { return ANIMATIONS + 12 * type; }
// The owner's pennant, four pictures of it waving.
constexpr u32 FLAG = 660;
// Fire of damage level k + 1, four pictures each.
constexpr u32 FIRES = 700;
constexpr u32 Fire(u32 k) { return FIRES + 4 * k; }
// The animals of the pig farm's (0..4) and the stable's (5..9) places, three sizes each.
constexpr u32 ANIMALS = 740;
constexpr u32 Animal(u32 i) { return ANIMALS + i; }
constexpr u32 COUNT = 770;

// Where the pennant stands on each house type, from the house's position.
struct Point {
    s32 X;
    s32 Y;
};
Point FlagPoint(u32 type);
// The steps of a house type's construction stage (0 or 1), as its description holds them:
// the stage's mask takes the values 1 .. steps - 1.
u32 ConstructionSteps(u32 type, u32 stage);
}  // namespace HouseSprites

#include "tools/ostvale-data/sprite-files.h"

namespace HouseSprites {
// The house type's small icon, its centre on the drawing position.
SpriteImage Icon(u32 type);

}  // namespace HouseSprites
