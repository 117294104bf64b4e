// Drawing shared by the front end's elements and desktop and by the text entry: remaps and
// views that stay on the screen whatever rectangle they are given.
#pragma once
#include "core/sys_rect.h"
#include "display/gfx_view.h"
#include "framework/zephra-types.h"

class GUI_ELEMENT;

// Every pixel p of the part of the rectangle (screen coordinates) that lies in the view
// becomes table[p]; nothing without a table.
void Z_MAIN_RemapArea(GFX_VIEW* view, s32 left, s32 top, s32 width, s32 height, const u8* table);
inline void Z_MAIN_RemapArea(GFX_VIEW* view, const SYS_RECT& area, const u8* table) {
    Z_MAIN_RemapArea(view, area.left, area.top, area.Width(), area.Height(), table);
}
// A view over the part of the rectangle that lies on the screen, its origin at the
// rectangle's top-left; origin is where that corner lies relative to the view's first pixel
// (negative when the rectangle starts off the screen). Empty when nothing is on it.
GFX_VIEW Z_MAIN_ClippedView(const GFX_VIEW* screen, const SYS_RECT& area, lPoint& origin);
// The desktop repaints its background under the element's screen area.
void Z_MAIN_RefreshUnder(const GUI_ELEMENT* element, GFX_VIEW* view);
