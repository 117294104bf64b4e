/*
 * Draws the map's objects over the landscape, with tile sprites raised by the height of the
 * ground. Draw takes the player, chosen group and tick for the frame, narrows the screen to the
 * landscape's part and then paints from back to front: markings and borders, then row by row
 * houses, map elements and units, then missiles, and last the placement cursor. Tiles the viewing
 * player has not explored are left out of the tile passes. Construct loads the three sprite files
 * and Destruct deletes them; interface icons come from lpGSERVICES.
 */
#include "display/x_bobdisplay.h"

#include <algorithm>
#include <iterator>

#include "core/bob_resource.h"
#include "core/g_services.h"
#include "core/gfx_bob.h"
#include "core/global_game_data.h"
#include "core/l_house_description.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_mapcursor.h"
#include "core/l_marking_pool.h"
#include "core/l_unit.h"
#include "core/l_unit_description.h"
#include "core/l_unit_pool.h"
#include "core/l_missile_pool.h"
#include "core/x_mapelement.h"
#include "display/gfx_view.h"

X_BOBDISPLAY* lpBOBDISPLAY = nullptr;

namespace {

constexpr s32 FIELD = 40;
constexpr s32 MARGIN = 4;
// Interface sprites: marking strips (103 + k, 115 + k), field-border strips (459 + t,
// 463 + t), the placement outline and marks.
constexpr u16 ICON_MARKING_H = 103;
constexpr u16 ICON_MARKING_V = 115;
constexpr u16 ICON_BORDER_H = 459;
constexpr u16 ICON_BORDER_V = 463;
constexpr u16 ICON_OUTLINE_H = 476;
constexpr u16 ICON_OUTLINE_V = 477;
constexpr u16 ICON_REFUSED = 478;
// The preview's marks for the cell codes 1 to 4; codes 2 and 3 are the position's.
constexpr u16 ICON_CELL_CODE[5] = {0, 478, 481, 480, 479};
constexpr u8 CELL_BLOCKED_POSITION = 2, CELL_GOOD_POSITION = 3;
constexpr u8 LAST_MARKING = 5;
constexpr u8 LAST_BORDER = 3;
constexpr u8 HANDLER_MARKING_MODE = 1;
// Map elements of the vineyard stages draw their flat halves once.
constexpr u8 FIRST_VINEYARD_ELEMENT = 54;
constexpr u8 LAST_VINEYARD_ELEMENT = 57;

enum SIDE : u32 { NORTH = 1, EAST = 2, SOUTH = 4, WEST = 8 };

// Null off the map or without one. Draw and the house preview rely on this, since their loops may
// step past the map's edges.
L_MAPPOS* TileAt(s32 x, s32 y) {
    if (!lpMAP || x < 0 || y < 0 || (u32)x >= lpMAP->Width || (u32)y >= lpMAP->Height) return nullptr;
    return lpMAP->Tiles + (u32)y * lpMAP->Width + (u32)x;
}

// The height at a tile, the map's edge standing in for what lies past it.
s32 H(s32 x, s32 y) {
    if (!lpMAP || !lpMAP->Width || !lpMAP->Height) return 0;
    // Callers ask for the corners at x + 1 and y + 1, so the last column and row need the clamp:
    // on a map 64 wide, tile 63 asks for column 64 and gets the height of 63.
    x = std::clamp<s32>(x, 0, (s32)lpMAP->Width - 1);
    y = std::clamp<s32>(y, 0, (s32)lpMAP->Height - 1);
    return lpMAP->Tiles[(u32)y * lpMAP->Width + (u32)x].Height;
}

}  // namespace

const u8 X_BOBDISPLAY_UNIT_WAITING_FRAMES[8] = {3, 2, 2, 1, 6, 7, 6, 6};
const u16 X_BOBDISPLAY_WARE_BOB_START[2] = {259, 266};
const s32 X_BOBDISPLAY_EATING_POSITIONS[6][2] = {{0, 0}, {-21, -2}, {21, 2}, {0, 0}, {-19, -3}, {20, 2}};

// Deletes nothing and only drops the pointers. Once sprite files are loaded, go through Destruct,
// which frees them before it comes here.
void X_BOBDISPLAY::Clear() {
    View = {};
    CutOff = Width = Height = CutOffHeight = 0;
    for (u32 p = 0; p < 8; p++) PlayerRemap[p] = CycleRemap[p][0] = CycleRemap[p][1] = nullptr;
    Trees = Units = Houses = nullptr;
    ViewingPlayer = 0;
    ChosenGroup = 0xFFFF;
    AnimationCounter = 0;
}

