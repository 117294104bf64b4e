/*
 * Answers questions about the tiles around a position: where the nearest suitable tiles are,
 * whether a house fits, and which units stand in a field of view. The object search walks growing
 * rings and puts each tile to a predicate from a table; the predicates take no arguments and read
 * the tile, its position and the player from shared globals. It also keeps its ring corner in
 * lpCURSOR, so a predicate that moves the cursor must put it back. The house test lays a 10 x 10
 * plan over the map, and the two view searches scan the pixels of a sprite used as a mask.
 */
#include "core/l_mapcheck.h"

#include <cstring>

#include "core/g_services.h"
#include "core/gfx_bob.h"
#include "core/global_game_data.h"
#include "core/l_cursor.h"
#include "core/l_house_description.h"
#include "core/l_map.h"
#include "core/l_unit_pool.h"

// The context of the predicates. Check sets the tile and its position before each call,
// SearchForObject sets the player once per search; a predicate called directly needs them set
// first.
L_MAPPOS* L_MAPCHECK_MapPos = nullptr;
u8 L_MAPCHECK_CurrX = 0;
u8 L_MAPCHECK_CurrY = 0;
u8 L_MAPCHECK_Player = 0;

namespace {

bool Walkable(const L_MAPPOS* t) { return t->BuildFlags & L_MAPPOS_BUILD_WALKABLE; }
bool Street(const L_MAPPOS* t) { return t->Street & 1; }
bool NoUnit(const L_MAPPOS* t) { return t->Unit == L_MAPPOS_NO_OBJECT; }
u8 BorderType(const L_MAPPOS* t) { return t->Border & 0x0F; }

// Sets the tile context and asks the predicate.
u32 Check(u32 (*check)(), s32 x, s32 y) {
    L_MAPCHECK_MapPos = lpMAP->GetMapPos(x, y);
    L_MAPCHECK_CurrX = (u8)x;
    L_MAPCHECK_CurrY = (u8)y;
    return check();
}

}  // namespace

// Indexed by the search kind, so the order of the rows matters. Rings are counted from 1, so a
// RingCount of 20 searches 19 rings, and a HitLimit of 0 ends the search at the first hit.
const L_MAPCHECK_SEARCH_DEFINE L_MAPCHECK_SEARCH_DEFINES[L_MAPCHECK_SEARCH_KINDS] = {
    {L_MAPCHECK_CheckForWalk, 20, 0},          {L_MAPCHECK_CheckForTree, 11, 6},
    {L_MAPCHECK_CheckForTreePlanting, 10, 4},  {L_MAPCHECK_CheckForGrain, 8, 3},
    {L_MAPCHECK_CheckForWine, 8, 4},           {L_MAPCHECK_CheckForCrusher, 14, 6},
    {L_MAPCHECK_CheckForAIField, 8, 20},       {L_MAPCHECK_CheckForAIWineyard, 8, 15},
    {L_MAPCHECK_CheckForAIFences, 12, 14},
};

u32 L_MAPCHECK_CheckForWalk() { return Walkable(L_MAPCHECK_MapPos) && NoUnit(L_MAPCHECK_MapPos); }

u32 L_MAPCHECK_CheckForTree() {
    const L_MAPPOS* t = L_MAPCHECK_MapPos;
    return t->IsValidTreeToLumber() && Walkable(t) && NoUnit(t);
}

u32 L_MAPCHECK_CheckForTreePlanting() {
    const L_MAPPOS* t = L_MAPCHECK_MapPos;
    if (!t->CanPlantTree() || Street(t)) return 0;
    u32 x = L_MAPCHECK_CurrX;
    u32 y = L_MAPCHECK_CurrY;
    // Edge tiles are refused, so all eight neighbours looked at below lie on the map.
    if (x == 0 || y == 0 || x == lpMAP->Width - 1 || y == lpMAP->Height - 1) return 0;
    // The ring search keeps its corner in the shared walker.
    L_CURSOR* walker = lpCURSOR;
    walker->SaveValues();
    walker->SetPosition(x, y);
    u32 ok = 1;
    for (s32 d = 0; d < 8 && ok; d++) {
        if (!walker->Move(d)) continue;
        const L_MAPPOS* n = lpMAP->GetMapPos(walker->x, walker->y);
        // A tree on any of the eight sides forbids planting; buildings, streets and borders count
        // only on the four sides named below.
        if (n->IsAnyTree()) ok = 0;
        // Trees grow over the tiles to their north and west.
        if ((d == 0 || d == 1 || d == 6 || d == 7) && (n->IsBuilding() || Street(n) || BorderType(n))) ok = 0;
        walker->MoveBack(d);
    }
    walker->RestoreValues();
    return ok;
}

