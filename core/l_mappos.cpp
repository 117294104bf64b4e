/*
 * Answers questions about a tile's element and planting by looking up its numbers in the element
 * and pattern tables; CanPlantTree also relies on up-to-date BuildFlags.
 */
#include "core/l_mappos.h"

#include "core/x_mapelement.h"
#include "core/x_pattern.h"

// Mask p is 0xF shifted by 4 * p: player 2 has bits 8..11.
const u32 L_MAPPOS_MARKING_MASKS[8] = {0xFu,       0xF0u,       0xF00u,       0xF000u,
                                       0xF0000u,   0xF00000u,   0xF000000u,   0xF0000000u};

s32 L_MAPPOS::IsValidTreeToLumber() const {
    const X_MAPELEMENT_STRUCT* e = X_MAPELEMENT_Get(MapElement);
    return e ? e->Fellable : 0;
}

s32 L_MAPPOS::IsAnyTree() const {
    const X_MAPELEMENT_STRUCT* e = X_MAPELEMENT_Get(MapElement);
    return e ? e->IsTree : 0;
}

u32 L_MAPPOS::CanPlantTree() const {
    if (!(BuildFlags & L_MAPPOS_BUILD_WALKABLE) || HasFixedElement()) return 0;
    return X_PATTERN_GetDescription(Pattern).AllowsPlanting();
}

u32 L_MAPPOS::HasFixedElement() const {
    if (MapElement == X_MAPELEMENT_NONE) return 0;
    const X_MAPELEMENT_STRUCT* e = X_MAPELEMENT_Get(MapElement);
    return !e || !e->Plantable;
}
