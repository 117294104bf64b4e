/*
 * Takes one house from the search for a site to the finished building, as a state machine stepped
 * by WorkOnConstruction. It searches an area, queues the house marking, waits for the result,
 * joins the door to the street net, marks fields or vines if the type needs them, and waits for
 * the house. A failed step removes what was placed and tries the next area or region until none is
 * left. The tile tests read a global player number and are reached through global pointers, so
 * SetTileTests must run before a site search.
 */
#include "ai/c_construction.h"

#include "ai/c_connection.h"
#include "ai/c_region_pool.h"
#include "core/endian_convert.h"
#include "core/l_command_pool.h"
#include "core/l_cursor.h"
#include "core/l_house.h"
#include "core/l_house_description.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_mappos.h"
#include "core/l_marking_pool.h"
#include "core/l_unit.h"
#include "core/l_unit_pool.h"
#include "framework/zephra-endian.h"

// Shifts in steps of 18 tiles, ordered in rings around the centre: 8 entries at one step, 16 at
// two, 24 at three, then part of the fourth ring. Nearer ground is therefore tried first.
const s32 C_CONSTRUCTION_AREA_FACTORS[C_CONSTRUCTION_AREAS][2] = {
    {-1, 0},  {1, 0},   {0, -1},  {0, 1},   {-1, -1}, {1, -1},  {-1, 1},  {1, 1},   {-2, 0},  {2, 0},
    {0, -2},  {0, 2},   {-2, -1}, {2, -1},  {-2, 1},  {2, 1},   {-1, -2}, {1, -2},  {-1, 2},  {1, 2},
    {-2, -2}, {2, -2},  {-2, 2},  {2, 2},   {-3, 0},  {3, 0},   {0, -3},  {0, 3},   {-3, -1}, {-3, 1},
    {3, -1},  {3, 1},   {-1, -3}, {1, -3},  {-1, 3},  {1, 3},   {-3, -2}, {-3, 2},  {3, -2},  {3, 2},
    {-2, -3}, {2, -3},  {2, 3},   {-2, 3},  {-3, -3}, {3, -3},  {-3, 3},  {3, 3},   {-4, 0},  {4, 0},
    {-4, 1},  {4, 1},   {-4, -1}, {4, -1},  {0, -4},  {0, 4},   {1, -4},  {1, 4},   {-1, 4},  {-1, -4},
    {2, -4},  {2, 4},   {-2, -4}, {-2, 4},  {3, -4},  {3, 4},   {-3, 4},  {-3, -4}, {-4, -2}, {4, -2},
    {-4, 2},  {4, 2},   {-4, -3}, {4, -3},  {-4, 3},  {4, 3},
};

// The tile tests take just a tile, so the player they test for is passed through this variable.
u8 C_CONSTRUCTION_Player = 0;
C_CONSTRUCTION_TILE_TEST C_CONSTRUCTION_SEARCH_FUNCTION_PTR = C_CONSTRUCTION_CanBuildNormal;
C_CONSTRUCTION_TILE_TEST C_CONSTRUCTION_SEARCH_ADDITIONAL_FUNCTION_PTR = C_CONSTRUCTION_AdditionalCanBuildNormal;

