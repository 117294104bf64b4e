// Stands in for the soldier groups and their pool until they exist: a small table of
// groups with owner, soldier class and member count, and the group commands.
#pragma once
#include "core/standins_pool.h"
#include "framework/zephra-types.h"

namespace STANDIN {

constexpr u32 GROUP_CAPACITY = 100;

struct GROUP {
    u8 Used = 0;
    u8 Owner = 0;
    u8 SoldierClass = 0;
    u8 Members = 0;

    template <typename F>
    void Fields(F&& f) {
        f(Used), f(Owner), f(SoldierClass), f(Members);
    }
};

struct GROUP_CALLS {
    u32 HousesRemoved = 0;
    u32 MissionGroups = 0;  // L_MISSION_SetGroup
};

extern GROUP GROUPS[GROUP_CAPACITY];
extern GROUP_CALLS GroupCalls;

void ResetGroups();

u16 L_UNIT_GROUP_POOL_AddNewGroup(u16 unit);
// The first group of the player and soldier class that takes the unit; 0xFFFF none.
u16 L_UNIT_GROUP_POOL_AddToExistingGroup(u16 unit, u8 player, u8 soldierClass);
void L_UNIT_GROUP_POOL_UnitRemoved(u16 unit);
// The player's groups in use.
u16 L_UNIT_GROUP_POOL_GetGroupCount(u8 player);
// The group is in use and belongs to the player.
u32 L_UNIT_GROUP_POOL_CheckForValidGroup(u16 group, u8 player);
void L_UNIT_GROUP_EnableBattleMode(u16 group);
void L_UNIT_GROUP_UnitKilled(u16 group, u16 unit);
void L_UNIT_GROUP_HouseRemoved(u16 house);
// A soldier that has left a house joins a group nearby.
u32 L_UNIT_POOL_SearchSoldierToBind(u16 unit);

// A mission's group of count soldiers of a type, placed in rows of perRow from (x, y)
// facing the direction: its id, or 0xFFFF. None is made yet.
u16 L_MISSION_SetGroup(u8 type, u8 player, u16 x, u16 y, u8 direction, u8 perRow, u16 count);
// Every member of the group fed.
void L_MISSION_SetGroupFood(u16 group);

// The group commands.
void L_UNIT_GROUP_CommandStop(u16 group);
// The group takes in the other group's members.
void L_UNIT_GROUP_CommandBind(u16 group, u16 other);
void L_UNIT_GROUP_CommandHalve(u16 group);
void L_UNIT_GROUP_CommandSendTo(u16 group, u8 x, u8 y, u8 direction);
void L_UNIT_GROUP_CommandAttack(u16 group, u8 x, u8 y);
void L_UNIT_GROUP_CommandOrderFood(u16 group);
void L_UNIT_GROUP_CommandBerserk(u16 group);
void L_UNIT_GROUP_CommandTurnLeft(u16 group);
void L_UNIT_GROUP_CommandTurnRight(u16 group);
void L_UNIT_GROUP_CommandAddLine(u16 group);
void L_UNIT_GROUP_CommandSubLine(u16 group);

}  // namespace STANDIN

// The world's group pool, created, saved, ticked and deleted with the world; the groups
// the stand-ins above read back are in STANDIN::GROUPS, which every world resets and
// which the pool saves and loads.
class L_UNIT_GROUP_POOL : public STANDIN::POOL {
public:
    static constexpr u32 GameCapacity = STANDIN::GROUP_CAPACITY;
    void WorkOnGroups() {}
    u32 Save(int* file);
    u32 Load(int* file);
};

extern L_UNIT_GROUP_POOL* lpUNITGROUPPOOL;