void X_BOBDISPLAY::Construct(const SYS_RECT& view) {
    // Must come before View is stored, because Destruct ends in Clear, which empties it.
    Destruct();
    View = view;
    Width = (u32)view.Width();
    Height = (u32)view.Height();
    Trees = new BOB_RESOURCE("data/gfx/res/trees.rx");
    Units = new BOB_RESOURCE("data/gfx/res/units.rx");
    Houses = new BOB_RESOURCE("data/gfx/res/houses.rx");
}

void X_BOBDISPLAY::Destruct() {
    delete Trees;
    delete Units;
    delete Houses;
    Clear();
}

void X_BOBDISPLAY::SetCutOff(u32 on, u32 height) {
    CutOff = on;
    // Switching off leaves the last height in place; Draw does not read it then.
    if (on) CutOffHeight = height;
}

X_BOBDISPLAY_AREA X_BOBDISPLAY::GetArea(u32 x, u32 y) const {
    const s32 mapW = lpMAP ? (s32)lpMAP->Width : 0, mapH = lpMAP ? (s32)lpMAP->Height : 0;
    const s32 sx = (s32)x, sy = (s32)y, w = (s32)Width, h = (s32)Height;
    X_BOBDISPLAY_AREA a;
    // At y = 3 this gives 2 extra rows and a first row of 1; row 0 is reached only when the view
    // itself starts there.
    a.ExtraAbove = sy > 1 ? std::min(MARGIN, sy - 1) : 0;
    a.FirstRow = sy - a.ExtraAbove;
    // More rows are added below than above, because high ground lifts things from there into view.
    // The map's last row is left out: with 64 rows, y = 50 and Height 12, the area is rows 46 to
    // 62.
    a.Rows = a.ExtraAbove + (sy < mapH - 1 ? std::min(h + 5, mapH - 1 - sy) : 0);
    a.ExtraLeft = sx > 1 ? std::min(MARGIN, sx - 1) : 0;
    // With x = 10, Width 16 and a map 64 wide there are 4 extra columns on either side, so the
    // area is columns 6 to 29.
    const s32 right = sx + w < mapW - 2 ? std::min(MARGIN, mapW - 2 - (sx + w)) : 0;
    a.FirstColumn = sx - a.ExtraLeft;
    a.Columns = a.ExtraLeft + w + right;
    return a;
}

// Frames wrap round, so 20 in an animation of 6 shows frame 2. The count is capped at the array's
// size, and an empty animation gives 0xFFFF, which callers take as no sprite.
u16 X_BOBDISPLAY::Frame(const X_ANIMATION& a, u32 frame) {
    const u32 count = std::min<u32>(a.FrameCount, X_ANIMATION_MAX_FRAMES);
    return count ? a.Sprite[frame % count] : 0xFFFF;
}

void X_BOBDISPLAY::PutAnimation(GFX_VIEW* view, BOB_RESOURCE* sprites, const X_ANIMATION& a, u32 frame, s32 x,
                                s32 y, const u8* remap) {
    const u16 sprite = Frame(a, frame);
    if (sprite == 0xFFFF || !sprites) return;
    if (const GFX_BOB* b = sprites->GetBob(sprite)) b->Put(view, x + a.OffsetX, y + a.OffsetY, remap);
}

u16 X_BOBDISPLAY::MapElementSprite(const L_MAPPOS& tile) const {
    const X_MAPELEMENT_STRUCT* e = X_MAPELEMENT_Get(tile.MapElement);
    if (!e) return 0xFFFF;
    // The variant bits, moved down by 2, are added to the frame, so that equal elements with
    // different variants need not move in step.
    return Frame(e->Animation, (u16)(Phase() + ((tile.Bits & L_MAPPOS_BITS_ELEMENT_VARIANT) >> 2)));
}

