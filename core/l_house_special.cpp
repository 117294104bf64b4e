// What the school, the barracks, the inn and the lookout tower do, and where a house is
// attacked from.
#include "core/l_house.h"

#include "core/l_map.h"
#include "core/l_mapcheck.h"

u16 L_HOUSE::GetPositionsForHouseAttack(bCoord* list, u16 max) const {
    const L_HOUSE_DESCRIPTION_STRUCT& d = Desc();
    u16 n = 0;
    for (s32 r = 0; r < 10 && n < max; r++) {
        for (s32 c = 0; c < 10 && n < max; c++) {
            if (!(d.Plan[r][c] & L_HOUSE_PLAN_WORK)) continue;
            const s32 tx = x + c - 5, ty = y + r - 5;
            if (!lpMAP->CheckValidLongPosition(tx, ty)) continue;
            if (!(lpMAP->GetMapPos(tx, ty)->BuildFlags & L_MAPPOS_BUILD_WALKABLE)) continue;
            list[n++] = {(u8)tx, (u8)ty};
        }
    }
    return n;
}
