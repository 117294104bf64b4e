/*
 * Draws a textured face, a bevel and an icon, then remaps the result for the disabled or active
 * look. The texture offset is chosen at the first Draw and kept, so that the pattern does not jump
 * between redraws.
 */
#include "ingame/g_icon_remap_button.h"

#include "core/gfx_bob.h"
#include "gui/gui_style.h"
#include "ingame/g_misc.h"
#include "ingame/g_panel_look.h"

void G_ICON_REMAP_BUTTON::Clear() {
    Icon = nullptr;
    TextureX = TextureY = 0xFFFF;
    Remap = nullptr;
}

void G_ICON_REMAP_BUTTON::Construct(const SYS_RECT& area, u16 command, GFX_BOB* icon, u8 style, u16 help, u32 key) {
    // This also drops the remap table, so SetRemap has to follow Construct.
    Clear();
    GUI_ELEMENT::Construct(area, command, style, help);
    SetAccessKey(key);
    Icon = icon;
}

void G_ICON_REMAP_BUTTON::SetNewBob(GFX_BOB* icon) {
    if (Icon == icon) return;
    Icon = icon;
    Redraw();
}

void G_ICON_REMAP_BUTTON::SetRemap(const u8* remap) {
    if (Remap == remap) return;
    Remap = remap;
    Redraw();
}

void G_ICON_REMAP_BUTTON::Draw(GFX_VIEW* view) {
    const GUI_STYLE* style = GetStyle();
    const GFX_BOB* texture = style ? style->Texture : nullptr;
    // 0xFFFF marks an offset not chosen yet.
    if (TextureX == 0xFFFF) G_ChooseTextureOffset(texture, Area, TextureX, TextureY);
    if (!Icon) return;
    const SYS_RECT a = GetScreenArea();
    GFX_VIEW e = CreateElementView(view);
    const bool pressed = CheckState(GUI_STATE_LEFT_PRESSED | GUI_STATE_RIGHT_PRESSED);
    const s32 d = pressed ? 3 : 0, shift = pressed ? 2 : 0;
    RefreshBackground(view);
    G_DrawTexturedFace(view, e, a, texture, TextureX, TextureY, Remap, pressed);
    G_DrawPanelBevel(view, a, d);
    // The icon goes through the element's own view, hence coordinates without a.left and a.top.
    Icon->Put(&e, a.Width() / 2 + shift, a.Height() / 2 + shift);
    // Disabled wins over hover and press. Otherwise the remap keeps to the face: a 40 pixel wide
    // button is covered from 3 to 37, or from 6 to 40 when pressed.
    if (!IsEnabled())
        G_RemapArea(view, a.left, a.top, a.right, a.bottom, G_MISC_GetGuiRemapTable(0));
    else if (CheckState(GUI_STATE_MOUSEOVER | GUI_STATE_LEFT_PRESSED | GUI_STATE_RIGHT_PRESSED))
        G_RemapArea(view, a.left + d + 3, a.top + d + 3, a.left + d + 3 + a.Width() - 6, a.top + d + 3 + a.Height() - 6,
                    G_MISC_GetGuiRemapTable(3));
}
