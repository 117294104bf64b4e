/*
 * Rewrites tiles of lpMAP in place and then, where needed, refreshes what is derived from them
 * through L_WHATTOBUILD_Update, UpdateArea and AdjustHeight. The house methods walk a 10 by 10
 * plan around the house position, the street, border and stone methods fit a tile to its straight
 * neighbours, and growth and mining step a tile's pattern or element number. SetBorder and
 * UpdateStone move the shared walker lpCURSOR, so a caller that still needs its place has to save
 * it first; ClearBorder takes a walker of its own.
 */
#include "core/l_mapmodify.h"

#include "core/g_services.h"
#include "core/gfx_bob.h"
#include "core/l_cursor.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_unit.h"
#include "core/l_unit_description.h"
#include "core/l_whattobuild.h"
#include "core/sys_rect.h"
#include "core/x_mapelement.h"
#include "core/x_pattern.h"
#include "framework/zephra-app.h"

L_MAPMODIFY* lpMAPMODIFY = nullptr;

namespace {

// Bit goes into the neighbour mask of SetStreetPattern when the tile at (Dx, Dy) carries a street.
struct STREET_DEFINE {
    s32 Dx, Dy;
    u8 Bit;
};
enum : u8 { WEST = 1, EAST = 2, NORTH = 4, SOUTH = 8 };
const STREET_DEFINE L_MAPMODIFY_STREETS_DEFINES[4] = {{-1, 0, WEST}, {1, 0, EAST}, {0, -1, NORTH}, {0, 1, SOUTH}};

struct BORDER_DEFINE {
    u8 Direction;
    u8 Own;        // this tile's fence towards the neighbour
    u8 Neighbour;  // the neighbour's fence towards this tile
};
const BORDER_DEFINE L_MAPMODIFY_BORDER_DEFINES[4] = {
    {0, L_MAPPOS_FENCE_NORTH, L_MAPPOS_FENCE_SOUTH},
    {2, L_MAPPOS_FENCE_EAST, L_MAPPOS_FENCE_WEST},
    {4, L_MAPPOS_FENCE_SOUTH, L_MAPPOS_FENCE_NORTH},
    {6, L_MAPPOS_FENCE_WEST, L_MAPPOS_FENCE_EAST},
};

// Offsets (x, y) of the tiles whose heights are drawn together when stone is taken: columns x and
// x + 1, rows y - 1 to y + 1.
const s8 L_MAPMODIFY_ADJUSTING_POSITIONS[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, -1}, {1, -1}};

// One row per resource, in the order of eL_MAPPOS_RESOURCE_TYPE. One of six entries is drawn, so a
// repeated pattern is more likely: 157 comes up for two draws in six.
const u8 L_MAPMODIFY_RESOURCE_END_PATTERN[3][6] = {
    {156, 157, 157, 158, 158, 159},
    {160, 161, 162, 163, 164, 164},
    {35, 35, 37, 37, 35, 36},
};

// Repeats are weights here too: elements 157 and 162 each have three chances in eleven. The array
// lengths must match the RandomValue arguments in SetNewTree.
const u8 L_MAPMODIFY_TREE_FIR_GROUP[11] = {149, 149, 153, 153, 157, 157, 157, 162, 162, 162, 167};
const u8 L_MAPMODIFY_TREE_NORMAL_GROUP[12] = {88, 92, 92, 97, 97, 102, 107, 107, 107, 112, 112, 116};
const u8 L_MAPMODIFY_TREE_PRAIRIE_GROUP[4] = {92, 121, 121, 121};

