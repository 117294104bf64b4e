// One animation of the house, unit and map-element definitions: up to 30 sprite
// frames with an offset added to the draw position.
#pragma once
#include <cstddef>

#include "framework/zephra-types.h"

constexpr u32 X_ANIMATION_MAX_FRAMES = 30;

#pragma pack(push, 1)
struct X_ANIMATION {
    u16 Sprite[X_ANIMATION_MAX_FRAMES];  // index into the sprite resource of the kind drawn; 0xFFFF none
    u16 FrameCount;
    s32 OffsetX;
    s32 OffsetY;

    X_ANIMATION() {
        for (u32 f = 0; f < X_ANIMATION_MAX_FRAMES; f++) Sprite[f] = 0xFFFF;
        FrameCount = 0;
        OffsetX = 0;
        OffsetY = 0;
    }
};
#pragma pack(pop)

static_assert(sizeof(X_ANIMATION) == 70);
static_assert(offsetof(X_ANIMATION, FrameCount) == 60);
static_assert(offsetof(X_ANIMATION, OffsetX) == 62);
static_assert(offsetof(X_ANIMATION, OffsetY) == 66);
