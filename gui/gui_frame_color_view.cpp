/*
 * Draws an outline where its base fills, in the same stored colour.
 */
#include "gui/gui_frame_color_view.h"

void GUI_FRAME_COLOR_VIEW::SetNewSize(const SYS_RECT& area) {
    SetSize(area);
    Redraw();
}

void GUI_FRAME_COLOR_VIEW::Draw(GFX_VIEW* view) { view->DrawFrame(GetScreenArea(), Colour); }
