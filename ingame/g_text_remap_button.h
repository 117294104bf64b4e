// A textured button with a label: its style's texture as the face, a bevel that sinks
// when pressed, the label centred in the style's text colour over a shadow (or once in
// the font's own colours); lighter under the pointer, darkened when disabled.
#pragma once
#include "gui/gui_element.h"

class G_TEXT_REMAP_BUTTON : public GUI_ELEMENT {
public:
    ~G_TEXT_REMAP_BUTTON() override { Destruct(); }
    void Draw(GFX_VIEW* view) override;

    void Construct(const SYS_RECT& area, u16 command, const char* text, u8 style, u16 help, u32 key);
    // The game text of that number as the label.
    void Construct(const SYS_RECT& area, u16 command, u16 textId, u8 style, u16 help, u32 key);
    void Destruct() { FreeText(Label); }
    void Clear();
    // Replaces the label; a null text is taken as empty. No redraw.
    void SetText(const char* text);
    const char* GetText() const { return Label; }

private:
    char* Label = nullptr;  // owned
    u16 TextureX = 0xFFFF;
    u16 TextureY = 0xFFFF;
};
