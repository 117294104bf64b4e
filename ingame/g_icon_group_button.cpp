/*
 * Draws Amount copies of one sprite in a grid with Lines columns, the sprite being chosen by the
 * longer side of that grid.
 */
#include "ingame/g_icon_group_button.h"

#include <algorithm>

#include "core/gfx_bob.h"
#include "ingame/g_misc.h"

void G_ICON_GROUP_BUTTON::Construct(const SYS_RECT& area, u16 baseSprite) {
    GUI_ELEMENT::Construct(area, 0, 2, GUI_NO_HELP);
    SetState(GUI_STATE_PASSIVE);
    Lines = 1;
    Amount = 0;
    Base = baseSprite;
}

void G_ICON_GROUP_BUTTON::SetNewAmount(u16 amount) {
    if (Amount == amount) return;
    Amount = amount;
    Redraw();
}

void G_ICON_GROUP_BUTTON::SetNewLines(u16 lines) {
    if (Lines == lines) return;
    Lines = lines;
    Redraw();
}

u16 G_ICON_GROUP_BUTTON::SpriteFor() const {
    if (!Lines) return Base;
    // Rows are rounded up: 10 soldiers in 3 lines make 4 rows, so m is 4 and the sprite is Base +
    // 2.
    const u32 rows = Amount / Lines + (Amount % Lines ? 1 : 0), m = std::max<u32>(Lines, rows);
    return (u16)(Base + (m <= 2 ? 0 : m > 6 ? 5 : m - 2));
}

void G_ICON_GROUP_BUTTON::Draw(GFX_VIEW* view) {
    RefreshBackground(view);
    if (!Amount || !Lines || !Base) return;
    GFX_BOB* soldier = G_MISC_GetIconBob(SpriteFor());
    if (!soldier) return;
    const SYS_RECT a = GetScreenArea();
    const s32 w = a.Width(), h = a.Height(), lines = Lines;
    const s32 rows = Amount / lines + (Amount % lines ? 1 : 0);
    const s32 x0 = a.left + w / (lines + 2), y0 = a.top + h / (rows + 2);
    // Multiplying before dividing spreads the rounding: with w 60 and 3 lines, x0 is 12 from the
    // left and the columns follow at 0, 20 and 40 from there.
    for (s32 i = 0; i < Amount; i++) soldier->Put(view, x0 + (i % lines) * w / lines, y0 + (i / lines) * h / rows);
}