namespace {

constexpr u8 LAST_AREA = 75;
constexpr u8 LAST_ATTEMPT = 100;
constexpr u32 FIELD_HITS = 21;     // the searches stop one past their hit limits
constexpr u32 VINEYARD_HITS = 16;

u32 OwnMarking(const L_MAPPOS* t) { return t->GetMarking(C_CONSTRUCTION_Player) != L_MAPPOS_MARKING_NONE; }
u32 HasBorder(const L_MAPPOS* t) { return (t->Border & 0x0F) != L_MAPPOS_BORDER_NONE; }

// A builder working outdoors stands on the tile.
u32 BuilderAtWork(const L_MAPPOS* t) {
    if (t->Unit == L_MAPPOS_NO_OBJECT || t->Unit >= lpUNITPOOL->Capacity) return 0;
    const L_UNIT* u = (const L_UNIT*)lpUNITPOOL->GetElementPtr(t->Unit);
    return lpUNITPOOL->InUse((void*)u) && u->Type == L_UNIT_TYPE_BUILDER && u->Command == L_UNIT_COMMAND_WORK;
}

// The tile one row north, null on row 0.
const L_MAPPOS* North(const L_MAPPOS* t) {
    const u32 index = (u32)(t - lpMAP->Tiles);
    return index >= lpMAP->Width ? t - lpMAP->Width : nullptr;
}

// A mine tile needs a pattern in the given range, texture direction 0 and walkable ground without
// a building. The player's own street rules it out, as do an own marking and a border.
u32 MineSite(const L_MAPPOS* t, u8 first, u8 last) {
    if (t->Pattern < first || t->Pattern > last || t->GetTextureDirection() != 0) return 0;
    if (!(t->BuildFlags & L_MAPPOS_BUILD_WALKABLE) || t->IsBuilding()) return 0;
    if ((t->Street & 1) && t->Owner == C_CONSTRUCTION_Player) return 0;
    return !OwnMarking(t) && !HasBorder(t);
}

u32 NorthIn(const L_MAPPOS* t, u8 first, u8 last) {
    const L_MAPPOS* n = North(t);
    return n && n->Pattern >= first && n->Pattern <= last;
}

u32 CoalTile(const L_MAPPOS* t) { return t->Pattern >= 152 && t->Pattern <= 155; }

}  // namespace

// TempCalc must be 0 because the search fills the ore regions with marks beforehand; those tiles
// then count as taken.
u32 C_CONSTRUCTION_CanBuildNormal(L_MAPPOS* t) {
    return t->TempCalc == 0 && !OwnMarking(t) && t->Owner != C_CONSTRUCTION_Player && !HasBorder(t) &&
           !BuilderAtWork(t) && (t->BuildFlags & L_MAPPOS_BUILD_HOUSE);
}

// Does not read TempCalc, which is not prepared for mine searches.
u32 C_CONSTRUCTION_CanBuildCoalMine(L_MAPPOS* t) {
    return !OwnMarking(t) && t->Owner != C_CONSTRUCTION_Player && CoalTile(t) && !BuilderAtWork(t) &&
           (t->BuildFlags & L_MAPPOS_BUILD_HOUSE);
}

u32 C_CONSTRUCTION_CanBuildIronMine(L_MAPPOS* t) { return MineSite(t, 166, 170); }
u32 C_CONSTRUCTION_CanBuildGoldMine(L_MAPPOS* t) { return MineSite(t, 171, 175); }
// The additional tests need to hold for one tile in a run, not for the whole width. Ordinary
// houses have no such demand.
u32 C_CONSTRUCTION_AdditionalCanBuildNormal(L_MAPPOS*) { return 1; }
u32 C_CONSTRUCTION_AdditionalCanBuildCoalMine(L_MAPPOS* t) { return CoalTile(t); }
// The site itself lies on patterns 166 to 170, and a tile with pattern 148 to 151 must border it
// to the north. Gold works alike with its own ranges.
u32 C_CONSTRUCTION_AdditionalCanBuildIronMine(L_MAPPOS* t) { return NorthIn(t, 148, 151); }
u32 C_CONSTRUCTION_AdditionalCanBuildGoldMine(L_MAPPOS* t) { return NorthIn(t, 144, 147); }

// Starts from area 0 and forgets the house and marking ids without removing anything from the map.
// An id of 0xFFFF means none.
void C_CONSTRUCTION::InitNew(u8 player, u8 houseType, u8 centerX, u8 centerY) {
    HouseType = houseType;
    Player = player;
    CenterX = centerX;
    CenterY = centerY;
    State = C_CONSTRUCTION_SEARCH;
    Area = 0;
    RegionAttempt = 0;
    Steps = 0;
    HouseId = 0xFFFF;
    MarkingId = 0xFFFF;
}

