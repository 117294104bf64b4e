/*
 * Keeps the players' building plans in three places that must agree: a pool record, the player's
 * marking bits in the tiles, and the counts per player. AddMarking asks CanMark and then writes
 * all three, and RemoveMarking takes them back. Builders look for work with SearchNextMarking;
 * when a player erases a plan, InformConstructor first releases the builder on his way to it. Load
 * accepts a saved pool only when its records and counts fit together.
 */
#include "core/l_marking_pool.h"

#include <cstring>

#include "core/global_game_data.h"
#include "core/l_cursor.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_mapcheck.h"
#include "core/l_unit_pool.h"
#include "core/g_services.h"
#include "framework/zephra-app.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"

L_MARKING_POOL* lpMARKINGPOOL = nullptr;

// Player doubles as the in-use mark, so these two functions are all the pool needs to tell free
// records from used ones.
u32 L_MARKING_InUse(void* record) { return ((L_MARKING*)record)->Player != L_MARKING_FREE; }

void L_MARKING_ClearUse(void* record) { ((L_MARKING*)record)->Player = L_MARKING_FREE; }

namespace {

constexpr u8 HOUSE_TYPES = L_HOUSE_TYPE_COUNT;
constexpr u8 NOT_THE_POSITION = 255;  // marking house type of the footprint tiles but the position
constexpr u32 COUNTS_SIZE = 2 * L_MARKING_POOL::Players * 4;

bool LocalPlayer(u8 player) { return player == GLOBAL_GAME_DATA.ThisPlayer; }

// A unit on the tile keeps the player from marking it only when it is the player's own
// builder at work there.
bool BuilderAllows(u8 player, const L_MAPPOS* t) {
    if (t->Unit == L_UNIT_NONE) return true;
    const L_UNIT* u = lpUNITPOOL->GetPtr(t->Unit);
    return !(u->Owner == player && u->Type == L_UNIT_TYPE_BUILDER && u->Command == L_UNIT_COMMAND_WORK);
}

// The counts are unsigned and would wrap below 0, so a count that is already 0 is reported and
// left alone.
void CountDown(u32& count, const char* what, u8 player) {
    if (count == 0) {
        ZephraApp::Abort("L_MARKING_POOL::RemoveMarking: player %u has no %s left", player, what);
        return;
    }
    count--;
}

}  // namespace

void L_MARKING_POOL::Construct(u32 capacity) {
    Clear();
    L_POOL::Construct(capacity, sizeof(L_MARKING), L_MARKING_InUse, L_MARKING_ClearUse);
}

void L_MARKING_POOL::Destruct() {
    L_POOL::Destruct();
    Clear();
}

void L_MARKING_POOL::Clear() {
    std::memset(Markings, 0, sizeof Markings);
    std::memset(HouseMarkings, 0, sizeof HouseMarkings);
}

// Decides without changing a tile. Type NONE asks whether something can be erased here, a marking
// of the player or his house. Types 5 and 6 are tested like a field but refused by AddMarking.
// Only the player's own marking bits are looked at, so another player's plan on the same tile does
// not matter.
u32 L_MARKING_POOL::CanMark(u8 player, u8 type, u8 x, u8 y, u8 houseType, u8* grid) {
    if (player >= Players || !lpMAP->CheckValidLongPosition(x, y)) return 0;
    const L_MAPPOS* t = lpMAP->GetMapPos(x, y);
    // An unexplored tile is refused before the house test, so grid stays untouched then.
    if (!((t->Explored >> player) & 1)) return 0;
    const u8 own = t->GetMarking(player);
    switch (type) {
        case L_MAPPOS_MARKING_NONE: {
            // A house marking is erased on its position tile only, which only the local
            // player's tiles tell apart.
            if (own == L_MAPPOS_MARKING_HOUSE) return !LocalPlayer(player) || t->MarkingHouseType != NOT_THE_POSITION;
            if (own != L_MAPPOS_MARKING_NONE) return 1;
            if (!t->IsBuilding()) return 0;
            const u16 house = lpMAP->SearchForNextBuilding(x, y);
            return house != L_HOUSE_NONE && lpHOUSEPOOL->GetPtr(house)->Owner == player;
        }
        case L_MAPPOS_MARKING_ROAD:
            return !(t->Street & 1) && (t->BuildFlags & L_MAPPOS_BUILD_STREET) && own == L_MAPPOS_MARKING_NONE &&
                   BuilderAllows(player, t);
        case L_MAPPOS_MARKING_HOUSE: return L_MAPCHECK_CanBuildHouseMarking(x, y, houseType, player, grid);
        case L_MAPPOS_MARKING_FIELD:
        case L_MAPPOS_MARKING_VINEYARD:
        case 5:
        case 6:
            return (t->BuildFlags & L_MAPPOS_BUILD_FIELD) && own == L_MAPPOS_MARKING_NONE &&
                   (t->Border & 0x0F) == L_MAPPOS_BORDER_NONE && BuilderAllows(player, t);
        default: return 1;
    }
}

