/*
 * Stores rectangles of map resources in a pool and answers questions about them by scanning its
 * slots. Regions are identified by slot index, with 0xFFFF meaning none. Besides lookups by
 * position and by distance, the stored regions can be painted into the map's TempCalc fields, and
 * single tiles can be classified by resource.
 */
#include "ai/c_region_pool.h"

#include <cstdlib>

#include "core/l_map.h"

static L_MAP_REGIONS* NewRegionPool() { return new C_REGION_POOL(); }

void C_REGION_POOL::InstallInMap() { L_MAP::RegionsFactory = NewRegionPool; }

// Yields null when the map's regions are of another class, so callers have to test the result.
C_REGION_POOL* C_REGION_POOL::Of(L_MAP* map) { return map ? dynamic_cast<C_REGION_POOL*>(map->Regions) : nullptr; }

u16 C_REGION_POOL::AddRegion(SYS_RECT& rect, u8 resource) {
    u32 index = Pool.AddElement();
    if (index == L_POOL::NoElement) return 0xFFFF;
    L_MAP_REGION_STRUCT* region = GetPtr((u16)index);
    region->Rect = rect;
    region->Resource = resource;
    return (u16)index;
}

u32 C_REGION_POOL::CheckPoolForSameRegion(u8 x, u8 y, u8 resource) {
    for (u32 n = 0; n < Pool.Capacity; n++) {
        L_MAP_REGION_STRUCT* region = GetPtr((u16)n);
        if (region->Resource == resource && region->Rect.CheckPosition(x, y)) return 1;
    }
    return 0;
}

// Here n counts from 0, so 0 asks for the nearest. With n = 1 and distances 9, 4, 6 the list goes
// from 9 to 4, 9 and then 4, 6, and the region at 6 is returned. Fewer than n + 1 matches give
// 0xFFFF.
u16 C_REGION_POOL::SearchNearestRegion(u8 x, u8 y, u8 resource, u8 n) {
    struct Entry {
        u16 Region;
        u32 Distance;
    };
    // At most 256 entries: a local list, kept sorted by distance.
    Entry list[256];
    for (u32 i = 0; i <= n; i++) list[i] = {0xFFFF, 0};
    if (Pool.Capacity == 0) return 0xFFFF;
    for (u32 slot = 0; slot <= Pool.HighestUsed; slot++) {
        L_MAP_REGION_STRUCT* region = GetPtr((u16)slot);
        if (region->Resource != resource) continue;
        const SYS_RECT& r = region->Rect;
        s32 cx = (u8)(r.left + r.Width() / 2);
        s32 cy = (u8)(r.top + r.Height() / 2);
        u32 distance = L_MAP_Distance(cx, cy, x, y);
        for (u32 i = 0; i <= n; i++) {
            // The empty test has to come first: an unused entry has distance 0 and would never
            // compare as farther.
            if (list[i].Region == 0xFFFF) {
                list[i] = {(u16)slot, distance};
                break;
            }
            if (list[i].Distance > distance) {
                // Shifting from the end drops the farthest entry; equal distances keep slot order.
                for (u32 j = n; j > i; j--) list[j] = list[j - 1];
                list[i] = {(u16)slot, distance};
                break;
            }
        }
    }
    return list[n].Region;
}

void C_REGION_POOL::FillArea(SYS_RECT& rect) {
    for (u32 slot = 0; slot < Pool.Capacity; slot++) {
        L_MAP_REGION_STRUCT* region = GetPtr((u16)slot);
        if (region->Resource == L_MAP_REGION_FREE || !region->Rect.IsOverlapping(rect)) continue;
        // A copy is enlarged, so the stored region keeps its size.
        SYS_RECT r = region->Rect;
        r.Grow(1, 1);
        r.bottom++;
        // A region whose enlarged area fails the check is left out entirely, not clipped.
        if (!lpMAP->CheckArea(r)) continue;
        for (s32 y = r.top; y <= r.bottom; y++) {
            for (s32 x = r.left; x < r.right; x++) lpMAP->GetMapPos(x, y)->TempCalc = region->Resource;
        }
    }
}

u8 C_REGION_POOL::CheckForPositionType(const L_MAPPOS* tile) {
    // The order decides when a tile passes several tests: stone wins over coal, iron and gold.
    if (C_REGION_CheckForStone(tile)) return L_MAP_REGION_STONE;
    if (C_REGION_CheckForCoal(tile)) return L_MAP_REGION_COAL;
    if (C_REGION_CheckForIron(tile)) return L_MAP_REGION_IRON;
    if (C_REGION_CheckForGold(tile)) return L_MAP_REGION_GOLD;
    return 255;
}
