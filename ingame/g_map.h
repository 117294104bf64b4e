// The element over the landscape view (lpGMAP, id 2): it draws nothing, but reports the
// pointer and the clicks over the landscape to the desktop, and picks: the map cell under
// a screen point, allowing for the raised heights of the tiles below it, and the unit or
// house drawn under it.
#pragma once
#include "gui/gui_element.h"

class SYS_MOUSE;

// What GetObject found.
enum : u8 { G_MAP_OBJECT_UNIT = 0, G_MAP_OBJECT_HOUSE = 1 };

class G_MAP : public GUI_ELEMENT {
public:
    // Over the landscape view's screen rectangle; the pointer inside is reported at every
    // update, held buttons at every update.
    void Construct(u16 id);
    // While on (the message reader covers the landscape's bottom) the element is only
    // that many pixels high.
    void SetCutOff(u32 on, u16 height);
    u32 GetCutOff() const { return CutOff; }
    // The map cursor follows the cell under the pointer; off the map it stays.
    void Update(SYS_MOUSE* mouse);

    // 1 with the cell under the framework's pointer; 0 left of or above the view, and for
    // a cell off the map. x and y are the same position and not read.
    u32 GetMapPositionFromMouse(s32 x, s32 y, u8& cellX, u8& cellY) const;
    // The unit whose last drawn picture holds the point, on the pointer's cell first and
    // then its eight neighbours; 0xFFFF when none. Animals and units in a house or its
    // door are left out.
    u16 FindSingleUnit(const lPoint* point, u8 unused) const;
    // 1 with a unit (kind 0), else the house of a building tile under the pointer (kind 1).
    u32 GetObject(const lPoint* point, u32& id, u8& kind, u8 unused) const;

private:
    SYS_RECT FullArea = {};
    u32 CutOff = 0;
};

extern G_MAP* lpGMAP;