// These types search around resource regions instead of the squares around the centre, so Area
// plays no part for them.
u32 C_CONSTRUCTION::IsResourceJob() const {
    return HouseType == L_HOUSE_TYPE_COALMINE || HouseType == L_HOUSE_TYPE_IRONMINE ||
           HouseType == L_HOUSE_TYPE_GOLDMINE || HouseType == L_HOUSE_TYPE_QUARRY;
}

u32 C_CONSTRUCTION::GiveUpAndMoveOn() {
    // Comes before the move to the next area: destroying the site can restart the job, which sets
    // Area back to 0 and would undo a move made earlier.
    RemoveHouseElements();
    if (!GetNextArea()) return C_CONSTRUCTION_RESULT_FAILED;
    State = C_CONSTRUCTION_SEARCH;
    return C_CONSTRUCTION_GO_ON;
}

u32 C_CONSTRUCTION::WorkOnConstruction() {
    Steps++;
    switch (State) {
        case C_CONSTRUCTION_SEARCH: {
            const u32 r = WorkOnSearchPosition();
            // 2 means no site here, so the next area gets its turn on the next call. 3 means no
            // region of the resource was found, and the job fails.
            if (r == 2) return GetNextArea() ? C_CONSTRUCTION_GO_ON : C_CONSTRUCTION_RESULT_FAILED;
            if (r == 3) return C_CONSTRUCTION_RESULT_FAILED;
            return r;
        }
        case C_CONSTRUCTION_STREETS:
        case C_CONSTRUCTION_CHECK_STREETS: {
            const u32 r = WorkOnStreetConstruction();
            if (r == 2) return GiveUpAndMoveOn();
            // 7 means no own house lies near enough to join. The site is cleared and the job ends,
            // without trying further areas.
            if (r == 7) {
                RemoveHouseElements();
                return C_CONSTRUCTION_RESULT_FAILED;
            }
            return r;
        }
        case C_CONSTRUCTION_FIELDS:
            if (HouseType == L_HOUSE_TYPE_FIELD || HouseType == L_HOUSE_TYPE_VINEYARD) {
                // A field or vineyard without room for its plants is of no use, so the site is
                // given up. Other types pass through this state in one turn.
                if (!BuildBorderNearPosition(SiteX, SiteY, HouseType == L_HOUSE_TYPE_FIELD ? 1 : 2))
                    return GiveUpAndMoveOn();
            }
            State = C_CONSTRUCTION_WAIT_HOUSE;
            return C_CONSTRUCTION_GO_ON;
        case C_CONSTRUCTION_DONE:
            return C_CONSTRUCTION_RESULT_DONE;
        case C_CONSTRUCTION_FAILED:
            return C_CONSTRUCTION_RESULT_FAILED;
        default:  // waiting for the marking's result or the finished house
            return C_CONSTRUCTION_GO_ON;
    }
}

// Covers 12 tiles to the left and above and 13 to the right and below. With CenterX 40 the sides
// are 28 and 53; the shift {1, 0} makes them 46 and 71. Neighbouring squares overlap, so a site on
// the seam is not missed.
void C_CONSTRUCTION::CalcCurrentArea() {
    SearchRect.left = CenterX - 12;
    SearchRect.top = CenterY - 12;
    SearchRect.right = CenterX + 13;
    SearchRect.bottom = CenterY + 13;
    if (Area != 0 && Area < C_CONSTRUCTION_AREAS)
        SearchRect.Move(18 * C_CONSTRUCTION_AREA_FACTORS[Area][0], 18 * C_CONSTRUCTION_AREA_FACTORS[Area][1]);
    lpMAP->CheckArea(SearchRect);
}

// Resource jobs count attempts from 0 to 100 and begin again, so they do not run out here; they
// fail when the search finds no region. Other jobs end after area 75.
u32 C_CONSTRUCTION::GetNextArea() {
    if (IsResourceJob()) {
        RegionAttempt = RegionAttempt >= LAST_ATTEMPT ? 0 : (u8)(RegionAttempt + 1);
        return 1;
    }
    if (Area >= LAST_AREA) return 0;
    Area++;
    return 1;
}

