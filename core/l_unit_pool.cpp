/*
 * Creates, moves, houses and removes the units of the world, and saves and loads their records. A
 * unit is tied to the world by its index: the tile it stands on names it, houses chain their
 * visitors and residents through the units' own command data, and orders, groups and attackers
 * refer to it. Units outside hold their tile, while those inside a house hold none and hang in one
 * of its two chains. The step methods therefore release one tile and claim the next together, and
 * KillUnit cuts the references before RemoveUnit frees the slot. Command and Type decide how the
 * shared bytes of a record are read, in play as well as in EndianFix and ValidRecord.
 */
#include "core/l_unit_pool.h"

#include <cstring>

#include "core/l_cursor.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_unit_description.h"
#include "core/l_mapcheck.h"
#include "core/l_mapmodify.h"
#include "core/l_marking_pool.h"
#include "core/l_order_pool.h"
#include "core/l_statistic.h"
#include "core/l_stock_pool.h"
#include "core/l_unit_group_pool.h"
#include "core/l_waylist_pool.h"
#include "framework/zephra-app.h"
#include "framework/zephra-endian.h"


L_UNIT_POOL* lpUNITPOOL = nullptr;

u32 L_UNIT_InUse(void* record) { return ((L_UNIT*)record)->Type != L_UNIT_FREE; }

void L_UNIT_ClearUse(void* record) { ((L_UNIT*)record)->Type = L_UNIT_FREE; }

namespace {

// Ways out from the entrance tile in order of preference: straight down to the front tile, then
// down to the right, then down to the left.
const u8 L_UNIT_POOL_HOUSE_LEAVING_DIR[3] = {4, 3, 5};

// A cursor of its own with the bounds of lpCURSOR, so that looking at a neighbouring tile does not
// move the shared one.
L_CURSOR OwnWalker(u8 x, u8 y) {
    L_CURSOR walker;
    walker.Construct(lpCURSOR->MaxX + 2, lpCURSOR->MaxY + 2, x, y);
    return walker;
}

// The height of a tile as the drawn step sees it.
s32 DrawnHeight(const L_MAPPOS* t) { return (s32)t->Height - (s32)t->YCenter; }

// Odd directions are the diagonals and get two thirds of the straight speed, rounded down: 12
// becomes 8 and 10 becomes 6. The length of a step is 256 either way, so a diagonal takes about
// half as long again.
u16 StepPerTick(u16 step, u8 direction) { return (direction & 1) ? (u16)((u16)(step * 2) / 3) : step; }


}  // namespace

void L_UNIT_POOL::Construct(u32 capacity) {
    L_POOL::Construct(capacity, sizeof(L_UNIT), L_UNIT_InUse, L_UNIT_ClearUse);
}

// The tile is cleared only when it names this very unit. AddUnit leaves an earlier occupant in
// place and InitHouseMoving claims a tile over whoever is there, so a unit's position alone does
// not prove that the tile is its own.
void L_UNIT_POOL::LeaveTile(u16 index, const L_UNIT* unit) {
    if (!lpMAP->CheckValidPosition(unit->x, unit->y)) return;
    L_MAPPOS* t = lpMAP->GetMapPos(unit->x, unit->y);
    if (t->Unit == index) t->Unit = L_UNIT_NONE;
}

// Fills a fresh slot and gives back its index, or L_UNIT_NONE for a bad type or position, a full
// pool, or a soldier no group can take. Animals leave early with a walk command and take no part
// in statistics, food or groups.
u16 L_UNIT_POOL::AddUnit(u8 type, u8 player, u8 x, u8 y) {
    if (type > L_UNIT_TYPE_LAST || !lpMAP->CheckValidPosition(x, y)) {
        ZephraApp::Abort("L_UNIT_POOL::AddUnit: type %u at %u, %u", type, x, y);
        return L_UNIT_NONE;
    }
    u32 n = AddElement();
    if (n == NoElement) return L_UNIT_NONE;
    u16 index = (u16)n;
    L_UNIT* u = GetPtr(index);
    // A slot keeps its last occupant's bytes; none of them may reach the new unit.
    std::memset((void*)u, 0, sizeof(L_UNIT));
    L_MAPPOS* t = lpMAP->GetMapPos(x, y);
    // A tile already taken keeps its occupant; the new unit then stands there without the tile
    // naming it.
    if (t->Unit == L_UNIT_NONE) t->Unit = index;
    u->x = x;
    u->y = y;
    u->Direction = 5;
    u->Type = type;
    u->TurnTarget = 255;
    u->LastFrame = 0xFFFF;
    u->Mind = L_UNIT_MIND_NONE;
    u->WorkAnimation = 255;
    u->CarryAnimation = 255;
    u->Mode = L_UNIT_MODE_NONE;
    // Zero names house 0: no unit, animal or person, starts with a home.
    u->HomeHouse = L_UNIT_NONE;
    if (!u->IsPerson()) {
        u->Command = L_UNIT_COMMAND_WALK;
        u->InitCommandData();
        u->InitMiscData();
        u->HitPoints = 4;
        u8 kind = L_UNIT_DESCRIPTION[type].AnimalKind;
        // The player argument counts for persons only. Animals belong to 6 or 7 by their kind.
        u->Owner = (kind == 2 || kind == 3) ? 6 : 7;
        return index;
    }
    u->Owner = player;
    u->FoodCounter = 150;
    u->Command = L_UNIT_COMMAND_IDLE;
    u->ResetHitPoints();
    u->InitCommandData();
    u->InitMiscData();
    lpSTATISTIC->AddUnit(player, type);
    if (u->IsSoldier()) {
        u16 group = lpUNITGROUPPOOL->AddNewGroup(index);
        // A soldier must be in a group. He starts one of his own, and only when the group pool is
        // full does he join an existing group of his player and class. If none takes him,
        // RemoveUnit takes back the tile, the statistic and the slot.
        if (group == L_UNIT_GROUP_NONE) group = lpUNITGROUPPOOL->AddToExistingGroup(index, player, u->GetSoldierType());
        if (group == L_UNIT_GROUP_NONE) {
            RemoveUnit(index);
            return L_UNIT_NONE;
        }
    }
    lpMAPMODIFY->ClearUpUnit(u);
    return index;
}

