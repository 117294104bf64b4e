/*
 * Fills and empties a gadget slot; the text is copied into the slot's own buffer, so the caller's
 * string need not outlive the call.
 */
#include "shell/kestrum-gadget.h"

#include <cstring>

void KestrumGadget::AddGadget(s16 x, s16 y, s16 width, const char* text, u8 mode, u8 kind) {
    InUse = 1;
    X = x;
    Y = y;
    Width = width;
    Kind = kind;
    Mode = mode;
    SetText(text);
}

void KestrumGadget::SetText(const char* text) {
    // At most 127, which leaves the last byte for the NUL.
    const size_t n = text ? strnlen(text, TextSize - 1) : 0;
    std::memcpy(Text, text ? text : "", n);
    Text[n] = 0;
}

void KestrumGadget::Clear() {
    InUse = 0;
    X = Y = Width = 0;
    Kind = KESTRUM_GADGET_BUTTON;
    Mode = 0;
    std::memset(Text, 0, sizeof Text);
}