// All refusals, a full pool included, come before the first change to counts or tiles, so a result
// of L_MARKING_NONE means that nothing was marked.
u16 L_MARKING_POOL::AddMarking(u8 player, u8 x, u8 y, u8 type, u8 houseType) {
    // Other types would write into another player's marking bits, or plan work no builder ends.
    if (type < L_MAPPOS_MARKING_ROAD || type > L_MAPPOS_MARKING_VINEYARD) return L_MARKING_NONE;
    if (type == L_MAPPOS_MARKING_HOUSE && houseType >= HOUSE_TYPES) return L_MARKING_NONE;
    if (!CanMark(player, type, x, y, houseType)) return L_MARKING_NONE;
    const u32 n = AddElement();
    if (n == NoElement) return L_MARKING_NONE;
    L_MARKING* m = (L_MARKING*)GetElementPtr(n);
    // A reused record may hold old values; zeroing it also clears L_MARKING_TAKEN, so the new
    // marking is open to builders.
    std::memset((void*)m, 0, sizeof(L_MARKING));
    m->Player = player;
    m->x = x;
    m->y = y;
    m->Type = type;
    if (type <= L_MAPPOS_MARKING_HOUSE) m->HouseType = houseType;
    Markings[player]++;
    L_MAPPOS* t = lpMAP->GetMapPos(x, y);
    if (type == L_MAPPOS_MARKING_HOUSE) {
        HouseMarkings[player]++;
        // SetHouseMarkings writes NOT_THE_POSITION on the whole footprint, so the position's house
        // type has to be written after it.
        SetHouseMarkings(x, y, houseType, player, 1);
        if (LocalPlayer(player)) t->MarkingHouseType = houseType;
    } else {
        t->SetMarking(player, type);
    }
    return (u16)n;
}

// Sets or clears the player's house bits on the footprint. Adding and removing must pass the same
// position and type, or bits would be left behind. Clearing does not reset MarkingHouseType, which
// has a meaning only while the house bits are set.
void L_MARKING_POOL::SetHouseMarkings(u8 x, u8 y, u8 houseType, u8 player, u32 set) {
    if (houseType >= HOUSE_TYPES || player >= Players) {
        ZephraApp::Abort("L_MARKING_POOL::SetHouseMarkings: house type %u, player %u", houseType, player);
        return;
    }
    const L_HOUSE_DESCRIPTION_STRUCT& d = L_HOUSE_DESCRIPTION[houseType];
    const bool local = LocalPlayer(player);
    for (s32 r = 0; r < 10; r++) {
        for (s32 c = 0; c < 10; c++) {
            if (!(d.Plan[r][c] & L_HOUSE_PLAN_FOOTPRINT)) continue;
            // Here (x, y) is the entrance, not the house position. With EntranceDx 1 and
            // EntranceDy 2, plan column 6 and row 7 fall on (x, y), and the house position is (x -
            // 1, y - 2).
            const s32 tx = x - (d.EntranceDx + 5) + c, ty = y - (d.EntranceDy + 5) + r;
            if (!lpMAP->CheckValidLongPosition(tx, ty)) continue;
            L_MAPPOS* t = lpMAP->GetMapPos(tx, ty);
            if (!set) {
                t->ClearMarking(player);
                continue;
            }
            t->SetMarking(player, L_MAPPOS_MARKING_HOUSE);
            if (local) t->MarkingHouseType = NOT_THE_POSITION;
        }
    }
}

// Takes back tile bits, counts and record, and sets the caller's number to L_MARKING_NONE. It
// tells no builder; the version with a position does that first.
void L_MARKING_POOL::RemoveMarking(u16& n) {
    if (n >= Capacity || !L_MARKING_InUse(GetElementPtr(n))) {
        ZephraApp::Abort("L_MARKING_POOL::RemoveMarking: marking %u is not in use", n);
        n = L_MARKING_NONE;
        return;
    }
    const L_MARKING m = *GetPtr(n);
    if (m.Type == L_MAPPOS_MARKING_HOUSE) {
        CountDown(HouseMarkings[m.Player], "house markings", m.Player);
        SetHouseMarkings(m.x, m.y, m.HouseType, m.Player, 0);
    } else {
        lpMAP->GetMapPos(m.x, m.y)->ClearMarking(m.Player);
    }
    CountDown(Markings[m.Player], "markings", m.Player);
    RemoveElement(n);
    n = L_MARKING_NONE;
}

// Erases what the player has on the tile. A building tile ends the call without a look at the
// markings, and only the local player's own house has an effect there.
void L_MARKING_POOL::RemoveMarking(u8 player, u8 x, u8 y) {
    if (player >= Players || !lpMAP->CheckValidPosition(x, y)) return;
    if (lpMAP->GetMapPos(x, y)->IsBuilding()) {
        const u16 house = lpMAP->SearchForNextBuilding(x, y);
        if (house != L_HOUSE_NONE && lpHOUSEPOOL->GetPtr(house)->Owner == player && LocalPlayer(player)) {
            lpGSERVICES->SetNewMode(2, house);
            lpGSERVICES->ResetMode();
        }
        return;
    }
    // The position must match the record exactly, so the other footprint tiles of a house marking
    // remove nothing. The test against Capacity keeps an empty pool from being read.
    for (u32 i = 0; i < Capacity && i <= HighestUsed; i++) {
        const L_MARKING* m = (const L_MARKING*)GetElementPtr(i);
        if (m->Player != player || m->x != x || m->y != y) continue;
        u16 n = (u16)i;
        // Has to come first, while n still holds the number that the builder's Job is compared
        // with.
        InformConstructor(player, n);
        RemoveMarking(n);
        return;
    }
}

