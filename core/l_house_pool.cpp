/*
 * Keeps the houses in pool slots, with an array of construction pictures beside them under the
 * same numbers. A house enters as a site or already finished, is stepped by WorkOnAllHouses, which
 * sends its wares out before the house works, and leaves through DestroyHouse, which cuts its ties
 * before RemoveHouse frees the slot. The slot number is the link everywhere: the map tile, the
 * orders, the units and the unit groups refer to a house by it. Saving writes the records and then
 * the pictures of houses under construction, and loading fills a separate pool that replaces this
 * one only when everything has passed.
 */
#include "core/l_house_pool.h"

#include <cstring>
#include <initializer_list>
#include <iterator>

#include "core/gfx_bob.h"
#include "core/c_services.h"
#include "core/global_game_data.h"
#include "core/l_cursor.h"
#include "core/l_map.h"
#include "core/l_mapmodify.h"
#include "core/l_order_pool.h"
#include "core/l_statistic.h"
#include "core/l_stock_pool.h"
#include "core/l_unit_group_pool.h"
#include "core/l_unit_pool.h"
#include "core/l_waylist_pool.h"
#include "core/l_whattobuild.h"
#include "core/sys_rect.h"
#include "core/x_services.h"
#include "framework/zephra-app.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"


L_HOUSE_POOL* lpHOUSEPOOL = nullptr;

// Type alone decides whether a slot is taken, and clearing resets nothing else. The pool gets
// these two functions as its test and its eraser.
u32 L_HOUSE_InUse(void* record) { return ((L_HOUSE*)record)->Type != L_HOUSE_TYPE_NONE; }

void L_HOUSE_ClearUse(void* record) { ((L_HOUSE*)record)->Type = L_HOUSE_TYPE_NONE; }

namespace {

// The footprint tiles of a plan centred at (x, y), all inside the usable map.
u32 FootprintOnMap(const L_HOUSE_DESCRIPTION_STRUCT& d, u8 x, u8 y) {
    // Plan cell [r][c] lies on map tile (x + c - 5, y + r - 5), so cell [5][5] is the house's own
    // position. The sum is signed because it can fall off the map: with x = 2, column 0 gives -3.
    for (u32 r = 0; r < 10; r++)
        for (u32 c = 0; c < 10; c++)
            if ((d.Plan[r][c] & L_HOUSE_PLAN_FOOTPRINT) &&
                !lpMAP->CheckValidLongPosition(x + (s32)c - 5, y + (s32)r - 5))
                return 0;
    return 1;
}

void SwapWordAt(L_HOUSE* h, u32 offset) { ZephraEndian::ConvertWordLSB((u8*)h + offset); }

// Bounds the walk along a visitor or resident chain, so that links running in a circle cannot hold
// the game up.
constexpr u32 ChainLimit = L_MAP_UNIT_CAPACITY;
constexpr u32 PictureHeaderSize = 12;

}  // namespace

void L_HOUSE_POOL::Construct(u32 capacity) {
    // The old pictures go while Capacity still gives the length of their array. The new array is
    // sized after the base call and starts with null pointers, which stand for no picture.
    FreePictures(Capacity);
    L_POOL::Construct(capacity, sizeof(L_HOUSE), L_HOUSE_InUse, L_HOUSE_ClearUse);
    Pictures = new GFX_BOB*[Capacity]();
}

void L_HOUSE_POOL::FreePictures(u32 count) {
    // The count must be the length the array was made with. Since the pointer is reset at the end,
    // a second call does nothing, as when Destruct is called by hand and again by the destructor.
    if (!Pictures) return;
    for (u32 i = 0; i < count; i++) {
        if (!Pictures[i]) continue;
        Pictures[i]->Destruct();
        delete Pictures[i];
    }
    delete[] Pictures;
    Pictures = nullptr;
}

void L_HOUSE_POOL::Destruct() {
    FreePictures(Capacity);
    L_POOL::Destruct();
}

L_HOUSE* L_HOUSE_POOL::GetPtr(u16 n) { return (L_HOUSE*)L_POOL::GetPtr(n); }

GFX_BOB* L_HOUSE_POOL::GetPicture(u16 n) const { return Pictures && n < Capacity ? Pictures[n] : nullptr; }

void L_HOUSE_POOL::SetPicture(u16 n, GFX_BOB* picture) {
    // The pool takes the picture over even when it cannot keep it, so the caller must not free it
    // in either case. A null picture just empties the place.
    if (!Pictures || n >= Capacity) {
        if (picture) picture->Destruct();
        delete picture;
        return;
    }
    // The old picture is freed before the new one is stored, so the two must be different objects.
    if (Pictures[n]) {
        Pictures[n]->Destruct();
        delete Pictures[n];
    }
    Pictures[n] = picture;
}

