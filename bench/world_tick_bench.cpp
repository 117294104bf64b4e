// The running world headless, one frame with one logic tick per iteration: the sample map
// with every house type placed for two players, a few hundred walking units and the pools
// at their game capacities; and mission 1 as the game's start builds it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "bench/sample-data-root.h"
#include "tests/support/world-runner.h"

namespace {

// The game's own pace: 16 ticks per second at speed 40.
constexpr double GAME_TICKS_PER_SECOND = 1000.0 / (2500 / WorldRunner::Speed);

void BM_WorldTick(benchmark::State& state) {
    WorldRunner w(BenchDataRoot());
    if (!w.Build()) {
        state.SkipWithError("no world");
        return;
    }
    w.WalkPeriod = 50;
    u32 houses = w.PlaceHouses(0, 1, 6, 6) + w.PlaceHouses(1, 1, 50, 50);
    u32 units = w.PlaceUnits(0, 200, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}) +
                w.PlaceUnits(1, 100, {0, 4, 9, 10, 13}) + w.PlaceUnits(0, 50, {24, 25, 26, 27, 28, 29, 30});
    w.RunTo(100);
    u32 tick = GLOBAL_GAME_DATA.Tick;
    for (auto _ : state) {
        if (!w.RunTo(++tick)) {
            state.SkipWithError("the game ended");
            break;
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["houses"] = houses;
    state.counters["units"] = units;
    state.counters["ticks_per_s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    state.counters["x_game_pace"] =
        benchmark::Counter((double)state.iterations() / GAME_TICKS_PER_SECOND, benchmark::Counter::kIsRate);
    state.counters["peak_rss_MiB"] = (double)usage.ru_maxrss / 1024.0;
}
BENCHMARK(BM_WorldTick)->Unit(benchmark::kMicrosecond);

void BM_MissionTick(benchmark::State& state) {
    WorldRunner w(BenchDataRoot());
    if (!w.BuildGame(GAME_MODE_MISSION, 1)) {
        state.SkipWithError("no game");
        return;
    }
    w.WalkPeriod = 50;
    w.RunTo(100);
    u32 tick = GLOBAL_GAME_DATA.Tick;
    for (auto _ : state) {
        if (!w.RunTo(++tick)) {
            state.SkipWithError("the game ended");
            break;
        }
    }
    state.counters["houses"] = lpHOUSEPOOL->Used;
    state.counters["units"] = lpUNITPOOL->Used;
    state.counters["ticks_per_s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    state.counters["x_game_pace"] =
        benchmark::Counter((double)state.iterations() / GAME_TICKS_PER_SECOND, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MissionTick)->Unit(benchmark::kMicrosecond);

}  // namespace
