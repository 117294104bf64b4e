// The running world headless, one frame with one logic tick per iteration: the sample
// map with every house type placed for two players and a few hundred walking units;
// mission 1 as the game's start builds it, and mid-game after the build list has run
// 6000 ticks; and the pools full. Also the order assignment and a store's export
// against a full order pool.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <iterator>
#include <vector>

#include "bench/sample-data-root.h"
#include "core/l_order_pool.h"
#include "core/l_marking_pool.h"
#include "core/l_stock_pool.h"
#include "tests/support/build-list.h"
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

void Ticks(benchmark::State& state, WorldRunner& w) {
    u32 tick = GLOBAL_GAME_DATA.Tick;
    for (auto _ : state) {
        if (!w.RunTo(++tick)) {
            state.SkipWithError("the game ended");
            break;
        }
    }
    Counters(state, true);
}

void BM_WorldTick(benchmark::State& state) {
    WorldRunner w(BenchDataRoot());
    if (!w.Build()) return state.SkipWithError("no world");
    w.WalkPeriod = 50;
    w.PlaceHouses(0, 1, 6, 6);
    w.PlaceHouses(1, 1, 50, 50);
    w.PlaceUnits(0, 200, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    w.PlaceUnits(1, 100, {0, 4, 9, 10, 13});
    w.PlaceUnits(0, 50, {24, 25, 26, 27, 28, 29, 30});
    w.RunTo(100);
    Ticks(state, w);
}
BENCHMARK(BM_WorldTick)->Unit(benchmark::kMicrosecond);

void BM_MissionTick(benchmark::State& state) {
    WorldRunner w(BenchDataRoot());
    if (!w.BuildGame(GAME_MODE_MISSION, 1)) return state.SkipWithError("no game");
    w.WalkPeriod = 50;
    w.RunTo(100);
    Ticks(state, w);
}
BENCHMARK(BM_MissionTick)->Unit(benchmark::kMicrosecond);

// Mission 1 mid-game: its build list has run for 6000 ticks. A fixed run of ticks, so
// that the measured world stays the mid-game one.
void BM_EconomyMidGame(benchmark::State& state) {
    WorldRunner w(BenchDataRoot());
    if (!BuildList::Start(w)) return state.SkipWithError("no game");
    BuildList::Queue(w);
    w.RunTo(6000);
    Ticks(state, w);
}
BENCHMARK(BM_EconomyMidGame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// Every pool in use as far as the sample map takes it: 500 houses with 60 stores full of
// wares, 2000 units, 800 markings and the orders that the economy makes of them.
void BM_FullPools(benchmark::State& state) {
    WorldRunner w(BenchDataRoot());
    if (!w.Build()) return state.SkipWithError("no world");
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
    w.RunTo(100);
    Ticks(state, w);
}
BENCHMARK(BM_FullPools)->Unit(benchmark::kMicrosecond)->Iterations(1000);

// One player's assignment pass: 59 idle serfs and 3000 open orders, of which the oldest 59
// each send a serf off; the serfs stand idle again between the passes.
void BM_UpdateOrders(benchmark::State& state) {
    WorldRunner w(BenchDataRoot());
    if (!w.Build()) return state.SkipWithError("no world");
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