u16 L_HOUSE_POOL::AddHouse(u8 x, u8 y, u8 type, u8 owner) {
    if (type >= L_HOUSE_TYPE_COUNT) return L_HOUSE_NONE;
    u32 n = AddElement();
    if (n == NoElement) return L_HOUSE_NONE;
    L_HOUSE* h = (L_HOUSE*)GetElementPtr(n);
    // A slot keeps its last occupant's bytes; none of them may reach the new house.
    std::memset((void*)h, 0, sizeof(L_HOUSE));
    h->Type = type;
    h->x = x;
    h->y = y;
    h->Owner = owner;
    h->Index = (u16)n;
    // Only the centre tile carries the house number. DestroyHouse clears the same single tile.
    lpMAP->GetMapPos(x, y)->House = (u16)n;
    h->DamagePicture = 0;
    h->HitPoints = 0;
    // Counts as a construction until the house is finished. RemoveHouse chooses the counter to
    // lower by IsFinished, so whoever finishes a house must move the count as well.
    lpSTATISTIC->AddConstruction(owner, type);
    h->Mode = L_HOUSE_MODE_SITE;
    return (u16)n;
}

u16 L_HOUSE_POOL::AddFinishedHouse(u8 x, u8 y, u8 type, u8 owner) {
    if (type >= L_HOUSE_TYPE_COUNT) return L_HOUSE_NONE;
    const L_HOUSE_DESCRIPTION_STRUCT& d = L_HOUSE_DESCRIPTION[type];
    // All refusals come before AddHouse, so a refused house leaves pool, map and statistics
    // untouched. The map test goes first, and the unit test then looks only at tiles on the map.
    if (!FootprintOnMap(d, x, y)) return L_HOUSE_NONE;
    for (u32 r = 0; r < 10; r++)
        for (u32 c = 0; c < 10; c++)
            if ((d.Plan[r][c] & L_HOUSE_PLAN_FOOTPRINT) &&
                lpMAP->GetMapPos(x + (s32)c - 5, y + (s32)r - 5)->Unit != L_MAPPOS_NO_OBJECT)
                return L_HOUSE_NONE;
    u16 n = AddHouse(x, y, type, owner);
    if (n == L_HOUSE_NONE) return n;
    L_HOUSE* h = GetPtr(n);
    h->HitPoints = d.MaxHitPoints;
    for (u32 r = 0; r < 10; r++) {
        for (u32 c = 0; c < 10; c++) {
            if (!(d.Plan[r][c] & L_HOUSE_PLAN_FOOTPRINT)) continue;
            L_MAPPOS* t = lpMAP->GetMapPos(x + (s32)c - 5, y + (s32)r - 5);
            t->SetBuilding(1);
            t->MapElement = 255;
            t->Owner = owner;
        }
    }
    h->InitSpecialHouseData();
    lpMAPMODIFY->ClearUpHouse(n, owner);
    // A house that needs an inhabitant orders one and waits for him. The barracks order theirs too
    // but work at once, just as WorkOnAllHouses lets them out of waiting with nobody at home. A
    // type without an inhabitant has nothing to wait for.
    if (d.Inhabitant != L_HOUSE_NO_INHABITANT) {
        lpORDERPOOL->CreateJobOrder(n, d.Inhabitant);
        h->InitMode(type == L_HOUSE_TYPE_BARRACKS ? L_HOUSE_MODE_WORKING : L_HOUSE_MODE_WAITING);
    } else {
        h->InitMode(L_HOUSE_MODE_WORKING);
    }
    SYS_RECT area;
    // The plan covers x - 5 to x + 4. This area runs from x - 7 to x + 6, two tiles more on each
    // side.
    area.Assign(x - 7, y - 7, 14, 14);
    lpMAP->UpdateArea(area, owner);
    // AddHouse has already counted a construction, which is taken back here, so only the finished
    // house remains in the statistics.
    lpSTATISTIC->AddHouse(owner, type);
    lpSTATISTIC->RemoveConstruction(owner, type);
    if (C_CENTRAL* computer = GLOBAL_ComputerPlayerPresent(owner)) lpCSERVICES->HouseIsFinished(computer, x, y);
    lpMAPMODIFY->SetNewStreet((u8)(x + d.EntranceDx), (u8)(y + d.EntranceDy), owner);
    return n;
}

void L_HOUSE_POOL::RemoveHouse(u16& index) {
    // The index must name a house in use. Owner and Type are read for the statistics before
    // RemoveElement gives the slot up, and the caller's index is then reset so that it no longer
    // names a slot another house may get.
    L_HOUSE* h = GetPtr(index);
    if (h->IsFinished())
        lpSTATISTIC->RemoveHouse(h->Owner, h->Type);
    else
        lpSTATISTIC->RemoveConstruction(h->Owner, h->Type);
    SetPicture(index, nullptr);
    RemoveElement(index);
    index = L_HOUSE_NONE;
}

