// The houses' calls into the parts of the world that are not here yet: the display and
// sound, the messages, the computer players, terrain changes, markings, orders, stores,
// statistics, units and groups, and the school, barracks, inn
// and lookout tower. Each stand-in does the least its caller relies on and records what
// it was asked, so that the houses can be run and checked on their own; each one is
// replaced by the real call when that part arrives.
#pragma once
#include "framework/zephra-types.h"

struct GFX_BOB;
struct L_HOUSE;
struct L_STOCK;

// A unit as the houses see it.
struct HOUSE_STANDIN_UNIT {
    u8 Type;  // 255: no unit
    u8 Command;
    u8 Mode;
    u8 Mind;
    u8 FoodCounter;
    u8 WorkDirection;
    u8 WorkAnimation;
    u8 CarryAnimation;
    u16 Home;
    u16 NextResident;
    u16 NextVisitor;
};

constexpr u32 HOUSE_STANDIN_UNITS = 64;

struct HOUSE_STANDIN_STATE {
    // Display: the house sprite resource.
    GFX_BOB** HouseSprites;
    u32 HouseSpriteCount;
    // Asked and told.
    u32 JobOrders;
    u16 LastJobOrderHouse;
    u8 LastJobOrderType;
    u32 WareOrders;
    u16 LastWareOrderSource;
    u16 LastWareOrderTarget;
    u8 LastWareOrderWare;
    u32 OrdersFreedForHouse;
    u32 Messages;
    u16 LastMessageText;
    u32 SoundsPlayed;
    u32 ComputerFinished;
    u32 ComputerRemoved;
    u32 ComputerOrdering;
    u32 Constructions[8];
    u32 Houses[8];
    u32 HousesOfType[8][29];
    u32 StreetsLaid;
    u32 RubbleLaid;
    u32 BordersRemoved;
    u32 GroupsTold;
    u32 StocksMade;
    u32 StocksRemoved;
    // Answers.
    u32 ResourceLeft;  // ReduceResource's answer
    HOUSE_STANDIN_UNIT Unit[HOUSE_STANDIN_UNITS];
};

extern HOUSE_STANDIN_STATE HOUSE_STANDINS;
// Forgets everything: no sprites, no units, nothing asked, resources left.
void HOUSE_STANDIN_Reset();

// Display and sound.
GFX_BOB* HOUSE_STANDIN_BOB_RESOURCE_GetBob(u16 sprite);
void HOUSE_STANDIN_X_SOUND_POOL_PlayObject(u16 sound);
void HOUSE_STANDIN_PlayPositionSample(u16 sound, u8 x, u8 y);

// In-game interface.
const char* HOUSE_STANDIN_G_MISC_GetString(u16 text);
u16 HOUSE_STANDIN_G_MESSAGE_POOL_AddMessage(const char* text, u8 kind, u8 x, u8 y);
void HOUSE_STANDIN_GGUI_DESKTOP_RefreshAllMessages();

// Computer players.
void HOUSE_STANDIN_C_BUILDING_HouseIsFinished(u8 player);
void HOUSE_STANDIN_C_BUILDING_HouseIsRemoved(u8 player);
void HOUSE_STANDIN_C_MILITARY_CheckInfluenceRegion(u8 player, u8 x, u8 y);
void HOUSE_STANDIN_C_MILITARY_InformAboutHouseRemoving(u8 player, u16 house);
void HOUSE_STANDIN_C_MILITARY_InformAboutOrdering(u8 player, u8 ware, u16 count);

// Terrain changes.
void HOUSE_STANDIN_L_MAPMODIFY_SetConstructionBorder(u8 type, u8 owner, u8 x, u8 y, u32 on);
void HOUSE_STANDIN_L_MAPMODIFY_ClearUpHouse(u16 house, u8 owner);
// 1 while resource is left in the rectangle.
u32 HOUSE_STANDIN_L_MAPMODIFY_ReduceResource(u8 resource, s32 x, s32 y, u8 w, u8 h);
void HOUSE_STANDIN_L_MAPMODIFY_ClearHouseBlocks(u8 x, u8 y, u8 type);
void HOUSE_STANDIN_L_MAPMODIFY_SetHouseRubble(u8 x, u8 y, u8 type);
void HOUSE_STANDIN_L_MAPMODIFY_SetNewStreet(u8 x, u8 y, u8 owner);

// Markings.
void HOUSE_STANDIN_L_MARKING_POOL_SetHouseMarkings(u8 x, u8 y, u8 type, u8 owner, u32 on);

