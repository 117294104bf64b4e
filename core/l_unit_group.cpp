// A group's members, its leader, its formation and its turns.
#include "core/l_unit_group.h"

#include <cstdlib>

#include "core/global_game_data.h"
#include "core/l_map.h"
#include "core/l_unit_group_pool.h"
#include "core/l_unit_pool.h"

// Keeps a soldier group's member list in order and works out the tile where each member has to
// stand. Members fill the ranks by their index; width and direction turn an index into a tile,
// counted from the anchor, which is the tile of the leader in the first rank. A change to the list
// or the width therefore needs CalculateNewGroupLeader afterwards, which picks the leader again
// and moves the anchor to him. RecheckFormation sends members to their tiles, and WorkOnRotation
// turns the group one step further only when that check finds nothing left to do.
const s32 L_UNIT_GROUP_DIRECTION_MATRIX[8][4] = {
    {1, 0, 0, 1},   {1, 1, -1, 1},   {0, 1, -1, 0}, {-1, 1, -1, -1},
    {-1, 0, 0, -1}, {-1, -1, 1, -1}, {0, -1, 1, 0}, {1, -1, 1, 1},
};

L_UNIT* L_UNIT_GROUP::Member(u32 k) const { return lpUNITPOOL->GetPtr(Members[k]); }

void L_UNIT_GROUP::Init(u16 index, u16 unit) {
    const L_UNIT* u = lpUNITPOOL->GetPtr(unit);
    Index = index;
    Owner = u->Owner;
    SoldierClass = u->GetSoldierType();
    UnitsPerRow = 1;
    Count = 0;
    Direction = u->Direction & 7;
    for (u16& m : Members) m = L_UNIT_NONE;
    AddUnit(unit);
    CalculateNewGroupLeader();
    // Both commands are set after the leader is chosen, because CalculateNewGroupLeader reads them
    // while they still hold what the slot held before, and may queue a stop.
    Command = L_UNIT_GROUP_COMMAND_IDLE;
    QueuedCommand = L_UNIT_GROUP_COMMAND_IDLE;
    TurnTo = L_UNIT_GROUP_NO_DIRECTION;
    Formed = 0;
}

// Neither looks for duplicates nor chooses a leader; the caller does the latter once the list is
// complete.
u32 L_UNIT_GROUP::AddUnit(u16 unit) {
    if (Count >= L_UNIT_GROUP_MAX_MEMBERS) return 0;
    Members[Count++] = unit;
    lpUNITPOOL->GetPtr(unit)->Soldier.Group = Index;
    return 1;
}

u32 L_UNIT_GROUP::RemoveUnit(u16 unit) {
    u32 k = 0;
    while (k < Count && Members[k] != unit) k++;
    if (k >= Count) return 0;
    for (; k + 1 < Count; k++) Members[k] = Members[k + 1];
    Members[--Count] = L_UNIT_NONE;
    return 1;
}

void L_UNIT_GROUP::UnitKilled(u16 unit) {
    RemoveUnit(unit);
    if (Count > 0) {
        CheckForValidLineAmount();
        CalculateNewGroupLeader();
        return;
    }
    // With no member left the slot goes back to the pool, after the check that still needs the
    // group's index.
    GLOBAL_GAME_DATA.CheckForLostIrration(Index);
    u16 self = Index;
    lpUNITGROUPPOOL->RemoveGroup(self);
}

// The leader is the member at index UnitsPerRow / 2, which is entry 2 for a width of 4 or 5. For
// an empty group Leader and the anchor keep their old values.
void L_UNIT_GROUP::CalculateNewGroupLeader() {
    // The width first: a group left smaller than its ranks would keep a departed leader.
    CheckForValidLineAmount();
    for (u32 k = 0; k < L_UNIT_GROUP_MAX_MEMBERS && Members[k] != L_UNIT_NONE; k++) Member(k)->Soldier.Leader = 0;
    const u32 entry = UnitsPerRow / 2;
    if (Count == 0 || entry >= Count || Members[entry] == L_UNIT_NONE) return;
    Leader = Members[entry];
    L_UNIT* leader = lpUNITPOOL->GetPtr(Leader);
    leader->Soldier.Leader = 1;
    AnchorX = leader->x;
    AnchorY = leader->y;
    // An idle group forms up around its new leader.
    if (Command == L_UNIT_GROUP_COMMAND_IDLE && QueuedCommand == L_UNIT_GROUP_COMMAND_IDLE) CommandStop();
}

void L_UNIT_GROUP::CheckForValidLineAmount() {
    if (UnitsPerRow > Count) UnitsPerRow = Count;
    if (UnitsPerRow == 0) UnitsPerRow = 1;
}

void L_UNIT_GROUP::SetParameter(u8 direction, u16 unitsPerRow) {
    Direction = direction & 7;
    UnitsPerRow = unitsPerRow;
    CheckForValidLineAmount();
    CalculateNewGroupLeader();
}

void L_UNIT_GROUP::GetPositionFromLeader(u8& x, u8& y) const {
    const L_UNIT* leader = lpUNITPOOL->GetPtr(Leader);
    x = leader->x;
    y = leader->y;
}

void L_UNIT_GROUP::GetLeftUpperPositionFromLeader(s32& x, s32& y) const {
    const s32* m = L_UNIT_GROUP_DIRECTION_MATRIX[Direction & 7];
    const s32 h = (UnitsPerRow / 2) % 256;
    x = AnchorX - m[0] * h;
    y = AnchorY - m[1] * h;
}

