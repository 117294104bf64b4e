/*
 * Turns the pointer's position into a map cell and then into the unit or house drawn there.
 * GetObject asks FindSingleUnit first and falls back to the building on the cell; both start from
 * GetMapPositionFromMouse, which takes the flat grid cell and walks down its column to allow for
 * raised tiles. The state it works on lies in the shared map, display, minimap and pool globals,
 * whose absence gives an empty area or a result of nothing found.
 */
#include "ingame/g_map.h"

#include <algorithm>

#include "core/bob_resource.h"
#include "core/gfx_bob.h"
#include "core/l_cursor.h"
#include "core/l_map.h"
#include "core/l_mapcursor.h"
#include "core/l_unit.h"
#include "core/l_unit_pool.h"
#include "display/x_bobdisplay.h"
#include "display/x_mapdisplay.h"
#include "display/x_mapoverview.h"
#include "framework/zephra-os.h"

G_MAP* lpGMAP = nullptr;

namespace {

constexpr s32 FIELD = 40;

// The landscape view on the screen, in pixels.
SYS_RECT ViewPixels() {
    SYS_RECT r = {};
    if (lpMAPDISPLAY) {
        const SYS_RECT& v = lpMAPDISPLAY->View;
        // The view mixes units: left and top are screen pixels, but the differences right - left
        // and bottom - top count cells. With left 10 and right 26 the width is 16 * 40 = 640
        // pixels.
        r.Assign(v.left, v.top, (v.right - v.left) * FIELD, (v.bottom - v.top) * FIELD);
    }
    return r;
}

// The view's top-left cell as the minimap keeps it, never left of or above the map.
void ViewCell(s32& x, s32& y) {
    x = lpMAPOVERVIEW ? std::max(lpMAPOVERVIEW->CursorX, 0) : 0;
    y = lpMAPOVERVIEW ? std::max(lpMAPOVERVIEW->CursorY, 0) : 0;
}

// FindSingleUnit passes over these, so a click on them can still reach the house behind.
bool Hidden(const L_UNIT* u) {
    return u->Type > L_UNIT_TYPE_LAST_PERSON || u->Command == L_UNIT_COMMAND_DOOR ||
           u->Command == L_UNIT_COMMAND_VISIT || u->Command == L_UNIT_COMMAND_STAY;
}

}  // namespace

void G_MAP::Construct(u16 id) {
    // The uncut rectangle is kept because SetCutOff shrinks Area. It is read once, so the map
    // display must exist by now or the element covers nothing.
    FullArea = ViewPixels();
    GUI_ELEMENT::Construct(FullArea, id, 0, GUI_NO_HELP);
    SetState(GUI_STATE_NOTIFY_INSIDE | GUI_STATE_LEFT_REPEAT | GUI_STATE_RIGHT_REPEAT | GUI_STATE_KEY_ON_PRESS);
    CutOff = 0;
}

void G_MAP::SetCutOff(u32 on, u16 height) {
    CutOff = on;
    // Starting from the full rectangle each time keeps repeated cuts from adding up, and restores
    // the full height when the cut is switched off.
    Area = FullArea;
    if (on) Area.Size(Area.Width(), height);
}

void G_MAP::Update(SYS_MOUSE*) {
    u8 x = 0, y = 0;
    if (lpMAPCURSOR && GetMapPositionFromMouse(ZephraOS::MouseX, ZephraOS::MouseY, x, y)) lpMAPCURSOR->SetPosition(x, y);
}

u32 G_MAP::GetMapPositionFromMouse(s32, s32, u8& cellX, u8& cellY) const {
    if (!lpMAPDISPLAY || !lpMAP || !lpMAP->Tiles) return 0;
    const SYS_RECT& view = lpMAPDISPLAY->View;
    const s32 dx = ZephraOS::MouseX - view.left, dy = ZephraOS::MouseY - view.top;
    if (dx < 0 || dy < 0) return 0;
    s32 vx, vy;
    ViewCell(vx, vy);
    // The offsets and the view cell are not negative by now, so the casts cannot wrap. View cell
    // 12 and dx 95 give column 12 + 95 / 40 = 14.
    const u32 c = (u32)(vx + dx / FIELD);
    u32 r = (u32)(vy + dy / FIELD);
    const u32 width = lpMAP->Width, height = lpMAP->Height;
    if (c >= width || r >= height) return 0;
    // A tile further down, raised by its height, can stand in front of the point.
    for (; r <= height - 2; r++) {
        // A tile reaches from its own raised top edge to the raised top edge of the tile below.
        // With the view at row 0 and dy 90 the flat row is 2; if row 3 is raised by 40, row 2 ends
        // at 120 - 40 = 80 and misses, while row 3 starts at 80 and takes the point. The last row
        // has no tile below it, so it is the answer when no earlier row fits.
        const s32 base = ((s32)r - vy) * FIELD;
        const s32 top = base - lpMAP->GetMapPos((s32)c, (s32)r)->Height;
        const s32 bottom = base + FIELD - lpMAP->GetMapPos((s32)c, (s32)r + 1)->Height;
        if (dy >= top && dy < bottom) break;
    }
    cellX = (u8)c;
    cellY = (u8)r;
    return 1;
}