// Orders.
void HOUSE_STANDIN_L_ORDER_POOL_CreateJobOrder(u16 house, u8 unitType);
u32 HOUSE_STANDIN_L_ORDER_POOL_CheckForPositionOrders(u16 house, u8 ware);
u32 HOUSE_STANDIN_L_ORDER_POOL_CreateWareOrder(u16 source, u16 target, u8 ware);
// Every order tied to the house ends.
void HOUSE_STANDIN_L_ORDER_POOL_HouseRemoved(u16 house);

// Stores.
u16 HOUSE_STANDIN_L_STOCK_POOL_AddStock(u16 house);
void HOUSE_STANDIN_L_STOCK_POOL_RemoveStock(u16 stock);
void HOUSE_STANDIN_L_STOCK_POOL_TryToExportWares(u16 stock);
L_STOCK* HOUSE_STANDIN_L_STOCK_POOL_GetPtr(u16 stock);
void HOUSE_STANDIN_L_STOCK_AddWareToStock(u16 stock, u8 ware);
u32 HOUSE_STANDIN_L_STOCK_DecrementGoods(u16 stock, u8 ware);
void HOUSE_STANDIN_L_STOCK_IncWareOrder(u16 stock, u8 ware);
void HOUSE_STANDIN_L_STOCK_DecWareOrder(u16 stock, u8 ware);
// The store's order word for the ware has its acceptance bit.
u32 HOUSE_STANDIN_L_STOCK_AcceptsWare(u16 stock, u8 ware);

// Statistics.
void HOUSE_STANDIN_L_STATISTIC_AddConstruction(u8 player, u8 type);
void HOUSE_STANDIN_L_STATISTIC_RemoveConstruction(u8 player, u8 type);
void HOUSE_STANDIN_L_STATISTIC_AddHouse(u8 player, u8 type);
void HOUSE_STANDIN_L_STATISTIC_RemoveHouse(u8 player, u8 type);
u32 HOUSE_STANDIN_L_STATISTIC_GetHouses(u8 player, u8 type);

// Units. An index without a unit reads as type 255, home none, links none.
const HOUSE_STANDIN_UNIT& HOUSE_STANDIN_L_UNIT_Get(u16 unit);
u32 HOUSE_STANDIN_L_UNIT_IsOutdoorBuilder(u16 unit);
void HOUSE_STANDIN_L_UNIT_SetMode(u16 unit, u8 mode);
void HOUSE_STANDIN_L_UNIT_SetMind(u16 unit, u8 mind, u16 countdown);
void HOUSE_STANDIN_L_UNIT_SetAnimations(u16 unit, u8 work, u8 carry);
// Product flag 0, work direction, mind none, work animation none and the carry animation.
void HOUSE_STANDIN_L_UNIT_PrepareOutdoorJob(u16 unit, u8 direction, u8 carry);
void HOUSE_STANDIN_L_UNIT_POOL_RemoveStayingUnitFromHouse(u16 house, u16 unit);
void HOUSE_STANDIN_L_UNIT_POOL_SearchInhabitentOfHouseAndClearHome(u16 house);
void HOUSE_STANDIN_L_UNIT_POOL_ResetAllHouseConstructors(u16 house);
void HOUSE_STANDIN_L_UNIT_POOL_HouseRemoved(u16 unit, u8 x, u8 y);
void HOUSE_STANDIN_L_UNIT_POOL_ResetAllUnitsEnteringHouse(u16 house);
void HOUSE_STANDIN_L_UNIT_POOL_ResetAllUnitsGoingToInn(u16 house);
// Soldiers attacking the house go back to nothing.
void HOUSE_STANDIN_L_UNIT_ResetAttackers(u16 house);
void HOUSE_STANDIN_L_UNIT_GROUP_HouseRemoved(u16 house);

// School, barracks, inn and lookout tower.
void HOUSE_STANDIN_InitSpecialHouseData(L_HOUSE& house);
u32 HOUSE_STANDIN_CheckForNewProduction(L_HOUSE& house);
// 1 when the house went on to produce.
u32 HOUSE_STANDIN_StartProduction(L_HOUSE& house);
void HOUSE_STANDIN_SchoolFinishProduction(L_HOUSE& house);
void HOUSE_STANDIN_SendOutNonEatingUnits(L_HOUSE& house);
void HOUSE_STANDIN_IncrementArmament(L_HOUSE& house, u8 ware);
void HOUSE_STANDIN_TargetKilled(L_HOUSE& house, u16 unit);
void HOUSE_STANDIN_SchoolAbortTraining(L_HOUSE& house);
