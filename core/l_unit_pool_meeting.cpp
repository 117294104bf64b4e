// Walking units whose next tile is taken: they wait, push idle persons aside, step
// beside the blocker, swap places with a unit coming the other way, go around it, and at
// last plan a new way.
#include <algorithm>
#include <cstdlib>

#include "core/l_cursor.h"
#include "core/l_map.h"
#include "core/l_order_pool.h"
#include "core/l_unit_pool.h"
#include "core/l_waylist_pool.h"
#include "framework/zephra-app.h"


namespace {

// Manoeuvres tried in one blocking episode.
constexpr u8 TRIED_BESIDE = 2;
constexpr u8 TRIED_EXCHANGE = 4;
constexpr u8 TRIED_SEARCH = 8;
constexpr u8 TRIED_AROUND = 16;
constexpr u8 OFF_LINE_DONE = 255;  // byte 41 of an avoiding unit back on its line
constexpr u16 AVOID_PATIENCE = 140;

// The build-flag bit that allows a diagonal step from a tile; 0 for the straight ones.
const u8 DIAGONAL_FLAG[8] = {0, L_MAPPOS_BUILD_EAST, 0, L_MAPPOS_BUILD_SOUTH_EAST,
                             0, L_MAPPOS_BUILD_SOUTH_FREE, 0, L_MAPPOS_BUILD_OWN_FREE};

L_CURSOR OwnWalker(u8 x, u8 y) {
    L_CURSOR walker;
    walker.Construct(lpCURSOR->MaxX + 2, lpCURSOR->MaxY + 2, x, y);
    return walker;
}

// The neighbour of (x, y) in direction d; false at the edge of the usable map.
bool Neighbour(u8 x, u8 y, u8 d, u8& nx, u8& ny) {
    L_CURSOR walker = OwnWalker(x, y);
    if (!walker.Move(d)) return false;
    nx = walker.x;
    ny = walker.y;
    return true;
}

bool Walkable(const L_MAPPOS* t) { return t->BuildFlags & L_MAPPOS_BUILD_WALKABLE; }

bool DiagonalAllowed(const L_UNIT* u, u8 d) {
    return !(d & 1) || (lpMAP->GetMapPos(u->x, u->y)->BuildFlags & DIAGONAL_FLAG[d]);
}

// Both words of the manoeuvre bytes 41 and 42 at once: the blocked counter starts at 0.
void SetManoeuvreWord(L_UNIT* u, u8 high) {
    u->Walk.Blocked = 0;
    u->Walk.Back = high;
}

// A walker held where it stands gives way to a unit stepping onto its tile when the
// trade takes it no farther from its destination. Trading only with one that faces
// back leaves crowds that wait on each other for ever: a ring of walkers, or leavers
// and comers at a door that face each other askew.
bool GivesWay(const L_UNIT* v, const L_UNIT* u) {
    if (!v->IsPerson() || v->Command != L_UNIT_COMMAND_WALK) return false;
    const u8 s = v->Walk.State;
    // One who works in place on a walker's very destination holds it there, going: each
    // tick it plans the same one step onto that tile again.
    bool beforeWork = false;
    u8 fx = 0, fy = 0;
    if (s == L_UNIT_WALK_GOING && Neighbour(v->x, v->y, v->Direction, fx, fy) && fx == v->Walk.DestX &&
        fy == v->Walk.DestY) {
        const u16 front = lpMAP->GetMapPos(fx, fy)->Unit;
        beforeWork = front != L_UNIT_NONE && lpUNITPOOL->GetPtr(front)->Command == L_UNIT_COMMAND_WORK;
    }
    if (!beforeWork) {
        if (s != L_UNIT_WALK_BLOCKED && s != L_UNIT_WALK_AVOIDING && s != L_UNIT_WALK_BESIDE) return false;
        if (L_MAP_Steps(u->x, u->y, v->Walk.DestX, v->Walk.DestY) <= L_MAP_Steps(v->x, v->y, v->Walk.DestX, v->Walk.DestY)) return true;
    }
    // Held, maybe behind others held, by one who works in place, it waits for nothing it can
    // pass: it gives way to the serf who brings that one his ware or his food, who else
    // would wait behind the line for ever. One stepped aside or beside is in the serf's
    // line, not in the one it faces.
    if (u->Type != L_UNIT_TYPE_SERF || u->Serf.Order == L_ORDER_NONE) return false;
    const L_ORDER* o = lpORDERPOOL->GetPtr(u->Serf.Order);
    if (o->State != L_ORDER_STATE_UNDER_WAY) return false;
    constexpr u32 LINE = 4;
    const L_UNIT* held = v;
    u8 d = s == L_UNIT_WALK_BLOCKED || beforeWork ? v->Direction : u->Direction;
    for (u32 k = 0; k < LINE; k++) {
        if (k > 0 && (held->Command != L_UNIT_COMMAND_WALK || held->Walk.State != L_UNIT_WALK_BLOCKED)) return false;
        u8 ax, ay;
        if (!Neighbour(held->x, held->y, d, ax, ay)) return false;
        const u16 ahead = lpMAP->GetMapPos(ax, ay)->Unit;
        if (ahead == L_UNIT_NONE) return false;
        held = lpUNITPOOL->GetPtr(ahead);
        d = held->Direction;
        if (held->Command == L_UNIT_COMMAND_WORK)
            return (o->Kind == L_ORDER_KIND_POSITION && o->Position.X == ax && o->Position.Y == ay) ||
                   (o->Kind == L_ORDER_KIND_FOOD && o->Target == ahead);
    }
    return false;
}

// A new way from where the unit stands: around the units where there is one, else the
// plain way.
void Replan(L_UNIT* u) {
    if (!u->SearchNewWayToDestination()) u->Goto(u->Walk.DestX, u->Walk.DestY, 0, 1);
}

// A soldier who fights hand to hand takes on an enemy beside him first; 1 when he did.
bool FightsFirst(L_UNIT* u) {
    if (!u->IsSoldier() || u->IsArcher()) return false;
    const u16 enemy = u->CheckForEnemyUnits();
    if (enemy == L_UNIT_NONE) return false;
    u->ReleaseWaylist();
    u->AttackEnemy(enemy);
    return true;
}

}  // namespace