u16 G_MAP::FindSingleUnit(const lPoint* point, u8) const {
    u8 cx = 0, cy = 0;
    if (!point || !lpUNITPOOL || !lpBOBDISPLAY || !lpBOBDISPLAY->Units || !lpCURSOR) return L_UNIT_NONE;
    if (!GetMapPositionFromMouse(point->x, point->y, cx, cy)) return L_UNIT_NONE;
    const SYS_RECT& view = lpMAPDISPLAY->View;
    const SYS_RECT& drawn = lpMAPDISPLAY->LastView;
    // The sprites are still where the last drawing put them, so the origin comes from LastView,
    // whose left and top are map cells: cell 14 with a drawn view starting at 12 lies 80 pixels
    // right of view.left.
    const s32 ox = view.left + (cx - drawn.left) * FIELD, oy = view.top + (cy - drawn.top) * FIELD;
    auto hit = [&](u8 x, u8 y) -> u16 {
        const L_MAPPOS* tile = lpMAP->GetMapPos(x, y);
        if (tile->Unit == L_MAPPOS_NO_OBJECT || tile->Unit >= lpUNITPOOL->Capacity) return L_UNIT_NONE;
        const L_UNIT* u = lpUNITPOOL->GetPtr(tile->Unit);
        if (Hidden(u) || u->LastFrame == 0xFFFF) return L_UNIT_NONE;
        // A frame index read from a save may lie beyond the sprites: nothing is drawn there.
        const GFX_BOB* sprite = lpBOBDISPLAY->Units->GetBob(u->LastFrame);
        if (!sprite) return L_UNIT_NONE;
        s32 left = ox + (x - cx) * FIELD + FIELD / 2 + sprite->HotX;
        s32 top = oy + (y - cy) * FIELD - tile->Height + tile->YCenter + sprite->HotY;
        // Between two cells the picture is shifted by the remaining steps, in 256ths of a pixel: a
        // PixelDx of 512 with 10 steps left gives 5120 >> 8 = 20 pixels.
        if (u->RemainingStep) {
            left += (s32)u->PixelDx * (s32)u->RemainingStep >> 8;
            top += (s32)u->PixelDy * (s32)u->RemainingStep >> 8;
        }
        const bool inside = point->x >= left && point->x <= left + sprite->Width && point->y >= top &&
                            point->y <= top + sprite->Height;
        return inside ? tile->Unit : L_UNIT_NONE;
    };
    if (const u16 u = hit(cx, cy); u != L_UNIT_NONE) return u;
    // A walker of its own: the world's is left where the world put it.
    L_CURSOR walker = *lpCURSOR;
    walker.SetPosition(cx, cy);
    for (s32 d = 0; d < 8; d++) {
        if (!walker.Move(d)) continue;
        const u16 u = hit(walker.x, walker.y);
        if (u != L_UNIT_NONE) return u;
        // Each direction has to start from the pointer's cell again. A failed Move is skipped
        // above and needs no way back.
        walker.MoveBack(d);
    }
    return L_UNIT_NONE;
}

u32 G_MAP::GetObject(const lPoint* point, u32& id, u8& kind, u8 unused) const {
    u8 cx = 0, cy = 0;
    if (!point || !GetMapPositionFromMouse(point->x, point->y, cx, cy)) return 0;
    const u16 unit = FindSingleUnit(point, unused);
    if (unit != L_UNIT_NONE) {
        id = unit;
        kind = G_MAP_OBJECT_UNIT;
        return 1;
    }
    // No unit was hit, so the tile decides. id and kind are written only when the result is 1.
    if (!lpMAP->GetMapPos(cx, cy)->IsBuilding()) return 0;
    const u16 house = lpMAP->SearchForNextBuilding(cx, cy);
    if (house == 0xFFFF) return 0;
    id = house;
    kind = G_MAP_OBJECT_HOUSE;
    return 1;
}