void X_BOBDISPLAY::Draw(GFX_VIEW* screen, u32 x, u32 y) {
    if (!screen || !lpMAP || !lpMAP->Tiles) return;
    // Masked to 0..7 so that it fits the one-byte explored mask below.
    ViewingPlayer = GLOBAL_GAME_DATA.ThisPlayer & 7;
    ChosenGroup = lpGSERVICES->GetChoosedGroup();
    AnimationCounter = GLOBAL_GAME_DATA.Tick;
    // The layer draws into the landscape's part of the screen only.
    const s32 left = std::clamp<s32>(View.left, 0, screen->Width), top = std::clamp<s32>(View.top, 0, screen->Height);
    const u32 high = CutOff ? std::min(CutOffHeight, Height * FIELD) : Height * FIELD;
    // A window into the screen's own memory: it starts at the landscape's corner but keeps the
    // screen's bytes per row. All coordinates below count from that corner.
    GFX_VIEW view = {(u16)std::min<s32>((s32)Width * FIELD, screen->Width - left),
                     (u16)std::min<s32>((s32)high, screen->Height - top), screen->BytesPerRow, screen->At(left, top)};
    if (!view.Width || !view.Height) return;
    const X_BOBDISPLAY_AREA a = GetArea(x, y);
    const u8 bit = (u8)(1u << ViewingPlayer);
    auto explored = [&](s32 tx, s32 ty) -> L_MAPPOS* {
        L_MAPPOS* t = TileAt(tx, ty);
        return t && (t->Explored & bit) ? t : nullptr;
    };
    // Markings get a pass of their own over the whole area. Drawn inside the row loop, the strips
    // of a lower row would cover houses and units already drawn above it.
    for (s32 j = 0; j < a.Rows; j++) {
        const s32 ty = a.FirstRow + j, py = (j - a.ExtraAbove) * FIELD;
        for (s32 i = a.Columns - 1; i >= 0; i--) {
            const s32 tx = a.FirstColumn + i;
            if (explored(tx, ty)) DrawMarkings(&view, (u8)tx, (u8)ty, (i - a.ExtraLeft) * FIELD, py);
        }
    }
    // Rows go from top to bottom, so that nearer objects cover farther ones; within a row the left
    // tile is drawn after its right neighbour.
    for (s32 j = 0; j < a.Rows; j++) {
        const s32 ty = a.FirstRow + j, py = (j - a.ExtraAbove) * FIELD;
        for (s32 i = a.Columns - 1; i >= 0; i--) {
            const s32 tx = a.FirstColumn + i, px = (i - a.ExtraLeft) * FIELD;
            const L_MAPPOS* t = explored(tx, ty);
            if (!t) continue;
            const s32 h = t->Height;
            if (t->House != L_MAPPOS_NO_OBJECT) DrawBuilding(&view, px, py - h, t->House);
            const X_MAPELEMENT_STRUCT* e = X_MAPELEMENT_Get(t->MapElement);
            if (!e) continue;
            // A surfaced element is split: its rear half is drawn here, before the row's units,
            // and its front half after them, so that a unit appears to stand inside it.
            if (e->Surfaced) {
                DrawSurfacedMapElementA(&view, px, py, (u8)tx, (u8)ty);
            } else {
                const u16 sprite = MapElementSprite(*t);
                const GFX_BOB* b = sprite != 0xFFFF && Trees ? Trees->GetBob(sprite) : nullptr;
                if (b) b->Put(&view, px, py - h);
            }
        }
        // Units stand at the tile's centre and y-centre; walkers heading south-west are
        // drawn early too, and those heading north-east again, so that they pass behind
        // and in front of their neighbours as they cross between rows.
        for (u32 sweep = 0; sweep < 3; sweep++) {
            // Each sweep starts one column past the area's right edge; the early sweep leaves out
            // the leftmost column.
            const s32 last = sweep == 0 ? 1 : 0;
            for (s32 i = a.Columns; i >= last; i--) {
                const s32 tx = a.FirstColumn + i, px = (i - a.ExtraLeft) * FIELD;
                const L_MAPPOS* t = explored(tx, ty);
                if (!t) continue;
                const s32 pxc = px + FIELD / 2, pyu = py + t->YCenter - t->Height;
                DrawUnitOn(&view, *t, pxc, pyu, sweep);
                // Front halves are drawn in the middle sweep only, which is the one that draws
                // units whatever their movement.
                if (sweep != 1) continue;
                const X_MAPELEMENT_STRUCT* e = X_MAPELEMENT_Get(t->MapElement);
                if (e && e->Surfaced && (t->MapElement < FIRST_VINEYARD_ELEMENT || t->MapElement > LAST_VINEYARD_ELEMENT))
                    DrawSurfacedMapElementB(&view, pxc, py, (u8)tx, (u8)ty);
            }
        }
    }
    DrawMissiles(&view, x, y);
    const G_HANDLER_STATE handler = lpGSERVICES->GetHandlerState();
    // The cursor methods read lpMAPCURSOR without testing it, so it is tested here.
    if (handler.Mode != HANDLER_MARKING_MODE || !lpMAPCURSOR) return;
    if (handler.MarkingType == L_MAPPOS_MARKING_HOUSE) {
        DisplayHouseCursor(&view, handler.MarkingParameter, x, y);
    } else if (TileAt(lpMAPCURSOR->x, lpMAPCURSOR->y)) {
        // Without a marking pool this is 0 and the refused mark is shown.
        const u32 allowed = lpMARKINGPOOL && lpMARKINGPOOL->CanMark(ViewingPlayer, handler.MarkingType, (u8)lpMAPCURSOR->x,
                                                                    (u8)lpMAPCURSOR->y, 0);
        DisplayFieldCursor(&view, x, y, allowed);
    }
}

