// What the school, the barracks, the inn and the lookout tower do, and where a house is
// attacked from.
#include <algorithm>

#include "core/global_game_data.h"
#include "core/l_house.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_mapcheck.h"
#include "core/l_missile_pool.h"
#include "core/l_order_pool.h"
#include "core/l_statistic.h"
#include "core/l_unit_group_pool.h"
#include "core/l_unit_pool.h"
#include "core/x_services.h"


const u8 L_HOUSE_WEAPON_UNIT_NECESSITY[10][4] = {
    {20, 255, 255, 255}, {20, 18, 16, 255}, {21, 19, 17, 255}, {24, 18, 255, 255}, {25, 19, 255, 255},
    {22, 18, 255, 255},  {23, 19, 255, 255}, {20, 18, 16, 26}, {21, 19, 17, 26},   {21, 19, 17, 26},
};

const u16 L_HOUSE_FOOD_AMOUNT[4] = {50, 100, 150, 0};

namespace {

constexpr u8 FREE = 255;
constexpr u8 NO_FOOD = 4;
constexpr u8 LAST_CITIZEN = 13;
constexpr u8 FIRST_SOLDIER = 14, LAST_SOLDIER = 23;
constexpr u8 QUEUE_PLACES = 5, GUESTS = 6;
constexpr u8 FULL_FED = 250;
constexpr u16 SOUND_TRAINED = 71;
constexpr u16 SOUND_THROW = 69;
// Counters of the local player's results: units trained and soldiers made.
constexpr u32 RESULT_TRAINED = 5, RESULT_SOLDIERS = 7;

bool IsLocal(u8 player) { return player == GLOBAL_GAME_DATA.ThisPlayer; }

bool IsArmament(u8 ware) { return ware >= L_HOUSE_FIRST_WEAPON && ware < L_HOUSE_FIRST_WEAPON + L_HOUSE_WEAPON_COUNT; }

// The inn's food kinds: wine, bread and sausage; any other ware none.
u8 FoodKind(u8 ware) {
    switch (ware) {
        case 8: return 0;
        case 10: return 1;
        case 13: return 2;
        default: return NO_FOOD;
    }
}

// The resident chain comes from saves, so no walk trusts it to end.
constexpr u32 ChainLimit = L_MAP_UNIT_CAPACITY;

// Only the hungry sit down, and who came to eat before a long errand: the inn's own
// keeper, at home and fed, would eat up its stock going in and out.
bool WantsAPlace(const L_UNIT* u) { return u->FoodCounter <= L_UNIT_HUNGRY || u->Mode == L_UNIT_MODE_EAT; }

}  // namespace

void L_HOUSE::InitSchoolBarracksInnTower() {
    switch (Type) {
        case L_HOUSE_TYPE_SCHOOL:
            Training = 0;
            TrainingType = 0;
            for (u8& q : Queue) q = FREE;
            break;
        case L_HOUSE_TYPE_LOOKOUT_TOWER: TowerTarget = L_HOUSE_NONE; break;
        case L_HOUSE_TYPE_BARRACKS:
            for (u8& a : Armament) a = 0;
            Recruits = 0;
            break;
        case L_HOUSE_TYPE_INN:
            for (u32 g = 0; g < GUESTS; g++) {
                Guest[g] = L_UNIT_NONE;
                GuestFood[g] = 0;
            }
            GuestCount = 0;
            break;
        default: break;
    }
}

// ---------------------------------------------------------------------------------------
// School

u32 L_HOUSE::CanAddJobToQueue() const { return std::find(Queue, Queue + QUEUE_PLACES, FREE) != Queue + QUEUE_PLACES; }

void L_HOUSE::AddJobToQueue(u8 unitType) {
    // Only citizens are trained.
    if (unitType > LAST_CITIZEN) return;
    u8* place = std::find(Queue, Queue + QUEUE_PLACES, FREE);
    if (place != Queue + QUEUE_PLACES) *place = unitType;
}

void L_HOUSE::RemoveJobFromQueue(u8 entry) {
    if (entry >= QUEUE_PLACES || Queue[entry] == FREE) return;
    for (u32 k = entry; k + 1 < QUEUE_PLACES; k++) Queue[k] = Queue[k + 1];
    Queue[QUEUE_PLACES - 1] = FREE;
}

u32 L_HOUSE::SchoolStartTraining(u8 unitType) {
    const L_HOUSE_DESCRIPTION_STRUCT& d = Desc();
    u32 slot = 0;
    while (slot < 4 && d.InputWare[slot] == L_HOUSE_NO_WARE) slot++;
    if (slot == 4 || InputStock[slot] == 0) return 0;
    InputStock[slot]--;
    TrainingType = unitType;
    Training = 1;
    return 1;
}

