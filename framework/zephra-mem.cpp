// Tracked memory: the list of live blocks, the optional private heap and the named cache.
#include "framework/zephra-mem.h"

#include <cstring>

#include "framework/platform-os.h"
#include "framework/zephra-file.h"
#include "framework/zephra-os.h"

// Entries 0 to MallocsUsed - 1 are the live blocks, without gaps; the rest up to MallocListSize
// are zeroed spares. Entries move when the list is replaced or a block is freed, so an index or
// pointer into it must not be kept across either.
ZepMallocObject* ZephraMemory::MallocList = nullptr;
u32 ZephraMemory::MallocListSize = 0;
u32 ZephraMemory::MallocsUsed = 0;
// Counts the live blocks that came from the system; those in the private heap are in MallocsUsed
// only.
u32 ZephraMemory::MallocCount = 0;

u32 ZephraMemory::HeapSizeRequest = 0;
u32 ZephraMemory::HeapSize = 0;
u32 ZephraMemory::HeapListBlocks = 0;
u8* ZephraMemory::ZephraHeap = nullptr;
// One number per 1024-byte heap block: the first block of a run in use holds the run's length, its
// other blocks and the free ones hold 0. Used and free space can therefore only be told apart by
// walking the list from the start.
u32* ZephraMemory::ZephraHeapList = nullptr;

ZepMallocCacheObject ZephraMemory::CacheObject[MaxCacheEntries] = {};
u32 ZephraMemory::CurrentCacheSize = 0;