void L_UNIT_POOL::WorkOnBlockedUnit(u16 index, L_UNIT* u) {
    u8 ax, ay;
    const bool ahead = Neighbour(u->x, u->y, u->Direction, ax, ay);
    const L_MAPPOS* t = ahead ? lpMAP->GetMapPos(ax, ay) : nullptr;
    if (!t || t->Unit == L_UNIT_NONE) {
        if (t && Walkable(t)) {
            u->Walk.State = L_UNIT_WALK_GOING;
            if (MoveUnitToDir(index, u->Direction)) u->WorkOnMoving();
            return;
        }
        // Something was built on the way. A serf looks for another way too: giving up
        // would lose the ware he carries, and the road stone or food he brings with it.
        // Where no way free of units leads there, as to a builder amid a crowd, he takes
        // the plain way to the one the ware is for.
        if (u->Mode == L_UNIT_MODE_OUTDOOR_JOB) {
            if (u->SendBackToHomeDirectly()) return;
        } else if (u->SearchNewWayToDestination() ||
                   (u->CarriesWare() && u->TryToSendToOrderer())) {
            return;
        }
        // Gives back the way list and the builder's marking, and reports a serf's order lost.
        u->ResetToNothing();
        return;
    }
    if (u->Walk.Wait != 0) {
        u->Walk.Wait--;
        return;
    }
    if (StartAvoiding(index, t->Unit, 0)) return;
    u->Walk.Blocked++;
    u->InitWaiting(u->Direction, 5);
    if (u->Walk.Blocked < 6) return;
    if (TryToSearchUnitAndExchange(index, u)) return;
    u->Walk.Blocked = (u8)(u->Walk.Blocked + 2);
    if (u->Walk.Blocked < 16) return;
    u->Walk.Blocked = 0;
    // Held through a whole round of waiting and nearly starved, a person leaves his walk to
    // eat: those he waits for may be waiting on him, and he would starve where he stands.
    // A serf on his way for a ware gives the order back. Not a serf with a ware in his
    // arms, which would be lost, nor a soldier, whose meal is brought to him.
    if (u->FoodCounter <= L_UNIT_STARVING && u->Mode != L_UNIT_MODE_EAT && !u->IsSoldier() && !u->CarriesWare()) {
        u->ResetToNothing();
        return;
    }
    if (u->SearchNewWayToDestination()) return;
    u->InitWaiting(u->Direction, 10);
    u->Walk.Tried = 0;
}

