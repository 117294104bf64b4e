/*
 * Draws one borrowed sprite and repaints whenever it is replaced, shown or hidden.
 */
#include "frontend/z_main_bob_view.h"

#include "core/gfx_bob.h"
#include "gui/z_main_draw.h"

void Z_MAIN_BOB_VIEW::Construct(const SYS_RECT& area, GFX_BOB* bob) {
    GUI_ELEMENT::Construct(area, 0, 0, GUI_NO_HELP);
    Bob = bob;
    SetState(GUI_STATE_PASSIVE);
}

void Z_MAIN_BOB_VIEW::SetBob(GFX_BOB* bob) {
    Bob = bob;
    Redraw();
}

void Z_MAIN_BOB_VIEW::Activate(u32 on) {
    if (on)
        ClearState(GUI_STATE_DISABLED);
    else
        SetState(GUI_STATE_DISABLED);
    Redraw();
}

void Z_MAIN_BOB_VIEW::Draw(GFX_VIEW* view) {
    // The background comes back before the test, so a disabled view or a null sprite leaves the
    // area without the old picture.
    Z_MAIN_RefreshUnder(this, view);
    if (!IsEnabled() || !Bob) return;
    const SYS_RECT area = GetScreenArea();
    Bob->Put(view, area.left, area.top);
}