// Must run before each scan, because jobs of other players and house types use the same globals.
void C_CONSTRUCTION::SetTileTests() const {
    C_CONSTRUCTION_Player = Player;
    switch (HouseType) {
        case L_HOUSE_TYPE_COALMINE:
            C_CONSTRUCTION_SEARCH_FUNCTION_PTR = C_CONSTRUCTION_CanBuildCoalMine;
            C_CONSTRUCTION_SEARCH_ADDITIONAL_FUNCTION_PTR = C_CONSTRUCTION_AdditionalCanBuildCoalMine;
            break;
        case L_HOUSE_TYPE_IRONMINE:
            C_CONSTRUCTION_SEARCH_FUNCTION_PTR = C_CONSTRUCTION_CanBuildIronMine;
            C_CONSTRUCTION_SEARCH_ADDITIONAL_FUNCTION_PTR = C_CONSTRUCTION_AdditionalCanBuildIronMine;
            break;
        case L_HOUSE_TYPE_GOLDMINE:
            C_CONSTRUCTION_SEARCH_FUNCTION_PTR = C_CONSTRUCTION_CanBuildGoldMine;
            C_CONSTRUCTION_SEARCH_ADDITIONAL_FUNCTION_PTR = C_CONSTRUCTION_AdditionalCanBuildGoldMine;
            break;
        default:
            C_CONSTRUCTION_SEARCH_FUNCTION_PTR = C_CONSTRUCTION_CanBuildNormal;
            C_CONSTRUCTION_SEARCH_ADDITIONAL_FUNCTION_PTR = C_CONSTRUCTION_AdditionalCanBuildNormal;
    }
}

