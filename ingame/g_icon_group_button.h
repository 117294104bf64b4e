// A passive picture of a soldier group: one small soldier per member, in rows of the
// group's width; the more rows or ranks, the smaller the soldiers.
#pragma once
#include "gui/gui_element.h"

class G_ICON_GROUP_BUTTON : public GUI_ELEMENT {
public:
    void Draw(GFX_VIEW* view) override;

    // Style 2, passive; soldiers are sprites base .. base + 5.
    void Construct(const SYS_RECT& area, u16 baseSprite);
    // Redraw when changed.
    void SetNewAmount(u16 amount);
    void SetNewLines(u16 lines);
    // The sprite the soldiers are drawn with: base + 0 for at most 2 rows or ranks, up to
    // base + 5 for more than 6.
    u16 SpriteFor() const;

private:
    u16 Lines = 1;
    u16 Amount = 0;
    u16 Base = 0;
};
