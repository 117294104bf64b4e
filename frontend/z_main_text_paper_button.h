// The briefing's start button: only its label over the paper, in the style's two colours
// while the pointer is over it or it is pressed.
#pragma once
#include "gui/gui_element.h"

class Z_MAIN_TEXT_PAPER_BUTTON : public GUI_ELEMENT {
public:
    Z_MAIN_TEXT_PAPER_BUTTON() = default;
    // The label is the front-end text of that number ("" when there is none).
    Z_MAIN_TEXT_PAPER_BUTTON(const SYS_RECT& area, u16 command, u16 text, u8 style, u32 key);
    Z_MAIN_TEXT_PAPER_BUTTON(const SYS_RECT& area, u16 command, const char* text, u8 style, u32 key);
    ~Z_MAIN_TEXT_PAPER_BUTTON() override { Destruct(); }

    void Draw(GFX_VIEW* view) override;

    void Construct(const SYS_RECT& area, u16 command, const char* text, u8 style, u32 key);
    // A copy of the text (null as empty); redraws.
    void SetText(const char* text);
    const char* GetText() const { return Text; }
    void Destruct() { FreeText(Text); }
    void Clear() { Text = nullptr; }

private:
    char* Text = nullptr;  // owned
};
