/*
 * Centres a borrowed icon on the button face and prints it in the text colour PressLook chose, so
 * the icon follows the button's state.
 */
#include "gui/gui_icon_button.h"

#include "core/gfx_bob.h"
#include "gui/gui_style.h"

void GUI_ICON_BUTTON::Construct(const SYS_RECT& area, GFX_BOB* icon, u16 command, u8 style, u32 key) {
    Clear();
    GUI_ELEMENT::Construct(area, command, style, GUI_NO_HELP);
    Icon = icon;
    SetAccessKey(key);
}

void GUI_ICON_BUTTON::Draw(GFX_VIEW* view) {
    const GUI_STYLE* style = GetStyle();
    if (!style) return;
    const SYS_RECT area = GetScreenArea();
    const BUTTON_LOOK look = PressLook(*style);
    DrawButtonFace(view, area, look);
    if (!Icon) return;
    // An icon 20 wide in a width of 32 starts 6 pixels in; a larger icon starts outside the area.
    const s32 x = area.left + (area.Width() - Icon->Width) / 2, y = area.top + (area.Height() - Icon->Height) / 2;
    Icon->PutColorized(view, x + look.Shift, y + look.Shift, look.Text);
}
