// A group's commands: queued by the players, the mission and the units, and carried out
// one step at each of the group's turns.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/global_game_data.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_mapcheck.h"
#include "core/l_missile_pool.h"
#include "core/l_order_pool.h"
#include "core/l_unit_description.h"
#include "core/l_unit_group.h"
#include "core/l_unit_group_pool.h"
#include "core/l_unit_pool.h"
#include "core/l_waylist_pool.h"
#include "core/x_services.h"
#include "framework/zephra-app.h"


namespace {

// Carries out a group's commands in two stages. The Command methods only fill a single queue slot,
// and WorkOnGroup later starts what is queued and makes it the current command, or falls back to
// idle when it was a single action or could not start. On the following turns WorkOnGroup carries
// the current command on, steering the members through their own unit commands. Data of the
// current command share one union, so a field such as Target or Storm.Rank holds only while its
// command runs.
constexpr u8 STORM_SPEECH = 11;
constexpr u32 BATTLE_TILES = 50;
constexpr u32 VOLLEY_TARGETS = 20;
constexpr u32 HOUSE_ATTACK_PLACES = 20;
// Archers shoot at what lies 3 to 11 tiles away, and walk up to a target 3 to 9 away.
constexpr u32 SHOT_NEAREST = 3, SHOT_FARTHEST = 11, APPROACH_FARTHEST = 9;
// The build-flag bit that allows a diagonal step from a tile; 0 for the straight ones.
const u8 DIAGONAL_FLAG[8] = {0, L_MAPPOS_BUILD_EAST, 0, L_MAPPOS_BUILD_SOUTH_EAST,
                             0, L_MAPPOS_BUILD_SOUTH_FREE, 0, L_MAPPOS_BUILD_OWN_FREE};

}  // namespace

// The comparison is by number and so depends on the order of the unit command values.
u32 L_UNIT_GROUP::AtGroupsCall(const L_UNIT* u) const {
    return u->Command <= (SoldierClass == L_UNIT_GROUP_CLASS_RANGED ? L_UNIT_COMMAND_EAT : L_UNIT_COMMAND_ATTACK_HOUSE);
}

// ---------------------------------------------------------------------------------------
// Entry points

void L_UNIT_GROUP::SetNewCommand(u8 code, u32 p1, u32 p2, u32 p3) {
    // There is one slot, so a command given before the group's turn replaces the one still
    // waiting.
    QueuedCommand = code;
    Param[0] = p1;
    Param[1] = p2;
    Param[2] = p3;
}

void L_UNIT_GROUP::CommandSendTo(u8 x, u8 y, u8 direction) {
    SetNewCommand(L_UNIT_GROUP_COMMAND_SEND, x, y, direction <= 7 ? direction : L_UNIT_GROUP_NO_DIRECTION);
}

void L_UNIT_GROUP::CommandAttack(u8 x, u8 y) { SetNewCommand(L_UNIT_GROUP_COMMAND_ATTACK, x, y, 0); }

void L_UNIT_GROUP::CommandStop() { SetNewCommand(L_UNIT_GROUP_COMMAND_STOP, 0, 0, 0); }

void L_UNIT_GROUP::CommandTurnLeft() { SetNewCommand(L_UNIT_GROUP_COMMAND_TURN_LEFT, 0, 0, 0); }

void L_UNIT_GROUP::CommandTurnRight() { SetNewCommand(L_UNIT_GROUP_COMMAND_TURN_RIGHT, 0, 0, 0); }

void L_UNIT_GROUP::CommandAddLine() {
    // A width still waiting in the queue is the base, so repeated calls add up: from a width of 4,
    // two calls before the group's turn queue 5 and then 6. The member count is the upper limit.
    const u32 w = QueuedCommand == L_UNIT_GROUP_COMMAND_LINES ? (u16)Param[0] : UnitsPerRow;
    if (w < Count) SetNewCommand(L_UNIT_GROUP_COMMAND_LINES, w + 1, 0, 0);
}

void L_UNIT_GROUP::CommandSubLine() {
    const u32 w = QueuedCommand == L_UNIT_GROUP_COMMAND_LINES ? (u16)Param[0] : UnitsPerRow;
    // A queued width of 0 becomes 1 in CheckForValidLineAmount when the command is carried out.
    if (w > 0) SetNewCommand(L_UNIT_GROUP_COMMAND_LINES, w - 1, 0, 0);
}

