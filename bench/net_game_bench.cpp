// Six machines of a network game as processes on this computer, in lock-step over ENet for
// 36,000 ticks (the peer program of the tests, one tick a frame): the wall time, the
// slowest machine's ticks per second, and the exchange's latency, from the earliest
// client's frame that sends its commands for an exchange tick to the last machine's frame
// that has run that tick's total, against two ticks at speed 40 (124 ms). The same game
// once more with one client silent for 30 s halfway, its link alive: the longest pause of
// the others, against the wait limit, after which they go on without it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/bench-length.h"
#include "bench/sample-data-root.h"
#include "core/sys_net_exchange.h"
#include "tests/support/net-peers.h"
#include "tests/support/scratch-dir.h"

namespace {

constexpr u32 TICKS = 36000;
const char* const SILENT = "Client3";
constexpr u32 SILENCE_MS = 30000;

void PlaySixMachines(benchmark::State& state, bool oneFallsSilent) {
    const u32 length = BenchTicks(TICKS, 600);
    // In the short form the silence is shorter than the notice, so the run stays short.
    const u32 silence = BenchTicks(SILENCE_MS, 2000);
    for (auto _ : state) {
        ScratchDir scratch;
        NetPeers net(OSTVALE_PEER, BenchDataRoot());
        if (oneFallsSilent)
            net.ForOne[SILENT] = {"--silent-at", std::to_string(length / 2), "--silent-for", std::to_string(silence)};
        const auto began = std::chrono::steady_clock::now();
        net.Play(6, 2, length);
        if (!net.WaitAll(std::chrono::seconds(900))) {
            state.SkipWithError("the machines did not end in time");
            return;
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        // The machines that played to the end.
        std::vector<PeerLog> logs;
        for (const NetPeer& p : net.Peers)
            if (!oneFallsSilent || p.Name != SILENT) logs.push_back(ReadPeerLog(p.Log));
        double slowest = 1e30, pause = 0;
        u32 desyncs = 0, unfinished = 0;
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
            unfinished += log.End != "ticks" || log.Sums.rbegin()->second != logs[0].Sums.rbegin()->second;
            for (auto t = log.Ended.begin(); std::next(t) != log.Ended.end(); ++t)
                pause = std::max(pause, (std::next(t)->second - t->second) / 1e6);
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
        // Machines that did not reach the last tick with the host's checksum.
        state.counters["unfinished"] = unfinished;
        if (oneFallsSilent) {
            state.counters["longest_pause_s"] = pause;
            state.counters["wait_limit_s"] = SYS_NET_TIMES.Limit / 1000.0;
        }
    }
}

void BM_NetGameSixMachines(benchmark::State& state) { PlaySixMachines(state, false); }
void BM_NetGameSixMachinesOneSilentHalfway(benchmark::State& state) { PlaySixMachines(state, true); }
BENCHMARK(BM_NetGameSixMachines)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_NetGameSixMachinesOneSilentHalfway)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
