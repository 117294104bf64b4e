// Fighting units: blows and shots at units and houses, the storm straight ahead, and
// the wandering of animals.
#include "core/global_game_data.h"
#include "core/l_cursor.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_missile_pool.h"
#include "core/l_unit_description.h"
#include "core/l_unit_pool.h"
#include "core/x_pattern.h"
#include "core/x_services.h"
#include "framework/zephra-app.h"


// The melee noises fighters make.
const u16 TEMP_RANDOM_VALUES[51] = {33, 33, 33, 33, 33, 38, 38, 38, 38, 38, 42, 42, 42, 42, 39, 39, 39,
                                    40, 40, 40, 40, 56, 56, 41, 41, 50, 50, 50, 51, 51, 51, 53, 53, 52,
                                    52, 37, 37, 37, 46, 46, 34, 35, 36, 43, 44, 45, 47, 48, 49, 54, 55};

namespace {

constexpr u8 BATTLE_CRY = 12;
constexpr u8 ALERT_SOLDIER = 0, ALERT_HOUSE = 1, ALERT_CITIZEN = 2;
constexpr u32 NOISE_FRAME = 4;
// Both ends are in range: a unit 3 or 11 steps away is shot at, while one at 2 or 12 ends the
// attack.
constexpr u32 SHOT_NEAREST = 3, SHOT_FARTHEST = 11;

// The build-flag bit that allows a diagonal step from a tile; 0 for the straight ones.
const u8 DIAGONAL_FLAG[8] = {0, L_MAPPOS_BUILD_EAST, 0, L_MAPPOS_BUILD_SOUTH_EAST,
                             0, L_MAPPOS_BUILD_SOUTH_FREE, 0, L_MAPPOS_BUILD_OWN_FREE};

bool IsLocal(u8 player) { return player == GLOBAL_GAME_DATA.ThisPlayer; }

// The frames of the attack cycle and the frame of the blow or shot.
u32 Cycle(const L_UNIT* u) { return L_UNIT_DESCRIPTION[u->Type].Animation[1][0].FrameCount; }
u32 Blow(const L_UNIT* u) { return L_UNIT_DESCRIPTION[u->Type].BlowFrame; }

// The tile ahead of the unit, or null at the edge of the map.
L_MAPPOS* TileAhead(const L_UNIT* u) {
    L_CURSOR walker;
    walker.Construct(lpCURSOR->MaxX + 2, lpCURSOR->MaxY + 2, u->x, u->y);
    return walker.Move(u->Direction & 7) ? lpMAP->GetMapPos(walker.x, walker.y) : nullptr;
}

u32 Reach(const L_UNIT* a, const L_UNIT* b) { return L_MAP_Steps(a->x, a->y, b->x, b->y); }

void Alert(const L_UNIT* attacker, u8 attacked, u8 kind) {
    GLOBAL_GAME_DATA.AddIrration(attacked, attacker->Soldier.Group, attacker->x, attacker->y, kind);
}

// A shooter's missile at (tx, ty); false when none flies. One that would leave in
// another direction than the shooter faces is taken back, and the shooter turns to it
// and draws again.
bool Shoot(L_UNIT* u, u8 tx, u8 ty, bool& turned) {
    turned = false;
    u16 missile = lpMISSILEPOOL->AddMissile(u->x, u->y, tx, ty, u->Type, u->Owner);
    if (missile == 0xFFFF) return false;
    const u8 direction = lpMISSILEPOOL->GetPtr(missile)->Direction;
    if (direction != u->Direction) {
        // Undoes the increment the caller made before calling, so the next tick meets the blow
        // frame again: at blow frame 10 the counter went to 11 and returns to 10. The result is
        // still true, so callers must test turned before they raise the alarm or play the sound.
        u->StepCounter--;
        u->TurnToDir(direction);
        lpMISSILEPOOL->RemoveMissile(missile);
        turned = true;
    }
    return true;
}

u16 ShotSound(const L_UNIT* u) { return u->Type == L_UNIT_TYPE_BOWMAN ? 61 : 59; }

}  // namespace