u32 L_UNIT_POOL::StartAvoiding(u16 index, u16 other, u32) {
    L_UNIT* u = GetPtr(index);
    L_UNIT* blocker = GetPtr(other);
    if (blocker->CanBeChased() && ChaseAway(other)) {
        u->InitWaiting(u->Direction, 1);
        return 1;
    }
    if (!(blocker->Type == L_UNIT_TYPE_BUILDER && blocker->Command == L_UNIT_COMMAND_WORK) && TryToGoBeside(u, index))
        return 1;
    if (StartExchanging(index, u, u->Direction)) {
        u->Walk.State = L_UNIT_WALK_GOING;
        return 1;
    }
    if (blocker->Command == L_UNIT_COMMAND_WALK && blocker->Walk.State >= L_UNIT_WALK_AROUND &&
        blocker->Walk.State <= L_UNIT_WALK_BESIDE)
        return 0;
    if (u->Walk.Waylist == L_UNIT_NONE) return 0;
    L_WAYLIST* way = lpWAYLISTPOOL->GetPtr(u->Walk.Waylist);
    if (!ToGoAround(index, u, u->Direction, way->GetPreviewDirection(1))) return 0;
    // The unit reaches the tile of that step by going around.
    way->GetNextDirection();
    return 1;
}

u32 L_UNIT_POOL::TryToGoBeside(L_UNIT* u, u16 index) {
    const u8 d = u->Direction;
    if (!(d & 1) || (u->Walk.Tried & TRIED_BESIDE)) return 0;
    const u8 sides[2] = {(u8)((d + 7) & 7), (u8)((d + 1) & 7)};
    for (u32 s = 0; s < 2; s++) {
        const u8 side = sides[s], other = sides[1 - s];
        u8 sx, sy;
        if (!Neighbour(u->x, u->y, side, sx, sy)) continue;
        const L_MAPPOS* t = lpMAP->GetMapPos(sx, sy);
        const u16 there = t->Unit;
        bool stepped = false;
        if (Walkable(t) && (there == L_UNIT_NONE || (GetPtr(there)->CanBeChased() && ChaseAway(there)))) {
            if (!MoveUnitToDir(index, side)) continue;
            u->WorkOnMoving();
            stepped = true;
        } else if (there != L_UNIT_NONE && !GetPtr(there)->CanBeChased() && StartExchanging(index, u, side)) {
            stepped = true;
        }
        if (!stepped) continue;
        u->Walk.Tried |= TRIED_BESIDE;
        u->Walk.Wait = other;
        u->Walk.State = L_UNIT_WALK_BESIDE;
        SetManoeuvreWord(u, 0);
        return 1;
    }
    return 0;
}

void L_UNIT_POOL::WorkOnGoingBeside(u16, L_UNIT* u) {
    if (FightsFirst(u)) return;
    if (u->TurnToDir(u->Walk.Wait)) u->InitWaiting(u->Direction, 8);
}

