// A check box: no face, the label "O %s" on the window background, with an "X" printed over
// the O while the value is 1.
#pragma once
#include "gui/gui_switch_button.h"

class GUI_OPTION_BUTTON : public GUI_SWITCH_BUTTON {
public:
    void Draw(GFX_VIEW* view) override;

    // The value becomes 1 when non-zero.
    void Construct(const SYS_RECT& area, const char* text, u16 command, u8 style, u32 value, u32 key);
};
