// Job and ware assignment: idle units take the open orders every tenth tick, and serfs
// fetch and hand over the wares of their orders.
#include <algorithm>
#include <cstdlib>

#include "core/global_game_data.h"
#include "core/l_cursor.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_order_pool.h"
#include "core/l_unit_description.h"
#include "core/l_unit_pool.h"
#include "framework/zephra-app.h"

namespace {

// At most this many idle serfs of a player are matched with ware orders in one pass.
constexpr u32 SERFS_PER_PASS = 59;
constexpr u8 NO_WARE = 255;

// The serf stands next to (px, py).
bool NextTo(const L_UNIT* u, u8 px, u8 py) {
    L_CURSOR walker;
    walker.Construct(lpCURSOR->MaxX + 2, lpCURSOR->MaxY + 2, u->x, u->y);
    return walker.IsNeighbour(px, py);
}

// The serf's order is finished; the record is packed, so through a copy.
void FinishOrderOf(L_UNIT* serf) {
    u16 order = serf->Serf.Order;
    lpORDERPOOL->FinishOrder(order);
    serf->Serf.Order = order;
}

// The order ends here, once: the serf's reset then has nothing to report lost, and a
// soldier it was for may order again.
void GiveUpFoodOrder(L_UNIT* serf) {
    L_UNIT* fed = lpUNITPOOL->GetPtr(lpORDERPOOL->GetPtr(serf->Serf.Order)->Target);
    if (fed->IsSoldier()) fed->Soldier.FoodOrdered = 0;
    FinishOrderOf(serf);
}

// Where a serf carrying food meets the unit he feeds: where it stands, or where its walk
// ends when that lies nearer to him. Going for the tile it has left, he would pass a unit
// walking his way by, then walk after it and never catch up. A walk's end that another
// holds standing or working, or that cannot be walked on, is no meeting point: neither
// would ever reach it, and the serf's walk would end beside it with the meal in his arms.
// Nor is one the unit would starve on its way to, at some three steps a point of food:
// the serf would wait there for one who never comes.
void MeetingPoint(const L_UNIT* serf, const L_UNIT* fed, u8& tx, u8& ty) {
    tx = fed->x;
    ty = fed->y;
    if (fed->Command != L_UNIT_COMMAND_WALK) return;
    const L_MAPPOS* end = lpMAP->GetMapPos(fed->Walk.DestX, fed->Walk.DestY);
    if (!(end->BuildFlags & L_MAPPOS_BUILD_WALKABLE)) return;
    const L_UNIT* holder = end->Unit == L_UNIT_NONE ? nullptr : lpUNITPOOL->GetPtr(end->Unit);
    if (holder && holder != fed && holder->Command != L_UNIT_COMMAND_WALK) return;
    if (3u * fed->FoodCounter < L_MAP_Steps(fed->x, fed->y, fed->Walk.DestX, fed->Walk.DestY)) return;
    if (L_MAP_Distance(serf->x, serf->y, fed->Walk.DestX, fed->Walk.DestY) < L_MAP_Distance(serf->x, serf->y, tx, ty)) {
        tx = fed->Walk.DestX;
        ty = fed->Walk.DestY;
    }
}

// How far a serf with food for another goes out: to where the other stands, or to where
// its walk ends when that lies farther from (fromX, fromY). He would follow it there,
// and come back from there.
void FarthestWayOut(const L_UNIT* fed, u8 fromX, u8 fromY, u8& px, u8& py) {
    px = fed->x;
    py = fed->y;
    if (fed->Command == L_UNIT_COMMAND_WALK &&
        L_MAP_Distance(fromX, fromY, fed->Walk.DestX, fed->Walk.DestY) > L_MAP_Distance(fromX, fromY, px, py)) {
        px = fed->Walk.DestX;
        py = fed->Walk.DestY;
    }
}

// The serf, following the one he feeds far out, would starve before he was back at an inn,
// at some three steps a point of food; the other, not hungry, does not need the meal yet.
bool FoodWontLastBack(const L_UNIT* serf, const L_UNIT* fed) {
    if (fed->FoodCounter <= L_UNIT_HUNGRY) return false;
    u8 px, py;
    FarthestWayOut(fed, serf->x, serf->y, px, py);
    const u16 inn = lpHOUSEPOOL->SearchNextInnForDinner(px, py, serf->Owner);
    if (inn == L_HOUSE_NONE) return false;
    u8 dx, dy;
    lpHOUSEPOOL->GetPtr(inn)->GetAbsDoorPosition(dx, dy);
    return 3u * serf->FoodCounter < L_MAP_Steps(serf->x, serf->y, px, py) + L_MAP_Steps(px, py, dx, dy);
}

}  // namespace

