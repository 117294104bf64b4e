// One gadget slot of the shell: a button or a text box drawn from a tile strip.
#pragma once
#include "framework/zephra-types.h"

enum : u8 { KESTRUM_GADGET_BUTTON = 0, KESTRUM_GADGET_TEXT = 1 };
// Mode bit of a ghosted gadget: drawn dimmed and never reported as hovered.
enum : u8 { KESTRUM_GADGET_GHOSTED = 2 };

struct KestrumGadget {
    static constexpr u32 TextSize = 128;

    u32 InUse;
    s16 X;      // centre
    s16 Y;      // top
    s16 Width;  // in tiles
    u8 Kind;
    u8 Mode;
    char Text[TextSize];

    KestrumGadget() { Clear(); }

    void AddGadget(s16 x, s16 y, s16 width, const char* text, u8 mode, u8 kind);
    // Keeps at most TextSize - 1 characters; a null text is empty.
    void SetText(const char* text);
    void SetMode(u8 mode) { Mode = mode; }
    bool Ghosted() const { return (Mode & KESTRUM_GADGET_GHOSTED) != 0; }
    void Clear();
};
