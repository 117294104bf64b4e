/*
 * Shades pixels already in a view through remap tables and builds frames, bevels and pressed faces
 * from such areas. Rows and columns become areas one pixel thick, so G_RemapArea does the clipping
 * for them all. Textures and window pictures are instead drawn at negative offsets into a view cut
 * to the target. Rectangles exclude their right and bottom edges, and no state is kept between
 * calls.
 */
#include "ingame/g_panel_look.h"

#include <algorithm>

#include "core/gfx_bob.h"
#include "ingame/g_misc.h"

namespace {

// The shading rows of the bevel: the light ones are rows 20, 19, 18, the dark ones 4, 5, 6.
constexpr u16 LIGHT_ROW = 20;
constexpr u16 DARK_ROW = 4;

}  // namespace

// Clamps before calling BarRemap, so callers may pass coordinates partly or wholly outside the
// view; an area with nothing left is dropped.
void G_RemapArea(GFX_VIEW* view, s32 left, s32 top, s32 right, s32 bottom, const u8* table) {
    if (!view || !table) return;
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, (s32)view->Width);
    bottom = std::min(bottom, (s32)view->Height);
    if (left >= right || top >= bottom) return;
    SYS_RECT r;
    r.left = left, r.top = top, r.right = right, r.bottom = bottom;
    view->BarRemap(r, table);
}

void G_RemapRow(GFX_VIEW* view, s32 x1, s32 x2, s32 y, const u8* table) { G_RemapArea(view, x1, y, x2 + 1, y + 1, table); }

void G_RemapColumn(GFX_VIEW* view, s32 y1, s32 y2, s32 x, const u8* table) {
    G_RemapArea(view, x, y1, x + 1, y2 + 1, table);
}

void G_DrawCellFrame(GFX_VIEW* view, const SYS_RECT& a) {
    const u8* dark = G_MISC_GetGuiRemapTable(0);
    const u8* light = G_MISC_GetGuiRemapTable(1);
    const s32 L = a.left, T = a.top, R = a.right, B = a.bottom;
    G_RemapRow(view, L, R - 2, T, dark);
    G_RemapColumn(view, T, B - 1, L, dark);
    G_RemapRow(view, L + 1, R - 2, B - 1, light);
    G_RemapColumn(view, T + 1, B - 2, R - 1, light);
    // The inside starts one pixel in from each side, so the frame lines are not shaded a second
    // time.
    G_RemapArea(view, L + 1, T + 1, R - 1, B - 1, G_MISC_GetGuiRemapTable(2));
}

void G_DrawPanelBevel(GFX_VIEW* view, const SYS_RECT& a, s32 d) {
    const s32 L = a.left, T = a.top, R = a.right, B = a.bottom;
    // Each step inward takes the next table (20, 19, 18) and starts one pixel further in. The
    // depth shifts the start of a line but not its right end.
    for (s32 i = 0; i < 3; i++) G_RemapRow(view, L + d + i, R - 1 - i, T + d + i, G_MISC_GetRemapTable((u16)(LIGHT_ROW - i)));
    for (s32 i = 0; i < 3; i++) G_RemapColumn(view, T + d + i, B - 1, L + d + i, G_MISC_GetRemapTable((u16)(LIGHT_ROW - i)));
    if (d) return;
    for (s32 i = 0; i < 3; i++) G_RemapRow(view, L + i, R - 1 - i, B - 1 - i, G_MISC_GetRemapTable((u16)(DARK_ROW + i)));
    for (s32 i = 0; i < 3; i++) G_RemapColumn(view, T + i, B - 1, R - 1 - i, G_MISC_GetRemapTable((u16)(DARK_ROW + i)));
}

// The remainder keeps the shown part inside the texture, and adding the span before the second
// remainder keeps it positive for a negative position. A texture 200 wide and a button 54 wide
// give a span of 145: left 208 yields 63, left -10 yields 135.
void G_ChooseTextureOffset(const GFX_BOB* texture, const SYS_RECT& a, u16& x, u16& y) {
    x = y = 0;
    if (!texture) return;
    const s32 spanX = (s32)texture->Width - a.Width() - 1, spanY = (s32)texture->Height - a.Height() - 1;
    if (spanX > 0) x = (u16)(((a.left % spanX) + spanX) % spanX);
    if (spanY > 0) y = (u16)(((a.top % spanY) + spanY) % spanY);
}

void G_DrawTexturedFace(GFX_VIEW* screen, GFX_VIEW& element, const SYS_RECT& a, const GFX_BOB* texture, u16 x, u16 y,
                        const u8* remap, bool pressed) {
    if (!texture) return;
    if (!pressed) {
        texture->Put(&element, -(s32)x, -(s32)y, remap);
        return;
    }
    // The sub-view's origin is already 3 pixels in, so the same texture offset shows the same wood
    // moved right and down.
    GFX_VIEW moved = G_SubView(element, 3, 3, a.Width() - 3, a.Height() - 3);
    if (moved.Width) texture->Put(&moved, -(s32)x, -(s32)y, remap);
    const u8* dark = G_MISC_GetGuiRemapTable(0);
    G_RemapArea(screen, a.left, a.top, a.right, a.top + 3, dark);
    // Starts below the top strip so that the shared corner is darkened once.
    G_RemapArea(screen, a.left, a.top + 3, a.left + 3, a.bottom, dark);
}

void G_PutWindowPicture(GFX_VIEW* view, const SYS_RECT& window, const SYS_RECT& area, const GFX_BOB* picture) {
    if (!view || !picture) return;
    const s32 left = std::max(area.left + window.left, 0), top = std::max(area.top + window.top, 0);
    const s32 right = std::min(area.right + window.left, (s32)view->Width);
    const s32 bottom = std::min(area.bottom + window.top, (s32)view->Height);
    if (left >= right || top >= bottom) return;
    GFX_VIEW sub{(u16)(right - left), (u16)(bottom - top), view->BytesPerRow, view->At(left, top)};
    // The offset is measured from the clipped edge, so the picture stays aligned with the window
    // even when cut. A window at 100 and an area at 20 give a view starting at 120 and the picture
    // at -20.
    picture->Put(&sub, window.left - left, window.top - top);
}

// An empty result keeps the parent's Pixels with zero size, so callers test Width before drawing.
GFX_VIEW G_SubView(const GFX_VIEW& view, s32 x, s32 y, s32 width, s32 height) {
    GFX_VIEW sub{0, 0, view.BytesPerRow, view.Pixels};
    if (x < 0 || y < 0 || x >= view.Width || y >= view.Height || width <= 0 || height <= 0) return sub;
    sub.Width = (u16)std::min(width, (s32)view.Width - x);
    sub.Height = (u16)std::min(height, (s32)view.Height - y);
    sub.Pixels = view.At(x, y);
    return sub;
}

SYS_RECT G_ClipToView(const GFX_VIEW& view, const SYS_RECT& rect) {
    SYS_RECT r = rect;
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, (s32)view.Width);
    r.bottom = std::min(r.bottom, (s32)view.Height);
    // A rectangle wholly off the view collapses to zero size but may still lie outside it, so
    // callers must check for emptiness before filling.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}