namespace {

constexpr u32 FirstListSize = 3000;
constexpr u32 HeapBlock = 1024;
constexpr u32 MinHeapRequest = 100000;
// Above this the reserved size (rounded up to 4, plus 4) no longer fits 32 bits.
constexpr u32 LargestRequest = 0xFFFFFFF8u;

// Rounds up to 4 and adds 4 more bytes: 10 becomes 12 + 4 = 16. The surplus is 4 to 7 bytes, which
// fits the u8 Extra.
u32 Reserved(u32 size) { return ((size + 3) & ~3u) + 4; }

// A list of n empty entries, holding the first used entries of old.
ZepMallocObject* NewList(u32 n, const ZepMallocObject* old, u32 used) {
    if ((u64)n * sizeof(ZepMallocObject) > 0xFFFFFFFFu) return nullptr;
    u32 bytes = n * (u32)sizeof(ZepMallocObject);
    auto* list = (ZepMallocObject*)ZephraOS::OS->Malloc(bytes ? bytes : 1, ZEPMEM_SYSTEM);
    if (!list) return nullptr;
    std::memset((void*)list, 0, bytes);
    if (used) std::memcpy((void*)list, old, used * sizeof(ZepMallocObject));
    return list;
}

// n must be at least MallocsUsed, as NewList copies that many entries. On failure the old list
// stays in use.
bool ReplaceList(u32 n) {
    ZepMallocObject* list = NewList(n, ZephraMemory::MallocList, ZephraMemory::MallocsUsed);
    if (!list) return false;
    if (ZephraMemory::MallocList) ZephraOS::OS->Free(ZephraMemory::MallocList, 0);
    ZephraMemory::MallocList = list;
    ZephraMemory::MallocListSize = n;
    return true;
}

ZepMallocObject* TakeEntry() {
    using M = ZephraMemory;
    if (!M::MallocList && !ReplaceList(FirstListSize)) return nullptr;
    if (M::MallocsUsed == M::MallocListSize) {
        u32 n = M::MallocListSize;
        // A full list of 3000 grows to 3600; one of 4 would give 4.8, cut to 4, and gets 5 from
        // the next step.
        u32 grown = (u32)((f32)n * 1.2f);
        // Small lists would not grow at all by the factor alone.
        if (grown <= n) grown = n + 1;
        if (grown <= n || !ReplaceList(grown)) return nullptr;
    }
    ZepMallocObject* e = &M::MallocList[M::MallocsUsed++];
    *e = {};
    return e;
}

// A live block's address is in the list once: looked for from both ends at once, the blocks
// made last (an interface's, freed soon after) are found as fast as those made first.
s64 FindEntry(const void* p) {
    if (!p) return -1;
    const ZepMallocObject* list = ZephraMemory::MallocList;
    // With five entries the order is 0, 4, 1, 3, 2; the test --j > i keeps the middle one from
    // being looked at twice.
    for (u32 i = 0, j = ZephraMemory::MallocsUsed; i < j; ++i) {
        if (list[i].Address == p) return i;
        if (--j > i && list[j].Address == p) return j;
    }
    return -1;
}

void* HeapAlloc(u32 n) {
    using M = ZephraMemory;
    if (!M::ZephraHeap || n > M::HeapSize) return nullptr;
    // Leaves at least one byte to spare: 1020 bytes take 1 block, 1024 take 2. A request as large
    // as the whole heap therefore finds no run.
    u32 need = n / HeapBlock + 1;
    u32 count = 0;
    u32 start = 0;
    for (u32 i = 0; i < M::HeapListBlocks;) {
        if (M::ZephraHeapList[i] != 0) {
            // Jumps over the whole run; stepping by one would take the zeros of its inner blocks
            // for free space.
            i += M::ZephraHeapList[i];
            count = 0;
            continue;
        }
        if (count == 0) start = i;
        ++i;
        if (++count == need) {
            M::ZephraHeapList[start] = need;
            return M::ZephraHeap + (size_t)HeapBlock * start;
        }
    }
    return nullptr;
}

void HeapFree(void* p) {
    using M = ZephraMemory;
    if (!M::ZephraHeap || (u8*)p < M::ZephraHeap) return;
    size_t index = (size_t)((u8*)p - M::ZephraHeap) / HeapBlock;
    // Clearing the first number frees the whole run, as its other entries are 0 already. p must be
    // the address HeapAlloc gave.
    if (index < M::HeapListBlocks) M::ZephraHeapList[index] = 0;
}

// Frees the block of entry index; the last live entry fills its place.
void FreeEntry(u32 index) {
    using M = ZephraMemory;
    ZepMallocObject& e = M::MallocList[index];
    if (e.Flags & ZEPMEM_HEAP) {
        HeapFree(e.Address);
    } else {
        ZephraOS::OS->Free(e.Address, e.Size + e.Extra);
        --M::MallocCount;
    }
    // When index is the last entry, e and last are the same one, and it is simply cleared.
    ZepMallocObject& last = M::MallocList[--M::MallocsUsed];
    e = last;
    last = {};
}

// FreeMemory for code that already holds the lock. Null and addresses not in the list are ignored.
void FreeTracked(void* p) {
    s64 index = FindEntry(p);
    if (index >= 0) FreeEntry((u32)index);
}

// With 1 to 255 characters a name fits Name[256] together with its end, which the strcpy in
// AddToCache relies on.
bool ValidCacheName(const char* name) {
    if (!name) return false;
    size_t len = strnlen(name, 256);
    return len >= 1 && len <= 255;
}

// The cache owns the blocks in its slots, so dropping a slot frees its block. TakeMallocCache
// empties a slot without this, as the block goes to the caller.
void ClearSlot(ZepMallocCacheObject& slot) {
    FreeTracked(slot.Address);
    ZephraMemory::CurrentCacheSize -= slot.Size;
    slot = {};
}

// Drops the oldest entries added before the current millisecond; false when none qualified.
bool PurgeOldest() {
    u32 now = ZephraOS::Time();
    ZepMallocCacheObject* oldest = nullptr;
    for (auto& slot : ZephraMemory::CacheObject)
        if (slot.Address && slot.TimeAdded < now && (!oldest || slot.TimeAdded < oldest->TimeAdded)) oldest = &slot;
    if (!oldest) return false;
    ClearSlot(*oldest);
    return true;
}

// Drops at most 20 / 5 = 4 entries, fewer when PurgeOldest finds none old enough.
void Purge() {
    for (u32 i = 0; i < ZephraMemory::MaxCacheEntries / 5 && PurgeOldest(); ++i) {
    }
}

// Takes the first free slot. Names are not compared, so two entries may share one; TakeMallocCache
// then gives the one in the lower slot first.
bool AddToCache(void* p, u32 size, const char* name) {
    for (auto& slot : ZephraMemory::CacheObject) {
        if (slot.Address) continue;
        slot.Address = p;
        slot.Size = size;
        slot.TimeAdded = ZephraOS::Time();
        std::strcpy(slot.Name, name);
        ZephraMemory::CurrentCacheSize += size;
        return true;
    }
    return false;
}

}  // namespace

