/*
 * Draws a button that is nothing but a label on whatever lies beneath it. Construct frees the old
 * label, sets up the element and copies the new text; Draw refreshes what is under the button and
 * prints the label on top. Mouse and press state choose between the font's own colours and the
 * style's.
 */
#include "frontend/z_main_text_paper_button.h"

#include "display/gfx_font.h"
#include "frontend/z_main_desktop.h"
#include "gui/gui_style.h"
#include "gui/z_main_draw.h"

Z_MAIN_TEXT_PAPER_BUTTON::Z_MAIN_TEXT_PAPER_BUTTON(const SYS_RECT& area, u16 command, u16 text, u8 style, u32 key) {
    Construct(area, command, lpMAIN_DESKTOP ? lpMAIN_DESKTOP->GetText(text) : "", style, key);
}

Z_MAIN_TEXT_PAPER_BUTTON::Z_MAIN_TEXT_PAPER_BUTTON(const SYS_RECT& area, u16 command, const char* text, u8 style,
                                                   u32 key) {
    Construct(area, command, text, style, key);
}

void Z_MAIN_TEXT_PAPER_BUTTON::Construct(const SYS_RECT& area, u16 command, const char* text, u8 style, u32 key) {
    Destruct();
    GUI_ELEMENT::Construct(area, command, style, 0);
    SetAccessKey(key);
    SetText(text);
}

void Z_MAIN_TEXT_PAPER_BUTTON::SetText(const char* text) {
    FreeText(Text);
    Text = CopyText(text);
    Redraw();
}

void Z_MAIN_TEXT_PAPER_BUTTON::Draw(GFX_VIEW* view) {
    Z_MAIN_RefreshUnder(this, view);
    const GUI_STYLE* style = GetStyle();
    if (!style || !style->Font) return;
    const SYS_RECT area = GetScreenArea();
    const GFX_FONT* font = style->Font;
    const s32 textWidth = font->GetTextWidth(Text);
    // Halves of 16-bit differences: a font taller than the button puts the label out of sight.
    const s32 x = textWidth < area.Width() ? (u16)(area.Width() - textWidth) >> 1 : 0;
    // Height 20 with glyphs 24 high differs by -4, which is 65532 in 16 bits and halves to 32766.
    const s32 y = (u16)(area.Height() - font->CharHeight) >> 1;
    GFX_VIEW inside = CreateElementView(view);
    const bool lit = CheckState(GUI_STATE_MOUSEOVER | GUI_STATE_LEFT_PRESSED | GUI_STATE_RIGHT_PRESSED);
    // A font without colours of its own skips this branch and gets the style's colours in either
    // state.
    if (style->OwnColours && !lit) {
        style->Font->Print(&inside, x, y, Text);
        return;
    }
    // The first print lies one pixel to the left, and the second covers it except for that edge.
    style->Font->Print(&inside, x - 1, y, Text, style->Color[0], style->Color[5], 0);
    style->Font->Print(&inside, x, y, Text, style->Color[4], style->Color[5], 0);
}
