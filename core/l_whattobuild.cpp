/*
 * Derives one byte of build flags per tile from the tile's own pattern, slope, map element, street
 * bit and border, and from whether its east, south-east and south neighbours carry a blocking
 * element. L_WHATTOBUILD_Update overwrites the byte, so nothing is left over from an earlier run.
 * Because neighbours are read, a changed element also affects the tiles to its west, north-west
 * and north, and the area passed in has to include them.
 */
#include "core/l_whattobuild.h"

#include "core/l_map.h"
#include "core/x_mapelement.h"
#include "core/x_pattern.h"

namespace {

// An element number that indexes nothing blocks nothing, as no element.
bool Blocks(const L_MAPPOS* t) {
    const X_MAPELEMENT_STRUCT* e = X_MAPELEMENT_Get(t->MapElement);
    return e && e->Blocking;
}

u8 Flags(L_MAP* map, u8 x, u8 y) {
    L_MAPPOS* t = map->GetMapPos(x, y);
    if (t->IsBuilding()) return 0;
    u16 slope = map->GetMaxSlope(x, y);
    const X_PATTERN_DESCRIPTION& p = X_PATTERN_GetDescription(t->Pattern);
    u8 flags = 0;
    // Slope 20 on a free street pattern still allows a street, but no house, whose limit is 17.
    if (p.Walkable && slope <= 24) {
        const X_MAPELEMENT_STRUCT* e = X_MAPELEMENT_Get(t->MapElement);
        if (!e || !e->NotWalkable) flags |= L_MAPPOS_BUILD_WALKABLE;
        if (!e || !e->Blocking) flags |= L_MAPPOS_BUILD_OWN_FREE;
        if (!Blocks(map->GetMapPos(x + 1, y))) flags |= L_MAPPOS_BUILD_EAST;
        if (!Blocks(map->GetMapPos(x + 1, y + 1))) flags |= L_MAPPOS_BUILD_SOUTH_EAST;
        if (!Blocks(map->GetMapPos(x, y + 1))) flags |= L_MAPPOS_BUILD_SOUTH_FREE;
    }
    if (p.Street && (flags & L_MAPPOS_BUILD_WALKABLE)) {
        bool street = t->Street & 1;
        if (!street) flags |= L_MAPPOS_BUILD_STREET;
        if ((t->Border & 0x0F) == L_MAPPOS_BORDER_NONE) {
            if (slope <= 17) flags |= L_MAPPOS_BUILD_HOUSE;
            if (!street && p.AllowsPlanting()) {
                flags |= L_MAPPOS_BUILD_FIELD;
            }
        }
    }
    return flags;
}

}  // namespace

void L_WHATTOBUILD_Update(SYS_RECT& r) {
    L_MAP* map = lpMAP;
    SYS_RECT area = r;
    if (!map->CheckArea(area)) return;
    for (s32 y = area.top; y < area.bottom; y++) {
        for (s32 x = area.left; x < area.right; x++) map->GetMapPos(x, y)->BuildFlags = Flags(map, (u8)x, (u8)y);
    }
}
