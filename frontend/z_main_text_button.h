// The front end's button: a part of the style's texture inside a bevelled frame, the label
// centred over it. Pressed, the texture moves 3 pixels right and down under dark bands at
// the top and left; under the pointer its inside is highlighted; disabled, it is darkened
// whole.
#pragma once
#include "gui/gui_element.h"

class Z_MAIN_TEXT_BUTTON : public GUI_ELEMENT {
public:
    Z_MAIN_TEXT_BUTTON() = default;
    // The label is the front-end text of that number ("" when there is none).
    Z_MAIN_TEXT_BUTTON(const SYS_RECT& area, u16 command, u16 text, u8 style, u32 key);
    Z_MAIN_TEXT_BUTTON(const SYS_RECT& area, u16 command, const char* text, u8 style, u32 key);
    ~Z_MAIN_TEXT_BUTTON() override { Destruct(); }

    void Draw(GFX_VIEW* view) override;

    void Construct(const SYS_RECT& area, u16 command, const char* text, u8 style, u32 key);
    // A copy of the text (null as empty); redraws.
    void SetText(const char* text);
    const char* GetText() const { return Text; }
    void Destruct();
    void Clear();

    // Which part of the texture the button shows, 0xFFFF until its first draw.
    u16 GetTextureX() const { return TextureX; }
    u16 GetTextureY() const { return TextureY; }

private:
    char* Text = nullptr;  // owned
    u16 TextureX = 0xFFFF;
    u16 TextureY = 0xFFFF;
};
