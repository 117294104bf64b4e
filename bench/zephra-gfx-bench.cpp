// Frame conversion and sprite blits at the game's render size.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "framework/platform-headless.h"
#include "framework/zephra-gfx.h"
#include "framework/zephra-os.h"

using G = ZephraGFX;

namespace {

// Graphics on the headless display: 1024 x 768 at 8 bits, shown as 32-bit XRGB.
struct Graphics {
    HeadlessOS os;
    HeadlessDisplay display;
    Graphics() {
        G::ResetDefaults();
        ZephraOS::OS = &os;
        ZephraOS::AppActive = 1;
        G::Display = &display;
        G::SetScreenMode(1024, 768, 8, 1);
        G::GFXInit();
        for (u32 i = 0; i < 256; ++i) G::SetPaletteEntry(i, i, 255 - i, i / 3);
        G::ShowPalette(true);
        std::mt19937 rng(1);
        for (u32 i = 0; i < G::Chunky[0].DataSize(); ++i) G::ChunkyAddress(0)[i] = (u8)rng();
    }
    ~Graphics() {
        G::GFXShutDown();
        G::Display = nullptr;
        ZephraOS::OS = nullptr;
    }
};

constexpr s32 Pitch = 1024 * 4;

void FrameConversionFull(benchmark::State& state) {
    Graphics g;
    std::vector<u8> out((size_t)Pitch * 768);
    for (auto _ : state) {
        G::DumpChunkyBuffer8(G::Chunky[0], out.data(), Pitch, false);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed((s64)state.iterations() * Pitch * 768);
}
BENCHMARK(FrameConversionFull);

// Two frames that differ in 5 % of their 4-pixel groups, converted in turn
// against the dirty list, so each conversion finds 5 % changed.
void FrameConversionDirty5(benchmark::State& state) {
    Graphics g;
    G::InitChunky(1, 1024, 768, 8);
    std::memcpy(G::ChunkyAddress(1), G::ChunkyAddress(0), 1024 * 768);
    std::mt19937 rng(2);
    const u32 groups = 1024 * 768 / 4;
    for (u32 k = 0; k < groups / 20; ++k) G::ChunkyAddress(1)[(rng() % groups) * 4] ^= 0x5A;
    std::vector<u8> out((size_t)Pitch * 768);
    std::memcpy(G::DirtyList, G::ChunkyAddress(0), 1024 * 768);
    u32 n = 0;
    for (auto _ : state) {
        G::DumpChunkyBuffer8(G::Chunky[1 - (n++ & 1)], out.data(), Pitch, true);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed((s64)state.iterations() * Pitch * 768);
}
BENCHMARK(FrameConversionDirty5);

// A plain copy of the bytes a conversion writes (the 32-bit frame) or reads (the 8-bit one).
void FrameMemcpy(benchmark::State& state) {
    const size_t bytes = (size_t)state.range(0);
    std::vector<u8> from(bytes, 7), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed((s64)state.iterations() * (s64)bytes);
}
BENCHMARK(FrameMemcpy)->Arg(1024 * 768 * 4)->Arg(1024 * 768);

// 40 x 40 sprites with a third of their pixels the colour key, all over the frame.
void BlitSprite40(benchmark::State& state) {
    Graphics g;
    G::InitChunky(1, 40, 40, 8);
    std::mt19937 rng(3);
    for (u32 i = 0; i < 1600; ++i) G::ChunkyAddress(1)[i] = rng() % 3 == 0 ? 0 : (u8)(1 + rng() % 255);
    G::Chunky[1].CheckCookie();
    G::UseChunky(0);
    const s16 flags = (s16)state.range(0);
    u32 n = 0;
    for (auto _ : state) {
        G::Blit(1, (s32)(n * 37 % 1000), (s32)(n * 53 % 740), flags, ZepCol::FromIndex(9), 50);
        ++n;
    }
    benchmark::DoNotOptimize(G::ChunkyAddress(0));
    state.SetItemsProcessed((s64)state.iterations());
}
BENCHMARK(BlitSprite40)->Arg(0)->Arg(1);

}  // namespace
