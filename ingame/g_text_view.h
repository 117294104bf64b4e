// A passive view of a game text in lines split at '|': centred (alignment 0) or from the
// top-left (1), in the style's text colour with its second colour after a '~'.
#pragma once
#include "gui/gui_element.h"

class G_TEXT_VIEW : public GUI_ELEMENT {
public:
    void Draw(GFX_VIEW* view) override;

    // Command 0, no help, no access key, passive.
    void Construct(const SYS_RECT& area, u16 textId, u8 style, u8 alignment);
    // The lines of the text: 1 + the number of '|'.
    static u32 GetMaxLines(const char* text);

private:
    u32 TextId = 0;
    u8 Alignment = 0;
};
