// The names of the ten save-game slots, kept in "data/save/saves.dat" (single-player games)
// and "data/save/savesm.dat" (network games): 1200 bytes, slot i's name in bytes 120 i ..
// 120 i + 119, NUL-terminated and NUL-padded. Slot 9 holds the automatic save.
#pragma once
#include "framework/zephra-types.h"

constexpr u32 SAVE_NAME_SLOTS = 10;
constexpr u32 SAVE_NAME_SIZE = 120;
constexpr u32 SAVE_NAME_AUTOMATIC_SLOT = 9;

struct SAVE_NAME_LIST {
    char Name[SAVE_NAME_SLOTS][SAVE_NAME_SIZE] = {};

    // Every slot the normal name, slot 9 the automatic one (null as empty); each cut to 119
    // characters.
    void SetDefaults(const char* normal, const char* automatic);
    // The file read over the names as they stand (a short file leaves the rest), every name
    // then ended at byte 119 at the latest: 1 when the file opened.
    u32 Read(const char* path);
    // The 1200 bytes into the file, created or truncated: 1 when all were written.
    u32 Write(const char* path) const;
};
