// The program's one-line text entry, typed into through the keyboard only: invisible key
// buttons turn the character keys into characters of a fixed German layout (with shift and
// alt columns; shift is bit 30 of the key event's parameter or a held shift key, alt bit 29
// or a held alt key), nine more give the editing keys, and Enter or Escape send the
// window's own command to its owner. It reads nothing but its own desktop and tables, so
// the in-game chat line uses it too.
#pragma once
#include "gui/gui_window.h"

class Z_MAIN_TEXT_VIEW;

enum : u16 {
    Z_MAIN_INPUT_CHARACTER = 50000,  // + the key table's record
    Z_MAIN_INPUT_RETURN = 50100,
    Z_MAIN_INPUT_BACK = 50101,
    Z_MAIN_INPUT_ESCAPE = 50102,
    Z_MAIN_INPUT_INSERT = 50103,
    Z_MAIN_INPUT_DELETE = 50104,
    Z_MAIN_INPUT_LEFT = 50105,
    Z_MAIN_INPUT_RIGHT = 50106,
    Z_MAIN_INPUT_HOME = 50107,
    Z_MAIN_INPUT_END = 50108,
};

// One key of the layout: the framework key index and its characters (ISO 8859-1).
struct Z_MAIN_INPUT_KEY {
    u8 Key;
    u8 Plain;
    u8 Shift;
    u8 Alt;
};
constexpr u32 Z_MAIN_INPUT_KEYS = 45;
extern const Z_MAIN_INPUT_KEY Z_MAIN_INPUT_WINDOW_KEYCODES[Z_MAIN_INPUT_KEYS];

class Z_MAIN_INPUT_WINDOW : public GUI_WINDOW {
public:
    ~Z_MAIN_INPUT_WINDOW() override { Destruct(); }

    void RedrawWindow(GFX_VIEW*) override {}
    u32 AccessCommand(u16 command, u16 event, u32 parameter) override;
    void Destruct() override;

    // A text view over the whole window (background darkened with backgroundRemap, the
    // cursor drawn with cursorRemap), the key buttons, and an empty buffer of size bytes: at
    // most size - 1 characters.
    void Construct(SYS_RECT rect, u8 style, u16 size, u16 command, const u8* backgroundRemap, const u8* cursorRemap);
    // Inserts at the cursor a character the font can draw, when the text then still fits
    // inside the window's box; the cursor moves on in any case.
    void AddNewChar(u8 c);
    void AccessSpecialCommands(u16 command);
    void MoveCursorForward();
    void MoveCursorBackward();
    void UpdateStringView();
    // The text (the buffer grows to hold it), or empty for null; the cursor after it.
    void SetInputString(const char* text);
    // The text; null only when no buffer could be had.
    const char* GetInputString() const { return Buffer; }
    u16 GetSize() const { return Size; }
    u16 GetCursor() const { return Cursor; }
    Z_MAIN_TEXT_VIEW* GetView() const { return View; }

private:
    // The buffer's text length, bounded by its size.
    u32 TextLength() const;
    void Clear();

    char* Buffer = nullptr;  // owned, Size bytes
    u16 Size = 0;
    u16 Cursor = 0;
    Z_MAIN_TEXT_VIEW* View = nullptr;
    u16 Command = 0;
};
