/*
 * Holds the marked position and clamps it to lpMAP after each move or size change; Construct skips
 * the clamp, so it needs no map.
 */
#include "core/l_mapcursor.h"

#include "core/l_map.h"

L_MAPCURSOR* lpMAPCURSOR = nullptr;

void L_MAPCURSOR::Construct(u16 width, u16 height) {
    Width = width;
    Height = height;
    x = 1;
    y = 1;
}

void L_MAPCURSOR::SetPosition(u16 px, u16 py) {
    x = px;
    y = py;
    CheckBorder();
}

void L_MAPCURSOR::Move(s32 dx, s32 dy) {
    x += dx;
    y += dy;
    CheckBorder();
}

void L_MAPCURSOR::SetNewMap() {
    x = 0;
    y = 0;
    CheckBorder();
}

void L_MAPCURSOR::SetSize(u16 width, u16 height) {
    Width = width;
    Height = height;
    CheckBorder();
}

void L_MAPCURSOR::CheckBorder() {
    const s32 w = (s32)lpMAP->Width;
    const s32 h = (s32)lpMAP->Height;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    // The last column stays free: with map width 64 and Width 2, x ends at 61.
    if (x + Width > w - 1) x = w - (Width + 1);
    if (y + Height > h - 1) y = h - (Height + 1);
}