// Searches around each store of the player in pool order and adds the unit on the first free
// walkable tile. It repositions the shared lpCURSOR, so a caller must not count on its place
// afterwards.
u16 L_UNIT_POOL::AddUnitNearByStock(u8 type, u8 player) {
    for (u32 store = 0; store < lpSTOCKPOOL->Capacity && store <= lpSTOCKPOOL->HighestUsed; store++) {
        const L_STOCK* s = (const L_STOCK*)lpSTOCKPOOL->GetElementPtr(store);
        if (s->House == L_STOCK_NONE || s->Owner != player) continue;
        const L_HOUSE* storehouse = lpHOUSEPOOL->GetPtr(s->House);
        const u8 hx = storehouse->x, hy = storehouse->y;
        if (!lpMAP->CheckValidPosition(hx, hy)) continue;
        lpCURSOR->SetPosition(hx, hy);
        // Each round starts one tile further up and left and walks right, down and left. For a
        // storehouse at (10, 10) the first corner is (9, 9), and three steps each way lead over
        // (12, 9) and (12, 12) to (9, 12). SaveValues keeps the corner from which the next, wider
        // round sets out.
        for (u32 side = 3; side <= 29; side += 2) {
            if (!lpCURSOR->Move(7)) continue;
            lpCURSOR->SaveValues();
            for (u8 d = 2; d <= 6; d += 2) {
                for (u32 s = 0; s < side; s++) {
                    if (!lpCURSOR->Move(d)) continue;
                    const L_MAPPOS* t = lpMAP->GetMapPos(lpCURSOR->x, lpCURSOR->y);
                    if ((t->BuildFlags & L_MAPPOS_BUILD_WALKABLE) && t->Unit == L_UNIT_NONE) {
                        return AddUnit(type, player, lpCURSOR->x, lpCURSOR->y);
                    }
                }
            }
            lpCURSOR->RestoreValues();
        }
    }
    return L_UNIT_NONE;
}

// Frees the tile, the statistic and the slot, nothing more: orders, home, group and attackers are
// the business of KillUnit. Position, owner and type are read before RemoveElement, and the
// caller's index becomes L_UNIT_NONE.
u32 L_UNIT_POOL::RemoveUnit(u16& index) {
    L_UNIT* u = GetPtr(index);
    LeaveTile(index, u);
    if (u->IsPerson()) lpSTATISTIC->RemoveUnit(u->Owner, u->Type);
    RemoveElement(index);
    index = L_UNIT_NONE;
    return 1;
}

void L_UNIT_POOL::StepGeometry(L_UNIT* u, u8 direction, u16 step) {
    u->ArcFlag = 0;
    u->RemainingStep = 256;
    u->StepPerTick = StepPerTick(step, direction);
}

// Takes the unit to the neighbouring tile at once and lets the picture catch up through the pixel
// offsets. A result of 0 means the tile is occupied or, for a person, not walkable; the unit has
// turned all the same. With walledIn a person may step on unwalkable ground, but still not on an
// occupied tile.
u32 L_UNIT_POOL::MoveUnitToDir(u16 index, u8 direction, bool walledIn) {
    L_UNIT* u = GetPtr(index);
    u->Direction = direction;
    L_CURSOR walker = OwnWalker(u->x, u->y);
    walker.Move(direction);
    L_MAPPOS* from = lpMAP->GetMapPos(u->x, u->y);
    L_MAPPOS* to = lpMAP->GetMapPos(walker.x, walker.y);
    if (to->Unit != L_UNIT_NONE) return 0;
    if (u->IsPerson() && !walledIn && !(to->BuildFlags & L_MAPPOS_BUILD_WALKABLE)) return 0;
    if (from->Unit == index) from->Unit = L_UNIT_NONE;
    u->x = walker.x;
    u->y = walker.y;
    to->Unit = index;
    const L_UNIT_DESCRIPTION_STRUCT& desc = L_UNIT_DESCRIPTION[u->Type];
    u16 step = desc.StepPerTick;
    if (u->Command == L_UNIT_COMMAND_STORM && u->Storm.Running) step = (u16)(step + desc.ExtraStep);
    StepGeometry(u, direction, step);
    // The offset leads from the new tile back to the old one, so the picture starts where it
    // stood. Going straight down from drawn height 12 to 7 gives d = 5 and PixelDy = -40 - 5 =
    // -45.
    s32 d = DrawnHeight(from) - DrawnHeight(to);
    static const s8 dx[8] = {0, -40, -40, -40, 0, 40, 40, 40};
    static const s8 dy[8] = {40, 40, 0, -40, -40, -40, 0, 40};
    u->PixelDx = dx[direction & 7];
    u->PixelDy = (s8)(dy[direction & 7] - d);
    if (u->IsPerson()) lpMAPMODIFY->ClearUpUnit(u);
    return 1;
}

