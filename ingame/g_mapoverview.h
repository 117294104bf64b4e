// The element over the minimap (lpGMAPOVERVIEW, id 1): it draws nothing, but reports
// held left clicks and right clicks on the minimap to the desktop.
#pragma once
#include "gui/gui_element.h"

class G_MAPOVERVIEW : public GUI_ELEMENT {
public:
    void Construct(u16 id);
    // The minimap's rectangle of the current map.
    void SetNewSize();
};

extern G_MAPOVERVIEW* lpGMAPOVERVIEW;
