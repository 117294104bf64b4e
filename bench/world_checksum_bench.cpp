// The world's checksum, which network games compare at every exchange: on the sample
// world, and on a 256 x 256 world with its unit and house pools full.
#include <benchmark/benchmark.h>

#include "bench/sample-data-root.h"
#include "core/l_globals.h"
#include "tests/support/world-runner.h"

namespace {

// Shared by both benchmarks once their world stands. No tick runs inside the loop, so each
// iteration sums the same world; the counters record how full the pools were.
void Measure(benchmark::State& state) {
    u64 checksum = 0;
    for (auto _ : state) {
        if (!L_GLOBALS_Checksum(checksum)) return state.SkipWithError("no checksum");
        benchmark::DoNotOptimize(checksum);
    }
    state.counters["houses"] = lpHOUSEPOOL->Used;
    state.counters["units"] = lpUNITPOOL->Used;
}

void BM_ChecksumSampleWorld(benchmark::State& state) {
    WorldRunner w(BenchDataRoot());
    if (!w.Build()) return state.SkipWithError("no world");
    w.WalkPeriod = 50;
    w.PlaceHouses(0, 1, 6, 6);
    w.PlaceHouses(1, 1, 50, 50);
    w.PlaceUnits(0, 200, {0, 1, 4, 9, 10, 24, 25});
    if (!w.RunTo(100)) return state.SkipWithError("the game ended");
    Measure(state);
}
BENCHMARK(BM_ChecksumSampleWorld)->Unit(benchmark::kMicrosecond);

void BM_ChecksumFullWorld(benchmark::State& state) {
    WorldRunner w(BenchDataRoot());
    if (!w.Build()) return state.SkipWithError("no world");
    // The largest map, every house and unit slot taken.
    lpMAP->Destruct();
    lpMAP->Construct(256, 256, 0);
    // The cursor is given the size of the new map, so this has to follow Construct.
    lpCURSOR->SetNewValues(lpMAP->Width, lpMAP->Height);
    // Steps of 11 from 6 to 248 give 23 x 23 = 529 candidate places; both conditions test the
    // pool, so placing stops as soon as it is full. The odd step makes the owner alternate along a
    // row.
    for (u32 y = 6; y < 250 && lpHOUSEPOOL->Used < L_HOUSE_POOL::GameCapacity; y += 11)
        for (u32 x = 6; x < 250 && lpHOUSEPOOL->Used < L_HOUSE_POOL::GameCapacity; x += 11)
            lpHOUSEPOOL->AddFinishedHouse((u8)x, (u8)y, (u8)((x + y) % L_HOUSE_TYPE_COUNT), (u8)(x & 1));
    // Every 31st field, the last row left out: i = 310 gives x = 54, y = 1, type 2, player 0.
    for (u32 i = 0; i < 256 * 255 && lpUNITPOOL->Used < L_UNIT_POOL::GameCapacity; i += 31) {
        const u8 x = (u8)(i % 256), y = (u8)(i / 256);
        if (lpMAP->CheckValidPosition(x, y) && lpMAP->GetMapPos(x, y)->Unit == L_MAPPOS_NO_OBJECT)
            lpUNITPOOL->AddUnit((u8)(i % 14), (u8)(i & 1), x, y);
    }
    // Both loops can run out of places first, and a part-filled world would give a misleading
    // time.
    if (lpHOUSEPOOL->Used < L_HOUSE_POOL::GameCapacity || lpUNITPOOL->Used < L_UNIT_POOL::GameCapacity)
        return state.SkipWithError("the pools are not full");
    Measure(state);
}
BENCHMARK(BM_ChecksumFullWorld)->Unit(benchmark::kMicrosecond);

}  // namespace