// Returns 0 when a house marking was queued, 2 when the area holds no usable site, 3 when there is
// no region, and 6 when the command queue refused the marking.
u32 C_CONSTRUCTION::WorkOnSearchPosition() {
    const bool mine = HouseType == L_HOUSE_TYPE_COALMINE || HouseType == L_HOUSE_TYPE_IRONMINE ||
                      HouseType == L_HOUSE_TYPE_GOLDMINE;
    C_REGION_POOL* regions = C_REGION_POOL::Of(lpMAP);
    if (IsResourceJob()) {
        const u8 resource = HouseType == L_HOUSE_TYPE_QUARRY     ? L_MAP_REGION_STONE
                            : HouseType == L_HOUSE_TYPE_COALMINE ? L_MAP_REGION_COAL
                            : HouseType == L_HOUSE_TYPE_GOLDMINE ? L_MAP_REGION_GOLD
                                                                 : L_MAP_REGION_IRON;
        const u16 region = regions ? regions->SearchNearestRegion(CenterX, CenterY, resource, RegionAttempt) : 0xFFFF;
        if (region == 0xFFFF) return 3;
        SearchRect = regions->GetPtr(region)->Rect;
        // A quarry stands beside the stone, so the rectangle grows by 3 tiles to the sides and 5
        // downwards. Iron and gold need 1 and 4. Coal keeps the region's own rectangle, as its
        // test demands a coal pattern on the tiles of the site.
        if (HouseType == L_HOUSE_TYPE_QUARRY) {
            SearchRect.left -= 3;
            SearchRect.right += 3;
            SearchRect.bottom += 5;
        } else if (HouseType != L_HOUSE_TYPE_COALMINE) {
            SearchRect.left -= 1;
            SearchRect.right += 1;
            SearchRect.bottom += 4;
        }
    } else {
        CalcCurrentArea();
    }
    if (!lpMAP->CheckArea(SearchRect)) return 2;
    SetTileTests();
    if (!mine) {
        // Houses keep clear of the ore regions.
        lpMAP->ClearTempCalcWords();
        // Has to follow the clearing, which would wipe these marks. Mines skip both steps, since
        // their tests do not look at the scratch words.
        if (regions) regions->FillArea(SearchRect);
    }
    bCoord list[C_CONSTRUCTION_CANDIDATES];
    const u16 found = SearchPositionsForHouseMask(list, C_CONSTRUCTION_CANDIDATES);
    bool discarded[C_CONSTRUCTION_CANDIDATES] = {};
    // Tries the candidates from near to far. A failed try discards exactly one, so with fewer
    // tries than candidates one is always left and best is never -1. At equal distance the earlier
    // entry wins.
    for (u16 tries = 0; tries < found; tries++) {
        s32 best = -1;
        u32 bestDistance = 0;
        for (u16 i = 0; i < found; i++) {
            if (discarded[i]) continue;
            const u32 d = L_MAP_Distance(list[i].x, list[i].y, CenterX, CenterY);
            if (best < 0 || d < bestDistance) {
                best = i;
                bestDistance = d;
            }
        }
        const u8 x = list[best].x, y = list[best].y;
        const L_MAPPOS* door = lpMAP->GetMapPos(x, y + 1);
        // The house marking alone is not enough: the tile below it, where the door opens, must
        // have a street or accept a road.
        if (!lpMARKINGPOOL->CanMark(Player, L_MAPPOS_MARKING_HOUSE, x, y, HouseType) ||
            (!(door->Street & 1) && !lpMARKINGPOOL->CanMark(Player, L_MAPPOS_MARKING_ROAD, x, (u8)(y + 1), 0))) {
            discarded[best] = true;
            continue;
        }
        // On a refusal State remains at the search, so the same area is tried again on the next
        // turn.
        if (!lpCOMMANDPOOL->AddNewCommand(Player, L_COMMAND_ADD_MARKING, x, y, L_MAPPOS_MARKING_HOUSE, HouseType))
            return 6;
        State = C_CONSTRUCTION_WAIT_MARKING;
        // Kept for later steps: the street plan starts at the tile below, and removal compares the
        // marking with this position.
        SiteX = x;
        SiteY = y;
        // Roads around the door, where they may go; a refused one is left out.
        s32 from = 0, to = -1, rows = 1;
        // A storehouse or inn gets up to six roads, three across in two rows; a field or vineyard
        // gets up to six in one row. For other types the range 0 to -1 is empty and the loops do
        // nothing.
        if (HouseType == L_HOUSE_TYPE_STOREHOUSE || HouseType == L_HOUSE_TYPE_INN) from = -1, to = 1, rows = 2;
        else if (HouseType == L_HOUSE_TYPE_FIELD) from = -2, to = 3;
        else if (HouseType == L_HOUSE_TYPE_VINEYARD) from = -3, to = 2;
        for (s32 row = 1; row <= rows && from <= to; row++) {
            for (s32 dx = from; dx <= to; dx++) {
                // Signed, so that a column left of the map shows as negative and is refused before
                // it is narrowed to a byte.
                const s32 rx = x + dx, ry = y + row;
                if (lpMAP->CheckValidLongPosition(rx, ry) &&
                    lpMARKINGPOOL->CanMark(Player, L_MAPPOS_MARKING_ROAD, (u8)rx, (u8)ry, 0))
                    lpCOMMANDPOOL->AddNewCommand(Player, L_COMMAND_ADD_MARKING, (u32)rx, (u32)ry, L_MAPPOS_MARKING_ROAD, 0);
            }
        }
        return 0;
    }
    return 2;
}

u32 C_CONSTRUCTION::CheckLine(u8 x, u8 y, u16 width) {
    for (u32 i = 0; i < width; i++) {
        // Tested before the lookup, since a site may reach past the right edge. The row must
        // already be valid.
        if (x + i >= lpMAP->Width) return 0;
        if (!C_CONSTRUCTION_SEARCH_FUNCTION_PTR(lpMAP->GetMapPos(x + (s32)i, y))) return 0;
    }
    return 1;
}

