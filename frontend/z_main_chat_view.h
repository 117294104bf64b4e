// The lobby's chat: a passive view over a darkened background that keeps only its newest
// lines, at most a maximum count, joined by '|'.
#pragma once
#include "gui/gui_element.h"

class Z_MAIN_CHAT_VIEW : public GUI_ELEMENT {
public:
    Z_MAIN_CHAT_VIEW() = default;
    ~Z_MAIN_CHAT_VIEW() override { Destruct(); }

    void Draw(GFX_VIEW* view) override;

    // Command 0, no help text, passive.
    void Construct(const SYS_RECT& area, u8 style, u16 maximumLines);
    // Appends a line and drops the oldest lines beyond the maximum; a null or empty line
    // changes nothing.
    void AddText(const char* line);
    void ClearText();
    const char* GetText() const { return Text; }
    void Destruct();
    void Clear() {
        Text = nullptr;
        MaximumLines = 1;
    }

private:
    char* Text = nullptr;  // owned
    u16 MaximumLines = 1;
};