void L_UNIT_GROUP::CommandHalve() { SetNewCommand(L_UNIT_GROUP_COMMAND_HALVE, 0, 0, 0); }

void L_UNIT_GROUP::CommandBerserk() { SetNewCommand(L_UNIT_GROUP_COMMAND_STORM, 0, 0, 0); }

void L_UNIT_GROUP::CommandOrderFood() { SetNewCommand(L_UNIT_GROUP_COMMAND_FOOD, 0, 0, 0); }

u32 L_UNIT_GROUP::CommandBind(u16 other) { return Bind(other); }

// ---------------------------------------------------------------------------------------
// The group's turn

void L_UNIT_GROUP::WorkOnGroup() {
    // Any group but archers returns here as long as a member still fights, so its queued command
    // waits. Archers go on below and can take a new command in the middle of a battle. When nobody
    // is found, the stop replaces whatever was queued and runs in this same turn.
    if (Command == L_UNIT_GROUP_COMMAND_BATTLE) {
        u32 found;
        if (SoldierClass == L_UNIT_GROUP_CLASS_RANGED) {
            found = SearchForEnemies();
        } else {
            found = WorkOnBattleMode();
            if (found) return;
        }
        if (!found) {
            Command = L_UNIT_GROUP_COMMAND_IDLE;
            QueuedCommand = L_UNIT_GROUP_COMMAND_STOP;
        }
    }
    if (Command == L_UNIT_GROUP_COMMAND_STORM) {
        // While ranks are still to be sent the turn ends here; after the last one the stop is
        // carried out at once.
        if (SoldierClass != L_UNIT_GROUP_CLASS_RANGED && !WorkOnBerserking()) return;
        QueuedCommand = L_UNIT_GROUP_COMMAND_STOP;
    }
    // Send, stop and storm do not wait for a turn.
    if (QueuedCommand != L_UNIT_GROUP_COMMAND_SEND && QueuedCommand != L_UNIT_GROUP_COMMAND_STOP &&
        QueuedCommand != L_UNIT_GROUP_COMMAND_STORM && TurnTo != L_UNIT_GROUP_NO_DIRECTION && WorkOnRotation()) {
        RecheckFormation();
        return;
    }
    if (QueuedCommand != L_UNIT_GROUP_COMMAND_IDLE) {
        // r stays 0 for commands that are finished at once, such as stop, turn or lines, and for
        // those that could not start; both leave the group idle.
        u32 r = 0;
        switch (QueuedCommand) {
            case L_UNIT_GROUP_COMMAND_SEND:
                Send.X = (u8)Param[0];
                Send.Y = (u8)Param[1];
                Send.Direction = (u8)Param[2];
                // Send fills three of the union's four bytes; the fourth is cleared so that
                // nothing of the former command's data remains in it.
                Data[3] = 0;
                r = StartSending((u8)Param[0], (u8)Param[1]);
                break;
            case L_UNIT_GROUP_COMMAND_ATTACK:
                if (!lpMAP->CheckValidLongPosition((s32)Param[0], (s32)Param[1])) break;
                r = SetAttackDestination((u8)Param[0], (u8)Param[1]);
                // SetAttackDestination has replaced the queued code with what it found on the
                // tile, so the first step can follow in the same turn. Archers sent against a
                // house begin on the group's next turn.
                if (QueuedCommand == L_UNIT_GROUP_COMMAND_ATTACK_UNIT) {
                    WorkOnUnitAttacking();
                } else if (QueuedCommand == L_UNIT_GROUP_COMMAND_ATTACK_HOUSE && SoldierClass != L_UNIT_GROUP_CLASS_RANGED) {
                    WorkOnHouseAttacking();
                }
                break;
            case L_UNIT_GROUP_COMMAND_STOP:
                // A group halted on the march takes the direction its leader is facing, not the
                // one it had before it set out.
                if (Command == L_UNIT_GROUP_COMMAND_SEND) Direction = lpUNITPOOL->GetPtr(Leader)->Direction & 7;
                StartStopping();
                RecheckFormation();
                break;
            case L_UNIT_GROUP_COMMAND_TURN_RIGHT:
            case L_UNIT_GROUP_COMMAND_TURN_LEFT:
                if (QueuedCommand == L_UNIT_GROUP_COMMAND_TURN_RIGHT) {
                    StartTurnRight();
                } else {
                    StartTurnLeft();
                }
                // Stopping moves the anchor to the leader's present tile, so the new direction is
                // formed up around where he stands now.
                StartStopping();
                RecheckFormation();
                break;
            case L_UNIT_GROUP_COMMAND_LINES:
                UnitsPerRow = (u16)Param[0];
                CheckForValidLineAmount();
                // QueuedCommand still holds the lines command here, which keeps
                // CalculateNewGroupLeader from queuing a stop of its own.
                CalculateNewGroupLeader();
                RecheckFormation();
                break;
            case L_UNIT_GROUP_COMMAND_HALVE: HalveGroup(); break;
            case L_UNIT_GROUP_COMMAND_STORM:
                if (SoldierClass != L_UNIT_GROUP_CLASS_MELEE) break;
                // Formed shares its bytes with Storm, so this also sets Storm.Rank and Storm.Delay
                // to 0, and StartBerserking begins with the first rank.
                Formed = 0;
                r = 1;
                StartBerserking();
                {
                    const L_UNIT* leader = lpUNITPOOL->GetPtr(Leader);
                    lpXSERVICES->Play2DObjectFromDisk(leader->Type, STORM_SPEECH, leader->x, leader->y);
                }
                break;
            case L_UNIT_GROUP_COMMAND_FOOD: StartFoodOrdering(); break;
            default: break;
        }
        if (r) {
            // The queued code is read again here because the attack case may have changed it to a
            // unit attack, a house attack or a march.
            Command = QueuedCommand;
        } else {
            Command = L_UNIT_GROUP_COMMAND_IDLE;
            Formed = 0;
        }
        // Cleared only after the command has run, since the steps above still read it.
        QueuedCommand = L_UNIT_GROUP_COMMAND_IDLE;
        return;
    }
    switch (Command) {
        case L_UNIT_GROUP_COMMAND_SEND: {
            const L_UNIT* leader = lpUNITPOOL->GetPtr(Leader);
            // Only the leader decides when the march is over; stragglers are brought to their
            // places by the idle group's formation check.
            if (leader->Command != L_UNIT_COMMAND_IDLE) break;
            if (leader->x == AnchorX && leader->y == AnchorY) {
                if (Send.Direction != L_UNIT_GROUP_NO_DIRECTION) Direction = Send.Direction & 7;
            } else {
                // The march ended short: the group forms up where the leader stopped.
                AnchorX = leader->x;
                AnchorY = leader->y;
            }
            Command = L_UNIT_GROUP_COMMAND_IDLE;
            Formed = 0;
            break;
        }
        case L_UNIT_GROUP_COMMAND_ATTACK_UNIT: WorkOnUnitAttacking(); break;
        case L_UNIT_GROUP_COMMAND_ATTACK_HOUSE: WorkOnHouseAttacking(); break;
        case L_UNIT_GROUP_COMMAND_IDLE:
            // The check is repeated each turn until it returns 1, then left out until something
            // sets Formed back to 0.
            if (Formed == 0) Formed = RecheckFormation();
            if (SoldierClass == L_UNIT_GROUP_CLASS_RANGED && SearchForEnemies()) QueuedCommand = L_UNIT_GROUP_COMMAND_BATTLE;
            break;
        default: break;
    }
}

