// A passive view of one front-end sprite over the repainted background, placed by its hot
// spot at the area's top-left.
#pragma once
#include "gui/gui_element.h"

struct GFX_BOB;

class Z_MAIN_BOB_VIEW : public GUI_ELEMENT {
public:
    void Draw(GFX_VIEW* view) override;

    // Command 0, style 0, no help text, passive; the sprite is borrowed and may be null.
    void Construct(const SYS_RECT& area, GFX_BOB* bob);
    void SetBob(GFX_BOB* bob);
    GFX_BOB* GetBob() const { return Bob; }
    // Shown (on non-zero) or hidden; redraws.
    void Activate(u32 on);

private:
    GFX_BOB* Bob = nullptr;
};
