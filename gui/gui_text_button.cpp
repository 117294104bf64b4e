/*
 * Owns a copy of its label and prints it centred on a bevelled face. Construct frees an earlier
 * label first, so it can run again on the same object. Draw takes colours and shift from PressLook
 * and the position from LabelPosition, and fills the face before printing over it.
 */
#include "gui/gui_text_button.h"

#include "display/gfx_font.h"
#include "gui/gui_style.h"

void GUI_TEXT_BUTTON::Construct(const SYS_RECT& area, const char* text, u16 command, u8 style, u32 key) {
    Destruct();
    GUI_ELEMENT::Construct(area, command, style, GUI_NO_HELP);
    Label = CopyText(text);
    SetAccessKey(key);
}

void GUI_TEXT_BUTTON::SetText(const char* text) {
    // The old label is freed before the copy is made, so the text passed must not be the pointer
    // GetText returned.
    FreeText(Label);
    Label = CopyText(text);
    Redraw();
}

void GUI_TEXT_BUTTON::Destruct() { FreeText(Label); }

lPoint GUI_TEXT_BUTTON::LabelPosition(const SYS_RECT& area, const GUI_STYLE& style) const {
    const s32 width = style.Font ? style.Font->GetTextWidth(Label) : 0;
    const s32 height = style.Font ? style.Font->CharHeight : 0;
    // A label 40 wide in a width of 100 starts 30 pixels in; a wider one starts left of the area.
    return {area.left + (area.Width() - width) / 2, area.top + (area.Height() - height) / 2};
}

void GUI_TEXT_BUTTON::Draw(GFX_VIEW* view) {
    const GUI_STYLE* style = GetStyle();
    if (!style) return;
    const SYS_RECT area = GetScreenArea();
    const BUTTON_LOOK look = PressLook(*style);
    const lPoint at = LabelPosition(area, *style);
    DrawButtonFace(view, area, look);
    if (!style->Font) return;
    const s32 x = at.x + look.Shift, y = at.y + look.Shift;
    if (style->OwnColours) {
        style->Font->Print(view, x, y, Label);
        return;
    }
    // The shadow goes first, one pixel to the right, so the text covers it. It uses slot 2 and not
    // look.Dark, which is the light bevel colour while pressed.
    style->Font->Print(view, x + 1, y, Label, style->Color[2], style->Color[2], 0);
    style->Font->Print(view, x, y, Label, look.Text, style->Color[5], 0);
}