// A house past construction is entered through its door. At a building site there is no door to
// pass: the order is handed over on the spot and the unit is reset.
void L_UNIT_POOL::EnterHouse(u16 index, u16 house) {
    L_UNIT* u = GetPtr(index);
    const L_HOUSE* h = lpHOUSEPOOL->GetPtr(house);
    if (h->Mode > L_HOUSE_MODE_CONSTRUCTION) {
        const L_HOUSE_DESCRIPTION_STRUCT& d = h->Desc();
        u->Command = L_UNIT_COMMAND_DOOR;
        u->Door.House = house;
        u->Door.Entering = 1;
        u->Door.DoorValue2 = d.DoorMove[1];
        u->Door.DoorValue1 = (u8)(d.DoorMove[0] - 20);
        InitHouseMoving(index, 0, 1, d.DoorMove[1], d.DoorMove[0]);
        // This has to follow InitHouseMoving, which takes the entering unit off the front tile;
        // before that the tile would count as occupied and nobody would be let out.
        LetOutHeldVisitor(house);
    } else {
        u->WorkOnOrder(house);
        u->ResetToNothing();
    }
}

// Tries to start the unit's way out and gives 0, with the unit still inside, when another stands
// at the entrance or none of the three tiles can be used. With the door at (20, 15) the entrance
// is (20, 14), and the tiles tried are (20, 15), (21, 15) and (19, 15).
u32 L_UNIT_POOL::LeaveHouse(u16 index, u16 house) {
    const L_HOUSE* h = lpHOUSEPOOL->GetPtr(house);
    u8 ex, ey;
    h->GetAbsDoorPosition(ex, ey);
    ey--;
    u16 atEntrance = lpMAP->GetMapPos(ex, ey)->Unit;
    if (atEntrance != L_UNIT_NONE && atEntrance != index) return 0;
    u8 way = 255;
    for (u8 d : L_UNIT_POOL_HOUSE_LEAVING_DIR) {
        L_CURSOR walker = OwnWalker(ex, ey);
        if (!walker.Move(d)) continue;
        const L_MAPPOS* t = lpMAP->GetMapPos(walker.x, walker.y);
        bool usable = (t->BuildFlags & L_MAPPOS_BUILD_WALKABLE) && t->Unit == L_UNIT_NONE;
        // A unit in the way that can be chased is asked to move, and the answer of ChaseAway
        // decides whether this direction will do.
        if (!usable && t->Unit != L_UNIT_NONE && GetPtr(t->Unit)->CanBeChased()) usable = ChaseAway(t->Unit);
        if (usable) {
            way = d;
            break;
        }
    }
    if (way == 255) return 0;
    StepOutOfHouse(index, house, way);
    return 1;
}

void L_UNIT_POOL::StepOutOfHouse(u16 index, u16 house, u8 direction) {
    L_UNIT* u = GetPtr(index);
    const L_HOUSE_DESCRIPTION_STRUCT& d = lpHOUSEPOOL->GetPtr(house)->Desc();
    u->Command = L_UNIT_COMMAND_DOOR;
    u->Door.House = house;
    // The bytes behind the house index still hold the data of the last command, such as a
    // visitor's chain link. They are cleared here, so whoever needs that link must read it before
    // calling.
    std::memset(u->CommandData + 2, 0, 6);
    InitHouseMoving(index, direction, 0, d.DoorMove[1], d.DoorMove[0]);
}

void L_UNIT_POOL::LetOutHeldVisitor(u16 house) {
    // The one stepping in has just left the front tile. Taking turns there, one in and one
    // out, keeps a stream of arrivals from shutting in those waiting to leave.
    const L_HOUSE* h = lpHOUSEPOOL->GetPtr(house);
    u8 ex, ey;
    h->GetAbsDoorPosition(ex, ey);
    const L_MAPPOS* front = lpMAP->GetMapPos(ex, ey);
    if (front->Unit != L_UNIT_NONE || !(front->BuildFlags & L_MAPPOS_BUILD_WALKABLE)) return;
    u16 v = h->FirstVisitor;
    for (u32 n = 0; n < Capacity && v != L_UNIT_NONE; n++) {
        L_UNIT* u = GetPtr(v);
        // The link of a unit that is not visiting would be bytes of another command, so the walk
        // ends here.
        if (u->Command != L_UNIT_COMMAND_VISIT) return;
        // Read now, because StepOutOfHouse overwrites the visit data; VisitorLeft needs the link
        // to close the chain. Only the first refused visitor goes in one call.
        const u16 next = u->Visit.Next;
        if (u->Visit.Refused) {
            StepOutOfHouse(v, house, L_UNIT_POOL_HOUSE_LEAVING_DIR[0]);
            VisitorLeft(v, u, house, next);
            return;
        }
        v = next;
    }
}

