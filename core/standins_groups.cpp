/*
 * Keeps soldier groups as records in the GROUPS table, each with an owner, a class and a member
 * count but no list of its units. A soldier founds a group through AddNewGroup or is counted into
 * one by AddToExistingGroup, and UnitKilled counts it out again. A group's id is its slot number,
 * and 0xFFFF means none. The pool class at the end saves and loads this same table, while the
 * group commands do nothing.
 */
#include "core/standins_groups.h"

#include "core/l_unit_pool.h"

L_UNIT_GROUP_POOL* lpUNITGROUPPOOL = nullptr;

namespace STANDIN {

GROUP GROUPS[GROUP_CAPACITY];
GROUP_CALLS GroupCalls;

namespace {

constexpr u32 GROUP_MEMBERS = 80;

// The test handed to LoadRecords: a free record must pass it too, which a zeroed one does.
bool ValidGroup(const GROUP& g) { return g.Used <= 1 && g.Owner < 8 && g.SoldierClass <= 3 && g.Members <= GROUP_MEMBERS; }

}  // namespace

void ResetGroups() {
    for (GROUP& g : GROUPS) g = GROUP();
    GroupCalls = GROUP_CALLS();
}

u16 L_UNIT_GROUP_POOL_AddNewGroup(u16 unit) {
    const L_UNIT* u = lpUNITPOOL->GetPtr(unit);
    for (u16 n = 0; n < GROUP_CAPACITY; n++) {
        if (GROUPS[n].Used) continue;
        // The founding unit is already counted as member 1, so UnitKilled reaches 0 exactly when
        // the last one is gone.
        GROUPS[n] = GROUP{1, u->Owner, u->GetSoldierType(), 1};
        return n;
    }
    return 0xFFFF;
}

u16 L_UNIT_GROUP_POOL_AddToExistingGroup(u16, u8 player, u8 soldierClass) {
    for (u16 n = 0; n < GROUP_CAPACITY; n++) {
        GROUP& g = GROUPS[n];
        // A group of 79 still takes one more; at 80 it is full and the search goes on.
        if (!g.Used || g.Owner != player || g.SoldierClass != soldierClass || g.Members >= GROUP_MEMBERS) continue;
        g.Members++;
        return n;
    }
    return 0xFFFF;
}

void L_UNIT_GROUP_POOL_UnitRemoved(u16) {}

u16 L_UNIT_GROUP_POOL_GetGroupCount(u8 player) {
    u16 n = 0;
    for (const GROUP& g : GROUPS) n += g.Used && g.Owner == player;
    return n;
}

u32 L_UNIT_GROUP_POOL_CheckForValidGroup(u16 group, u8 player) {
    // The range test comes first, so 0xFFFF gives 0 without reading the table.
    return group < GROUP_CAPACITY && GROUPS[group].Used && GROUPS[group].Owner == player;
}

void L_UNIT_GROUP_EnableBattleMode(u16) {}

void L_UNIT_GROUP_UnitKilled(u16 group, u16) {
    if (group >= GROUP_CAPACITY || !GROUPS[group].Used) return;
    // At 0 members the slot is free, and AddNewGroup may give the same id to another group.
    if (--GROUPS[group].Members == 0) GROUPS[group].Used = 0;
}

void L_UNIT_GROUP_HouseRemoved(u16) { GroupCalls.HousesRemoved++; }

u32 L_UNIT_POOL_SearchSoldierToBind(u16) { return 0; }

u16 L_MISSION_SetGroup(u8, u8, u16, u16, u8, u8, u16) {
    GroupCalls.MissionGroups++;
    return 0xFFFF;
}

void L_MISSION_SetGroupFood(u16) {}

void L_UNIT_GROUP_CommandStop(u16) {}
void L_UNIT_GROUP_CommandBind(u16, u16) {}
void L_UNIT_GROUP_CommandHalve(u16) {}
void L_UNIT_GROUP_CommandSendTo(u16, u8, u8, u8) {}
void L_UNIT_GROUP_CommandAttack(u16, u8, u8) {}
void L_UNIT_GROUP_CommandOrderFood(u16) {}
void L_UNIT_GROUP_CommandBerserk(u16) {}
void L_UNIT_GROUP_CommandTurnLeft(u16) {}
void L_UNIT_GROUP_CommandTurnRight(u16) {}
void L_UNIT_GROUP_CommandAddLine(u16) {}
void L_UNIT_GROUP_CommandSubLine(u16) {}

}  // namespace STANDIN

u32 L_UNIT_GROUP_POOL::Save(int* file) {
    return STANDIN::SaveRecords(file, STANDIN::GROUPS, STANDIN::GROUP_CAPACITY);
}

u32 L_UNIT_GROUP_POOL::Load(int* file) {
    return STANDIN::LoadRecords(file, STANDIN::GROUPS, STANDIN::GROUP_CAPACITY, STANDIN::ValidGroup);
}
