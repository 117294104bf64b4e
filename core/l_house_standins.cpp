/*
 * Answers the calls that houses make into the rest of the world from one global record,
 * HOUSE_STANDINS. Many calls just raise a counter, a few also keep their last arguments, and
 * queries return fixed values or read the record. Units are 64 slots, linked by index into a
 * house's resident and visitor lists with 0xFFFF as the end. HOUSE_STANDIN_Reset has to run before
 * use, because the zeroed record a program starts with holds units of type 0 rather than empty
 * slots.
 */
#include "core/l_house_standins.h"

#include <cstring>

#include "core/gfx_bob.h"
#include "core/l_house.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_whattobuild.h"
#include "core/sys_rect.h"

HOUSE_STANDIN_STATE HOUSE_STANDINS;

namespace {

// Serves both as the template for an empty slot and as the answer for an index outside the array,
// so nothing may write to it.
HOUSE_STANDIN_UNIT NoUnit = {255, 0, 0, 255, 0, 0, 255, 255, 0xFFFF, 0xFFFF, 0xFFFF};

// Null for 64 and above, which covers the end link 0xFFFF. An empty slot still gives a pointer, so
// the setters also write to slots of type 255.
HOUSE_STANDIN_UNIT* UnitPtr(u16 unit) { return unit < HOUSE_STANDIN_UNITS ? &HOUSE_STANDINS.Unit[unit] : nullptr; }

L_HOUSE* HousePtr(u16 house) {
    if (!lpHOUSEPOOL || house >= lpHOUSEPOOL->Capacity) return nullptr;
    return lpHOUSEPOOL->GetPtr(house);
}

}  // namespace

void HOUSE_STANDIN_Reset() {
    memset((void*)&HOUSE_STANDINS, 0, sizeof(HOUSE_STANDINS));
    HOUSE_STANDINS.ResourceLeft = 1;
    for (HOUSE_STANDIN_UNIT& u : HOUSE_STANDINS.Unit) u = NoUnit;
}

GFX_BOB* HOUSE_STANDIN_BOB_RESOURCE_GetBob(u16 sprite) {
    return sprite < HOUSE_STANDINS.HouseSpriteCount ? HOUSE_STANDINS.HouseSprites[sprite] : nullptr;
}

void HOUSE_STANDIN_X_SOUND_POOL_PlayObject(u16) { HOUSE_STANDINS.SoundsPlayed++; }

void HOUSE_STANDIN_PlayPositionSample(u16, u8, u8) { HOUSE_STANDINS.SoundsPlayed++; }

const char* HOUSE_STANDIN_G_MISC_GetString(u16) { return "house message"; }

// Hands out the count before this message as its number: the first after a reset gets 0, the next
// 1. The cast starts the numbers over at 0 after 65536 messages.
u16 HOUSE_STANDIN_G_MESSAGE_POOL_AddMessage(const char*, u8, u8, u8) { return (u16)HOUSE_STANDINS.Messages++; }

void HOUSE_STANDIN_GGUI_DESKTOP_RefreshAllMessages() {}

void HOUSE_STANDIN_C_BUILDING_HouseIsFinished(u8) { HOUSE_STANDINS.ComputerFinished++; }

void HOUSE_STANDIN_C_BUILDING_HouseIsRemoved(u8) { HOUSE_STANDINS.ComputerRemoved++; }

void HOUSE_STANDIN_C_MILITARY_CheckInfluenceRegion(u8, u8, u8) {}

void HOUSE_STANDIN_C_MILITARY_InformAboutHouseRemoving(u8, u16) {}

void HOUSE_STANDIN_C_MILITARY_InformAboutOrdering(u8, u8, u16) { HOUSE_STANDINS.ComputerOrdering++; }

void HOUSE_STANDIN_L_MAPMODIFY_SetConstructionBorder(u8, u8, u8, u8, u32) { HOUSE_STANDINS.BordersRemoved++; }

void HOUSE_STANDIN_L_MAPMODIFY_ClearUpHouse(u16, u8) {}

u32 HOUSE_STANDIN_L_MAPMODIFY_ReduceResource(u8, s32, s32, u8, u8) { return HOUSE_STANDINS.ResourceLeft; }