// The four straight neighbours as N, E, S, W with their directions.
const s8 STRAIGHT[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

// Stone patterns are 128..137, two kinds of five stages each; the stage falls by one per
// quarrying, and stages 0 and 5 are the last of their kind.
constexpr u8 STONE = 128;
constexpr u8 STONE_STAGES = 10;
constexpr u8 FIELD_SOWN = 61;
constexpr u8 FIELD_SPROUTING = 59;
constexpr u8 FIELD_GROWN = 60;
constexpr u8 FIELD_PLOUGHED = 62;
constexpr u8 VINEYARD_ELEMENT = 54;
constexpr u8 CROP_ELEMENT = 58;
constexpr u8 FIRST_RUBBLE = 68;

// The cast wraps patterns below STONE to large values (127 becomes 255), so one comparison tests
// both ends of the range.
bool IsStone(const L_MAPPOS* t) { return (u8)(t->Pattern - STONE) < STONE_STAGES; }

// A tile's border type.
u8 BorderType(const L_MAPPOS* t) { return t->Border & 0x0F; }

// Calls f(tile x, tile y) for every cell with the flag of the house type's plan around
// (x, y) that lies in the usable area.
template <typename F>
void ForEachPlanCell(u8 houseType, s32 x, s32 y, u8 flag, F f) {
    if (houseType >= L_HOUSE_TYPE_COUNT) return;
    const L_HOUSE_DESCRIPTION_STRUCT& d = L_HOUSE_DESCRIPTION[houseType];
    // Plan cell [5][5] lies on (x, y), so the plan reaches from x - 5 to x + 4 and likewise in y.
    for (s32 r = 0; r < 10; r++)
        for (s32 c = 0; c < 10; c++)
            if ((d.Plan[r][c] & flag) && lpMAP->CheckValidLongPosition(x - 5 + c, y - 5 + r)) f(x - 5 + c, y - 5 + r);
}

// A walker of its own with the shared walker's bounds.
L_CURSOR OwnWalker(u8 x, u8 y) {
    L_CURSOR walker;
    walker.Construct(lpCURSOR->MaxX + 2, lpCURSOR->MaxY + 2, x, y);
    return walker;
}

}  // namespace

// The order of the cells does not matter: when the later of two adjoining tiles is set, SetBorder
// takes down the fence between them on both sides. Clearing leaves the tiles' Owner as it is.
void L_MAPMODIFY::SetConstructionBorder(u8 houseType, u8 player, u8 x, u8 y, u32 set) {
    ForEachPlanCell(houseType, x, y, L_HOUSE_PLAN_FOOTPRINT, [&](s32 tx, s32 ty) {
        if (set) {
            SetBorder(player, L_MAPPOS_BORDER_CONSTRUCTION, (u8)tx, (u8)ty);
        } else {
            ClearBorder(player, (u8)tx, (u8)ty);
        }
    });
}

void L_MAPMODIFY::ClearHouseBlocks(u8 x, u8 y, u8 houseType) {
    ForEachPlanCell(houseType, x, y, L_HOUSE_PLAN_FOOTPRINT, [](s32 tx, s32 ty) {
        L_MAPPOS* t = lpMAP->GetMapPos(tx, ty);
        t->MapElement = X_MAPELEMENT_NONE;
        t->SetBuilding(0);
        t->Owner = L_MAPPOS_NO_PLAYER;
    });
    SYS_RECT area;
    area.Assign(x - 5, y - 5, 10, 10);
    L_WHATTOBUILD_Update(area);
}

void L_MAPMODIFY::SetHouseRubble(u8 x, u8 y, u8 houseType) {
    if (houseType >= L_HOUSE_TYPE_COUNT) return;
    const L_HOUSE_DESCRIPTION_STRUCT& d = L_HOUSE_DESCRIPTION[houseType];
    // No rubble in the rows up to the first one of two footprint cells or more: the
    // roof's ridge falls behind the house.
    bool wideRowSeen = false;
    // The flag is raised after a row is done, so the first wide row itself stays empty, and so
    // does the first footprint cell of each row. With rows of 1, 3 and 4 cells, only the last
    // three cells of the third row get a rubble element.
    for (s32 r = 0; r < 10; r++) {
        u32 cells = 0;
        for (s32 c = 0; c < 10; c++) {
            const s32 tx = x - 5 + c, ty = y - 5 + r;
            if (!(d.Plan[r][c] & L_HOUSE_PLAN_FOOTPRINT) || !lpMAP->CheckValidLongPosition(tx, ty)) continue;
            L_MAPPOS* t = lpMAP->GetMapPos(tx, ty);
            t->MapElement = X_MAPELEMENT_NONE;
            // Piece 4 or 6: even numbers, so the tests of Street & 1 do not take the rubble for a
            // street.
            t->SetStreet((u8)(4 + 2 * ZephraApp::RandomValue(2)), t->GetTextureDirection());
            if (cells > 0 && wideRowSeen) t->MapElement = (u8)(FIRST_RUBBLE + ZephraApp::RandomValue(6));
            cells++;
        }
        if (cells >= 2) wideRowSeen = true;
    }
    SYS_RECT area;
    area.Assign(x - 6, y - 6, 12, 12);
    L_WHATTOBUILD_Update(area);
    lpMAP->UpdateArea(area, 255);
}