// Moves the unit one tile through a door and starts the picture off at the door's own offset, with
// b across and a down. The new tile is claimed without looking at who is there, so LeaveHouse and
// LetOutHeldVisitor test it beforehand. WorkOnMoving at the end makes the first bit of the step
// count in this same call.
void L_UNIT_POOL::InitHouseMoving(u16 index, u8 direction, u32, u8 a, u8 b) {
    L_UNIT* u = GetPtr(index);
    u->Direction = direction;
    LeaveTile(index, u);
    L_CURSOR walker = OwnWalker(u->x, u->y);
    walker.Move(direction);
    u->x = walker.x;
    u->y = walker.y;
    lpMAP->GetMapPos(u->x, u->y)->Unit = index;
    StepGeometry(u, direction, (u16)(L_UNIT_DESCRIPTION[u->Type].StepPerTick + a));
    s32 dx = 0, dy = 0;
    // Ways in and out mirror each other: with b = 26 and a = 10, direction 0 gives (-6, 30) and
    // direction 4 gives (6, -30). The diagonals shift that by a tile's width of 40, and the level
    // directions ignore the door.
    switch (direction & 7) {
        case 0: dx = 20 - b, dy = 40 - a; break;
        case 1: dx = -20 - b, dy = 40 - a; break;
        case 2: dx = -40, dy = 0; break;
        case 3: dx = b - 60, dy = a - 40; break;
        case 4: dx = b - 20, dy = a - 40; break;
        case 5: dx = b + 20, dy = a - 40; break;
        case 6: dx = 40, dy = 0; break;
        case 7: dx = 60 - b, dy = 40 - a; break;
    }
    u->PixelDx = (s16)dx;
    u->PixelDy = (s16)dy;
    u->WorkOnMoving();
}

// Appends the unit to the end of the visitor chain, so visitors stand in it in order of arrival.
// It gives up its tile but keeps x and y, from which InitHouseMoving later steps out.
void L_UNIT_POOL::AddUnitToHouse(u16 house, u16 index) {
    L_UNIT* u = GetPtr(index);
    u->Command = L_UNIT_COMMAND_VISIT;
    u->InitCommandData();
    L_HOUSE* h = lpHOUSEPOOL->GetPtr(house);
    if (h->FirstVisitor == L_UNIT_NONE) {
        h->FirstVisitor = index;
    } else {
        // Bounded: a chain from a damaged save must not hang the tick.
        u16 last = h->FirstVisitor;
        for (u32 n = 0; n < Capacity && GetPtr(last)->Visit.Next != L_UNIT_NONE; n++) last = GetPtr(last)->Visit.Next;
        GetPtr(last)->Visit.Next = index;
    }
    u->Visit.House = house;
    u->Visit.Stay = 15;
    u->Visit.Next = L_UNIT_NONE;
    LeaveTile(index, u);
}

// Appends the unit to the resident chain, which is separate from that of the visitors. When the
// house is its home, the move is entered in the house first.
void L_UNIT_POOL::AddUnitToStayInHouse(u16 house, u16 index) {
    L_UNIT* u = GetPtr(index);
    L_HOUSE* h = lpHOUSEPOOL->GetPtr(house);
    if (house == u->HomeHouse) {
        if (h->Type == L_HOUSE_TYPE_BARRACKS) {
            // A recruit back from a meal was counted when he first came. Counting him again would
            // raise Recruits and order one more recruit for the same man.
            if (u->Mode != L_UNIT_MODE_EAT) {
                lpORDERPOOL->CreateJobOrder(house, L_UNIT_TYPE_RECRUIT);
                h->Recruits++;
            }
        } else {
            h->AtHome = 1;
            h->MovedIn = 1;
        }
    }
    u->Command = L_UNIT_COMMAND_STAY;
    u->InitCommandData();
    u->Resident.House = house;
    u->Resident.Next = L_UNIT_NONE;
    if (h->FirstResident == L_UNIT_NONE) {
        h->FirstResident = index;
    } else {
        u16 last = h->FirstResident;
        for (u32 n = 0; n < Capacity && GetPtr(last)->Resident.Next != L_UNIT_NONE; n++) {
            last = GetPtr(last)->Resident.Next;
        }
        GetPtr(last)->Resident.Next = index;
    }
    LeaveTile(index, u);
}

// Turns a resident into a visitor. He must be out of the resident chain first, because
// AddUnitToHouse writes the visit data over the bytes that hold Resident.Next.
void L_UNIT_POOL::RemoveStayingUnitFromHouse(u16 house, u16 index) {
    L_UNIT* u = GetPtr(index);
    L_HOUSE* h = lpHOUSEPOOL->GetPtr(house);
    if (h->FirstResident == index) {
        h->FirstResident = u->Resident.Next;
    } else {
        u16 at = h->FirstResident;
        for (u32 n = 0; n < Capacity && at != L_UNIT_NONE; n++) {
            L_UNIT* resident = GetPtr(at);
            if (resident->Resident.Next == index) {
                resident->Resident.Next = u->Resident.Next;
                break;
            }
            at = resident->Resident.Next;
        }
    }
    u->InitMiscData();
    AddUnitToHouse(house, index);
}

void L_UNIT_POOL::RemoveUnitFromHouse(u16 house, u16 index, u16 next) {
    L_HOUSE* h = lpHOUSEPOOL->GetPtr(house);
    if (h->FirstVisitor == index) {
        h->FirstVisitor = next;
        return;
    }
    u16 at = h->FirstVisitor;
    for (u32 n = 0; n < Capacity && at != L_UNIT_NONE; n++) {
        L_UNIT* visitor = GetPtr(at);
        if (visitor->Visit.Next == index) {
            visitor->Visit.Next = next;
            return;
        }
        at = visitor->Visit.Next;
    }
}