u32 L_UNIT_POOL::ToGoAround(u16 index, L_UNIT* u, u8 d1, u8 d2) {
    if ((u->Walk.Tried & TRIED_AROUND) || d1 > 7 || d2 > 7 || (d1 == d2 && (d1 & 1))) return 0;
    u8 px, py, tx, ty;
    if (!Neighbour(u->x, u->y, d1, px, py) || !Neighbour(px, py, d2, tx, ty)) return 0;
    const L_CURSOR own = OwnWalker(u->x, u->y), target = OwnWalker(tx, ty);
    u8 chosen = 255, cx = 0, cy = 0;
    for (u8 d = 0; d < 8; d++) {
        u8 qx, qy;
        if (!Neighbour(px, py, d, qx, qy)) continue;
        if (!own.IsNeighbour(qx, qy) || !target.IsNeighbour(qx, qy)) continue;
        const L_MAPPOS* q = lpMAP->GetMapPos(qx, qy);
        if (!Walkable(q)) continue;
        // The chase happens during the scan, also for a tile that is not taken in the end.
        if (q->Unit != L_UNIT_NONE && !(GetPtr(q->Unit)->CanBeChased() && ChaseAway(q->Unit))) continue;
        const u8 to = own.GetNeighbourDir(qx, qy);
        if (!DiagonalAllowed(u, to)) continue;
        chosen = to, cx = qx, cy = qy;
        if (q->Street & 1) break;
    }
    if (chosen == 255) return 0;
    const u8 firstByte = (u8)(u->x % 4);
    const u8 onward = OwnWalker(cx, cy).GetNeighbourDir(tx, ty);
    if (!MoveUnitToDir(index, chosen)) return 0;
    u->Walk.Tried |= TRIED_AROUND;
    u->Walk.State = L_UNIT_WALK_AROUND;
    // Byte 41 is the blocked counter again once the unit waits: it starts at 0.
    SetManoeuvreWord(u, firstByte);
    u->Walk.Wait = onward;
    u->WorkOnMoving();
    return 1;
}

void L_UNIT_POOL::WorkOnGoingAround(u16, L_UNIT* u) {
    if (FightsFirst(u)) return;
    if (!u->TurnToDir(u->Walk.Wait)) return;
    u->InitWaiting(u->Walk.Wait, 2);
    u->Walk.Tried = 0;
}

u32 L_UNIT_POOL::StartExchanging(u16 index, L_UNIT* u, u8 direction) {
    if (u->Walk.Tried & TRIED_EXCHANGE) return 0;
    u8 nx, ny;
    if (!Neighbour(u->x, u->y, direction, nx, ny)) return 0;
    L_MAPPOS* there = lpMAP->GetMapPos(nx, ny);
    L_MAPPOS* here = lpMAP->GetMapPos(u->x, u->y);
    const u16 other = there->Unit;
    if (other == L_UNIT_NONE) return 0;
    L_UNIT* v = GetPtr(other);
    const u8 back = (u8)((direction + 4) & 7);
    if (v->RemainingStep != 0) return 0;
    bool partner = v->Command == L_UNIT_COMMAND_IDLE;
    if (v->Command == L_UNIT_COMMAND_WALK) {
        const u8 s = v->Walk.State;
        partner = ((s == L_UNIT_WALK_BLOCKED || s == L_UNIT_WALK_BESIDE) && v->Direction == back) ||
                  (s == L_UNIT_WALK_AVOIDING && v->Walk.Blocked != OFF_LINE_DONE && v->Walk.Back == back);
    }
    // Given way to, it is off its way and plans anew once the unit has its tile.
    const bool givesWay = !partner && direction == u->Direction && GivesWay(v, u);
    if (!partner && !givesWay) return 0;
    // Both steps must be possible before either tile is given up, or a unit would be
    // left off the tile map. Two walled in where a house went up may trade their tiles,
    // or neither could ever leave.
    const bool walledIn = !Walkable(there) && !Walkable(here) && v->IsPerson();
    if (!walledIn && (!Walkable(there) || (v->IsPerson() && !Walkable(here)))) return 0;
    here->Unit = L_UNIT_NONE;
    there->Unit = L_UNIT_NONE;
    MoveUnitToDir(other, back, walledIn);
    v->WorkOnMoving();
    v->ArcFlag = 1;
    if (!givesWay && v->Command == L_UNIT_COMMAND_WALK) {
        if (v->Walk.State == L_UNIT_WALK_BLOCKED) {
            v->Walk.State = L_UNIT_WALK_GOING;
        } else if (v->Walk.State == L_UNIT_WALK_BESIDE && v->Direction == v->Walk.Wait) {
            v->Walk.State = L_UNIT_WALK_GOING;
        } else if (v->Walk.State == L_UNIT_WALK_AVOIDING) {
            v->Walk.Blocked = OFF_LINE_DONE;
        }
    }
    MoveUnitToDir(index, direction, walledIn);
    u->ArcFlag = 1;
    u->Walk.Tried |= TRIED_EXCHANGE;
    u->WorkOnMoving();
    if (givesWay) Replan(v);
    return 1;
}

