/*
 * Finds a street route between two doors and queues road markings for the tiles on it that still
 * need one. ConnectPositions spreads level by level from the first door and writes marks into the
 * map's TempCalc words; BuildStreetToPosition then follows falling marks back from the second
 * door. The marks, the two front lists and the cursor are shared globals, so nothing else may use
 * the scratch words between search and walk.
 */
#include "ai/c_connection.h"

#include "core/l_command_pool.h"
#include "core/l_cursor.h"
#include "core/l_house.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_mappos.h"
#include "core/l_unit.h"
#include "core/l_unit_pool.h"

bCoord C_CONNECTION_POSITION_LIST_A[C_CONNECTION_LIST_SIZE];
bCoord C_CONNECTION_POSITION_LIST_B[C_CONNECTION_LIST_SIZE];

namespace {

// Marks a tile that was looked at and found impassable, so it is not tested again from another
// side.
constexpr u16 SEEN = 0xFFFF;
constexpr s32 ORTHOGONAL[4] = {0, 2, 4, 6};

struct NEAR_HOUSE {
    u16 House;
    u32 Distance;
};

// Inserts after the entries of equal distance; what passes the end falls off.
void InsertSorted(NEAR_HOUSE* list, u32 size, u32& used, u16 house, u32 distance) {
    u32 at = 0;
    while (at < used && list[at].Distance <= distance) at++;
    // A full list drops entries that would come last. With four places holding 3, 5, 5, 9, a new 5
    // goes to index 3 and the 9 falls off.
    if (at >= size) return;
    for (u32 i = (used < size ? used : size - 1); i > at; i--) list[i] = list[i - 1];
    list[at] = {house, distance};
    if (used < size) used++;
}

u32 HasStreet(const L_MAPPOS* t) { return t->Street & 1; }

// A tile needs a street or room for one, and no border. The player's own marking may be a road,
// but another kind blocks the way.
u32 Passable(const L_MAPPOS* t, u8 player) {
    if ((t->Border & 0x0F) != L_MAPPOS_BORDER_NONE) return 0;
    if (!HasStreet(t) && !(t->BuildFlags & L_MAPPOS_BUILD_STREET)) return 0;
    const u8 own = t->GetMarking(player);
    return own == L_MAPPOS_MARKING_NONE || own == L_MAPPOS_MARKING_ROAD;
}

// A builder laying a road on the tile.
u32 RoadBeingLaid(const L_MAPPOS* t) {
    // The range test has to come before the pool lookup.
    if (t->Unit == L_MAPPOS_NO_OBJECT || t->Unit >= lpUNITPOOL->Capacity) return 0;
    const L_UNIT* u = (const L_UNIT*)lpUNITPOOL->GetElementPtr(t->Unit);
    return lpUNITPOOL->InUse((void*)u) && u->Type == L_UNIT_TYPE_BUILDER && u->Command == L_UNIT_COMMAND_WORK &&
           u->Mode == L_UNIT_MODE_BUILD_STREET;
}

// The player's house at the index, or null.
L_HOUSE* OwnHouse(u8 player, u32 index) {
    L_HOUSE* h = (L_HOUSE*)lpHOUSEPOOL->GetElementPtr(index);
    return lpHOUSEPOOL->InUse(h) && h->Owner == player ? h : nullptr;
}

}  // namespace

u16 C_CONNECT_TryToConnectStreet(u8 player, u8 x, u8 y) {
    NEAR_HOUSE list[4];
    u32 used = 0;
    if (lpHOUSEPOOL->Used) {
        for (u32 i = 0; i <= lpHOUSEPOOL->HighestUsed; i++) {
            const L_HOUSE* h = OwnHouse(player, i);
            if (!h) continue;
            u8 dx, dy;
            h->GetAbsDoorPosition(dx, dy);
            const u32 d = L_MAP_Distance(dx, dy, x, y);
            // Distance 0 is left out because it is the door to be joined itself.
            if (d >= 1 && d <= 20) InsertSorted(list, 4, used, (u16)i, d);
        }
    }
    if (!used) return C_CONNECT_NO_HOUSE;
    for (u32 i = 0; i < used; i++) {
        u8 dx, dy;
        lpHOUSEPOOL->GetPtr(list[i].House)->GetAbsDoorPosition(dx, dy);
        const u16 result = C_CONNECT_ConnectPositions(player, x, y, dx, dy);
        // A result of 0 ends the search too: the doors are already joined and need no new marking.
        // Just a missing path leads on to the next nearest house.
        if (result != C_CONNECT_NO_PATH) return result;
    }
    return C_CONNECT_NO_PATH;
}

