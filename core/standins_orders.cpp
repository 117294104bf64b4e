/*
 * Keeps ware orders in the table ORDERS and counts in OrderCalls what the game asks for.
 * CreateWareOrder checks both houses, enters an open order through AddOrder and books the ware at
 * both ends; a serf's side then finds it by source house, and finishing it frees the slot. Job and
 * food orders are only counted and never reach the table. The pool class saves and loads the same
 * table.
 */
#include "core/standins_orders.h"

#include "core/l_house_pool.h"
#include "core/standins.h"

L_ORDER_POOL* lpORDERPOOL = nullptr;

namespace {

// An order may lack a source or target, so 0xFFFF passes beside real house numbers.
bool HouseOrNone(u16 n) { return n == 0xFFFF || n < L_HOUSE_POOL::GameCapacity; }

bool ValidOrder(const STANDIN::ORDER& o) {
    return o.Used <= 1 && o.Kind <= 3 && o.State <= 2 && o.Player < 8 && HouseOrNone(o.Source) &&
           HouseOrNone(o.Target);
}

}  // namespace

u32 L_ORDER_POOL::Save(int* file) { return STANDIN::SaveRecords(file, STANDIN::ORDERS, STANDIN::ORDER_CAPACITY); }

u32 L_ORDER_POOL::Load(int* file) {
    return STANDIN::LoadRecords(file, STANDIN::ORDERS, STANDIN::ORDER_CAPACITY, ValidOrder);
}

namespace STANDIN {

ORDER ORDERS[ORDER_CAPACITY];
ORDER_CALLS OrderCalls;

void ResetOrders() {
    for (ORDER& o : ORDERS) o = ORDER();
    OrderCalls = ORDER_CALLS();
}

u16 AddOrder(u8 kind, u8 player, u8 ware, u16 source, u16 target) {
    for (u16 n = 0; n < ORDER_CAPACITY; n++) {
        if (ORDERS[n].Used) continue;
        // The third value is the state: a new order starts open (1), so FindOrderToTransportFrom
        // can return it.
        ORDERS[n] = ORDER{1, kind, 1, player, ware, source, target};
        return n;
    }
    return 0xFFFF;
}

ORDER& L_ORDER_POOL_GetPtr(u16 order) { return Checked(ORDERS, order, "L_ORDER_POOL::GetPtr"); }

void L_ORDER_POOL_FinishOrder(u16 order) {
    OrderCalls.OrdersFinished++;
    L_ORDER_POOL_GetPtr(order).Used = 0;
}

void L_ORDER_POOL_WorkerLost(u16 order) {
    OrderCalls.WorkersLost++;
    // Open again, so that another serf is sent for the ware.
    L_ORDER_POOL_GetPtr(order).State = 1;
}

void L_ORDER_POOL_CreateJobOrder(u16 house, u8 unitType) {
    OrderCalls.JobOrders++;
    OrderCalls.LastJobOrderHouse = house;
    OrderCalls.LastJobOrderType = unitType;
}

u16 L_ORDER_POOL_FindOrderToTransportFrom(u16 house) {
    for (u16 n = 0; n < ORDER_CAPACITY; n++) {
        const ORDER& o = ORDERS[n];
        // Takes open and assigned orders alike and skips those under way (0); the lowest index
        // wins, and the order's state is left as it is.
        if (o.Used && o.Source == house && o.State != 0) return n;
    }
    return 0xFFFF;
}

void L_ORDER_POOL_UnitLost(u16) {}

u32 L_ORDER_POOL_CheckForPositionOrders(u16, u8) {
    OrderCalls.PositionOrderChecks++;
    // The answer is whatever PositionOrderTaken holds, 0 after a reset; house and ware play no
    // part.
    return OrderCalls.PositionOrderTaken;
}

u32 L_ORDER_POOL_CreateWareOrder(u16 source, u16 target, u8 ware) {
    if (!lpHOUSEPOOL || source >= lpHOUSEPOOL->Capacity || target >= lpHOUSEPOOL->Capacity) return 0;
    L_HOUSE* s = lpHOUSEPOOL->GetPtr(source);
    // The order is entered before either house is changed, so a full table leaves both counts as
    // they were.
    if (AddOrder(0, s->Owner, ware, source, target) == 0xFFFF) return 0;
    // The source counts the ware as promised and the target as expected; both must change together
    // with the order.
    s->IncOrderedGoods(ware);
    lpHOUSEPOOL->GetPtr(target)->IncOrderedWares(ware);
    OrderCalls.WareOrders++;
    return 1;
}

u32 L_ORDER_POOL_CreateFoodOrder(u16) {
    OrderCalls.FoodOrders++;
    return 1;
}

void L_ORDER_POOL_HouseRemoved(u16 house) {
    OrderCalls.OrdersFreedForHouse++;
    for (ORDER& o : ORDERS)
        if (o.Used && (o.Source == house || o.Target == house)) o.Used = 0;
}

void L_UNIT_POOL_UpdateOrders() { OrderCalls.OrderUpdates++; }

}  // namespace STANDIN