void L_UNIT::WorkOnOrder(u16 house) {
    if (Type != L_UNIT_TYPE_SERF || Serf.Order == L_ORDER_NONE) return;
    L_ORDER* o = lpORDERPOOL->GetPtr(Serf.Order);
    if (o->Kind == L_ORDER_KIND_JOB) return;
    if (o->Kind == L_ORDER_KIND_FREE) {
        ZephraApp::Abort("L_UNIT::WorkOnOrder: order %u is free", Serf.Order);
        return;
    }
    L_HOUSE* h = lpHOUSEPOOL->GetPtr(house);
    if (house == o->Source) {
        if (h->DecrementGoods(o->Type)) {
            h->DecOrderedGoods(o->Type);
            Serf.Ware = o->Type;
            o->State = L_ORDER_STATE_UNDER_WAY;
            o->Source = L_ORDER_NONE;
        } else {
            FinishOrderOf(this);
        }
        return;
    }
    if (o->Kind != L_ORDER_KIND_WARE) {
        ZephraApp::Abort("L_UNIT::WorkOnOrder: order %u of kind %u handed over in house %u", Serf.Order, o->Kind, house);
        return;
    }
    if (!h->AddResource(o->Type)) ZephraApp::Abort("L_UNIT::WorkOnOrder: house %u refuses ware %u", house, o->Type);
    Serf.Ware = NO_WARE;
    FinishOrderOf(this);
}

u32 L_UNIT::CheckForDirectOrdering() {
    if (Type != L_UNIT_TYPE_SERF || Serf.Order == L_ORDER_NONE) return 0;
    const L_ORDER* o = lpORDERPOOL->GetPtr(Serf.Order);
    if (o->State != L_ORDER_STATE_UNDER_WAY) return 0;
    switch (o->Kind) {
        case L_ORDER_KIND_POSITION: {
            if (!NextTo(this, o->Position.X, o->Position.Y)) return 0;
            // Only the builder waiting there holds the order; any other unit's bytes there mean something else.
            const u16 there = lpMAP->GetMapPos(o->Position.X, o->Position.Y)->Unit;
            L_UNIT* builder = there == L_UNIT_NONE ? nullptr : lpUNITPOOL->GetPtr(there);
            if (builder && builder->Type == L_UNIT_TYPE_BUILDER && builder->Command == L_UNIT_COMMAND_WORK &&
                builder->Builder.Job == Serf.Order) {
                builder->ReleaseStreetOrder();
                Serf.Order = L_ORDER_NONE;
            } else {
                FinishOrderOf(this);
            }
            return 1;
        }
        case L_ORDER_KIND_WARE: {
            // Construction wares go in at the entrance of a site, north of the door the serf walks to.
            if (o->Type != 1 && o->Type != 2) return 0;
            if (lpHOUSEPOOL->GetPtr(o->Target)->IsFinished()) return 0;
            if (Command != L_UNIT_COMMAND_WALK || Walk.DestY == 0 || !NextTo(this, Walk.DestX, (u8)(Walk.DestY - 1))) return 0;
            WorkOnOrder(o->Target);
            return 1;
        }
        case L_ORDER_KIND_FOOD: {
            L_UNIT* fed = lpUNITPOOL->GetPtr(o->Target);
            // One who follows a walker at his pace, or passes him, steps on a tile as the
            // other leaves the next: at the start of his steps he is two tiles off, never
            // next to him, and a soldier marching home starved two tiles before his bread.
            const bool nearWalker = fed->Command == L_UNIT_COMMAND_WALK &&
                                    std::max(std::abs(fed->x - x), std::abs(fed->y - y)) <= 2;
            if (!nearWalker && !NextTo(this, fed->x, fed->y)) return 0;
            fed->StartEating(o->Type);
            FinishOrderOf(this);
            return 1;
        }
        default: return 0;
    }
}

