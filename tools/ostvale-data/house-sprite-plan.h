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
// Per house type, twenty pictures: a production's start (2), its loop (4) and its end
// (2), the inhabitant at home (4), the hearth's smoke while producing (4), and what
// moves on the house all the time (4: the mill's sails).
constexpr u32 ANIMATIONS = 300;
constexpr u32 START = 0;
constexpr u32 LOOP = 2;
constexpr u32 END = 6;
constexpr u32 AT_HOME = 8;
constexpr u32 COMPANION = 12;
constexpr u32 IDLE = 16;
constexpr u32 Animations(u32 type) { return ANIMATIONS + 20 * type; }
// The owner's pennants, four pictures of each waving: a work house's pennant, a
// military house's swallow-tailed banner, a square flag on the halls.
constexpr u32 FLAGS = 880;
constexpr u32 Flag(u32 style) { return FLAGS + 4 * style; }
u32 FlagStyle(u32 type);
// Whether the house type has a hearth, forge, oven or kiln that smokes while it works.
bool HasHearth(u32 type);
// Per house type, the fire of damage level k + 1 on its roof, four pictures each.
constexpr u32 FIRES = 900;
constexpr u32 Fire(u32 type, u32 k) { return FIRES + 28 * type + 4 * k; }
// The animals of the pig farm's (0..4) and the stable's (5..9) places, three sizes each,
// four pictures each.
constexpr u32 ANIMALS = 1720;
constexpr u32 Animal(u32 i) { return ANIMALS + 4 * i; }
constexpr u32 COUNT = 1840;

// Where the pennant stands on each house type, from the house's position.
struct Point {
    s32 X;
    s32 Y;
};
Point FlagPoint(u32 type);
// Where the boards (kind 0) and the stones (kind 1) brought to a site of the type lie.
Point SitePile(u32 type, u32 kind);
// The steps of a house type's construction stage (0 or 1), as its description holds them:
// the stage's mask takes the values 1 .. steps - 1.
u32 ConstructionSteps(u32 type, u32 stage);
}  // namespace HouseSprites

#include "tools/ostvale-data/sprite-files.h"

namespace HouseSprites {
// The house type's small icon, its centre on the drawing position.
SpriteImage Icon(u32 type);

}  // namespace HouseSprites