// Tries the private heap first, unless a system flag forbids it, and falls back to the system when
// there is no heap or no run long enough. Returns null for size 0, for a size above LargestRequest
// and when no block or no list entry can be had.
void* ZephraMemory::AllocMemory(u32 size, u8 flags) {
    if (size == 0 || size > LargestRequest) return nullptr;
    ZephraOS::ScopedLock lock;
    u32 reserved = Reserved(size);
    void* p = nullptr;
    u8 where = 0;
    if (!(flags & (ZEPMEM_SYSTEM | ZEPMEM_SYSTEM2))) {
        p = HeapAlloc(reserved);
        if (p) where = ZEPMEM_HEAP;
    }
    if (!p) p = ZephraOS::OS->Malloc(reserved, flags);
    if (!p) return nullptr;
    ZepMallocObject* e = TakeEntry();
    // Without an entry the block could not be found or freed later, so it is given back.
    if (!e) {
        if (where)
            HeapFree(p);
        else
            ZephraOS::OS->Free(p, reserved);
        return nullptr;
    }
    e->Address = p;
    e->Size = size;
    e->Extra = (u8)(reserved - size);
    // The heap flag tells where the block really lies, whatever the caller passed, because
    // FreeEntry chooses how to free it by this flag.
    e->Flags = (u8)((flags & ~ZEPMEM_HEAP) | where);
    if (!where) ++MallocCount;
    // Every block starts zeroed: stale bytes would otherwise reach saves and network packages.
    std::memset(p, 0, reserved);
    return p;
}

void ZephraMemory::FreeMemory(void* p) {
    ZephraOS::ScopedLock lock;
    FreeTracked(p);
}

// Gives the size asked for, without Extra; 0 for null or an address that is not the start of a
// tracked block. FileToMemory and MemoryToFile refuse such addresses by that 0.
u32 ZephraMemory::MemorySize(const void* p) {
    ZephraOS::ScopedLock lock;
    s64 index = FindEntry(p);
    return index < 0 ? 0 : MallocList[index].Size;
}

void ZephraMemory::SetMaxMallocs(u32 n) {
    ZephraOS::ScopedLock lock;
    // This can also shrink the list, but it keeps room for at least one entry more than are in
    // use.
    if (!MallocList || n > MallocsUsed) ReplaceList(n);
}

void ZephraMemory::MemorySystemShutDown() {
    ZephraOS::ScopedLock lock;
    for (u32 i = 0; i < MallocsUsed;) {
        if (MallocList[i].Flags & ZEPMEM_PERSISTENT)
            ++i;
        else
            FreeEntry(i);  // the last entry moved here: look at the same place again
    }
}

void ZephraMemory::SetHeapSize(u32 bytes) { HeapSizeRequest = bytes; }

void ZephraMemory::AllocHeap() {
    // 100000 bytes give 97 whole blocks, 99328 bytes; a smaller request makes no heap.
    if (HeapSizeRequest < MinHeapRequest || ZephraHeap) return;
    ZephraOS::ScopedLock lock;
    u32 blocks = HeapSizeRequest / HeapBlock;
    ZephraHeap = (u8*)ZephraOS::OS->Malloc(blocks * HeapBlock, ZEPMEM_SYSTEM);
    if (!ZephraHeap) return;
    ZephraHeapList = (u32*)ZephraOS::OS->Malloc(blocks * (u32)sizeof(u32), ZEPMEM_SYSTEM);
    if (!ZephraHeapList) {
        ZephraOS::OS->Free(ZephraHeap, blocks * HeapBlock);
        ZephraHeap = nullptr;
        return;
    }
    std::memset(ZephraHeapList, 0, blocks * sizeof(u32));
    HeapListBlocks = blocks;
    HeapSize = blocks * HeapBlock;
}

void ZephraMemory::FreeHeap() {
    ZephraOS::ScopedLock lock;
    if (ZephraHeap) ZephraOS::OS->Free(ZephraHeap, HeapSize);
    if (ZephraHeapList) ZephraOS::OS->Free(ZephraHeapList, HeapListBlocks * (u32)sizeof(u32));
    ZephraHeap = nullptr;
    ZephraHeapList = nullptr;
    HeapSize = 0;
    HeapListBlocks = 0;
}

