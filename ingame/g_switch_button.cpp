/*
 * Keeps a copied label and an on/off value and prints both over the refreshed window background.
 * Changes to either ask for a redraw, and Draw builds the picture anew from the two.
 */
#include "ingame/g_switch_button.h"

#include <string>

#include "display/gfx_font.h"
#include "gui/gui_style.h"
#include "ingame/g_misc.h"
#include "ingame/g_panel_look.h"

void G_SWITCH_BUTTON::Clear() {
    Label = nullptr;
    Value = 0;
}

void G_SWITCH_BUTTON::Construct(const SYS_RECT& area, u16 command, const char* text, u8 style, u32 value) {
    // Destruct has to come first: Clear sets Label to null without freeing it, so the old text
    // would be lost.
    Destruct();
    Clear();
    GUI_ELEMENT::Construct(area, command, style, GUI_NO_HELP);
    SetAccessKey(0);
    Label = CopyText(text);
    Value = value;
}

void G_SWITCH_BUTTON::SetText(const char* text) {
    FreeText(Label);
    Label = CopyText(text);
    Redraw();
}

void G_SWITCH_BUTTON::SetValue(u32 value) {
    // An unchanged value costs no redraw.
    if (Value == value) return;
    Value = value;
    Redraw();
}

u32 G_SWITCH_BUTTON::ToggleValue() {
    Value = Value ? 0 : 1;
    Redraw();
    return Value;
}

void G_SWITCH_BUTTON::Draw(GFX_VIEW* view) {
    if (!Label) return;
    RefreshBackground(view);
    const GUI_STYLE* style = GetStyle();
    GFX_VIEW e = CreateElementView(view);
    if (style && style->Font) {
        auto print = [&](const char* text) {
            if (style->OwnColours)
                style->Font->Print(&e, 0, 0, text);
            else
                style->Font->Print(&e, 0, 0, text, style->Color[4], style->Color[5], 0);
        };
        print((std::string("O ") + Label).c_str());
        // Printed at the same origin as the O, so the X falls on top of it.
        if (Value) print("X");
    }
    if (CheckState(GUI_STATE_MOUSEOVER)) {
        const SYS_RECT a = GetScreenArea();
        G_RemapArea(view, a.left, a.top, a.right, a.bottom, G_MISC_GetGuiRemapTable(1));
    }
}