u32 L_MAPCHECK_CheckForGrain() {
    const L_MAPPOS* t = L_MAPCHECK_MapPos;
    // Unlike the walk and tree checks, this one does not ask for a tile free of units; the same
    // goes for wine.
    if (BorderType(t) != L_MAPPOS_BORDER_FIELD || t->Owner != L_MAPCHECK_Player || !Walkable(t)) return 0;
    return t->MapElement == 59 || ((t->Pattern == 62 || t->Pattern == 63) && !Street(t));
}

u32 L_MAPCHECK_CheckForWine() {
    const L_MAPPOS* t = L_MAPCHECK_MapPos;
    return Walkable(t) && t->Owner == L_MAPCHECK_Player && t->MapElement == 57;
}

u32 L_MAPCHECK_CheckForCrusher() {
    const L_MAPPOS* t = L_MAPCHECK_MapPos;
    // The hit is the free tile to stand on, with the stone on the tile directly north of it. Row 0
    // has no such tile, and asking for it would break the map's invariant.
    if (!Walkable(t) || !NoUnit(t) || L_MAPCHECK_CurrY == 0) return 0;
    return C_REGION_CheckForStone(lpMAP->GetMapPos(L_MAPCHECK_CurrX, L_MAPCHECK_CurrY - 1));
}

u32 L_MAPCHECK_CheckForAIField() {
    const L_MAPPOS* t = L_MAPCHECK_MapPos;
    // Only a player slot has markings.
    return L_MAPCHECK_Player < GLOBAL_PLAYER_COUNT && (t->BuildFlags & L_MAPPOS_BUILD_FIELD) &&
           t->GetMarking(L_MAPCHECK_Player) == L_MAPPOS_MARKING_NONE;
}

// Wineyards and fences share the field test; their searches differ only in the ring count and hit
// limit of the table.
u32 L_MAPCHECK_CheckForAIWineyard() { return L_MAPCHECK_CheckForAIField(); }

u32 L_MAPCHECK_CheckForAIFences() { return L_MAPCHECK_CheckForAIField(); }

// Fills out with the hits, nearer rings first and within a ring north, south, west, east, and
// returns their number. The start tile itself is not tested. The search ends when the hits exceed
// the limit, so out needs room for HitLimit + 1 entries. The shared cursor is left at the last
// ring's corner.
u16 L_MAPCHECK_SearchForObject(u8 kind, u8 x, u8 y, bCoord* out, u8 player) {
    if (kind >= L_MAPCHECK_SEARCH_KINDS) return 0;
    const L_MAPCHECK_SEARCH_DEFINE& define = L_MAPCHECK_SEARCH_DEFINES[kind];
    L_MAPCHECK_Player = player;
    L_CURSOR* walker = lpCURSOR;
    walker->SetPosition(x, y);
    const s32 lastX = (s32)lpMAP->Width - 1;
    const s32 lastY = (s32)lpMAP->Height - 1;
    s32 w = 1, h = 1;
    u32 north = 1, west = 1, east = 1, south = 1;
    u16 hits = 0;
    // True once the hits exceed the limit.
    auto test = [&](s32 tx, s32 ty) -> bool {
        if (!Check(define.Check, tx, ty)) return false;
        out[hits].x = (u8)tx;
        out[hits].y = (u8)ty;
        return ++hits > define.HitLimit;
    };
    for (u32 ring = 1; ring < define.RingCount; ring++) {
        // A side that has reached the map's edge stays 0 for the rest of the search, while the
        // other sides keep growing.
        if (north) north = walker->Move(0);
        if (west) west = walker->Move(6);
        // The cursor may already have moved west, so that step is added back. From x = 10 in ring
        // 1 the cursor is at 9, and 9 + 1 + 1 = 11 is the new east column.
        if (east) east = walker->x + w + (s32)west <= lastX;
        if (south) south = walker->y + h + (s32)north <= lastY;
        s32 oldH = h;
        h += (s32)(north + south);
        w += (s32)(west + east);
        const s32 left = walker->x;
        const s32 top = walker->y;
        if (north) {
            for (s32 i = 0; i < w; i++) {
                if (test(left + i, top)) return hits;
            }
        }
        if (south) {
            for (s32 i = 0; i < w; i++) {
                if (test(left + i, top + h - 1)) return hits;
            }
        }
        if (west) {
            // The north and south rows include the corners, so the side columns cover only the old
            // height and no tile is reported twice. A full first ring tests 3 + 3 + 1 + 1 = 8
            // tiles.
            for (s32 i = 0; i < oldH; i++) {
                if (test(left, top + (s32)north + i)) return hits;
            }
        }
        if (east) {
            for (s32 i = 0; i < oldH; i++) {
                if (test(left + w - 1, top + (s32)north + i)) return hits;
            }
        }
    }
    return hits;
}

