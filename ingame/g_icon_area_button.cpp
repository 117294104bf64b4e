/*
 * Draws a background, then the plain or lit icon centred on it, then a darkening over both while
 * Value is 0. Construct reads three entries from a picture array that is not null.
 */
#include "ingame/g_icon_area_button.h"

#include "core/gfx_bob.h"
#include "ingame/g_misc.h"
#include "ingame/g_panel_look.h"

void G_ICON_AREA_BUTTON::Construct(const SYS_RECT& area, u16 command, GFX_BOB* const* pictures, u16 help, u32 key) {
    GUI_ELEMENT::Construct(area, command, 0, help);
    SetAccessKey(key);
    Background = pictures ? pictures[0] : nullptr;
    Icon = pictures ? pictures[1] : nullptr;
    LitIcon = pictures ? pictures[2] : nullptr;
    Value = 0;
}

void G_ICON_AREA_BUTTON::SetValue(u32 value) {
    Value = value;
    Redraw();
}

void G_ICON_AREA_BUTTON::Draw(GFX_VIEW* view) {
    const SYS_RECT a = GetScreenArea();
    if (Background) Background->Put(view, a.left, a.top);
    GFX_BOB* icon = CheckState(GUI_STATE_MOUSEOVER) || Value ? LitIcon : Icon;
    // Without an icon the draw ends here, so the darkening is left out too.
    if (!icon) return;
    icon->Put(view, a.left + a.Width() / 2, a.top + a.Height() / 2);
    if (Value) return;
    const u8* dark = G_MISC_GetGuiRemapTable(2);
    G_RemapArea(view, a.left, a.top, a.right, a.bottom, dark);
    G_RemapArea(view, a.left, a.top, a.left + 8, a.bottom, dark);
}