// Collects house positions whose whole site passes the tile test. Rows are taken alternately above
// and below the middle, so a full list favours the centre of the rectangle.
u16 C_CONSTRUCTION::SearchPositionsForHouseMask(bCoord* list, u16 capacity) {
    const L_HOUSE_DESCRIPTION_STRUCT& d = L_HOUSE_DESCRIPTION[HouseType < L_HOUSE_TYPE_COUNT ? HouseType : 0];
    const s32 w = d.SiteWidth, h = d.SiteHeight;
    // A type without a site size has no place to search for.
    if (w == 0 || h == 0 || capacity == 0) return 0;
    const SYS_RECT& r = SearchRect;
    u16 count = 0;
    // With top 28 and bottom 53, up starts at 40 and down at 41.
    s32 up = r.top + (r.bottom - r.top) / 2, down = up + 1;
    auto scanRow = [&](s32 row, bool upRow) {
        s32 run = 0;
        // Set by the first tile that passes the additional test and kept until the run breaks.
        bool extra = false;
        for (s32 i = 0; i < r.right - r.left && count < capacity; i++) {
            const s32 x = upRow ? r.right - 1 - i : r.left + i;
            L_MAPPOS* t = lpMAP->GetMapPos(x, row);
            if (!C_CONSTRUCTION_SEARCH_FUNCTION_PTR(t)) {
                run = 0;
                extra = false;
                continue;
            }
            run++;
            if (!extra && C_CONSTRUCTION_SEARCH_ADDITIONAL_FUNCTION_PTR(t)) extra = true;
            if (run < w || !extra) continue;
            // The upper rows run from right to left, so the current tile is the left end. In the
            // lower rows it is the right end: at x 10 with width 3 the site begins at 8.
            const s32 left = upRow ? x : x - w + 1;
            bool fits = true;
            // The run has proved the top row, so just the remaining rows need the full width
            // tested.
            for (s32 below = row + 1; below < row + h && fits; below++)
                fits = lpMAP->CheckValidLongPosition(left, below) && CheckLine((u8)left, (u8)below, (u16)w);
            if (!fits) continue;
            // Turns the site's top left corner into the position a house marking is placed at,
            // using the offsets of the type's description.
            const s32 cx = left + d.SiteX + d.EntranceDx, cy = row + d.SiteY + d.EntranceDy;
            if (lpMAP->CheckValidLongPosition(cx, cy) &&
                L_MAPCHECK_CanBuildHouseMarking((u8)cx, (u8)cy, HouseType, Player, nullptr))
                list[count++] = {(u8)cx, (u8)cy};
        }
    };
    while ((up >= r.top || down <= r.bottom) && count < capacity) {
        if (up >= r.top) scanRow(up--, true);
        if (down <= r.bottom && count < capacity) scanRow(down++, false);
    }
    return count;
}

// Plans on one turn and compares on a later one, giving the queued markings time to be carried
// out. Returns 4 after planning, 0 when the streets are complete, 2 to give the site up and 7 when
// no own house is near.
u32 C_CONSTRUCTION::WorkOnStreetConstruction() {
    if (State == C_CONSTRUCTION_STREETS) {
        // Roads confirmed before this plan, such as those around the door, must not count towards
        // it.
        StreetsConfirmed = 0;
        StreetsPlanned = C_CONNECT_TryToConnectStreet(Player, SiteX, (u8)(SiteY + 1));
        if (StreetsPlanned == C_CONNECT_NO_HOUSE) return 7;
        if (StreetsPlanned == C_CONNECT_NO_PATH) return 2;
        State = C_CONSTRUCTION_CHECK_STREETS;
        return 4;
    }
    // A plan of 0 markings passes at once, as the door is already joined. If one of five was
    // refused, 4 is below 5 and the site is given up.
    if (StreetsConfirmed >= StreetsPlanned) {
        State = C_CONSTRUCTION_FIELDS;
        return 0;
    }
    return 2;
}

