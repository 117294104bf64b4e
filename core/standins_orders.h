// Stands in for the ware and job orders until their pool exists: a small table of
// orders that serfs and houses read back, and a record of what was asked.
#pragma once
#include "core/standins_pool.h"
#include "framework/zephra-types.h"

namespace STANDIN {

constexpr u32 ORDER_CAPACITY = 3000;

struct ORDER {
    u8 Used = 0;
    u8 Kind = 0;   // 0 ware, 1 job, 2 position, 3 food
    u8 State = 1;  // 0 under way, 1 open, 2 assigned
    u8 Player = 0;
    u8 Ware = 0;
    u16 Source = 0xFFFF;
    u16 Target = 0xFFFF;

    template <typename F>
    void Fields(F&& f) {
        f(Used), f(Kind), f(State), f(Player), f(Ware), f(Source), f(Target);
    }
};

struct ORDER_CALLS {
    u32 JobOrders = 0;
    u16 LastJobOrderHouse = 0xFFFF;
    u8 LastJobOrderType = 255;
    u32 WareOrders = 0;
    u32 WorkersLost = 0;
    u32 OrdersFinished = 0;
    u32 OrdersFreedForHouse = 0;
    u32 OrderUpdates = 0;  // L_UNIT_POOL_UpdateOrders
    u32 PositionOrderChecks = 0;
    u32 PositionOrderTaken = 0;  // CheckForPositionOrders' answer
    u32 FoodOrders = 0;
};

extern ORDER ORDERS[ORDER_CAPACITY];
extern ORDER_CALLS OrderCalls;

void ResetOrders();
// The new order's index, or 0xFFFF when the table is full.
u16 AddOrder(u8 kind, u8 player, u8 ware, u16 source, u16 target);

ORDER& L_ORDER_POOL_GetPtr(u16 order);
void L_ORDER_POOL_FinishOrder(u16 order);
void L_ORDER_POOL_WorkerLost(u16 order);
void L_ORDER_POOL_CreateJobOrder(u16 house, u8 unitType);
u16 L_ORDER_POOL_FindOrderToTransportFrom(u16 house);
void L_ORDER_POOL_UnitLost(u16 unit);
u32 L_ORDER_POOL_CheckForPositionOrders(u16 house, u8 ware);
// 1 when the order was made: the source promises the ware, the target expects it.
u32 L_ORDER_POOL_CreateWareOrder(u16 source, u16 target, u8 ware);
// 1 when a food order for the soldier was made.
u32 L_ORDER_POOL_CreateFoodOrder(u16 unit);
// Every order tied to the house ends.
void L_ORDER_POOL_HouseRemoved(u16 house);
// The tick's update of the units' orders.
void L_UNIT_POOL_UpdateOrders();

}  // namespace STANDIN

// The world's order pool, created, saved and deleted with the world; the orders the
// stand-ins above read back are in STANDIN::ORDERS, which every world resets and
// which the pool saves and loads.
class L_ORDER_POOL : public STANDIN::POOL {
public:
    static constexpr u32 GameCapacity = STANDIN::ORDER_CAPACITY;
    u32 Save(int* file);
    u32 Load(int* file);
};

extern L_ORDER_POOL* lpORDERPOOL;
