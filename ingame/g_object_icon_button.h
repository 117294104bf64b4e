// A button showing its own copy of a picture in its middle, lighter under the pointer.
#pragma once
#include "gui/gui_element.h"

struct GFX_BOB;

class G_OBJECT_ICON_BUTTON : public GUI_ELEMENT {
public:
    ~G_OBJECT_ICON_BUTTON() override { Destruct(); }
    void Draw(GFX_VIEW* view) override;

    // Style 0; keeps a copy of the icon (size, pixels, hot spot), none for null.
    void Construct(const SYS_RECT& area, u16 command, const GFX_BOB* icon);
    void Destruct();
    GFX_BOB* GetIconBob() const { return Icon; }

private:
    GFX_BOB* Icon = nullptr;  // owned
};
