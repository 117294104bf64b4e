/*
 * Keeps markings, orders, stores and soldier groups in fixed tables and serves them through free
 * functions that work with table indexes. Markings, orders and groups are taken while their Used
 * field is set; 0xFFFF stands for none, and a freed index is handed out again. Many of the other
 * functions only count their calls in Calls, do nothing or return 0. Reset puts the tables and the
 * counts back to their starting values.
 */
#include "core/l_unit_services.h"

#include <cstdlib>

#include "core/l_house_pool.h"
#include "core/l_unit_pool.h"
#include "framework/zephra-app.h"

namespace UNIT_SERVICES {

MARKING MARKINGS[MARKING_CAPACITY];
ORDER ORDERS[ORDER_CAPACITY];
STORE STORES[STORE_CAPACITY];
CALLS Calls;

namespace {

constexpr u32 GROUP_MEMBERS = 80;

struct GROUP {
    u8 Used;
    u8 Owner;
    u8 SoldierClass;
    u8 Members;
};

GROUP GROUPS[GROUP_CAPACITY];

// Guards the table against an index past its end. If Abort comes back, the caller gets a cleared
// scratch record shared by the bad accesses of that table type, so the real entries stay
// untouched. A free slot passes, since Used is not looked at.
template <typename T, u32 N>
T& Checked(T (&table)[N], u16 n, const char* what) {
    static T scratch;
    if (n < N) return table[n];
    ZephraApp::Abort("%s: index %u", what, n);
    scratch = T();
    return scratch;
}

// Steps along x plus steps along y: (3, 9) to (5, 4) gives 2 + 5 = 7. The u8 values widen to int,
// so a difference may be negative before abs.
u32 Distance(u8 ax, u8 ay, u8 bx, u8 by) { return (u32)(std::abs(ax - bx) + std::abs(ay - by)); }

}  // namespace

void Reset() {
    for (MARKING& m : MARKINGS) m = MARKING();
    for (ORDER& o : ORDERS) o = ORDER();
    for (STORE& store : STORES) store = STORE();
    for (GROUP& g : GROUPS) g = GROUP();
    Calls = CALLS();
}

u16 AddMarking(u8 type, u8 owner, u8 x, u8 y) {
    for (u16 n = 0; n < MARKING_CAPACITY; n++) {
        if (MARKINGS[n].Used) continue;
        // Cleared first, so nothing such as Flags carries over from the slot's last use.
        MARKINGS[n] = MARKING();
        MARKINGS[n].Used = 1;
        MARKINGS[n].Type = type;
        MARKINGS[n].Owner = owner;
        MARKINGS[n].X = x;
        MARKINGS[n].Y = y;
        return n;
    }
    return 0xFFFF;
}

u16 AddOrder(u8 kind, u8 player, u8 ware, u16 source, u16 target) {
    for (u16 n = 0; n < ORDER_CAPACITY; n++) {
        if (ORDERS[n].Used) continue;
        ORDERS[n] = ORDER();
        ORDERS[n].Used = 1;
        ORDERS[n].Kind = kind;
        ORDERS[n].Player = player;
        ORDERS[n].Ware = ware;
        ORDERS[n].Source = source;
        ORDERS[n].Target = target;
        return n;
    }
    return 0xFFFF;
}

u32 L_STOCK_POOL_GetStorePosition(u16 store, u8 player, u8& x, u8& y) {
    // x and y are written only on success; a store without a house, or one of another player,
    // leaves them as they were.
    if (store >= STORE_CAPACITY || STORES[store].House == 0xFFFF) return 0;
    const L_HOUSE* h = lpHOUSEPOOL->GetPtr(STORES[store].House);
    if (h->Owner != player) return 0;
    x = h->x;
    y = h->y;
    return 1;
}

u16 L_MARKING_POOL_SearchNextMarking(u8 player, u8 x, u8 y) {
    u16 best = 0xFFFF;
    u32 bestDistance = 0xFFFFFFFF;
    for (u16 n = 0; n < MARKING_CAPACITY; n++) {
        const MARKING& m = MARKINGS[n];
        // Markings with bit 0 of Flags set are passed over; this search does not set the bit
        // itself.
        if (!m.Used || m.Owner != player || (m.Flags & 1)) continue;
        u32 d = Distance(m.X, m.Y, x, y);
        // Strictly less, so of two equally near markings the lower index wins.
        if (d < bestDistance) {
            best = n;
            bestDistance = d;
        }
    }
    return best;
}

MARKING& L_MARKING_POOL_GetPtr(u16 marking) { return Checked(MARKINGS, marking, "L_MARKING_POOL::GetPtr"); }

void L_MARKING_POOL_RemoveMarking(u16 marking) { L_MARKING_POOL_GetPtr(marking).Used = 0; }

ORDER& L_ORDER_POOL_GetPtr(u16 order) { return Checked(ORDERS, order, "L_ORDER_POOL::GetPtr"); }

void L_ORDER_POOL_FinishOrder(u16 order) {
    Calls.OrdersFinished++;
    L_ORDER_POOL_GetPtr(order).Used = 0;
}

void L_ORDER_POOL_WorkerLost(u16 order) {
    Calls.WorkersLost++;
    // Open again, so that another serf is sent for the ware.
    L_ORDER_POOL_GetPtr(order).State = 1;
}

void L_ORDER_POOL_CreateJobOrder(u16 house, u8 type) {
    Calls.JobOrders++;
    Calls.LastJobOrderHouse = house;
    Calls.LastJobOrderType = type;
}

// Returns the lowest matching slot, which need not be the oldest order, as freed slots are reused.
u16 L_ORDER_POOL_FindOrderToTransportFrom(u16 house) {
    for (u16 n = 0; n < ORDER_CAPACITY; n++) {
        const ORDER& o = ORDERS[n];
        if (o.Used && o.Source == house && o.State != 0) return n;
    }
    return 0xFFFF;
}

void L_ORDER_POOL_UnitLost(u16) {}

void L_STATISTIC_AddUnit(u8 player, u8) { Calls.UnitStatistic[player & 7]++; }

void L_STATISTIC_RemoveUnit(u8 player, u8) { Calls.UnitStatistic[player & 7]--; }

void L_MAPMODIFY_ClearUpUnit(u16) { Calls.ExploredSteps++; }

u16 L_UNIT_GROUP_POOL_AddNewGroup(u16 unit) {
    const L_UNIT* u = lpUNITPOOL->GetPtr(unit);
    for (u16 n = 0; n < GROUP_CAPACITY; n++) {
        if (GROUPS[n].Used) continue;
        GROUPS[n] = GROUP{1, u->Owner, u->GetSoldierType(), 1};
        return n;
    }
    return 0xFFFF;
}

// The unit is counted but not recorded; a group with 80 members is full and the search goes on.
u16 L_UNIT_GROUP_POOL_AddToExistingGroup(u16, u8 player, u8 soldierClass) {
    for (u16 n = 0; n < GROUP_CAPACITY; n++) {
        GROUP& g = GROUPS[n];
        if (!g.Used || g.Owner != player || g.SoldierClass != soldierClass || g.Members >= GROUP_MEMBERS) continue;
        g.Members++;
        return n;
    }
    return 0xFFFF;
}

void L_UNIT_GROUP_EnableBattleMode(u16) {}

void L_UNIT_GROUP_UnitKilled(u16 group, u16) {
    if (group >= GROUP_CAPACITY || !GROUPS[group].Used) return;
    // A used group has at least one member, so the decrement cannot wrap; the last loss frees the
    // slot for a new group.
    if (--GROUPS[group].Members == 0) GROUPS[group].Used = 0;
}

void L_UNIT_GROUP_POOL_UnitRemoved(u16) {}

u32 L_UNIT_POOL_SearchSoldierToBind(u16) { return 0; }

void L_UNIT_WorkOnOrder(u16, u16) {}

u32 L_UNIT_CheckForDirectOrdering(u16) { return 0; }

u32 L_UNIT_TryToSendToOrderer(u16) { return 0; }

void L_UNIT_POOL_WorkOnBlockedUnit(u16 unit) {
    // Waits, then makes the step it was refused when the tile has become free.
    L_UNIT* u = lpUNITPOOL->GetPtr(unit);
    if (u->Walk.Wait > 0) {
        u->Walk.Wait--;
        return;
    }
    if (lpUNITPOOL->MoveUnitToDir(unit, u->Direction)) {
        u->Walk.State = L_UNIT_WALK_GOING;
        u->WorkOnMoving();
    } else {
        // Five calls count this down to 0 and the sixth tries the step again.
        u->Walk.Wait = 5;
    }
}

void L_UNIT_POOL_WorkOnAvoiding(u16) {}
void L_UNIT_POOL_WorkOnGoingAround(u16) {}
void L_UNIT_POOL_WorkOnGoingBeside(u16) {}

u32 L_UNIT_POOL_ChaseAway(u16) { return 0; }

void L_UNIT_POOL_StartConstructor(u16) {}
void L_UNIT_POOL_WorkOnConstructor(u16) {}
void L_UNIT_POOL_DirectConstruct(u16, u16) {}
void L_UNIT_POOL_FinishOutdoorJob(u16) {}
void L_UNIT_POOL_WorkOnWorkingUnit(u16) {}

void L_UNIT_POOL_WorkOnHouseAttackingUnit(u16) {}
void L_UNIT_POOL_WorkOnBerserkingUnit(u16) {}
void L_UNIT_POOL_WorkOnAttackingUnit(u16) {}
void L_UNIT_POOL_WorkOnAnimal(u16) {}

void C_BUILDING_HouseIsRemoved(u8, u8, u8, u8) { Calls.ComputerHousesRemoved++; }

const char* G_MISC_GetString(u16) { return "hungry"; }

u32 G_MESSAGE_POOL_AddMessage(const char*, u8, u8, u8) {
    Calls.HungerMessages++;
    return 1;
}

void GGUI_DESKTOP_RefreshAllMessages() {}

void X_SOUND_POOL_PlayObject(u32) {}

// Each call counts as a death sound, whichever object is asked for.
void X_SOUND_POOL_Play2DObjectFromDisk(u8, u8, u8, u8) { Calls.DeathSounds++; }

}  // namespace UNIT_SERVICES
