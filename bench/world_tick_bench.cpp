// The running world headless, one frame with one logic tick per iteration: the sample map
// with every house type placed for two players and a few hundred walking units; mission 1
// as the game's start builds it, and mid-game after the build list has run 5000 ticks;
// the skirmish in its battle; the pools full, of soldiers and of the economy; a crowded
// corridor and a crowded storehouse door. Also the order assignment and a store's export
// against a full order pool.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <iterator>
#include <vector>

#include "bench/sample-data-root.h"
#include "core/l_command_pool.h"
#include "core/l_marking_pool.h"
#include "core/l_missile_pool.h"
#include "core/l_order_pool.h"
#include "core/l_stock_pool.h"
#include "core/l_unit_group_pool.h"
#include "tests/support/build-list.h"
#include "tests/support/crowded-door.h"
#include "tests/support/world-runner.h"

namespace {

// The game's own pace: 16 ticks per second at speed 40.
constexpr double GAME_TICKS_PER_SECOND = 1000.0 / (2500 / WorldRunner::Speed);

void Counters(benchmark::State& state, bool ticks) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["houses"] = lpHOUSEPOOL->Used;
    state.counters["units"] = lpUNITPOOL->Used;
    state.counters["orders"] = lpORDERPOOL->Used;
    state.counters["markings"] = lpMARKINGPOOL->Used;
    state.counters["peak_rss_MiB"] = (double)usage.ru_maxrss / 1024.0;
    if (!ticks) return;
    state.counters["ticks_per_s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    state.counters["x_game_pace"] =
        benchmark::Counter((double)state.iterations() / GAME_TICKS_PER_SECOND, benchmark::Counter::kIsRate);
}

// One tick per iteration; false, with the benchmark stopped by an error, when the game
// ended: its world is gone then, and nothing of it may be read.
bool Ticks(benchmark::State& state, WorldRunner& w) {
    u32 tick = GLOBAL_GAME_DATA.Tick;
    for (auto _ : state) {
        if (!w.RunTo(++tick)) {
            state.SkipWithError("the game ended");
            return false;
        }
    }
    Counters(state, true);
    return true;
}

void BM_WorldTick(benchmark::State& state) {
    WorldRunner w(BenchDataRoot());
    if (!w.Build()) return state.SkipWithError("no world");
    w.WalkPeriod = 50;
    w.CheckEachTick = false;
    w.PlaceHouses(0, 1, 6, 6);
    w.PlaceHouses(1, 1, 50, 50);
    w.PlaceUnits(0, 200, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    w.PlaceUnits(1, 100, {0, 4, 9, 10, 13});
    w.PlaceUnits(0, 50, {24, 25, 26, 27, 28, 29, 30});
    if (!w.RunTo(100)) return state.SkipWithError("the game ended");
    Ticks(state, w);
}
BENCHMARK(BM_WorldTick)->Unit(benchmark::kMicrosecond);

// Mission 1 is won by its goal of the spring, tick 6000 (the game ends at tick 6120), so
// the measure is a fixed run of ticks that ends before.
void BM_MissionTick(benchmark::State& state) {
    WorldRunner w(BenchDataRoot());
    if (!w.BuildGame(GAME_MODE_MISSION, 1)) return state.SkipWithError("no game");
    w.WalkPeriod = 50;
    w.CheckEachTick = false;
    if (!w.RunTo(100)) return state.SkipWithError("the game ended");
    Ticks(state, w);
}
BENCHMARK(BM_MissionTick)->Unit(benchmark::kMicrosecond)->Iterations(5000);

// Mission 1 mid-game: its build list has run for 5000 ticks, its last markings out since
// tick 4800. A fixed run of ticks that stops at tick 6000, before the mission is won, so
// that the measured world stays the mid-game one.
void BM_EconomyMidGame(benchmark::State& state) {
    WorldRunner w(BenchDataRoot());
    if (!BuildList::Start(w)) return state.SkipWithError("no game");
    w.CheckEachTick = false;
    BuildList::Queue(w);
    if (!w.RunTo(5000)) return state.SkipWithError("the game ended");
    Ticks(state, w);
}
BENCHMARK(BM_EconomyMidGame)->Unit(benchmark::kMicrosecond)->Iterations(1000);

// The tactic mission's skirmish in the middle of its battle: 400 ticks from tick 450 on.
void BM_WorldTickSkirmish(benchmark::State& state) {
    WorldRunner w(BenchDataRoot());
    if (!w.BuildGame(GAME_MODE_MISSION, 3)) {
        state.SkipWithError("no game");
        return;
    }
    w.CheckEachTick = false;
    if (!w.RunTo(450)) return state.SkipWithError("the game ended");
    u32 tick = GLOBAL_GAME_DATA.Tick;
    for (auto _ : state) {
        if (!w.RunTo(++tick)) return state.SkipWithError("the game ended");
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["units"] = lpUNITPOOL->Used;
    state.counters["ticks_per_s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    state.counters["x_game_pace"] =
        benchmark::Counter((double)state.iterations() / GAME_TICKS_PER_SECOND, benchmark::Counter::kIsRate);
    state.counters["peak_rss_MiB"] = (double)usage.ru_maxrss / 1024.0;
}
BENCHMARK(BM_WorldTickSkirmish)->Unit(benchmark::kMicrosecond)->Iterations(400);

// n soldiers of one type in ranks of w from (x, y), bound into one group facing d.
u16 Squad(u8 type, u8 player, u8 x, u8 y, u32 n, u16 w, u8 d) {
    u16 first = L_UNIT_NONE;
    for (u32 k = 0; k < n; k++) {
        const u16 u = lpUNITPOOL->AddUnit(type, player, (u8)(x + k % w), (u8)(y + k / w));
        if (u == L_UNIT_NONE) continue;
        if (first == L_UNIT_NONE) {
            first = u;
        } else {
            lpUNITPOOL->GetPtr(first)->GetPtrToGroup()->Bind(lpUNITPOOL->GetPtr(u)->Soldier.Group);
        }
    }
    if (first == L_UNIT_NONE) return L_UNIT_GROUP_NONE;
    lpUNITPOOL->GetPtr(first)->GetPtrToGroup()->SetParameter(d, w);
    return lpUNITPOOL->GetPtr(first)->Soldier.Group;
}

// Missiles between the two armies until the pool is full.
void FillMissiles(u32 tick) {
    for (u32 k = 0; lpMISSILEPOOL->Used < lpMISSILEPOOL->Capacity && k < 400; k++) {
        const u8 fx = (u8)(40 + (tick * 7 + k * 13) % 50), tx = (u8)(40 + (tick * 11 + k * 5) % 50);
        const u8 fy = (u8)(100 + (k * 3) % 25), ty = (u8)(135 + (k * 7) % 25);
        if (k % 2) {
            lpMISSILEPOOL->AddMissile(fx, fy, tx, ty, L_UNIT_TYPE_BOWMAN, 0);
        } else {
            lpMISSILEPOOL->AddMissile(tx, ty, fx, fy, k % 4 ? L_UNIT_TYPE_CROSSBOWMAN : 13, 1);
        }
    }
}

// The pools full on a 256 x 256 meadow: 500 houses, 2000 units, 1600 of them soldiers in
// 100 groups of two armies sent at each other, 200 missiles in flight.
void BM_WorldTickFullPools(benchmark::State& state) {
    WorldRunner w(BenchDataRoot());
    if (!w.BuildFlat(256)) {
        state.SkipWithError("no world");
        return;
    }
    w.CheckEachTick = false;
    u32 houses = w.PlaceHouses(0, 9, 6, 170);
    houses += w.PlaceHouses(1, 9, 130, 170);
    houses += w.PlaceHouses(0, 9, 6, 6) + w.PlaceHouses(1, 9, 130, 6);
    std::vector<u16> groups[2];
    for (u32 i = 0; i < 10; i++) {
        for (u32 j = 0; j < 5; j++) {
            const u8 type = (u8)(14 + (i + j) % 10);
            groups[0].push_back(Squad(type, 0, (u8)(40 + 5 * i), (u8)(100 + 5 * j), 16, 4, 4));
            groups[1].push_back(Squad(type, 1, (u8)(40 + 5 * i), (u8)(135 + 5 * j), 16, 4, 0));
        }
    }
    u32 units = lpUNITPOOL->Used;
    units += w.PlaceUnits(0, 2000 - units, {0, 1, 4, 5, 9, 10, 13, 24, 25, 26});
    for (u32 p = 0; p < 2; p++) {
        for (u32 g = 0; g < groups[p].size(); g++) {
            const u16 target = groups[1 - p][(g + 5) % groups[1 - p].size()];
            if (groups[p][g] == L_UNIT_GROUP_NONE || target == L_UNIT_GROUP_NONE) continue;
            u8 x, y;
            lpUNITGROUPPOOL->GetPtr(target)->GetPositionFromLeader(x, y);
            w.QueueAt(20 + g, {(u8)p, L_COMMAND_GROUP_ATTACK, groups[p][g], x, y, 0});
        }
    }
    if (!w.RunTo(100)) return state.SkipWithError("the game ended");
    u32 tick = GLOBAL_GAME_DATA.Tick;
    for (auto _ : state) {
        FillMissiles(tick);
        if (!w.RunTo(++tick)) return state.SkipWithError("the game ended");
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["houses"] = houses;
    state.counters["units"] = units;
    state.counters["groups"] = lpUNITGROUPPOOL->Used;
    state.counters["ticks_per_s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    state.counters["x_game_pace"] =
        benchmark::Counter((double)state.iterations() / GAME_TICKS_PER_SECOND, benchmark::Counter::kIsRate);
    state.counters["peak_rss_MiB"] = (double)usage.ru_maxrss / 1024.0;
}
BENCHMARK(BM_WorldTickFullPools)->Unit(benchmark::kMicrosecond);

// A corridor two tiles wide and 60 long with 40 walkers going both ways on both lanes:
// they meet in a crowd in the middle, where they wait, swap places, step aside and plan
// new ways all the time.
void BM_WorldTickCrowdedCorridor(benchmark::State& state) {
    WorldRunner w(BenchDataRoot());
    if (!w.BuildFlat(64)) {
        state.SkipWithError("no world");
        return;
    }
    w.CheckEachTick = false;
    constexpr u8 Top = 30, Left = 2, Right = 61;
    for (u32 y = 0; y < 64; y++)
        for (u32 x = 0; x < 64; x++)
            if (y < Top || y > Top + 1 || x < Left || x > Right) lpMAP->GetMapPos((s32)x, (s32)y)->BuildFlags = 0;
    std::vector<u16> walkers;
    for (u32 k = 0; k < 40; k++) {
        const u8 x = (u8)(k % 2 ? Right - k / 4 : Left + k / 4), y = (u8)(Top + (k / 2) % 2);
        const u16 u = lpUNITPOOL->AddUnit((u8)(k % 3 ? 5 : 0), 0, x, y);
        if (u != L_UNIT_NONE) walkers.push_back(u);
    }
    u32 tick = GLOBAL_GAME_DATA.Tick;
    u64 trips = 0;
    for (auto _ : state) {
        for (u32 i = 0; i < walkers.size(); i++) {
            L_UNIT* u = lpUNITPOOL->GetPtr(walkers[i]);
            if (u->Command != L_UNIT_COMMAND_IDLE) continue;
            // To the far end and back.
            u->Goto(u->x < (Left + Right) / 2 ? (u8)(Right - i / 2) : (u8)(Left + i / 2), (u8)(Top + i % 2), 1, 0);
        }
        if (!w.RunTo(++tick)) return state.SkipWithError("the game ended");
        for (u16 n : walkers) trips += lpUNITPOOL->GetPtr(n)->Command == L_UNIT_COMMAND_IDLE;
    }
    u32 blocked = 0;
    for (u16 n : walkers) blocked += lpUNITPOOL->GetPtr(n)->Command == L_UNIT_COMMAND_WALK && lpUNITPOOL->GetPtr(n)->Walk.State != 0;
    state.counters["walkers"] = (double)walkers.size();
    state.counters["walks_ended"] = (double)trips;
    state.counters["blocked_at_end"] = blocked;
    state.counters["ticks_per_s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    state.counters["x_game_pace"] =
        benchmark::Counter((double)state.iterations() / GAME_TICKS_PER_SECOND, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WorldTickCrowdedCorridor)->Unit(benchmark::kMicrosecond);


// A storehouse door crowded by 64 serfs: three stores trading logs for ever, every load
// through the one door behind a one-tile lane, once the crowd has formed.
void BM_WorldTickCrowdedDoor(benchmark::State& state) {
    WorldRunner w(BenchDataRoot());
    CrowdedDoor town(w);
    if (!town.Build(64)) return state.SkipWithError("no town");
    w.CheckEachTick = false;
    if (!town.RunTo(2000)) return state.SkipWithError("the game ended");
    const u32 before = town.Delivered;
    u32 tick = GLOBAL_GAME_DATA.Tick;
    for (auto _ : state) {
        if (!town.RunTo(++tick)) return state.SkipWithError("the game ended");
    }
    Counters(state, true);
    state.counters["delivered"] = town.Delivered - before;
}
BENCHMARK(BM_WorldTickCrowdedDoor)->Unit(benchmark::kMicrosecond);


// Every pool in use as far as the sample map takes it: 500 houses with 60 stores full of
// wares, 2000 units, 800 markings and the orders that the economy makes of them.
void BM_EconomyFullPools(benchmark::State& state) {
    WorldRunner w(BenchDataRoot());
    if (!w.Build()) return state.SkipWithError("no world");
    w.CheckEachTick = false;
    for (u8 p = 0; p < 2; p++) lpMAP->ClearUpAll(p);
    w.PlaceHouses(0, 9, 4, 4);
    w.PlaceHouses(1, 9, 5, 5);
    for (u8 type = 0; lpHOUSEPOOL->Used < L_HOUSE_POOL::GameCapacity && type < 200; type++)
        w.PlaceHouse((u8)(type % L_HOUSE_TYPE_COUNT), type & 1, 4, 4);
    for (u8 p = 0; p < 2; p++)
        for (u16 store = 1; store <= 30; store++)
            for (u8 ware = 0; ware < 27; ware++) lpSTOCKPOOL->AddWareToStock(p, ware, 100, store);
    static const u8 types[] = {0, 0, 0, 9, 1, 4, 5, 10, 0, 12, 0, 24};
    for (u32 i = 0; i < lpMAP->Width * lpMAP->Height && lpUNITPOOL->Used < L_UNIT_POOL::GameCapacity; i++) {
        const u8 x = (u8)(i % lpMAP->Width), y = (u8)(i / lpMAP->Width);
        if (lpMAP->CheckValidPosition(x, y) && WorldRunner::FreeGround(lpMAP->GetMapPos(x, y)))
            lpUNITPOOL->AddUnit(types[i % std::size(types)], (u8)(i & 1), x, y);
    }
    for (u32 i = 0; i < lpMAP->Width * lpMAP->Height && lpMARKINGPOOL->Used < L_MARKING_POOL::GameCapacity; i += 5) {
        const u8 x = (u8)(i % lpMAP->Width), y = (u8)(i / lpMAP->Width);
        lpMARKINGPOOL->AddMarking((u8)(i & 1), x, y, (u8)(1 + i % 4), 0);
    }
    const u32 placed = lpUNITPOOL->Used, marked = lpMARKINGPOOL->Used;
    if (!w.RunTo(100)) return state.SkipWithError("the game ended");
    if (!Ticks(state, w)) return;
    state.counters["units_placed"] = placed;
    state.counters["markings_placed"] = marked;
}
BENCHMARK(BM_EconomyFullPools)->Unit(benchmark::kMicrosecond)->Iterations(1000);

// One player's assignment pass: 59 idle serfs and 3000 open orders, of which the oldest 59
// each send a serf off; the serfs stand idle again between the passes.
void BM_UpdateOrders(benchmark::State& state) {
    WorldRunner w(BenchDataRoot());
    if (!w.Build()) return state.SkipWithError("no world");
    w.CheckEachTick = false;
    const u16 store = w.PlaceHouse(L_HOUSE_TYPE_STOREHOUSE, 0, 40, 60);
    const u16 inn = w.PlaceHouse(L_HOUSE_TYPE_INN, 0, 52, 60);
    if (store == L_HOUSE_NONE || inn == L_HOUSE_NONE || w.PlaceUnits(0, 59, {L_UNIT_TYPE_SERF}) != 59)
        return state.SkipWithError("no economy");
    while (lpORDERPOOL->Used < L_ORDER_POOL::GameCapacity) lpORDERPOOL->CreateWareOrder(store, inn, 8);
    std::vector<L_UNIT*> serfs;
    for (u32 i = 0; i <= lpUNITPOOL->HighestUsed; i++) serfs.push_back(lpUNITPOOL->GetPtr((u16)i));
    for (auto _ : state) {
        lpUNITPOOL->AccessOrder(0);
        state.PauseTiming();
        for (L_UNIT* u : serfs) u->ResetToNothing();
        state.ResumeTiming();
    }
    Counters(state, false);
}
BENCHMARK(BM_UpdateOrders)->Unit(benchmark::kMicrosecond);

// A store offering every ware while the order pool is full: every ware's look at the
// position and food orders, and its search for a house, run through.
void BM_TryToExportWares(benchmark::State& state) {
    WorldRunner w(BenchDataRoot());
    if (!w.Build()) return state.SkipWithError("no world");
    w.CheckEachTick = false;
    w.PlaceHouses(0, 2, 6, 6);
    const u16 store = w.PlaceHouse(L_HOUSE_TYPE_STOREHOUSE, 0, 40, 60);
    if (store == L_HOUSE_NONE) return state.SkipWithError("no store");
    L_STOCK* stock = lpHOUSEPOOL->GetPtr(store)->GetPtrToStock();
    for (u32 w = 0; w < L_STOCK_WARES; w++) stock->Amount[w] = 100;
    // Orders of the other player, looked at and never taken.
    for (u32 i = 0; lpORDERPOOL->Used < L_ORDER_POOL::GameCapacity; i++)
        lpORDERPOOL->CreatePositionOrder((u8)(i % 90), (u8)(i / 90 % 90), 1, (u8)(i % 27));
    const u16 index = lpHOUSEPOOL->GetPtr(store)->StockIndex;
    for (auto _ : state) benchmark::DoNotOptimize(lpSTOCKPOOL->TryToExportWares(index));
    Counters(state, false);
}
BENCHMARK(BM_TryToExportWares)->Unit(benchmark::kMicrosecond);

}  // namespace