void HOUSE_STANDIN_L_MAPMODIFY_ClearHouseBlocks(u8 x, u8 y, u8 type) {
    const L_HOUSE_DESCRIPTION_STRUCT& d = L_HOUSE_DESCRIPTION[type < L_HOUSE_TYPE_COUNT ? type : 0];
    for (u32 r = 0; r < 10; r++) {
        for (u32 c = 0; c < 10; c++) {
            // Plan cell row 5, column 5 lies on the house position. For a house at (20, 30), row
            // 0, column 0 is tile (15, 25) and row 9, column 9 is tile (24, 34).
            s32 tx = x + (s32)c - 5, ty = y + (s32)r - 5;
            // The coordinates have to be signed near the edge: a house at x 3 gives -2 for column
            // 0, which this check rejects before GetMapPos could abort.
            if (!(d.Plan[r][c] & L_HOUSE_PLAN_FOOTPRINT) || !lpMAP->CheckValidLongPosition(tx, ty)) continue;
            L_MAPPOS* t = lpMAP->GetMapPos(tx, ty);
            t->MapElement = 255;
            t->SetBuilding(0);
            t->Owner = L_MAPPOS_NO_PLAYER;
        }
    }
    SYS_RECT area;
    area.Assign(x - 5, y - 5, 10, 10);
    if (lpMAP->CheckArea(area)) L_WHATTOBUILD_Update(area);
}

void HOUSE_STANDIN_L_MAPMODIFY_SetHouseRubble(u8, u8, u8) { HOUSE_STANDINS.RubbleLaid++; }

void HOUSE_STANDIN_L_MAPMODIFY_SetNewStreet(u8, u8, u8) { HOUSE_STANDINS.StreetsLaid++; }

void HOUSE_STANDIN_L_MARKING_POOL_SetHouseMarkings(u8, u8, u8, u8, u32) {}

void HOUSE_STANDIN_L_ORDER_POOL_CreateJobOrder(u16 house, u8 unitType) {
    HOUSE_STANDINS.JobOrders++;
    HOUSE_STANDINS.LastJobOrderHouse = house;
    HOUSE_STANDINS.LastJobOrderType = unitType;
}

u32 HOUSE_STANDIN_L_ORDER_POOL_CheckForPositionOrders(u16, u8) { return 0; }

u32 HOUSE_STANDIN_L_ORDER_POOL_CreateWareOrder(u16 source, u16 target, u8 ware) {
    // An order promises the ware at its source and expects it at its target.
    L_HOUSE* s = HousePtr(source);
    L_HOUSE* t = HousePtr(target);
    // Both houses are looked up before either is changed, so an order that fails leaves no count
    // on one side.
    if (!s || !t) return 0;
    s->IncOrderedGoods(ware);
    t->IncOrderedWares(ware);
    HOUSE_STANDINS.WareOrders++;
    HOUSE_STANDINS.LastWareOrderSource = source;
    HOUSE_STANDINS.LastWareOrderTarget = target;
    HOUSE_STANDINS.LastWareOrderWare = ware;
    return 1;
}

void HOUSE_STANDIN_L_ORDER_POOL_HouseRemoved(u16) { HOUSE_STANDINS.OrdersFreedForHouse++; }

u16 HOUSE_STANDIN_L_STOCK_POOL_AddStock(u16) { return (u16)HOUSE_STANDINS.StocksMade++; }

void HOUSE_STANDIN_L_STOCK_POOL_RemoveStock(u16) { HOUSE_STANDINS.StocksRemoved++; }

void HOUSE_STANDIN_L_STOCK_POOL_TryToExportWares(u16) {}

L_STOCK* HOUSE_STANDIN_L_STOCK_POOL_GetPtr(u16) { return nullptr; }

void HOUSE_STANDIN_L_STOCK_AddWareToStock(u16, u8) {}

u32 HOUSE_STANDIN_L_STOCK_DecrementGoods(u16, u8) { return 0; }

void HOUSE_STANDIN_L_STOCK_IncWareOrder(u16, u8) {}

void HOUSE_STANDIN_L_STOCK_DecWareOrder(u16, u8) {}

u32 HOUSE_STANDIN_L_STOCK_AcceptsWare(u16, u8) { return 1; }

void HOUSE_STANDIN_L_STATISTIC_AddConstruction(u8 player, u8) {
    if (player < 8) HOUSE_STANDINS.Constructions[player]++;
}

