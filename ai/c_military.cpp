/*
 * Runs a computer player's army: WorkOnMilitary does one task of an eight-phase cycle per call and
 * then answers the alerts. UpdateTroups keeps a table of troops in step with the player's groups
 * in the pool, and enemy soldiers it sights become alerts. Troops move between idle, defending,
 * attacking and alert. Soldiers committed to an alert are counted in that alert's Sent, so a troop
 * leaving it has to give them back. Orders to groups, barracks and workshops go out through the
 * command pool. Construct has to come first, as it marks the slots free.
 */
#include "ai/c_military.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ai/c_central.h"
#include "core/endian_convert.h"
#include "core/global_game_data.h"
#include "core/l_command_pool.h"
#include "core/l_house.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_mapcheck.h"
#include "core/l_mappos.h"
#include "core/l_statistic.h"
#include "core/l_unit.h"
#include "core/l_unit_group.h"
#include "core/l_unit_group_pool.h"
#include "core/l_unit_pool.h"
#include "core/l_waylist.h"
#include "core/l_waylist_pool.h"
#include "framework/zephra-app.h"
#include "framework/zephra-endian.h"

// The row is the own soldier class, the column the enemy's, and a higher factor makes a troop
// count as nearer to the alert. WorkOnAllIrrations divides by these values, so none may be 0. At
// distance 20, class 0 against class 1 weighs 20 * 100 / 50 = 40, while class 1 against class 1
// weighs 200.
const u8 C_MILITARY_GROUP_TYPE_FACTORS[4][4] = {
    {10, 50, 50, 5},
    {1, 10, 50, 50},
    {10, 10, 10, 2},
    {50, 1, 50, 10},
};

namespace {

constexpr u16 NEW_TROOP_RADIUS = 30;
constexpr u16 MIN_DEFENSE_RADIUS = 12;
// One past the last of the four soldier classes, so it matches no real class and marks a position
// that a troop of any class may take.
constexpr u8 ANY_CLASS = 4;
constexpr u32 RANKED_ALERTS = 5;
constexpr u32 TROOPS_PER_ALERT = 4;
constexpr u32 STORM_STEPS = 5;
constexpr u32 DEFENSE_LIST = 255;

// The soldier types each barracks rotation tries, in order (0 ends a list).
constexpr u8 BARRACKS_TYPES[4][3] = {{16, 15, 14}, {20, 19, 0}, {18, 17, 0}, {22, 21, 0}};

// What the first weapon ordering asks for: soldier type and amount.
constexpr u16 FIRST_ORDERS[8][2] = {{17, 300}, {18, 300}, {15, 200}, {16, 400},
                                    {19, 200}, {20, 400}, {21, 200}, {22, 800}};

// The player's groups in index order, as many as the pool counts for the player.
template <typename F>
void ForEachGroup(u8 player, F f) {
    // A player number of 8 or more borrows the count of player 0 to keep the index below 8; the
    // owner test in the loop still uses the real number.
    const u32 count = lpUNITGROUPPOOL->GroupCount[player < 8 ? player : 0];
    if (!lpUNITGROUPPOOL->Used) return;
    u32 seen = 0;
    // The count ends the walk as soon as the player's last group has been seen, so the slots
    // behind it are not visited. The callback gets the pool index too, because that is what most
    // group commands are given.
    for (u32 i = 0; i <= lpUNITGROUPPOOL->HighestUsed && seen < count; i++) {
        L_UNIT_GROUP* g = (L_UNIT_GROUP*)lpUNITGROUPPOOL->GetElementPtr(i);
        if (g->SoldierClass == L_UNIT_GROUP_FREE || g->Owner != player) continue;
        seen++;
        f((u16)i, g);
    }
}

L_UNIT* UnitInUse(u16 n) {
    // A missing number, one beyond the pool and a free slot all come back as null, so a stale
    // leader or member number ends in a null test at the caller and not in a read of an empty
    // slot.
    if (n == L_UNIT_NONE || n >= lpUNITPOOL->Capacity) return nullptr;
    L_UNIT* u = (L_UNIT*)lpUNITPOOL->GetElementPtr(n);
    return lpUNITPOOL->InUse(u) ? u : nullptr;
}

L_UNIT_GROUP* GroupInUse(u16 n) { return lpUNITGROUPPOOL->IsGroup(n) ? lpUNITGROUPPOOL->GetPtr(n) : nullptr; }

u32 Distance(s32 x1, s32 y1, s32 x2, s32 y2) { return L_MAP_Distance(x1, y1, x2, y2); }

// A house the lord built since on a guarded point leaves no way onto it, and a group sent
// there never set out: it stood for good where it had formed, before the barracks. It is
// sent to the nearest tile round the point that can be walked on, ring by ring, the same
// one every time.
void WalkablePlace(u8& x, u8& y) {
    constexpr s32 RINGS = 6;
    for (s32 r = 0; r <= RINGS; r++)
        for (s32 dy = -r; dy <= r; dy++)
            for (s32 dx = -r; dx <= r; dx++) {
                const s32 px = x + dx, py = y + dy;
                // The inner loops sweep the full square, and this test keeps its border: for r =
                // 2, (2, -1) is tried and (1, 1) is skipped, as ring 1 has had it. The position is
                // checked before GetMapPos because px and py can lie off the map. If nothing up to
                // ring 6 can be walked on, x and y stay as they came.
                if (std::max(std::abs(dx), std::abs(dy)) != r || !lpMAP->CheckValidLongPosition(px, py) ||
                    !(lpMAP->GetMapPos((u8)px, (u8)py)->BuildFlags & L_MAPPOS_BUILD_WALKABLE))
                    continue;
                x = (u8)px;
                y = (u8)py;
                return;
            }
}

// A group marching on an enemy is fed by serfs walking after it, and they seldom catch it
// up: it sets out only when each of its soldiers has food for the march there and on.
bool FedForTheMarch(const L_UNIT_GROUP* g, u8 enemy) {
    const GLOBAL_PLAYER_DATA_STRUCT& target = GLOBAL_GAME_DATA.Player[enemy];
    for (u32 k = 0; k < g->Count && k < L_UNIT_GROUP_MAX_MEMBERS; k++) {
        const L_UNIT* u = UnitInUse(g->Members[k]);
        // At distance 60 a soldier needs a FoodCounter above L_UNIT_HUNGRY + 60. One soldier below
        // that holds back the whole group, while member numbers no longer in use are passed over.
        if (u && u->FoodCounter <= L_UNIT_HUNGRY + Distance(u->x, u->y, target.StartX, target.StartY)) return false;
    }
    return true;
}

}  // namespace

