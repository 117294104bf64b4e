// Tracked memory: every buffer of the framework and the game, zero-filled.
#pragma once
#include "zephra-types.h"

enum : u8 {
    ZEPMEM_SYSTEM = 1,      // never from the private heap
    ZEPMEM_PERSISTENT = 2,  // left alone by MemorySystemShutDown
    ZEPMEM_CLEAR = 4,       // kept for callers; every block is zero-filled anyway
    ZEPMEM_SYSTEM2 = 8,
    ZEPMEM_HEAP = 16        // set by the service: the block lies in the private heap
};

struct ZepMallocObject {
    void* Address;  // null = empty entry
    u32 Size;       // requested size
    u8 Extra;       // reserved bytes beyond the request
    u8 Flags;
};

struct ZepMallocCacheObject {
    void* Address;
    u32 Size;
    u32 TimeAdded;
    char Name[256];
};

class ZephraMemory {
public:
    static ZepMallocObject* MallocList;
    static u32 MallocListSize;
    static u32 MallocsUsed;
    static u32 MallocCount;

    static u32 HeapSizeRequest;
    static u32 HeapSize;
    static u32 HeapListBlocks;
    static u8* ZephraHeap;
    static u32* ZephraHeapList;

    static constexpr u32 MaxCacheEntries = 20;
    static constexpr u32 MaxCacheSize = 3000000;
    static ZepMallocCacheObject CacheObject[MaxCacheEntries];
    static u32 CurrentCacheSize;

    static void* AllocMemory(u32 size, u8 flags);
    static void FreeMemory(void* p);
    static u32 MemorySize(const void* p);
    static void SetMaxMallocs(u32 n);
    static void MemorySystemShutDown();

    static void SetHeapSize(u32 bytes);
    static void AllocHeap();
    static void FreeHeap();

    // Loads a whole file into a new block (buffer null) or into a tracked block that holds it;
    // 0 for an empty or missing file, an untracked buffer, or a block too small for the file.
    static void* FileToMemory(const char* name, void* buffer);
    // Writes size bytes (0: the block's tracked size); false when any byte was not written.
    static bool MemoryToFile(const char* name, const void* data, u32 size);

    static bool AddMallocCache(void* p, const char* name);
    static void* TakeMallocCache(const char* name);
    static void ClearMallocCache();
    static void PurgeMallocCache();

    static void MemorySet(void* dst, u8 value, s32 len);
    static void MemoryCopy(void* dst, const void* src, s32 len);

    static u8 GetByte(const void* p);
    static u16 GetWord(const void* p);
    static u32 GetLong(const void* p);
    static void PutByte(void* p, u8 v);
    static void PutWord(void* p, u16 v);
    static void PutLong(void* p, u32 v);
};