void L_HOUSE_POOL::DestroyHouse(u16 index) {
    if (index >= Capacity) {
        ZephraApp::Abort("house %d destroyed outside the pool", index);
        return;
    }
    L_HOUSE* h = GetPtr(index);
    // A slot that is already free is passed over quietly, so destroying a house twice does no
    // harm, while an index beyond the pool aborts.
    if (!L_HOUSE_InUse(h)) return;
    u8 x = h->x, y = h->y, type = h->Type, owner = h->Owner;
    // Homes, orders, builders, groups and attackers know the house only by its slot number, which
    // AddHouse may hand out again. They are all untied while the record still stands, or they
    // would end up tied to the next house in the slot.
    lpUNITPOOL->SearchInhabitentOfHouseAndClearHome(index);
    FreeAllOrderFromHouse(index);
    lpMAPMODIFY->ClearHouseBlocks(x, y, type);
    lpUNITPOOL->ResetAllHouseConstructors(index);
    lpUNITGROUPPOOL->HouseRemoved(index);
    lpUNITPOOL->ResetAllAttackers(L_UNIT_COMMAND_ATTACK_HOUSE, index);
    if (h->IsFinished()) {
        // Each unit's successor is read before the unit is put back on the map.
        for (u32 chain = 0; chain < 2; chain++) {
            const u8 command = chain == 0 ? L_UNIT_COMMAND_VISIT : L_UNIT_COMMAND_STAY;
            u16 u = chain == 0 ? h->FirstVisitor : h->FirstResident;
            // The walk ends at the first number outside the unit pool, which is also how an empty
            // chain stops at once.
            for (u32 i = 0; i < ChainLimit && u < lpUNITPOOL->Capacity; i++) {
                const L_UNIT* unit = lpUNITPOOL->GetPtr(u);
                // A chain from a save may run into units that are not inside this house.
                if (unit->Command != command || (chain == 0 ? unit->Visit.House : unit->Resident.House) != index) break;
                u16 next = chain == 0 ? unit->Visit.Next : unit->Resident.Next;
                lpUNITPOOL->HouseRemoved(u, x, y);
                u = next;
            }
        }
        h->FirstVisitor = h->FirstResident = 0xFFFF;
        lpUNITPOOL->ResetAllUnitsEnteringHouse(index);
        if (type == L_HOUSE_TYPE_INN) lpUNITPOOL->ResetAllUnitsGoingToInn(index);
        lpMAPMODIFY->SetHouseRubble(x, y, type);
        if (C_CENTRAL* computer = GLOBAL_ComputerPlayerPresent(owner)) lpCSERVICES->InformAboutHouseRemoving(computer, index);
        if (type == L_HOUSE_TYPE_STOREHOUSE) {
            u16 stock = h->StockIndex;
            lpSTOCKPOOL->RemoveStock(stock);
            h->StockIndex = stock;
        }
    } else {
        if (C_CENTRAL* computer = GLOBAL_ComputerPlayerPresent(owner)) lpCSERVICES->HouseIsRemoved(computer);
        SetPicture(index, nullptr);
        lpMAPMODIFY->SetConstructionBorder(type, owner, x, y, 0);
    }
    lpMAP->GetMapPos(x, y)->House = L_MAPPOS_NO_OBJECT;
    SYS_RECT area;
    area.Assign(x - 5, y - 5, 11, 11);
    if (lpMAP->CheckArea(area)) L_WHATTOBUILD_Update(area);
    GLOBAL_GAME_DATA.PlayPositionSample(70, x, y);
    RemoveHouse(index);
}

void L_HOUSE_POOL::FreeAllOrderFromHouse(u16 index) {
    if (index == L_HOUSE_NONE) {
        ZephraApp::Abort("orders freed for no house");
        return;
    }
    // Which end of an order is a house depends on its kind: a ware order can have this house at
    // either end, a job order has it as target, a position or food order as source. For the last
    // three the other end is not compared, so an equal number there does not tie the order to the
    // house.
    for (u32 i = 0; i < lpORDERPOOL->Capacity && i <= lpORDERPOOL->HighestUsed; i++) {
        const L_ORDER* o = (const L_ORDER*)lpORDERPOOL->GetElementPtr(i);
        bool tied = false;
        switch (o->Kind) {
            case L_ORDER_KIND_WARE: tied = o->Source == index || o->Target == index; break;
            case L_ORDER_KIND_JOB: tied = o->Target == index; break;
            case L_ORDER_KIND_POSITION:
            case L_ORDER_KIND_FOOD: tied = o->Source == index; break;
            default: break;
        }
        if (tied) lpORDERPOOL->HouseRemoved((u16)i, index);
    }
}

