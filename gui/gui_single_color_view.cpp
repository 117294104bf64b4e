/*
 * Fills its screen area with one stored colour; a new colour shows at the draw pass after
 * SetColor.
 */
#include "gui/gui_single_color_view.h"

void GUI_SINGLE_COLOR_VIEW::Construct(const SYS_RECT& area, GFX_COLOR colour) {
    Clear();
    GUI_ELEMENT::Construct(area, 0, 0, GUI_NO_HELP);
    // Has to follow the base Construct, which overwrites the state word.
    SetState(GUI_STATE_PASSIVE);
    Colour = colour;
}

void GUI_SINGLE_COLOR_VIEW::SetColor(GFX_COLOR colour) {
    Colour = colour;
    Redraw();
}

void GUI_SINGLE_COLOR_VIEW::Draw(GFX_VIEW* view) {
    SYS_RECT area = GetScreenArea();
    view->Bar(area, Colour);
}
