// What links the pools of a world: each pool's Load has checked its own records; here
// the indexes one pool holds into another are followed, so that a world whose parts
// disagree (a resident in a house that does not name him, a chain that runs in a circle,
// a store of a house that is gone) is refused before it runs, and never written as a save.
#include <vector>

#include "core/l_globals.h"
#include "core/l_house.h"
#include "core/l_house_pool.h"
#include "core/l_order_pool.h"
#include "core/l_stock_pool.h"
#include "core/l_unit.h"
#include "core/l_unit_group_pool.h"
#include "core/l_unit_pool.h"

namespace {

constexpr u8 PLAYERS = 8;

L_UNIT* Unit(u32 n) { return (L_UNIT*)lpUNITPOOL->GetElementPtr(n); }
L_HOUSE* House(u32 n) { return (L_HOUSE*)lpHOUSEPOOL->GetElementPtr(n); }
bool HouseInUse(u16 n) { return n < lpHOUSEPOOL->Capacity && L_HOUSE_InUse(House(n)); }

bool UnitsBelongToPlayers() {
    for (u32 n = 0; n < lpUNITPOOL->Capacity; n++)
        if (Unit(n)->Type != L_UNIT_FREE && Unit(n)->Owner >= PLAYERS) return false;
    return true;
}

// The chains of visitors and residents run through units inside their house and end: a
// unit met twice closes a circle. A chain ends where it reaches a unit that is not inside
// the house (a unit that went while linked leaves its place to another): the houses walk
// their chains no further.
bool HousesAndTheUnitsInside() {
    std::vector<u8> seen(lpUNITPOOL->Capacity, 0);
    for (u32 h = 0; h < lpHOUSEPOOL->Capacity; h++) {
        const L_HOUSE* house = House(h);
        if (!L_HOUSE_InUse((void*)house)) continue;
        for (u32 chain = 0; chain < 2; chain++) {
            const u8 command = chain == 0 ? L_UNIT_COMMAND_VISIT : L_UNIT_COMMAND_STAY;
            for (u16 u = chain == 0 ? house->FirstVisitor : house->FirstResident; u < lpUNITPOOL->Capacity;) {
                const L_UNIT* unit = Unit(u);
                if (unit->Type == L_UNIT_FREE || unit->Command != command) break;
                if ((chain == 0 ? unit->Visit.House : unit->Resident.House) != h) break;
                if (seen[u]) return false;
                seen[u] = 1;
                u = chain == 0 ? unit->Visit.Next : unit->Resident.Next;
            }
        }
    }
    return true;
}

bool HomesAreHouses() {
    for (u32 n = 0; n < lpUNITPOOL->Capacity; n++) {
        const L_UNIT* unit = Unit(n);
        if (unit->Type != L_UNIT_FREE && unit->HomeHouse != L_UNIT_NONE && !HouseInUse(unit->HomeHouse)) return false;
    }
    return true;
}

// Every member a soldier of the group's owner naming the group, and every soldier on
// the map in a group: the group pool's own account of them.
bool SoldiersAndTheirGroups() { return lpUNITGROUPPOOL->CheckMembers(); }

// A store belongs to a storehouse that names it, and a finished storehouse's store names it.
bool StorehousesAndTheirStores() {
    for (u16 s = 0; s < lpSTOCKPOOL->Capacity; s++) {
        const L_STOCK* stock = (const L_STOCK*)lpSTOCKPOOL->GetElementPtr(s);
        const u16 h = stock->House;
        if (h == L_STOCK_NONE) continue;
        if (!HouseInUse(h) || House(h)->Type != L_HOUSE_TYPE_STOREHOUSE || House(h)->StockIndex != s) return false;
    }
    for (u32 h = 0; h < lpHOUSEPOOL->Capacity; h++) {
        const L_HOUSE* house = House(h);
        if (!L_HOUSE_InUse((void*)house) || house->Type != L_HOUSE_TYPE_STOREHOUSE || !house->IsFinished()) continue;
        const u16 s = house->StockIndex;
        if (s == L_STOCK_NONE) continue;
        if (s >= lpSTOCKPOOL->Capacity || ((const L_STOCK*)lpSTOCKPOOL->GetElementPtr(s))->House != h) return false;
    }
    return true;
}

// An order's houses stand: its source, and the target of ware and job orders (the other
// kinds aim at a tile or a unit). A house that goes finishes or frees the orders naming it.
bool OrdersBetweenHouses() {
    for (u32 n = 0; n < lpORDERPOOL->Capacity; n++) {
        const L_ORDER* o = (const L_ORDER*)lpORDERPOOL->GetElementPtr(n);
        if (o->Kind == L_ORDER_KIND_FREE) continue;
        if (o->Kind != L_ORDER_KIND_JOB && o->Source != L_ORDER_NONE && !HouseInUse(o->Source)) return false;
        if ((o->Kind == L_ORDER_KIND_WARE || o->Kind == L_ORDER_KIND_JOB) && !HouseInUse(o->Target)) return false;
    }
    return true;
}

struct LINK {
    const char* Name;
    bool (*Holds)();
};

// A pool that holds indexes into another adds the check of them here.
constexpr LINK L_GLOBALS_LINKS[] = {
    {"the units' owners", UnitsBelongToPlayers},
    {"the units inside houses", HousesAndTheUnitsInside},
    {"the units' homes", HomesAreHouses},
    {"the soldiers' groups", SoldiersAndTheirGroups},
    {"the storehouses' stores", StorehousesAndTheirStores},
    {"the orders' houses", OrdersBetweenHouses},
};

}  // namespace

const char* L_GLOBALS_BrokenLink() {
    for (const LINK& link : L_GLOBALS_LINKS)
        if (!link.Holds()) return link.Name;
    return nullptr;
}
