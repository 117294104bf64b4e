// Mission 6 headless for 108,000 ticks, about 1 h 53 min of game time: player 0 idle and
// five computer players building their towns. Reports the pace as game ticks per second
// over the game's 16 (a multiple of real time) and the longest single turn of one computer
// player. A game that ends before is an error, and nothing of its world is read.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "ai/c_central_services.h"
#include "ai/c_region_pool.h"
#include "bench/bench-length.h"
#include "bench/sample-data-root.h"
#include "core/l_statistic.h"
#include "tests/support/world-runner.h"

namespace {

// The computer players as the program has them, each turn timed.
class TIMED_SERVICES : public C_CENTRAL_SERVICES {
public:
    void WorkOnAI(C_CENTRAL* computer) override {
        const auto start = std::chrono::steady_clock::now();
        C_CENTRAL_SERVICES::WorkOnAI(computer);
        Worst = std::max(Worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    double Worst = 0;
};

TIMED_SERVICES Timed;

// The benchmarks' world has the computer players the program installs.
struct Install {
    Install() {
        C_REGION_POOL::InstallInMap();
        lpCSERVICES = &Timed;
    }
} installed;

constexpr u32 TICKS = 108000;
constexpr double GAME_TICKS_PER_SECOND = 1000.0 / (2500 / WorldRunner::Speed);

void BM_ComputerPlayersMission6(benchmark::State& state) {
    const u32 ticks = BenchTicks(TICKS, 1000);
    for (auto _ : state) {
        state.PauseTiming();
        WorldRunner w(BenchDataRoot());
        if (!w.BuildGame(GAME_MODE_MISSION, 6)) return state.SkipWithError("no game");
        w.CheckEachTick = false;
        Timed.Worst = 0;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (!w.RunTo(ticks)) return state.SkipWithError("the game ended");
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["x_game_pace"] = ticks / GAME_TICKS_PER_SECOND / seconds;
        state.counters["worst_ai_turn_ms"] = Timed.Worst;
        u32 houses = 0;
        for (u8 p = 1; p < 6; p++) houses += lpSTATISTIC->Records[p].TotalHouses;
        state.counters["computer_houses"] = houses;
    }
}
BENCHMARK(BM_ComputerPlayersMission6)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