// One call costs each person a point of food, down to 0, and heals one hit point up to the maximum
// of the type. A new person's 150 points last 150 calls. Nobody is killed here, and the dying do
// not heal.
void L_UNIT_POOL::UpdateFoodCounter() {
    for (u32 n = 0; n <= HighestUsed && n < Capacity; n++) {
        L_UNIT* u = (L_UNIT*)GetElementPtr(n);
        if (u->Type == L_UNIT_FREE || !u->IsPerson()) continue;
        if (u->FoodCounter > 0) u->FoodCounter--;
        if (u->Command != L_UNIT_COMMAND_DIE && u->HitPoints < L_UNIT_DESCRIPTION[u->Type].MaxHitPoints) u->HitPoints++;
    }
}

// Takes a removed order from the serf at work on it, along with his ware and his way. The order's
// record is still read for its kind, so UnitDied calls this before FinishOrder. The search stops
// at the first serf found.
void L_UNIT_POOL::OrderRemoved(u16 order, u8 player) {
    for (u32 n = 0; n <= HighestUsed && n < Capacity; n++) {
        L_UNIT* u = (L_UNIT*)GetElementPtr(n);
        if (u->Type != L_UNIT_TYPE_SERF || u->Owner != player || u->Command == L_UNIT_COMMAND_IDLE ||
            u->Serf.Order != order)
            continue;
        // A hungry serf left with a meal for one who is gone eats it rather than lose it.
        if (u->CarriesWare() && lpORDERPOOL->GetPtr(order)->Kind == L_ORDER_KIND_FOOD && u->FoodCounter <= L_UNIT_HUNGRY)
            u->StartEating(u->Serf.Ware);
        u->Serf.Ware = 255;
        u->Serf.Order = L_UNIT_NONE;
        u->ReleaseWaylist();
        return;
    }
}

// Cuts only the link to the order. Unlike OrderRemoved it leaves the serf his ware and his way,
// and it does not pass over idle serfs.
void L_UNIT_POOL::ResetWorkerForOrder(u8 player, u16 order) {
    for (u32 n = 0; n <= HighestUsed && n < Capacity; n++) {
        L_UNIT* u = (L_UNIT*)GetElementPtr(n);
        if (u->Type != L_UNIT_TYPE_SERF || u->Owner != player || u->Serf.Order != order) continue;
        u->Serf.Order = L_UNIT_NONE;
        return;
    }
}

// Cuts what refers to the unit and then frees it. A free slot is left alone and an animal is
// simply removed. RemoveUnit has to come last: it turns index into L_UNIT_NONE, and a later
// AddUnit may reuse the slot, so a reference left behind would then mean a different unit.
void L_UNIT_POOL::KillUnit(u16& index) {
    L_UNIT* u = GetPtr(index);
    if (u->Type == L_UNIT_FREE) return;
    if (!u->IsPerson()) {
        RemoveUnit(index);
        return;
    }
    u->ReleaseWaylist();
    if (u->HomeHouse != L_UNIT_NONE) {
        L_HOUSE* home = lpHOUSEPOOL->GetPtr(u->HomeHouse);
        // Another house loses its one inhabitant and goes back to waiting. Barracks hold many
        // recruits, so the death of one does not change their mode.
        if (home->Type != L_HOUSE_TYPE_BARRACKS) {
            home->MovedIn = 0;
            home->Mode = L_HOUSE_MODE_WAITING;
        }
        u->GiveUpHome();
    }
    if (u->Type == L_UNIT_TYPE_SERF && u->Serf.Order != L_UNIT_NONE) {
        lpORDERPOOL->WorkerLost(u->Serf.Order);
        u->Serf.Order = L_UNIT_NONE;
    }
    if (u->Type == L_UNIT_TYPE_BUILDER) UnitDied(u);
    // Soldier.Group is tested first because the index may no longer name a live group.
    if (u->IsSoldier() && lpUNITGROUPPOOL->IsGroup(u->Soldier.Group)) lpUNITGROUPPOOL->GetPtr(u->Soldier.Group)->UnitKilled(index);
    lpORDERPOOL->UnitLost(index);
    ResetAllAttackers(L_UNIT_COMMAND_ATTACK_UNIT, index);
    lpUNITGROUPPOOL->UnitRemoved(index);
    lpHOUSEPOOL->CheckForLookoutTowerTarget(index);
    RemoveUnit(index);
}

