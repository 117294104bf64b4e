// A whole frame of a running game with its interface, drawn into the 8-bit render buffer
// and converted to the 32-bit picture the window shows: mission 1 as the game's start
// builds it, the build menu open in the control panel and a message open on its paper;
// and the interface's own share of a frame in which nothing changed and of a frame that
// repaints everything. The control panel's heavy modes: a whole frame with each open,
// building each, and the per-frame refresh of a house, a unit and the statistics (run
// beside FrameConversionFull for the reference).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/sample-data-root.h"
#include "core/g_message_pool.h"
#include "core/l_house_pool.h"
#include "core/l_unit_pool.h"
#include "core/main_display.h"
#include "display/x_display_services.h"
#include "framework/platform-headless.h"
#include "framework/zephra-gfx.h"
#include "ingame/g_interface_services.h"
#include "ingame/g_multi_window.h"
#include "ingame/ggui_desktop.h"
#include "tests/support/world-runner.h"

namespace {

using G = ZephraGFX;
constexpr s32 PITCH = 1024 * 4;

// Mission 1 on the headless display, with the real display and interface services.
struct Game {
    HeadlessDisplay Display;
    X_DISPLAY_SERVICES DisplayServices;
    G_INTERFACE_SERVICES InterfaceServices;
    X_SERVICES* SavedX = lpXSERVICES;
    G_SERVICES* SavedG = lpGSERVICES;
    WorldRunner World{BenchDataRoot()};
    std::vector<u8> Shown = std::vector<u8>((size_t)PITCH * 768);
    bool Ready = false;

