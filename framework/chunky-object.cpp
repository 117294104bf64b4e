/*
 * Manages a pixel buffer and its separate alpha plane, both owned by the object and released with
 * it. Init drops both before it allocates, so a failed call leaves the buffer empty and an alpha
 * plane has to be made after the pixels. The key flag stands at 1 after Init until CheckCookie
 * scans the pixels against the colour key shared by every buffer.
 */
#include "framework/chunky-object.h"

#include "framework/zephra-mem.h"

ZepCol ChunkyObject::ColourKey;

ChunkyObject::~ChunkyObject() {
    Free();
    FreeAlpha();
}

bool ChunkyObject::Init(u16 width, u16 height, u8 bits) {
    Free();
    FreeAlpha();
    // The added 1 makes 15 bits count as two bytes, (15 + 1) / 8 = 2, while 8 bits still give 1.
    // Below 7 bits the depth is 0, which the size check refuses.
    const u8 depth = (u8)((bits + 1) / 8);
    const u64 size = (u64)width * height * depth;
    // A buffer of no pixels, or one the u32 size cannot hold, is refused.
    if (size == 0 || size > 0x7FFFFFFFu) return false;
    Pixels = (u8*)ZephraMemory::AllocMemory((u32)size, ZEPMEM_PERSISTENT);
    if (!Pixels) return false;
    W = width;
    H = height;
    Depth = depth;
    Size = (u32)size;
    HotX = HotY = 0;
    HasKey = 1;
    return true;
}

// The previous plane is gone even when the call then fails.
bool ChunkyObject::InitAlpha(u16 width, u16 height) {
    FreeAlpha();
    if (!Pixels && !Init(width, height, 8)) return false;
    // The plane holds one byte per pixel of this buffer, never of another size.
    if (width != W || height != H) return false;
    Alpha = (u8*)ZephraMemory::AllocMemory((u32)width * height, ZEPMEM_PERSISTENT);
    if (!Alpha) return false;
    AlphaBytes = (u32)width * height;
    return true;
}

void ChunkyObject::Free() {
    if (!Pixels) return;
    if ((u32)W * H * Depth != Size) return;
    ZephraMemory::FreeMemory(Pixels);
    Pixels = nullptr;
    W = H = 0;
    Depth = 0;
    Size = 0;
}

void ChunkyObject::FreeAlpha() {
    if (Alpha) ZephraMemory::FreeMemory(Alpha);
    Alpha = nullptr;
    AlphaBytes = 0;
}

void ChunkyObject::CheckCookie() {
    HasKey = 0;
    if (!Pixels) return;
    if (Depth == 1) {
        const u8 key = ColourKey.Index();
        for (u32 i = 0; i < Size; ++i) {
            if (Pixels[i] == key) {
                HasKey = 1;
                return;
            }
        }
        return;
    }
    const u16 key = ColourKey.Pixel();
    const u16* p = (const u16*)Pixels;
    for (u32 i = 0; i < Size / 2; ++i) {
        if (p[i] == key) {
            HasKey = 1;
            return;
        }
    }
}