// Sweep 1 draws any unit; the other two repeat some walkers. One moving in direction 5 with 200 of
// its step remaining is drawn in sweeps 0 and 1, with 100 remaining in sweep 1 alone; one moving
// in direction 1 is drawn in sweeps 1 and 2.
void X_BOBDISPLAY::DrawUnitOn(GFX_VIEW* view, const L_MAPPOS& tile, s32 pxc, s32 pyu, u32 sweep) {
    if (tile.Unit == L_MAPPOS_NO_OBJECT || !lpUNITPOOL || tile.Unit >= lpUNITPOOL->Capacity) return;
    L_UNIT* u = lpUNITPOOL->GetPtr(tile.Unit);
    const bool moving = u->RemainingStep != 0;
    if (sweep == 0 && !(moving && u->Direction == 5 && u->RemainingStep > 128)) return;
    if (sweep == 2 && !(moving && u->Direction == 1)) return;
    DrawUnit(view, pxc, pyu, u);
}

// Strips follow the ground between the tile's four corner heights: horizontal ones are slanted by
// the difference of their ends, vertical ones stretched. With h00 = 10 and h01 = 4 the west strip
// starts at py - 10 and is 46 long, so it ends at py + 36, just where the lower corner lies.
void X_BOBDISPLAY::DrawBorderSides(GFX_VIEW* view, u8 tx, u8 ty, s32 px, s32 py, GFX_BOB* h, GFX_BOB* v, u32 sides) {
    const s32 h00 = H(tx, ty), h10 = H(tx + 1, ty), h01 = H(tx, ty + 1), h11 = H(tx + 1, ty + 1);
    if (h && (sides & NORTH)) h->PutVerAskewed(view, px, py - h00, h00 - h10);
    if (v && (sides & WEST)) v->PutVerSized(view, px, py - h00, nullptr, FIELD + h00 - h01);
    if (v && (sides & EAST)) v->PutVerSized(view, px + FIELD, py - h10, nullptr, FIELD + h10 - h11);
    if (h && (sides & SOUTH)) h->PutVerAskewed(view, px, py + FIELD - h01, h01 - h11);
}

void X_BOBDISPLAY::DrawMarkings(GFX_VIEW* view, u8 tx, u8 ty, s32 px, s32 py) {
    // The tile must be on the map, as the pointer is not tested; Draw passes explored tiles only.
    const L_MAPPOS& t = *TileAt(tx, ty);
    const u8 k = t.GetMarking(ViewingPlayer);
    if (k && k <= LAST_MARKING) {
        GFX_BOB* h = lpGSERVICES->GetIconBob((u16)(ICON_MARKING_H + k));
        if (k == L_MAPPOS_MARKING_HOUSE) {
            // Sides are drawn only towards tiles without a house marking, so adjoining marked
            // tiles share one outline. A neighbour off the map counts as unmarked, which closes
            // the outline at the edge.
            auto marked = [&](s32 x, s32 y) {
                const L_MAPPOS* n = TileAt(x, y);
                return n && n->GetMarking(ViewingPlayer) == L_MAPPOS_MARKING_HOUSE;
            };
            u32 sides = 0;
            if (!marked(tx, ty - 1)) sides |= NORTH;
            if (!marked(tx - 1, ty)) sides |= WEST;
            if (!marked(tx + 1, ty)) sides |= EAST;
            if (!marked(tx, ty + 1)) sides |= SOUTH;
            DrawBorderSides(view, tx, ty, px, py, h, lpGSERVICES->GetIconBob((u16)(ICON_MARKING_V + k)), sides);
            if (t.MarkingHouseType < L_HOUSE_TYPE_COUNT)
                if (GFX_BOB* icon = lpGSERVICES->GetHouseMiniIcon(t.MarkingHouseType))
                    icon->Put(view, px + 26, py - t.Height + t.YCenter);
        } else if (h) {
            // Other markings are a cross of two diagonals, each slanted from corner to corner. On
            // flat ground the first falls by 40 from the top left and the second rises by 40 from
            // the bottom left.
            const s32 h00 = H(tx, ty), h10 = H(tx + 1, ty), h01 = H(tx, ty + 1), h11 = H(tx + 1, ty + 1);
            h->PutVerAskewed(view, px, py - h00, FIELD + h00 - h11);
            h->PutVerAskewed(view, px, py + FIELD - h01, h01 - h10 - FIELD);
        }
    }
    // The low four bits choose the strip and the fence flags the sides. Unlike a marking, the
    // border is not looked up by player.
    const u8 border = t.Border & 0x0F;
    if (border && border <= LAST_BORDER) {
        u32 sides = 0;
        if (t.Border & L_MAPPOS_FENCE_NORTH) sides |= NORTH;
        if (t.Border & L_MAPPOS_FENCE_WEST) sides |= WEST;
        if (t.Border & L_MAPPOS_FENCE_EAST) sides |= EAST;
        if (t.Border & L_MAPPOS_FENCE_SOUTH) sides |= SOUTH;
        DrawBorderSides(view, tx, ty, px, py, lpGSERVICES->GetIconBob((u16)(ICON_BORDER_H + border)),
                        lpGSERVICES->GetIconBob((u16)(ICON_BORDER_V + border)), sides);
    }
}

