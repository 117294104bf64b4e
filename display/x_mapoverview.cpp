/*
 * Keeps a picture with one pixel per map tile and a cursor frame that marks the landscape view.
 * DrawLine colours a row from the map, and Update draws the next row in turn before putting the
 * picture and the frame on the screen. Every cursor change passes through CheckBorder and then
 * RefreshCursor, which derives the frame and the sound listener from the same position. SetNewMap
 * rebuilds the picture and must follow a change of map size.
 */
#include "display/x_mapoverview.h"

#include <algorithm>

#include "core/gfx_bob.h"
#include "core/global_game_data.h"
#include "core/l_map.h"
#include "core/l_unit.h"
#include "core/l_unit_pool.h"
#include "core/x_pattern.h"
#include "display/gfx_view.h"
#include "display/x_display.h"
#include "display/x_sound_pool.h"

X_MAPOVERVIEW* lpMAPOVERVIEW = nullptr;

void X_MAPOVERVIEW::Clear() {
    Screen = {};
    Picture = nullptr;
    NextRow = 0;
    DisplayMode = 0;
    CursorFrame = {};
    CursorWidth = CursorHeight = 0;
    CursorX = CursorY = 0;
    Active = 1;
}

void X_MAPOVERVIEW::Construct(const SYS_RECT* screen) {
    Destruct();
    Clear();
    Screen = *screen;
    Picture = new GFX_BOB();
    // Without a map the picture gets no pixels, and DrawLine then returns at once.
    if (lpMAP) Picture->Construct((u16)lpMAP->Width, (u16)lpMAP->Height, nullptr);
    DisplayMode = 31;
    CursorWidth = CursorHeight = 10;
    // Halves the range of light around the middle row 16: light 0 gives row 8, 16 gives 16 and 32
    // gives 24. Each row is 256 bytes long.
    for (s32 i = 0; i < 33; i++) ShadeRowOffset[i] = (u32)(256 * (16 + (i - 16) / 2));
    RefreshCursor();
}

void X_MAPOVERVIEW::Destruct() {
    if (Picture) {
        Picture->Destruct();
        delete Picture;
    }
    Clear();
}

void X_MAPOVERVIEW::SetNewMap() {
    if (!lpMAP) return;
    const s32 w = (s32)lpMAP->Width, h = (s32)lpMAP->Height;
    SYS_RECT screen;
    // A map 128 tiles wide starts at 12 + (176 - 128) / 2 = 36.
    screen.Assign(X_MAPOVERVIEW_LEFT + (X_MAPOVERVIEW_AREA - w) / 2, X_MAPOVERVIEW_TOP + (X_MAPOVERVIEW_AREA - h) / 2, w,
                  h);
    // This resets the cursor to 10 x 10 at (0, 0), so the real view size and position have to be
    // set again afterwards.
    Construct(&screen);
    CheckBorder();
    RefreshCursor();
}

void X_MAPOVERVIEW::DrawLine(u16 row) {
    if (!lpMAP || !Picture || !Picture->Pixels || row >= Picture->Height) return;
    const u8 bit = (u8)(1u << (GLOBAL_GAME_DATA.ThisPlayer & 7));
    const u8* shading = lpDISPLAY ? lpDISPLAY->ShadingTable : nullptr;
    const u32 columns = std::min<u32>(Picture->Width, lpMAP->Width);
    const L_MAPPOS* tile = lpMAP->Tiles + (u32)row * lpMAP->Width;
    u8* pixel = Picture->Pixels + (u32)row * Picture->Width;
    for (u32 x = 0; x < columns; x++, tile++) {
        u8 colour;
        // The order decides what shows: unexplored ground hides everything, then a unit covers the
        // tile's owner, and the owner covers the terrain.
        if (!(tile->Explored & bit))
            colour = X_MAPOVERVIEW_UNEXPLORED;
        else if (tile->Unit != L_MAPPOS_NO_OBJECT && lpUNITPOOL && tile->Unit < lpUNITPOOL->Capacity)
            colour = (u8)(X_DISPLAY_FIRST_MAP_COLOUR + (lpUNITPOOL->GetPtr(tile->Unit)->Owner & 7));
        else if (tile->Owner != L_MAPPOS_NO_PLAYER)
            colour = (u8)(X_DISPLAY_FIRST_MAP_COLOUR + (tile->Owner & 7));
        else {
            const u8 terrain = X_PATTERN_GetDescription(tile->Pattern).MapColor;
            colour = shading ? shading[ShadeRowOffset[std::min<u8>(tile->Light, 32)] + terrain] : terrain;
        }
        pixel[x] = colour;
    }
}

