// Bounded reads from a file image held in memory: a read that would pass the end
// fails, takes nothing and leaves the reader failed, so a damaged file is refused
// after one check at the end of a record.
#pragma once
#include "framework/zephra-endian.h"
#include "framework/zephra-types.h"

struct KestrumReader {
    const u8* Data;
    u32 Size;
    u32 Position = 0;
    bool Ok = true;

    KestrumReader(const u8* data, u32 size) : Data(data), Size(size) {}

    u32 Remaining() const { return Ok ? Size - Position : 0; }
    // The next n bytes, or null when fewer remain.
    const u8* Take(u32 n) {
        if (n > Remaining()) {
            Ok = false;
            return nullptr;
        }
        const u8* p = Data + Position;
        Position += n;
        return p;
    }
    u8 Byte() {
        const u8* p = Take(1);
        return p ? *p : 0;
    }
    u32 LongLSB() {
        const u8* p = Take(4);
        return p ? ZephraEndian::GetLongLSB(p) : 0;
    }
    u32 LongMSB() {
        const u8* p = Take(4);
        return p ? ZephraEndian::GetLongMSB(p) : 0;
    }
};