u32 L_UNIT::FollowFedUnit() {
    if (Type != L_UNIT_TYPE_SERF || Serf.Order == L_ORDER_NONE) return 0;
    const L_ORDER* o = lpORDERPOOL->GetPtr(Serf.Order);
    if (o->Kind != L_ORDER_KIND_FOOD || o->State != L_ORDER_STATE_UNDER_WAY) return 0;
    u8 tx, ty;
    MeetingPoint(this, lpUNITPOOL->GetPtr(o->Target), tx, ty);
    if (2 * L_MAP_Distance(tx, ty, Walk.DestX, Walk.DestY) <= L_MAP_Distance(x, y, Walk.DestX, Walk.DestY)) return 0;
    if (!TryToSendToOrderer()) ResetToNothing();
    return 1;
}

u32 L_UNIT::EatFoodCarried() {
    if (!CarriesWare() || Serf.Order == L_ORDER_NONE) return 0;
    const L_ORDER* o = lpORDERPOOL->GetPtr(Serf.Order);
    if (o->Kind != L_ORDER_KIND_FOOD || o->State != L_ORDER_STATE_UNDER_WAY) return 0;
    // Late, so that the meal still reaches the one it is for where it can; but a serf who
    // could no longer get back to an inn keeps no meal for one who is not hungry.
    if (FoodCounter > 10 && !FoodWontLastBack(this, lpUNITPOOL->GetPtr(o->Target))) return 0;
    const u8 ware = Serf.Ware;
    GiveUpFoodOrder(this);
    Serf.Ware = 255;
    StartEating(ware);
    return 1;
}

u32 L_UNIT::FoodForTheWay(u16 order, u8 fromX, u8 fromY) {
    constexpr u32 TO_FIND_AN_INN = 20;
    const L_ORDER* o = lpORDERPOOL->GetPtr(order);
    if (o->Kind != L_ORDER_KIND_FOOD) return L_UNIT_HUNGRY;
    u8 px, py;
    FarthestWayOut(lpUNITPOOL->GetPtr(o->Target), fromX, fromY, px, py);
    return std::max<u32>(L_UNIT_HUNGRY, L_MAP_Distance(fromX, fromY, px, py) + TO_FIND_AN_INN);
}

u32 L_UNIT::TryToSendToOrderer() {
    if (Type != L_UNIT_TYPE_SERF || Serf.Order == L_ORDER_NONE) return 0;
    L_ORDER* o = lpORDERPOOL->GetPtr(Serf.Order);
    o->State = L_ORDER_STATE_UNDER_WAY;
    switch (o->Kind) {
        case L_ORDER_KIND_WARE:
            if (!GotoHouse(o->Target)) return 0;
            o->Source = L_ORDER_NONE;
            return 1;
        case L_ORDER_KIND_POSITION:
            if (!Goto(o->Position.X, o->Position.Y, 0, 0)) return 0;
            break;
        case L_ORDER_KIND_FOOD: {
            u8 tx, ty;
            MeetingPoint(this, lpUNITPOOL->GetPtr(o->Target), tx, ty);
            if (!Goto(tx, ty, 0, 0)) {
                GiveUpFoodOrder(this);
                return 0;
            }
            break;
        }
        default: return 1;
    }
    if (CheckForDirectOrdering()) {
        ReleaseWaylist();
        ResetToNothing();
    }
    return 1;
}

void L_UNIT_POOL::UpdateOrders() {
    for (u8 p = 0; p < GLOBAL_GAME_DATA.PlayerAmount && p < GLOBAL_PLAYER_COUNT; p++)
        if (GLOBAL_GAME_DATA.Player[p].TakesPart) AccessOrder(p);
}

