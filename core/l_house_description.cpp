/*
 * Holds the two global tables that describe the house types, moves them to and from a file, and
 * answers position questions from a type's 10 by 10 plan. The position queries share one path:
 * FindPlanCell turns a flag and an ordinal into a cell, and the cell is then mapped to a tile
 * around the house position. Loading goes through a temporary buffer, while saving byte-swaps the
 * live tables in place and swaps them back.
 */
#include "core/l_house_description.h"

#include <cstring>

#include "core/endian_convert.h"
#include "core/l_map.h"
#include "core/l_unit_pool.h"
#include "framework/zephra-app.h"
#include "framework/zephra-file.h"
#include "framework/zephra-mem.h"

L_HOUSE_GENERAL_DESCRIPTION_STRUCT L_HOUSE_GENERAL_DESCRIPTION;
L_HOUSE_DESCRIPTION_STRUCT L_HOUSE_DESCRIPTION[L_HOUSE_TYPE_COUNT];

namespace {

// The tile of plan cell (row, column) for a plan centred at (cx, cy), wrapped to a byte
// as positions are; 0 when it lies outside the usable map or is not walkable.
u32 WalkableCell(u32 cx, u32 cy, u32 row, u32 column, u8& x, u8& y) {
    // The u8 cast wraps at the map edge: centre 3 with column 0 gives -2, which becomes 254, and
    // the validity test then decides on that tile.
    u8 tx = (u8)(cx + column - 5);
    u8 ty = (u8)(cy + row - 5);
    if (!lpMAP || !lpMAP->CheckValidLongPosition(tx, ty)) return 0;
    if (!(lpMAP->GetMapPos(tx, ty)->BuildFlags & L_MAPPOS_BUILD_WALKABLE)) return 0;
    x = tx;
    y = ty;
    return 1;
}

}  // namespace

u32 L_HOUSE_DESCRIPTION_STRUCT::FindPlanCell(u8 flag, u32 k, u32& row, u32& column) const {
    u32 seen = 0;
    for (u32 r = 0; r < 10; r++) {
        for (u32 c = 0; c < 10; c++) {
            if (!(Plan[r][c] & flag)) continue;
            // k counts from zero, so k = 2 returns the third matching cell; row and column stay
            // untouched when fewer cells match.
            if (seen++ == k) {
                row = r;
                column = c;
                return 1;
            }
        }
    }
    return 0;
}

u32 L_HOUSE_DESCRIPTION_STRUCT::GetMaxAdjusting() const {
    u32 n = 0;
    for (u32 r = 0; r < 10; r++)
        for (u32 c = 0; c < 10; c++)
            if (Plan[r][c] & L_HOUSE_PLAN_FOOTPRINT) n++;
    return n;
}

u32 L_HOUSE_DESCRIPTION_STRUCT::GetAdjustingPosition(u8& x, u8& y, u32 n) const {
    u32 row, column;
    if (!FindPlanCell(L_HOUSE_PLAN_LEVELLING, n, row, column)) return 0;
    // Subtracting the entrance offset gives the house position on which the plan is centred. With
    // x = 10, EntranceDx = 1 and column 7, the house is at 9 and the tile at 11. A negative
    // difference survives the u32 cast because WalkableCell reduces it to a byte.
    return WalkableCell((u32)(x - EntranceDx), (u32)(y - EntranceDy), row, column, x, y);
}

void L_HOUSE_DESCRIPTION_STRUCT::GetArcherRandomAttackPosition(u8& x, u8& y) const {
    u32 k = ZephraApp::RandomValue(ArcherCount);
    u32 row, column;
    if (!FindPlanCell(L_HOUSE_PLAN_FOOTPRINT, k, row, column)) return;
    x = (u8)(x - EntranceDx + column - 5);
    y = (u8)(y - EntranceDy + row - 5);
}