void L_HOUSE_POOL::WorkOnAllHouses() {
    // The slot at HighestUsed belongs to the walk, and free slots can lie below it, so each record
    // is tested before it is used. The Capacity bound keeps the walk inside the pool whatever
    // HighestUsed holds.
    for (u32 i = 0; i < Capacity && i <= HighestUsed; i++) {
        L_HOUSE* h = (L_HOUSE*)GetElementPtr(i);
        if (!L_HOUSE_InUse(h)) continue;
        switch (h->Mode) {
            case L_HOUSE_MODE_WAITING:
                // The change of mode takes effect in the next pass, as this one has already chosen
                // its case. Until then the timer counts passes: starting from 0, the 241st resets
                // it and reminds the local player, and the reminder repeats at that interval while
                // nobody comes.
                if (h->AtHome || h->Type == L_HOUSE_TYPE_BARRACKS) {
                    h->Mode = L_HOUSE_MODE_WORKING;
                    h->Timer = 0;
                    h->AnimCounter = 0;
                } else if (++h->Timer >= 241) {
                    h->Timer = 0;
                    if (h->Owner == GLOBAL_GAME_DATA.ThisPlayer) h->CreateNoInhabitentMessage();
                }
                break;
            case L_HOUSE_MODE_PRODUCING:
                // Exporting comes before the house's own step, so it deals with the stock as it is
                // before this pass's production changes it.
                ExportWares((u16)i);
                h->WorkOnProducing();
                break;
            case L_HOUSE_MODE_WORKING:
            case L_HOUSE_MODE_NO_RESOURCE:
                // A storehouse keeps its wares in a stock record, not in output slots, so it
                // exports through the stock pool and runs no house cycle. Without a stock record
                // it does nothing.
                if (h->Type == L_HOUSE_TYPE_STOREHOUSE) {
                    if (h->GetPtrToStock()) lpSTOCKPOOL->TryToExportWares(h->StockIndex);
                    break;
                }
                ExportWares((u16)i);
                h->WorkOnHouseCycle();
                break;
            default: break;
        }
    }
}

void L_HOUSE_POOL::WorkOnAllHouseAnimCounter() {
    // The random draw is the index into these tables, so a sample listed twice answers to two
    // draws.
    static const u8 PigfarmSounds[8] = {15, 16, 15, 16, 17, 18, 20, 20};
    static const u8 StableSounds[8] = {65, 65, 66, 66, 67, 67, 68, 68};
    for (u32 i = 0; i < Capacity && i <= HighestUsed; i++) {
        L_HOUSE* h = (L_HOUSE*)GetElementPtr(i);
        if (!L_HOUSE_InUse(h) || h->Type == L_HOUSE_TYPE_STOREHOUSE) continue;
        if (h->Mode == L_HOUSE_MODE_PRODUCING && h->Animation != L_HOUSE_NO_ANIMATION) h->WorkOnAnimation();
        if ((h->Type == L_HOUSE_TYPE_PIGFARM || h->Type == L_HOUSE_TYPE_STABLE) && h->IsFinished()) {
            // The sum of the stages shrinks the range of the draw, of which only 0 to 7 make a
            // sound. A pig farm whose stages add up to 20 draws with 120 instead of 140. With no
            // animals the house is silent.
            u32 s = 0;
            for (u8 stage : h->AnimalStage) s += stage;
            if (s == 0) continue;
            // More animals, more noise.
            u32 r = ZephraApp::RandomValue((h->Type == L_HOUSE_TYPE_PIGFARM ? 140 : 170) - s);
            if (r > 7) continue;
            GLOBAL_GAME_DATA.PlayPositionSample(h->Type == L_HOUSE_TYPE_PIGFARM ? PigfarmSounds[r] : StableSounds[r], h->x,
                                             h->y);
        }
    }
}

void L_HOUSE_POOL::ExportWares(u16 house) {
    // Every export takes one of the wares the four output slots hold, so no more can go
    // in one cycle, whatever the orders answer.
    constexpr u32 MaxExports = 4 * 255;
    for (u32 n = 0; n < MaxExports && TryToExportWare(house); n++) {
    }
}

u32 L_HOUSE_POOL::TryToExportWare(u16 house) {
    // Returns 1 when the ware has been dealt with, which makes ExportWares try again. Waiting
    // position orders are served before any house is searched. If the ware finds neither, or no
    // order can be made, the 0 ends the exports of this pass.
    u8 ware = GetPtr(house)->GetFirstWareToExport();
    if (ware == L_HOUSE_NO_WARE) return 0;
    if (lpORDERPOOL->CheckForPositionOrders(house, ware)) return 1;
    u16 target = SearchHouseForWare(house, ware);
    if (target == L_HOUSE_NONE) return 0;
    return lpORDERPOOL->CreateWareOrder(house, target, ware) != L_ORDER_NONE;
}

