// How the panel's widgets draw without colours of their own: the pixels already on the
// screen pass through the display's shading rows. A sunken cell frame, a raised or
// pressed bevel, and remapped areas cut silently to the view they are drawn into.
#pragma once
#include "core/sys_rect.h"
#include "display/gfx_view.h"
#include "framework/zephra-types.h"

struct GFX_BOB;

// Pixels left <= x < right, top <= y < bottom of the view through the table; what lies
// outside the view, and everything without a table, is left.
void G_RemapArea(GFX_VIEW* view, s32 left, s32 top, s32 right, s32 bottom, const u8* table);
// Rows and columns with both end points included.
void G_RemapRow(GFX_VIEW* view, s32 x1, s32 x2, s32 y, const u8* table);
void G_RemapColumn(GFX_VIEW* view, s32 y1, s32 y2, s32 x, const u8* table);

// The cell frame of a screen area: the top row and the left column darkened, the bottom
// row and the right column lightened, the inside darkened.
void G_DrawCellFrame(GFX_VIEW* view, const SYS_RECT& area);
// The bevel of a screen area: depth 0 released (light top and left, dark bottom and
// right, three pixels each), 3 pressed (only the light lines, moved in by 3).
void G_DrawPanelBevel(GFX_VIEW* view, const SYS_RECT& area, s32 depth);

// The part of a button's texture its face shows, chosen once from the button's place in
// its window so that buttons side by side show different wood; 0 where the texture is not
// at least 2 pixels wider (taller) than the button.
void G_ChooseTextureOffset(const GFX_BOB* texture, const SYS_RECT& relativeArea, u16& x, u16& y);
// A textured face into the element view over the screen area: released, the texture at
// (-x, -y) through the remap table; pressed, moved 3 pixels right and down with the strip
// it leaves on top and left darkened. Nothing without a texture.
void G_DrawTexturedFace(GFX_VIEW* screen, GFX_VIEW& element, const SYS_RECT& area, const GFX_BOB* texture, u16 x,
                        u16 y, const u8* remap, bool pressed);

// The part of a window's picture (its top-left on the window's) under a rectangle
// relative to the window, cut to the view.
void G_PutWindowPicture(GFX_VIEW* view, const SYS_RECT& window, const SYS_RECT& area, const GFX_BOB* picture);

// A view over part of another: origin at (x, y) of it, cut to it; empty when (x, y) lies
// outside.
GFX_VIEW G_SubView(const GFX_VIEW& view, s32 x, s32 y, s32 width, s32 height);
// The part of a screen rectangle that lies on the view.
SYS_RECT G_ClipToView(const GFX_VIEW& view, const SYS_RECT& rect);
