/*
 * Lays a click element over the minimap's Screen rectangle, read at construction and again by
 * SetNewSize; without a minimap overview the rectangle is empty.
 */
#include "ingame/g_mapoverview.h"

#include "display/x_mapoverview.h"

G_MAPOVERVIEW* lpGMAPOVERVIEW = nullptr;

namespace {

SYS_RECT MinimapArea() {
    SYS_RECT r = {};
    if (lpMAPOVERVIEW) r = lpMAPOVERVIEW->Screen;
    return r;
}

}  // namespace

void G_MAPOVERVIEW::Construct(u16 id) {
    GUI_ELEMENT::Construct(MinimapArea(), id, 0, GUI_NO_HELP);
    SetState(GUI_STATE_LEFT_REPEAT | GUI_STATE_KEY_ON_PRESS);
}

void G_MAPOVERVIEW::SetNewSize() {
    const SYS_RECT r = MinimapArea();
    Area.Assign(r.left, r.top, r.Width(), r.Height());
}
