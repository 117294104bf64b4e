// One entry of the shell's high-score table: five texts, five numbers, an
// optional block of the game's own data and the tag of the user who set it.
#pragma once
#include "framework/zephra-types.h"

struct HiScoreRecord {
    static constexpr u32 StringCount = 5;
    static constexpr u32 ValueCount = 5;
    static constexpr u32 StringSize = 256;
    // A value that is not set, and the id of an empty entry.
    static constexpr s32 None = 0x7FFFFFFF;

    char Strings[StringCount][StringSize];
    s32 Values[ValueCount];
    u8* Data;  // tracked block, owned
    u32 DataSize;
    char OwnerTag[StringSize];
    s32 Id;
    u32 Extra;

    // Only sets fields: records are built with the shell's global object, before the framework runs.
    HiScoreRecord() { Clear(); }

    void Clear();
    // Frees the data block, then clears.
    void Free();
    // True when other belongs above this one: other has a value and this has
    // none, or other's first value is the larger.
    bool IsGreater(const HiScoreRecord& other) const;
    bool IsSame(const HiScoreRecord& other) const;
};