// ---------------------------------------------------------------------------------------
// Marching and stopping

u32 L_UNIT_GROUP::StartSending(u8 x, u8 y) {
    if (!lpMAP->CheckValidPosition(x, y)) return 0;
    u16 list = lpWAYLISTPOOL->AddWaylist();
    if (list == L_UNIT_NONE) return 0;
    const L_UNIT* leader = lpUNITPOOL->GetPtr(Leader);
    // Taken once before the loop, so every member's offset is measured from the same tile.
    const s32 lx = leader->x, ly = leader->y;
    L_WAYLIST* way = lpWAYLISTPOOL->GetPtr(list);
    if (!way->SearchWay((u8)lx, (u8)ly, x, y, L_WAYLIST_MODE_WALK, 1, 65533)) {
        lpWAYLISTPOOL->RemoveWaylist(list);
        return 0;
    }
    for (u32 k = 0; k < Count; k++) {
        L_UNIT* u = Member(k);
        if (!AtGroupsCall(u)) continue;
        u->ReleaseWaylist();
        u16 own = lpWAYLISTPOOL->AddWaylist();
        // A member for whom no way list is left stays behind; the others march all the same.
        if (own == L_UNIT_NONE) {
            u->ResetToNothing();
            continue;
        }
        // Each member owns its copy, so releasing one list does not touch another's way. The first
        // list is only the pattern and is given back after the loop.
        std::memcpy((void*)lpWAYLISTPOOL->GetPtr(own), (const void*)lpWAYLISTPOOL->GetPtr(list), sizeof(L_WAYLIST));
        u->Command = L_UNIT_COMMAND_WALK;
        u->InitCommandData();
        u->Walk.Waylist = own;
        // The member keeps its offset from the leader: with the leader at (10,10), a member at
        // (12,11) and the goal (30,40), it heads for (32,41). If that tile is off the map, it
        // takes the goal itself.
        const s32 dx = x + u->x - lx, dy = y + u->y - ly;
        const bool onMap = lpMAP->CheckValidLongPosition(dx, dy);
        u->Walk.DestX = onMap ? (u8)dx : x;
        u->Walk.DestY = onMap ? (u8)dy : y;
    }
    AnchorX = x;
    AnchorY = y;
    lpWAYLISTPOOL->RemoveWaylist(list);
    TurnTo = L_UNIT_GROUP_NO_DIRECTION;
    return 1;
}

