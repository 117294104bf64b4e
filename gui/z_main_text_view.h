// A passive text view of the front end and of the in-game chat line: the text aligned in its
// area, over the background that the desktop repaints (optionally darkened through a remap
// table), with an optional cursor box that another remap table draws over one character.
// It reads nothing but its own desktop and tables.
#pragma once
#include "gui/gui_element.h"

enum : u8 {
    Z_MAIN_ALIGN_LEFT = 0,      // from the left edge, centred vertically
    Z_MAIN_ALIGN_TOP_LEFT = 1,  // from the top-left corner; '|' starts new lines
    Z_MAIN_ALIGN_CENTRED = 2,   // centred in the area when narrower than it
};

// How far a darkened box keeps a line that starts at its left from its edges.
constexpr s32 Z_MAIN_BOX_INSET = 2;

class Z_MAIN_TEXT_VIEW : public GUI_ELEMENT {
public:
    Z_MAIN_TEXT_VIEW() = default;
    ~Z_MAIN_TEXT_VIEW() override { Destruct(); }

    void Draw(GFX_VIEW* view) override;

    // Command 0, no help text, passive; the text is copied. With background set, the area is
    // remapped with the background table before the text is drawn.
    void Construct(const SYS_RECT& area, const char* text, u8 style, u32 background, u8 alignment);
    // A copy of the text, or none for null; redraws.
    void SetText(const char* text);
    const char* GetText() const { return Text; }
    u8 GetAlignment() const { return Alignment; }
    u32 HasBackground() const { return Background; }
    // The room across that the text has: a darkened box whose line starts at its left keeps
    // the text off both its edges.
    s32 TextRoom() const { return Area.Width() - (Boxed() ? 2 * Z_MAIN_BOX_INSET : 0); }
    // Shows the cursor box on the character at the position (a space's width at the end);
    // redraws unless it shows there already.
    void SetCursor(u16 position);
    // Hides the cursor box, without a redraw.
    void ClearCursor() { CursorShown = 0; }
    u32 IsCursorShown() const { return CursorShown; }
    u16 GetCursor() const { return CursorPosition; }
    void SetBGRemap(const u8* table) { BackgroundTable = table; }
    void SetCursorRemap(const u8* table) { CursorTable = table; }
    void Destruct();
    void Clear();

private:
    bool Boxed() const { return Background && Alignment == Z_MAIN_ALIGN_LEFT; }

    char* Text = nullptr;  // owned, may be null
    u8 Alignment = 0;
    u32 Background = 0;
    u32 CursorShown = 0;
    u16 CursorPosition = 0;
    const u8* BackgroundTable = nullptr;  // borrowed
    const u8* CursorTable = nullptr;      // borrowed
};
