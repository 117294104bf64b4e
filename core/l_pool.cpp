/*
 * Keeps equal-size records in one heap block and tracks free slots without knowing what a record
 * holds. AddElement picks and counts a slot, but the slot becomes used only when the owner marks
 * its record, since the scans ask the InUse callback. RemoveElement clears that mark and then
 * repairs the hint and the highest index. Loading fills a new block before the old one is freed,
 * then recounts the records.
 */
#include "core/l_pool.h"

#include <cstring>

#include "framework/zephra-app.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"
#include "framework/zephra-mem.h"

u8* L_POOL::AllocSlots(u32 capacity, u32 elementSize) {
    // Worked out in 64 bits so that a large product is caught instead of wrapping. The extra
    // record is GetPtr's scratch: 3000 records of 10 bytes take 30010 bytes.
    u64 bytes = ((u64)capacity + 1) * elementSize;
    if (bytes == 0 || bytes > 0xFFFFFFFFu) return nullptr;
    return (u8*)ZephraMemory::AllocMemory((u32)bytes, 0);
}

void L_POOL::Construct(u32 capacity, u32 elementSize, InUseFunction inUse, ClearUseFunction clearUse) {
    Destruct();
    Data = AllocSlots(capacity, elementSize);
    if (!Data) {
        ZephraApp::Abort("L_POOL::Construct: no memory for %u records of %u bytes", capacity, elementSize);
        return;
    }
    Capacity = capacity;
    ElementSize = elementSize;
    InUse = inUse;
    ClearUse = clearUse;
    // A zeroed record need not be a free one: an L_STOCK with House 0 counts as in use. Marking
    // each slot free makes the records agree with Used and FreeHint at 0.
    if (ClearUse) {
        for (u32 n = 0; n < Capacity; n++) ClearUse(GetElementPtr(n));
    }
}

void L_POOL::Destruct() {
    ZephraMemory::FreeMemory(Data);
    Clear();
}

void L_POOL::TakeOver(L_POOL& other) {
    ZephraMemory::FreeMemory(Data);
    Capacity = other.Capacity;
    Used = other.Used;
    FreeHint = other.FreeHint;
    HighestUsed = other.HighestUsed;
    ElementSize = other.ElementSize;
    Data = other.Data;
    InUse = other.InUse;
    ClearUse = other.ClearUse;
    // Without this the other pool's destructor would free the block that now belongs here.
    other.Clear();
}

void L_POOL::Clear() {
    Capacity = 0;
    Used = 0;
    FreeHint = 0;
    HighestUsed = 0;
    ElementSize = 0;
    Data = nullptr;
    InUse = nullptr;
    ClearUse = nullptr;
}

void* L_POOL::GetPtr(u32 n) {
    if (n < Capacity) return GetElementPtr(n);
    ZephraApp::Abort("L_POOL::GetPtr: index %u of %u", n, Capacity);
    if (!Data) return nullptr;
    // Reads of a bad index see zeros and its writes go nowhere, the same on every machine.
    void* scratch = GetElementPtr(Capacity);
    std::memset(scratch, 0, ElementSize);
    return scratch;
}

u32 L_POOL::AddElement() {
    if (Used >= Capacity) return NoElement;
    // A pool that filled up at a slot below its last one leaves the hint on a slot in
    // use; every slot below the hint is in use, so the first free one above it is the lowest.
    while (FreeHint < Capacity && InUse(GetElementPtr(FreeHint))) FreeHint++;
    if (FreeHint >= Capacity) {
        ZephraApp::Abort("L_POOL::AddElement: %u of %u used but no free slot", Used, Capacity);
        return NoElement;
    }
    u32 index = FreeHint;
    if (HighestUsed < index) HighestUsed = index;
    // The caller has not marked the slot yet, so a search starting on it would stop there and
    // offer it again.
    FreeHint++;
    Used++;
    SearchNextValidPosition();
    return index;
}

void L_POOL::SearchNextValidPosition() {
    // Also covers a capacity of 0, where Capacity - 1 would wrap.
    if (Used >= Capacity) return;
    while (FreeHint < Capacity - 1 && InUse(GetElementPtr(FreeHint))) FreeHint++;
}

void L_POOL::RemoveElement(u32 n) {
    if (n >= Capacity || !InUse(GetElementPtr(n))) {
        ZephraApp::Abort("L_POOL::RemoveElement: slot %u of %u is not in use", n, Capacity);
        return;
    }
    // Must come before the scan below, which asks InUse. With slots 0, 1 and 4 in use, removing 4
    // brings HighestUsed down to 1.
    if (ClearUse) ClearUse(GetElementPtr(n));
    Used--;
    if (n < FreeHint) FreeHint = n;
    if (n == HighestUsed) {
        while (HighestUsed > 0 && !InUse(GetElementPtr(HighestUsed))) HighestUsed--;
    }
}

u32 L_POOL::WriteToFile(int* file) const {
    if (!file) return 0;
    u8 header[HeaderSize];
    ZephraEndian::PutLongLSB(header + 0, Capacity);
    ZephraEndian::PutLongLSB(header + 4, Used);
    ZephraEndian::PutLongLSB(header + 8, FreeHint);
    ZephraEndian::PutLongLSB(header + 12, HighestUsed);
    ZephraEndian::PutLongLSB(header + 16, ElementSize);
    s32 bytes = (s32)(Capacity * ElementSize);
    if (ZephraFile::FileWrite(file, header, HeaderSize) != (s32)HeaderSize) return 0;
    if (bytes > 0 && ZephraFile::FileWrite(file, Data, bytes) != bytes) return 0;
    return 1;
}

u32 L_POOL::ReadFromFile(int* file, u32 elementSize, InUseFunction inUse, ClearUseFunction clearUse) {
    if (!file) return 0;
    u8 header[HeaderSize];
    if (ZephraFile::FileRead(file, header, HeaderSize, 0) != (s32)HeaderSize) return 0;
    // The stored used count, hint and highest index are not trusted: the records say.
    u32 capacity = ZephraEndian::GetLongLSB(header + 0);
    if (ZephraEndian::GetLongLSB(header + 16) != elementSize || capacity > MaxCapacity) return 0;
    u64 bytes = (u64)capacity * elementSize;
    // Taken after the header was read, so it counts only what follows it; a capacity the file
    // cannot fill is refused before memory is requested.
    s64 left = (s64)ZephraFile::FileSize(file) - ZephraFile::FilePoss(file);
    if ((s64)bytes > left) return 0;

    u8* data = AllocSlots(capacity, elementSize);
    if (!data) {
        ZephraApp::Abort("L_POOL::ReadFromFile: no memory for %u records of %u bytes", capacity, elementSize);
        return 0;
    }
    if (bytes > 0 && ZephraFile::FileRead(file, data, (s32)bytes, 0) != (s32)bytes) {
        ZephraMemory::FreeMemory(data);
        return 0;
    }

    Destruct();
    Data = data;
    Capacity = capacity;
    ElementSize = elementSize;
    InUse = inUse;
    ClearUse = clearUse;
    // Capacity stands for no free slot found yet. With slots 0, 1 and 3 of 5 in use the loop ends
    // with FreeHint 2, Used 3 and HighestUsed 3.
    FreeHint = Capacity;
    for (u32 n = 0; n < Capacity; n++) {
        // The records are still in file byte order here, as L_STOCK_POOL::Load converts them
        // afterwards; its free mark 0xFFFF reads the same in either order.
        if (!InUse(GetElementPtr(n))) {
            if (FreeHint == Capacity) FreeHint = n;
            continue;
        }
        Used++;
        HighestUsed = n;
    }
    return 1;
}
