// The resource regions stored with the map: rectangles around stone and ore tiles.
#pragma once
#include "core/l_pool.h"
#include "core/sys_rect.h"
#include "framework/zephra-types.h"

enum eL_MAP_REGION_RESOURCE : u8 {
    L_MAP_REGION_STONE = 0,
    L_MAP_REGION_COAL = 1,
    L_MAP_REGION_GOLD = 2,
    L_MAP_REGION_IRON = 3,
    L_MAP_REGION_FREE = 255,
};

#pragma pack(push, 1)
struct L_MAP_REGION_STRUCT {
    SYS_RECT Rect;  // right and bottom exclusive
    u8 Resource;
};
#pragma pack(pop)

static_assert(sizeof(L_MAP_REGION_STRUCT) == 17);
static_assert(offsetof(L_MAP_REGION_STRUCT, Resource) == 16);

// The map owns, stores and rechecks its regions; the computer players' pool
// (C_REGION_POOL) extends this with its queries, and the map makes that kind when
// it is installed (L_MAP::RegionsFactory).
class L_MAP_REGIONS {
public:
    // The check index word, then the pool header.
    static constexpr u32 BlockHeaderSize = 2 + L_POOL::HeaderSize;

    L_POOL Pool;
    u16 CheckIndex = 0;  // the region rechecked last

    L_MAP_REGIONS() = default;
    virtual ~L_MAP_REGIONS() { Destruct(); }
    L_MAP_REGIONS(const L_MAP_REGIONS&) = delete;
    L_MAP_REGIONS& operator=(const L_MAP_REGIONS&) = delete;

    // Every slot free.
    void Construct(u16 capacity);
    void Destruct();
    void Clear() { CheckIndex = 0; }

    // Checked: a bad index is reported.
    L_MAP_REGION_STRUCT* GetPtr(u16 index) { return (L_MAP_REGION_STRUCT*)Pool.GetPtr(index); }
    void RemoveRegion(u16 index) { Pool.RemoveElement(index); }

    // Shrinks a region to the tiles of lpMAP that still hold its resource; 0 when none
    // are left, 1 when some are or the slot is free.
    u32 RecheckRegion(u16 index);
    // Rechecks the next region in turn and removes it when it is mined out.
    void WorkOnRegionChecking();

    // The region block little-endian; 0 when not every byte was written.
    u32 Save(int* file);
    // Reads a region block of at most `available` bytes for a map of width x height
    // tiles. Rectangles are clipped to the map and a record of an unknown resource or
    // without tiles becomes free. A bad block gives 0 and an empty pool of `capacity`
    // slots.
    u32 Load(int* file, s64 available, u32 width, u32 height, u16 capacity);
    // Converts the rectangles of every slot between file and host order.
    void EndianFix();
};

// Whether a tile pattern holds a resource, and how much.
u32 C_REGION_CheckForStone(const struct L_MAPPOS* tile);
u32 C_REGION_CheckForCoal(const struct L_MAPPOS* tile);
u32 C_REGION_CheckForGold(const struct L_MAPPOS* tile);
u32 C_REGION_CheckForIron(const struct L_MAPPOS* tile);
u32 C_REGION_GetStoneAmount(const struct L_MAPPOS* tile);
u32 C_REGION_GetCoalAmount(const struct L_MAPPOS* tile);
u32 C_REGION_GetGoldAmount(const struct L_MAPPOS* tile);
u32 C_REGION_GetIronAmount(const struct L_MAPPOS* tile);
