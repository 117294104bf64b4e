// A progress bar: a darkened trough filled from the left by the share of the value in the
// maximum, with a two-pixel edge on the fill's top and left, and the value, the value of
// the maximum or the share printed over it. With the colour range the fill turns from
// green through brown to red as the share falls. A maximum of 0 or less shows an empty bar.
#pragma once
#include "display/gfx_view.h"
#include "gui/gui_element.h"

enum : u8 {
    G_BAR_VALUE_AND_MAXIMUM = 1,  // "7/10"
    G_BAR_VALUE = 2,              // "7"
    G_BAR_NO_TEXT = 3,
    G_BAR_PERCENT = 0,  // "70%", as every other mode
};

class G_REMAP_PERCENT_BAR : public GUI_ELEMENT {
public:
    void Draw(GFX_VIEW* view) override;

    // Command 0, no help; the value kept as given; the colours picked from the game palette.
    void Construct(const SYS_RECT& area, s32 maximum, s32 value, u8 mode, u8 style);
    // A value above the maximum is stored as the maximum; redraws when it changed.
    void SetValue(s32 value);
    // Lowers the value to it; redraws.
    void SetMaximum(s32 maximum);
    // The normal fill and edge colours; redraws.
    void SetColor(GFX_COLOR fill, GFX_COLOR edge);
    void SetMode(u8 mode);
    // No redraw.
    void SetColorRange(u32 on) { ColorRange = on; }
    s32 GetValue() const { return Value; }
    s32 GetMaximum() const { return Maximum; }
    // The share in percent the bar shows: 0 for a maximum of 0 or less.
    s32 Percent() const;
    // The colour set of the fill: 0 normal, 1 middle, 2 low.
    u32 ColorSet() const;

private:
    s32 Maximum = 0;
    s32 Value = 0;
    u8 Mode = 0;
    u32 ColorRange = 0;
    GFX_COLOR Fill[3] = {};
    GFX_COLOR Edge[3] = {};
};
