// The world display of mission 1's town, made busy with a house of every kind and people
// and animals walking about it: a whole frame (the landscape drawn again in full, the
// houses, units, smoke and pennants over it, and the minimap), the frame of an animation
// step, the sprite layer alone, and a scroll by one field.
#include <benchmark/benchmark.h>

#include <iterator>
#include <vector>

#include "bench/sample-data-root.h"
#include "display/gfx_view.h"
#include "display/x_bobdisplay.h"
#include "display/x_display_services.h"
#include "display/x_mapdisplay.h"
#include "display/x_mapoverview.h"
#include "tests/support/world-runner.h"

namespace {

constexpr u16 W = 1024, H = 768;

// Mission 1 as the game builds it, with the real display, a crowd in the town, and a
// screen to draw on.
struct Town {
    X_DISPLAY_SERVICES Services;
    X_SERVICES* Saved = lpXSERVICES;
    WorldRunner World{BenchDataRoot()};
    std::vector<u8> Pixels = std::vector<u8>(W * H, 0);
    GFX_VIEW View{W, H, W, Pixels.data()};
    u8 X = 0, Y = 0;
    bool Ready = false;
    u32 Units = 0;

    Town() {
        lpXSERVICES = &Services;
        if (!World.BuildGame(GAME_MODE_MISSION, 1)) return;
        // The mission starts with its storehouse alone: the town's other houses stand
        // finished about the view, one of each kind.
        X = (u8)lpMAPOVERVIEW->CursorX;
        Y = (u8)lpMAPOVERVIEW->CursorY;
        World.PlaceHouses(0, 1, X, Y);
        const u8 types[] = {0, 0, 0, 1, 4, 9, 10, 0, 14, 15, 17, 21, 0, 26, 33, 34};
        u32 n = 0;
        for (u8 y = 40; y < 64; y++)
            for (u8 x = 18; x < 44; x++)
                if ((x * 7 + y * 3) % 5 == 0 && WorldRunner::FreeGround(lpMAP->GetMapPos(x, y)))
                    lpUNITPOOL->AddUnit(types[n++ % std::size(types)], 0, x, y);
        World.WalkPeriod = 40;
        Ready = World.RunTo(200);
        Units = lpUNITPOOL->Used;
    }
    ~Town() {
        GLOBAL_GAME_DATA.RemoveAllData();
        lpXSERVICES = Saved;
    }
};

void BM_WorldFrame(benchmark::State& state) {
    Town town;
    if (!town.Ready) {
        state.SkipWithError("no game");
        return;
    }
    for (auto _ : state) {
        lpMAPDISPLAY->RedrawAll = 1;
        u8 redraw = 0;
        lpMAPDISPLAY->Display(&town.View, town.X, town.Y, redraw);
        lpBOBDISPLAY->Draw(&town.View, town.X, town.Y);
        lpMAPOVERVIEW->Update(&town.View);
        benchmark::DoNotOptimize(town.Pixels.data());
    }
    state.counters["units"] = town.Units;
    state.counters["houses"] = lpHOUSEPOOL->Used;
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMicrosecond);

// The frame of an animation step as the game draws it most of the time: the landscape
// copied from its buffer, the sprites over it and a row of the minimap.
void BM_WorldFrameAnimationStep(benchmark::State& state) {
    Town town;
    if (!town.Ready) {
        state.SkipWithError("no game");
        return;
    }
    for (auto _ : state) {
        u8 redraw = 1;
        lpMAPDISPLAY->Display(&town.View, town.X, town.Y, redraw);
        lpBOBDISPLAY->Draw(&town.View, town.X, town.Y);
        lpMAPOVERVIEW->Update(&town.View);
        benchmark::DoNotOptimize(town.Pixels.data());
    }
    state.counters["units"] = town.Units;
    state.counters["houses"] = lpHOUSEPOOL->Used;
}
BENCHMARK(BM_WorldFrameAnimationStep)->Unit(benchmark::kMicrosecond);

// The landscape alone, drawn again in full and copied to the screen.
void BM_LandscapeRedraw(benchmark::State& state) {
    Town town;
    if (!town.Ready) {
        state.SkipWithError("no game");
        return;
    }
    for (auto _ : state) {
        lpMAPDISPLAY->RedrawAll = 1;
        u8 redraw = 0;
        lpMAPDISPLAY->Display(&town.View, town.X, town.Y, redraw);
        benchmark::DoNotOptimize(town.Pixels.data());
    }
}
BENCHMARK(BM_LandscapeRedraw)->Unit(benchmark::kMicrosecond);

void BM_SpriteLayer(benchmark::State& state) {
    Town town;
    if (!town.Ready) {
        state.SkipWithError("no game");
        return;
    }
    for (auto _ : state) {
        lpBOBDISPLAY->Draw(&town.View, town.X, town.Y);
        benchmark::DoNotOptimize(town.Pixels.data());
    }
    state.counters["units"] = town.Units;
}
BENCHMARK(BM_SpriteLayer)->Unit(benchmark::kMicrosecond);

// Back and forth by one field east: each frame copies what stays and draws one column.
void BM_ScrollOneField(benchmark::State& state) {
    Town town;
    if (!town.Ready) {
        state.SkipWithError("no game");
        return;
    }
    u8 redraw = 0;
    lpMAPDISPLAY->Display(&town.View, town.X, town.Y, redraw);
    u32 step = 0;
    for (auto _ : state) {
        lpMAPDISPLAY->Display(&town.View, (u8)(town.X + (++step & 1)), town.Y, redraw);
        benchmark::DoNotOptimize(town.Pixels.data());
    }
}
BENCHMARK(BM_ScrollOneField)->Unit(benchmark::kMicrosecond);

}  // namespace
