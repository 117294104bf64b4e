// A passive view filled with one colour.
#pragma once
#include "gui/gui_element.h"

class GUI_SINGLE_COLOR_VIEW : public GUI_ELEMENT {
public:
    void Draw(GFX_VIEW* view) override;

    // Command 0, style 0, passive.
    void Construct(const SYS_RECT& area, GFX_COLOR colour);
    // Stores and redraws.
    void SetColor(GFX_COLOR colour);
    GFX_COLOR GetColor() const { return Colour; }
    void Clear() { Colour = {}; }

protected:
    GFX_COLOR Colour = {};
};
