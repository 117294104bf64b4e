// Watches the doors of a running world for a jam: serfs held before a door. A serf is held
// at a door when it has stayed within Reach tiles of it (or inside its house as a visitor)
// for Patience ticks while it had something to do; an idle serf stands where its last
// walk ended, free to go, and a guest of an inn is where it wants to be: both start
// counting anew. Look at the world every tick or every few: a look costs a pass over the
// units and the houses, and the plan of the doors is drawn again only when houses come
// or go. Looked at every tick, it also keeps the longest any unit stayed inside a house
// as a visitor, which is 15 ticks where the door lets it out.
#pragma once
#include <algorithm>
#include <vector>

#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_unit_pool.h"

class DOOR_WATCH {
public:
    static constexpr s32 Reach = 3;
    static constexpr u32 Patience = 2000;

    // The serfs held at each door now; the most of them at one door is kept.
    void Look(u32 tick) {
        if (!Drawn || Plan() != PlanSign) DrawPlan();
        Held.assign(Held.size(), 0);
        if (Since.size() < lpUNITPOOL->Capacity) Since.resize(lpUNITPOOL->Capacity, {L_HOUSE_NONE, 0, 0});
        for (u32 n = 0; n <= lpUNITPOOL->HighestUsed && n < lpUNITPOOL->Capacity; n++) {
            const L_UNIT* u = (const L_UNIT*)lpUNITPOOL->GetElementPtr(n);
            STAY& s = Since[n];
            const bool busy = u->Type == L_UNIT_TYPE_SERF && u->Command != L_UNIT_COMMAND_IDLE &&
                              u->Command != L_UNIT_COMMAND_CHASED && u->Command != L_UNIT_COMMAND_STAY;
            const bool onMap = u->x < lpMAP->Width && u->y < lpMAP->Height;
            const u16 door = busy && onMap ? Door[u->y * lpMAP->Width + u->x] : L_HOUSE_NONE;
            if (door != s.Door) s = {door, tick, s.Visit};
            const bool inside = lpUNITPOOL->InUse((void*)u) && u->Command == L_UNIT_COMMAND_VISIT;
            if (!inside) s.Visit = tick;
            LongestVisit = std::max(LongestVisit, tick - s.Visit);
            if (door == L_HOUSE_NONE || tick - s.Tick < Patience) continue;
            if (++Held[door] > Most) {
                Most = Held[door];
                MostTick = tick;
                MostHouse = door;
            }
        }
    }

    // The most serfs held at one door at one look, with the tick and the house.
    u32 Most = 0;
    u32 MostTick = 0;
    u16 MostHouse = L_HOUSE_NONE;
    // The longest any unit stayed a visitor inside a house, in ticks.
    u32 LongestVisit = 0;

private:
    struct STAY {
        u16 Door;
        u32 Tick;
        u32 Visit;  // since when it has been a visitor
    };

    // A digest of where the houses stand.
    static u64 Plan() {
        u64 sign = lpMAP->Width * 256 + lpMAP->Height;
        for (u32 h = 0; h <= lpHOUSEPOOL->HighestUsed && h < lpHOUSEPOOL->Capacity; h++) {
            const L_HOUSE* house = (const L_HOUSE*)lpHOUSEPOOL->GetElementPtr(h);
            const u64 at =
                lpHOUSEPOOL->InUse((void*)house) ? (u64)house->x << 16 | (u64)house->y << 8 | house->Type : 0xFFFFFF;
            sign = sign * 1000003 + at;
        }
        return sign;
    }

    // Every tile within reach of a door holds that door's house; where two doors reach,
    // the house of the lower index.
    void DrawPlan() {
        Drawn = true;
        PlanSign = Plan();
        Door.assign(lpMAP->Width * lpMAP->Height, L_HOUSE_NONE);
        Held.assign(lpHOUSEPOOL->Capacity, 0);
        // From the highest index down, so that the lower one is drawn last.
        for (u32 h = std::min(lpHOUSEPOOL->HighestUsed + 1, lpHOUSEPOOL->Capacity); h-- > 0;) {
            const L_HOUSE* house = (const L_HOUSE*)lpHOUSEPOOL->GetElementPtr(h);
            if (!lpHOUSEPOOL->InUse((void*)house)) continue;
            u8 dx, dy;
            house->GetAbsDoorPosition(dx, dy);
            for (s32 y = dy - Reach; y <= dy + Reach; y++)
                for (s32 x = dx - Reach; x <= dx + Reach; x++)
                    if (x >= 0 && y >= 0 && x < (s32)lpMAP->Width && y < (s32)lpMAP->Height)
                        Door[y * lpMAP->Width + x] = (u16)h;
        }
    }

    bool Drawn = false;
    u64 PlanSign = 0;
    std::vector<u16> Door;
    std::vector<u32> Held;
    std::vector<STAY> Since;
};