// Members busy with something the group may not interrupt carry on. The anchor becomes the
// leader's present tile, and a pending turn is dropped.
void L_UNIT_GROUP::StartStopping() {
    for (u32 k = 0; k < Count; k++) {
        L_UNIT* u = Member(k);
        if (AtGroupsCall(u)) u->ResetToNothing();
    }
    GetPositionFromLeader(AnchorX, AnchorY);
    TurnTo = L_UNIT_GROUP_NO_DIRECTION;
}

// ---------------------------------------------------------------------------------------
// Attacks

u32 L_UNIT_GROUP::SetAttackDestination(u8 x, u8 y) {
    const L_MAPPOS* t = lpMAP->GetMapPos(x, y);
    if (t->IsBuilding()) {
        const u16 house = lpMAP->SearchForNextBuilding(x, y);
        if (house == L_HOUSE_NONE || !lpHOUSEPOOL->GetPtr(house)->CanAttackHouse(Owner)) return 0;
        Target = house;
        QueuedCommand = L_UNIT_GROUP_COMMAND_ATTACK_HOUSE;
        StartStopping();
        return 1;
    }
    if (t->Unit != L_UNIT_NONE) {
        if (!lpUNITPOOL->GetPtr(t->Unit)->CanAttackUnit(Owner)) return 0;
        Target = t->Unit;
        QueuedCommand = L_UNIT_GROUP_COMMAND_ATTACK_UNIT;
        StartStopping();
        return 1;
    }
    QueuedCommand = L_UNIT_GROUP_COMMAND_SEND;
    Send.X = x;
    Send.Y = y;
    Send.Direction = Direction;
    Data[3] = 0;
    return StartSending(x, y);
}