u16 L_HOUSE_POOL::SearchHouseForWare(u16 source, u8 ware) {
    L_HOUSE* src = GetPtr(source);
    u8 p = src->Owner;
    // Player and ware index the tables below, so both are checked before the first lookup.
    if (p >= GLOBAL_PLAYER_COUNT || ware >= 27) return L_HOUSE_NONE;
    const u8(&distribution)[29][27] = GLOBAL_GAME_DATA.Player[p].WareDistribution;
    u8 sx, sy;
    src->GetAbsDoorPosition(sx, sy);
    lpCURSOR->SetPosition(sx, sy);

    struct Candidate {
        u16 House;
        u32 Value;
    } list[5];
    // The search has two steps: every house of the player is rated cheaply, and the five lowest
    // values are kept in order. Only these get a real way search, and the first one reachable by
    // street wins. If none of the five can be reached, the ware stays where it is.
    u32 count = 0;
    u32 sites = 0;
    for (u32 i = 0; i < Capacity && i <= HighestUsed; i++) {
        L_HOUSE* h = (L_HOUSE*)GetElementPtr(i);
        if (!L_HOUSE_InUse(h) || h->Owner != p || i == source) continue;
        u8 hx, hy;
        h->GetAbsDoorPosition(hx, hy);
        u32 d = L_MAP_Distance(sx, sy, hx, hy);
        // Lower is better. A site counts by distance alone, the barracks add 40, a workshop adds
        // 20 for each ware it has or expects plus 20 more, and a storehouse adds 50000 to come far
        // behind the rest. A workshop 10 away with 2 wares gets 10 + 3 * 20 = 70, so barracks 25
        // away with 65 go before it, and a site 60 away before both.
        u32 value;
        if (h->IsFinished()) {
            if (!h->AcceptsDeliveries) continue;
            if (h->Type == L_HOUSE_TYPE_STOREHOUSE) {
                if (src->Type == L_HOUSE_TYPE_STOREHOUSE) continue;
                const L_STOCK* stock = h->GetPtrToStock();
                if (!stock || !stock->AcceptsWare(ware)) continue;
                value = d + 50000;
            } else if (h->Type == L_HOUSE_TYPE_BARRACKS) {
                // Only weapons already in the armament count here, not those on their way. From
                // 201 on the barracks take no more of the kind, well below the 255 at which
                // IncrementArmament stops.
                if (ware < L_HOUSE_FIRST_WEAPON || h->Armament[ware - L_HOUSE_FIRST_WEAPON] > 200) continue;
                value = d + 40;
            } else {
                s32 slot = -1;
                for (s32 s = 0; s < 4 && slot < 0; s++)
                    if (h->Desc().InputWare[s] == ware) slot = s;
                if (slot < 0) continue;
                // Wares on order count like wares in stock, so that several suppliers do not
                // overshoot the player's limit. With a limit of 3, one ordered and two in stock
                // close the workshop, and a limit of 0 closes it altogether.
                u8 n = (u8)(h->InputOrdered[slot] + h->InputStock[slot]);
                if (n >= distribution[h->Type < L_HOUSE_TYPE_COUNT ? h->Type : 0][ware]) continue;
                value = d + (n + 1) * 20;
            }
        } else if (h->Mode == L_HOUSE_MODE_CONSTRUCTION) {
            s32 stage = L_HOUSE::ConstructionStage(ware);
            // At most three sites that lack the ware enter the list, taken in slot order, which
            // leaves places for other kinds of houses. A negative stage means that the ware is not
            // used for building.
            if (sites >= 3 || stage < 0) continue;
            if (h->Ordered[stage] + h->Delivered[stage] >= h->Desc().ConstructionWares[stage]) continue;
            sites++;
            value = d;
        } else {
            continue;
        }
        // Inserts by value and puts equals behind, so the lower slot wins a tie. With 10, 20, 30,
        // 40, 50 in the list, a 25 goes to place 2 and the 50 drops out. Place 5 means worse than
        // all that are kept.
        u32 at = 0;
        while (at < count && list[at].Value <= value) at++;
        if (at >= 5) continue;
        if (count < 5) count++;
        for (u32 k = count - 1; k > at; k--) list[k] = list[k - 1];
        list[at] = {(u16)i, value};
    }
    for (u32 k = 0; k < count; k++) {
        // The way list is needed only for the answer and is given back before the result is looked
        // at, so no path out of the loop keeps it. When none is free the search gives up, and the
        // ware can be tried again in a later pass.
        u16 waylist = lpWAYLISTPOOL->AddWaylist();
        if (waylist == 0xFFFF) return L_HOUSE_NONE;
        u8 tx, ty;
        GetPtr(list[k].House)->GetAbsDoorPosition(tx, ty);
        u32 found = lpWAYLISTPOOL->GetPtr(waylist)->SearchWay(sx, sy, tx, ty, L_WAYLIST_MODE_STREET, 1, 65533);
        lpWAYLISTPOOL->RemoveWaylist(waylist);
        if (found) return list[k].House;
    }
    return L_HOUSE_NONE;
}

