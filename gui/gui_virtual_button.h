// An invisible element: a hot area (which may be empty) that takes the pointer and an access
// key, with whatever state bits its creator sets, such as GUI_STATE_NOTIFY_INSIDE for the
// edge-scrolling strips.
#pragma once
#include "gui/gui_element.h"

class GUI_VIRTUAL_BUTTON : public GUI_ELEMENT {
public:
    // Style 0, no help text.
    void Construct(const SYS_RECT& area, u16 command, u32 key) {
        GUI_ELEMENT::Construct(area, command, 0, GUI_NO_HELP);
        SetAccessKey(key);
    }
};