// Called each turn while the attack lasts. Only idle members are sent on, so those already walking
// or fighting are not disturbed.
void L_UNIT_GROUP::WorkOnUnitAttacking() {
    u16 target = Target;
    if (SoldierClass == L_UNIT_GROUP_CLASS_RANGED) {
        const L_UNIT* leader = lpUNITPOOL->GetPtr(Leader);
        const L_UNIT* t = lpUNITPOOL->GetPtr(target);
        // Against a group the archers aim at its member nearest to them.
        if (t->IsSoldier() && lpUNITGROUPPOOL->IsGroup(t->Soldier.Group)) {
            const u16 nearest = lpUNITGROUPPOOL->GetPtr(t->Soldier.Group)->GetNearestUnit(leader->x, leader->y);
            // Only the local target changes; Target keeps the unit that was ordered, and the
            // nearest member is looked up again each turn.
            if (nearest != L_UNIT_NONE) target = nearest;
            t = lpUNITPOOL->GetPtr(target);
        }
        const u32 reach = L_MAP_Steps(leader->x, leader->y, t->x, t->y);
        if (reach >= SHOT_NEAREST && reach <= APPROACH_FARTHEST) {
            const u8 direction = Direction;
            // SearchForEnemies looks in the group's direction, so the leader's facing is lent to
            // it for the search. It stays when a target is found and is taken back otherwise.
            Direction = leader->Direction & 7;
            if (SearchForEnemies()) {
                Command = L_UNIT_GROUP_COMMAND_BATTLE;
            } else {
                Direction = direction;
            }
        }
    } else if (!lpUNITPOOL->GetPtr(target)->CanAttackUnit(Owner)) {
        // The stop is carried out at the group's next turn; nobody is sent after the target any
        // more.
        QueuedCommand = L_UNIT_GROUP_COMMAND_STOP;
        return;
    }
    const L_UNIT* t = lpUNITPOOL->GetPtr(target);
    const u8 tx = t->x, ty = t->y;
    for (u32 k = 0; k < Count; k++) {
        L_UNIT* u = Member(k);
        if (u->Command == L_UNIT_COMMAND_IDLE) u->Goto(tx, ty, 1, 0);
    }
}

void L_UNIT_GROUP::WorkOnHouseAttacking() {
    const u16 house = Target;
    L_HOUSE* h = lpHOUSEPOOL->GetPtr(house);
    if (SoldierClass == L_UNIT_GROUP_CLASS_RANGED) {
        u8 fx, fy;
        h->GetAbsDoorPosition(fx, fy);
        // Each archer measures his own way to the door, so some may shoot while others are still
        // walking up. One who is already walking stops as soon as he is 3 to 9 steps away.
        for (u32 k = 0; k < Count; k++) {
            L_UNIT* u = Member(k);
            if (u->Command > L_UNIT_COMMAND_DOOR) continue;
            const u32 reach = L_MAP_Steps(u->x, u->y, fx, fy);
            if (reach >= SHOT_NEAREST && reach <= APPROACH_FARTHEST) {
                // A walker's way list goes back before it stops to shoot.
                u->ReleaseWaylist();
                u->AttackHouse(house);
            } else if (u->Command == L_UNIT_COMMAND_IDLE) {
                u->Goto(fx, fy, 1, 0);
            }
        }
        return;
    }
    bCoord places[HOUSE_ATTACK_PLACES];
    // The places around the house are handed out afresh on each call, and members beyond their
    // number wait for a later turn.
    u32 left = h->GetPositionsForHouseAttack(places, HOUSE_ATTACK_PLACES);
    if (left == 0) return;
    for (u32 k = 0; k < Count && left > 0; k++) {
        L_UNIT* u = Member(k);
        if (u->Command != L_UNIT_COMMAND_IDLE) continue;
        bool standsOnOne = false;
        for (u32 p = 0; p < left && !standsOnOne; p++) standsOnOne = places[p].x == u->x && places[p].y == u->y;
        if (standsOnOne) {
            u->AttackHouse(house, lpMAP->GetDirectionToHouse(h->x, h->y, u->x, u->y));
            continue;
        }
        u32 chosen = 0;
        while (chosen < left && lpMAP->GetMapPos(places[chosen].x, places[chosen].y)->Unit != L_UNIT_NONE) chosen++;
        // Every place taken: the first one all the same.
        if (chosen == left) chosen = 0;
        u->Goto(places[chosen].x, places[chosen].y, 1, 0);
        // A place given out is removed from the list, so no two members are sent to the same one
        // in this call.
        for (u32 p = chosen; p + 1 < left; p++) places[p] = places[p + 1];
        left--;
    }
}

// ---------------------------------------------------------------------------------------
// Battle