void X_MAPOVERVIEW::DrawAllLines() {
    if (!Picture) return;
    for (u16 row = 0; row < Picture->Height; row++) DrawLine(row);
    NextRow = 0;
}

void X_MAPOVERVIEW::Update(GFX_VIEW* screen) {
    if (!Active || !Picture) return;
    // A map of 128 rows is thus fully refreshed after 128 calls. The frame goes straight to the
    // screen and leaves the picture untouched.
    DrawLine(NextRow);
    if (++NextRow >= Picture->Height) NextRow = 0;
    Picture->PutAbs(screen, Screen.left, Screen.top);
    screen->DrawFrame(CursorFrame, GFX_COLOR{X_MAPOVERVIEW_CURSOR_COLOUR, 0});
}

void X_MAPOVERVIEW::SetCursorSize(u16 width, u16 height) {
    CursorWidth = width;
    CursorHeight = height;
    CheckBorder();
    RefreshCursor();
}

void X_MAPOVERVIEW::SetCursorPosition(s32 x, s32 y) {
    CursorX = x;
    CursorY = y;
    CheckBorder();
    RefreshCursor();
}

void X_MAPOVERVIEW::MoveCursor(s32 dx, s32 dy) { SetCursorPosition(CursorX + dx, CursorY + dy); }

void X_MAPOVERVIEW::SetCursorFromScreenPos(s32 x, s32 y) {
    // One pixel is one tile, so subtracting the picture's corner gives the tile. With Screen.left
    // = 36 and a cursor 20 wide, x = 100 puts its left edge at 54.
    SetCursorPosition(x - Screen.left - CursorWidth / 2, y - Screen.top - CursorHeight / 2);
}

void X_MAPOVERVIEW::CheckBorder() {
    if (lpMAP) {
        const s16 w = (s16)lpMAP->Width, h = (s16)lpMAP->Height;
        // On a map 64 wide, a cursor 20 wide at 50 would end at 70, past 63, and is moved back to
        // 43.
        if ((s16)(CursorX + CursorWidth) > (s16)(w - 1)) CursorX = w - CursorWidth - 1;
        if ((s16)(CursorY + CursorHeight) > (s16)(h - 1)) CursorY = h - CursorHeight - 1;
    }
    // After the far edge, so that a map smaller than the view keeps the cursor at 0.
    CursorX = std::max(CursorX, 0);
    CursorY = std::max(CursorY, 0);
}

void X_MAPOVERVIEW::RefreshCursor() {
    CursorFrame = {Screen.left + CursorX, Screen.top + CursorY, Screen.left + CursorX + CursorWidth,
                   Screen.top + CursorY + CursorHeight};
    // The listener stands at the middle of the view, so positional sounds fade with the distance
    // from there.
    if (lpSOUND_POOL) {
        lpSOUND_POOL->ListenerX = CursorX + CursorWidth / 2;
        lpSOUND_POOL->ListenerY = CursorY + CursorHeight / 2;
    }
}

u32 X_MAPOVERVIEW::GetMapPositionFromMouse(s32 x, s32 y, u8& tileX, u8& tileY) const {
    // The right and bottom edges are outside, and so is the picture's part past the map:
    // either would name a tile past the map, where a right click would send troops.
    if (!lpMAP || x < Screen.left || y < Screen.top || x >= Screen.right || y >= Screen.bottom) return 0;
    const s32 tx = x - Screen.left, ty = y - Screen.top;
    if (tx >= (s32)lpMAP->Width || ty >= (s32)lpMAP->Height) return 0;
    tileX = (u8)tx;
    tileY = (u8)ty;
    return 1;
}
