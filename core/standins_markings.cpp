/*
 * Holds the construction markings in the table MARKINGS, where an index is a marking's id and
 * 0xFFFF means none. AddMarking fills the first free slot, SearchNextMarking finds a builder the
 * nearest one, and RemoveMarking by index frees it. The marking commands that name a player or a
 * house type refuse or do nothing. Saving and loading go through the pool class but use the same
 * table.
 */
#include "core/standins_markings.h"

#include <cstdlib>

#include "core/standins.h"

L_MARKING_POOL* lpMARKINGPOOL = nullptr;

namespace {

bool ValidMarking(const STANDIN::MARKING& m) { return m.Used <= 1 && m.Owner < 8; }

}  // namespace

u32 L_MARKING_POOL::Save(int* file) {
    return STANDIN::SaveRecords(file, STANDIN::MARKINGS, STANDIN::MARKING_CAPACITY);
}

u32 L_MARKING_POOL::Load(int* file) {
    return STANDIN::LoadRecords(file, STANDIN::MARKINGS, STANDIN::MARKING_CAPACITY, ValidMarking);
}

namespace STANDIN {

MARKING MARKINGS[MARKING_CAPACITY];

void ResetMarkings() {
    for (MARKING& m : MARKINGS) m = MARKING();
}

u16 AddMarking(u8 type, u8 owner, u8 x, u8 y) {
    for (u16 n = 0; n < MARKING_CAPACITY; n++) {
        if (MARKINGS[n].Used) continue;
        // The values follow the record's field order, with the place before type and owner, unlike
        // the parameters.
        MARKINGS[n] = MARKING{1, x, y, type, owner, 0, 0};
        return n;
    }
    return 0xFFFF;
}

u16 L_MARKING_POOL_SearchNextMarking(u8 player, u8 x, u8 y) {
    u16 best = 0xFFFF;
    u32 bestDistance = 0xFFFFFFFF;
    for (u16 n = 0; n < MARKING_CAPACITY; n++) {
        const MARKING& m = MARKINGS[n];
        // Markings with bit 0 set are already taken; this search does not set the bit itself.
        if (!m.Used || m.Owner != player || (m.Flags & 1)) continue;
        // Steps along x plus steps along y: from (10, 10) to (12, 9) it is 2 + 1 = 3.
        u32 d = (u32)(std::abs(m.X - x) + std::abs(m.Y - y));
        // On a tie the lower index stays.
        if (d < bestDistance) {
            best = n;
            bestDistance = d;
        }
    }
    return best;
}

MARKING& L_MARKING_POOL_GetPtr(u16 marking) { return Checked(MARKINGS, marking, "L_MARKING_POOL::GetPtr"); }

void L_MARKING_POOL_RemoveMarking(u16 marking) { L_MARKING_POOL_GetPtr(marking).Used = 0; }

u32 L_MARKING_POOL_CanMark(u8, u8, u8, u8, u8) { return 0; }

u16 L_MARKING_POOL_AddMarking(u8, u8, u8, u8, u8) { return 0xFFFF; }

void L_MARKING_POOL_RemoveMarking(u8, u8, u8) {}

void L_MARKING_POOL_SetHouseMarkings(u8, u8, u8, u8, u32) {}

}  // namespace STANDIN
