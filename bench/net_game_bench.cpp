// Six machines of a network game as processes on this computer, in lock-step over ENet for
// 36,000 ticks (the peer program of the tests, one tick a frame): the wall time, the
// slowest machine's ticks per second, and the exchange's latency, from the earliest
// client's frame that sends its commands for an exchange tick to the last machine's frame
// that has run that tick's total, against two ticks at speed 40 (124 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/bench-length.h"
#include "bench/sample-data-root.h"
#include "tests/support/net-peers.h"
#include "tests/support/scratch-dir.h"

namespace {

void BM_NetGameSixMachines(benchmark::State& state) {
    const u32 length = BenchTicks(36000, 600);
    for (auto _ : state) {
        ScratchDir scratch;
        NetPeers net(OSTVALE_PEER, BenchDataRoot());
        const auto began = std::chrono::steady_clock::now();
        net.Play(6, 2, length);
        if (!net.WaitAll(std::chrono::seconds(900))) {
            state.SkipWithError("the machines did not end in time");
            return;
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        std::vector<PeerLog> logs;
        for (const NetPeer& p : net.Peers) logs.push_back(ReadPeerLog(p.Log));
        double slowest = 1e30;
        u32 desyncs = 0;
        for (const PeerLog& log : logs) {
            if (log.Ended.size() < 2) {
                state.SkipWithError("a machine logged no game");
                return;
            }
            const double seconds = (log.Ended.rbegin()->second - log.Ended.begin()->second) / 1e6;
            const double ticks = log.Ended.rbegin()->first - log.Ended.begin()->first;
            slowest = std::min(slowest, ticks / std::max(seconds, 1e-6));
            u32 compared = 0;
            desyncs += NetPeers::FirstDifference(logs[0], log, compared) != 0;
        }
        std::vector<double> latency;
        for (const auto& [tick, ended] : logs[0].Ended) {
            u64 first = ~0ull, last = ended;
            bool everywhere = true;
            for (size_t i = 0; i < logs.size(); i++) {
                auto b = logs[i].Began.find(tick), e = logs[i].Ended.find(tick);
                if (b == logs[i].Began.end() || e == logs[i].Ended.end()) {
                    everywhere = false;
                    break;
                }
                if (i > 0) first = std::min(first, b->second);
                last = std::max(last, e->second);
            }
            if (everywhere && first <= last) latency.push_back((last - first) / 1000.0);
        }
        std::sort(latency.begin(), latency.end());
        auto at = [&](double q) { return latency.empty() ? 0.0 : latency[(size_t)(q * (latency.size() - 1))]; };
        state.counters["wall_s"] = wall;
        state.counters["slowest_ticks_per_s"] = slowest;
        state.counters["latency_median_ms"] = at(0.5);
        state.counters["latency_p99_ms"] = at(0.99);
        state.counters["two_ticks_ms"] = 124;
        state.counters["desyncs"] = desyncs;
    }
}
BENCHMARK(BM_NetGameSixMachines)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
