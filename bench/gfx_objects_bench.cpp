// The game's own sprite and font drawing into an 8-bit view of the render size: the
// puts the sprite layer makes for every unit and house, and a line of interface text.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/gfx_bob.h"
#include "display/gfx_font.h"
#include "display/gfx_view.h"

namespace {

struct Screen {
    std::vector<u8> Pixels = std::vector<u8>(1024 * 768, 3);
    GFX_VIEW View{1024, 768, 1024, Pixels.data()};
};

// A unit-sized sprite, a third of it transparent, with owner colours.
GFX_BOB Figure(u16 w, u16 h) {
    std::vector<u8> p((size_t)w * h);
    for (size_t i = 0; i < p.size(); i++) p[i] = i % 3 ? (u8)(24 + i % 8) : 0;
    GFX_BOB b;
    b.Construct(w, h, p.data());
    b.SetHotShot({-(s32)w / 2, -(s32)h});
    return b;
}

void BM_SpritePutRemapped(benchmark::State& state) {
    Screen screen;
    GFX_BOB figure = Figure(40, 60);
    u8 remap[256];
    for (u32 i = 0; i < 256; i++) remap[i] = (u8)(i ^ 1);
    s32 n = 0;
    for (auto _ : state) {
        figure.Put(&screen.View, 20 + (n * 37) % 1000, 60 + (n * 53) % 700, remap);
        n++;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    figure.Destruct();
}
BENCHMARK(BM_SpritePutRemapped);

void BM_FontPrintLine(benchmark::State& state) {
    Screen screen;
    GFX_FONT font;
    font.Construct(15, 1, 4);
    GFX_BOB glyph = Figure(7, 15);
    for (u32 c = 33; c < 127; c++) font.AddCharBob((u8)c, &glyph);
    glyph.Destruct();
    const char* line = "The storehouse holds 120 logs, 85 stones and 40 boards.";
    for (auto _ : state) {
        font.Print(&screen.View, 230, 400, line, GFX_COLOR{15}, GFX_COLOR{9}, 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FontPrintLine);

}  // namespace