L_UNIT* C_MILITARY_Leader(const L_UNIT_GROUP* group) { return group ? UnitInUse(group->Leader) : nullptr; }

// Size is the enemy's strength when the alert is raised, and Threshold works from it later. A
// group not in use gives Size 0 and so a threshold of 0, which keeps the alert out of the ranking.
void C_MILITARY_IRRATION_STRUCT::InitNew(u16 group, u8 x, u8 y) {
    Group = group;
    const L_UNIT_GROUP* g = GroupInUse(group);
    Size = g ? g->Count : 0;
    X = x;
    Y = y;
    Sent = 0;
    Importance = 0;
}

void C_MILITARY::Construct(u8 player) {
    Clear();
    Player = player;
}

void C_MILITARY::Clear() {
    // The assignment below overwrites the whole record, Player included, so the number is set
    // aside and put back.
    const u8 player = Player;
    *(C_MILITARY_RECORD*)this = C_MILITARY_RECORD();
    Player = player;
    // Until Central is set again, town defense, group binding and the row changes do nothing, and
    // Threshold falls back on its own factor.
    Central = nullptr;
    // The free marks must follow the reset of the record, as the searches for an open slot compare
    // with exactly these values.
    for (C_MILITARY_TROUP_STRUCT& t : Troops) t.Group = C_MILITARY_FREE;
    for (C_MILITARY_IRRATION_STRUCT& a : Alerts) a.Group = C_MILITARY_FREE;
    for (C_MILITARY_ATTACK_STRUCT& a : Attacks) a.Type = 255;
    for (auto& p : MainPosition) p[0] = 255;
    for (auto& row : SubPosition)
        for (auto& p : row) p[0] = 255;
}

// Callers that track a troop treat 0 as not accepted and then leave its state alone, so the same
// order can be tried again in a later round.
u32 C_MILITARY::Command(u8 code, u32 p1, u32 p2, u32 p3, u32 p4) const {
    return lpCOMMANDPOOL->AddNewCommand(Player, code, p1, p2, p3, p4);
}

// A pool slot can be freed and taken by another player's group while the troop still holds its
// number, hence the owner test.
L_UNIT_GROUP* C_MILITARY::TroopGroup(const C_MILITARY_TROUP_STRUCT& troop) const {
    L_UNIT_GROUP* g = GroupInUse(troop.Group);
    return g && g->Owner == Player ? g : nullptr;
}

// Gives the committed soldiers back to the alert but changes neither State nor Committed. The
// caller has to change the state or free the slot right after it, or a second call would subtract
// the same soldiers again.
void C_MILITARY::ReleaseTroop(C_MILITARY_TROUP_STRUCT& troop) {
    if (troop.State == C_MILITARY_TROOP_ALERT && AlertInUse(troop.Alert))
        Alerts[troop.Alert].SubWorkingUnits(troop.Committed);
}

// The number of soldiers worth sending against an alert, as a percentage of the enemy's size: 12
// enemies at the factor 250 give 30. The result is capped at 0xFFFF so that it cannot wrap to a
// small number.
u16 C_MILITARY::Threshold(const C_MILITARY_IRRATION_STRUCT& alert) const {
    const u32 factor = Central ? Central->Character.AttackFactor : 250;
    const u32 t = alert.Size * factor / 100;
    return (u16)(t < 0xFFFF ? t : 0xFFFF);
}

void C_MILITARY::WorkOnMilitary() {
    // Phase keeps counting up and the remainder picks the task. The troop table is refreshed in
    // phase 0 so that defense and attack in phase 1 decide on current groups.
    switch (Phase % 8) {
        case 0:
            UpdateTroups();
            break;
        case 1:
            WorkOnTownDefense();
            WorkOnAttacking();
            break;
        case 2:
            CheckBarracksForUnitTraining();
            break;
        case 3:
            WorkOnWeaponOrdering();
            UpdateTroups();
            break;
        case 4:
            SearchHungryUnits();
            break;
        case 5:
            WorkOnGroupBinding();
            break;
        case 6: {
            // The loop ends at the first order that fails, for instance for want of a workshop.
            // Starting at a random weapon keeps one such weapon from blocking those after it in
            // every round.
            const u32 w0 = ZephraApp::RandomValue(C_MILITARY_WEAPONS);
            for (u32 k = 0; k < C_MILITARY_WEAPONS; k++) {
                const u32 w = (w0 + k) % C_MILITARY_WEAPONS;
                if (WeaponsWanted[w] > WeaponsOrdered[w] &&
                    !OrderWeapons((u8)(16 + w), (u16)(WeaponsWanted[w] - WeaponsOrdered[w])))
                    break;
            }
            UpdateTroups();
            break;
        }
        default:
            WorkOnGroupActions();
    }
    // Alerts are handled on every call and not once per cycle, so a sighting made by UpdateTroups
    // just above can be answered at once.
    WorkOnAllIrrations();
    Phase++;
}