u16 C_CONNECT_ConnectPositions(u8 player, u8 x1, u8 y1, u8 x2, u8 y2) {
    // A door off the map is no path.
    if (!lpMAP->CheckValidPosition(x1, y1) || !lpMAP->CheckValidPosition(x2, y2)) return C_CONNECT_NO_PATH;
    // Allows detours in proportion to the distance. For doors 10 apart the limit is 26, so levels
    // 2 to 25 are searched, which is a path of up to 24 steps.
    const u32 limit = 2 * (L_MAP_Distance(x1, y1, x2, y2) + 3);
    lpMAP->ClearTempCalcWords();
    // 0 means not visited, so the start gets 1, and the walk back knows it by that value.
    lpMAP->GetMapPos(x1, y1)->TempCalc = 1;
    bCoord* current = C_CONNECTION_POSITION_LIST_A;
    bCoord* next = C_CONNECTION_POSITION_LIST_B;
    u32 currentCount = 1, nextCount = 0;
    current[0] = {x1, y1};
    const L_CURSOR kept = *lpCURSOR;
    u16 result = C_CONNECT_NO_PATH;
    bool found = false;
    for (u32 level = 2; level < limit && !found; level++) {
        nextCount = 0;
        for (u32 i = 0; i < currentCount && !found; i++) {
            for (s32 d : ORTHOGONAL) {
                lpCURSOR->SetPosition(current[i].x, current[i].y);
                if (!lpCURSOR->Move(d)) continue;
                L_MAPPOS* t = lpMAP->GetMapPos(lpCURSOR->x, lpCURSOR->y);
                if (t->TempCalc != 0) continue;
                t->TempCalc = SEEN;
                if (!Passable(t, player)) continue;
                // Level 2 gives 4, or 3 on a street; level 3 gives 6 or 5. Levels never overlap,
                // and within one level the walk back prefers tiles that already have a street.
                t->TempCalc = (u16)(2 * level - (HasStreet(t) ? 1 : 0));
                // With the front full, a tile keeps its mark but is not searched from.
                if (nextCount < C_CONNECTION_LIST_SIZE) next[nextCount++] = {lpCURSOR->x, lpCURSOR->y};
                if (lpCURSOR->x == x2 && lpCURSOR->y == y2) {
                    found = true;
                    break;
                }
            }
        }
        bCoord* swap = current;
        current = next;
        next = swap;
        currentCount = nextCount;
    }
    *lpCURSOR = kept;
    // Must follow directly, while the scratch words still hold this search's marks.
    if (found) result = C_CONNECT_BuildStreetToPosition(player, x2, y2);
    return result;
}

// Counts the markings it queues. Streets, own road markings and roads being laid cost nothing, so
// 0 means the route is complete. Both end tiles are included, as a tile is handled before the test
// for the start.
u16 C_CONNECT_BuildStreetToPosition(u8 player, u8 x, u8 y) {
    u16 count = 0;
    const L_CURSOR kept = *lpCURSOR;
    // Every step goes one level closer to the start; a walk longer than the map's tiles
    // would mean the marks were not those of a search.
    for (u32 steps = 0; steps <= lpMAP->Width * lpMAP->Height; steps++) {
        L_MAPPOS* t = lpMAP->GetMapPos(x, y);
        if (!HasStreet(t) && t->GetMarking(player) != L_MAPPOS_MARKING_ROAD && !RoadBeingLaid(t)) {
            if (!lpCOMMANDPOOL->AddNewCommand(player, L_COMMAND_ADD_MARKING, x, y, L_MAPPOS_MARKING_ROAD, 0)) {
                count = C_CONNECT_NO_PATH;
                break;
            }
            count++;
        }
        if (t->TempCalc == 1) break;
        u16 best = SEEN;
        u8 bx = x, by = y;
        for (s32 d : ORTHOGONAL) {
            lpCURSOR->SetPosition(x, y);
            if (!lpCURSOR->Move(d)) continue;
            const u16 mark = lpMAP->GetMapPos(lpCURSOR->x, lpCURSOR->y)->TempCalc;
            if (mark != 0 && mark != SEEN && mark < best) {
                best = mark;
                bx = lpCURSOR->x;
                by = lpCURSOR->y;
            }
        }
        // The mark must fall with each step; otherwise the walk could circle without reaching the
        // start.
        if (best == SEEN || best >= t->TempCalc) {
            count = C_CONNECT_NO_PATH;
            break;
        }
        x = bx;
        y = by;
    }
    *lpCURSOR = kept;
    return count;
}

u32 C_CONNECT_RecheckConnections(u8 player, u16& house) {
    NEAR_HOUSE list[5];
    u32 used = 0;
    const L_HOUSE* h = house < lpHOUSEPOOL->Capacity ? OwnHouse(player, house) : nullptr;
    u8 doorX = 0, doorY = 0;
    if (h && lpHOUSEPOOL->Used) {
        h->GetAbsDoorPosition(doorX, doorY);
        for (u32 i = 0; i <= lpHOUSEPOOL->HighestUsed; i++) {
            const L_HOUSE* other = OwnHouse(player, i);
            if (!other || i == house) continue;
            // Measures from this door to the other house's own position, while the path below
            // leads to its door.
            const u32 d = L_MAP_Distance(doorX, doorY, other->x, other->y);
            if (d <= 10) InsertSorted(list, 5, used, (u16)i, d);
        }
    }
    for (u32 i = 0; i < used; i++) {
        u8 dx, dy;
        lpHOUSEPOOL->GetPtr(list[i].House)->GetAbsDoorPosition(dx, dy);
        const u16 result = C_CONNECT_ConnectPositions(player, doorX, doorY, dx, dy);
        // Neighbours already joined or out of reach are passed over; the first plan that queues
        // markings ends the turn's work.
        if (result != 0 && result != C_CONNECT_NO_PATH) break;
    }
    // Moves on even when the slot holds no house of this player, so later calls get past gaps.
    house++;
    if (house > lpHOUSEPOOL->HighestUsed) house = 0;
    return 0;
}
