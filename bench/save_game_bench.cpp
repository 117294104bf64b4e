// A save game written and loaded again, as the autosave writes it inside a tick and the
// game menu loads it: the largest map with every house and unit slot taken, the orders,
// markings and groups full, two computer players and a full message list, in a scratch
// folder. Beside it the same number of bytes written and read raw, in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/sample-data-root.h"
#include "core/c_services.h"
#include "core/g_message_pool.h"
#include "core/global_game_data.h"
#include "core/l_house_pool.h"
#include "core/l_marking_pool.h"
#include "core/l_order_pool.h"
#include "core/l_unit_pool.h"
#include "tests/support/world-runner.h"

namespace {

constexpr u16 SLOT = 9;
const char* const SAVE = "data/save/game009.sav";

bool FillWorld(WorldRunner& w) {
    if (!w.Build()) return false;
    lpMAP->Destruct();
    lpMAP->Construct(256, 256, 0);
    lpCURSOR->SetNewValues(lpMAP->Width, lpMAP->Height);
    for (u32 y = 6; y < 250 && lpHOUSEPOOL->Used < L_HOUSE_POOL::GameCapacity; y += 11)
        for (u32 x = 6; x < 250 && lpHOUSEPOOL->Used < L_HOUSE_POOL::GameCapacity; x += 11)
            lpHOUSEPOOL->AddFinishedHouse((u8)x, (u8)y, (u8)((x + y) % L_HOUSE_TYPE_COUNT), (u8)(x & 1));
    // People of every trade and soldiers, one group each for the first hundred soldiers.
    for (u32 i = 0; i < 256 * 255 && lpUNITPOOL->Used < L_UNIT_POOL::GameCapacity; i += 31) {
        const u8 x = (u8)(i % 256), y = (u8)(i / 256);
        if (lpMAP->CheckValidPosition(x, y) && lpMAP->GetMapPos(x, y)->Unit == L_MAPPOS_NO_OBJECT)
            lpUNITPOOL->AddUnit((u8)(i % 24), (u8)(i & 1), x, y);
    }
    std::vector<u16> houses;
    for (u16 h = 0; h < lpHOUSEPOOL->Capacity; h++)
        if (L_HOUSE_InUse(lpHOUSEPOOL->GetPtr(h))) houses.push_back(h);
    for (u32 n = 0; lpORDERPOOL->Used < L_ORDER_POOL::GameCapacity; n++)
        lpORDERPOOL->CreateWareOrder(houses[n % houses.size()], houses[(n * 7 + 1) % houses.size()], (u8)(n % 27));
    for (u32 i = 0; i < 256 * 256 && lpMARKINGPOOL->Used < L_MARKING_POOL::GameCapacity; i += 3)
        lpMARKINGPOOL->AddMarking((u8)(i & 1), (u8)(i % 256), (u8)(i / 256), (u8)(1 + i % 4), 0);
    for (u8 p = 1; p <= 2; p++) {
        GLOBAL_GAME_DATA.Player[p].TakesPart = GLOBAL_GAME_DATA.Player[p].Computer = 1;
        GLOBAL_GAME_LIVE.ComputerPlayer[p] = lpCSERVICES->Create(p);
    }
    for (u32 n = 0; n < G_MESSAGE_POOL_CAPACITY; n++)
        lpMESSAGEPOOL->AddMessage("The coal mine has no coal left; the miners wait.", G_MESSAGE_HOUSE, 40, 40);
    return lpHOUSEPOOL->Used == L_HOUSE_POOL::GameCapacity && lpUNITPOOL->Used == L_UNIT_POOL::GameCapacity;
}

// Writes and reads back as many bytes through the C library: the floor a save could reach.
double RawSeconds(size_t bytes) {
    std::vector<u8> buffer(bytes, 0x5A), back(bytes);
    const auto start = std::chrono::steady_clock::now();
    FILE* f = std::fopen("data/save/raw.bin", "wb");
    if (!f) return 0;
    std::fwrite(buffer.data(), 1, bytes, f);
    std::fclose(f);
    f = std::fopen("data/save/raw.bin", "rb");
    if (!f) return 0;
    const size_t read = std::fread(back.data(), 1, bytes, f);
    std::fclose(f);
    benchmark::DoNotOptimize(read);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SaveThenLoadAFullWorld(benchmark::State& state) {
    WorldRunner w(BenchDataRoot());
    if (!FillWorld(w)) return state.SkipWithError("the pools are not full");
    double raw = 0, game = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const u32 ok = GLOBAL_GAME_DATA.SaveGame(SLOT) && GLOBAL_GAME_DATA.LoadGame(SLOT);
        game += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // A load that failed may have left no world to read.
        if (!ok) return state.SkipWithError("the save did not load");
        state.PauseTiming();
        bytes = w.FileBytes(SAVE).size();
        raw += RawSeconds(bytes);
        state.ResumeTiming();
    }
    state.counters["bytes"] = (double)bytes;
    state.counters["raw_ms"] = benchmark::Counter(raw * 1000, benchmark::Counter::kAvgIterations);
    state.counters["x_raw"] = raw > 0 ? game / raw : 0;
    state.counters["units"] = lpUNITPOOL->Used;
    state.counters["houses"] = lpHOUSEPOOL->Used;
    state.counters["orders"] = lpORDERPOOL->Used;
    state.counters["markings"] = lpMARKINGPOOL->Used;
}
BENCHMARK(BM_SaveThenLoadAFullWorld)->Unit(benchmark::kMillisecond);

}  // namespace
