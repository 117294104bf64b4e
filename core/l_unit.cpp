#include "core/l_unit.h"

#include <algorithm>
#include <cstring>

#include "core/global_game_data.h"
#include "core/l_cursor.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_marking_pool.h"
#include "core/l_order_pool.h"
#include "core/l_unit_description.h"
#include "core/l_unit_group_pool.h"
#include "core/l_unit_pool.h"
#include "core/l_waylist_pool.h"
#include "core/x_services.h"
#include "framework/zephra-app.h"


const u8 L_UNIT_ATTACK_DIRECTION_SEQUENCE[8] = {0, 2, 4, 6, 1, 3, 5, 7};

namespace {

// A walker of its own with the shared walker's bounds, so that a search leaves the
// shared one where its user put it.
L_CURSOR OwnWalker(u8 x, u8 y) {
    L_CURSOR walker;
    walker.Construct(lpCURSOR->MaxX + 2, lpCURSOR->MaxY + 2, x, y);
    return walker;
}

u32 Walkable(u8 x, u8 y) { return lpMAP->GetMapPos(x, y)->BuildFlags & L_MAPPOS_BUILD_WALKABLE; }

// A serf who brings a builder his ware hands it over from any tile beside him. Where no
// way free of units ends on the builder's tile, as in a lane where the next builder and
// the serf bringing him his ware hold the only tiles before it, a way may end beside it:
// the free tile beside the builder nearest the serf that such a way leads to, put in the
// list; false when there is none or the serf brings no builder a ware.
bool WayBesideTheBuilder(const L_UNIT* u, L_WAYLIST& way, u8& bx, u8& by) {
    if (u->Type != L_UNIT_TYPE_SERF || u->Serf.Order == L_ORDER_NONE) return false;
    const L_ORDER* o = lpORDERPOOL->GetPtr(u->Serf.Order);
    if (o->Kind != L_ORDER_KIND_POSITION || o->State != L_ORDER_STATE_UNDER_WAY || o->Position.X != u->Walk.DestX ||
        o->Position.Y != u->Walk.DestY)
        return false;
    struct SIDE {
        u8 X, Y;
        u32 Steps;
    };
    SIDE sides[8];
    u32 n = 0;
    for (u8 d = 0; d < 8; d++) {
        L_CURSOR walker = OwnWalker(u->Walk.DestX, u->Walk.DestY);
        if (!walker.Move(d)) continue;
        if (!Walkable(walker.x, walker.y) || lpMAP->GetMapPos(walker.x, walker.y)->Unit != L_UNIT_NONE) continue;
        sides[n++] = {walker.x, walker.y, L_MAP_Steps(u->x, u->y, walker.x, walker.y)};
    }
    std::stable_sort(sides, sides + n, [](const SIDE& a, const SIDE& b) { return a.Steps < b.Steps; });
    for (u32 k = 0; k < n; k++) {
        if (!way.SearchWay(u->x, u->y, sides[k].X, sides[k].Y, L_WAYLIST_MODE_WALK_NO_UNIT, 1, L_WAYLIST_START_MARK)) continue;
        bx = sides[k].X;
        by = sides[k].Y;
        return true;
    }
    return false;
}

}  // namespace

void L_UNIT::ResetHitPoints() { HitPoints = L_UNIT_DESCRIPTION[Type].MaxHitPoints; }

void L_UNIT::WorkOnMoving() {
    RemainingStep = StepPerTick > RemainingStep ? 0 : (u16)(RemainingStep - StepPerTick);
    StepCounter++;
}

