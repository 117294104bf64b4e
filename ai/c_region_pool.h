// The computer players' view of the map's resource regions.
#pragma once
#include "core/l_map_regions.h"
#include "framework/zephra-types.h"

class L_MAP;
struct L_MAPPOS;

class C_REGION_POOL : public L_MAP_REGIONS {
public:
    // Makes every new map's region object a C_REGION_POOL.
    static void InstallInMap();
    // The pool of a map, or null when the map's regions were made without InstallInMap.
    static C_REGION_POOL* Of(L_MAP* map);

    // The index of the new region, 0xFFFF when the pool is full.
    u16 AddRegion(SYS_RECT& rect, u8 resource);
    // 1 when a region of that resource contains (x, y), edges inclusive.
    u32 CheckPoolForSameRegion(u8 x, u8 y, u8 resource);
    // The (n + 1)-th nearest region of a resource to (x, y), or 0xFFFF.
    u16 SearchNearestRegion(u8 x, u8 y, u8 resource, u8 n);
    // Writes the resource number of the regions overlapping rect into the scratch
    // words around them; the caller clears the words first.
    void FillArea(SYS_RECT& rect);
    // The resource of a tile: stone, coal, iron, gold in that order, 255 for none.
    static u8 CheckForPositionType(const L_MAPPOS* tile);
};
