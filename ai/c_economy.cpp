/*
 * Compares, for one player, how many house input slots need a ware with how many output slots make
 * it, and lists the wares with the largest shortfall first. It walks the house pool directly and
 * changes nothing but the caller's list.
 */
#include "ai/c_economy.h"

#include "core/l_house.h"
#include "core/l_house_pool.h"

namespace {
constexpr u32 WARES = 27;
}

void C_ECONOMY::SearchMostWantedResources(u8* list, u8 n) const {
    u32 demand[WARES] = {}, supply[WARES] = {};
    for (u32 i = 0; i < n; i++) list[i] = 255;
    if (lpHOUSEPOOL->Used) {
        for (u32 i = 0; i <= lpHOUSEPOOL->HighestUsed; i++) {
            const L_HOUSE* h = (const L_HOUSE*)lpHOUSEPOOL->GetElementPtr(i);
            if (!lpHOUSEPOOL->InUse((void*)h) || h->Owner != Player) continue;
            for (u32 slot = 0; slot < 4; slot++) {
                const u8 in = h->Desc().InputWare[slot], out = h->Desc().OutputWare[slot];
                // Wood and planks are wanted twice over.
                if (in < WARES) demand[in] += (in == 9 || in == 0) ? 2 : 1;
                if (out < WARES) supply[out]++;
            }
        }
    }
    for (u32 i = 0; i < n; i++) {
        s32 best = -1;
        u8 bestDifference = 0;
        for (u32 w = 0; w < WARES; w++) {
            if (demand[w] <= supply[w]) continue;
            const u8 difference = (u8)(demand[w] - supply[w]);
            if (best < 0 || difference > bestDifference) {
                best = (s32)w;
                bestDifference = difference;
            }
        }
        if (best < 0) return;
        list[i] = (u8)best;
        // A listed ware drops out of the next pass: with demand 3 and 5 against supply 1 and 1,
        // the second ware comes first, then the other.
        demand[best] = 0;
    }
}
