// A button on a background picture with an icon that lights up under the pointer or while
// it is on; while off it is darkened, its left edge twice.
#pragma once
#include "gui/gui_element.h"

struct GFX_BOB;

class G_ICON_AREA_BUTTON : public GUI_ELEMENT {
public:
    void Draw(GFX_VIEW* view) override;

    // Style 0; the three pictures (background, icon, lit icon) are borrowed, any may be null.
    void Construct(const SYS_RECT& area, u16 command, GFX_BOB* const* pictures, u16 help, u32 key);
    // Stores and redraws.
    void SetValue(u32 value);
    u32 GetValue() const { return Value; }

private:
    GFX_BOB* Background = nullptr;
    GFX_BOB* Icon = nullptr;
    GFX_BOB* LitIcon = nullptr;
    u32 Value = 0;
};