void L_UNIT_POOL::WorkOnAttackingUnit(u16, L_UNIT* u) {
    if (u->Attack.Delay != 0) {
        u->Attack.Delay--;
        // Tested after the countdown, so a pause of 0 to 3 ticks set below gives a chance to cry
        // only when 3 was drawn, while an archer's 5 to 14 passes through 2 each time.
        if (u->Soldier.Leader && u->Attack.Delay == 2 && ZephraApp::RandomValue(3) == 0)
            lpXSERVICES->Play2DObjectFromDisk(u->Type, BATTLE_CRY, u->x, u->y);
        return;
    }
    const u32 cycle = Cycle(u);
    const u32 f = u->StepCounter % cycle;
    u->StepCounter++;
    L_UNIT* target = GetPtr(u->Attack.Target);
    const u8 alert = target->IsSoldier() ? ALERT_SOLDIER : ALERT_CITIZEN;
    if (u->IsArcher()) {
        const bool bowman = u->Type == L_UNIT_TYPE_BOWMAN;
        if (f == Blow(u)) {
            const u32 reach = Reach(u, target);
            bool turned;
            // The order matters: Shoot adds a missile, so it runs only once the target may be
            // attacked and is in range, and turned is read later only when Shoot has set it.
            if (!target->CanAttackUnit(u->Owner) || reach < SHOT_NEAREST || reach > SHOT_FARTHEST ||
                !Shoot(u, target->x, target->y, turned)) {
                u->ResetToNothing();
                return;
            }
            if (turned) return;
            Alert(u, target->Owner, alert);
            GLOBAL_GAME_DATA.PlayPositionSample(ShotSound(u), u->x, u->y);
        } else if (f == (bowman ? 14u : 19u)) {
            GLOBAL_GAME_DATA.PlayPositionSample(bowman ? 57 : 60, u->x, u->y);
        } else if (f == cycle - 1) {
            u->StepCounter = 0;
            u->Attack.Delay = (u16)(ZephraApp::RandomValue(10) + 5);
        }
        return;
    }
    if (f == NOISE_FRAME) {
        GLOBAL_GAME_DATA.PlayPositionSample(TEMP_RANDOM_VALUES[ZephraApp::RandomValue(51)], u->x, u->y);
    } else if (f == Blow(u)) {
        const L_MAPPOS* ahead = TileAhead(u);
        if (!target->CanAttackUnit(u->Owner) || (ahead && ahead->IsBuilding())) {
            u->ResetToNothing();
            return;
        }
        // Raised before the roll, so a miss provokes the victim's side as well.
        Alert(u, target->Owner, alert);
        // A roll of 0 to 99: with a hit chance of 40, the rolls 0 to 39 hit.
        if (ZephraApp::RandomValue(100) < u->HitChance(*target)) {
            // The last hit point is not subtracted here: a hit at 1 starts the dying instead. A
            // target already under the die command is passed over, so it is not counted again.
            if (target->HitPoints > 1) {
                target->HitPoints--;
            } else if (target->Command != L_UNIT_COMMAND_DIE) {
                if (IsLocal(target->Owner)) GLOBAL_GAME_DATA.ResultCounter[0]++;
                if (IsLocal(u->Owner)) GLOBAL_GAME_DATA.ResultCounter[1]++;
                target->StartDying();
            }
        }
        // Tested after the blow: the fighter goes on only while the target still holds the tile
        // ahead.
        if (!ahead || ahead->Unit != u->Attack.Target) u->ResetToNothing();
    } else if (f == cycle - 1) {
        u->StepCounter = 0;
        u->Attack.Delay = (u16)ZephraApp::RandomValue(4);
    }
}

// Attack.Target holds a house index here, where WorkOnAttackingUnit reads the same field as a unit
// index. Archers send missiles and take no hit points themselves; other fighters wear the house
// down blow by blow and destroy it.
void L_UNIT_POOL::WorkOnHouseAttackingUnit(u16, L_UNIT* u) {
    const u16 index = u->Attack.Target;
    L_HOUSE* h = lpHOUSEPOOL->GetPtr(index);
    const u32 f = u->StepCounter % Cycle(u);
    if (u->IsArcher()) {
        if (u->Attack.Delay != 0) {
            u->Attack.Delay--;
            return;
        }
        u->StepCounter++;
        if (f != Blow(u)) return;
        // The plan's cells are counted from the door tile.
        u8 px = (u8)(h->x + h->Desc().EntranceDx), py = (u8)(h->y + h->Desc().EntranceDy);
        h->Desc().GetArcherRandomAttackPosition(px, py);
        bool turned;
        if (!Shoot(u, px, py, turned)) {
            u->ResetToNothing();
            return;
        }
        if (turned) return;
        Alert(u, h->Owner, ALERT_HOUSE);
        GLOBAL_GAME_DATA.PlayPositionSample(ShotSound(u), u->x, u->y);
        return;
    }
    u->StepCounter++;
    if (f == NOISE_FRAME) {
        // Draws from the first 40 entries only, leaving out the eleven sounds listed once at the
        // end of the table.
        GLOBAL_GAME_DATA.PlayPositionSample(TEMP_RANDOM_VALUES[ZephraApp::RandomValue(40)], u->x, u->y);
    } else if (f == Blow(u)) {
        // Kept before the blow, since the house record is not to be read after DestroyHouse.
        const u8 owner = h->Owner;
        // A true result means the house still stands after the blow; only then is the alarm
        // raised.
        if (h->DecrementHitPoints(2)) {
            Alert(u, owner, ALERT_HOUSE);
            return;
        }
        lpHOUSEPOOL->DestroyHouse(index);
        if (IsLocal(u->Owner)) GLOBAL_GAME_DATA.ResultCounter[3]++;
        if (IsLocal(owner)) GLOBAL_GAME_DATA.ResultCounter[2]++;
    }
}