void L_UNIT_GROUP::EnableBattleMode() {
    // Members are reset only when the battle begins; calling this again during a battle leaves
    // them to their fights.
    if (Command != L_UNIT_GROUP_COMMAND_BATTLE) {
        for (u32 k = 0; k < Count; k++) {
            L_UNIT* u = Member(k);
            if (u->Command <= L_UNIT_COMMAND_ATTACK_HOUSE) u->ResetToNothing();
        }
    }
    Command = L_UNIT_GROUP_COMMAND_BATTLE;
    TurnTo = L_UNIT_GROUP_NO_DIRECTION;
}

// Leads free members to the enemies their comrades are fighting. The attackers' targets are
// gathered first, and 0 means that no member is fighting a unit.
u32 L_UNIT_GROUP::WorkOnBattleMode() {
    bCoord enemies[BATTLE_TILES];
    u32 found = 0;
    for (u32 k = 0; k < Count && found < BATTLE_TILES; k++) {
        const L_UNIT* u = Member(k);
        if (u->Command != L_UNIT_COMMAND_ATTACK_UNIT) continue;
        const L_UNIT* enemy = lpUNITPOOL->GetPtr(u->Attack.Target);
        enemies[found++] = {enemy->x, enemy->y};
    }
    if (found == 0) return 0;
    // At most a third of the group is sent per turn, 3 of 10 and at least 1, which bounds the
    // number of way searches. Members already walking are skipped without using up the number, so
    // later turns reach those further down the list.
    u32 n = std::max<u32>(Count / 3, 1);
    for (u32 k = 0; k < Count && n > 0; k++) {
        L_UNIT* u = Member(k);
        if (u->Command > L_UNIT_COMMAND_ATTACK_HOUSE || u->RemainingStep != 0 || u->Command == L_UNIT_COMMAND_WALK) continue;
        n--;
        u32 best = 0, bestDistance = L_MAP_Distance(u->x, u->y, enemies[0].x, enemies[0].y);
        for (u32 e = 1; e < found; e++) {
            const u32 d = L_MAP_Distance(u->x, u->y, enemies[e].x, enemies[e].y);
            if (d < bestDistance) best = e, bestDistance = d;
        }
        const bCoord to = enemies[best];
        u16 list = lpWAYLISTPOOL->AddWaylist();
        // The value passed to the search grows with the distance: an enemy 6 steps away gives 12.
        const u16 reach = (u16)(2 * L_MAP_Steps(u->x, u->y, to.x, to.y));
        if (list == L_UNIT_NONE || !lpWAYLISTPOOL->GetPtr(list)->SearchWay(u->x, u->y, to.x, to.y, L_WAYLIST_MODE_WALK_NO_UNIT, 0, reach)) {
            // A list that found no way goes back to the pool.
            lpWAYLISTPOOL->RemoveWaylist(list);
            u->ResetToNothing();
            continue;
        }
        u->Command = L_UNIT_COMMAND_WALK;
        u->InitCommandData();
        u->Walk.Waylist = list;
        u->Walk.DestX = to.x;
        u->Walk.DestY = to.y;
    }
    return 1;
}

