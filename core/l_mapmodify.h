// The changes the game makes to the terrain after the map is loaded: construction-site
// borders, cleared and ruined sites, streets, fields and vineyards with their fences,
// vision, quarried stone, mined resources, growing crops and trees, and planted trees.
// It holds no state of its own: everything is in the tiles.
#pragma once
#include "framework/zephra-types.h"

struct L_UNIT;
struct L_MAPPOS;

// Resources a mine takes: pattern bytes 144 + 4r + amount 0..3.
enum eL_MAPPOS_RESOURCE_TYPE : u8 {
    L_MAPPOS_RESOURCE_GOLD = 0,
    L_MAPPOS_RESOURCE_IRON = 1,
    L_MAPPOS_RESOURCE_COAL = 2,
};

// The first interface sprite of the vision circles; circle r is sprite 419 + r, r 1..16.
constexpr u16 L_MAPMODIFY_FIRST_CIRCLE = 419;
constexpr u16 L_MAPMODIFY_LARGEST_CIRCLE = 16;

class L_MAPMODIFY {
public:
    // Every footprint cell of the plan around the house position: a construction-site
    // border of the player (set), or none.
    void SetConstructionBorder(u8 houseType, u8 player, u8 x, u8 y, u32 set);
    // The footprint becomes free ground again.
    void ClearHouseBlocks(u8 x, u8 y, u8 houseType);
    // The ruins of a destroyed house.
    void SetHouseRubble(u8 x, u8 y, u8 houseType);
    // The mean height of the levelling cells that lie on the map; 0 for none.
    u8 GetAverageHeight(u8 x, u8 y, u8 houseType);
    // The street piece of (x, y) from its neighbours; a position outside the usable area is left alone.
    void SetStreetPattern(u8 x, u8 y, u8 owner);
    // A street on (x, y), its neighbours' pieces fitted and its corners levelled; a
    // position outside the usable area is left alone.
    void SetNewStreet(u8 x, u8 y, u8 owner);
    // Explores the tiles of a vision circle for the player; nothing without the circle's sprite.
    void CreateCircle(u8 x, u8 y, u16 radius, u8 player);
    void ClearUpHouse(u16 house, u8 player);
    void ClearUpUnit(const L_UNIT* unit);
    // A field (1), vineyard (2) or construction-site (3) tile of the player, fenced
    // only on the outline of its area. Leaves the shared walker on (x, y).
    void SetBorder(u8 player, u8 type, u8 x, u8 y);
    void ClearBorder(u8 player, u8 x, u8 y);
    // One stage of the stone on (x, y); 0 when there is none.
    u32 ReduceStoneAmount(u8 x, u8 y);
    void UpdateStone(u8 x, u8 y);
    // One unit of the resource in the rectangle; 0 when none can be taken.
    u32 ReduceResource(u8 resource, s32 x, s32 y, u8 w, u8 h);
    // Crops and trees of map row n mod 176 grow.
    void CheckForGrowing(u32 n);
    // 1 when a tree was planted on (x, y).
    u32 SetNewTree(u8 x, u8 y);

private:
    void Grow(L_MAPPOS* t, s32 x, s32 y);
};

extern L_MAPMODIFY* lpMAPMODIFY;
