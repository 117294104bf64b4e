// The minimap behind lpMAPOVERVIEW: one pixel per tile in the 176 x 176 area of the
// in-game screen, refreshed one row per minimap step, and the view cursor, the frame of
// the landscape view. The cursor's top-left tile is the landscape's position; every move
// of it also tells the sound pool where the listener stands.
#pragma once
#include "core/sys_rect.h"
#include "framework/zephra-types.h"

struct GFX_BOB;
struct GFX_VIEW;

constexpr s32 X_MAPOVERVIEW_AREA = 176;
constexpr s32 X_MAPOVERVIEW_LEFT = 12;
constexpr s32 X_MAPOVERVIEW_TOP = 13;
// The pixel of a tile the viewing player has not explored, and the cursor frame's colour.
constexpr u8 X_MAPOVERVIEW_UNEXPLORED = 3;
constexpr u8 X_MAPOVERVIEW_CURSOR_COLOUR = 4;

class X_MAPOVERVIEW {
public:
    SYS_RECT Screen = {};       // the picture's place on the screen
    GFX_BOB* Picture = nullptr;  // map width x map height; owned
    u16 NextRow = 0;
    u16 DisplayMode = 0;
    SYS_RECT CursorFrame = {};
    u16 CursorWidth = 0;         // the landscape view's size in tiles
    u16 CursorHeight = 0;
    s32 CursorX = 0;             // the landscape view's top-left tile
    s32 CursorY = 0;
    u32 ShadeRowOffset[33] = {};  // light level to the shading row 8..24
    u32 Active = 0;

    X_MAPOVERVIEW() = default;
    ~X_MAPOVERVIEW() { Destruct(); }
    X_MAPOVERVIEW(const X_MAPOVERVIEW&) = delete;
    X_MAPOVERVIEW& operator=(const X_MAPOVERVIEW&) = delete;

    // A black picture of the map's size at the rectangle; the cursor 10 x 10 at (0, 0).
    void Construct(const SYS_RECT* screen);
    void Destruct();
    void Clear();
    // The picture rebuilt for the current map, centred in the minimap area.
    void SetNewMap();
    void DrawLine(u16 row);
    // Every row; the round robin starts again.
    void DrawAllLines();
    // One row, then the picture and the cursor frame onto the screen.
    void Update(GFX_VIEW* screen);
    void SetCursorSize(u16 width, u16 height);
    void SetCursorPosition(s32 x, s32 y);
    void MoveCursor(s32 dx, s32 dy);
    // Centres the cursor on the tile under the screen point.
    void SetCursorFromScreenPos(s32 x, s32 y);
    // The cursor inside the map: never negative, and its far edge short of the last tile.
    void CheckBorder();
    void RefreshCursor();
    // 1 with the tile under the screen point when it lies on the picture; the right and
    // bottom edges are outside it.
    u32 GetMapPositionFromMouse(s32 x, s32 y, u8& tileX, u8& tileY) const;
};

extern X_MAPOVERVIEW* lpMAPOVERVIEW;
