/*
 * Keeps label and value in the switch button and replaces only the look. Draw repaints the
 * background first, because there is no face to cover the label and mark printed before.
 */
#include "gui/gui_option_button.h"

#include "display/gfx_font.h"
#include "framework/zephra-string.h"
#include "gui/gui_style.h"

void GUI_OPTION_BUTTON::Construct(const SYS_RECT& area, const char* text, u16 command, u8 style, u32 value,
                                  u32 key) {
    GUI_SWITCH_BUTTON::Construct(area, text, command, style, value ? 1 : 0, key);
}

void GUI_OPTION_BUTTON::Draw(GFX_VIEW* view) {
    const GUI_STYLE* style = GetStyle();
    if (!style) return;
    RefreshBackground(view);
    if (!style->Font) return;
    // Room for 127 characters: a longer label is cut after 125.
    char line[128];
    // The label is null before Construct or when its copy found no memory, and "%s" must not be
    // given null.
    ZephraString::StringPrint(line, sizeof line, "O %s", Label ? Label : "");
    const SYS_RECT area = GetScreenArea();
    const s32 x = area.left + 2, y = area.top + (area.Height() - style->Font->CharHeight) / 2;
    const GFX_COLOR* c = style->Color;
    GFX_COLOR text = c[4], shadow = c[2];
    if (!IsEnabled()) {
        text = c[2];
        shadow = c[3];
    } else if (CheckState(GUI_STATE_MOUSEOVER)) {
        text = c[6];
    }
    GFX_FONT* font = style->Font;
    // In this mode the colours chosen above are not used, so hover and disabled states do not show
    // in the text.
    if (style->OwnColours) {
        font->Print(view, x, y, line);
        if (Value) font->Print(view, x, y, "X");
        return;
    }
    font->Print(view, x + 1, y, line, shadow, shadow, 0);
    font->Print(view, x, y, line, text, c[5], 0);
    if (Value) font->Print(view, x, y, "X", text, text, 0);
}