u16 L_HOUSE_POOL::SearchForHouseInConstruction(u8 player, u8 x, u8 y) {
    u16 best = L_HOUSE_NONE;
    u32 bestDistance = 0;
    for (u32 i = 0; i < Capacity && i <= HighestUsed; i++) {
        L_HOUSE* h = (L_HOUSE*)GetElementPtr(i);
        if (!L_HOUSE_InUse(h) || h->Owner != player) continue;
        // Houses to repair are found here as well as sites: a finished house counts when its
        // repair flag is set and hit points are missing. A house in any other unfinished mode is
        // passed over.
        u32 wanted = h->Mode == L_HOUSE_MODE_CONSTRUCTION ? h->CheckConstructing()
                     : h->IsFinished() ? h->RepairFlag && h->HitPoints < h->Desc().MaxHitPoints
                                       : 0;
        if (!wanted) continue;
        u32 d = L_MAP_Distance(x, y, h->x, h->y);
        if (best == L_HOUSE_NONE || d < bestDistance) {
            best = (u16)i;
            bestDistance = d;
        }
    }
    return best;
}

u16 L_HOUSE_POOL::SearchNextInnForDinner(u8 x, u8 y, u8 player) {
    if (!lpSTATISTIC->GetHouses(player, L_HOUSE_TYPE_INN)) return L_HOUSE_NONE;
    u16 best = L_HOUSE_NONE;
    u32 bestValue = 0;
    for (u32 i = 0; i < Capacity && i <= HighestUsed; i++) {
        L_HOUSE* h = (L_HOUSE*)GetElementPtr(i);
        // An inn still waiting for its keeper runs no cycle: who went in would never be
        // served nor sent out again.
        if (!L_HOUSE_InUse(h) || h->Owner != player || h->Type != L_HOUSE_TYPE_INN || !h->IsFinished() ||
            h->Mode == L_HOUSE_MODE_WAITING)
            continue;
        // The food on its way counts: in a town hungry all at once it is eaten as it
        // comes, and the shelves stay empty.
        const u32 food = h->FoodForGuests();
        // Leaving out inns without food also keeps the division below from dividing by zero. Six
        // guests fill all places of an inn.
        if (food == 0 || h->GuestCount >= 6) continue;
        u32 d = L_MAP_Distance(x, y, h->x, h->y);
        // Distance is weighed against food: an inn 20 away with 4 portions gets 300, one 30 away
        // with 10 gets 180 and is chosen. The distance counts as at least 1, or every inn at
        // distance 0 would get 0 however little food it had.
        u32 value = (d > 1 ? d : 1) * 60 / food;
        if (best == L_HOUSE_NONE || value < bestValue) {
            best = (u16)i;
            bestValue = value;
        }
    }
    return best;
}

void L_HOUSE_POOL::CreateJob(u8 player, u8 unitType) {
    // Only citizens are trained.
    if (unitType > 13) return;
    for (u32 i = 0; i < Capacity && i <= HighestUsed; i++) {
        L_HOUSE* h = (L_HOUSE*)GetElementPtr(i);
        if (!L_HOUSE_InUse(h) || h->Owner != player || h->Type != L_HOUSE_TYPE_SCHOOL || !h->IsFinished()) continue;
        // A school whose keeper is not at home cannot start the job, which would wait
        // there while another school could train it.
        if (h->GetWareAmount(7) == 0 || h->Training || !h->AtHome) continue;
        // SchoolStartProduction takes the first filled place of the queue, so place 0 is trained
        // next. A type already waiting there is replaced.
        h->Queue[0] = unitType;
        return;
    }
}

void L_HOUSE_POOL::ToggleSchool(u16 house, u8) {
    if (house >= Capacity) return;
    L_HOUSE* h = GetPtr(house);
    // Despite its name this only stops: a school that is not training is left alone. The abort
    // puts the ware spent on the training back into the school.
    if (L_HOUSE_InUse(h) && h->Type == L_HOUSE_TYPE_SCHOOL && h->IsFinished() && h->Training)
        h->SchoolAbortTraining();
}

L_HOUSE* L_HOUSE_POOL::OrderedWorkshop(u16 house, u8 player, u32 slot) {
    // The house number and the slot are checked before either is used as an index, so both order
    // commands can use the result without testing again.
    if (!CheckForValidHouse(house, player) || slot > 3) return nullptr;
    L_HOUSE* h = GetPtr(house);
    if (!h->IsWorkshop() || !h->IsFinished() || h->Desc().OutputWare[slot] == L_HOUSE_NO_WARE) return nullptr;
    return h;
}

