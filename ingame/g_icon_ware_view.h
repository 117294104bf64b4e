// A passive cell of a ware or a statistic in a sunken frame: mode 0 the icon with the
// amount under it, mode 1 a name and one icon per item in a row, mode 2 the icon at the
// left with the amount at the right; framed in fire colour while chosen.
#pragma once
#include "gui/gui_element.h"

struct GFX_BOB;

class G_ICON_WARE_VIEW : public GUI_ELEMENT {
public:
    void Draw(GFX_VIEW* view) override;

    // Style 3 for mode 1, else 6; the text is also the help text.
    void Construct(const SYS_RECT& area, GFX_BOB* icon, u32 amount, u16 textId, u8 mode, u16 command);
    void Clear();
    // Text and help text, no redraw.
    void SetNewText(u16 textId);
    // Redraw when changed.
    void SetRemap(const u8* remap);
    void SetAmount(u32 amount);
    void SetChoiceFlag(u32 chosen);
    void SetBob(GFX_BOB* icon);
    u32 GetAmount() const { return Amount; }
    u32 GetChoiceFlag() const { return Chosen; }

private:
    GFX_BOB* Icon = nullptr;    // borrowed
    const u8* Remap = nullptr;  // borrowed
    u32 Amount = 0;
    u16 TextId = 0;
    u8 Mode = 1;
    u32 Chosen = 0;
};
