/*
 * Keeps missiles flying between tiles and settles what they hit. AddMissile takes a slot, fixes
 * the straight path and flies the first step; WorkOnAllMissiles then advances the used slots one
 * step per call, and on the call after the last step it damages the building or person on the
 * target tile and frees the slot. The arc table is computed by both Construct and Load, since no
 * missile can move without it. Load fills and checks a separate pool before it replaces the live
 * one.
 */
#include "core/l_missile_pool.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/global_game_data.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_unit_description.h"
#include "core/l_unit_pool.h"
#include "core/x_services.h"
#include "framework/zephra-app.h"
#include "framework/zephra-endian.h"


L_MISSILE_POOL* lpMISSILEPOOL = nullptr;

u32 L_MISSILE_InUse(void* record) { return ((L_MISSILE*)record)->Type != L_MISSILE_FREE; }

void L_MISSILE_ClearUse(void* record) { ((L_MISSILE*)record)->Type = L_MISSILE_FREE; }

namespace {

constexpr s32 TILE_PIXELS = 40;
constexpr s32 TOWER_HEIGHT = 50;
constexpr u16 SOUND_ARRIVING = 58;

// Where a missile starts or lands on a tile: its centre, raised by the ground.
s32 TileX(u8 x) { return x * TILE_PIXELS + TILE_PIXELS / 2; }
s32 TileY(u8 x, u8 y) {
    const L_MAPPOS* t = lpMAP->GetMapPos(x, y);
    return y * TILE_PIXELS - t->Height + t->YCenter;
}

bool IsLocal(u8 player) { return player == GLOBAL_GAME_DATA.ThisPlayer; }

}  // namespace

void L_MISSILE_CalculateSquareroots() {
    // One rising half fills the table from both ends: entries 0 and 511 get 102, entries 255 and
    // 256 get 1638.
    for (u32 i = 0; i < L_MISSILE_ARC_ENTRIES / 2; i++) {
        const u32 h = (u32)(std::sqrt((f64)(i + 1)) * 256 / 2.5);
        L_MISSILE_SQUAREROOTS[i] = h;
        L_MISSILE_SQUAREROOTS[L_MISSILE_ARC_ENTRIES - 1 - i] = h;
    }
}

u8 L_MISSILE_Direction(s32 dx, s32 dy) {
    s32 angle;
    if (dy == 0) {
        angle = dx >= 0 ? 90 : 270;
    } else {
        constexpr f64 Pi = 3.1415926535;
        // The added 90 turns the angle so that straight up is 0, right 90, down 180 and left 270.
        angle = (s32)(std::atan2((f64)dy, (f64)dx) * 1000 / Pi * 180 / 1000) + 90;
        angle %= 360;
        if (angle < 0) angle += 360;
    }
    // Adding 22 rounds to the nearest of eight sectors: right is 90, and 112 / 45 = 2; up and left
    // is 315, and 337 / 45 = 7.
    return (u8)(((angle + 22) % 360) / 45);
}

void L_MISSILE_POOL::Construct(u32 capacity) {
    L_POOL::Construct(capacity, sizeof(L_MISSILE), L_MISSILE_InUse, L_MISSILE_ClearUse);
    L_MISSILE_CalculateSquareroots();
}

u16 L_MISSILE_POOL::AddMissile(u8 fx, u8 fy, u8 tx, u8 ty, u8 type, u8 player) {
    const u32 n = AddElement();
    if (n == NoElement) return 0xFFFF;
    u16 index = (u16)n;
    L_MISSILE* m = GetPtr(index);
    // A slot keeps its last missile's bytes; none of them may reach the new one.
    std::memset((void*)m, 0, sizeof(L_MISSILE));
    m->Type = type;
    // Both tiles are checked before their ground heights are read, and a refusal gives the slot
    // back.
    if (!lpMAP->CheckValidLongPosition(fx, fy) || !lpMAP->CheckValidPosition(tx, ty)) {
        RemoveMissile(index);
        return 0xFFFF;
    }
    m->Player = player;
    m->TargetX = tx;
    m->TargetY = ty;
    m->StartX = TileX(fx);
    // A tower stone starts 50 pixels higher; Dy is taken from that raised start, so the flight
    // still ends at the target tile's centre.
    m->StartY = TileY(fx, fy) - (type == L_MISSILE_TOWER_STONE ? TOWER_HEIGHT : 0);
    m->Dx = TileX(tx) - m->StartX;
    m->Dy = TileY(tx, ty) - m->StartY;
    m->Step = 0;
    // For a target three tiles across on level ground the sum is 120, 84 after the division by
    // root two, and 84 / 26 gives 3 steps. WorkOnMissile divides by this number, so it may not be
    // 0.
    m->Steps = (u16)((u16)((f64)(std::abs(m->Dx) + std::abs(m->Dy)) / 1.414213562373) / 26);
    if (m->Steps == 0) {
        // The target is too near for one step.
        RemoveMissile(index);
        return 0xFFFF;
    }
    m->Direction = L_MISSILE_Direction(m->Dx, m->Dy);
    // This gives x, y and Frame their first values; until here they are 0.
    m->WorkOnMissile();
    return index;
}

