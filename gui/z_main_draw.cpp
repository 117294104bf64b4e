/*
 * Limits remaps and views to the screen and has the desktop repaint the background under an
 * element.
 */
#include "gui/z_main_draw.h"

#include <algorithm>

#include "gui/gui_desktop.h"
#include "gui/gui_element.h"
#include "gui/gui_window.h"

// The far edges are summed in 64 bits, so a huge width cannot wrap. With left -5 and width 20,
// columns 0 to 14 are remapped.
void Z_MAIN_RemapArea(GFX_VIEW* view, s32 left, s32 top, s32 width, s32 height, const u8* table) {
    if (!view || !table) return;
    SYS_RECT area;
    area.left = std::max(left, 0);
    area.top = std::max(top, 0);
    area.right = (s32)std::min<s64>((s64)left + width, view->Width);
    area.bottom = (s32)std::min<s64>((s64)top + height, view->Height);
    if (area.right > area.left && area.bottom > area.top) view->BarRemap(area, table);
}

// Corners may come in either order. An area from -12 to 30 gives a view 30 wide with origin.x -12,
// so content drawn from the origin keeps its place.
GFX_VIEW Z_MAIN_ClippedView(const GFX_VIEW* screen, const SYS_RECT& area, lPoint& origin) {
    const s64 left = std::min(area.left, area.right), top = std::min(area.top, area.bottom);
    const s64 right = std::max(area.left, area.right), bottom = std::max(area.top, area.bottom);
    const s64 x0 = std::max<s64>(left, 0), y0 = std::max<s64>(top, 0);
    const s64 x1 = std::min<s64>(right, screen->Width), y1 = std::min<s64>(bottom, screen->Height);
    origin = {(s32)(left - x0), (s32)(top - y0)};
    if (x1 <= x0 || y1 <= y0) return GFX_VIEW{0, 0, screen->BytesPerRow, screen->Pixels};
    return GFX_VIEW{(u16)(x1 - x0), (u16)(y1 - y0), screen->BytesPerRow, screen->At((s32)x0, (s32)y0)};
}

void Z_MAIN_RefreshUnder(const GUI_ELEMENT* element, GFX_VIEW* view) {
    const GUI_WINDOW* owner = element->GetOwnerWindow();
    if (GUI_DESKTOP* desktop = owner ? owner->GetDesktop() : nullptr) desktop->RefreshRegion(view, element->GetScreenArea());
}
