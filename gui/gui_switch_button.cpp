/*
 * Adds an on/off value to the text button and draws from that value instead of the press state.
 * The label stays with the base class, whose Construct and Destruct are called first. SetValue and
 * Toggle store and request a redraw, so the picture changes at the next draw pass.
 */
#include "gui/gui_switch_button.h"

#include "display/gfx_font.h"
#include "gui/gui_style.h"

void GUI_SWITCH_BUTTON::Construct(const SYS_RECT& area, const char* text, u16 command, u8 style, u32 value,
                                  u32 key) {
    GUI_TEXT_BUTTON::Construct(area, text, command, style, key);
    Value = value;
}

void GUI_SWITCH_BUTTON::SetValue(u32 value) {
    Value = value;
    Redraw();
}

void GUI_SWITCH_BUTTON::Toggle() { SetValue(Value ? 0 : 1); }

void GUI_SWITCH_BUTTON::Destruct() {
    GUI_TEXT_BUTTON::Destruct();
    Value = 0;
}

void GUI_SWITCH_BUTTON::Draw(GFX_VIEW* view) {
    const GUI_STYLE* style = GetStyle();
    if (!style) return;
    const SYS_RECT area = GetScreenArea();
    const GFX_COLOR* c = style->Color;
    // The on look, also while disabled; the pressed look is never shown.
    BUTTON_LOOK look{c[0], c[1], c[2], CheckState(GUI_STATE_MOUSEOVER) ? c[6] : c[4], 0};
    // Tested before the disabled state so that an on button stays recognisable while disabled. The
    // lighter slot 0 moves to the dark side of the bevel, which makes it look sunk.
    if (Value)
        look = {c[3], c[2], c[0], c[1], 2};
    else if (!IsEnabled())
        look = {c[1], c[2], c[3], c[4], 0};
    const lPoint at = LabelPosition(area, *style);
    DrawButtonFace(view, area, look);
    if (!style->Font) return;
    const s32 x = at.x + look.Shift, y = at.y + look.Shift;
    if (style->OwnColours) {
        style->Font->Print(view, x, y, Label);
        return;
    }
    // Each print gets one colour twice, so the character after a '~' does not stand out here.
    style->Font->Print(view, x + 1, y, Label, look.Dark, look.Dark, 0);
    style->Font->Print(view, x, y, Label, look.Text, look.Text, 0);
}
