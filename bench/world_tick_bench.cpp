// The running world headless, one frame with one logic tick per iteration: the sample map
// with every house type placed for two players, a few hundred walking units and the pools
// at their game capacities; mission 1 as the game's start builds it; the skirmish in its
// battle; the pools full; and a crowded corridor.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <vector>

#include "bench/sample-data-root.h"
#include "core/l_command_pool.h"
#include "core/l_missile_pool.h"
#include "core/l_unit_group_pool.h"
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
    w.CheckEachTick = false;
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
    w.CheckEachTick = false;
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

// The tactic mission's skirmish in the middle of its battle: 400 ticks from tick 450 on.
void BM_WorldTickSkirmish(benchmark::State& state) {
    WorldRunner w(BenchDataRoot());
    if (!w.BuildGame(GAME_MODE_MISSION, 3)) {
        state.SkipWithError("no game");
        return;
    }
    w.CheckEachTick = false;
    w.RunTo(450);
    u32 tick = GLOBAL_GAME_DATA.Tick;
    for (auto _ : state) {
        if (!w.RunTo(++tick)) {
            state.SkipWithError("the game ended");
            break;
        }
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
    w.RunTo(100);
    u32 tick = GLOBAL_GAME_DATA.Tick;
    for (auto _ : state) {
        FillMissiles(tick);
        if (!w.RunTo(++tick)) {
            state.SkipWithError("the game ended");
            break;
        }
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
        if (!w.RunTo(++tick)) {
            state.SkipWithError("the game ended");
            break;
        }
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

}  // namespace