// Finds targets once, from the leader's tile and the group's direction, and then shares them out
// among the archers. The result is 1 when a member is already attacking a unit or has found a
// target in range.
u32 L_UNIT_GROUP::SearchForEnemies() {
    const L_UNIT* leader = lpUNITPOOL->GetPtr(Leader);
    u16 list[VOLLEY_TARGETS];
    const u32 listed = L_MAPCHECK_SearchEnemiesForArcher(leader->x, leader->y, Direction, list, VOLLEY_TARGETS, Owner);
    if (listed == 0) return 0;
    // Counts the archers set on each target in this call, so that the volley is spread out.
    u8 shots[VOLLEY_TARGETS] = {};
    u32 result = 0;
    for (u32 k = 0; k < Count; k++) {
        L_UNIT* u = Member(k);
        if (u->Command > L_UNIT_COMMAND_ATTACK_HOUSE) {
            if (u->Command == L_UNIT_COMMAND_ATTACK_UNIT) result = 1;
            continue;
        }
        s32 chosen = -1, firstInRange = -1;
        for (u32 e = 0; e < listed; e++) {
            if (list[e] == L_UNIT_NONE) continue;
            const L_UNIT* enemy = lpUNITPOOL->GetPtr(list[e]);
            if (!enemy->CanAttackUnit(Owner)) {
                // Struck from the list, so the archers after this one do not test it again.
                list[e] = L_UNIT_NONE;
                continue;
            }
            const u32 reach = L_MAP_Steps(u->x, u->y, enemy->x, enemy->y);
            if (reach < SHOT_NEAREST || reach > SHOT_FARTHEST) continue;
            if (firstInRange < 0) firstInRange = (s32)e;
            // A target nobody has taken yet comes first; when all in range are taken, the first of
            // them is used again. With three targets in range of five archers, the first three
            // archers take one each and the last two both take target 0.
            if (shots[e] == 0) {
                chosen = (s32)e;
                break;
            }
        }
        if (chosen < 0) chosen = firstInRange;
        if (chosen < 0) break;
        result = 1;
        const u16 target = list[chosen];
        const L_UNIT* enemy = lpUNITPOOL->GetPtr(target);
        u16 missile = lpMISSILEPOOL->AddMissile(u->x, u->y, enemy->x, enemy->y, u->Type, Owner);
        if (missile == 0xFFFF) continue;
        // The archer shoots later; the missile only gave the direction to face.
        const u8 direction = lpMISSILEPOOL->GetPtr(missile)->Direction;
        lpMISSILEPOOL->RemoveMissile(missile);
        u->ReleaseWaylist();
        u->Command = L_UNIT_COMMAND_ATTACK_UNIT;
        u->Attack.Target = target;
        // Each archer draws his own delay, so the shots of one volley need not fall together.
        u->Attack.Delay = (u16)ZephraApp::RandomValue(20);
        u->WorkAnimation = 1;
        u->CarryAnimation = 255;
        u->StepCounter = 0;
        u->TurnTarget = direction;
        shots[chosen]++;
    }
    return result;
}

// ---------------------------------------------------------------------------------------
// Storm

void L_UNIT_GROUP::StartBerserking() {
    Storm.Delay = 2;
    const u32 w = std::max<u32>(UnitsPerRow, 1);
    for (u32 k = 0; k < Count; k++) {
        if (k / w != Storm.Rank) continue;
        L_UNIT* u = Member(k);
        if (u->Command > L_UNIT_COMMAND_ATTACK_HOUSE) continue;
        u->ReleaseWaylist();
        u->Command = L_UNIT_COMMAND_STORM;
        u->Storm.Running = 0;
        u->Storm.StepsLeft = (u16)(7 + ZephraApp::RandomValue(6));
        u->TurnTarget = 255;
        u->WorkAnimation = 0;
        u->CarryAnimation = 255;
        // A random first frame keeps the rank from moving in perfect step.
        u->StepCounter = (u16)ZephraApp::RandomValue(L_UNIT_DESCRIPTION[u->Type].Animation[2][0].FrameCount);
        const u8 d = u->Direction & 7;
        // A member still in the middle of a step keeps its storm command but is not moved again
        // here.
        if (u->RemainingStep != 0) continue;
        // Odd directions are the diagonal ones, and the tile must allow the step that way; the
        // straight ones go directly to MoveUnitToDir.
        if ((d & 1) && !(lpMAP->GetMapPos(u->x, u->y)->BuildFlags & DIAGONAL_FLAG[d])) continue;
        // A member whose first step is refused gives up the storm.
        if (lpUNITPOOL->MoveUnitToDir(Members[k], d)) {
            u->WorkOnMoving();
        } else {
            u->ResetToNothing();
        }
    }
}