u32 L_UNIT::Goto(u8 tx, u8 ty, u32 checkDestination, u32 forceRoads) {
    u16 list = lpWAYLISTPOOL->AddWaylist();
    if (list == L_UNIT_NONE) return 0;
    L_WAYLIST* way = lpWAYLISTPOOL->GetPtr(list);
    u32 found = 0;
    if (forceRoads || ((lpMAP->GetMapPos(tx, ty)->Street & 1) && (lpMAP->GetMapPos(x, y)->Street & 1))) {
        found = way->SearchWay(x, y, tx, ty, L_WAYLIST_MODE_STREET, checkDestination, L_WAYLIST_START_MARK);
    }
    if (!found) found = way->SearchWay(x, y, tx, ty, L_WAYLIST_MODE_WALK, checkDestination, L_WAYLIST_START_MARK);
    if (!found) {
        lpWAYLISTPOOL->RemoveWaylist(list);
        return 0;
    }
    ReleaseWaylist();
    Command = L_UNIT_COMMAND_WALK;
    InitCommandData();
    Walk.DestX = tx;
    Walk.DestY = ty;
    Walk.Waylist = list;
    return 1;
}

u32 L_UNIT::GotoHouse(u16 house) {
    u8 dx, dy;
    lpHOUSEPOOL->GetPtr(house)->GetAbsDoorPosition(dx, dy);
    return Goto(dx, dy, 1, 1);
}

u32 L_UNIT::GotoHouseDirectly(u16 house) {
    u8 dx, dy;
    lpHOUSEPOOL->GetPtr(house)->GetAbsDoorPosition(dx, dy);
    return Goto(dx, dy, 1, 0);
}

void L_UNIT::InitCommandData() {
    switch (Command) {
        case L_UNIT_COMMAND_IDLE: Idle.Counter = 0; break;
        case L_UNIT_COMMAND_WALK:
            Walk.State = L_UNIT_WALK_GOING;
            Walk.Waylist = L_UNIT_NONE;
            Walk.DestX = 0;
            Walk.DestY = 0;
            break;
        case L_UNIT_COMMAND_VISIT:
            Visit.Next = L_UNIT_NONE;
            Visit.House = L_UNIT_NONE;
            // The door movement's bytes are still there.
            Visit.Refused = 0;
            break;
        case L_UNIT_COMMAND_STAY:
            Resident.House = L_UNIT_NONE;
            Resident.Next = L_UNIT_NONE;
            Resident.Spare = 0;
            break;
        default: break;
    }
}

void L_UNIT::InitMiscData() {
    if (Type == L_UNIT_TYPE_SERF) {
        Serf.Ware = 255;
        Serf.Order = L_UNIT_NONE;
    } else if (Type == L_UNIT_TYPE_BUILDER) {
        Builder.Job = L_UNIT_NONE;
        // Without a job, no later check may read the kind of an old one.
        Builder.JobKind = L_UNIT_JOB_NONE;
    }
}

void L_UNIT::InitWaiting(u8 direction, u8 count) {
    Direction = direction;
    Walk.State = L_UNIT_WALK_BLOCKED;
    Walk.Wait = count;
}

u32 L_UNIT::TurnToDir(u8 direction) {
    if (Direction == direction) return 1;
    TurnTarget = direction;
    return WorkOnRotation();
}

u32 L_UNIT::WorkOnRotation() {
    s32 t = TurnTarget;
    s32 c = Direction;
    if (t == c) {
        TurnTarget = 255;
        return 1;
    }
    s32 across = t < c ? t - c + 8 : c - t + 8;
    if (t - c == 1 || c - t == 1 || across == 1) {
        Direction = (u8)t;
        TurnTarget = 255;
        return 1;
    }
    bool clockwise = t > c ? !(c - t + 8 < t - c) : (t - c + 8 < c - t);
    Direction = (u8)((c + (clockwise ? 1 : 7)) & 7);
    return 0;
}

u32 L_UNIT::StartConstructing(u8 tx, u8 ty, u8 houseType) {
    Builder.HouseType = houseType;
    Mode = L_UNIT_MODE_BUILD_HOUSE;
    Builder.JobKind = L_UNIT_JOB_HOUSE;
    return Goto(tx, ty, 1, 0);
}

