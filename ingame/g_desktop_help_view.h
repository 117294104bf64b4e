// The help line at the bottom of the game screen: the help text of what lies under the
// pointer, in the font's own colours over the desktop's background.
#pragma once
#include "gui/gui_element.h"

class G_DESKTOP_HELP_VIEW : public GUI_ELEMENT {
public:
    void Draw(GFX_VIEW* view) override;

    // Command 0, no help, no access key, passive, no text.
    void Construct(const SYS_RECT& area, u8 style);
    // 0 shows none; redraws when changed.
    void SetTextID(u16 id);
    u16 GetCurrentTextID() const { return TextId; }

private:
    u16 TextId = 0;
};
