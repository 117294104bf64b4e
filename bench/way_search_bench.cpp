// The path search against its plain clear-and-flood form: random ways on the sample
// map, and destinations that cannot be reached on an open 256 x 256 map, walled in
// closely and widely.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "core/l_waylist.h"
#include "tests/support/map-world.h"
#include "tests/support/plain-way-search.h"
#include "tools/ostvale-data/sample-map.h"

namespace {

struct Pair {
    u8 fx, fy, tx, ty;
};

L_WAYLIST FreshList() {
    L_WAYLIST w{};
    std::memset(w.Direction, 255, sizeof(w.Direction));
    w.Count = 1;
    return w;
}

// Runs one search per iteration over the pairs in turn and reports the median time
// of a single search.
template <bool PLAIN>
void RunSearches(benchmark::State& state, const std::vector<Pair>& pairs, u8 mode) {
    std::vector<double> times;
    size_t i = 0;
    for (auto _ : state) {
        const Pair& p = pairs[i++ % pairs.size()];
        L_WAYLIST w = FreshList();
        auto begin = std::chrono::steady_clock::now();
        u32 r = PLAIN ? plain_way_search::SearchWay(w, p.fx, p.fy, p.tx, p.ty, mode, 1, L_WAYLIST_START_MARK)
                      : w.SearchWay(p.fx, p.fy, p.tx, p.ty, mode, 1, L_WAYLIST_START_MARK);
        auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(w);
        times.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
    }
    std::nth_element(times.begin(), times.begin() + (long)times.size() / 2, times.end());
    state.counters["median_us"] = times[times.size() / 2];
}

// The sample map; pairs of walkable tiles of its usable area.
struct SampleMap {
    MapWorld World{96, 96};
    std::vector<Pair> Pairs;

    SampleMap() {
        BuildSampleMap(World.Map);
        std::mt19937 rng(96);
        while (Pairs.size() < 1000) {
            Pair p{(u8)(rng() % 95), (u8)(rng() % 95), (u8)(rng() % 95), (u8)(rng() % 95)};
            if (World.Tile(p.fx, p.fy)->BuildFlags & 1 && World.Tile(p.tx, p.ty)->BuildFlags & 1) Pairs.push_back(p);
        }
    }
};

// Open ground everywhere but a closed ring of water around the destination.
struct OpenMap {
    MapWorld World{256, 256};
    std::vector<Pair> Pairs{{10, 10, 200, 200}};

    OpenMap() {
        for (s32 d = -1; d <= 1; d++) {
            for (s32 e = -1; e <= 1; e++) {
                if (d || e) World.Tile(200 + d, 200 + e)->Pattern = WATER;
            }
        }
        World.UpdateFlags();
    }
};

// The same, with a wall of water 20 tiles around the destination: the tiles inside are
// too many to prove at once that no way comes in, so every tile outside is searched.
struct WalledMap {
    MapWorld World{256, 256};
    std::vector<Pair> Pairs{{10, 10, 200, 200}};

    WalledMap() {
        for (s32 d = -20; d <= 20; d++) {
            for (s32 e : {-20, 20}) {
                World.Tile(200 + d, 200 + e)->Pattern = WATER;
                World.Tile(200 + e, 200 + d)->Pattern = WATER;
            }
        }
        World.UpdateFlags();
    }
};

template <bool PLAIN>
void BM_SampleMapWays(benchmark::State& state) {
    SampleMap map;
    RunSearches<PLAIN>(state, map.Pairs, L_WAYLIST_MODE_WALK);
}

template <bool PLAIN>
void BM_OpenMapUnreachable(benchmark::State& state) {
    OpenMap map;
    RunSearches<PLAIN>(state, map.Pairs, L_WAYLIST_MODE_WALK);
}

template <bool PLAIN>
void BM_WalledMapUnreachable(benchmark::State& state) {
    WalledMap map;
    RunSearches<PLAIN>(state, map.Pairs, L_WAYLIST_MODE_WALK);
}

BENCHMARK(BM_SampleMapWays<false>)->Name("WaySearch/SampleMap/game");
BENCHMARK(BM_SampleMapWays<true>)->Name("WaySearch/SampleMap/plain");
BENCHMARK(BM_OpenMapUnreachable<false>)->Name("WaySearch/Open256Unreachable/game");
BENCHMARK(BM_OpenMapUnreachable<true>)->Name("WaySearch/Open256Unreachable/plain");
BENCHMARK(BM_WalledMapUnreachable<false>)->Name("WaySearch/Open256Walled/game");
BENCHMARK(BM_WalledMapUnreachable<true>)->Name("WaySearch/Open256Walled/plain");

}  // namespace