u32 L_UNIT_POOL::TryToSearchUnitAndExchange(u16 index, L_UNIT* u) {
    if (u->Walk.Tried & TRIED_SEARCH) return 0;
    const u8 facing = u->Direction;
    for (u8 k = 0; k < 8; k++) {
        u8 nx, ny;
        if (!Neighbour(u->x, u->y, k, nx, ny) || !StartExchanging(index, u, k)) continue;
        u->Walk.State = L_UNIT_WALK_AVOIDING;
        u->Walk.Wait = facing;
        u->Walk.Tried |= TRIED_SEARCH;
        u->Walk.Back = (u8)((k + 4) & 7);
        u->Walk.Blocked = k;
        u->Walk.AvoidTimer = 0;
        return 1;
    }
    return 0;
}

void L_UNIT_POOL::WorkOnAvoiding(u16 index, L_UNIT* u) {
    if (FightsFirst(u)) return;
    if (u->Type == L_UNIT_TYPE_SERF && u->CheckForDirectOrdering()) {
        u->ResetToNothing();
        return;
    }
    if (++u->Walk.AvoidTimer > AVOID_PATIENCE) {
        const L_CURSOR walker = OwnWalker(u->x, u->y);
        if (!walker.IsNeighbour(u->Walk.DestX, u->Walk.DestY)) {
            u->Walk.AvoidTimer = 0;
            Replan(u);
        } else {
            const u8 to = walker.GetNeighbourDir(u->Walk.DestX, u->Walk.DestY);
            if (u->TurnToDir(to)) u->InitWaiting(to, 10);
        }
        return;
    }
    if (u->Walk.Blocked != OFF_LINE_DONE) {
        const u8 back = u->Walk.Back;
        if (!u->TurnToDir(back)) return;
        u8 bx, by;
        if (!Neighbour(u->x, u->y, back, bx, by)) return;
        const u16 there = lpMAP->GetMapPos(bx, by)->Unit;
        if (there != L_UNIT_NONE) {
            if (GetPtr(there)->CanBeChased()) {
                ChaseAway(there);
            } else if (StartExchanging(index, u, back)) {
                u->Walk.Blocked = OFF_LINE_DONE;
            }
            return;
        }
        u->Walk.Blocked = OFF_LINE_DONE;
        if (MoveUnitToDir(index, back)) u->WorkOnMoving();
        return;
    }
    if (u->TurnToDir(u->Walk.Wait)) u->InitWaiting(u->Direction, 2);
}

u32 L_UNIT_POOL::ChaseAway(u16 index) {
    L_UNIT* u = GetPtr(index);
    // Not to be chased again while the chain goes on.
    u->Command = L_UNIT_COMMAND_CHASED;
    // Free tiles, and tiles whose unit must be chased first.
    u8 candidates[8];
    u16 occupant[8];
    u32 count = 0;
    for (u8 d = 0; d < 8; d++) {
        u8 nx, ny;
        if (!Neighbour(u->x, u->y, d, nx, ny)) continue;
        const L_MAPPOS* t = lpMAP->GetMapPos(nx, ny);
        if (!Walkable(t)) continue;
        if (t->Unit == L_UNIT_NONE || GetPtr(t->Unit)->CanBeChased()) {
            occupant[count] = t->Unit;
            candidates[count++] = d;
        }
    }
    if (count > 0) {
        const u32 pick = ZephraApp::RandomValue(count);
        const u8 d = candidates[pick];
        if (occupant[pick] == L_UNIT_NONE || ChaseAway(occupant[pick])) {
            if (MoveUnitToDir(index, d)) {
                u->WorkOnMoving();
                return 1;
            }
        }
    }
    u->Command = L_UNIT_COMMAND_IDLE;
    return 0;
}
