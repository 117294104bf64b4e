// A passive one-pixel frame in one colour just inside its area, such as a list's selection.
#pragma once
#include "gui/gui_single_color_view.h"

class GUI_FRAME_COLOR_VIEW : public GUI_SINGLE_COLOR_VIEW {
public:
    void Draw(GFX_VIEW* view) override;

    // Replaces the relative area and redraws.
    void SetNewSize(const SYS_RECT& area);
};
