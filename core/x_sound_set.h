// Sounds bound to the frames of an animation.
#pragma once
#include "framework/zephra-types.h"

#pragma pack(push, 1)
struct X_SOUND_SET {
    u8 Sound[12];   // 255 none
    u16 Frame[12];  // sprite index of the frame; 0xFFFF ends the list
};
#pragma pack(pop)

static_assert(sizeof(X_SOUND_SET) == 36);