void L_UNIT_POOL::AccessOrder(u8 player) {
    // Jobs: the idle unit of each type with the lowest index takes that type's first order.
    u16 candidate[L_UNIT_TYPE_COUNT];
    for (u16& c : candidate) c = L_UNIT_NONE;
    bool any = false;
    for (u32 n = 0; n < Capacity && n <= HighestUsed; n++) {
        const L_UNIT* u = (const L_UNIT*)GetElementPtr(n);
        if (u->Type >= L_UNIT_TYPE_COUNT || u->Owner != player || u->Command != L_UNIT_COMMAND_IDLE) continue;
        if (candidate[u->Type] == L_UNIT_NONE) {
            candidate[u->Type] = (u16)n;
            any = true;
        }
    }
    if (any) {
        u16 chosen[L_UNIT_TYPE_COUNT];
        lpORDERPOOL->SortJobOrders(player, candidate, chosen);
        for (u32 t = 0; t < L_UNIT_TYPE_COUNT; t++) {
            if (chosen[t] == L_ORDER_NONE) continue;
            L_ORDER* o = lpORDERPOOL->GetPtr(chosen[t]);
            L_UNIT* u = GetPtr(candidate[t]);
            o->Age = 0;
            const u16 home = o->Target;
            if (!u->GotoHouse(home)) continue;
            u->Mode = L_UNIT_MODE_HOME;
            u->SetMind(L_UNIT_MIND_GOING_HOME, 200);
            u->HomeHouse = home;
            lpORDERPOOL->FinishOrder(chosen[t]);
        }
    }

    // Wares: the oldest orders first, each to the nearest idle serf.
    u16 serf[SERFS_PER_PASS];
    u32 serfs = 0;
    for (u32 n = 0; n < Capacity && n <= HighestUsed && serfs < SERFS_PER_PASS; n++) {
        const L_UNIT* u = (const L_UNIT*)GetElementPtr(n);
        if (u->Type != L_UNIT_TYPE_SERF || u->Owner != player || u->Command != L_UNIT_COMMAND_IDLE) continue;
        // A serf made idle in this tick has not looked at his hunger yet; a hungry one
        // looks for an inn in his own turn before he is given a ware.
        if (u->Idle.Counter == 0 && u->FoodCounter <= L_UNIT_HUNGRY) continue;
        serf[serfs++] = (u16)n;
    }
    if (serfs == 0) return;
    L_ORDER_POOL_LIST_ELEMENT list[SERFS_PER_PASS];
    const u16 orders = lpORDERPOOL->SortWareOrders((u16)serfs, player, list);
    bool sent[SERFS_PER_PASS] = {};
    for (u32 e = 0; e < orders; e++) {
        if (list[e].Order == L_ORDER_NONE) continue;
        // A meal goes to the nearest serf with food enough for its way, when there is one:
        // a hungrier one would eat first when he came to its source, and the one it is
        // for would wait for another walk there. A hungry one never takes it: in a town
        // all hungry at once he eats first as soon as an inn has room, again and again.
        const bool meal = lpORDERPOOL->GetPtr(list[e].Order)->Kind == L_ORDER_KIND_FOOD;
        const u32 need = meal ? L_UNIT::FoodForTheWay(list[e].Order, list[e].DoorX, list[e].DoorY) : 0;
        u32 nearest = SERFS_PER_PASS;
        u32 best = 0;
        bool bestFit = false;
        for (u32 i = 0; i < serfs; i++) {
            if (sent[i]) continue;
            const L_UNIT* s = GetPtr(serf[i]);
            if (meal && s->FoodCounter <= L_UNIT_HUNGRY) continue;
            const u32 d = L_MAP_Distance(list[e].DoorX, list[e].DoorY, s->x, s->y);
            const bool fit = meal && s->FoodCounter > need + L_MAP_Steps(s->x, s->y, list[e].DoorX, list[e].DoorY) / 3;
            if (nearest == SERFS_PER_PASS || (fit && !bestFit) || (fit == bestFit && d < best)) {
                nearest = i;
                best = d;
                bestFit = fit;
            }
        }
        if (nearest == SERFS_PER_PASS) continue;
        L_ORDER* o = lpORDERPOOL->GetPtr(list[e].Order);
        L_UNIT* s = GetPtr(serf[nearest]);
        o->Age = 0;
        if (!s->GotoHouse(o->Source)) continue;
        o->State = L_ORDER_STATE_ASSIGNED;
        s->Mind = L_UNIT_MIND_NONE;
        s->Serf.Order = list[e].Order;
        sent[nearest] = true;
    }
}
