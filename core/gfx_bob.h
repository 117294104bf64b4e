// An 8-bit sprite with a hot spot; pixel value 0 is transparent.
#pragma once
#include "framework/zephra-types.h"

// The world reads interface sprites as shapes: one pixel per tile, non-zero inside.
struct GFX_BOB {
    u16 Width;
    u16 Height;
    s32 HotX;
    s32 HotY;
    u8* Pixels;  // Width x Height bytes, row after row
};
