// The mission script's soldier groups.
#include "core/l_cursor.h"
#include "core/l_map.h"
#include "core/l_mission.h"
#include "core/l_unit_group_pool.h"
#include "core/l_unit_pool.h"
#include "framework/zephra-app.h"

namespace {

// How far the free-tile search may lead the walker from a place before it gives up.
constexpr u32 SEARCH_STEPS = 64;

bool FreeTile(u8 x, u8 y) {
    const L_MAPPOS* t = lpMAP->GetMapPos(x, y);
    return (t->BuildFlags & L_MAPPOS_BUILD_WALKABLE) && t->Unit == L_UNIT_NONE;
}

// A unit on the first free neighbour of the shared walker, moving the walker on while
// none is found; 0xFFFF when the search gives up.
u16 AddNearWalker(u8 type, u8 player) {
    for (u32 step = 0; step < SEARCH_STEPS; step++) {
        for (u8 d = 0; d < 8; d++) {
            if (!lpCURSOR->Move(d)) continue;
            const u8 x = lpCURSOR->x, y = lpCURSOR->y;
            lpCURSOR->MoveBack(d);
            if (!FreeTile(x, y)) continue;
            const u16 u = lpUNITPOOL->AddUnit(type, player, x, y);
            if (u != L_UNIT_NONE) return u;
            break;
        }
        u8 d = 0;
        while (d < 8 && !lpCURSOR->Move(d)) d++;
        if (d == 8) break;
    }
    return L_UNIT_NONE;
}

}  // namespace

u16 L_MISSION::SetGroup(u8 unitType, u8 player, u16 x, u16 y, u8 direction, u8 unitsPerRow, u16 count) {
    const u8 d = direction <= 7 ? direction : 0;
    const s32* m = L_UNIT_GROUP_DIRECTION_MATRIX[d];
    const u8 food = (u8)((ZephraApp::RandomValue(150) + 104) % 256);
    // Ranks of at least one.
    const u16 w = unitsPerRow ? unitsPerRow : 1;
    const s32 x0 = (s32)x - m[0] * (w / 2), y0 = (s32)y - m[1] * (w / 2);
    if (unitType < 14 || unitType > 23) return L_UNIT_GROUP_NONE;
    if (!lpMAP->CheckValidLongPosition(x0, y0) || !FreeTile((u8)x0, (u8)y0)) return L_UNIT_GROUP_NONE;
    u16 first = lpUNITPOOL->AddUnit(unitType, player, (u8)x0, (u8)y0);
    if (first == L_UNIT_NONE) return L_UNIT_GROUP_NONE;
    const u16 g = lpUNITPOOL->GetPtr(first)->Soldier.Group;
    L_UNIT_GROUP* group = lpUNITGROUPPOOL->GetPtr(g);
    if (group->Count != 1) {
        // The full pool put him into another squad: no group of its own to be had.
        group->UnitKilled(first);
        lpUNITPOOL->RemoveUnit(first);
        return L_UNIT_GROUP_NONE;
    }
    lpUNITPOOL->GetPtr(first)->FoodCounter = food;
    lpCURSOR->SetPosition(x0, y0);
    for (u32 k = 1; k < count; k++) {
        const s32 row = (s32)(k / w), column = (s32)(k % w);
        const s32 tx = x0 + m[0] * column + m[2] * row, ty = y0 + m[1] * column + m[3] * row;
        u16 u = L_UNIT_NONE;
        if (lpMAP->CheckValidLongPosition(tx, ty)) {
            lpCURSOR->SetPosition(tx, ty);
            if (FreeTile((u8)tx, (u8)ty)) u = lpUNITPOOL->AddUnit(unitType, player, (u8)tx, (u8)ty);
        }
        if (u == L_UNIT_NONE) u = AddNearWalker(unitType, player);
        if (u == L_UNIT_NONE) continue;
        L_UNIT* unit = lpUNITPOOL->GetPtr(u);
        unit->FoodCounter = food;
        unit->Direction = d;
        u16 own = unit->Soldier.Group;
        // Already one of this group: the full pool put him here.
        if (own == g || group->Count >= L_UNIT_GROUP_MAX_MEMBERS) continue;
        L_UNIT_GROUP* squad = lpUNITGROUPPOOL->GetPtr(own);
        if (squad->Count == 1) {
            group->AddUnit(u);
            lpUNITGROUPPOOL->RemoveGroup(own);
        } else {
            // He leaves the squad the full pool put him into, which closes its ranks.
            squad->RemoveUnit(u);
            squad->CheckForValidLineAmount();
            squad->CalculateNewGroupLeader();
            group->AddUnit(u);
        }
    }
    group->SetParameter(d, w);
    group->CommandStop();
    return g;
}

void L_MISSION::SetGroupFood(u16 group) {
    if (!lpUNITGROUPPOOL->IsGroup(group)) return;
    const L_UNIT_GROUP* g = lpUNITGROUPPOOL->GetPtr(group);
    for (u32 k = 0; k < g->Count; k++) lpUNITPOOL->GetPtr(g->Members[k])->FoodCounter = 250;
}
