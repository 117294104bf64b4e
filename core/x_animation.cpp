/*
 * A new animation has no frames, no offset and unset sprites.
 */
#include "core/x_animation.h"

X_ANIMATION::X_ANIMATION() : FrameCount(0), OffsetX(0), OffsetY(0) {
    for (u32 i = 0; i < MaxFrames; i++) Sprite[i] = NoSprite;
}
