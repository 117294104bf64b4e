// What the command queue asks of and does to the world, one function per call into
// the subsystem that owns it. The queue has checked the parameters' ranges before; the
// object lookups here must answer "no" for any index outside their pool.
#pragma once
#include "framework/zephra-types.h"

struct L_COMMAND_TARGET {
    // Tests and facts.
    // The house is in use and belongs to the player.
    static u32 IsOwnHouse(u16 house, u8 player);
    static u8 HouseType(u16 house);
    static u8 HouseMode(u16 house);
    // The unit is a soldier in use that belongs to the player.
    static u32 IsOwnSoldier(u16 unit, u8 player);
    // The group of a soldier; 0xFFFF when it has none.
    static u16 SoldierGroup(u16 unit);
    // The group is in use and belongs to the player.
    static u32 IsOwnGroup(u16 group, u8 player);
    // The place lies in the usable area of the map.
    static u32 IsUsablePlace(u8 x, u8 y);
    static u32 CanTrainUnit(u16 barracks, u8 soldierType);
    static u32 CanMark(u8 player, u8 type, u8 x, u8 y, u8 houseType);

    // Houses.
    static void ToggleRepairFlag(u16 house);
    static void TrainUnit(u16 barracks, u8 soldierType);
    static void DestroyHouse(u16 house);
    static void CreateJob(u8 player, u8 unitType);
    static void ToggleSchool(u16 school, u8 unused);
    static void AddJobToQueue(u16 school, u8 unitType);
    static void RemoveJobFromQueue(u16 school, u8 place);
    static void ToggleDelivery(u16 house);
    // The index, the owner and a finished workshop are tested by the house pool.
    static void ModifyWareOrders(u16 house, u8 player, u8 slot, u32 up);
    static void ModifyMoreWareOrders(u16 house, u8 player, u8 slot, u32 up);

    // Stores: the acceptance bit of the storehouse's stock for the ware.
    static void ToggleStoreAccept(u16 storehouse, u8 ware);

    // Soldier groups.
    static void GroupStop(u16 group);
    // The group takes in the other group's members.
    static void GroupBind(u16 group, u16 other);
    static void GroupHalve(u16 group);
    static void GroupSendTo(u16 group, u8 x, u8 y, u8 direction);
    static void GroupAttack(u16 group, u8 x, u8 y);
    static void GroupOrderFood(u16 group);
    static void GroupBerserk(u16 group);
    static void GroupTurnLeft(u16 group);
    static void GroupTurnRight(u16 group);
    static void GroupAddLine(u16 group);
    static void GroupSubLine(u16 group);

    // Markings: the new marking's index, or 0xFFFF.
    static u16 AddMarking(u8 player, u8 x, u8 y, u8 type, u8 houseType);
    static void RemoveMarking(u8 player, u8 x, u8 y);

    // The player's computer player hears how its marking command ended.
    static void SetMarkingResult(u8 player, u8 type, u8 x, u8 y, u32 success, u16 marking);
    // The desktop shows the new alliances.
    static void UpdatePlayerData();
    // A sound object played without position.
    static void PlayObject(u16 sound);
};
