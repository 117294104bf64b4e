/*
 * Defines the shared lobby record and searches its slots from 0 upwards, giving 255 when none
 * matches.
 */
#include "core/z_main_desktop_multiplayer_struct.h"

#include <cstring>

Z_MAIN_DESKTOP_MULTIPLAYER_STRUCT Z_MAIN_MULTIPLAYER_DATA;

u8 Z_MAIN_DESKTOP_MULTIPLAYER_STRUCT::GetPlayerFromID(u32 id) const {
    // Human is tested too, so an id left in an empty slot does not match.
    for (u8 s = 0; s < Z_MAIN_MULTIPLAYER_SLOTS; s++)
        if (Slot[s].Human() && Slot[s].NetworkId() == id) return s;
    return 255;
}

void Z_MAIN_MULTIPLAYER_SLOT::SetName(const char* name) {
    std::memset(Name, 0, sizeof Name);
    // Copying stops at 24 of 44 bytes, so the cleared rest terminates the name.
    if (name) std::strncpy(Name, name, 24);
}

u8 Z_MAIN_DESKTOP_MULTIPLAYER_STRUCT::GetHostSlot() const {
    for (u8 s = 0; s < Z_MAIN_MULTIPLAYER_SLOTS; s++)
        if (Slot[s].Human() && Slot[s].Host()) return s;
    return 255;
}