// Cells are tested against the whole map, not the smaller usable area. The mean is rounded down:
// heights 10, 11 and 11 give 32 / 3 = 10.
u8 L_MAPMODIFY::GetAverageHeight(u8 x, u8 y, u8 houseType) {
    if (houseType >= L_HOUSE_TYPE_COUNT) return 0;
    const L_HOUSE_DESCRIPTION_STRUCT& d = L_HOUSE_DESCRIPTION[houseType];
    u32 sum = 0, count = 0;
    for (s32 r = 0; r < 10; r++) {
        for (s32 c = 0; c < 10; c++) {
            const s32 tx = x - 5 + c, ty = y - 5 + r;
            if (!(d.Plan[r][c] & L_HOUSE_PLAN_LEVELLING)) continue;
            if (tx < 0 || ty < 0 || (u32)tx >= lpMAP->Width || (u32)ty >= lpMAP->Height) continue;
            sum += lpMAP->GetMapPos(tx, ty)->Height;
            count++;
        }
    }
    return count ? (u8)(sum / count) : 0;
}

// Collects the neighbouring streets in a mask and chooses piece 1 (straight, dead end or alone), 2
// (corner), 3 (junction of three) or 4 (crossing). With streets to the west and south the mask is
// 9, which gives piece 2, variant 1 and a Street byte of 0x13. Only this tile is changed;
// SetNewStreet refits the neighbours.
void L_MAPMODIFY::SetStreetPattern(u8 x, u8 y, u8 owner) {
    if (!lpMAP->CheckValidPosition(x, y)) return;
    u8 mask = 0;
    u32 count = 0;
    for (const STREET_DEFINE& s : L_MAPMODIFY_STREETS_DEFINES) {
        const s32 nx = x + s.Dx, ny = y + s.Dy;
        if (lpMAP->CheckValidLongPosition(nx, ny) && (lpMAP->GetMapPos(nx, ny)->Street & 1)) {
            mask |= s.Bit;
            count++;
        }
    }
    u8 piece = 1, variant = 0;
    switch (count) {
        case 0: break;
        case 1:
        case 2:
            // Odd variants run west to east and even ones north to south; a single neighbour
            // counts as a straight piece in its direction.
            if (mask == WEST || mask == EAST || mask == (WEST | EAST)) {
                variant = (u8)(1 + 2 * ZephraApp::RandomValue(2));
            } else if (mask == NORTH || mask == SOUTH || mask == (NORTH | SOUTH)) {
                variant = (u8)(2 * ZephraApp::RandomValue(2));
            } else {
                piece = 2;
                variant = mask == (EAST | NORTH) ? 3 : mask == (WEST | NORTH) ? 2 : mask == (WEST | SOUTH) ? 1 : 0;
            }
            break;
        case 3:
            piece = 3;
            // The variant tells which side has no street: 0 west, 1 north, 2 east, 3 south.
            variant = mask == (WEST | EAST | SOUTH) ? 1 : mask == (WEST | EAST | NORTH) ? 3 : mask == (WEST | NORTH | SOUTH) ? 2 : 0;
            break;
        default:
            piece = 4;
            variant = (u8)ZephraApp::RandomValue(4);
            break;
    }
    L_MAPPOS* t = lpMAP->GetMapPos(x, y);
    const u8 border = BorderType(t);
    // A field or vineyard gives way to the street. ClearBorder has to run while the type is still
    // in the tile, because it uses it to find the neighbours that need their fence back. A
    // construction border is kept.
    if (border == L_MAPPOS_BORDER_FIELD || border == L_MAPPOS_BORDER_VINEYARD) {
        t->MapElement = X_MAPELEMENT_NONE;
        ClearBorder(owner, x, y);
        t->SetBorderType(L_MAPPOS_BORDER_NONE);
    }
    // The stored number is 1, 3, 5 or 7; its set bit 0 is what marks the tile as a street
    // everywhere else.
    t->SetStreet((u8)(2 * piece - 1), variant);
    t->Owner = owner;
}

