/*
 * Plays the part of a display with a frame buffer in memory, counting openings, closings, presents
 * and palette loads. FailOpen and FailFullScreen force the failure and the window fallback of
 * Open.
 */
#include <cstring>

#include "framework/platform-headless.h"
#include "framework/zephra-gfx.h"

bool HeadlessDisplay::Open(u16 width, u16 height, u8& mode, bool showPointer, const char*) {
    if (FailOpen) return false;
    if (mode != 1 && FailFullScreen) mode = 1;
    IsOpen = true;
    Width = width;
    Height = height;
    Mode = mode;
    PointerShown = showPointer;
    ++Opens;
    // RowBytes reads Width, so the width is stored before the buffer is sized.
    Pixels.assign((size_t)RowBytes() * height, Fill);
    return true;
}

void HeadlessDisplay::Close() {
    if (!IsOpen) return;
    IsOpen = false;
    Pixels.clear();
    ++Closes;
}

// A non-zero Pitch replaces the computed step; otherwise 640 pixels in format 9 take 640 * 3 =
// 1920 bytes.
s32 HeadlessDisplay::RowBytes() const {
    static const u8 bytes[14] = {1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 4, 4, 4};
    return Pitch != 0 ? Pitch : Width * (Format < 14 ? bytes[Format] : 2);
}

u8* HeadlessDisplay::FrameBuffer(s32& bytesPerRow) {
    bytesPerRow = RowBytes();
    return IsOpen ? Pixels.data() : nullptr;
}

void HeadlessDisplay::Present() {
    ++Presents;
    if (OnPresent) OnPresent();
}

void HeadlessDisplay::LoadPalette(const PalEntry* palette) {
    ++PaletteLoads;
    std::memcpy(LastPalette, palette, sizeof LastPalette);
}

u32 HeadlessDisplay::Pixel32(u16 x, u16 y) const {
    u32 v;
    std::memcpy(&v, Pixels.data() + (size_t)y * RowBytes() + (size_t)x * 4, 4);
    return v;
}
