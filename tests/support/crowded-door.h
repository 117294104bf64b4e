// A town whose serfs crowd one storehouse door: a 48 x 48 meadow with three storehouses
// of player 0. The first stands in the north behind water, its door on a street two
// tiles deep, and the only way to it is a lane one tile wide that leaves the street south
// of the tile beside the door and reaches the open meadow in the south, where the other
// two stand. The first store trades logs with each of the others, both ways, for ever
// (or, for a stream of arrivals, three orders of four bring logs to it): between the ticks
// the town keeps twice as many orders waiting as it has serfs, and counts the orders
// carried out.
#pragma once
#include <algorithm>
#include <vector>

#include "core/l_mapmodify.h"
#include "core/l_order_pool.h"
#include "core/l_stock_pool.h"
#include "tests/support/world-runner.h"
#include "tools/ostvale-data/map-tables.h"

class CrowdedDoor {
public:
    static constexpr u32 MapSize = 48;
    // The crowded store's door, the tile south of its entrance.
    static constexpr u8 DoorX = 24, DoorY = 11;

    explicit CrowdedDoor(WorldRunner& world) : World(world) {}

    // The town with its serfs on the meadow, 80 at most; false when it could not be built.
    bool Build(u32 serfs, bool stream = false) {
        Stream = stream;
        if (!World.BuildFlat(MapSize)) return false;
        const u8 at[3][2] = {{DoorX, DoorY - 1}, {12, 32}, {36, 32}};
        for (u32 s = 0; s < 3; s++) {
            Store[s] = lpHOUSEPOOL->AddFinishedHouse(at[s][0], at[s][1], L_HOUSE_TYPE_STOREHOUSE, 0);
            if (Store[s] == L_HOUSE_NONE) return false;
            L_STOCK* stock = lpHOUSEPOOL->GetPtr(Store[s])->GetPtrToStock();
            for (u16 k = 0; k < LogsPerStore; k++) stock->AddWareToStock(Log);
        }
        for (u8 y = 0; y < MeadowTop; y++) {
            for (u8 x = 0; x < MapSize; x++) {
                L_MAPPOS* t = lpMAP->GetMapPos(x, y);
                if (!Street(x, y) && !Lane(x, y) && !t->IsBuilding()) t->Pattern = SampleTerrain::Water;
            }
        }
        lpMAP->UpdateAll();
        for (u8 y = DoorY; y < DoorY + 2; y++)
            for (u8 x = 0; x < MapSize; x++)
                if (Street(x, y)) lpMAPMODIFY->SetNewStreet(x, y, 0);
        for (u32 k = 0; k < serfs; k++) {
            const u8 x = (u8)(4 + 2 * (k % 20)), y = (u8)(38 + 2 * (k / 20));
            if (lpUNITPOOL->AddUnit(L_UNIT_TYPE_SERF, 0, x, y) == L_UNIT_NONE) return false;
        }
        Serfs = serfs;
        Mine.assign(L_ORDER_POOL::GameCapacity, false);
        TopUp();
        return true;
    }

    // Runs to the tick, the orders looked after at every tenth tick however the ticks are
    // run; false when the game ended.
    bool RunTo(u32 tick) {
        while (GLOBAL_GAME_DATA.Tick < tick) {
            if (!World.RunTo(std::min<u32>(tick, GLOBAL_GAME_DATA.Tick / 10 * 10 + 10))) return false;
            if (GLOBAL_GAME_DATA.Tick % 10 == 0) TopUp();
        }
        return true;
    }

    // Orders carried out since the town was built.
    u32 Delivered = 0;
    u16 Store[3] = {L_HOUSE_NONE, L_HOUSE_NONE, L_HOUSE_NONE};

private:
    static constexpr u8 Log = 0;
    static constexpr u8 MeadowTop = 22;
    // Enough for every order of a long game: no store runs out.
    static constexpr u16 LogsPerStore = 5000;

    static bool Street(u8 x, u8 y) { return y >= DoorY && y < DoorY + 2 && x >= DoorX - 6 && x <= DoorX + 6; }
    static bool Lane(u8 x, u8 y) { return x == DoorX + 1 && y >= DoorY + 2; }

    // Counts the orders that are gone and orders anew, the first store to another and
    // back in a fixed round. The serfs are fed: hunger is not what this town shows.
    void TopUp() {
        static constexpr u8 Trade[4][2] = {{0, 1}, {1, 0}, {0, 2}, {2, 0}};
        static constexpr u8 Arrivals[4][2] = {{1, 0}, {2, 0}, {1, 0}, {0, 2}};
        const u8(&round)[4][2] = Stream ? Arrivals : Trade;
        u32 waiting = 0;
        for (u32 n = 0; n < Mine.size(); n++) {
            if (!Mine[n]) continue;
            if (lpORDERPOOL->InUse(lpORDERPOOL->GetElementPtr(n))) {
                waiting++;
            } else {
                Mine[n] = false;
                Delivered++;
            }
        }
        for (; waiting < 2 * Serfs; waiting++) {
            const u8(&way)[2] = round[Next++ % 4];
            const u16 n = lpORDERPOOL->CreateWareOrder(Store[way[0]], Store[way[1]], Log);
            if (n == L_ORDER_NONE) break;
            Mine[n] = true;
        }
        for (u32 n = 0; n <= lpUNITPOOL->HighestUsed; n++) {
            L_UNIT* u = (L_UNIT*)lpUNITPOOL->GetElementPtr(n);
            if (u->Type == L_UNIT_TYPE_SERF) u->FoodCounter = 150;
        }
    }

    WorldRunner& World;
    // The orders this town made that are still waiting or under way.
    std::vector<bool> Mine;
    u32 Serfs = 0;
    u32 Next = 0;
    bool Stream = false;
};
