// The calls the units make into world parts that are not in the program yet: stores,
// markings, orders, statistics, groups, map exploration, the other unit behaviours,
// the computer players, messages and sound. Each function stands for one operation of
// its target and is named after it, so that each can be replaced by the real call.
// The few records the units read back (stores, markings, orders) live in small
// tables here until their pools exist.
#pragma once
#include "framework/zephra-types.h"

struct L_UNIT;

namespace UNIT_SERVICES {

constexpr u32 MARKING_CAPACITY = 800;
constexpr u32 ORDER_CAPACITY = 3000;
constexpr u32 STORE_CAPACITY = 60;
constexpr u32 GROUP_CAPACITY = 100;

struct MARKING {
    u8 Used = 0;
    u8 X = 0;
    u8 Y = 0;
    u8 Type = 0;  // 2 house marking
    u8 Owner = 0;
    u8 Flags = 0;  // bit 0 taken
    u8 HouseType = 0;
};

struct ORDER {
    u8 Used = 0;
    u8 Kind = 0;   // 2 position, 3 food
    u8 State = 1;  // 0 under way, 1 open, 2 assigned
    u8 Player = 0;
    u8 Ware = 0;
    u16 Source = 0xFFFF;
    u16 Target = 0xFFFF;
};

struct STORE {
    u16 House = 0xFFFF;  // the storehouse; 0xFFFF a free store
};

// What the stand-ins were asked to do, for the callers' checks.
struct CALLS {
    u32 JobOrders = 0;           // CreateJobOrder
    u16 LastJobOrderHouse = 0xFFFF;
    u8 LastJobOrderType = 255;
    u32 WorkersLost = 0;
    u32 OrdersFinished = 0;
    u32 ComputerHousesRemoved = 0;
    u32 DeathSounds = 0;
    u32 HungerMessages = 0;
    u32 ExploredSteps = 0;
    s32 UnitStatistic[8] = {};
};

extern MARKING MARKINGS[MARKING_CAPACITY];
extern ORDER ORDERS[ORDER_CAPACITY];
extern STORE STORES[STORE_CAPACITY];
extern CALLS Calls;

// Empties the tables and the call record; every world starts from here.
void Reset();
u16 AddMarking(u8 type, u8 owner, u8 x, u8 y);
u16 AddOrder(u8 kind, u8 player, u8 ware, u16 source, u16 target);

// Stores: 1 with the position of the store's storehouse when the store is in use and
// belongs to the player.
u32 L_STOCK_POOL_GetStorePosition(u16 store, u8 player, u8& x, u8& y);

// Markings.
u16 L_MARKING_POOL_SearchNextMarking(u8 player, u8 x, u8 y);
MARKING& L_MARKING_POOL_GetPtr(u16 marking);
void L_MARKING_POOL_RemoveMarking(u16 marking);

// Orders.
ORDER& L_ORDER_POOL_GetPtr(u16 order);
void L_ORDER_POOL_FinishOrder(u16 order);
void L_ORDER_POOL_WorkerLost(u16 order);
void L_ORDER_POOL_CreateJobOrder(u16 house, u8 type);
u16 L_ORDER_POOL_FindOrderToTransportFrom(u16 house);
void L_ORDER_POOL_UnitLost(u16 unit);

// Statistics and map exploration.
void L_STATISTIC_AddUnit(u8 player, u8 type);
void L_STATISTIC_RemoveUnit(u8 player, u8 type);
void L_MAPMODIFY_ClearUpUnit(u16 unit);

// Soldier groups.
u16 L_UNIT_GROUP_POOL_AddNewGroup(u16 unit);
// The first group of the player and soldier class that takes the unit; 0xFFFF none.
u16 L_UNIT_GROUP_POOL_AddToExistingGroup(u16 unit, u8 player, u8 soldierClass);
void L_UNIT_GROUP_EnableBattleMode(u16 group);
void L_UNIT_GROUP_UnitKilled(u16 group, u16 unit);
void L_UNIT_GROUP_POOL_UnitRemoved(u16 unit);
u32 L_UNIT_POOL_SearchSoldierToBind(u16 unit);

// Serf deliveries.
void L_UNIT_WorkOnOrder(u16 unit, u16 house);
u32 L_UNIT_CheckForDirectOrdering(u16 unit);
u32 L_UNIT_TryToSendToOrderer(u16 unit);

// Walkers that meet: walk sub-states 1, 2, 3 and 5, and chasing an idle unit aside.
void L_UNIT_POOL_WorkOnBlockedUnit(u16 unit);
void L_UNIT_POOL_WorkOnAvoiding(u16 unit);
void L_UNIT_POOL_WorkOnGoingAround(u16 unit);
void L_UNIT_POOL_WorkOnGoingBeside(u16 unit);
u32 L_UNIT_POOL_ChaseAway(u16 unit);

// Builders and outdoor workers.
void L_UNIT_POOL_StartConstructor(u16 unit);
void L_UNIT_POOL_WorkOnConstructor(u16 unit);
void L_UNIT_POOL_DirectConstruct(u16 unit, u16 house);
void L_UNIT_POOL_FinishOutdoorJob(u16 unit);
void L_UNIT_POOL_WorkOnWorkingUnit(u16 unit);

// Fighting units and animals.
void L_UNIT_POOL_WorkOnHouseAttackingUnit(u16 unit);
void L_UNIT_POOL_WorkOnBerserkingUnit(u16 unit);
void L_UNIT_POOL_WorkOnAttackingUnit(u16 unit);
void L_UNIT_POOL_WorkOnAnimal(u16 unit);

// Computer players, messages and sound.
void C_BUILDING_HouseIsRemoved(u8 player, u8 houseType, u8 x, u8 y);
// The game text of that number; null when the library has none.
const char* G_MISC_GetString(u16 text);
// 1 when the message was added.
u32 G_MESSAGE_POOL_AddMessage(const char* text, u8 kind, u8 x, u8 y);
void GGUI_DESKTOP_RefreshAllMessages();
void X_SOUND_POOL_PlayObject(u32 sound);
void X_SOUND_POOL_Play2DObjectFromDisk(u8 type, u8 kind, u8 x, u8 y);

}  // namespace UNIT_SERVICES