// The rear pair of sprites: each takes the height of its own upper corner and is moved down by
// half the tile's y-centre.
void X_BOBDISPLAY::DrawSurfacedMapElementA(GFX_VIEW* view, s32 px, s32 py, u8 tx, u8 ty) {
    const L_MAPPOS* t = TileAt(tx, ty);
    const u16 sprite = t ? MapElementSprite(*t) : 0xFFFF;
    const GFX_BOB* b = sprite != 0xFFFF && Trees ? Trees->GetBob(sprite) : nullptr;
    if (!b) return;
    const s32 half = t->YCenter / 2;
    b->Put(view, px + 8, py - H(tx, ty) + half);
    b->Put(view, px + 28, py - H(tx + 1, ty) + half);
}

void X_BOBDISPLAY::DrawSurfacedMapElementB(GFX_VIEW* view, s32 pxc, s32 py, u8 tx, u8 ty) {
    const L_MAPPOS* t = TileAt(tx, ty);
    const u16 sprite = t ? MapElementSprite(*t) : 0xFFFF;
    const GFX_BOB* b = sprite != 0xFFFF && Trees ? Trees->GetBob(sprite) : nullptr;
    if (!b) return;
    const s32 half = t->YCenter / 2;
    // The front pair rests on the lower corners and is moved up instead. As pxc is px + 20, the
    // two stand at px + 12 and px + 32, 4 pixels to the right of the rear pair.
    b->Put(view, pxc - 8, py + FIELD - H(tx, ty + 1) - half);
    b->Put(view, pxc + 12, py + FIELD - H(tx + 1, ty + 1) - half);
}

void X_BOBDISPLAY::DrawMissiles(GFX_VIEW* view, u32 x, u32 y) {
    if (!lpMISSILEPOOL || !lpMISSILEPOOL->Used || !Units) return;
    // HighestUsed is itself a slot to visit, hence the <=; Capacity still bounds the walk.
    for (u32 n = 0; n <= lpMISSILEPOOL->HighestUsed && n < lpMISSILEPOOL->Capacity; n++) {
        const L_MISSILE* m = lpMISSILEPOOL->GetPtr((u16)n);
        if (m->Type >= L_UNIT_TYPE_COUNT || m->Frame >= X_ANIMATION_MAX_FRAMES) continue;
        const X_ANIMATION& a = L_UNIT_DESCRIPTION[m->Type].Animation[2][m->Direction & 7];
        // A frame past the animation's end draws nothing here, where Frame would wrap it round.
        if (m->Frame >= std::min<u32>(a.FrameCount, X_ANIMATION_MAX_FRAMES) || a.Sprite[m->Frame] == 0xFFFF) continue;
        // Missile positions are in map pixels, so the view's origin is taken off: m->x = 430 with
        // x = 10 gives 30. No ground height is subtracted.
        if (const GFX_BOB* b = Units->GetBob(a.Sprite[m->Frame]))
            b->Put(view, m->x - (s32)x * FIELD, m->y - (s32)y * FIELD);
    }
}