u32 L_UNIT::StartStreetConstructing(u8 tx, u8 ty) {
    if (!Goto(tx, ty, 1, 0)) return 0;
    Builder.JobTimer = 25;
    Mode = L_UNIT_MODE_BUILD_STREET;
    return 1;
}

void L_UNIT::ChangeType(u8 type) {
    Type = type;
    InitMiscData();
}

u32 L_UNIT::CanBeChased() const {
    return IsPerson() && Command == L_UNIT_COMMAND_IDLE && RemainingStep == 0;
}

void L_UNIT::ReleaseWaylist() {
    if (Command != L_UNIT_COMMAND_WALK) return;
    u16 list = Walk.Waylist;
    lpWAYLISTPOOL->RemoveWaylist(list);
    Walk.Waylist = list;
}

L_UNIT* L_UNIT::ResetToNothing() {
    // What the unit held goes back, or the way list, the marking, the ware or the site
    // would stay taken for good.
    ReleaseWaylist();
    lpUNITPOOL->SiteLost(this);
    if (Type == L_UNIT_TYPE_BUILDER && Mode == L_UNIT_MODE_TO_MARKING && Builder.Job != L_UNIT_NONE) {
        lpMARKINGPOOL->GetPtr(Builder.Job)->Flags &= (u8)~L_MARKING_TAKEN;
    }
    if (Type == L_UNIT_TYPE_SERF && Serf.Order != L_UNIT_NONE) lpORDERPOOL->WorkerLost(Serf.Order);
    GiveUpHome();
    Mode = L_UNIT_MODE_NONE;
    Command = L_UNIT_COMMAND_IDLE;
    if (Mind != L_UNIT_MIND_HUNGRY_WALKING) Mind = L_UNIT_MIND_NONE;
    InitCommandData();
    InitMiscData();
    return this;
}

void L_UNIT::WorkOnMind() {
    if (MindCountdown == 0) {
        Mind = L_UNIT_MIND_NONE;
    } else {
        MindCountdown--;
    }
}

void L_UNIT::TakeNewWay(u16 list, u8 tx, u8 ty) {
    ReleaseWaylist();
    Walk.State = L_UNIT_WALK_GOING;
    Walk.Waylist = list;
    Walk.DestX = tx;
    Walk.DestY = ty;
}

u32 L_UNIT::SearchNewWayToDestination() {
    u16 list = lpWAYLISTPOOL->AddWaylist();
    if (list == L_UNIT_NONE) return 0;
    L_WAYLIST* way = lpWAYLISTPOOL->GetPtr(list);
    if (way->SearchWay(x, y, Walk.DestX, Walk.DestY, L_WAYLIST_MODE_STREET_NO_UNIT, 1, L_WAYLIST_START_MARK) ||
        way->SearchWay(x, y, Walk.DestX, Walk.DestY, L_WAYLIST_MODE_WALK_NO_UNIT, 1, L_WAYLIST_START_MARK)) {
        TakeNewWay(list, Walk.DestX, Walk.DestY);
        return 1;
    }
    u8 bx, by;
    if (WayBesideTheBuilder(this, *way, bx, by)) {
        TakeNewWay(list, bx, by);
        return 1;
    }
    lpWAYLISTPOOL->RemoveWaylist(list);
    return GotoFreePlaceNearDestination();
}

u32 L_UNIT::GotoFreePlaceNearDestination() {
    if (!IsSoldier()) return 0;
    u8 tx = Walk.DestX;
    u8 ty = Walk.DestY;
    if (!SearchNextFreePosition(tx, ty)) return 0;
    // Only by a way free of units, and without one his destination stays: boxed in by
    // builders at work, a soldier moved it a ring further at every tick, and once they let
    // him go he walked off to the corner of the map and starved there.
    u16 list = lpWAYLISTPOOL->AddWaylist();
    if (list == L_UNIT_NONE) return 0;
    if (!lpWAYLISTPOOL->GetPtr(list)->SearchWay(x, y, tx, ty, L_WAYLIST_MODE_WALK_NO_UNIT, 0, L_WAYLIST_START_MARK)) {
        lpWAYLISTPOOL->RemoveWaylist(list);
        return 0;
    }
    TakeNewWay(list, tx, ty);
    return 1;
}