// Walks three square rings around the soldier, nearest first, and binds his group to that of the
// first fitting soldier who is accepted. From (10, 10) the first ring starts at (9, 11) and takes
// two steps up, right, down and left, ending where it began; the next starts at (8, 12) with four
// steps a side. That makes 8 + 16 + 24 = 48 tiles.
u32 L_UNIT_POOL::SearchSoldierToBind(u16 index) {
    L_UNIT* u = GetPtr(index);
    if (!u->IsSoldier() || !lpUNITGROUPPOOL->IsGroup(u->Soldier.Group)) return 0;
    const u8 soldierClass = u->GetSoldierType();
    L_CURSOR walker = OwnWalker(u->x, u->y);
    for (u32 side = 2; side <= 6; side += 2) {
        walker.Move(5);
        for (u8 d = 0; d <= 6; d += 2) {
            for (u32 s = 0; s < side; s++) {
                if (!walker.Move(d)) continue;
                const L_MAPPOS* t = lpMAP->GetMapPos(walker.x, walker.y);
                if (!(t->BuildFlags & L_MAPPOS_BUILD_WALKABLE) || t->Unit == L_UNIT_NONE || t->Unit == index) continue;
                const L_UNIT* other = GetPtr(t->Unit);
                // Only a soldier of the same player and class will do, and not one who is passing
                // a door or has a command numbered above eating.
                if (!other->IsSoldier() || other->Owner != u->Owner || other->GetSoldierType() != soldierClass ||
                    other->Command > L_UNIT_COMMAND_EAT || other->Command == L_UNIT_COMMAND_DOOR)
                    continue;
                if (u->GetPtrToGroup()->CommandBind(other->Soldier.Group)) return 1;
            }
        }
    }
    return 0;
}

// Without this a unit would go on naming the slot, and a new house built there would pass for its
// home.
void L_UNIT_POOL::SearchInhabitentOfHouseAndClearHome(u16 house) {
    for (u32 n = 0; n <= HighestUsed && n < Capacity; n++) {
        L_UNIT* u = (L_UNIT*)GetElementPtr(n);
        if (u->Type != L_UNIT_FREE && u->HomeHouse == house) u->HomeHouse = L_UNIT_NONE;
    }
}

// Puts the unit on the first tile the search finds, or gives 0 and leaves it where it was. The old
// tile is not released, which suits a unit from inside a house: it gave up its tile on going in.
u32 L_UNIT_POOL::PlaceNear(u16 index, u8 x, u8 y) {
    L_UNIT* u = GetPtr(index);
    bCoord free[256];  // a search stops at its hit limit + 1, a byte
    if (!L_MAPCHECK_SearchForObject(0, x, y, free, u->Owner)) return 0;
    u->x = free[0].x;
    u->y = free[0].y;
    lpMAP->GetMapPos(u->x, u->y)->Unit = index;
    return 1;
}

// Sets a unit from a vanished house down nearby, or removes it and gives 0 when there is no room.
// A serf goes on with his order if he can, one who was eating heads home, and any other is reset.
u32 L_UNIT_POOL::HouseRemoved(u16 index, u8 x, u8 y) {
    L_UNIT* u = GetPtr(index);
    if (!PlaceNear(index, x, y)) {
        RemoveUnit(index);
        return 0;
    }
    if (u->Type == L_UNIT_TYPE_SERF && u->TryToSendToOrderer()) return 1;
    if (u->Mode != L_UNIT_MODE_EAT || !u->SendBackToHome()) u->ResetToNothing();
    return 1;
}

// Deals with the units on the doorstep in either direction, since only the door command and its
// house are compared.
void L_UNIT_POOL::ResetAllUnitsEnteringHouse(u16 house) {
    for (u32 n = 0; n <= HighestUsed && n < Capacity; n++) {
        L_UNIT* u = (L_UNIT*)GetElementPtr(n);
        if (u->Type == L_UNIT_FREE || u->Command != L_UNIT_COMMAND_DOOR || u->Door.House != house) continue;
        u32 gone;
        if (u->Mode == L_UNIT_MODE_EAT || u->Mode == L_UNIT_MODE_HOME) {
            gone = u->SendBackToHome();
        } else {
            gone = u->Type == L_UNIT_TYPE_SERF && u->TryToSendToOrderer();
        }
        if (!gone) u->ResetToNothing();
    }
}

void L_UNIT_POOL::ResetAllUnitsGoingToInn(u16 house) {
    const L_HOUSE* inn = lpHOUSEPOOL->GetPtr(house);
    u8 dx, dy;
    inn->GetAbsDoorPosition(dx, dy);
    for (u32 n = 0; n <= HighestUsed && n < Capacity; n++) {
        L_UNIT* u = (L_UNIT*)GetElementPtr(n);
        // A walking unit does not record which inn it is bound for, so it is known by owner, mode
        // and the door tile it walks to. The inn's position and owner must therefore still be
        // intact.
        if (u->Type == L_UNIT_FREE || u->Owner != inn->Owner || u->Mode != L_UNIT_MODE_EAT ||
            u->Command != L_UNIT_COMMAND_WALK || u->Walk.DestX != dx || u->Walk.DestY != dy)
            continue;
        if (!u->SendBackToHome()) u->ResetToNothing();
    }
}

void L_UNIT_POOL::ResetAllHouseConstructors(u16 house) {
    for (u32 n = 0; n <= HighestUsed && n < Capacity; n++) {
        L_UNIT* u = (L_UNIT*)GetElementPtr(n);
        // Builder.Job may also be an order or a marking, and order 7 must not be taken for house
        // 7. The mode tells them apart.
        if (u->Type != L_UNIT_TYPE_BUILDER || u->Mode != L_UNIT_MODE_BUILD_HOUSE || u->Builder.Job != house) continue;
        u->Builder.Job = L_UNIT_NONE;
        u->ResetToNothing();
    }
}