void X_BOBDISPLAY::DrawCellOutline(GFX_VIEW* view, s32 mx, s32 my, s32 px, s32 py) {
    GFX_BOB* h = lpGSERVICES->GetIconBob(ICON_OUTLINE_H);
    GFX_BOB* v = lpGSERVICES->GetIconBob(ICON_OUTLINE_V);
    const s32 h00 = H(mx, my), h10 = H(mx + 1, my), h01 = H(mx, my + 1), h11 = H(mx + 1, my + 1);
    if (h) {
        h->PutVerAskewed(view, px, py - h00, h00 - h10);
        // The bottom strip is pulled in by 1 pixel and the right one by 2, which keeps the outline
        // within its own cell.
        h->PutVerAskewed(view, px, py + FIELD - h01 - 1, h01 - h11);
    }
    if (v) {
        v->PutVerSized(view, px + FIELD - 2, py - h10, nullptr, FIELD + h10 - h11);
        v->PutVerSized(view, px, py - h00, nullptr, FIELD + h00 - h01);
    }
}

void X_BOBDISPLAY::DisplayFieldCursor(GFX_VIEW* view, u32 x, u32 y, u32 allowed) {
    const s32 mx = lpMAPCURSOR->x, my = lpMAPCURSOR->y;
    const L_MAPPOS* t = TileAt(mx, my);
    if (!t) return;
    const s32 px = (mx - (s32)x) * FIELD, py = (my - (s32)y) * FIELD;
    if (allowed) {
        DrawCellOutline(view, mx, my, px, py);
    } else if (GFX_BOB* refused = lpGSERVICES->GetIconBob(ICON_REFUSED)) {
        refused->Put(view, px + FIELD / 2, py - t->Height + t->YCenter);
    }
}

void X_BOBDISPLAY::DisplayHouseCursor(GFX_VIEW* view, u8 houseType, u32 x, u32 y) {
    if (houseType >= L_HOUSE_TYPE_COUNT) return;
    const s32 mx = lpMAPCURSOR->x, my = lpMAPCURSOR->y;
    if (!TileAt(mx, my)) return;
    const L_HOUSE_DESCRIPTION_STRUCT& d = L_HOUSE_DESCRIPTION[houseType];
    u8 grid[100];
    // The plan is 10 by 10 cells, and 5 means that nothing is drawn. Without a marking pool the
    // cells keep it and only the position's mark appears.
    std::fill(std::begin(grid), std::end(grid), (u8)5);
    // The check a click makes; the position's mark tells its answer, also where no cell
    // of the plan is at fault (a cell off the map, the position unexplored).
    const u32 allowed = lpMARKINGPOOL && lpMARKINGPOOL->CanMark(ViewingPlayer, L_MAPPOS_MARKING_HOUSE, (u8)mx,
                                                               (u8)my, houseType, grid);
    // The cursor's tile within the plan, matching left and top below. With EntranceDx 1 and
    // EntranceDy 2 it is index 76, row 7 and column 6; left is mx - 6 and top my - 7, so that cell
    // falls on the cursor again.
    const s32 position = (5 + d.EntranceDy) * 10 + 5 + d.EntranceDx;
    // Written after CanMark has filled the grid, so that the overall answer replaces whatever code
    // the cell had.
    if (position >= 0 && position < 100) grid[position] = allowed ? CELL_GOOD_POSITION : CELL_BLOCKED_POSITION;
    const s32 left = mx - 5 - d.EntranceDx, top = my - 5 - d.EntranceDy;
    for (s32 r = 0; r < 10; r++) {
        for (s32 c = 0; c < 10; c++) {
            const u8 code = grid[r * 10 + c];
            const s32 cx = left + c, cy = top + r;
            const L_MAPPOS* t = TileAt(cx, cy);
            // Plan cells off the map are passed over, and the test on code also keeps the
            // ICON_CELL_CODE lookup within its five entries.
            if (!t || code >= 5) continue;
            const s32 px = (cx - (s32)x) * FIELD, py = (cy - (s32)y) * FIELD;
            if (code == 0) {
                DrawCellOutline(view, cx, cy, px, py);
            } else if (GFX_BOB* mark = lpGSERVICES->GetIconBob(ICON_CELL_CODE[code])) {
                mark->Put(view, px + FIELD / 2, py - t->Height + t->YCenter);
            }
        }
    }
}