void C_MILITARY::UpdateTroups() {
    // Seen is a mark and sweep: it is cleared here, set for troops whose group turns up in the
    // pool, and the loop at the end frees the rest.
    for (C_MILITARY_TROUP_STRUCT& t : Troops) t.Seen = 0;
    ForEachGroup(Player, [&](u16 index, L_UNIT_GROUP* g) {
        C_MILITARY_TROUP_STRUCT* troop = nullptr;
        for (C_MILITARY_TROUP_STRUCT& t : Troops)
            if (t.Group == index) troop = &t;
        const L_UNIT* leader = C_MILITARY_Leader(g);
        if (!troop) {
            // A group without a troop takes the first free slot. When the table is full it stays
            // without one and is tried again at the next update.
            for (C_MILITARY_TROUP_STRUCT& t : Troops) {
                if (t.Group != C_MILITARY_FREE) continue;
                t = C_MILITARY_TROUP_STRUCT();
                t.Group = index;
                t.X = leader ? leader->x : g->AnchorX;
                t.Y = leader ? leader->y : g->AnchorY;
                t.State = C_MILITARY_TROOP_IDLE;
                t.Radius = NEW_TROOP_RADIUS;
                t.JoinsAttacks = 1;
                t.Seen = 1;
                break;
            }
            return;
        }
        troop->Seen = 1;
        switch (troop->State) {
            case C_MILITARY_TROOP_ATTACKING:
                // The attack counts as over once the group is out of battle and its leader neither
                // walks nor has a command in the attack range. Without a leader the state stays as
                // it is.
                if (g->Command != L_UNIT_GROUP_COMMAND_BATTLE && leader && leader->Command != L_UNIT_COMMAND_WALK &&
                    (leader->Command < L_UNIT_COMMAND_ATTACK_HOUSE || leader->Command > L_UNIT_COMMAND_ATTACK_UNIT))
                    troop->State = C_MILITARY_TROOP_IDLE;
                return;
            case C_MILITARY_TROOP_ALERT:
                // Losses on the way are taken off the alert: 12 committed and 9 left gives 3 back,
                // so Sent falls and the alert may rank for help again.
                if (AlertInUse(troop->Alert) && troop->Committed > g->Count) {
                    Alerts[troop->Alert].SubWorkingUnits((u16)(troop->Committed - g->Count));
                    troop->Committed = g->Count;
                }
                return;
            case C_MILITARY_TROOP_DEFENDING:
                // Defenders go idle at each update so that WorkOnTownDefense, which takes idle
                // troops, can hand out the positions anew. The fall through lets them look for
                // enemies like idle troops.
                troop->State = C_MILITARY_TROOP_IDLE;
                [[fallthrough]];
            default:
                if (g->Command == L_UNIT_GROUP_COMMAND_BATTLE || g->Command == L_UNIT_GROUP_COMMAND_ATTACK_HOUSE || !leader)
                    return;
                // The leader searches for the whole group, in the direction it faces. An enemy
                // soldier found alive raises an alert on his entire group, not on him alone.
                const L_UNIT* enemy = UnitInUse(L_MAPCHECK_SearchEnemy(leader->x, leader->y, g->Direction, Player));
                if (enemy && enemy->IsSoldier() && enemy->Command != L_UNIT_COMMAND_DIE)
                    AddNewIrration(enemy->Soldier.Group, enemy->x, enemy->y);
        }
    });
    for (C_MILITARY_TROUP_STRUCT& t : Troops) {
        // The soldiers go back to the alert before the slot is marked free, as a freed slot is
        // skipped by later upkeep and would leave Sent too high.
        if (t.Group == C_MILITARY_FREE || t.Seen) continue;
        ReleaseTroop(t);
        t.Group = C_MILITARY_FREE;
    }
}

void C_MILITARY::WorkOnTownDefense() {
    if (!Central) return;
    const u16 groups = lpUNITGROUPPOOL->GroupCount[Player];
    // Without explicit positions the character sets a share of the groups: 7 groups at 50 give 7 *
    // 50 / 100 = 3 positions. The cap matches the size of the list below.
    u32 n = ExplicitDefense ? DefenseCount : groups * Central->Character.TownDefense / 100;
    if (n > DEFENSE_LIST) n = DEFENSE_LIST;
    if (n == 0) return;
    C_MILITARY_DEFENSE_POSITION_STRUCT list[DEFENSE_LIST];
    const u16 k = GetTownDefensePositions(list, (u16)n);
    u32 remaining = groups;
    for (u16 i = 0; i < k && remaining > 0; i++) {
        const C_MILITARY_DEFENSE_POSITION_STRUCT& p = list[i];
        for (C_MILITARY_TROUP_STRUCT& t : Troops) {
            if (t.Group == C_MILITARY_FREE || t.State != C_MILITARY_TROOP_IDLE) continue;
            const L_UNIT_GROUP* g = TroopGroup(t);
            if (!g || (g->Command >= L_UNIT_GROUP_COMMAND_ATTACK && g->Command <= L_UNIT_GROUP_COMMAND_ATTACK_HOUSE))
                continue;
            // A troop may still carry the radius of an earlier post, so it is set back even if
            // this position then turns the troop down for its class.
            t.Radius = NEW_TROOP_RADIUS;
            if (p.GroupType != ANY_CLASS && g->SoldierClass != p.GroupType) continue;
            u8 x = p.X, y = p.Y;
            WalkablePlace(x, y);
            if (!Command(L_COMMAND_GROUP_SEND, t.Group, x, y, p.Direction)) continue;
            // Leaving the idle state keeps the troop from being picked again for the next position
            // in the list. A refused command skips this, and the next troop is tried for the same
            // position.
            t.State = C_MILITARY_TROOP_DEFENDING;
            t.Radius = p.Radius;
            t.JoinsAttacks = p.JoinsAttacks;
            remaining--;
            break;
        }
    }
}

