// Stands in for the terrain changes until they exist: exploration, borders, fields,
// vineyards, streets, rubble and the resources under mines.
#pragma once
#include "framework/zephra-types.h"

namespace STANDIN {

struct MAPMODIFY_CALLS {
    u32 ExploredSteps = 0;
    u32 BordersRemoved = 0;
    u32 StreetsLaid = 0;
    u32 RubbleLaid = 0;
    u32 BordersSet = 0;
    u32 CirclesExplored = 0;
    u32 ResourceLeft = 1;  // ReduceResource's answer
};

extern MAPMODIFY_CALLS MapModifyCalls;

void ResetMapModify();

void L_MAPMODIFY_ClearUpUnit(u16 unit);
void L_MAPMODIFY_ClearUpHouse(u16 house, u8 owner);
void L_MAPMODIFY_SetConstructionBorder(u8 type, u8 owner, u8 x, u8 y, u32 on);
// 1 while resource is left in the rectangle.
u32 L_MAPMODIFY_ReduceResource(u8 resource, s32 x, s32 y, u8 w, u8 h);
// The footprint's tiles become free ground again.
void L_MAPMODIFY_ClearHouseBlocks(u8 x, u8 y, u8 type);
void L_MAPMODIFY_SetHouseRubble(u8 x, u8 y, u8 type);
void L_MAPMODIFY_SetNewStreet(u8 x, u8 y, u8 owner);
// A field (type 1), vineyard (2) or construction-site (3) tile of the player.
void L_MAPMODIFY_SetBorder(u8 player, u8 type, u8 x, u8 y);
// The tiles of a vision circle explored for the player.
void L_MAPMODIFY_CreateCircle(u8 x, u8 y, u16 radius, u8 player);

}  // namespace STANDIN

// The world's terrain changer, created and deleted with the world, for the tick's plant
// growth; the changes above are asked of STANDIN directly.
class L_MAPMODIFY {
public:
    void CheckForGrowing(u32) {}
};

extern L_MAPMODIFY* lpMAPMODIFY;
