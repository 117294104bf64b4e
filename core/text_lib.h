// Text library: an indexed table of NUL-terminated strings read from a
// text-library file (u16 count, u32 block size, count u16 offsets with 0xFFFF for
// no string, then the string block; little-endian).
#pragma once
#include "framework/zephra-types.h"

// The entry whose text is the program's own credits.
constexpr u16 TEXT_LIB_CREDITS_ID = 200;
constexpr u16 TEXT_LIB_NO_STRING = 0xFFFF;

// The credits text, shared by all libraries, rebuilt by every Construct.
extern char NewCredits[3000];

class TEXT_LIB {
public:
    TEXT_LIB() = default;
    // Reads the library from the named file; empty when it cannot be read.
    explicit TEXT_LIB(const char* name);
    ~TEXT_LIB() { Destruct(); }
    TEXT_LIB(const TEXT_LIB&) = delete;
    TEXT_LIB& operator=(const TEXT_LIB&) = delete;

    // count entries, all without string, and no block (buffers held before are freed).
    void Construct(u16 count);
    // Replaces the library by the one at the file's position: 1 when it was read
    // whole; a short or inconsistent file leaves the library empty and gives 0.
    u32 ReadfromFile(int* file);
    u32 WriteToFile(int* file) const;
    // The entry's string, the credits for a filled entry 200; null for an entry
    // without string, an id beyond the table or an offset beyond the block.
    const char* GetString(u16 id) const;
    void Destruct();
    // Forgets both buffers without freeing them; the library is then empty.
    void Clear();

private:
    u16 EntryCount = 0;
    u32 BlockSize = 0;
    u16* Offsets = nullptr;
    // BlockSize bytes and one terminating 0 of our own.
    u8* Block = nullptr;
};
