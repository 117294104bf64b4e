// Every transport of a ware and every request for a worker: the orders that idle serfs
// and workers take, behind lpORDERPOOL.
#pragma once
#include <cstddef>

#include "core/l_pool.h"
#include "framework/zephra-types.h"

enum : u8 {
    L_ORDER_KIND_WARE = 0,
    L_ORDER_KIND_JOB = 1,
    L_ORDER_KIND_POSITION = 2,  // a ware brought to a tile
    L_ORDER_KIND_FOOD = 3,      // a ware brought to a hungry unit
    L_ORDER_KIND_FREE = 255,
};

enum : u8 {
    L_ORDER_STATE_UNDER_WAY = 0,  // the ware is carried to the target
    L_ORDER_STATE_WAITING = 1,    // for a carrier
    L_ORDER_STATE_ASSIGNED = 2,   // a serf walks to the source
    L_ORDER_STATE_NO_SOURCE = 4,  // position and food orders without a supplier yet
};

constexpr u16 L_ORDER_NONE = 0xFFFF;
// Job orders, food orders and ware orders to an inn are served before the others.
constexpr u16 L_ORDER_URGENT_AGE = 0xF000;
constexpr u16 L_ORDER_POSITION_AGE = 20;

// Wine, bread and sausage: what a food order brings and an inn serves.
inline bool L_ORDER_FoodWare(u8 ware) { return ware == 8 || ware == 10 || ware == 13; }

#pragma pack(push, 1)
struct L_ORDER {
    u8 State;
    u16 Source;  // the house that gives the ware; 0xFFFF none
    union {
        u16 Target;  // the receiving house, or the unit fed by a food order
        struct {
            u8 X;
            u8 Y;
        } Position;  // position orders
    };
    u8 Player;
    u8 Kind;
    u8 Type;  // ware type, or the unit type of a job order
    u16 Age;  // grows while the order waits; older orders are served first
};

// An entry of the sorted ware-order list: the order and its source's door.
struct L_ORDER_POOL_LIST_ELEMENT {
    u16 Order;  // 0xFFFF empty
    u16 Age;
    u8 DoorX;
    u8 DoorY;
};
#pragma pack(pop)

static_assert(sizeof(L_ORDER) == 10);
static_assert(offsetof(L_ORDER, Source) == 1);
static_assert(offsetof(L_ORDER, Target) == 3);
static_assert(offsetof(L_ORDER, Player) == 5);
static_assert(offsetof(L_ORDER, Kind) == 6);
static_assert(offsetof(L_ORDER, Age) == 8);
static_assert(sizeof(L_ORDER_POOL_LIST_ELEMENT) == 6);

class L_ORDER_POOL : public L_POOL {
public:
    static constexpr u32 GameCapacity = 3000;

    void Construct(u32 capacity);
    void Destruct() { L_POOL::Destruct(); }
    void Clear() {}

    // A bad index is reported and gets a zeroed scratch record.
    L_ORDER* GetPtr(u16 n) { return (L_ORDER*)L_POOL::GetPtr(n); }

    // Each gives the new order's index, or 0xFFFF when the pool is full.
    // Waiting, from the source to the target house, for the target's owner; kind and type
    // are the caller's. A target of 0xFFFF is a broken invariant.
    u16 AddOrder(u16 source, u16 target);
    // The target counts the ware as ordered, the source as promised.
    u16 CreateWareOrder(u16 source, u16 target, u8 ware);
    u16 CreateJobOrder(u16 house, u8 unitType);
    u16 CreatePositionOrder(u8 x, u8 y, u8 player, u8 ware);
    u16 CreateFoodOrder(u16 unit);
    // A ware order's target no longer counts the ware as ordered; then RemoveOrder.
    void FinishOrder(u16& n);
    void RemoveOrder(u16& n);

    // The player's waiting orders other than job orders, oldest first, up to n entries,
    // each aged by one; the number of entries filled.
    u16 SortWareOrders(u16 n, u8 player, L_ORDER_POOL_LIST_ELEMENT* list);
    // Per unit type with an idle worker (available[t] not 0xFFFF) the waiting job order
    // served first, or 0xFFFF; the losers age.
    u32 SortJobOrders(u8 player, const u16* available, u16* result);
    // The order a serf leaving that house should take with it, or 0xFFFF.
    u16 FindOrderToTransportFrom(u16 house);
    // Makes the house the supplier of the position or food order that suits it best; 1 when it did.
    u32 CheckForPositionOrders(u16 house, u8 ware);
    // The wares ordered to the house that a serf fetches or carries; those still waiting
    // for a serf are not counted.
    u32 WaresOnTheirWay(u16 house) const;
    // 1 while a food order is open for the unit; with carried set, only once a serf carries it.
    u32 FoodOrderedFor(u16 unit, u32 carried = 0) const;

    // The losses: a house removed, the worker of an order lost, a unit dead.
    void HouseRemoved(u16 order, u16 house);
    void WorkerLost(u16 order);
    // The serf sent to fetch the ware gives the order back before he took it: it waits for
    // another serf, urgent again when it was made so.
    void HandBack(u16 order);
    // Every food order for the unit ends: it is gone, or (carried left out) it no longer
    // waits for food, and what a serf already carries still reaches it.
    void UnitLost(u16 unit, u32 carriedLeft = 0);

    u32 Save(int* file);
    // A block of another size or capacity, or one with an order of a bad kind, state,
    // player, type or index, gives 0 and leaves the pool as it was.
    u32 Load(int* file);

private:
    // A zeroed record in use, or 0xFFFF when the pool is full.
    u16 NewRecord();
};

u32 L_ORDER_InUse(void* record);
void L_ORDER_ClearUse(void* record);

extern L_ORDER_POOL* lpORDERPOOL;
