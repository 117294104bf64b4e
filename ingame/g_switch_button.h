// An on/off switch of the message reader: "O " and its label on the window's picture, an
// "X" over the O while it is on, lighter under the pointer. Without a label it is not
// drawn.
#pragma once
#include "gui/gui_element.h"

class G_SWITCH_BUTTON : public GUI_ELEMENT {
public:
    ~G_SWITCH_BUTTON() override { Destruct(); }
    void Draw(GFX_VIEW* view) override;

    // No help text, no access key.
    void Construct(const SYS_RECT& area, u16 command, const char* text, u8 style, u32 value);
    void Destruct() { FreeText(Label); }
    void Clear();
    // A copy of the label; redraws.
    void SetText(const char* text);
    void SetValue(u32 value);
    // 1 when it was 0, else 0; the new value.
    u32 ToggleValue();
    u32 GetValue() const { return Value; }
    const char* GetText() const { return Label; }

private:
    char* Label = nullptr;  // owned
    u32 Value = 0;
};