u32 L_MAPCHECK_CanBuildHouseMarking(u8 x, u8 y, u8 type, u8 player, u8* grid) {
    // The type comes from commands and mission scripts.
    if (type >= L_HOUSE_TYPE_COUNT || player >= GLOBAL_PLAYER_COUNT) return 0;
    const L_HOUSE_DESCRIPTION_STRUCT& d = L_HOUSE_DESCRIPTION[type];
    L_MAP* map = lpMAP;
    const bool mine = type == L_HOUSE_TYPE_IRONMINE || type == L_HOUSE_TYPE_GOLDMINE;
    u32 result = 1;
    // The grid takes 100 bytes. A 5 remains where the plan asks nothing, where the tile is off the
    // usable map and where a surrounding tile is in order.
    if (grid) std::memset(grid, 5, 100);
    for (s32 r = 0; r < 10; r++) {
        for (s32 c = 0; c < 10; c++) {
            const u8 plan = d.Plan[r][c];
            // Plan column 5 + EntranceDx falls on x, and the row likewise on y, so (x, y) is the
            // entrance. Near the edge the sum goes negative (x = 2, EntranceDx = 0, c = 0 gives
            // -3), hence the signed position.
            const s32 tx = x - 5 - d.EntranceDx + c;
            const s32 ty = y - 5 - d.EntranceDy + r;
            u8* cell = grid ? &grid[r * 10 + c] : nullptr;
            if (!(plan & (L_HOUSE_PLAN_REPLACEABLE | L_HOUSE_PLAN_FOOTPRINT | L_HOUSE_PLAN_SURROUNDING))) continue;
            if (!map->CheckValidLongPosition(tx, ty)) {
                // A failure does not end the loops, because the grid has to show the state of the
                // remaining cells too.
                result = 0;
                continue;
            }
            const L_MAPPOS* t = map->GetMapPos(tx, ty);
            if ((plan & L_HOUSE_PLAN_REPLACEABLE) && t->HasFixedElement()) {
                result = 0;
                if (cell) *cell = 1;
                continue;
            }
            if (plan & L_HOUSE_PLAN_FOOTPRINT) {
                bool ok = ((t->Explored >> player) & 1) && !t->IsBuilding() &&
                          t->GetMarking(player) == L_MAPPOS_MARKING_NONE && BorderType(t) == L_MAPPOS_BORDER_NONE;
                // Mines need their own range of patterns at texture direction 0 on walkable
                // ground, in place of the house build flag the other types need.
                if (type == L_HOUSE_TYPE_IRONMINE) {
                    ok = ok && t->Pattern >= 166 && t->Pattern <= 170 && t->GetTextureDirection() == 0 && Walkable(t);
                } else if (type == L_HOUSE_TYPE_GOLDMINE) {
                    ok = ok && t->Pattern >= 171 && t->Pattern <= 175 && t->GetTextureDirection() == 0 && Walkable(t);
                } else {
                    ok = ok && (t->BuildFlags & L_MAPPOS_BUILD_HOUSE);
                }
                if (!ok) result = 0;
                if (cell) {
                    // The entrance gets 3 or 2, another footprint cell 0 when it fits, or 4 for a
                    // mine and 1 for other houses when it does not.
                    if (tx == x && ty == y) *cell = ok ? 3 : 2;
                    else *cell = ok ? 0 : mine ? 4 : 1;
                }
            } else if (plan & L_HOUSE_PLAN_SURROUNDING) {
                // Looser than the footprint: the player's other markings and finished borders may
                // adjoin the house, but not a building, a house marking or a construction border.
                bool ok = !t->IsBuilding() && t->GetMarking(player) != L_MAPPOS_MARKING_HOUSE &&
                          BorderType(t) != L_MAPPOS_BORDER_CONSTRUCTION;
                if (!ok) {
                    result = 0;
                    if (cell) *cell = 1;
                }
            }
        }
    }
    return result;
}