void L_HOUSE_POOL::ModifyWareOrders(u16 house, u8 player, u32 slot, u32 up) {
    L_HOUSE* h = OrderedWorkshop(house, player, slot);
    if (!h) return;
    if (!up) {
        if (h->ItemsOrdered[slot] > 0) h->ItemsOrdered[slot]--;
        return;
    }
    // The counter is a byte and must not wrap, so it stops at 255 here and at 0 above. The
    // computer player hears only of increases.
    if (h->ItemsOrdered[slot] >= 255) return;
    h->ItemsOrdered[slot]++;
    if (C_CENTRAL* computer = GLOBAL_ComputerPlayerPresent(player))
        lpCSERVICES->InformAboutOrdering(computer, h->Desc().OutputWare[slot], 1);
}

void L_HOUSE_POOL::ModifyMoreWareOrders(u16 house, u8 player, u32 slot, u32 up) {
    L_HOUSE* h = OrderedWorkshop(house, player, slot);
    if (!h) return;
    if (!up) {
        // Ten or fewer go to 0 rather than below it: 12 becomes 2, and 7 becomes 0.
        h->ItemsOrdered[slot] = h->ItemsOrdered[slot] > 10 ? (u8)(h->ItemsOrdered[slot] - 10) : 0;
        return;
    }
    // The last value that still takes ten more is 244, which gives 254, so the byte cannot
    // overflow.
    if (h->ItemsOrdered[slot] >= 245) return;
    h->ItemsOrdered[slot] += 10;
    if (C_CENTRAL* computer = GLOBAL_ComputerPlayerPresent(player))
        lpCSERVICES->InformAboutOrdering(computer, h->Desc().OutputWare[slot], 10);
}

u32 L_HOUSE_POOL::CheckForValidHouse(u32 house, u8 player) {
    // The number comes in as 32 bits and is compared before it is cut to 16, so a too large one is
    // refused instead of naming some other house.
    if (house >= Capacity) return 0;
    L_HOUSE* h = GetPtr((u16)house);
    return L_HOUSE_InUse(h) && h->Owner == player;
}

void L_HOUSE_POOL::CheckForLookoutTowerTarget(u16 unit) {
    for (u32 i = 0; i < Capacity && i <= HighestUsed; i++) {
        L_HOUSE* h = (L_HOUSE*)GetElementPtr(i);
        // Towers of all players are told, since any of them may be aiming at the unit.
        // TargetKilled ignores a tower with another target; otherwise it drops the target, so that
        // the tower does not aim at whoever gets the unit's number next.
        if (L_HOUSE_InUse(h) && h->Type == L_HOUSE_TYPE_LOOKOUT_TOWER) h->TargetKilled(unit);
    }
}

void L_HOUSE_POOL::EndianFix() {
    for (u32 i = 0; i < Capacity; i++) {
        L_HOUSE* h = (L_HOUSE*)GetElementPtr(i);
        // The offsets are byte positions of the 16-bit fields in L_HOUSE, so a change to the
        // record's layout must be followed here. Mode and Type decide which fields are there and
        // must read the same before and after, because a second call has to undo the first. An
        // inn's six guests lie at 41, 43 and so on up to 51.
        SwapWordAt(h, 4);
        SwapWordAt(h, 8);
        if (h->Mode == L_HOUSE_MODE_CONSTRUCTION) {
            SwapWordAt(h, 10);
            SwapWordAt(h, 12);
        } else if (h->Mode >= L_HOUSE_MODE_WAITING) {
            for (u32 offset : {26, 29, 31, 33, 35}) SwapWordAt(h, offset);
        }
        switch (h->Type) {
            case L_HOUSE_TYPE_FIELD:
            case L_HOUSE_TYPE_WOODCUTTER:
            case L_HOUSE_TYPE_QUARRY:
            case L_HOUSE_TYPE_VINEYARD: SwapWordAt(h, 43); break;
            case L_HOUSE_TYPE_STOREHOUSE:
            case L_HOUSE_TYPE_LOOKOUT_TOWER: SwapWordAt(h, 41); break;
            case L_HOUSE_TYPE_BARRACKS: SwapWordAt(h, 52); break;
            case L_HOUSE_TYPE_INN:
                for (u32 g = 0; g < 6; g++) SwapWordAt(h, 41 + 2 * g);
                break;
            default: break;
        }
    }
}

u32 L_HOUSE_POOL::WriteToFile(int* file) {
    if (!file) return 0;
    // The records are converted in place for writing and then converted back, so nothing may use
    // the houses in between. The way back is taken even when writing fails.
    EndianFix();
    u32 ok = L_POOL::WriteToFile(file);
    EndianFix();
    // The pictures are stored without a slot number. Load finds their owners by walking the slots
    // in the same order with the same test, so the two loops must stay alike.
    for (u32 i = 0; i < Capacity && i <= HighestUsed; i++) {
        L_HOUSE* h = (L_HOUSE*)GetElementPtr(i);
        if (!L_HOUSE_InUse(h) || h->Mode != L_HOUSE_MODE_CONSTRUCTION) continue;
        const GFX_BOB* picture = Pictures[i];
        if (picture && picture->Pixels) {
            ok &= picture->WriteToFile(file);
        } else {
            // An empty picture still takes its place, so that the blocks after it stay in line.
            u8 empty[PictureHeaderSize] = {};
            ok &= ZephraFile::FileWrite(file, empty, PictureHeaderSize) == (s32)PictureHeaderSize;
        }
    }
    return ok;
}