void L_MAPMODIFY::SetNewStreet(u8 x, u8 y, u8 owner) {
    // Mission scripts lay streets next to their storehouses without looking at the edge.
    if (!lpMAP->CheckValidPosition(x, y)) return;
    // The new tile must be a street before the neighbours are fitted, since they look at its
    // Street byte. The loop then repeats all streets of the 3 by 3 area, this one included, and
    // writes owner into each of them.
    SetStreetPattern(x, y, owner);
    SYS_RECT area;
    area.Assign(x - 1, y - 1, 3, 3);
    if (!lpMAP->CheckArea(area)) return;
    for (s32 ty = area.top; ty < area.bottom; ty++)
        for (s32 tx = area.left; tx < area.right; tx++)
            if (lpMAP->GetMapPos(tx, ty)->Street & 1) SetStreetPattern((u8)tx, (u8)ty, owner);
    // Without the first column and row an unclipped area is x to x + 1 and y to y + 1, the tiles
    // whose heights form the corners of the street tile.
    area.left++;
    area.top++;
    lpMAP->AdjustHeight(area);
    L_WHATTOBUILD_Update(area);
}

// The circle's shape comes from a sprite: a tile is seen where the pixel is not 0. A radius of 0
// counts as 1 and one above 16 as 16, so radius 20 uses sprite 435.
void L_MAPMODIFY::CreateCircle(u8 x, u8 y, u16 radius, u8 player) {
    if (player >= 8) return;
    const u16 r = radius == 0 ? 1 : radius > L_MAPMODIFY_LARGEST_CIRCLE ? L_MAPMODIFY_LARGEST_CIRCLE : radius;
    const GFX_BOB* shape = lpGSERVICES->GetIconBob((u16)(L_MAPMODIFY_FIRST_CIRCLE + r));
    if (!shape || !shape->Pixels) return;
    // The sprite's corner is kept apart from box, which CheckArea may cut at the map edge; the
    // pixel index still has to count from the uncut corner.
    const s32 left = x - shape->Width / 2, top = y - shape->Height / 2;
    SYS_RECT box;
    box.Assign(left, top, shape->Width, shape->Height);
    if (!lpMAP->CheckArea(box)) return;
    const u8 bit = (u8)(1 << player);
    for (s32 ty = box.top; ty < box.bottom; ty++) {
        for (s32 tx = box.left; tx < box.right; tx++) {
            L_MAPPOS* t = lpMAP->GetMapPos(tx, ty);
            // Tiles the player has already seen are passed over, so only newly explored ones are
            // marked for redrawing.
            if ((t->Explored & bit) || !shape->Pixels[(ty - top) * shape->Width + (tx - left)]) continue;
            t->Explored |= bit;
            lpMAP->SetChanged((u8)tx, (u8)ty, player);
        }
    }
}

// The sight goes to the given player, who need not be the owner; ClearUpUnit uses the unit's owner
// instead. The house number has to be a valid one.
void L_MAPMODIFY::ClearUpHouse(u16 house, u8 player) {
    const L_HOUSE* h = lpHOUSEPOOL->GetPtr(house);
    CreateCircle(h->x, h->y, h->Desc().SightRadius, player);
}

void L_MAPMODIFY::ClearUpUnit(const L_UNIT* unit) {
    if (unit->Type < L_UNIT_TYPE_COUNT) CreateCircle(unit->x, unit->y, L_UNIT_DESCRIPTION[unit->Type].SightRadius, unit->Owner);
}