void L_HOUSE::SchoolAbortTraining() {
    AddResource(7);
    Training = 0;
    Mode = L_HOUSE_MODE_WORKING;
    AnimCounter = 0;
    Timer = Desc().PauseTime;
}

u32 L_HOUSE::SchoolCanTrain() const {
    return !Training && std::find_if(Queue, Queue + QUEUE_PLACES, [](u8 q) { return q != FREE; }) != Queue + QUEUE_PLACES;
}

u32 L_HOUSE::SchoolStartProduction() {
    for (u8 k = 0; k < QUEUE_PLACES; k++) {
        if (Queue[k] == FREE) continue;
        if (!SchoolStartTraining(Queue[k])) return 0;
        RemoveJobFromQueue(k);
        return 1;
    }
    return 0;
}

void L_HOUSE::SchoolFinishProduction() {
    const L_HOUSE_DESCRIPTION_STRUCT& d = Desc();
    const u16 unit = TrainingType <= LAST_CITIZEN
                         ? lpUNITPOOL->AddUnit(TrainingType, Owner, (u8)(x + d.EntranceDx), (u8)(y + d.EntranceDy))
                         : L_UNIT_NONE;
    if (unit != L_UNIT_NONE) {
        lpUNITPOOL->AddUnitToHouse(Index, unit);
        GLOBAL_GAME_DATA.PlayPositionSample(SOUND_TRAINED, x, y);
        if (IsLocal(Owner)) GLOBAL_GAME_DATA.ResultCounter[RESULT_TRAINED]++;
    }
    Training = 0;
    Mode = L_HOUSE_MODE_WORKING;
}

// ---------------------------------------------------------------------------------------
// Barracks

void L_HOUSE::IncrementArmament(u8 ware) {
    if (!IsArmament(ware)) return;
    u8& a = Armament[ware - L_HOUSE_FIRST_WEAPON];
    if (a < 255) a++;
}

u32 L_HOUSE::DecrementArmament(u8 ware) {
    if (!IsArmament(ware)) return 0;
    u8& a = Armament[ware - L_HOUSE_FIRST_WEAPON];
    if (a == 0) return 0;
    a--;
    return 1;
}

u32 L_HOUSE::CanTrainUnit(u8 soldierType) const {
    if (soldierType < FIRST_SOLDIER || soldierType > LAST_SOLDIER || Recruits == 0) return 0;
    for (u8 ware : L_HOUSE_WEAPON_UNIT_NECESSITY[soldierType - FIRST_SOLDIER])
        if (ware != FREE && (!IsArmament(ware) || Armament[ware - L_HOUSE_FIRST_WEAPON] == 0)) return 0;
    return 1;
}

u32 L_HOUSE::TrainUnit(u8 soldierType) {
    if (!CanTrainUnit(soldierType)) return 0;
    u16 recruit = FirstResident;
    for (u32 i = 0; i < ChainLimit && recruit != L_UNIT_NONE; i++) {
        if (lpUNITPOOL->GetPtr(recruit)->Type == L_UNIT_TYPE_RECRUIT) break;
        recruit = lpUNITPOOL->GetPtr(recruit)->Resident.Next;
    }
    if (recruit == L_UNIT_NONE || lpUNITPOOL->GetPtr(recruit)->Type != L_UNIT_TYPE_RECRUIT) return 0;
    // A soldier without a group cannot be: with no new group and none of his class with
    // room, nothing is spent.
    const u8 soldierClass = L_UNIT::SoldierClassOf(soldierType);
    bool room = lpUNITGROUPPOOL->Used < lpUNITGROUPPOOL->Capacity;
    for (u32 n = 0; !room && n < lpUNITGROUPPOOL->Capacity; n++) {
        const L_UNIT_GROUP* g = (const L_UNIT_GROUP*)lpUNITGROUPPOOL->GetElementPtr(n);
        room = lpUNITGROUPPOOL->IsGroup((u16)n) && g->Owner == Owner && g->SoldierClass == soldierClass &&
               g->Count < L_UNIT_GROUP_MAX_MEMBERS;
    }
    if (!room) return 0;
    for (u8 ware : L_HOUSE_WEAPON_UNIT_NECESSITY[soldierType - FIRST_SOLDIER])
        if (ware != FREE) DecrementArmament(ware);
    L_UNIT* u = lpUNITPOOL->GetPtr(recruit);
    lpSTATISTIC->RemoveUnit(u->Owner, L_UNIT_TYPE_RECRUIT);
    lpSTATISTIC->AddUnit(u->Owner, soldierType);
    if (Recruits > 0) Recruits--;
    if (IsLocal(Owner)) GLOBAL_GAME_DATA.ResultCounter[RESULT_SOLDIERS]++;
    u->Type = soldierType;
    u->Soldier.Spare = 0;
    u->Soldier.Leader = 0;
    u->Soldier.FoodOrdered = 0;
    u->HomeHouse = L_UNIT_NONE;
    u->FoodCounter = 150;
    if (lpUNITGROUPPOOL->AddNewGroup(recruit) == L_UNIT_GROUP_NONE)
        lpUNITGROUPPOOL->AddToExistingGroup(recruit, u->Owner, soldierClass);
    lpUNITPOOL->RemoveStayingUnitFromHouse(Index, recruit);
    return 1;
}