// Units and houses are numbered alike, so the command must match as well: an attack on unit 12 is
// none on house 12.
void L_UNIT_POOL::ResetAllAttackers(u8 command, u16 target) {
    for (u32 n = 0; n <= HighestUsed && n < Capacity; n++) {
        L_UNIT* u = (L_UNIT*)GetElementPtr(n);
        if (u->Type != L_UNIT_FREE && u->IsSoldier() && u->Command == command && u->Attack.Target == target)
            u->ResetToNothing();
    }
}

u32 L_UNIT_POOL::CheckForValidSoldier(u32 index, u8 player) {
    if (index >= Capacity) return 0;
    const L_UNIT* u = (const L_UNIT*)GetElementPtr(index);
    return u->Type != L_UNIT_FREE && u->IsSoldier() && u->Owner == player;
}

// What a dying builder held.
void L_UNIT_POOL::UnitDied(L_UNIT* u) {
    // Releases the builder's job by its meaning: a marking can be taken again, an order for a ware
    // is ended, and anything else goes to SiteLost.
    u16 job = u->Builder.Job;
    if (job == L_UNIT_NONE) return;
    // The mode tells that the job is a marking; a dying builder is no longer walking,
    // so the command cannot.
    if (u->Mode == L_UNIT_MODE_TO_MARKING) {
        lpMARKINGPOOL->GetPtr(job)->Flags &= (u8)~L_MARKING_TAKEN;
        u->Builder.Job = L_UNIT_NONE;
        return;
    }
    u8 kind = u->Builder.JobKind;
    if (u->Command == L_UNIT_COMMAND_WORK &&
        (kind == L_UNIT_JOB_ROAD || kind == L_UNIT_JOB_MARKING_5 || kind == L_UNIT_JOB_VINEYARD)) {
        const L_ORDER* o = lpORDERPOOL->GetPtr(job);
        // A waiting order has no serf yet, so only the goods reserved at its source are given
        // back. One assigned or under way has a serf, who is freed before the order ends.
        if (o->State == L_ORDER_STATE_WAITING) {
            lpHOUSEPOOL->GetPtr(o->Source)->DecOrderedGoods(o->Type);
        } else if (o->State == L_ORDER_STATE_UNDER_WAY || o->State == L_ORDER_STATE_ASSIGNED) {
            OrderRemoved(job, o->Player);
        }
        // FinishOrder changes the index it is given, and the unit's record is packed, so a local
        // variable stands in between.
        u16 order = job;
        lpORDERPOOL->FinishOrder(order);
        u->Builder.Job = order;
    } else {
        SiteLost(u);
    }
}

void L_UNIT_POOL::SiteLost(const L_UNIT* u) {
    const u16 job = u->Builder.Job;
    // Job is a house only in this mode. The range test also turns away L_UNIT_NONE, and the test
    // below covers a slot freed in the meantime.
    if (u->Type != L_UNIT_TYPE_BUILDER || u->Builder.JobKind != L_UNIT_JOB_LEVELLING ||
        u->Mode != L_UNIT_MODE_BUILD_HOUSE || job >= lpHOUSEPOOL->Capacity)
        return;
    // Only a site of the builder's own player that is still being levelled goes.
    const L_HOUSE* site = lpHOUSEPOOL->GetPtr(job);
    if (L_HOUSE_InUse((void*)site) && site->Mode == L_HOUSE_MODE_SITE && site->Owner == u->Owner)
        lpHOUSEPOOL->DestroyHouse(job);
}

// Swaps the fields common to all units, then the command data by Command and the type data by
// Type. These selectors, like Walk.State, are not swapped themselves, so a second pass takes the
// same branches and restores the record. A new field of more than one byte needs its line here, or
// saves will differ between hosts.
void L_UNIT_POOL::EndianFix(const ENDIAN_SWAPS& swaps) {
    for (u32 n = 0; n < Capacity; n++) {
        L_UNIT* u = (L_UNIT*)GetElementPtr(n);
        swaps.Word(&u->HitPoints);
        swaps.Long(&u->Reserved);
        swaps.Word(&u->LastFrame);
        swaps.Word(&u->StepCounter);
        swaps.Word(&u->MindCountdown);
        swaps.Word(&u->HomeHouse);
        swaps.Word(&u->StepPerTick);
        swaps.Word(&u->RemainingStep);
        swaps.Word(&u->PixelDx);
        swaps.Word(&u->PixelDy);
        swaps.Long(&u->ArcFlag);
        u8* c = u->CommandData;
        switch (u->Command) {
            case L_UNIT_COMMAND_IDLE:
            case L_UNIT_COMMAND_DIE: swaps.Word(c); break;
            case L_UNIT_COMMAND_WALK:
                swaps.Word(c + 2);
                // Going around or beside, bytes 41 and 42 are two bytes, the blocked
                // counter first: the same in memory and file on every host.
                if (u->Walk.State == L_UNIT_WALK_AVOIDING) swaps.Word(c + 9);
                break;
            case L_UNIT_COMMAND_DOOR:
            case L_UNIT_COMMAND_STORM:
                swaps.Word(c);
                swaps.Long(c + 2);
                break;
            case L_UNIT_COMMAND_ATTACK_HOUSE:
            case L_UNIT_COMMAND_ATTACK_UNIT:
                swaps.Word(c);
                swaps.Word(c + 2);
                break;
            case L_UNIT_COMMAND_VISIT:
            case L_UNIT_COMMAND_STAY:
                swaps.Word(c);
                swaps.Word(c + 2);
                swaps.Word(c + 4);
                break;
            default: break;
        }
        // The type data have their own layouts: a serf's order, for example, sits at the odd
        // offset 1, behind his ware. Types without a branch here have nothing swapped.
        u8* t = u->TypeData;
        if (u->Type == L_UNIT_TYPE_SERF) {
            swaps.Word(t + 1);
        } else if (u->IsOutdoorWorker()) {
            swaps.Long(t);
            swaps.Word(t + 4);
        } else if (u->Type == L_UNIT_TYPE_BUILDER) {
            swaps.Word(t + 2);
        } else if (u->IsSoldier()) {
            swaps.Word(t);
            swaps.Word(t + 2);
            swaps.Long(t + 5);
        }
    }
}