u32 L_HOUSE_DESCRIPTION_STRUCT::GetConstructingPosition(u8& x, u8& y) const {
    // One draw per call without a retry: a blocked cell returns 0 and leaves x and y as they were.
    u32 k = ZephraApp::RandomValue(BuilderCount);
    u32 row, column;
    if (!FindPlanCell(L_HOUSE_PLAN_WORK, k, row, column)) return 0;
    u8 tx, ty;
    if (!WalkableCell(x, y, row, column, tx, ty)) return 0;
    const u16 unit = lpMAP->GetMapPos(tx, ty)->Unit;
    if (unit != L_UNIT_NONE) {
        // A builder working outdoors on the tile keeps others off it.
        const L_UNIT* u = lpUNITPOOL->GetPtr(unit);
        if (u->Type == L_UNIT_TYPE_BUILDER && u->Command == L_UNIT_COMMAND_WORK) return 0;
    }
    x = tx;
    y = ty;
    return 1;
}

u32 L_HOUSE_DESCRIPTION_LOAD(int* file) {
    if (!file) return 0;
    s32 size = ZephraFile::FileSize(file) - ZephraFile::FilePoss(file);
    if (size != (s32)L_HOUSE_DESCRIPTION_FILE_SIZE) return 0;
    u8* buffer = (u8*)ZephraMemory::AllocMemory(L_HOUSE_DESCRIPTION_FILE_SIZE, 0);
    if (!buffer) return 0;
    u32 ok = ZephraFile::FileRead(file, buffer, size, 0) == size;
    if (ok) {
        L_HOUSE_GENERAL_DESCRIPTION_STRUCT* general = (L_HOUSE_GENERAL_DESCRIPTION_STRUCT*)buffer;
        L_HOUSE_DESCRIPTION_STRUCT* types = (L_HOUSE_DESCRIPTION_STRUCT*)(buffer + sizeof(*general));
        // Conversion happens in the buffer, so a short read never reaches the live tables.
        EndianConvert_L_HOUSE_GENERAL_DESCRIPTION_STRUCT(general);
        for (u32 t = 0; t < L_HOUSE_TYPE_COUNT; t++) EndianConvert_L_HOUSE_DESCRIPTION_STRUCT(&types[t]);
        memcpy((void*)&L_HOUSE_GENERAL_DESCRIPTION, general, sizeof(*general));
        memcpy((void*)L_HOUSE_DESCRIPTION, types, sizeof(L_HOUSE_DESCRIPTION));
    }
    ZephraMemory::FreeMemory(buffer);
    return ok;
}

u32 L_HOUSE_DESCRIPTION_SAVE(int* file) {
    if (!file) return 0;
    u32 ok = 1;
    EndianConvert_L_HOUSE_GENERAL_DESCRIPTION_STRUCT(&L_HOUSE_GENERAL_DESCRIPTION);
    ok &= ZephraFile::FileWrite(file, &L_HOUSE_GENERAL_DESCRIPTION, sizeof(L_HOUSE_GENERAL_DESCRIPTION)) ==
          (s32)sizeof(L_HOUSE_GENERAL_DESCRIPTION);
    // Converting again restores the byte order the running game reads; this happens even after a
    // failed write, so the table stays usable.
    EndianConvert_L_HOUSE_GENERAL_DESCRIPTION_STRUCT(&L_HOUSE_GENERAL_DESCRIPTION);
    for (L_HOUSE_DESCRIPTION_STRUCT& d : L_HOUSE_DESCRIPTION) {
        EndianConvert_L_HOUSE_DESCRIPTION_STRUCT(&d);
        ok &= ZephraFile::FileWrite(file, &d, sizeof(d)) == (s32)sizeof(d);
        EndianConvert_L_HOUSE_DESCRIPTION_STRUCT(&d);
    }
    return ok;
}

void L_HOUSE_DESCRIPTION_RESET() {
    L_HOUSE_GENERAL_DESCRIPTION = L_HOUSE_GENERAL_DESCRIPTION_STRUCT();
    // Entries are overwritten in place, so references from L_HOUSE::Desc stay valid but now show
    // the reset values.
    for (L_HOUSE_DESCRIPTION_STRUCT& d : L_HOUSE_DESCRIPTION) d = L_HOUSE_DESCRIPTION_STRUCT();
}