// ---------------------------------------------------------------------------------------
// Inn

u8 L_HOUSE::GuestSlot(u16 unit) const {
    u8 g = 0;
    while (g < GUESTS && Guest[g] != unit) g++;
    return g;
}

void L_HOUSE::SetFoodType(u8 guest, u8 kind) { GuestFood[guest] = (u8)((GuestFood[guest] & 0x1F) | (kind << 5)); }

u8 L_HOUSE::GetNextFoodInHouse() {
    const L_HOUSE_DESCRIPTION_STRUCT& d = Desc();
    for (u32 s = 0; s < 4; s++) {
        if (d.InputWare[s] == L_HOUSE_NO_WARE || InputStock[s] == 0) continue;
        InputStock[s]--;
        return d.InputWare[s];
    }
    return L_HOUSE_NO_WARE;
}

u32 L_HOUSE::CheckFoodFlag(u8 guest, u8 kind) const { return (GuestFood[guest] >> kind) & 1; }

void L_HOUSE::SetFoodFlag(u8 guest, u8 kind) { GuestFood[guest] |= (u8)((1 << kind) & 0x1F); }

void L_HOUSE::ClearFoodFlags(u8 guest) { GuestFood[guest] &= 0xE0; }

u32 L_HOUSE::HungryWaitForAPlace() const {
    u16 n = FirstResident;
    for (u32 i = 0; i < ChainLimit && n != L_UNIT_NONE; i++) {
        const L_UNIT* u = lpUNITPOOL->GetPtr(n);
        if (GuestSlot(n) == GUESTS && WantsAPlace(u)) return 1;
        n = u->Resident.Next;
    }
    return 0;
}

void L_HOUSE::InnStartProduction() {
    const L_HOUSE_DESCRIPTION_STRUCT& d = Desc();
    // A guest no longer hungry eats no more while others wait for his place: a town
    // hungry all at once would sit its first guests down to three portions each while
    // the rest starved at the door.
    const bool othersWait = HungryWaitForAPlace();
    u16 n = FirstResident;
    for (u32 i = 0; i < ChainLimit && n != L_UNIT_NONE; i++) {
        L_UNIT* u = lpUNITPOOL->GetPtr(n);
        const u16 unit = n;
        // The resident may leave the chain now.
        n = u->Resident.Next;
        u8 g = GuestSlot(unit);
        if (g < GUESTS) {
            if (u->StepCounter <= 90) continue;
            // A portion eaten.
            const u8 kind = (u8)(GuestFood[g] >> 5);
            SetFoodFlag(g, kind);
            SetFoodType(g, NO_FOOD);
            const u32 fed = u->FoodCounter + (kind < 4 ? L_HOUSE_FOOD_AMOUNT[kind] : 0);
            u->FoodCounter = (u8)std::min<u32>(fed, FULL_FED);
            bool served = false;
            const bool eatsOn = u->FoodCounter < FULL_FED && (!othersWait || u->FoodCounter <= L_UNIT_HUNGRY);
            for (u32 s = 0; s < 4 && !served && eatsOn; s++) {
                const u8 ware = d.InputWare[s];
                if (ware == L_HOUSE_NO_WARE || InputStock[s] == 0 || CheckFoodFlag(g, FoodKind(ware))) continue;
                SetFoodType(g, FoodKind(ware));
                InputStock[s]--;
                u->StepCounter = 0;
                served = true;
            }
            if (served) continue;
            Guest[g] = L_UNIT_NONE;
            u->Mode = u->HomeHouse != L_UNIT_NONE ? L_UNIT_MODE_HOME : L_UNIT_MODE_NONE;
            u->Mind = L_UNIT_MIND_NONE;
            GuestCount--;
            lpUNITPOOL->RemoveStayingUnitFromHouse(Index, unit);
        } else if (GuestCount < GUESTS && WantsAPlace(u)) {
            const u8 ware = GetNextFoodInHouse();
            if (ware == L_HOUSE_NO_WARE) continue;
            g = GuestSlot(L_UNIT_NONE);
            if (g == GUESTS) continue;
            Guest[g] = unit;
            GuestCount++;
            ClearFoodFlags(g);
            SetFoodType(g, FoodKind(ware));
            u->StepCounter = 0;
        }
    }
    SetProductionAnim(L_HOUSE_NO_ANIMATION);
}