void HOUSE_STANDIN_L_STATISTIC_RemoveConstruction(u8 player, u8) {
    if (player < 8) HOUSE_STANDINS.Constructions[player]--;
}

void HOUSE_STANDIN_L_STATISTIC_AddHouse(u8 player, u8 type) {
    if (player >= 8) return;
    HOUSE_STANDINS.Houses[player]++;
    // The player's total above also counts a house of an unknown type, so it can exceed the sum
    // over the types. The table has 29 columns, which L_HOUSE_TYPE_COUNT must not exceed.
    if (type < L_HOUSE_TYPE_COUNT) HOUSE_STANDINS.HousesOfType[player][type]++;
}

void HOUSE_STANDIN_L_STATISTIC_RemoveHouse(u8 player, u8 type) {
    if (player >= 8) return;
    HOUSE_STANDINS.Houses[player]--;
    if (type < L_HOUSE_TYPE_COUNT) HOUSE_STANDINS.HousesOfType[player][type]--;
}

u32 HOUSE_STANDIN_L_STATISTIC_GetHouses(u8 player, u8 type) {
    return player < 8 && type < L_HOUSE_TYPE_COUNT ? HOUSE_STANDINS.HousesOfType[player][type] : 0;
}

// Returns the live slot, not a copy: a reference kept across a setter call shows the new values.
const HOUSE_STANDIN_UNIT& HOUSE_STANDIN_L_UNIT_Get(u16 unit) {
    HOUSE_STANDIN_UNIT* u = UnitPtr(unit);
    return u ? *u : NoUnit;
}

u32 HOUSE_STANDIN_L_UNIT_IsOutdoorBuilder(u16 unit) {
    const HOUSE_STANDIN_UNIT& u = HOUSE_STANDIN_L_UNIT_Get(unit);
    return u.Type == 9 && u.Command == 8;
}

void HOUSE_STANDIN_L_UNIT_SetMode(u16 unit, u8 mode) {
    if (HOUSE_STANDIN_UNIT* u = UnitPtr(unit)) u->Mode = mode;
}

void HOUSE_STANDIN_L_UNIT_SetMind(u16 unit, u8 mind, u16) {
    if (HOUSE_STANDIN_UNIT* u = UnitPtr(unit)) u->Mind = mind;
}

void HOUSE_STANDIN_L_UNIT_SetAnimations(u16 unit, u8 work, u8 carry) {
    if (HOUSE_STANDIN_UNIT* u = UnitPtr(unit)) {
        u->WorkAnimation = work;
        u->CarryAnimation = carry;
    }
}

void HOUSE_STANDIN_L_UNIT_PrepareOutdoorJob(u16 unit, u8 direction, u8 carry) {
    if (HOUSE_STANDIN_UNIT* u = UnitPtr(unit)) {
        u->WorkDirection = direction;
        u->Mind = 255;
        u->WorkAnimation = 255;
        u->CarryAnimation = carry;
    }
}

// Moves a unit from the house's residents to the end of its visitors and sets its command to 10.
// The unit must not be a visitor already, or the append could link it to itself.
void HOUSE_STANDIN_L_UNIT_POOL_RemoveStayingUnitFromHouse(u16 house, u16 unit) {
    L_HOUSE* h = HousePtr(house);
    HOUSE_STANDIN_UNIT* u = UnitPtr(unit);
    if (!h || !u) return;
    // Unlinked from the residents, appended to the visitors.
    if (h->FirstResident == unit) {
        h->FirstResident = u->NextResident;
    } else {
        u16 prev = h->FirstResident;
        // The step limit equals the number of slots, so a list that loops back on itself cannot
        // hang the walk.
        for (u32 i = 0; i < HOUSE_STANDIN_UNITS && prev != 0xFFFF; i++) {
            HOUSE_STANDIN_UNIT* p = UnitPtr(prev);
            if (!p) break;
            if (p->NextResident == unit) {
                // With residents 4, 7, 9 and unit 7, slot 4 now points to 9.
                p->NextResident = u->NextResident;
                break;
            }
            prev = p->NextResident;
        }
    }
    // Cleared after the unlinking, which still needed NextResident to join the neighbours. The
    // empty NextVisitor makes the unit the new tail.
    u->NextResident = 0xFFFF;
    u->NextVisitor = 0xFFFF;
    u->Command = 10;
    if (h->FirstVisitor == 0xFFFF) {
        h->FirstVisitor = unit;
        return;
    }
    u16 last = h->FirstVisitor;
    for (u32 i = 0; i < HOUSE_STANDIN_UNITS; i++) {
        HOUSE_STANDIN_UNIT* p = UnitPtr(last);
        if (!p) return;
        if (p->NextVisitor == 0xFFFF) {
            p->NextVisitor = unit;
            return;
        }
        last = p->NextVisitor;
    }
}

