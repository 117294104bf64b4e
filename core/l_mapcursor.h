// The map position under the pointer: set by the in-game map, read by the map mouse
// handler for its commands and by the sprite display for the placement previews.
#pragma once
#include "framework/zephra-types.h"

class L_MAPCURSOR {
public:
    u16 Width = 0;   // columns covered by the marked position
    u16 Height = 0;  // rows covered
    s32 x = 0;
    s32 y = 0;

    void Construct(u16 width, u16 height);
    void Destruct() {}
    void SetPosition(u16 px, u16 py);
    void Move(s32 dx, s32 dy);
    void SetNewMap();
    void SetSize(u16 width, u16 height);
    // Keeps the covered tiles inside the usable area of lpMAP.
    void CheckBorder();
};

extern L_MAPCURSOR* lpMAPCURSOR;
