/*
 * Counts most terrain changes in MapModifyCalls without touching the map. The exception is
 * ClearHouseBlocks, which frees a house's tiles and then has the building sites around them
 * updated. ReduceResource answers with ResourceLeft, which stays as set until ResetMapModify puts
 * it back to 1.
 */
#include "core/standins_mapmodify.h"

#include "core/l_house_description.h"
#include "core/l_map.h"
#include "core/l_whattobuild.h"
#include "core/sys_rect.h"

L_MAPMODIFY* lpMAPMODIFY = nullptr;

namespace STANDIN {

MAPMODIFY_CALLS MapModifyCalls;

void ResetMapModify() { MapModifyCalls = MAPMODIFY_CALLS(); }

void L_MAPMODIFY_ClearUpUnit(u16) { MapModifyCalls.ExploredSteps++; }

void L_MAPMODIFY_ClearUpHouse(u16, u8) {}

void L_MAPMODIFY_SetConstructionBorder(u8, u8, u8, u8, u32) { MapModifyCalls.BordersRemoved++; }

u32 L_MAPMODIFY_ReduceResource(u8, s32, s32, u8, u8) { return MapModifyCalls.ResourceLeft; }

void L_MAPMODIFY_ClearHouseBlocks(u8 x, u8 y, u8 type) {
    // A type past the table uses entry 0, which keeps the index in range.
    const L_HOUSE_DESCRIPTION_STRUCT& d = L_HOUSE_DESCRIPTION[type < L_HOUSE_TYPE_COUNT ? type : 0];
    for (u32 r = 0; r < 10; r++) {
        for (u32 c = 0; c < 10; c++) {
            // Plan cell [5][5] lies on (x, y): with x = 20 the columns 0 to 9 cover tiles 15 to
            // 24. The sums are signed because x = 2 starts at -3, which the position check then
            // skips.
            s32 tx = x + (s32)c - 5, ty = y + (s32)r - 5;
            if (!(d.Plan[r][c] & L_HOUSE_PLAN_FOOTPRINT) || !lpMAP->CheckValidLongPosition(tx, ty)) continue;
            L_MAPPOS* t = lpMAP->GetMapPos(tx, ty);
            t->MapElement = 255;
            t->SetBuilding(0);
            t->Owner = L_MAPPOS_NO_PLAYER;
        }
    }
    SYS_RECT area;
    area.Assign(x - 5, y - 5, 10, 10);
    if (lpMAP->CheckArea(area)) L_WHATTOBUILD_Update(area);
}

void L_MAPMODIFY_SetHouseRubble(u8, u8, u8) { MapModifyCalls.RubbleLaid++; }

void L_MAPMODIFY_SetNewStreet(u8, u8, u8) { MapModifyCalls.StreetsLaid++; }

void L_MAPMODIFY_SetBorder(u8, u8, u8, u8) { MapModifyCalls.BordersSet++; }

void L_MAPMODIFY_CreateCircle(u8, u8, u16, u8) { MapModifyCalls.CirclesExplored++; }

}  // namespace STANDIN
