// A bevelled button that stays down while its value is on. The on look (sunk, the label
// moved by two pixels) replaces the pressed look and shows also while disabled; the hover
// text colour shows only while off.
#pragma once
#include "gui/gui_text_button.h"

class GUI_SWITCH_BUTTON : public GUI_TEXT_BUTTON {
public:
    ~GUI_SWITCH_BUTTON() override { Destruct(); }

    void Draw(GFX_VIEW* view) override;

    // The value is stored unchanged: 0 off, anything else on.
    void Construct(const SYS_RECT& area, const char* text, u16 command, u8 style, u32 value, u32 key);
    // Store and redraw.
    void SetValue(u32 value);
    // 0 becomes 1, any other value 0; redraws.
    void Toggle();
    u32 GetValue() const { return Value; }
    void Destruct();
    void Clear() {
        GUI_TEXT_BUTTON::Clear();
        Value = 0;
    }

protected:
    u32 Value = 0;
};
