/*
 * Draws a framed cell with the unit's icon, a corner mark taken from its Mode, and either a
 * darkening or a chosen frame. The unit is borrowed and read at every draw, so it must stay valid
 * for as long as the button holds it.
 */
#include "ingame/g_icon_unit_button.h"

#include "core/gfx_bob.h"
#include "core/l_unit.h"
#include "ingame/g_misc.h"
#include "ingame/g_panel_look.h"

namespace {

constexpr u16 HELP_NO_UNIT = 250;
constexpr u8 CHOSEN_COLOUR = 224;
constexpr u16 SPRITE_PURPOSE_1 = 176;
constexpr u16 SPRITE_PURPOSE_2 = 179;

}  // namespace

void G_ICON_UNIT_BUTTON::Construct(const SYS_RECT& area, const L_UNIT* unit, u8 clickable, u16 command) {
    GUI_ELEMENT::Construct(area, command, 3, unit ? GUI_NO_HELP : HELP_NO_UNIT);
    Unit = unit;
    Clickable = clickable;
    Marked = 0;
    if (!clickable) SetState(GUI_STATE_PASSIVE);
}

void G_ICON_UNIT_BUTTON::SetNewData(const L_UNIT* unit) {
    // Compares the pointer only: a changed Type or Mode of the same unit shows at the next redraw,
    // which this call does not ask for.
    if (Unit == unit) return;
    Unit = unit;
    Redraw();
}

void G_ICON_UNIT_BUTTON::SetMarked(u32 marked) {
    if (Marked == marked) return;
    Marked = marked;
    Redraw();
}

void G_ICON_UNIT_BUTTON::Draw(GFX_VIEW* view) {
    const SYS_RECT a = GetScreenArea();
    RefreshBackground(view);
    G_DrawCellFrame(view, a);
    const s32 il = a.left + 1, it = a.top + 1, ir = a.right - 1, ib = a.bottom - 1;
    if (Unit) {
        if (GFX_BOB* icon = G_MISC_GetUnitIcon(Unit->Type)) icon->Put(view, il + (ir - il) / 2, it + (ib - it) / 2);
        // Modes other than 1 and 2 give 0, which means no mark.
        const u16 mark = Unit->Mode == 1 ? SPRITE_PURPOSE_1 : Unit->Mode == 2 ? SPRITE_PURPOSE_2 : 0;
        if (mark)
            if (GFX_BOB* m = G_MISC_GetIconBob(mark)) m->Put(view, il + 2, it + 2);
    }
    // Disabled wins over marked, so a disabled cell is darkened and gets no chosen frame.
    if (!IsEnabled()) {
        G_RemapArea(view, il, it, ir, ib, G_MISC_GetGuiRemapTable(0));
    } else if (Marked) {
        SYS_RECT inner;
        inner.left = il, inner.top = it, inner.right = ir, inner.bottom = ib;
        view->DrawFrame(G_ClipToView(*view, inner), GFX_COLOR{CHOSEN_COLOUR});
    }
}
