// How long the benchmarks that play a game for a set number of ticks run: their full
// length, or at most a short one when OSTVALE_BENCH_SMOKE is set, for the check that
// every benchmark runs through without waiting for the long ones (scripts/test).
#pragma once
#include <algorithm>
#include <cstdlib>

#include "framework/zephra-types.h"

inline u32 BenchTicks(u32 full, u32 smoke) { return std::getenv("OSTVALE_BENCH_SMOKE") ? std::min(full, smoke) : full; }