// Starts with all four fences and takes down both halves of each one that faces a tile of the same
// player and type. Two fields side by side begin as 0xF1 each; the west one ends as 0xD1 without
// its east fence, the east one as 0x71 without its west fence.
void L_MAPMODIFY::SetBorder(u8 player, u8 type, u8 x, u8 y) {
    L_MAPPOS* t = lpMAP->GetMapPos(x, y);
    t->Border = (u8)(type | 0xF0);
    t->Owner = player;
    lpCURSOR->SetPosition(x, y);
    // A field or vineyard replaces a street on the tile; a construction border leaves ground,
    // element and street alone.
    if (type == L_MAPPOS_BORDER_FIELD) {
        lpMAP->SetTexture(x, y, 0, FIELD_PLOUGHED);
        t->SetTextureDirection(0);
        t->Street = 0;
    } else if (type == L_MAPPOS_BORDER_VINEYARD) {
        t->MapElement = VINEYARD_ELEMENT;
        t->Street = 0;
    }
    for (const BORDER_DEFINE& b : L_MAPMODIFY_BORDER_DEFINES) {
        if (!lpCURSOR->Move(b.Direction)) continue;
        L_MAPPOS* n = lpMAP->GetMapPos(lpCURSOR->x, lpCURSOR->y);
        if (n->Owner == player && BorderType(n) == type) {
            n->Border &= (u8)~b.Neighbour;
            t->Border &= (u8)~b.Own;
        }
        // Each direction is tried from (x, y), so a successful step has to be undone before the
        // next one.
        lpCURSOR->MoveBack(b.Direction);
    }
    SYS_RECT area;
    area.Assign(x - 1, y - 1, 3, 3);
    if (lpMAP->CheckArea(area)) L_WHATTOBUILD_Update(area);
}

// The player is not used: neighbours of the same type get their fence back whoever owns them. The
// fence bits of the tile itself stay, which does no harm because SetBorder writes the whole byte.
// Build flags are not refreshed here.
void L_MAPMODIFY::ClearBorder(u8, u8 x, u8 y) {
    L_MAPPOS* t = lpMAP->GetMapPos(x, y);
    const u8 type = BorderType(t);
    if (type == L_MAPPOS_BORDER_NONE) return;
    t->SetBorderType(L_MAPPOS_BORDER_NONE);
    L_CURSOR walker = OwnWalker(x, y);
    for (const BORDER_DEFINE& b : L_MAPMODIFY_BORDER_DEFINES) {
        if (!walker.Move(b.Direction)) continue;
        L_MAPPOS* n = lpMAP->GetMapPos(walker.x, walker.y);
        if (BorderType(n) == type) n->Border |= b.Neighbour;
        walker.MoveBack(b.Direction);
    }
}

// Takes a stage from the stone and draws the ground around it towards a common height. Pattern 135
// is stage 7: two calls bring it to 133, stage 5, and the third removes the stone.
u32 L_MAPMODIFY::ReduceStoneAmount(u8 x, u8 y) {
    L_MAPPOS* t = lpMAP->GetMapPos(x, y);
    const u8 stage = (u8)(t->Pattern - STONE);
    if (stage >= STONE_STAGES) return 0;
    // The sum is complete before a height changes, so all tiles move towards the same old mean.
    u16 sum = 0;
    u32 count = 0;
    for (const s8* a : L_MAPMODIFY_ADJUSTING_POSITIONS) {
        if (!lpMAP->CheckValidLongPosition(x + a[0], y + a[1])) continue;
        sum = (u16)(sum + lpMAP->GetMapPos(x + a[0], y + a[1])->Height);
        count++;
    }
    for (const s8* a : L_MAPMODIFY_ADJUSTING_POSITIONS) {
        if (!lpMAP->CheckValidLongPosition(x + a[0], y + a[1])) continue;
        L_MAPPOS* n = lpMAP->GetMapPos(x + a[0], y + a[1]);
        // The tile's own height weighs ten times besides its share in the sum. With 40 here and 28
        // on the five others the sum is 180: this tile becomes 580 / 16 = 36 and the others stay
        // at 460 / 16 = 28. The divisor is at least 10.
        n->Height = (u8)((10 * n->Height + sum) / (count + 10));
    }
    if (stage % 5 == 0) {
        // The last stage of its kind: the stone is gone and the edges around it change.
        t->Pattern = 0;
        // The pattern is already 0 at this point, so the neighbours no longer count this tile as
        // stone.
        for (u32 pass = 0; pass < 3; pass++) {
            for (const s8* s : STRAIGHT) {
                if (!lpMAP->CheckValidLongPosition(x + s[0], y + s[1])) continue;
                // UpdateStone moves the shared walker, and the caller's position is put back after
                // each neighbour.
                lpCURSOR->SaveValues();
                UpdateStone((u8)(x + s[0]), (u8)(y + s[1]));
                lpCURSOR->RestoreValues();
            }
            UpdateStone(x, y);
        }
    } else {
        t->Pattern--;
    }
    SYS_RECT below;
    below.Assign(x, y + 1, 2, 3);
    lpMAP->AdjustHeight(below);
    SYS_RECT around;
    around.Assign(x - 2, y - 4, 5, 7);
    if (lpMAP->CheckArea(around)) lpMAP->UpdateArea(around, 255);
    return 1;
}

