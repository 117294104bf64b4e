// Deaths by hunger, watched after every tick of a headless run: a person that begins to
// die with its food counter at 0 starved (one struck down in a fight at 0 was starving
// too). Each death notes its player and whether that player's storehouses held food
// (wine, bread or sausage) at the time, so that a soak can tell a town that starves
// beside full stores from one that has nothing left to eat.
#pragma once
#include <vector>

#include "core/global_game_data.h"
#include "core/l_house.h"
#include "core/l_house_description.h"
#include "core/l_house_pool.h"
#include "core/l_stock_pool.h"
#include "core/l_unit.h"
#include "core/l_unit_pool.h"

struct HUNGER_DEATH {
    u32 Tick;
    u16 Unit;
    u8 Player;
    u8 Type;
    u32 FoodStored;  // in the player's storehouses
};

class HUNGER_WATCH {
public:
    HUNGER_WATCH() : Dying(L_UNIT_POOL::GameCapacity, false) {}

    // After every tick: the dying animation lasts only a few ticks.
    void Look() {
        for (u32 i = 0; i < Dying.size(); i++) {
            const bool dying = i <= lpUNITPOOL->HighestUsed && IsDying((u16)i);
            if (dying && !Dying[i]) {
                const L_UNIT* u = lpUNITPOOL->GetPtr((u16)i);
                if (u->FoodCounter == 0)
                    Seen.push_back({GLOBAL_GAME_DATA.Tick, (u16)i, u->Owner, u->Type, FoodStored(u->Owner)});
            }
            Dying[i] = dying;
        }
    }

    const std::vector<HUNGER_DEATH>& Deaths() const { return Seen; }

    // The player's people who starved while its storehouses held food.
    u32 WithFoodInStore(u8 player) const {
        u32 n = 0;
        for (const HUNGER_DEATH& d : Seen) n += d.Player == player && d.FoodStored > 0;
        return n;
    }

    static u32 FoodStored(u8 player) {
        u32 food = 0;
        for (u32 i = 0; i <= lpHOUSEPOOL->HighestUsed; i++) {
            L_HOUSE* h = lpHOUSEPOOL->GetPtr((u16)i);
            if (!lpHOUSEPOOL->InUse((void*)h) || h->Owner != player || h->Type != L_HOUSE_TYPE_STOREHOUSE ||
                !h->IsFinished())
                continue;
            if (const L_STOCK* stock = h->GetPtrToStock())
                for (u8 w : {8, 10, 13}) food += stock->Amount[w];
        }
        return food;
    }

private:
    static bool IsDying(u16 n) {
        const L_UNIT* u = lpUNITPOOL->GetPtr(n);
        return lpUNITPOOL->InUse((void*)u) && u->IsPerson() && u->Command == L_UNIT_COMMAND_DIE;
    }

    std::vector<bool> Dying;
    std::vector<HUNGER_DEATH> Seen;
};