u32 L_UNIT::SearchNextFreePosition(u8& px, u8& py) const {
    L_CURSOR walker = OwnWalker(px, py);
    for (u32 side = 2; side <= 10; side += 2) {
        walker.Move(5);
        for (u8 d = 0; d <= 6; d += 2) {
            for (u32 s = 0; s < side; s++) {
                if (!walker.Move(d)) continue;
                if (Walkable(walker.x, walker.y)) {
                    px = walker.x;
                    py = walker.y;
                    return 1;
                }
            }
        }
    }
    return 0;
}

u32 L_UNIT::TryToGoEating() {
    u16 inn = lpHOUSEPOOL->SearchNextInnForDinner(x, y, Owner);
    if (inn == L_UNIT_NONE || !GotoHouse(inn)) return 0;
    // No way across the land is shorter than the larger of the two distances: only a road
    // way longer than twice that is worth a second search.
    const u32 road = lpWAYLISTPOOL->GetPtr(Walk.Waylist)->Length();
    const u32 least = L_MAP_Steps(x, y, Walk.DestX, Walk.DestY);
    u16 list = road > 2 * least ? lpWAYLISTPOOL->AddWaylist() : L_UNIT_NONE;
    if (list != L_UNIT_NONE) {
        L_WAYLIST* direct = lpWAYLISTPOOL->GetPtr(list);
        if (direct->SearchWay(x, y, Walk.DestX, Walk.DestY, L_WAYLIST_MODE_WALK, 1, L_WAYLIST_START_MARK) &&
            2 * direct->Length() < road) {
            lpWAYLISTPOOL->RemoveWaylist(Walk.Waylist);
            Walk.Waylist = list;
        } else {
            lpWAYLISTPOOL->RemoveWaylist(list);
        }
    }
    Mode = L_UNIT_MODE_EAT;
    SetMind(L_UNIT_MIND_HUNGRY, 250);
    return 1;
}

u32 L_UNIT::SendHome(u32 (L_UNIT::*walk)(u16)) {
    if (HomeHouse == L_UNIT_NONE) return 0;
    if ((this->*walk)(HomeHouse)) {
        SetMind(L_UNIT_MIND_GOING_HOME, 200);
        return 1;
    }
    GiveUpHome();
    return 0;
}

void L_UNIT::GiveUpHome() {
    if (HomeHouse == L_UNIT_NONE) return;
    lpORDERPOOL->CreateJobOrder(HomeHouse, Type);
    HomeHouse = L_UNIT_NONE;
}

u32 L_UNIT::SendBackToHome() { return SendHome(&L_UNIT::GotoHouse); }

u32 L_UNIT::SendBackToHomeDirectly() { return SendHome(&L_UNIT::GotoHouseDirectly); }

u8 L_UNIT::SoldierClassOf(u8 type) {
    switch (type) {
        case 14:
        case 15:
        case 16:
        case 23: return 0;
        case 19:
        case 20: return 1;
        case 17:
        case 18: return 2;
        case 21:
        case 22: return 3;
        default: return 255;
    }
}

L_UNIT_GROUP* L_UNIT::GetPtrToGroup() const { return lpUNITGROUPPOOL->GetPtr(Soldier.Group); }