u32 C_CONSTRUCTION::BuildBorderNearPosition(u8 x, u8 y, u8 borderType) {
    // Sized for the larger of the two searches, because one array serves both.
    bCoord found[FIELD_HITS > VINEYARD_HITS ? FIELD_HITS : VINEYARD_HITS];
    const L_CURSOR kept = *lpCURSOR;
    const u16 n = L_MAPCHECK_SearchForObject(borderType == 1 ? L_MAPCHECK_SEARCH_AI_FIELD : L_MAPCHECK_SEARCH_AI_WINEYARD,
                                             x, y, found, Player);
    *lpCURSOR = kept;
    const u8 marking = borderType == 1 ? L_MAPPOS_MARKING_FIELD : L_MAPPOS_MARKING_VINEYARD;
    for (u16 i = 0; i < n; i++) lpCOMMANDPOOL->AddNewCommand(Player, L_COMMAND_ADD_MARKING, found[i].x, found[i].y, marking, 0);
    // Reports whether tiles were found, not whether the queue took the markings.
    return n ? 1 : 0;
}

void C_CONSTRUCTION::SetHouseMarkingResult(u32 success, u16 marking) {
    if (success) {
        MarkingId = marking;
        State = C_CONSTRUCTION_STREETS;
        return;
    }
    // This report has no return value to carry a failure, so the state holds it until the next
    // WorkOnConstruction returns it.
    State = GetNextArea() ? C_CONSTRUCTION_SEARCH : C_CONSTRUCTION_FAILED;
}

// Once a house exists it is removed and the marking is left alone; before that the marking is
// removed.
void C_CONSTRUCTION::RemoveHouseElements() {
    if (HouseId != 0xFFFF) {
        const u16 house = HouseId;
        // Cleared before the house is destroyed, because the destruction can report back to this
        // job.
        HouseId = 0xFFFF;
        // Only its own unfinished site: the record may have been freed and reused.
        const L_HOUSE* h = house < lpHOUSEPOOL->Capacity ? (const L_HOUSE*)lpHOUSEPOOL->GetElementPtr(house) : nullptr;
        if (h && lpHOUSEPOOL->InUse((void*)h) && h->Owner == Player && !h->IsFinished())
            lpHOUSEPOOL->DestroyHouse(house);  // the job is restarted from here
        return;
    }
    if (MarkingId == 0xFFFF) return;
    const u16 marking = MarkingId;
    MarkingId = 0xFFFF;
    if (marking >= lpMARKINGPOOL->Capacity) return;
    const L_MARKING* m = (const L_MARKING*)lpMARKINGPOOL->GetElementPtr(marking);
    // The slot may hold a different marking by now, so player, kind, house type and position must
    // all match before it is removed.
    if (m->Player == Player && m->Type == L_MAPPOS_MARKING_HOUSE && m->HouseType == HouseType && m->x == SiteX &&
        m->y == SiteY)
        lpMARKINGPOOL->RemoveMarking(Player, SiteX, SiteY);
}

// Converts the fields wider than a byte. The same call serves both directions.
void C_CONSTRUCTION::EndianConvert() {
    ZephraEndian::ConvertLongLSB(&State);
    ZephraEndian::ConvertWordLSB(&Steps);
    EndianConvert_SYS_RECT(&SearchRect);
    ZephraEndian::ConvertWordLSB(&StreetsPlanned);
    ZephraEndian::ConvertWordLSB(&StreetsConfirmed);
    ZephraEndian::ConvertWordLSB(&HouseId);
    ZephraEndian::ConvertWordLSB(&MarkingId);
}

// Checks what is later used as an index or steers the state machine, after the byte order is
// converted. SearchRect is left out because a search fills it before using it. An idle job must
// pass the same limits.
u32 C_CONSTRUCTION::IsValid() const {
    const bool state = State == C_CONSTRUCTION_IDLE || State == C_CONSTRUCTION_SEARCH ||
                       State == C_CONSTRUCTION_WAIT_MARKING || (State >= C_CONSTRUCTION_STREETS && State <= C_CONSTRUCTION_FAILED);
    return state && HouseType < L_HOUSE_TYPE_COUNT && Area <= LAST_AREA && RegionAttempt <= LAST_ATTEMPT &&
           (HouseId == 0xFFFF || HouseId < L_HOUSE_POOL::GameCapacity) &&
           (MarkingId == 0xFFFF || MarkingId < L_MARKING_POOL::GameCapacity);
}
