// A cell showing a unit: its icon in the middle of a sunken frame with a mark of what it
// walks for, framed in fire colour while marked, darkened when disabled.
#pragma once
#include "gui/gui_element.h"

struct L_UNIT;

class G_ICON_UNIT_BUTTON : public GUI_ELEMENT {
public:
    void Draw(GFX_VIEW* view) override;

    // Style 3; the help text 250 without a unit; passive when not clickable.
    void Construct(const SYS_RECT& area, const L_UNIT* unit, u8 clickable, u16 command);
    // Redraw when changed.
    void SetNewData(const L_UNIT* unit);
    void SetMarked(u32 marked);

private:
    const L_UNIT* Unit = nullptr;  // borrowed
    u8 Clickable = 0;
    u32 Marked = 0;
};
