// A passive view of text broken into lines to fit its width: at the last character that
// fits (not at spaces), and wherever a '|' stands. A character wider than the whole area is
// left out. Printed in the style's text colour, the character after a '~' in the second.
#pragma once
#include "gui/gui_element.h"

enum : u8 {
    GUI_TEXT_LEFT = 0,      // from the left edge, the first line centred vertically
    GUI_TEXT_TOP_LEFT = 1,  // from the top-left corner
    GUI_TEXT_CENTRED = 2,   // each line centred, the first line centred vertically
};

class GUI_TEXT_VIEW : public GUI_ELEMENT {
public:
    ~GUI_TEXT_VIEW() override { Destruct(); }

    // Always repaints the background first; the text needs a style with a font.
    void Draw(GFX_VIEW* view) override;

    // Command 0, passive; the text is copied (SetText).
    void Construct(const SYS_RECT& area, const char* text, u8 style, u8 alignment);
    // Keeps a copy of a non-empty text; null or empty keeps none. Redraws.
    void SetText(const char* text);
    // The copy; null when none.
    const char* GetText() const { return Text; }
    u8 GetAlignment() const { return Alignment; }
    void Destruct() { FreeText(Text); }
    void Clear() {
        Text = nullptr;
        Alignment = 0;
    }

protected:
    char* Text = nullptr;  // owned
    u8 Alignment = 0;
};