void* ZephraMemory::FileToMemory(const char* name, void* buffer) {
    // An untracked buffer has no known size, so it could not be kept from overflowing.
    u32 capacity = buffer ? MemorySize(buffer) : 0;
    if (buffer && capacity == 0) return nullptr;
    int* file = ZephraFile::FileOpen(name, ZEPFILE_READ);
    if (!file) return nullptr;
    u32 size = (u32)ZephraFile::FileSize(file);
    void* result = nullptr;
    if (size == 0) {
        // nothing to load
    } else if (!buffer) {
        void* block = AllocMemory(size, 0);
        if (block && ZephraFile::FileRead(file, block, (s32)size, 0) == (s32)size)
            result = block;
        else
            FreeMemory(block);
    } else if (capacity < size) {
        // The buffer gets as much of the file as it holds, yet the result stays null, so that the
        // caller does not take it for the whole file.
        ZephraFile::FileRead(file, buffer, (s32)capacity, 0);
    } else if (ZephraFile::FileRead(file, buffer, (s32)size, 0) == (s32)size) {
        result = buffer;
    }
    ZephraFile::FileClose(file);
    return result;
}

bool ZephraMemory::MemoryToFile(const char* name, const void* data, u32 size) {
    if (!data) return false;
    if (size == 0) size = MemorySize(data);
    if (size == 0 || size > 0x7FFFFFFFu) return false;
    int* file = ZephraFile::FileOpen(name, ZEPFILE_WRITE);
    if (!file) return false;
    bool written = ZephraFile::FileWrite(file, data, (s32)size) == (s32)size;
    // The file is closed after a failed write too, and a failed close makes the whole call fail.
    bool closed = ZephraFile::FileClose(file);
    return written && closed;
}

bool ZephraMemory::AddMallocCache(void* p, const char* name) {
    if (!ValidCacheName(name)) return false;
    ZephraOS::ScopedLock lock;
    s64 index = FindEntry(p);
    if (index < 0) return false;
    // Read before Purge, which moves list entries and could leave index naming another block.
    u32 size = MallocList[index].Size;
    if (AddToCache(p, size, name)) return true;
    Purge();
    // Still false when Purge could drop nothing, as when all 20 entries came in this millisecond;
    // the block then stays the caller's.
    return AddToCache(p, size, name);
}

void* ZephraMemory::TakeMallocCache(const char* name) {
    if (!ValidCacheName(name)) return nullptr;
    ZephraOS::ScopedLock lock;
    for (auto& slot : CacheObject) {
        if (!slot.Address || std::strcmp(slot.Name, name) != 0) continue;
        void* p = slot.Address;
        CurrentCacheSize -= slot.Size;
        slot = {};
        return p;
    }
    return nullptr;
}

void ZephraMemory::ClearMallocCache() {
    ZephraOS::ScopedLock lock;
    for (auto& slot : CacheObject)
        if (slot.Address) ClearSlot(slot);
}

void ZephraMemory::PurgeMallocCache() {
    ZephraOS::ScopedLock lock;
    Purge();
}

void ZephraMemory::MemorySet(void* dst, u8 value, s32 len) { ZephraOS::OS->MemSet(dst, value, len); }

void ZephraMemory::MemoryCopy(void* dst, const void* src, s32 len) { ZephraOS::OS->MemCpy(dst, src, len); }

u8 ZephraMemory::GetByte(const void* p) { return *(const u8*)p; }

// memcpy allows p any alignment; the bytes are taken in the machine's own order, as in GetLong,
// PutWord and PutLong.
u16 ZephraMemory::GetWord(const void* p) {
    u16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

u32 ZephraMemory::GetLong(const void* p) {
    u32 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void ZephraMemory::PutByte(void* p, u8 v) { *(u8*)p = v; }

void ZephraMemory::PutWord(void* p, u16 v) { std::memcpy(p, &v, sizeof v); }

void ZephraMemory::PutLong(void* p, u32 v) { std::memcpy(p, &v, sizeof v); }
