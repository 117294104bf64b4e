// A slider of the ware distribution and the settings: a groove of darkened and lightened
// screen pixels from 32 pixels right of its left edge to 10 left of its right edge, cut
// into maximum + 1 cells, and an iron knob in the middle of the amount's cell with the
// amount on it. Only the knob takes the pointer; a left press on it captures the pointer
// until the button is released, the amount following the pointer's x wherever it goes,
// and the release sends one left-click event.
#pragma once
#include "gui/gui_element.h"

struct GFX_BOB;

class G_SLIDE_CONTROL : public GUI_ELEMENT {
public:
    ~G_SLIDE_CONTROL() override { Destruct(); }
    void Draw(GFX_VIEW* view) override;
    u32 PointIn(lPoint* point) override;
    u32 InformAboutPosition(s32 x, s32 y) override;

    // No help; amount and maximum 0; the label copied when given.
    void Construct(const SYS_RECT& area, u16 command, GFX_BOB* icon, GFX_BOB* second, const char* label, u8 style);
    void Destruct() { FreeText(Label); }
    void Clear();
    // Redraw when changed; the amount is not held to the maximum.
    void SetAmount(u32 amount);
    void SetMaxAmount(u32 maximum);
    u32 GetAmount() const { return Amount; }
    u32 GetMaxAmount() const { return Maximum; }

    // The knob's x from the screen area's left edge.
    u32 CalcButtonXPosition() const;
    // The amount under a screen x: 0 left of the groove, the maximum right of it.
    u32 GetAmountFromXPosition(s32 x) const;

private:
    s32 TrackWidth() const;
    GFX_BOB* Icon = nullptr;    // borrowed
    GFX_BOB* Second = nullptr;  // borrowed, not drawn
    char* Label = nullptr;      // owned
    u32 Amount = 0;
    u32 Maximum = 0;
};