void HOUSE_STANDIN_L_UNIT_POOL_SearchInhabitentOfHouseAndClearHome(u16 house) {
    for (HOUSE_STANDIN_UNIT& u : HOUSE_STANDINS.Unit)
        if (u.Type != 255 && u.Home == house) u.Home = 0xFFFF;
}

void HOUSE_STANDIN_L_UNIT_POOL_ResetAllHouseConstructors(u16) {}

// Cuts both links, so a caller walking a house's list has to read the next index before this call.
// Type and home stay as they were.
void HOUSE_STANDIN_L_UNIT_POOL_HouseRemoved(u16 unit, u8, u8) {
    if (HOUSE_STANDIN_UNIT* u = UnitPtr(unit)) {
        u->Command = 0;
        u->NextResident = u->NextVisitor = 0xFFFF;
    }
}

void HOUSE_STANDIN_L_UNIT_POOL_ResetAllUnitsEnteringHouse(u16) {}

void HOUSE_STANDIN_L_UNIT_POOL_ResetAllUnitsGoingToInn(u16) {}

void HOUSE_STANDIN_L_UNIT_ResetAttackers(u16) {}

void HOUSE_STANDIN_L_UNIT_GROUP_HouseRemoved(u16) { HOUSE_STANDINS.GroupsTold++; }

void HOUSE_STANDIN_InitSpecialHouseData(L_HOUSE& house) {
    switch (house.Type) {
        case L_HOUSE_TYPE_SCHOOL:
            house.Training = 0;
            house.TrainingType = 0;
            for (u8& q : house.Queue) q = 255;
            break;
        case L_HOUSE_TYPE_LOOKOUT_TOWER: house.TowerTarget = 0xFFFF; break;
        case L_HOUSE_TYPE_BARRACKS:
            for (u8& a : house.Armament) a = 0;
            house.Recruits = 0;
            break;
        case L_HOUSE_TYPE_INN:
            for (u32 g = 0; g < 6; g++) {
                house.Guest[g] = 0xFFFF;
                house.GuestFood[g] = 0;
            }
            house.GuestCount = 0;
            break;
        default: break;
    }
}

u32 HOUSE_STANDIN_CheckForNewProduction(L_HOUSE&) { return 0; }

u32 HOUSE_STANDIN_StartProduction(L_HOUSE&) { return 0; }

void HOUSE_STANDIN_SchoolFinishProduction(L_HOUSE& house) {
    house.Training = 0;
    house.Mode = L_HOUSE_MODE_WORKING;
}

void HOUSE_STANDIN_SendOutNonEatingUnits(L_HOUSE&) {}

void HOUSE_STANDIN_IncrementArmament(L_HOUSE& house, u8 ware) {
    // The caller must pass a ware from L_HOUSE_FIRST_WEAPON on that has a place in Armament; the
    // first weapon lands at index 0. The count stops at 255 because the byte would wrap to 0.
    u8& a = house.Armament[ware - L_HOUSE_FIRST_WEAPON];
    if (a < 255) a++;
}

void HOUSE_STANDIN_TargetKilled(L_HOUSE& house, u16 unit) {
    if (house.TowerTarget != unit) return;
    house.TowerTarget = 0xFFFF;
    // A tower in another mode loses the target but keeps its mode.
    if (house.Mode == L_HOUSE_MODE_PRODUCING) house.Mode = L_HOUSE_MODE_WORKING;
}

void HOUSE_STANDIN_SchoolAbortTraining(L_HOUSE& house) {
    house.AddResource(7);
    house.Training = 0;
    house.Mode = L_HOUSE_MODE_WORKING;
    house.AnimCounter = 0;
    house.Timer = house.Desc().PauseTime;
}
