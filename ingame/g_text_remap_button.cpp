/*
 * Draws a labelled button as layers: background, textured face, bevel, remapped highlight and
 * text, in that order, because later layers go over earlier ones. The pressed state moves the
 * bevel, highlight and label by three pixels together. The texture offset is chosen at the first
 * Draw and then kept.
 */
#include "ingame/g_text_remap_button.h"

#include "core/gfx_bob.h"
#include "display/gfx_font.h"
#include "gui/gui_style.h"
#include "ingame/g_misc.h"
#include "ingame/g_panel_look.h"

void G_TEXT_REMAP_BUTTON::Clear() {
    Label = nullptr;
    // 0xFFFF marks an offset not chosen yet; Draw asks for one when it finds this value in
    // TextureX.
    TextureX = TextureY = 0xFFFF;
}

void G_TEXT_REMAP_BUTTON::Construct(const SYS_RECT& area, u16 command, const char* text, u8 style, u16 help, u32 key) {
    Destruct();
    Clear();
    GUI_ELEMENT::Construct(area, command, style, help);
    SetAccessKey(key);
    SetText(text);
}

void G_TEXT_REMAP_BUTTON::Construct(const SYS_RECT& area, u16 command, u16 textId, u8 style, u16 help, u32 key) {
    Construct(area, command, G_MISC_GetString(textId), style, help, key);
}

void G_TEXT_REMAP_BUTTON::SetText(const char* text) {
    FreeText(Label);
    Label = CopyText(text);
}

void G_TEXT_REMAP_BUTTON::Draw(GFX_VIEW* view) {
    const GUI_STYLE* style = GetStyle();
    const GFX_BOB* texture = style ? style->Texture : nullptr;
    if (TextureX == 0xFFFF) G_ChooseTextureOffset(texture, Area, TextureX, TextureY);
    const SYS_RECT a = GetScreenArea();
    GFX_VIEW e = CreateElementView(view);
    const bool pressed = CheckState(GUI_STATE_LEFT_PRESSED | GUI_STATE_RIGHT_PRESSED);
    const s32 d = pressed ? 3 : 0;
    RefreshBackground(view);
    G_DrawTexturedFace(view, e, a, texture, TextureX, TextureY, nullptr, pressed);
    const bool enabled = IsEnabled();
    // A darkened face with dark ink read as a button held down: a disabled one lies flat, its
    // label pale on the face, out of use.
    if (enabled) G_DrawPanelBevel(view, a, d);
    // The highlight stays three pixels inside the bevel: on a button 100 wide it covers 3 to 97
    // from the left edge, or 6 to 100 while pressed.
    if (enabled && CheckState(GUI_STATE_MOUSEOVER | GUI_STATE_LEFT_PRESSED | GUI_STATE_RIGHT_PRESSED))
        G_RemapArea(view, a.left + d + 3, a.top + d + 3, a.left + d + 3 + a.Width() - 6, a.top + d + 3 + a.Height() - 6,
                    G_MISC_GetGuiRemapTable(3));
    if (Label && style && style->Font) {
        GFX_FONT* font = style->Font;
        // Taken as 15 bits: a label wider or taller than the button lands outside it.
        const s32 x = ((a.Width() - font->GetTextWidth(Label)) / 2 & 0x7FFF) + (pressed ? 3 : 0);
        // With a height of 20 and characters 10 high this gives 5, or 8 while pressed.
        const s32 y = ((a.Height() - font->CharHeight) / 2 & 0x7FFF) + (pressed ? 3 : 0);
        if (!enabled) {
            font->Print(&e, x, y, Label, style->Color[0]);
        } else if (style->OwnColours) {
            font->Print(&e, x, y, Label);
        } else {
            // The shadow goes first, one pixel right and down, so that the label proper lies over
            // it.
            font->Print(&e, x + 1, y + 1, Label, style->Color[0]);
            font->Print(&e, x, y, Label, style->Color[4]);
        }
    }
}