namespace {

// Measured against the fixed capacity, so the check does not depend on the unit pool being there.
bool UnitOrNone(u16 n) { return n == L_UNIT_NONE || n < L_UNIT_POOL::GameCapacity; }

// Whether a loaded record can be worked on without reaching outside a table or the map.
bool ValidRecord(const L_HOUSE& h, u32 slot) {
    // The type comes first because Desc() relies on it further down. Without a map the position
    // goes unchecked, and for an unfinished house the check ends at its stage, since the fields
    // after that are used by finished houses.
    if (h.Type >= L_HOUSE_TYPE_COUNT || h.Owner >= GLOBAL_PLAYER_COUNT || h.Mode > L_HOUSE_MODE_NO_RESOURCE) return false;
    if (h.Index != slot || h.DamagePicture > 7) return false;
    if (lpMAP && !lpMAP->CheckValidPosition(h.x, h.y)) return false;
    if (!h.IsFinished()) return h.Stage <= 1;
    if (h.Animation != L_HOUSE_NO_ANIMATION && h.Animation >= std::size(h.Desc().Animation)) return false;
    if (!UnitOrNone(h.FirstVisitor) || !UnitOrNone(h.FirstResident)) return false;
    switch (h.Type) {
        case L_HOUSE_TYPE_STOREHOUSE: return h.StockIndex == 0xFFFF || h.StockIndex < L_STOCK_POOL::GameCapacity;
        case L_HOUSE_TYPE_LOOKOUT_TOWER: return UnitOrNone(h.TowerTarget);
        case L_HOUSE_TYPE_SCHOOL:
            // Only citizens are trained.
            for (u8 q : h.Queue)
                if (q != 255 && q > 13) return false;
            return h.TrainingType <= 13;
        case L_HOUSE_TYPE_INN:
            for (u32 g = 0; g < 6; g++)
                if (!UnitOrNone(h.Guest[g])) return false;
            return h.GuestCount <= 6;
        default: return true;
    }
}

}  // namespace

u32 L_HOUSE_POOL::Load(int* file) {
    // Read into a pool of its own, so that a bad record or picture leaves this one as it was.
    L_HOUSE_POOL loaded;
    // From here on a plain return is enough on failure: the destructor of the local pool frees the
    // records and the pictures read so far.
    if (!loaded.LoadPool(file, sizeof(L_HOUSE), L_HOUSE_InUse, L_HOUSE_ClearUse)) return 0;
    if (loaded.Capacity != GameCapacity) return 0;
    loaded.Pictures = new GFX_BOB*[loaded.Capacity]();
    loaded.EndianFix();
    // All records are checked before the first picture is read, because the picture loop already
    // looks up descriptions by type.
    for (u32 i = 0; i < loaded.Capacity; i++) {
        const L_HOUSE* h = (const L_HOUSE*)loaded.GetElementPtr(i);
        if (L_HOUSE_InUse((void*)h) && !ValidRecord(*h, i)) return 0;
    }
    for (u32 i = 0; i <= loaded.HighestUsed; i++) {
        L_HOUSE* h = (L_HOUSE*)loaded.GetElementPtr(i);
        if (!L_HOUSE_InUse(h) || h->Mode != L_HOUSE_MODE_CONSTRUCTION) continue;
        h->PictureSlot = 0;
        // A picture must be the size of the finished house it fills in.
        const GFX_BOB* finished = lpXSERVICES->GetHouseBob(h->Desc().Sprite);
        // One byte per pixel of the finished picture is the most a stored one may take.
        u32 maxBytes = finished ? (u32)finished->Width * finished->Height : 0;
        GFX_BOB* picture = new GFX_BOB();
        if (!picture->ReadfromFile(file, maxBytes)) {
            delete picture;
            return 0;
        }
        // A picture of another size does not fail the load. It gives way to a new one with the
        // size and hot spot of the finished house.
        if (finished && (picture->Width != finished->Width || picture->Height != finished->Height)) {
            picture->Destruct();
            picture->Construct(finished->Width, finished->Height, nullptr);
            picture->HotX = finished->HotX;
            picture->HotY = finished->HotY;
        }
        loaded.SetPicture((u16)i, picture);
    }
    // The old pictures are freed while Capacity still fits their array, before the records change
    // hands. The new array is then taken from the local pool, whose pointer is cleared so that its
    // destructor does not free what this pool now owns.
    FreePictures(Capacity);
    TakeOver(loaded);
    Pictures = loaded.Pictures;
    loaded.Pictures = nullptr;
    return 1;
}