u32 L_HOUSE::FoodForGuests() const {
    u32 food = lpORDERPOOL->WaresOnTheirWay(Index);
    for (u8 s : InputStock) food += s;
    return food;
}

void L_HOUSE::SendOutNonEatingUnits() {
    // While a serf brings the next portions, the hungry wait their turn: sent off, they
    // would walk from one empty inn to the next while a town hungry all at once eats its
    // food as it comes. Wares still waiting for a serf do not count, or hungry serfs
    // waiting here would wait for themselves.
    if (FirstResident == L_UNIT_NONE || FoodForGuests()) return;
    // With no other inn to feed them, the hungry who are not serfs wait here for the food
    // to come: sent off, they would walk home hungry and back, and starve on the way. A
    // serf goes: he may be the one to bring it. The inns are looked at only for one who
    // would wait: the search counts the food on its way to every inn.
    s32 elsewhere = -1;
    u16 n = FirstResident;
    for (u32 i = 0; i < ChainLimit && n != L_UNIT_NONE; i++) {
        L_UNIT* u = lpUNITPOOL->GetPtr(n);
        const u16 unit = n;
        n = u->Resident.Next;
        if (GuestSlot(unit) < GUESTS || u->FoodCounter >= 40) continue;
        if (u->Type != L_UNIT_TYPE_SERF) {
            if (elsewhere < 0) elsewhere = lpHOUSEPOOL->SearchNextInnForDinner(x, y, Owner) != L_HOUSE_NONE;
            if (!elsewhere) continue;
        }
        u->SetMode(L_UNIT_MODE_EAT);
        u->SetMind(L_UNIT_MIND_HUNGRY, 250);
        u->WorkAnimation = 255;
        u->CarryAnimation = 255;
        lpUNITPOOL->RemoveStayingUnitFromHouse(Index, unit);
    }
}

// ---------------------------------------------------------------------------------------
// Lookout tower

u32 L_HOUSE::SearchForEnemies() {
    u16 list[20];
    const u16 found = L_MAPCHECK_SearchEnemiesForArcher(x, y, 8, list, 20, Owner);
    for (u32 i = 0; i < found; i++) {
        if (!lpUNITPOOL->GetPtr(list[i])->CanAttackUnit(Owner)) continue;
        TowerTarget = list[i];
        return 1;
    }
    return 0;
}

u32 L_HOUSE::WorkOnAttacking() {
    if (TowerTarget == L_HOUSE_NONE) return 0;
    const L_UNIT* target = lpUNITPOOL->GetPtr(TowerTarget);
    if (!target->CanAttackUnit(Owner)) return 0;
    if (lpMISSILEPOOL->AddMissile(x, y, target->x, target->y, L_MISSILE_TOWER_STONE, Owner) == 0xFFFF) return 0;
    GLOBAL_GAME_DATA.PlayPositionSample(SOUND_THROW, x, y);
    return 1;
}

void L_HOUSE::TargetKilled(u16 unit) {
    if (TowerTarget != unit) return;
    TowerTarget = L_HOUSE_NONE;
    if (Mode == L_HOUSE_MODE_PRODUCING) Mode = L_HOUSE_MODE_WORKING;
}

u16 L_HOUSE::GetPositionsForHouseAttack(bCoord* list, u16 max) const {
    const L_HOUSE_DESCRIPTION_STRUCT& d = Desc();
    u16 n = 0;
    for (s32 r = 0; r < 10 && n < max; r++) {
        for (s32 c = 0; c < 10 && n < max; c++) {
            if (!(d.Plan[r][c] & L_HOUSE_PLAN_WORK)) continue;
            const s32 tx = x + c - 5, ty = y + r - 5;
            if (!lpMAP->CheckValidLongPosition(tx, ty)) continue;
            if (!(lpMAP->GetMapPos(tx, ty)->BuildFlags & L_MAPPOS_BUILD_WALKABLE)) continue;
            list[n++] = {(u8)tx, (u8)ty};
        }
    }
    return n;
}