u32 L_UNIT_GROUP::WorkOnBerserking() {
    // A delay of 2 uses up two turns, so the next rank starts on the third turn after the one
    // before.
    if (Storm.Delay > 0) {
        Storm.Delay--;
        return 0;
    }
    // With 12 members in ranks of 5 the quotient is 2, so ranks 1 and 2 follow rank 0 and the last
    // one holds members 10 and 11. With 10 members rank 2 is empty and only its delay passes
    // before 1 is returned.
    if (UnitsPerRow > 0 && Count / UnitsPerRow > Storm.Rank) {
        Storm.Rank++;
        StartBerserking();
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------------------------------
// Food, halving and binding

void L_UNIT_GROUP::StartFoodOrdering() {
    for (u32 k = 0; k < Count; k++) {
        L_UNIT* u = Member(k);
        // Members with a food counter above 200 or an order already placed are left out, so
        // repeating the command does not order twice.
        if (u->Command > L_UNIT_COMMAND_ATTACK_HOUSE || u->FoodCounter > 200 || u->Soldier.FoodOrdered) continue;
        // The mark is set only when an order was created; a member who got none can be served by a
        // later food command.
        if (lpORDERPOOL->CreateFoodOrder(Members[k]) != L_ORDER_NONE) u->Soldier.FoodOrdered = 1;
    }
}

u32 L_UNIT_GROUP::HalveGroup() {
    if (Count <= 1) return 0;
    const u8 leaderType = lpUNITPOOL->GetPtr(Leader)->Type;
    u8 movedType = leaderType;
    // Finds the first member of another type than the leader. In a mixed group all members of that
    // type leave, and in a uniform one the rear half does: of 7 members, those from index 3 on go,
    // so 4 leave and 3 stay.
    for (u32 k = 0; k < Count && movedType == leaderType; k++) movedType = Member(k)->Type;
    // The members that go, taken before the lists change.
    u16 moving[L_UNIT_GROUP_MAX_MEMBERS];
    u32 n = 0;
    for (u32 k = 0; k < Count; k++) {
        if (movedType != leaderType ? Member(k)->Type == movedType : k >= (u32)Count / 2) moving[n++] = Members[k];
    }
    if (n == 0) return 0;
    u16 other = lpUNITGROUPPOOL->AddNewGroup(moving[0]);
    if (other == L_UNIT_GROUP_NONE) return 0;
    L_UNIT_GROUP* g = lpUNITGROUPPOOL->GetPtr(other);
    for (u32 i = 0; i < n; i++) {
        // The new group was made around moving[0], so only the others are added. Each is added
        // before it is removed here, and since RemoveUnit leaves Soldier.Group alone, it ends up
        // naming the new group.
        if (i > 0) g->AddUnit(moving[i]);
        RemoveUnit(moving[i]);
    }
    // The new group takes over the width only if it can fill at least one whole rank.
    if (g->Count >= UnitsPerRow) {
        g->UnitsPerRow = UnitsPerRow;
        g->CalculateNewGroupLeader();
    }
    g->StartStopping();
    StartStopping();
    CheckForValidLineAmount();
    // The old leader may have left with the new group, so the leader and the anchor are set again
    // after the stop, which still used the old one.
    CalculateNewGroupLeader();
    return 1;
}

u32 L_UNIT_GROUP::Bind(u16 other) {
    // Neither itself nor a free slot: members would be left naming a freed group.
    if (other == Index || !lpUNITGROUPPOOL->IsGroup(other)) return 0;
    L_UNIT_GROUP* g = lpUNITGROUPPOOL->GetPtr(other);
    if (g->SoldierClass != SoldierClass || g->Owner != Owner) return 0;
    // Takes the other group's first member until that group is empty or this one is full: 60
    // members binding 30 take in 20, and the other 10 remain a group of their own.
    while (g->Count > 0 && Count < L_UNIT_GROUP_MAX_MEMBERS) {
        const u16 u = g->Members[0];
        AddUnit(u);
        g->RemoveUnit(u);
    }
    if (g->Count == 0) {
        GLOBAL_GAME_DATA.CheckForLostIrration(other);
        lpUNITGROUPPOOL->RemoveGroup(other);
    } else {
        // Its former leader was probably among those taken, so the remaining members need a new
        // one.
        g->CalculateNewGroupLeader();
    }
    CalculateNewGroupLeader();
    return 1;
}

void L_UNIT_GROUP::HouseRemoved(u16 house) {
    // Target shares its bytes with other commands' data, so the command is tested before the
    // number is compared.
    if (Command == L_UNIT_GROUP_COMMAND_ATTACK_HOUSE && Target == house) QueuedCommand = L_UNIT_GROUP_COMMAND_STOP;
}

void L_UNIT_GROUP::UnitRemoved(u16 unit) {
    // The stop replaces any queued command and takes the group off the target before the removed
    // unit's number is used for another step.
    if (Command == L_UNIT_GROUP_COMMAND_ATTACK_UNIT && Target == unit) QueuedCommand = L_UNIT_GROUP_COMMAND_STOP;
}