// Gives a tile beside stone its edge pattern from the number of stones at its straight sides;
// stone itself is left alone. Without a stone beside it the tile becomes pattern 0 whatever it was
// before, so this is for tiles next to quarried stone, not for ground in general.
void L_MAPMODIFY::UpdateStone(u8 x, u8 y) {
    L_MAPPOS* t = lpMAP->GetMapPos(x, y);
    if (IsStone(t)) return;
    lpCURSOR->SetPosition(x, y);
    bool stone[4] = {};
    u32 count = 0;
    for (u8 k = 0; k < 4; k++) {
        // Directions 0, 2, 4 and 6 are the straight ones, so k matches N, E, S, W of the enum
        // below.
        if (!lpCURSOR->Move(2 * k)) continue;
        stone[k] = IsStone(lpMAP->GetMapPos(lpCURSOR->x, lpCURSOR->y));
        lpCURSOR->MoveBack(2 * k);
        if (stone[k]) count++;
    }
    enum { N, E, S, W };
    switch (count) {
        case 0: t->Pattern = 0; return;
        case 1:
            for (u8 k = 0; k < 4; k++)
                if (stone[k]) t->SetTextureDirection(k);
            t->SetPattern(139);
            return;
        case 2:
            if (stone[N] && stone[S]) {
                t->SetPattern(140);
                t->SetTextureDirection(0);
            } else if (stone[E] && stone[W]) {
                t->SetPattern(140);
                t->SetTextureDirection(1);
            } else {
                t->SetPattern(138);
                // Stones at north and east give 0, east and south 1, south and west 2, west and
                // north 3.
                t->SetTextureDirection(stone[N] && stone[W] ? 3 : stone[N] ? 0 : stone[E] ? 1 : 2);
            }
            return;
        case 3:
            // With three stones the direction is that of the open side, while a single stone gives
            // its own side.
            for (u8 k = 0; k < 4; k++)
                if (!stone[k]) t->SetTextureDirection(k);
            t->SetPattern(141);
            return;
        default: return;
    }
}

// Picks the richest tile of the rectangle and lowers it by one; among equal amounts the last one
// in reading order wins. Amount 0 still holds one unit, so a tile of amount 3 gives four before it
// takes an end pattern.
u32 L_MAPMODIFY::ReduceResource(u8 resource, s32 x, s32 y, u8 w, u8 h) {
    if (resource > L_MAPPOS_RESOURCE_COAL) return 0;
    const u8 base = (u8)(144 + 4 * resource);
    SYS_RECT area;
    area.Assign(x, y, w, h);
    if (!lpMAP->CheckArea(area)) return 0;
    L_MAPPOS* best = nullptr;
    s32 bestX = 0, bestY = 0;
    u8 bestAmount = 0;
    for (s32 ty = area.top; ty < area.bottom; ty++) {
        for (s32 tx = area.left; tx < area.right; tx++) {
            L_MAPPOS* t = lpMAP->GetMapPos(tx, ty);
            const u8 amount = (u8)(t->Pattern - base);
            if (amount > 3 || amount < bestAmount) continue;
            // The distance from the nearer edge: the outer rings keep their last units.
            s32 dy = ty > y ? ty - y : y - ty;
            // Mirrors the far side onto the near one: for a height of 6 the rows count 0, 1, 2, 3,
            // 1, 0. Tiles at distance 0 are taken down to amount 1 and those at distance 1 down to
            // 0.
            if (dy > h - 3) dy = h - 1 - dy;
            s32 dx = tx > x ? tx - x : x - tx;
            if (dx > w - 3) dx = w - 1 - dx;
            if ((dx == 0 || dy == 0) && amount < 2) continue;
            if ((dx == 1 || dy == 1) && amount < 1) continue;
            best = t;
            bestX = tx;
            bestY = ty;
            bestAmount = amount;
        }
    }
    if (!best) return 0;
    if (bestAmount == 0) {
        best->Pattern = L_MAPMODIFY_RESOURCE_END_PATTERN[resource][ZephraApp::RandomValue(6)];
    } else {
        best->Pattern--;
    }
    SYS_RECT around;
    around.Assign(bestX - 2, bestY - 2, 5, 5);
    if (lpMAP->CheckArea(around)) lpMAP->UpdateArea(around, 255);
    return 1;
}

