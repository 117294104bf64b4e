// The unit fixture with the economy at work: ticks run the units, the house cycles and
// the order assignment in the tick's order, player 0 takes part, and helpers place a
// storehouse with wares and lay streets.
#pragma once
#include <initializer_list>
#include <utility>

#include "core/l_mapmodify.h"
#include "core/l_order_pool.h"
#include "core/l_stock_pool.h"
#include "tests/support/unit-world.h"

class EconomyWorld : public UnitWorld {
protected:
    void SetUp() override {
        UnitWorld::SetUp();
        GLOBAL_GAME_DATA.Player[0].TakesPart = 1;
        for (GLOBAL_PLAYER_DATA_STRUCT& p : GLOBAL_GAME_DATA.Player)
            for (auto& row : p.WareDistribution)
                for (u8& cell : row) cell = 5;
    }

    // Logic ticks as far as the economy goes: units, then the houses at tick mod 10 = 0
    // and the orders at tick mod 10 = 5.
    void Run(u32 n = 1) {
        for (u32 i = 0; i < n; i++) {
            Tick();
            if (GLOBAL_GAME_DATA.Tick % 10 == 0) lpHOUSEPOOL->WorkOnAllHouses();
            if (GLOBAL_GAME_DATA.Tick % 10 == 5) lpUNITPOOL->UpdateOrders();
        }
    }

    // Ticks until done() holds or the limit passes; the ticks run, or limit + 1.
    template <typename F>
    u32 RunUntil(F done, u32 limit = 3000) {
        for (u32 t = 1; t <= limit; t++) {
            Run();
            if (done()) return t;
        }
        return limit + 1;
    }

    // A storehouse of player 0 holding the wares.
    u16 Store(u8 x, u8 y, std::initializer_list<std::pair<u8, u16>> wares) {
        const u16 h = AddHouse(StorehouseType, x, y);
        for (const auto& [ware, amount] : wares)
            for (u16 k = 0; k < amount; k++) House(h)->GetPtrToStock()->AddWareToStock(ware);
        return h;
    }

    // A street of player 0 on every tile from (x0, y) to (x1, y), then on to (x1, y1).
    void Street(u8 x0, u8 x1, u8 y, u8 y1) {
        for (u8 x = x0; x <= x1; x++) lpMAPMODIFY->SetNewStreet(x, y, 0);
        for (u8 yy = y; yy <= y1; yy++) lpMAPMODIFY->SetNewStreet(x1, yy, 0);
    }
};