void L_MISSILE_POOL::RemoveMissile(u16& n) {
    RemoveElement(n);
    n = 0xFFFF;
}

void L_MISSILE_POOL::WorkOnAllMissiles() {
    for (u32 i = 0; i <= HighestUsed && i < Capacity; i++) {
        L_MISSILE* m = (L_MISSILE*)GetElementPtr(i);
        if (m->Type == L_MISSILE_FREE) continue;
        const u32 remaining = (u32)(m->Steps - m->Step);
        if (remaining != 0) {
            // A flight of 5 steps or fewer makes no sound here, as AddMissile has already flown
            // its first step.
            if (remaining == 5) GLOBAL_GAME_DATA.PlayPositionSample(SOUND_ARRIVING, m->TargetX, m->TargetY);
            m->WorkOnMissile();
            continue;
        }
        L_MAPPOS* t = lpMAP->GetMapPos(m->TargetX, m->TargetY);
        const u16 house = t->IsBuilding() ? lpMAP->SearchForNextBuilding(m->TargetX, m->TargetY) : L_HOUSE_NONE;
        if (house != L_HOUSE_NONE) {
            L_HOUSE* h = lpHOUSEPOOL->GetPtr(house);
            const u8 owner = h->Owner;
            if (!h->DecrementHitPoints(1)) {
                lpHOUSEPOOL->DestroyHouse(house);
                if (IsLocal(owner)) GLOBAL_GAME_DATA.ResultCounter[2]++;
                if (IsLocal(m->Player)) GLOBAL_GAME_DATA.ResultCounter[3]++;
            }
        } else if (t->Unit != L_UNIT_NONE) {
            L_UNIT* target = lpUNITPOOL->GetPtr(t->Unit);
            bool kill = false;
            if (!target->IsPerson()) {
                // Animals are not hit.
            } else if (m->Type == L_MISSILE_TOWER_STONE) {
                kill = true;
            } else {
                // The quotient is a whole number: attack 100 against defence 8 gives 12, so a roll
                // of 0 to 11 hits.
                const u32 chance = L_UNIT_DESCRIPTION[m->Type].Attack / L_UNIT_DESCRIPTION[target->Type].Defence;
                if (ZephraApp::RandomValue(60) < chance) {
                    if (target->HitPoints > 1) {
                        target->HitPoints--;
                    } else {
                        kill = true;
                    }
                }
            }
            // A unit that is already dying is not counted or killed a second time.
            if (kill && target->Command != L_UNIT_COMMAND_DIE) {
                if (IsLocal(target->Owner)) GLOBAL_GAME_DATA.ResultCounter[0]++;
                if (IsLocal(m->Player)) GLOBAL_GAME_DATA.ResultCounter[1]++;
                target->StartDying();
            }
        }
        // The slot is freed whether or not something was hit. RemoveMissile overwrites its
        // argument, hence the copy of i.
        u16 index = (u16)i;
        RemoveMissile(index);
    }
}

void L_MISSILE_POOL::EndianFix(const ENDIAN_SWAPS& swaps) {
    for (u32 i = 0; i < Capacity; i++) {
        L_MISSILE* m = (L_MISSILE*)GetElementPtr(i);
        for (void* f : {(void*)&m->x, (void*)&m->y, (void*)&m->StartX, (void*)&m->StartY, (void*)&m->Dx, (void*)&m->Dy})
            swaps.Long(f);
        swaps.Word(&m->Step);
        swaps.Word(&m->Steps);
    }
}

u32 L_MISSILE_POOL::Save(int* file) {
    // The pool is swapped to file order for writing and swapped back afterwards, so the game can
    // go on with it.
    if (!ZephraEndian::HostIsLSB) EndianFix();
    const u32 result = WriteToFile(file);
    if (!ZephraEndian::HostIsLSB) EndianFix();
    return result;
}

namespace {

// Whether a loaded missile can fly on and land without reaching outside a table or the map.
bool ValidMissile(const L_MISSILE& m) {
    if (m.Type > L_UNIT_TYPE_LAST_PERSON || m.Player >= GLOBAL_PLAYER_COUNT) return false;
    // Steps of 0 would divide by zero in WorkOnMissile, and a Step beyond Steps would make the
    // remaining count wrap to a huge number.
    if (m.Steps < 1 || m.Step > m.Steps || m.Frame > 4 || m.Direction > 7) return false;
    return !lpMAP || lpMAP->CheckValidPosition(m.TargetX, m.TargetY);
}

}  // namespace

u32 L_MISSILE_POOL::Load(int* file) {
    L_MISSILE_POOL loaded;
    if (!loaded.LoadPool(file, sizeof(L_MISSILE), L_MISSILE_InUse, L_MISSILE_ClearUse)) return 0;
    if (loaded.Capacity != GameCapacity) return 0;
    loaded.EndianFix();
    for (u32 i = 0; i < loaded.Capacity; i++) {
        const L_MISSILE* m = (const L_MISSILE*)loaded.GetElementPtr(i);
        if (m->Type != L_MISSILE_FREE && !ValidMissile(*m)) return 0;
    }
    TakeOver(loaded);
    // The arc table lies outside the pool and is not in the saved block.
    L_MISSILE_CalculateSquareroots();
    return 1;
}
