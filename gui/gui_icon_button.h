// A bevelled button showing a sprite as a silhouette in the text colour, centred.
#pragma once
#include "gui/gui_element.h"

struct GFX_BOB;

class GUI_ICON_BUTTON : public GUI_ELEMENT {
public:
    ~GUI_ICON_BUTTON() override { Destruct(); }

    void Draw(GFX_VIEW* view) override;

    // The icon is borrowed.
    void Construct(const SYS_RECT& area, GFX_BOB* icon, u16 command, u8 style, u32 key);
    GFX_BOB* GetIcon() const { return Icon; }
    void Destruct() { Icon = nullptr; }
    void Clear() { Icon = nullptr; }

protected:
    GFX_BOB* Icon = nullptr;
};
