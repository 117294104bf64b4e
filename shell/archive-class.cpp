/*
 * Loads a packed archive into memory and decodes its named entries into sound slots. The loader
 * reads the index into parallel arrays, checks it against the bytes left in the file, then copies
 * the data block into one allocation that the offsets point into. The lookup needs both EntryCount
 * and Data, so it finds nothing until a load has succeeded.
 */
#include "shell/archive-class.h"

#include <cstring>

#include "framework/zephra-audio.h"
#include "framework/zephra-mem.h"
#include "framework/zephra-string.h"
#include "shell/kestrum-reader.h"

void ArchiveClass::Free() {
    ZephraMemory::FreeMemory(Data);
    Data = nullptr;
    EntryCount = 0;
    TotalSize = 0;
    std::memset(Names, 0, sizeof Names);
    std::memset(Sizes, 0, sizeof Sizes);
    std::memset(Offsets, 0, sizeof Offsets);
}

s32 ArchiveClass::LoadArchive(const char* path) {
    Free();
    u8* file = (u8*)ZephraMemory::FileToMemory(path, nullptr);
    if (!file) return 0;
    KestrumReader r(file, ZephraMemory::MemorySize(file));
    const u32 count = r.LongMSB();
    bool ok = r.Ok && count <= MaxEntries;
    // Summed in 64 bits, so that 40 sizes near the u32 limit cannot wrap and pass the check
    // against the bytes left.
    u64 total = 0;
    for (u32 i = 0; ok && i < count; ++i) {
        Sizes[i] = r.LongMSB();
        Offsets[i] = r.LongMSB();
        const u8* name = r.Data + r.Position;
        const u32 length = (u32)strnlen((const char*)name, r.Remaining() < NameSize ? r.Remaining() : NameSize);
        // A name must end, with its NUL, within its field.
        ok = r.Ok && length < NameSize && r.Take(length + 1);
        if (ok) std::memcpy(Names[i], name, length + 1);
        total += Sizes[i];
    }
    ok = ok && total <= r.Remaining();
    // With sizes 10 and 20 the total is 30: offset 10 for the second entry just fits, 11 fails the
    // load.
    for (u32 i = 0; ok && i < count; ++i) ok = (u64)Offsets[i] + Sizes[i] <= total;
    // A total of 0 still loads, with Data left null.
    if (ok && total) {
        Data = (u8*)ZephraMemory::AllocMemory((u32)total, 0);
        ok = Data != nullptr;
        if (ok) std::memcpy(Data, r.Take((u32)total), (size_t)total);
    }
    ZephraMemory::FreeMemory(file);
    if (!ok) {
        Free();
        return 0;
    }
    EntryCount = count;
    TotalSize = (u32)total;
    return 1;
}

u32 ArchiveClass::LoadArchiveSound(u16 slot, const char* name) {
    if (!EntryCount || !Data || !name) return 0;
    for (u32 i = 0; i < EntryCount; ++i)
        if (ZephraString::StringCompare(Names[i], name, 1))
            return ZephraAudio::DecodeWAV(slot, Data + Offsets[i], Sizes[i], 0);
    return 0;
}
