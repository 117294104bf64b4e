/*
 * Builds an empty frame list and searches it in order, so the first entry for a sprite wins.
 */
#include "core/x_sound_set.h"

X_SOUND_SET::X_SOUND_SET() {
    for (u32 i = 0; i < X_SOUND_SET_ENTRIES; i++) {
        Sound[i] = 255;
        Frame[i] = 0xFFFF;
    }
}

u8 X_SOUND_SET::CheckForValidFrame(u16 sprite) const {
    if (sprite == 0xFFFF) return 255;
    // A full list of twelve needs no end mark.
    for (u32 i = 0; i < X_SOUND_SET_ENTRIES && Frame[i] != 0xFFFF; i++) {
        if (Frame[i] == sprite) return Sound[i];
    }
    return 255;
}
