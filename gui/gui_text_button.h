// A bevelled button with a centred label: raised, pressed (the label moved by one pixel),
// under the pointer (the hover text colour) and disabled.
#pragma once
#include "gui/gui_element.h"

class GUI_TEXT_BUTTON : public GUI_ELEMENT {
public:
    ~GUI_TEXT_BUTTON() override { Destruct(); }

    void Draw(GFX_VIEW* view) override;

    // The label is a copy of text; null is taken as empty.
    void Construct(const SYS_RECT& area, const char* text, u16 command, u8 style, u32 key);
    // Replaces the label (null as empty) and redraws.
    void SetText(const char* text);
    const char* GetText() const { return Label; }
    // Frees the label.
    void Destruct();
    void Clear() { Label = nullptr; }

protected:
    // The label centred in the area, by the style's font.
    lPoint LabelPosition(const SYS_RECT& area, const GUI_STYLE& style) const;

    char* Label = nullptr;  // owned
};