// Makes one step of the charge per call, straight along the direction faced, unless an enemy is
// taken on first. A barred way or a refused move ends the charge early. With StepsLeft at 3 the
// unit runs two steps, walks the last one and is reset on the call after.
void L_UNIT_POOL::WorkOnBerserkingUnit(u16 index, L_UNIT* u) {
    if (u->Storm.StepsLeft == 0) {
        u->ResetToNothing();
        return;
    }
    const u16 enemy = u->CheckForEnemyUnits();
    if (enemy != L_UNIT_NONE && u->AttackEnemy(enemy)) return;
    const u8 d = u->Direction & 7;
    const L_MAPPOS* ahead = TileAhead(u);
    // The edge of the map is tested first, as ahead is null there. A diagonal also needs the flag
    // on the tile the unit leaves: direction 3 asks for L_MAPPOS_BUILD_SOUTH_EAST on its own tile.
    if (!ahead || !(ahead->BuildFlags & L_MAPPOS_BUILD_WALKABLE) || ahead->Unit != L_UNIT_NONE ||
        ((d & 1) && !(lpMAP->GetMapPos(u->x, u->y)->BuildFlags & DIAGONAL_FLAG[d]))) {
        u->ResetToNothing();
        return;
    }
    if (u->Storm.StepsLeft > 1) {
        u->Storm.Running = 1;
        u->WorkAnimation = 2;
    } else {
        u->WorkAnimation = 0;
        u->Storm.Running = 0;
    }
    u->CarryAnimation = 255;
    if (!MoveUnitToDir(index, d)) {
        u->ResetToNothing();
        return;
    }
    u->WorkOnMoving();
    u->Storm.StepsLeft--;
}

// Wanders one step at a time onto free tiles of fitting terrain: kind 1 keeps to terrain 5, kind 3
// to terrain 1, and kind 2 to terrains 0, 2 and 3.
void L_UNIT_POOL::WorkOnAnimal(u16 index, L_UNIT* u) {
    const u8 kind = L_UNIT_DESCRIPTION[u->Type].AnimalKind;
    if (kind < 1 || kind > 3) return;
    bool allowed[8] = {};
    bool any = false;
    for (u8 d = 0; d < 8; d++) {
        L_CURSOR walker;
        walker.Construct(lpCURSOR->MaxX + 2, lpCURSOR->MaxY + 2, u->x, u->y);
        if (!walker.Move(d)) continue;
        const L_MAPPOS* t = lpMAP->GetMapPos(walker.x, walker.y);
        if (t->Unit != L_UNIT_NONE) continue;
        const u8 terrain = X_PATTERN_GetDescription(t->Pattern).Kind;
        if (kind == 1) {
            allowed[d] = terrain == 5;
        } else if ((t->BuildFlags & L_MAPPOS_BUILD_WALKABLE) &&
                   (!(d & 1) || (lpMAP->GetMapPos(u->x, u->y)->BuildFlags & DIAGONAL_FLAG[d]))) {
            allowed[d] = kind == 3 ? terrain == 1 : terrain == 0 || terrain == 2 || terrain == 3;
        }
        any |= allowed[d];
    }
    if (!any && kind != 1) {
        // Enclosed: the animal is gone, without dying and without the statistics.
        L_MAPPOS* t = lpMAP->GetMapPos(u->x, u->y);
        if (t->Unit == index) t->Unit = L_UNIT_NONE;
        RemoveElement(index);
        return;
    }
    const u8 c = u->Direction & 7;
    u8 fallback = 255, chosen = 255;
    // Looks outward from the direction faced and takes a free one on a coin toss. Facing 0, the
    // order is 0, 0, 1, 7, 2, 6, 3, 5, 4, 4: the way ahead is tossed for twice, so the animal
    // tends to keep it.
    for (u8 k = 0; k <= 4 && chosen == 255; k++) {
        const u8 a = (u8)((c + k) & 7);
        if (fallback == 255 && allowed[a]) fallback = a;
        if (allowed[a] && ZephraApp::RandomValue(2) != 0) {
            chosen = a;
            break;
        }
        const u8 b = (u8)((c - k + 8) & 7);
        if (allowed[b] && ZephraApp::RandomValue(2) != 0) chosen = b;
    }
    // If all tosses fail, the first free direction on the a side is taken, from ahead round to
    // straight back. Where only the b side is free, the animal stands still this time.
    if (chosen == 255) chosen = fallback;
    if (chosen == 255) return;
    // A turn still to make goes on in the next ticks; the step follows it.
    if (u->TurnToDir(chosen) && MoveUnitToDir(index, chosen)) u->WorkOnMoving();
}
