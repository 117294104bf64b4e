// A packed archive of named entries held in memory, whose WAV entries can be
// decoded into sound slots.
//
// File (big-endian): u32 entry count; per entry u32 size, u32 offset and the name
// with its NUL; then the data block, in which each entry starts at its offset.
#pragma once
#include "framework/zephra-types.h"

class ArchiveClass {
public:
    static constexpr u32 MaxEntries = 40;
    static constexpr u32 NameSize = 64;

    u32 EntryCount = 0;
    u8* Data = nullptr;  // tracked block, owned
    u32 TotalSize = 0;
    char Names[MaxEntries][NameSize] = {};
    u32 Sizes[MaxEntries] = {};
    u32 Offsets[MaxEntries] = {};

    ArchiveClass() = default;
    ~ArchiveClass() { Free(); }
    ArchiveClass(const ArchiveClass&) = delete;
    ArchiveClass& operator=(const ArchiveClass&) = delete;

    // Reads the index and the whole data block; 1 only when both were read whole
    // and every entry lies within the block. Anything else leaves it empty.
    s32 LoadArchive(const char* path);
    // Decodes the entry of exactly this name into the sound slot; 0 when there is none.
    u32 LoadArchiveSound(u16 slot, const char* name);
    void Free();
};