// With the anchor at (20,20), direction 0 and a width of 5, the first place is (18,20). Member 2
// gets the anchor itself, and member 7, in rank 1 and column 2, gets (20,21). The result may lie
// off the map, so callers must test it.
void L_UNIT_GROUP::GetFormationPlace(u32 k, s32& x, s32& y) const {
    const s32* m = L_UNIT_GROUP_DIRECTION_MATRIX[Direction & 7];
    const u32 w = UnitsPerRow ? UnitsPerRow : 1;
    const s32 rank = (s32)(k / w), column = (s32)(k % w);
    GetLeftUpperPositionFromLeader(x, y);
    x += column * m[0] + rank * m[2];
    y += column * m[1] + rank * m[3];
}

u32 L_UNIT_GROUP::RecheckFormation() {
    u32 result = 1;
    for (u32 k = 0; k < Count; k++) {
        L_UNIT* u = Member(k);
        s32 px, py;
        GetFormationPlace(k, px, py);
        // Busy members and places off the map are passed over without clearing the result, so they
        // cannot keep the formation open for ever.
        if (u->Command > L_UNIT_COMMAND_ATTACK_HOUSE || !lpMAP->CheckValidLongPosition(px, py)) continue;
        if (u->x == px && u->y == py) {
            if (u->TurnTarget != 255 || u->RemainingStep > 0) {
                result = 0;
            } else if (u->Direction != Direction && u->Command != L_UNIT_COMMAND_WALK) {
                result = 0;
                u->TurnToDir(Direction);
            }
            continue;
        }
        const L_MAPPOS* place = lpMAP->GetMapPos(px, py);
        if (!(place->BuildFlags & L_MAPPOS_BUILD_WALKABLE)) continue;
        // One working in place there, or a soldier of another group standing there, keeps
        // the place: a member sent to it would stop beside it and be sent again tick after
        // tick, and two groups formed over each other would push each other off for ever.
        if (place->Unit != L_UNIT_NONE) {
            const L_UNIT* there = lpUNITPOOL->GetPtr(place->Unit);
            if (there->Command == L_UNIT_COMMAND_WORK ||
                (there->IsSoldier() && there->Soldier.Group != Index && there->Command != L_UNIT_COMMAND_WALK))
                continue;
        }
        if (u->Command == L_UNIT_COMMAND_WALK) {
            result = 0;
        } else if (u->Goto((u8)px, (u8)py, 1, 0)) {
            // A member that cannot walk there does not hold the formation back.
            result = 0;
        }
    }
    return result;
}

u32 L_UNIT_GROUP::StartTurnLeft() {
    Direction = (u8)((Direction + 7) & 7);
    return 1;
}

u32 L_UNIT_GROUP::StartTurnRight() {
    Direction = (u8)((Direction + 1) & 7);
    return 1;
}

u32 L_UNIT_GROUP::WorkOnRotation() {
    if (!RecheckFormation()) return 0;
    const s32 t = TurnTo, d = Direction;
    if (t == d) {
        TurnTo = L_UNIT_GROUP_NO_DIRECTION;
        return 0;
    }
    if (std::abs(t - d) == 1) {
        Direction = (u8)t;
        TurnTo = L_UNIT_GROUP_NO_DIRECTION;
        return 1;
    }
    // Takes the shorter way round: from 1 to 7 the way down is 2 steps against 6, so the next
    // direction is 0. For opposite directions the number decides: 0 to 4 counts up, 4 to 0 counts
    // down.
    bool clockwise = t > d ? !(std::abs(d + 8 - t) < std::abs(t - d)) : std::abs(t + 8 - d) < std::abs(t - d);
    Direction = (u8)((d + (clockwise ? 1 : 7)) & 7);
    return 1;
}

u16 L_UNIT_GROUP::GetNearestUnit(u8 x, u8 y) const {
    u16 best = L_UNIT_NONE;
    u32 bestDistance = 0;
    for (u32 k = 0; k < Count; k++) {
        const L_UNIT* u = Member(k);
        const u32 d = L_MAP_Distance(u->x, u->y, x, y);
        if (best == L_UNIT_NONE || d < bestDistance) {
            best = Members[k];
            bestDistance = d;
        }
    }
    return best;
}

// x and y carry the searched position in and the chosen member's position out; they stay unchanged
// when 0 is returned. A fighting member at distance 10 wins over an idle one at 3, and beyond 14
// nobody counts.
u32 L_UNIT_GROUP::GetNearestPositionForAIAttack(u8& x, u8& y) const {
    constexpr u32 Reach = 14;
    const L_UNIT* chosen = nullptr;
    u32 chosenDistance = 0;
    bool attacking = false;
    for (u32 k = 0; k < Count && k < L_UNIT_GROUP_MAX_MEMBERS; k++) {
        const L_UNIT* u = Member(k);
        const u32 d = L_MAP_Distance(u->x, u->y, x, y);
        if (d > Reach) continue;
        const bool fights = u->Command == L_UNIT_COMMAND_ATTACK_UNIT;
        // Members fighting a unit go first.
        if (attacking && !fights) continue;
        if (!chosen || d < chosenDistance || (fights && !attacking)) {
            chosen = u;
            chosenDistance = d;
            attacking = fights;
        }
    }
    if (!chosen) return 0;
    x = chosen->x;
    y = chosen->y;
    return 1;
}