namespace {

// The part of a view shape's box that lies on the map, and the shape's pixel of a tile.
struct VIEW_BOX {
    const GFX_BOB* Shape = nullptr;
    // Left and Top keep the unclipped corner, which Inside needs to find the right pixel after
    // Clipped has been cut at the map's edge.
    s32 Left = 0;
    s32 Top = 0;
    SYS_RECT Clipped{};

    // 0 for an empty box: an unknown direction, a missing sprite or a box off the map.
    u32 Place(u16 firstId, u8 x, u8 y, u8 d) {
        // The tables below have nine entries, and the sprites of the directions follow one another
        // from firstId.
        if (d > 8) return 0;
        Shape = lpGSERVICES->GetIconBob((u16)(firstId + d));
        if (!Shape || !Shape->Pixels) return 0;
        const s32 w = Shape->Width;
        const s32 h = Shape->Height;
        // Halves of the shape's width and height by which the box lies west and north of
        // the position: a shape looks away from the viewer in its direction.
        static const s32 WEST[9] = {1, 0, 0, 0, 1, 2, 2, 2, 1};
        static const s32 NORTH[9] = {2, 2, 1, 0, 0, 0, 1, 2, 1};
        // Multiplied before halving, so a factor of 2 gives the full size: for a width of 11, 2 *
        // 11 / 2 = 11. In direction 0 a shape 11 wide and 9 high starts at x - 5 and y - 9 and
        // ends in the row above the position.
        Left = x - WEST[d] * w / 2;
        Top = y - NORTH[d] * h / 2;
        Clipped.Assign(Left, Top, w, h);
        return lpMAP->CheckArea(Clipped);
    }

    // Valid only after Place succeeded and for tiles within Clipped; others would index outside
    // the pixels.
    bool Inside(s32 tx, s32 ty) const { return Shape->Pixels[(ty - Top) * Shape->Width + (tx - Left)] != 0; }
};

}  // namespace

// Returns the first match row by row from the top, not the nearest one, or 0xFFFF for none.
u16 L_MAPCHECK_SearchEnemy(u8 x, u8 y, u8 d, u8 player) {
    if (player >= GLOBAL_PLAYER_COUNT) return 0xFFFF;
    VIEW_BOX box;
    if (!box.Place(50, x, y, d)) return 0xFFFF;
    const GLOBAL_PLAYER_DATA_STRUCT& searcher = GLOBAL_GAME_DATA.Player[player];
    for (s32 ty = box.Clipped.top; ty < box.Clipped.bottom; ty++) {
        for (s32 tx = box.Clipped.left; tx < box.Clipped.right; tx++) {
            u16 unit = lpMAP->GetMapPos(tx, ty)->Unit;
            if (unit == L_MAPPOS_NO_OBJECT || !box.Inside(tx, ty)) continue;
            // The searcher's own alliance entry decides; the other side's view of the searcher is
            // not asked.
            u8 owner = lpUNITPOOL->GetPtr(unit)->Owner;
            // Slots 6 and 7 are the animals.
            if (owner < 6 && owner != player && searcher.Alliance[owner] == 0) return unit;
        }
    }
    return 0xFFFF;
}

u16 L_MAPCHECK_SearchEnemiesForArcher(u8 x, u8 y, u8 d, u16* out, u16 max, u8 player) {
    VIEW_BOX box;
    // The count is compared only after an entry is stored, so a max of 0 has to leave here or one
    // unit would be written.
    if (max == 0 || !box.Place(411, x, y, d)) return 0;
    u16 count = 0;
    for (s32 ty = box.Clipped.top; ty < box.Clipped.bottom; ty++) {
        for (s32 tx = box.Clipped.left; tx < box.Clipped.right; tx++) {
            u16 unit = lpMAP->GetMapPos(tx, ty)->Unit;
            if (unit == L_MAPPOS_NO_OBJECT || !box.Inside(tx, ty)) continue;
            // Only the searcher's own units are skipped; alliances are not consulted, so allied
            // units and animals are listed too.
            if (lpUNITPOOL->GetPtr(unit)->Owner == player) continue;
            out[count++] = unit;
            if (count == max) return count;
        }
    }
    return count;
}
