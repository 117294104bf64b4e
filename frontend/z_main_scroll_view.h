// The credits: a borrowed text whose '|'-separated lines rise through the view one pixel
// per redraw, a redraw at most every 25 ms, each line centred in the glyphs' own colours of
// style 0's font. Once a redraw shows no line any more, the text has scrolled out.
#pragma once
#include "gui/gui_element.h"

class Z_MAIN_SCROLL_VIEW : public GUI_ELEMENT {
public:
    void Draw(GFX_VIEW* view) override;

    // Command 0, style 0, no help text, passive; the first redraw at once. The text is
    // borrowed and never written to.
    void Construct(const SYS_RECT& area, u8 unused, const char* text);
    // Once per frame: asks for a redraw when 25 ms have passed; 0 once the text has
    // scrolled out, else 1.
    u32 WorkOnScrolling();
    u32 GetScrolledPixels() const { return Scrolled; }
    void Clear() {
        Text = nullptr;
        NextRedraw = 0;
        Scrolled = 0;
    }

private:
    static constexpr u32 SCROLLED_OUT = 0xFFFFFFFF;
    const char* Text = nullptr;  // borrowed
    u32 NextRedraw = 0;
    u32 Scrolled = 0;
};
