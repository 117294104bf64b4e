// The sounds bound to animation frames of a house or unit definition.
#pragma once
#include <cstddef>

#include "framework/zephra-types.h"

constexpr u32 X_SOUND_SET_ENTRIES = 12;

#pragma pack(push, 1)
struct X_SOUND_SET {
    u8 Sound[X_SOUND_SET_ENTRIES];   // sound pool number; 255 none
    u16 Frame[X_SOUND_SET_ENTRIES];  // sprite index of the frame that starts it; 0xFFFF ends the list

    X_SOUND_SET();
    // The sound that the frame showing this sprite starts; 255 for none.
    u8 CheckForValidFrame(u16 sprite) const;
};
#pragma pack(pop)

static_assert(sizeof(X_SOUND_SET) == 36);
static_assert(offsetof(X_SOUND_SET, Frame) == 12);
