// An indexed table of sprites read from a sprite resource file (".rx", little-endian,
// no header): u32 count, one presence byte per slot (non-zero: a sprite follows), then
// the sprite record of every present slot in slot order.
#pragma once
#include "framework/zephra-types.h"

struct GFX_BOB;

class BOB_RESOURCE {
public:
    BOB_RESOURCE() = default;
    // Reads the named file; a file that cannot be opened or read gives an empty resource or the slots read
    // before the fault.
    explicit BOB_RESOURCE(const char* fileName);
    ~BOB_RESOURCE() { Destruct(); }
    BOB_RESOURCE(const BOB_RESOURCE&) = delete;
    BOB_RESOURCE& operator=(const BOB_RESOURCE&) = delete;

    // count empty slots (what was held is freed); empty when the table cannot be had.
    void Construct(u32 count);
    void Destruct();
    // Forgets the table without freeing it.
    void Clear();

    // A copy of the source (size, pixels, hot spot) into a free slot; 0 for a slot past the table or taken.
    u32 AddBob(u32 slot, const GFX_BOB* source);
    // Null for a slot past the table or empty.
    GFX_BOB* GetBob(u32 slot) const;
    u32 GetCount() const { return Count; }

    // Count, presence bytes, records; 0 when a filled slot holds an empty sprite (writing stops there).
    u32 WriteToFile(int* file) const;
    // Replaces the table by the one at the file's position: 1 when read whole. A count past what the file
    // holds gives an empty resource; a sprite that cannot be read stops the reading, the slots before it kept.
    u32 ReadfromFile(int* file);
    u32 Load(int* file) { return ReadfromFile(file); }

private:
    GFX_BOB** Table = nullptr;  // Count slots, null when empty
    u32 Count = 0;
};
