/*
 * Shows a private copy of a picture at the centre of a GUI element. Construct frees the previous
 * copy before making the next, so a button can be built again, and Draw adds the highlight over
 * background and picture together.
 */
#include "ingame/g_object_icon_button.h"

#include "core/gfx_bob.h"
#include "ingame/g_misc.h"
#include "ingame/g_panel_look.h"

void G_OBJECT_ICON_BUTTON::Construct(const SYS_RECT& area, u16 command, const GFX_BOB* icon) {
    Destruct();
    GUI_ELEMENT::Construct(area, command, 0, GUI_NO_HELP);
    if (!icon) return;
    Icon = new GFX_BOB();
    Icon->Construct(icon->Width, icon->Height, icon->Pixels);
    // Put places a picture by its hot spot, so without this the copy would sit off centre.
    Icon->SetHotShot(icon->GetHotShot());
}

void G_OBJECT_ICON_BUTTON::Destruct() {
    if (!Icon) return;
    Icon->Destruct();
    delete Icon;
    Icon = nullptr;
}

void G_OBJECT_ICON_BUTTON::Draw(GFX_VIEW* view) {
    const SYS_RECT a = GetScreenArea();
    if (Icon) {
        RefreshBackground(view);
        Icon->Put(view, a.left + a.Width() / 2, a.top + a.Height() / 2);
    }
    if (CheckState(GUI_STATE_MOUSEOVER)) G_RemapArea(view, a.left, a.top, a.right, a.bottom, G_MISC_GetGuiRemapTable(3));
}
