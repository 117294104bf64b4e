// A sprite animation as the definition files store it: up to 30 sprite frames with
// an offset added to the draw position.
#pragma once
#include <cstddef>

#include "framework/zephra-types.h"

constexpr u32 X_ANIMATION_MAX_FRAMES = 30;

#pragma pack(push, 1)
struct X_ANIMATION {
    static constexpr u32 MaxFrames = X_ANIMATION_MAX_FRAMES;
    static constexpr u16 NoSprite = 0xFFFF;

    u16 Sprite[MaxFrames];  // indexes into the sprite resource of the kind drawn
    u16 FrameCount;
    s32 OffsetX;            // added to the draw position
    s32 OffsetY;

    X_ANIMATION();
};
#pragma pack(pop)

static_assert(sizeof(X_ANIMATION) == 70);
static_assert(offsetof(X_ANIMATION, FrameCount) == 60);
static_assert(offsetof(X_ANIMATION, OffsetX) == 62);
static_assert(offsetof(X_ANIMATION, OffsetY) == 66);
