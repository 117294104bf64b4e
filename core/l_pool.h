// Fixed-capacity store of equal-size records: the base of every world pool.
#pragma once
#include "framework/zephra-types.h"

// The pool never looks inside a record: the owner's callbacks say whether a slot is
// in use and mark one free. Every owning pool has it as its first part.
class L_POOL {
public:
    typedef u32 (*InUseFunction)(void* record);
    typedef void (*ClearUseFunction)(void* record);

    // AddElement's answer for a full pool.
    static constexpr u32 NoElement = 0xFFFFFFFF;
    // Indexes are stored as 16 bits with 0xFFFF meaning none.
    static constexpr u32 MaxCapacity = 0xFFFF;
    // capacity, used, free hint, highest used, element size.
    static constexpr u32 HeaderSize = 20;

    u32 Capacity = 0;
    u32 Used = 0;
    u32 FreeHint = 0;     // the slot handed out next; every slot below it is in use
    u32 HighestUsed = 0;  // no slot above it is in use; 0 for an empty pool
    u32 ElementSize = 0;
    u8* Data = nullptr;   // Capacity slots, then one scratch record for bad indexes
    InUseFunction InUse = nullptr;
    ClearUseFunction ClearUse = nullptr;

    L_POOL() = default;
    ~L_POOL() { Destruct(); }
    L_POOL(const L_POOL&) = delete;
    L_POOL& operator=(const L_POOL&) = delete;

    // Any previous slots are freed. clearUse, when given, runs on every slot.
    void Construct(u32 capacity, u32 elementSize, InUseFunction inUse, ClearUseFunction clearUse);
    void Destruct();
    // Zeroes every field, callbacks included; frees nothing.
    void Clear();
    // Frees this pool's records and takes over another pool's, leaving that one empty.
    void TakeOver(L_POOL& other);

    // Unchecked: for loops that already keep below Capacity.
    void* GetElementPtr(u32 n) const { return Data + n * ElementSize; }
    // Checked: a bad index is reported and gets a zeroed scratch record.
    void* GetPtr(u32 n);

    // The index of a newly taken slot, which the caller marks in use at once; NoElement when full.
    u32 AddElement();
    // A free slot or an index out of range is reported and nothing changes.
    void RemoveElement(u32 n);
    void SearchNextValidPosition();

    // The header words little-endian, then the raw slot array. 0 without a file or
    // when not every byte was written.
    u32 WriteToFile(int* file) const;
    // Replaces the pool with a stored block, capacity included, and installs the
    // callbacks. The block must hold records of elementSize bytes and at most
    // MaxCapacity of them; used, free hint and highest used are taken from the
    // records themselves. A bad or short block gives 0 and leaves the pool as it was.
    u32 ReadFromFile(int* file, u32 elementSize, InUseFunction inUse, ClearUseFunction clearUse);
    // The owners' entry for loading; the same as ReadFromFile.
    u32 LoadPool(int* file, u32 elementSize, InUseFunction inUse, ClearUseFunction clearUse) {
        return ReadFromFile(file, elementSize, inUse, clearUse);
    }

private:
    // Capacity slots and the scratch record; null when the size overflows or memory is short.
    static u8* AllocSlots(u32 capacity, u32 elementSize);
};