u16 L_UNIT::CheckForEnemyUnits() const {
    L_CURSOR walker = OwnWalker(x, y);
    for (u8 d : L_UNIT_ATTACK_DIRECTION_SEQUENCE) {
        if (!walker.Move(d)) continue;
        u16 unit = lpMAP->GetMapPos(walker.x, walker.y)->Unit;
        if (unit != L_UNIT_NONE && lpUNITPOOL->GetPtr(unit)->CanAttackUnit(Owner)) return unit;
        walker.MoveBack(d);
    }
    return L_UNIT_NONE;
}

u32 L_UNIT::CanAttackUnit(u8 player) const {
    if (Type == L_UNIT_FREE || !IsPerson()) return 0;
    if (Command == L_UNIT_COMMAND_DOOR || Command == L_UNIT_COMMAND_DIE || Command == L_UNIT_COMMAND_VISIT ||
        Command == L_UNIT_COMMAND_STAY)
        return 0;
    if (Owner == player) return 0;
    return GLOBAL_GAME_DATA.GetPlayer(player).Alliance[Owner & 7] == 0;
}

u32 L_UNIT::AttackEnemy(u16 unit) {
    const L_UNIT* target = lpUNITPOOL->GetPtr(unit);
    L_CURSOR walker = OwnWalker(x, y);
    if (!walker.IsNeighbour(target->x, target->y)) return 0;
    Command = L_UNIT_COMMAND_ATTACK_UNIT;
    Attack.Target = unit;
    Attack.Delay = (u16)ZephraApp::RandomValue(4);
    WorkAnimation = 1;
    StepCounter = 0;
    CarryAnimation = 255;
    TurnToDir(walker.GetNeighbourDir(target->x, target->y));
    if (target->IsSoldier()) GetPtrToGroup()->EnableBattleMode();
    return 1;
}

u32 L_UNIT::AttackHouse(u16 house, u8 direction) {
    StartHouseAttack(house, (u16)ZephraApp::RandomValue(4));
    TurnToDir(direction);
    return 1;
}

u32 L_UNIT::AttackHouse(u16 house) {
    StartHouseAttack(house, (u16)ZephraApp::RandomValue(8));
    return 1;
}

void L_UNIT::StartHouseAttack(u16 house, u16 delay) {
    Command = L_UNIT_COMMAND_ATTACK_HOUSE;
    Attack.Target = house;
    Attack.Delay = delay;
    StepCounter = 0;
    WorkAnimation = 1;
    CarryAnimation = 255;
}

u32 L_UNIT::HitChance(const L_UNIT& target) const {
    const L_UNIT_DESCRIPTION_STRUCT& a = L_UNIT_DESCRIPTION[Type];
    u32 c = a.Attack;
    if (target.GetSoldierType() == 3) c += a.AttackBonusMounted;
    const u32 k = (u32)((target.Direction - Direction + 8) & 7);
    // From behind (k = 0) five times, face to face (k = 4) once.
    if (k <= 3) c *= 5 - k;
    return c / L_UNIT_DESCRIPTION[target.Type].Defence;
}

void L_UNIT::StartDying() {
    ReleaseWaylist();
    Command = L_UNIT_COMMAND_DIE;
    StepCounter = 0;
    u16 frames = L_UNIT_DESCRIPTION[Type].Animation[3][Direction & 7].FrameCount;
    // A row without frames ends at once instead of lasting 65535 ticks.
    Dying.FramesLeft = (u16)(frames ? frames - 1 : 0);
    lpXSERVICES->Play2DObjectFromDisk(Type, 10, x, y);
}

void L_UNIT::StartEating(u8) {
    // The flag is soldier data; other types keep other fields in those bytes.
    if (IsSoldier()) Soldier.FoodOrdered = 0;
    Mind = L_UNIT_MIND_NONE;
    FoodCounter = 250;
}

void L_UNIT::ReleaseStreetOrder() {
    // The record is packed: the order is finished through a copy.
    u16 order = Builder.Job;
    if (order != L_UNIT_NONE) lpORDERPOOL->FinishOrder(order);
    Builder.Job = order;
}