    Game() {
        G::ResetDefaults();
        ZephraOS::AppActive = 1;
        G::Display = &Display;
        G::SetScreenMode(1024, 768, 8, 1);
        G::GFXInit();
        lpXSERVICES = &DisplayServices;
        lpGSERVICES = &InterfaceServices;
        SYS_RECT screen;
        screen.Assign(0, 0, 1024, 768);
        DisplayServices.CreateMouse(screen);
        if (!World.BuildGame(GAME_MODE_MISSION, 1) || !World.RunTo(100)) return;
        lpMULTIWINDOW->SetNewMode(GMW_MODE_BUILD, 0);
        const u16 m = lpMESSAGEPOOL->AddMessage("The granaries of Ostvale are counted and found full.", G_MESSAGE_GOAL);
        lpDESKTOP->RefreshAllMessages();
        lpDESKTOP->EnableMessage(1, m);
        Ready = true;
    }
    ~Game() {
        GLOBAL_GAME_DATA.RemoveAllData();
        lpXSERVICES = SavedX;
        lpGSERVICES = SavedG;
        G::GFXShutDown();
        G::Display = nullptr;
    }
    // Everything due again: the landscape, the minimap row, the interface.
    static void Due() {
        GLOBAL_GAME_DATA.Redraw = 1;
        GLOBAL_GAME_DATA.MinimapRedraw = 1;
        lpXSERVICES->SetMapDisplayRedraw();
        lpDESKTOP->TotalRedraw();
    }
    void Convert() { G::DumpChunkyBuffer8(G::Chunky[0], Shown.data(), PITCH, false); }
};

void BM_GameFrameWithInterface(benchmark::State& state) {
    Game g;
    if (!g.Ready) {
        state.SkipWithError("no game");
        return;
    }
    for (auto _ : state) {
        Game::Due();
        SetZephraDisplay(MAIN_DisplayAll);
        g.Convert();
        benchmark::DoNotOptimize(g.Shown.data());
    }
}
BENCHMARK(BM_GameFrameWithInterface)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The interface's part of a frame: its input pass and the draws it makes.
void BM_InterfaceIdleFrame(benchmark::State& state) {
    Game g;
    if (!g.Ready) {
        state.SkipWithError("no game");
        return;
    }
    GFX_VIEW* view = lpXSERVICES->ScreenView();
    for (auto _ : state) {
        lpDESKTOP->Work();
        lpDESKTOP->Draw(view);
        lpDESKTOP->RedrawAllOverlays(view);
    }
}
BENCHMARK(BM_InterfaceIdleFrame)->Unit(benchmark::kMicrosecond);

void BM_InterfaceTotalRedraw(benchmark::State& state) {
    Game g;
    if (!g.Ready) {
        state.SkipWithError("no game");
        return;
    }
    GFX_VIEW* view = lpXSERVICES->ScreenView();
    for (auto _ : state) {
        lpDESKTOP->TotalRedraw();
        lpDESKTOP->Work();
        lpDESKTOP->Draw(view);
        lpDESKTOP->RedrawAllOverlays(view);
    }
}
BENCHMARK(BM_InterfaceTotalRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The panel's heavy modes on mission 1: the storehouse, the build menu, the statistics
// and a workshop's house panel; and a soldier for the unit panel.
struct PANEL_CASE {
    u8 Mode;
    u8 HouseType;  // 255: no house
};
constexpr PANEL_CASE PANELS[4] = {{GMW_MODE_HOUSE, 11}, {GMW_MODE_BUILD, 255}, {GMW_MODE_STATISTICS, 255}, {GMW_MODE_HOUSE, 2}};

u32 FirstHouse(u8 type) {
    for (u32 i = 0; lpHOUSEPOOL->Used && i <= lpHOUSEPOOL->HighestUsed; i++)
        if (lpHOUSEPOOL->GetPtr((u16)i)->Type == type && lpHOUSEPOOL->GetPtr((u16)i)->Owner == 0) return i;
    return 0xFFFF;
}

u32 FirstSoldier() {
    for (u32 i = 0; lpUNITPOOL->Used && i <= lpUNITPOOL->HighestUsed; i++)
        if (lpUNITPOOL->GetPtr((u16)i)->IsSoldier() && lpUNITPOOL->GetPtr((u16)i)->Owner == 0) return i;
    return 0xFFFF;
}

// The panel in the case's mode: false when mission 1 has no such house.
bool Open(const PANEL_CASE& c) {
    const u32 house = c.HouseType == 255 ? 0 : FirstHouse(c.HouseType);
    if (house == 0xFFFF) return false;
    lpMULTIWINDOW->SetNewMode(c.Mode, house);
    return true;
}

void BM_GameFrameWithPanel(benchmark::State& state) {
    Game g;
    if (!g.Ready || !Open(PANELS[state.range(0)])) {
        state.SkipWithError("no game");
        return;
    }
    for (auto _ : state) {
        Game::Due();
        SetZephraDisplay(MAIN_DisplayAll);
        g.Convert();
        benchmark::DoNotOptimize(g.Shown.data());
    }
}
BENCHMARK(BM_GameFrameWithPanel)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PanelSetNewMode(benchmark::State& state) {
    Game g;
    if (!g.Ready || !Open(PANELS[state.range(0)])) {
        state.SkipWithError("no game");
        return;
    }
    for (auto _ : state) Open(PANELS[state.range(0)]);
}
BENCHMARK(BM_PanelSetNewMode)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The refresh of a frame in mode 1 (the workshop), 3 (a soldier) and 14.
void BM_PanelRefresh(benchmark::State& state) {
    Game g;
    const u32 soldier = g.Ready ? FirstSoldier() : 0xFFFF;
    if (!g.Ready || soldier == 0xFFFF) {
        state.SkipWithError("no game");
        return;
    }
    const u8 mode = (u8)state.range(0);
    if (mode == GMW_MODE_HOUSE && !Open(PANELS[3])) {
        state.SkipWithError("no workshop");
        return;
    }
    if (mode == GMW_MODE_UNIT) lpMULTIWINDOW->SetNewMode(GMW_MODE_UNIT, soldier);
    if (mode == GMW_MODE_STATISTICS) lpMULTIWINDOW->SetNewMode(GMW_MODE_STATISTICS, 0);
    for (auto _ : state) lpMULTIWINDOW->UpdateWindow();
}
BENCHMARK(BM_PanelRefresh)->Arg(GMW_MODE_HOUSE)->Arg(GMW_MODE_UNIT)->Arg(GMW_MODE_STATISTICS)->Unit(benchmark::kNanosecond);

}  // namespace