lPoint C_MILITARY::GetCenterPosition(const lPoint& a, const lPoint& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// Turns an offset into one of eight directions, clockwise from 0 for negative y: 2 is positive x,
// 4 positive y and 6 negative x. The numbers match the indices of the ring in
// GetTownDefensePositions.
u8 C_MILITARY_Bearing(s32 dx, s32 dy) {
    s32 b;
    if (dy == 0) {
        b = dx >= 0 ? 90 : 270;
    } else {
        // atan2 gives 0 for positive x, so 90 is added to put 0 at negative y. C++ keeps the sign
        // in a remainder, which is why a negative result is lifted: (-10, -10) gives -135 + 90 =
        // -45 and then 315.
        b = ((s32)(std::atan2((f64)dy, (f64)dx) * 180.0 / 3.14159265358979323846) + 90) % 360;
        if (b < 0) b += 360;
    }
    // Adding 22 centers the 45 degree sectors on their directions: 350 becomes 372, wraps to 12
    // and gives 0, and 315 becomes 337 and gives 7.
    return (u8)(((b + 22) % 360) / 45);
}

// Explicit positions are copied as they stand. Otherwise places are chosen on the border of the
// grown influence rectangle, facing the hostile players, and the result may hold fewer than n
// entries, or none without enemies.
u16 C_MILITARY::GetTownDefensePositions(C_MILITARY_DEFENSE_POSITION_STRUCT* list, u16 n) {
    if (ExplicitDefense) {
        const u16 k = n < DefenseCount ? n : DefenseCount;
        for (u16 i = 0; i < k && i < C_MILITARY_DEFENSE_POSITIONS; i++) list[i] = Defense[i];
        return k;
    }
    const GLOBAL_PLAYER_DATA_STRUCT& own = GLOBAL_GAME_DATA.Player[Player];
    u8 directions[GLOBAL_PLAYER_COUNT];
    u32 targets = 0;
    for (u8 p = 0; p < GLOBAL_PLAYER_COUNT; p++) {
        const GLOBAL_PLAYER_DATA_STRUCT& other = GLOBAL_GAME_DATA.Player[p];
        if (p == Player || !other.TakesPart || own.Alliance[p]) continue;
        directions[targets++] = C_MILITARY_Bearing(other.StartX - own.StartX, other.StartY - own.StartY);
    }
    SYS_RECT r = Influence;
    r.Grow(6, 6);
    if (!lpMAP->CheckArea(r)) return 0;
    const s32 w = r.right - r.left, h = r.bottom - r.top;
    // Eight points clockwise from the middle of the top edge: even indices are edge middles and
    // odd ones corners, so a bearing can be used as an index directly.
    const lPoint ring[8] = {{r.left + w / 2, r.top}, {r.right, r.top},        {r.right, r.top + h / 2},
                            {r.right, r.bottom},     {r.left + w / 2, r.bottom}, {r.left, r.bottom},
                            {r.left, r.top + h / 2}, {r.left, r.top}};
    // d - 2 can be -2 and d + 2 can be 9; the double remainder folds them to 6 and 1.
    auto P = [&](s32 i) { return ring[((i % 8) + 8) % 8]; };
    u16 count = 0;
    // The candidate rank is the outer loop, so each enemy direction gets its best place before a
    // second one is filled. With two enemies and n = 3, both straight points come first and one
    // neighbor follows, if all can be walked on.
    for (u32 k = 0; k < 7 && count < n; k++) {
        for (u32 t = 0; t < targets && count < n; t++) {
            const s32 d = directions[t];
            const lPoint candidates[7] = {P(d),
                                          P(d - 1),
                                          P(d + 1),
                                          GetCenterPosition(P(d), P(d - 1)),
                                          GetCenterPosition(P(d), P(d + 1)),
                                          GetCenterPosition(P(d + 1), P(d + 2)),
                                          GetCenterPosition(P(d - 1), P(d - 2))};
            const lPoint c = candidates[k];
            if (!lpMAP->CheckValidLongPosition(c.x, c.y) ||
                !(lpMAP->GetMapPos(c.x, c.y)->BuildFlags & L_MAPPOS_BUILD_WALKABLE))
                continue;
            list[count++] = {(u8)c.x, (u8)c.y, (u8)d, ANY_CLASS, NEW_TROOP_RADIUS, 1};
        }
    }
    return count;
}

void C_MILITARY::CheckBarracksForUnitTraining() {
    const u16 barracks = lpSTATISTIC->Records[Player].Houses[L_HOUSE_TYPE_BARRACKS];
    if (!barracks) return;
    RecruitsWaiting = 0;
    u32 handled = 0;
    for (u32 i = 0; lpHOUSEPOOL->Used && i <= lpHOUSEPOOL->HighestUsed && handled < barracks; i++) {
        const L_HOUSE* h = (const L_HOUSE*)lpHOUSEPOOL->GetElementPtr(i);
        if (!lpHOUSEPOOL->InUse((void*)h) || h->Owner != Player || h->Type != L_HOUSE_TYPE_BARRACKS ||
            !h->IsFinished())
            continue;
        handled++;
        RecruitsWaiting = (u16)(RecruitsWaiting + h->Recruits);
        // Four tries go once through all the rotations, starting behind the last one used, so
        // successive barracks train different kinds of soldiers. The first trainable type in a
        // list wins, and one command per barracks ends the tries.
        for (u32 tries = 0; tries < 4; tries++) {
            BarracksRotation = (u16)((BarracksRotation + 1) % 4);
            u8 type = 0;
            for (u8 candidate : BARRACKS_TYPES[BarracksRotation])
                if (candidate && !type && h->CanTrainUnit(candidate)) type = candidate;
            if (!type) continue;
            // Adding 3 modulo 4 steps back by one: from 2 to 1, so the next try starts at 2 again
            // and the refused kind does not lose its turn.
            if (!Command(L_COMMAND_TRAIN_UNIT, i, type)) BarracksRotation = (u16)((BarracksRotation + 3) % 4);
            break;
        }
    }
}

void C_MILITARY::WorkOnWeaponOrdering() {
    // Called in phase 3, this lets the first orders through in the first cycle, when Phase is 3,
    // and stops them in the next, when it is 11.
    if (Phase >= 8) return;
    for (const auto& order : FIRST_ORDERS) OrderWeaponForUnit((u8)order[0], order[1]);
}

void C_MILITARY::OrderWeaponForUnit(u8 unitType, u16 amount) {
    if (unitType < L_UNIT_TYPE_MILITIA || unitType > L_UNIT_TYPE_LAST_PERSON) return;
    for (u8 ware : L_HOUSE_WEAPON_UNIT_NECESSITY[unitType - L_UNIT_TYPE_MILITIA]) {
        if (ware < 16 || ware >= 26) continue;  // a mount is not ordered
        // Amounts add up over soldier types that share a weapon, so the sum is formed in 32 bits
        // and capped before it goes back into the 16 bit field.
        const u32 sum = WeaponsWanted[ware - 16] + (u32)amount;
        WeaponsWanted[ware - 16] = (u16)(sum < 0xFFFF ? sum : 0xFFFF);
    }
}

// Spreads an order over the player's finished workshops of the one type that makes the ware. It
// returns 0 if the ware has no workshop here or a command is refused; commands already queued by
// then stay queued.
u32 C_MILITARY::OrderWeapons(u8 ware, u16 count) {
    if (ware < 16 || ware > 25) return 0;
    u8 workshop;
    switch (ware) {
        case 16: case 18: workshop = L_HOUSE_TYPE_LEATHERWORKSHOP; break;
        case 17: case 19: workshop = L_HOUSE_TYPE_ARMOURY; break;
        case 20: case 22: case 24: workshop = L_HOUSE_TYPE_WOODWORKSHOP; break;
        default: workshop = L_HOUSE_TYPE_WEAPONSMITH;
    }
    const u16 m = lpSTATISTIC->Records[Player].Houses[workshop];
    if (!m) return 0;
    u32 slot = 0;
    // The order commands name an output slot and not the ware, so the slot is looked up in the
    // house description.
    for (u32 s = 0; s < 4; s++) {
        if (L_HOUSE_DESCRIPTION[workshop].OutputWare[s] == ware) {
            slot = s;
            break;
        }
    }
    // 25 pieces over 3 workshops give 8 for each, sent as 8 single commands. 800 over 2 give 400,
    // and more than 9 goes out as one larger order per workshop, which keeps the command pool from
    // filling up.
    const u16 per = count >= m ? (u16)(count / m) : count;
    for (u32 i = 0; lpHOUSEPOOL->Used && i <= lpHOUSEPOOL->HighestUsed; i++) {
        const L_HOUSE* h = (const L_HOUSE*)lpHOUSEPOOL->GetElementPtr(i);
        if (!lpHOUSEPOOL->InUse((void*)h) || h->Owner != Player || h->Type != workshop || !h->IsFinished()) continue;
        if (per > 9) {
            if (!Command(L_COMMAND_MORE_WARE_ORDER_UP, i, slot)) return 0;
        } else {
            for (u32 k = 0; k < per % 10u; k++)
                if (!Command(L_COMMAND_WARE_ORDER_UP, i, slot)) return 0;
        }
    }
    return 1;
}

void C_MILITARY::SearchHungryUnits() {
    const GLOBAL_PLAYER_DATA_STRUCT& own = GLOBAL_GAME_DATA.Player[Player];
    ForEachGroup(Player, [&](u16, L_UNIT_GROUP* g) {
        if (g->Command == L_UNIT_GROUP_COMMAND_BATTLE) return;
        for (u32 k = 0; k < g->Count && k < L_UNIT_GROUP_MAX_MEMBERS; k++) {
            const L_UNIT* u = UnitInUse(g->Members[k]);
            if (!u || u->Command > L_UNIT_COMMAND_ATTACK_HOUSE || u->Soldier.FoodOrdered) continue;
            // Food for a group far from the town is long on its way: it is ordered sooner.
            if (u->FoodCounter > L_UNIT_HUNGRY + Distance(u->x, u->y, own.StartX, own.StartY)) continue;
            Command(L_COMMAND_GROUP_FOOD, g->Members[k]);
            // One food command per group and round is enough to leave; further hungry members have
            // their turn in a later round, since FoodOrdered passes over those already served.
            return;
        }
    });
}

void C_MILITARY::WorkOnGroupBinding() {
    if (lpUNITGROUPPOOL->GroupCount[Player] < 2 || !Central) return;
    // One candidate per soldier class: the first pass notes the first group of at most one
    // soldier, the second looks for a group of the same class to take it in.
    u16 lone[4] = {C_MILITARY_FREE, C_MILITARY_FREE, C_MILITARY_FREE, C_MILITARY_FREE};
    u32 found = 0;
    ForEachGroup(Player, [&](u16 index, L_UNIT_GROUP* g) {
        if (found == 4 || g->Command == L_UNIT_GROUP_COMMAND_BATTLE || g->SoldierClass >= 4) return;
        if (lone[g->SoldierClass] == C_MILITARY_FREE && g->Count <= 1) {
            lone[g->SoldierClass] = index;
            found++;
        }
    });
    ForEachGroup(Player, [&](u16 index, L_UNIT_GROUP* g) {
        if (!found || g->SoldierClass >= 4) return;
        u16& l = lone[g->SoldierClass];
        // The lone group must not be bound to itself, and the receiving group must be below the
        // character's size for its class. Clearing the entry afterwards keeps it from being bound
        // a second time.
        if (l == C_MILITARY_FREE || l == index || g->Count >= Central->Character.TroopSize[g->SoldierClass]) return;
        Command(L_COMMAND_GROUP_BIND, l, index);
        l = C_MILITARY_FREE;
        found--;
    });
}

void C_MILITARY::WorkOnGroupActions() {
    if (!Central) return;
    ForEachGroup(Player, [&](u16 index, L_UNIT_GROUP* g) {
        if (g->Command == L_UNIT_GROUP_COMMAND_BATTLE || g->Command == L_UNIT_GROUP_COMMAND_ATTACK_HOUSE ||
            g->SoldierClass >= 4)
            return;
        const u8 w = Central->Character.TroopRows[g->SoldierClass];
        // One line command per group and round, so a formation widens step by step until it has
        // the wanted row, and a group with fewer soldiers than that row is left alone.
        if (g->UnitsPerRow < w && g->Count >= w) Command(L_COMMAND_GROUP_ADD_LINE, index);
    });
}

// A known enemy group gets more importance and a new position and not a second alert. If all slots
// are taken, a new sighting is dropped and has to be made again.
void C_MILITARY::AddNewIrration(u16 enemyGroup, u8 x, u8 y) {
    for (C_MILITARY_IRRATION_STRUCT& a : Alerts) {
        if (!a.CompareData(enemyGroup)) continue;
        a.IncrementImportance();
        a.SetNewPosition(x, y);
        return;
    }
    // A group that is not there is not worth an alert.
    if (!GroupInUse(enemyGroup)) return;
    for (C_MILITARY_IRRATION_STRUCT& a : Alerts) {
        if (a.Group != C_MILITARY_FREE) continue;
        a.InitNew(enemyGroup, x, y);
        return;
    }
}

// The group number is taken by value, and this matters: callers pass the Group field of the very
// alert that is freed here. Its troops go idle with it, or they would stay tied to a slot that a
// new alert can reuse.
void C_MILITARY::CheckForLostIrration(u16 enemyGroup) {
    for (u16 i = 0; i < C_MILITARY_ALERTS; i++) {
        if (!Alerts[i].CompareData(enemyGroup)) continue;
        Alerts[i].Group = C_MILITARY_FREE;
        for (C_MILITARY_TROUP_STRUCT& t : Troops)
            if (t.Group != C_MILITARY_FREE && t.State == C_MILITARY_TROOP_ALERT && t.Alert == i)
                t.State = C_MILITARY_TROOP_IDLE;
    }
}

void C_MILITARY::WorkOnAllIrrations() {
    // Upkeep of the troops.
    for (C_MILITARY_TROUP_STRUCT& t : Troops) {
        if (t.Group == C_MILITARY_FREE) continue;
        L_UNIT_GROUP* g = TroopGroup(t);
        if (!g) {
            ReleaseTroop(t);
            t.Group = C_MILITARY_FREE;
            continue;
        }
        if (t.State != C_MILITARY_TROOP_ALERT) continue;
        if (!AlertInUse(t.Alert)) {
            t.State = C_MILITARY_TROOP_IDLE;
            continue;
        }
        const L_UNIT* leader = C_MILITARY_Leader(g);
        if (!leader) continue;
        C_MILITARY_IRRATION_STRUCT& alert = Alerts[t.Alert];
        // A troop on an alert whose group is idle has run out of orders. If the enemy still offers
        // a place to attack, the alert moves there and the troop gives its soldiers back, so the
        // assignment below may choose it again in the same call. Otherwise the alert is dropped.
        if (g->Command == L_UNIT_GROUP_COMMAND_IDLE) {
            u8 x = leader->x, y = leader->y;
            const L_UNIT_GROUP* enemy = GroupInUse(alert.Group);
            if (enemy && enemy->GetNearestPositionForAIAttack(x, y)) {
                alert.SetNewPosition(x, y);
                alert.SubWorkingUnits(t.Committed);
                t.State = C_MILITARY_TROOP_IDLE;
            } else {
                CheckForLostIrration(alert.Group);
            }
        } else if (g->SoldierClass == L_UNIT_GROUP_CLASS_MELEE && g->Command == L_UNIT_GROUP_COMMAND_SEND &&
                   leader->Command == L_UNIT_COMMAND_WALK && leader->Walk.Waylist < lpWAYLISTPOOL->Capacity) {
            const L_WAYLIST* way = (const L_WAYLIST*)lpWAYLISTPOOL->GetElementPtr(leader->Walk.Waylist);
            // The leader must be on the last segment of his way with at most STORM_STEPS steps in
            // it. The berserk command is given his unit number, not the group index that the send
            // and attack commands take.
            if (way->Count && way->Current + 1 == way->Count && way->Current < L_WAYLIST_MAX_SEGMENTS &&
                way->Steps[way->Current] <= STORM_STEPS)
                Command(L_COMMAND_GROUP_BERSERK, g->Leader);
        }
    }
    // The alerts most worth answering.
    struct RANKED {
        u16 Alert;
        u32 Value;
    } ranked[RANKED_ALERTS];
    u32 rankedCount = 0;
    for (u16 i = 0; i < C_MILITARY_ALERTS; i++) {
        const C_MILITARY_IRRATION_STRUCT& a = Alerts[i];
        if (a.Group == C_MILITARY_FREE || a.Sent >= Threshold(a)) continue;
        // Importance counts twenty times as much as a soldier already sent: importance 3 with 25
        // sent gives 35 and ranks below importance 2 with none sent, which gives 40. The value
        // stops at 0, as it is unsigned.
        const u32 weight = a.Importance * 20u;
        const u32 value = weight > a.Sent ? weight - a.Sent : 0;
        u32 at = 0;
        while (at < rankedCount && ranked[at].Value >= value) at++;
        if (at >= RANKED_ALERTS) continue;
        // The list is kept sorted from the highest value down. Shifting starts at the last slot,
        // so in a full list the weakest entry falls out, and equal values keep the order of their
        // slots.
        for (u32 j = (rankedCount < RANKED_ALERTS ? rankedCount : RANKED_ALERTS - 1); j > at; j--) ranked[j] = ranked[j - 1];
        ranked[at] = {i, value};
        if (rankedCount < RANKED_ALERTS) rankedCount++;
    }
    for (u32 r = 0; r < rankedCount; r++) {
        C_MILITARY_IRRATION_STRUCT& alert = Alerts[ranked[r].Alert];
        // An earlier turn of this loop may have freed this alert through CheckForLostIrration,
        // since the ranking was made before.
        if (alert.Group == C_MILITARY_FREE) continue;
        const L_UNIT_GROUP* enemy = GroupInUse(alert.Group);
        // An alert on a group that is gone is dropped.
        if (!enemy || enemy->SoldierClass >= 4) {
            CheckForLostIrration(alert.Group);
            continue;
        }
        struct CANDIDATE {
            u16 Troop;
            u32 Weight;
        } taken[TROOPS_PER_ALERT];
        u32 takenCount = 0;
        for (u16 i = 0; i < C_MILITARY_TROOPS; i++) {
            C_MILITARY_TROUP_STRUCT& t = Troops[i];
            const L_UNIT_GROUP* g = t.Group == C_MILITARY_FREE ? nullptr : TroopGroup(t);
            if (!g || g->SoldierClass >= 4) continue;
            if (g->Command == L_UNIT_GROUP_COMMAND_BATTLE || g->Command == L_UNIT_GROUP_COMMAND_SEND ||
                t.State == C_MILITARY_TROOP_ALERT)
                continue;
            // A defender or attacker still carrying out an attack is left to it. Otherwise its old
            // task ends here and it may be considered for the alert.
            if (t.State == C_MILITARY_TROOP_DEFENDING || t.State == C_MILITARY_TROOP_ATTACKING) {
                if (g->Command == L_UNIT_GROUP_COMMAND_ATTACK_UNIT || g->Command == L_UNIT_GROUP_COMMAND_ATTACK_HOUSE)
                    continue;
                t.State = C_MILITARY_TROOP_IDLE;
            }
            const L_UNIT* leader = C_MILITARY_Leader(g);
            if (!leader) continue;
            const u32 d = Distance(leader->x, leader->y, alert.X, alert.Y);
            // The radius limits how far a troop lets itself be drawn away, so one with a radius of
            // 12 ignores an alert 12 tiles off.
            if (d >= t.Radius) continue;
            const u32 weight = d * 100 / C_MILITARY_GROUP_TYPE_FACTORS[g->SoldierClass][enemy->SoldierClass];
            u32 at = 0;
            while (at < takenCount && taken[at].Weight <= weight) at++;
            if (at >= TROOPS_PER_ALERT) continue;
            for (u32 j = (takenCount < TROOPS_PER_ALERT ? takenCount : TROOPS_PER_ALERT - 1); j > at; j--)
                taken[j] = taken[j - 1];
            // The lowest weights come first here, the reverse of the ranking above. The index is
            // stored and the troop is looked up again when it is sent.
            taken[at] = {i, weight};
            if (takenCount < TROOPS_PER_ALERT) takenCount++;
        }
        const u16 threshold = Threshold(alert);
        // Troops are added until Sent passes the threshold: with 30 wanted and groups of 12, Sent
        // goes 12, 24, 36 and three troops go.
        for (u32 k = 0; k < takenCount && alert.Sent <= threshold; k++) {
            C_MILITARY_TROUP_STRUCT& t = Troops[taken[k].Troop];
            const L_UNIT_GROUP* g = TroopGroup(t);
            u32 sent;
            // Ranged troops get an attack order on the place where the enemy leader stands now,
            // while the others are sent to the position stored in the alert.
            if (g->SoldierClass == L_UNIT_GROUP_CLASS_RANGED) {
                const L_UNIT* enemyLeader = C_MILITARY_Leader(enemy);
                const u8 x = enemyLeader ? enemyLeader->x : alert.X, y = enemyLeader ? enemyLeader->y : alert.Y;
                sent = Command(L_COMMAND_GROUP_ATTACK, t.Group, x, y);
            } else {
                sent = Command(L_COMMAND_GROUP_SEND, t.Group, alert.X, alert.Y, L_UNIT_GROUP_NO_DIRECTION);
            }
            if (!sent) continue;
            t.State = C_MILITARY_TROOP_ALERT;
            // Committed has to equal what is added to Sent, because ReleaseTroop and the loss
            // count in UpdateTroups subtract by it.
            t.Committed = g->Count;
            t.Alert = ranked[r].Alert;
            alert.AddWorkingUnits(g->Count);
        }
    }
}

void C_MILITARY::WorkOnAttacking() {
    for (C_MILITARY_ATTACK_STRUCT& attack : Attacks) {
        if (attack.Type == 255) continue;
        // Type 1 waits for its game tick and is used up once a group has set out; other types stay
        // in the table and can start again.
        if (attack.Type == 1 && attack.Counter > GLOBAL_GAME_DATA.Tick) continue;
        const u8 enemy = GetNearestEnemy();
        if (enemy == 255) continue;
        u8 counted[4] = {};
        u32 sum = 0;
        for (const C_MILITARY_TROUP_STRUCT& t : Troops) {
            const L_UNIT_GROUP* g = t.Group == C_MILITARY_FREE ? nullptr : TroopGroup(t);
            if (!g || !t.JoinsAttacks || t.State == C_MILITARY_TROOP_ATTACKING || g->SoldierClass >= 4 ||
                !FedForTheMarch(g, enemy))
                continue;
            // Counting stops at the amount asked for per class, so the surplus of one class does
            // not help to reach TotalSoldiers.
            if (g->Command != L_UNIT_GROUP_COMMAND_BATTLE && counted[g->SoldierClass] < attack.TroopAmount[g->SoldierClass]) {
                counted[g->SoldierClass]++;
                sum += g->Count;
            }
        }
        bool ready = sum >= attack.TotalSoldiers;
        for (u32 c = 0; c < 4; c++) ready = ready && counted[c] >= attack.TroopAmount[c];
        if (!ready) continue;
        u8 x = attack.X, y = attack.Y;
        bool found = true;
        // Target 0 looks for groups, 1 for houses and 2 for both; a higher value keeps the fixed
        // position of the attack.
        if (attack.Target <= 2)
            found = GetAttackDestination(enemy, x, y, attack.Target != 0, attack.Target != 1, attack.Range);
        if (!found) continue;
        // Signed, because the last group may bring more soldiers than are still needed: 30 less
        // three groups of 12 ends at -6 and stops the loop.
        s64 remaining = attack.TotalSoldiers;
        u32 sentGroups = 0;
        for (C_MILITARY_TROUP_STRUCT& t : Troops) {
            if (remaining <= 0) break;
            const L_UNIT_GROUP* g = t.Group == C_MILITARY_FREE ? nullptr : TroopGroup(t);
            if (!g || !t.JoinsAttacks || t.State == C_MILITARY_TROOP_ATTACKING || g->SoldierClass >= 4 ||
                !counted[g->SoldierClass] || !FedForTheMarch(g, enemy))
                continue;
            if (!Command(L_COMMAND_GROUP_ATTACK, t.Group, x, y)) continue;
            // The counts from the first pass now serve as what is left to send of each class.
            counted[g->SoldierClass]--;
            remaining -= g->Count;
            // This has to come before the new state is set, as ReleaseTroop reads the old one to
            // see whether soldiers belong to an alert.
            ReleaseTroop(t);
            t.State = C_MILITARY_TROOP_ATTACKING;
            sentGroups++;
        }
        if (attack.Type == 1 && sentGroups) attack.Type = 255;
    }
}

u8 C_MILITARY::GetNearestEnemy() const {
    const GLOBAL_PLAYER_DATA_STRUCT& own = GLOBAL_GAME_DATA.Player[Player];
    u8 best = 255;
    u32 bestDistance = 0;
    for (u8 p = 0; p < 6; p++) {
        const GLOBAL_PLAYER_DATA_STRUCT& other = GLOBAL_GAME_DATA.Player[p];
        if (p == Player || !other.TakesPart || own.Alliance[p]) continue;
        // A player with neither groups nor houses left is no target, even while still marked as
        // taking part.
        if (!lpUNITGROUPPOOL->GroupCount[p] && !lpSTATISTIC->Records[p].TotalHouses) continue;
        const u32 d = Distance(own.StartX, own.StartY, other.StartX, other.StartY);
        if (best == 255 || d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    return best;
}

// Finds the enemy leader or house nearest to the own start, not to the troops that will march. If
// nothing lies closer than range, it returns 0 and x and y keep their values.
u32 C_MILITARY::GetAttackDestination(u8 enemy, u8& x, u8& y, u32 houses, u32 groups, u32 range) const {
    const GLOBAL_PLAYER_DATA_STRUCT& own = GLOBAL_GAME_DATA.Player[Player];
    bool found = false;
    u32 best = 0;
    auto consider = [&](u8 px, u8 py) {
        const u32 d = Distance(own.StartX, own.StartY, px, py);
        if ((found && d >= best) || d >= range) return;
        found = true;
        best = d;
        x = px;
        y = py;
    };
    if (groups)
        ForEachGroup(enemy, [&](u16, L_UNIT_GROUP* g) {
            if (const L_UNIT* leader = C_MILITARY_Leader(g)) consider(leader->x, leader->y);
        });
    if (houses && lpHOUSEPOOL->Used) {
        for (u32 i = 0; i <= lpHOUSEPOOL->HighestUsed; i++) {
            const L_HOUSE* h = (const L_HOUSE*)lpHOUSEPOOL->GetElementPtr(i);
            if (lpHOUSEPOOL->InUse((void*)h) && h->Owner == enemy) consider(h->x, h->y);
        }
    }
    return found ? 1 : 0;
}

// The first rectangle reaches one tile back and two forward: a start at 10 gives 9 to 12.
// CheckInfluenceRegion can widen it from there but does not shrink it.
void C_MILITARY::SetInfluenceStart(u8 x, u8 y) {
    Influence.left = x - 1;
    Influence.top = y - 1;
    Influence.right = x + 2;
    Influence.bottom = y + 2;
}

void C_MILITARY::CheckInfluenceRegion(u8 x, u8 y) {
    if (x < Influence.left) Influence.left = x;
    if (x > Influence.right) Influence.right = x;
    if (y < Influence.top) Influence.top = y;
    if (y > Influence.bottom) Influence.bottom = y;
}

void C_MILITARY::AddTownDefensePosition(u8 x, u8 y, u8 direction, u8 groupType, u16 radius, u32 flag) {
    if (DefenseCount >= C_MILITARY_DEFENSE_POSITIONS) return;
    // From the first accepted position on, the explicit list replaces the computed ring until
    // Clear resets the record.
    ExplicitDefense = 1;
    Defense[DefenseCount++] = {x, y, direction, groupType, radius < MIN_DEFENSE_RADIUS ? MIN_DEFENSE_RADIUS : radius,
                               flag};
}

void C_MILITARY::InformAboutOrdering(u8 ware, u16 count) {
    if (ware < 16 || ware > 26) return;
    const u32 sum = WeaponsOrdered[ware - 16] + (u32)count;
    WeaponsOrdered[ware - 16] = (u16)(sum < 0xFFFF ? sum : 0xFFFF);
}

// This has to run while the house is still in its pool, because its stock and open orders are read
// from it.
void C_MILITARY::InformAboutHouseRemoving(u16 house) {
    if (house >= lpHOUSEPOOL->Capacity) return;
    const L_HOUSE* h = (const L_HOUSE*)lpHOUSEPOOL->GetElementPtr(house);
    if (!lpHOUSEPOOL->InUse((void*)h) || !h->IsFinished()) return;
    if (h->Type != L_HOUSE_TYPE_WEAPONSMITH && h->Type != L_HOUSE_TYPE_ARMOURY &&
        h->Type != L_HOUSE_TYPE_WOODWORKSHOP && h->Type != L_HOUSE_TYPE_LEATHERWORKSHOP)
        return;
    for (u32 slot = 0; slot < 4; slot++) {
        const u8 ware = h->Desc().OutputWare[slot];
        if (ware < 16 || ware > 26) continue;
        // What lay in the house or was still ordered there is lost and comes off the ordered
        // amount: 50 less 5 in stock and 10 open leaves 35. Phase 6 then sees the gap to the
        // wanted amount and orders again.
        const u32 gone = h->OutputStock[slot] + (u32)h->ItemsOrdered[slot];
        const u16 ordered = WeaponsOrdered[ware - 16];
        WeaponsOrdered[ware - 16] = (u16)(ordered > gone ? ordered - gone : 0);
    }
}

// Conversion goes field by field because the records mix widths; a further multibyte field in them
// needs its own line here.
void C_MILITARY::EndianConvert() {
    for (u32 i = 0; i < C_MILITARY_WEAPONS; i++) {
        ZephraEndian::ConvertWordLSB(&WeaponsWanted[i]);
        ZephraEndian::ConvertWordLSB(&WeaponsOrdered[i]);
    }
    EndianConvert_SYS_RECT(&Influence);
    ZephraEndian::ConvertWordLSB(&Phase);
    ZephraEndian::ConvertWordLSB(&RecruitsWaiting);
    ZephraEndian::ConvertLongLSB(&ExplicitDefense);
    ZephraEndian::ConvertWordLSB(&BarracksRotation);
    for (C_MILITARY_TROUP_STRUCT& t : Troops) {
        ZephraEndian::ConvertWordLSB(&t.Group);
        ZephraEndian::ConvertWordLSB(&t.Radius);
        ZephraEndian::ConvertLongLSB(&t.JoinsAttacks);
        ZephraEndian::ConvertWordLSB(&t.Committed);
        // Outside an alert the index is kept as memory held it, most significant byte first.
        if (t.State == C_MILITARY_TROOP_ALERT) ZephraEndian::ConvertWordLSB(&t.Alert);
        else ZephraEndian::ConvertWordMSB(&t.Alert);
    }
    for (C_MILITARY_IRRATION_STRUCT& a : Alerts) {
        ZephraEndian::ConvertWordLSB(&a.Group);
        ZephraEndian::ConvertWordLSB(&a.Size);
        ZephraEndian::ConvertWordLSB(&a.Sent);
    }
    for (C_MILITARY_DEFENSE_POSITION_STRUCT& d : Defense) {
        ZephraEndian::ConvertWordLSB(&d.Radius);
        ZephraEndian::ConvertLongLSB(&d.JoinsAttacks);
    }
    for (C_MILITARY_ATTACK_STRUCT& a : Attacks) {
        ZephraEndian::ConvertLongLSB(&a.Counter);
        ZephraEndian::ConvertLongLSB(&a.TotalSoldiers);
        ZephraEndian::ConvertWordLSB(&a.Range);
    }
}

u32 C_MILITARY::IsValid() const {
    if (DefenseCount > C_MILITARY_DEFENSE_POSITIONS || BarracksRotation > 3) return 0;
    // The map is at most 256 tiles a side; a start at its edge reaches one tile further.
    auto edge = [](s32 v) { return v >= -1 && v <= 257; };
    const SYS_RECT& r = Influence;
    if (!edge(r.left) || !edge(r.top) || !edge(r.right) || !edge(r.bottom) || r.left > r.right || r.top > r.bottom)
        return 0;
    for (const C_MILITARY_TROUP_STRUCT& t : Troops) {
        if (t.Group == C_MILITARY_FREE) continue;
        if (t.Group >= L_UNIT_GROUP_POOL::GameCapacity || t.State > C_MILITARY_TROOP_ALERT) return 0;
        // The alert index is checked just for troops on an alert, as it is used to reach into
        // Alerts in that state; in others it may hold a leftover value.
        if (t.State == C_MILITARY_TROOP_ALERT && t.Alert >= C_MILITARY_ALERTS) return 0;
    }
    for (const C_MILITARY_IRRATION_STRUCT& a : Alerts)
        if (a.Group != C_MILITARY_FREE && a.Group >= L_UNIT_GROUP_POOL::GameCapacity) return 0;
    return 1;
}