// Compares all markings of the player that no builder has taken; at equal distance the lowest
// number wins. Leaves the shared walker on (x, y).
u16 L_MARKING_POOL::SearchNextMarking(u8 player, u8 x, u8 y) {
    lpCURSOR->SetPosition(x, y);
    u16 best = L_MARKING_NONE;
    u32 bestDistance = 0;
    for (u32 i = 0; i < Capacity && i <= HighestUsed; i++) {
        const L_MARKING* m = (const L_MARKING*)GetElementPtr(i);
        if (m->Player != player || (m->Flags & L_MARKING_TAKEN)) continue;
        const u32 d = L_MAP_Distance(m->x, m->y, x, y);
        if (best == L_MARKING_NONE || d < bestDistance) {
            best = (u16)i;
            bestDistance = d;
        }
    }
    return best;
}

// Finds the builder walking to marking n and drops his job and his way. The search ends at the
// first match, and a builder in another mode is not touched.
void L_MARKING_POOL::InformConstructor(u8 player, u16 n) {
    for (u32 i = 0; i < lpUNITPOOL->Capacity && i <= lpUNITPOOL->HighestUsed; i++) {
        L_UNIT* u = (L_UNIT*)lpUNITPOOL->GetElementPtr(i);
        if (u->Type != L_UNIT_TYPE_BUILDER || u->Owner != player || u->Mode != L_UNIT_MODE_TO_MARKING ||
            u->Builder.Job != n)
            continue;
        u->Builder.Job = L_UNIT_NONE;
        u->ReleaseWaylist();
        u->ResetToNothing();
        return;
    }
}

u32 L_MARKING_POOL::Save(int* file) {
    if (!file) return 0;
    u8 counts[COUNTS_SIZE];
    for (u32 p = 0; p < Players; p++) {
        ZephraEndian::PutLongLSB(counts + 4 * p, Markings[p]);
        ZephraEndian::PutLongLSB(counts + 4 * (Players + p), HouseMarkings[p]);
    }
    // The pool is written even when the counts fail, but the result is 1 only when both succeed.
    // Load reads them in the same order, counts first.
    const u32 ok = ZephraFile::FileWrite(file, counts, COUNTS_SIZE) == (s32)COUNTS_SIZE;
    return WriteToFile(file) && ok;
}

u32 L_MARKING_POOL::Load(int* file) {
    if (!file) return 0;
    u8 counts[COUNTS_SIZE];
    if (ZephraFile::FileRead(file, counts, COUNTS_SIZE, 0) != (s32)COUNTS_SIZE) return 0;
    // Everything is read into a separate pool and checked there, so a failed load leaves the
    // current markings as they were.
    L_MARKING_POOL loaded;
    if (!loaded.LoadPool(file, sizeof(L_MARKING), L_MARKING_InUse, L_MARKING_ClearUse)) return 0;
    if (loaded.Capacity != GameCapacity) return 0;
    for (u32 n = 0; n < loaded.Capacity; n++) {
        const L_MARKING* m = (const L_MARKING*)loaded.GetElementPtr(n);
        if (m->Player == L_MARKING_FREE) continue;
        if (m->Player >= Players || m->Type < L_MAPPOS_MARKING_ROAD || m->Type > L_MAPPOS_MARKING_VINEYARD) return 0;
        // Without a map the positions cannot be tested and are accepted.
        if (m->Flags > L_MARKING_TAKEN || (lpMAP && !lpMAP->CheckValidPosition(m->x, m->y))) return 0;
        if (m->Type == L_MAPPOS_MARKING_HOUSE && m->HouseType >= HOUSE_TYPES) return 0;
        loaded.Markings[m->Player]++;
        if (m->Type == L_MAPPOS_MARKING_HOUSE) loaded.HouseMarkings[m->Player]++;
    }
    // The counts made from the records must equal the saved ones; otherwise a later RemoveMarking
    // could run a count below 0.
    for (u32 p = 0; p < Players; p++) {
        if (ZephraEndian::GetLongLSB(counts + 4 * p) != loaded.Markings[p] ||
            ZephraEndian::GetLongLSB(counts + 4 * (Players + p)) != loaded.HouseMarkings[p])
            return 0;
    }
    TakeOver(loaded);
    std::memcpy(Markings, loaded.Markings, sizeof Markings);
    std::memcpy(HouseMarkings, loaded.HouseMarkings, sizeof HouseMarkings);
    return 1;
}