u32 L_UNIT_POOL::Save(int* file) {
    // The world checksum saves the pool at every network exchange: a host in file order
    // skips the two passes, which would change nothing.
    if (!ZephraEndian::HostIsLSB) EndianFix();
    // The result is held back until the second pass has restored host order, after a failed write
    // too.
    u32 result = WriteToFile(file);
    if (!ZephraEndian::HostIsLSB) EndianFix();
    return result;
}

namespace {

bool IndexOrNone(u16 n, u32 capacity) { return n == L_UNIT_NONE || n < capacity; }

// Whether a loaded record can be worked on without reaching outside a table.
bool ValidRecord(const L_UNIT& u) {
    // The limits are the GameCapacity constants and not the pools in use, so the answer does not
    // depend on which pools are loaded already. Positions are checked only when there is a map.
    if (u.Type > L_UNIT_TYPE_LAST || u.Command > L_UNIT_COMMAND_STAY || u.Mode > L_UNIT_MODE_OUTDOOR_JOB) return false;
    if (u.Direction > 7 || (u.TurnTarget > 7 && u.TurnTarget != 255) || u.RemainingStep > 256) return false;
    if (lpMAP && !lpMAP->CheckValidPosition(u.x, u.y)) return false;
    if (!IndexOrNone(u.HomeHouse, L_HOUSE_POOL::GameCapacity)) return false;
    switch (u.Command) {
        case L_UNIT_COMMAND_WALK:
            if (u.Walk.State > L_UNIT_WALK_BESIDE || !IndexOrNone(u.Walk.Waylist, L_WAYLIST_POOL::GameCapacity)) return false;
            if (lpMAP && !lpMAP->CheckValidPosition(u.Walk.DestX, u.Walk.DestY)) return false;
            break;
        case L_UNIT_COMMAND_DOOR:
        case L_UNIT_COMMAND_ATTACK_HOUSE:
            // An attacked house lies in the same first word as the house of a door, so one test
            // serves both. L_UNIT_NONE is refused, since these commands cannot do without their
            // house.
            if (u.Door.House >= L_HOUSE_POOL::GameCapacity) return false;
            break;
        case L_UNIT_COMMAND_ATTACK_UNIT:
            if (u.Attack.Target >= L_UNIT_POOL::GameCapacity) return false;
            break;
        case L_UNIT_COMMAND_VISIT:
            if (u.Visit.House >= L_HOUSE_POOL::GameCapacity || !IndexOrNone(u.Visit.Next, L_UNIT_POOL::GameCapacity)) return false;
            break;
        case L_UNIT_COMMAND_STAY:
            if (u.Resident.House >= L_HOUSE_POOL::GameCapacity || !IndexOrNone(u.Resident.Next, L_UNIT_POOL::GameCapacity))
                return false;
            break;
        default: break;
    }
    if (u.Type == L_UNIT_TYPE_SERF && !IndexOrNone(u.Serf.Order, L_ORDER_POOL::GameCapacity)) return false;
    if (u.Type == L_UNIT_TYPE_BUILDER) {
        // The job is a marking, an order or a house by the mode.
        const u32 jobs = u.Mode == L_UNIT_MODE_TO_MARKING  ? L_MARKING_POOL::GameCapacity
                         : u.Mode == L_UNIT_MODE_BUILD_HOUSE ? L_HOUSE_POOL::GameCapacity
                                                             : L_ORDER_POOL::GameCapacity;
        if (!IndexOrNone(u.Builder.Job, jobs)) return false;
    }
    // No exception for L_UNIT_NONE here: each saved soldier names a group slot below 100.
    if (u.IsSoldier() && u.Soldier.Group >= L_UNIT_GROUP_POOL::GameCapacity) return false;
    return true;
}

}  // namespace

// Reads into a pool of its own and takes it over only when all records pass, so a refused file
// leaves the current units untouched. EndianFix comes before the checks, which compare words in
// host order.
u32 L_UNIT_POOL::Load(int* file) {
    L_UNIT_POOL loaded;
    if (!loaded.LoadPool(file, sizeof(L_UNIT), L_UNIT_InUse, L_UNIT_ClearUse)) return 0;
    if (loaded.Capacity != GameCapacity) return 0;
    loaded.EndianFix();
    for (u32 n = 0; n < loaded.Capacity; n++) {
        const L_UNIT* u = (const L_UNIT*)loaded.GetElementPtr(n);
        if (u->Type != L_UNIT_FREE && !ValidRecord(*u)) return 0;
    }
    TakeOver(loaded);
    return 1;
}