void L_MAPMODIFY::Grow(L_MAPPOS* t, s32 x, s32 y) {
    // A growing element is below 254; the number after it may index nothing, which ends
    // the chain as an element without a picture does.
    const X_MAPELEMENT_STRUCT* next = X_MAPELEMENT_Get((u8)(t->MapElement + 1));
    if (next && next->Animation.Sprite[0] != 0xFFFF) {
        t->MapElement++;
        return;
    }
    t->MapElement = X_MAPELEMENT_NONE;
    // Only the removal frees the tile, so only then are the build flags around it worked out
    // again; a normal growth step returns before this.
    SYS_RECT area;
    area.Assign(x - 1, y - 1, 3, 3);
    L_WHATTOBUILD_Update(area);
}

// Rows beyond the map do nothing, so with n counting up a row's turn comes every 176 calls on a
// map of any height.
void L_MAPMODIFY::CheckForGrowing(u32 n) {
    const u32 row = n % 176;
    if (row > lpMAP->Height - 1) return;
    // One divisor for the whole row thins out the growth by the tile's Light: a tile of 16 grows
    // when d is 1 or 2 but not when it is 3.
    const u32 d = 1 + ZephraApp::RandomValue(3);
    for (u32 x = 0; x < lpMAP->Width; x++) {
        L_MAPPOS* t = lpMAP->GetMapPos(x, row);
        const X_MAPELEMENT_STRUCT* e = X_MAPELEMENT_Get(t->MapElement);
        // A field moves one step per visit, from 61 to 59 to 60. On 60 a crop element is set and
        // then grown; when its chain ends the pattern stays 60, so the next visit starts a new
        // crop.
        switch (t->Pattern) {
            case FIELD_SOWN: lpMAP->SetTexture((u8)x, (u8)row, 0, FIELD_SPROUTING); break;
            case FIELD_SPROUTING: lpMAP->SetTexture((u8)x, (u8)row, 0, FIELD_GROWN); break;
            case FIELD_GROWN:
                if (t->Street & 1) break;
                if (t->MapElement == X_MAPELEMENT_NONE || (e && e->Plantable)) {
                    t->MapElement = CROP_ELEMENT;
                    t->SetMapElementRandom((u8)ZephraApp::RandomValue(3));
                } else if (e && e->Growing) {
                    Grow(t, x, row);
                }
                break;
            default:
                if (e && e->Growing && t->Light % d == 0) Grow(t, x, row);
                break;
        }
    }
}

// The kind of ground chooses the group of trees: 2 takes the firs, 0 and 3 the normal ones, any
// other the prairie group. A refused tile is unchanged.
u32 L_MAPMODIFY::SetNewTree(u8 x, u8 y) {
    L_MAPPOS* t = lpMAP->GetMapPos(x, y);
    if (!t->CanPlantTree()) return 0;
    switch (X_PATTERN_GetDescription(t->Pattern).Kind) {
        case 2: t->MapElement = L_MAPMODIFY_TREE_FIR_GROUP[ZephraApp::RandomValue(11)]; break;
        case 0:
        case 3: t->MapElement = L_MAPMODIFY_TREE_NORMAL_GROUP[ZephraApp::RandomValue(12)]; break;
        default: t->MapElement = L_MAPMODIFY_TREE_PRAIRIE_GROUP[ZephraApp::RandomValue(4)]; break;
    }
    return 1;
}
