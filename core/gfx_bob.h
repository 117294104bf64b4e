// An 8-bit sprite with a hot spot; pixel value 0 is transparent.
#pragma once
#include "framework/zephra-types.h"

struct GFX_BOB {
    u16 Width = 0;
    u16 Height = 0;
    s32 HotX = 0;
    s32 HotY = 0;
    u8* Pixels = nullptr;  // Width x Height bytes, row after row

    // Frees what it held, then owns a copy of pixels, or zeroes when pixels is null; empty for a zero size or
    // when memory is short. The hot spot is left to the caller.
    void Construct(u16 width, u16 height, const u8* pixels);
    void Destruct();
    // Width, height, hot spot little-endian, then the pixels; 0 and nothing written
    // without pixels or for a null file.
    u32 WriteToFile(int* file) const;
    // What WriteToFile wrote, or an empty record of size 0 x 0. Only pictures of at most
    // maxBytes pixels are accepted; else, or on a short read, 0 and the record stays empty.
    u32 ReadfromFile(int* file, u32 maxBytes);
};
