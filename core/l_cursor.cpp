/*
 * Moves a position over the map one tile at a time and compares it with other tiles. Construct or
 * SetNewValues must set the limits before Move is used, and again when the map changes its size.
 */
#include "core/l_cursor.h"

#include "framework/zephra-app.h"

L_CURSOR* lpCURSOR = nullptr;

void L_CURSOR::Construct(u32 width, u32 height, u8 px, u8 py) {
    SetNewValues(width, height);
    x = px;
    y = py;
}

void L_CURSOR::SetNewValues(u32 width, u32 height) {
    // A map 96 wide gives 94, so column 95 is out of reach. A width below 2 would wrap to a huge
    // limit.
    MaxX = width - 2;
    MaxY = height - 2;
}

void L_CURSOR::SetPosition(s32 px, s32 py) {
    x = (u8)px;
    y = (u8)py;
}

u32 L_CURSOR::Move(s32 d) {
    switch ((u32)d) {
        case 0:
            if (y == 0) return 0;
            y--;
            return 1;
        case 1:
            // Both borders are tested before a coordinate changes, so a diagonal step happens
            // whole or not at all.
            if (y == 0 || x >= MaxX) return 0;
            x++;
            y--;
            return 1;
        case 2:
            if (x >= MaxX) return 0;
            x++;
            return 1;
        case 3:
            if (x >= MaxX || y >= MaxY) return 0;
            x++;
            y++;
            return 1;
        case 4:
            if (y >= MaxY) return 0;
            y++;
            return 1;
        case 5:
            if (y >= MaxY || x == 0) return 0;
            x--;
            y++;
            return 1;
        case 6:
            if (x == 0) return 0;
            x--;
            return 1;
        case 7:
            if (y == 0 || x == 0) return 0;
            x--;
            y--;
            return 1;
        default:
            ZephraApp::Abort("L_CURSOR::Move: direction %d", d);
            return 1;
    }
}

// The opposite direction lies four further round: 1 becomes 5, and 6 becomes 10 % 8 = 2.
u32 L_CURSOR::MoveBack(s32 d) { return Move((s32)(((u32)d + 4) % 8)); }

u32 L_CURSOR::IsNeighbour(u8 px, u8 py) const {
    s32 dx = (s32)px - x;
    s32 dy = (s32)py - y;
    if (dx == 0 && dy == 0) return 0;
    return dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1;
}

// Compares signs only, so a distant tile also gets a direction.
u8 L_CURSOR::GetNeighbourDir(u8 px, u8 py) const {
    if (px > x) return py < y ? 1 : py == y ? 2 : 3;
    if (px == x) return py > y ? 4 : 0;
    return py < y ? 7 : py == y ? 6 : 5;
}

// There is one place to save to; a second save overwrites the first.
void L_CURSOR::SaveValues() {
    SavedX = x;
    SavedY = y;
}

void L_CURSOR::RestoreValues() {
    x = SavedX;
    y = SavedY;
}
