#include "core/main_display.h"

#include <cstring>
#include <string>

#include "core/g_services.h"
#include "core/global_game_data.h"
#include "core/global_prefs.h"
#include "core/ostvale-main.h"
#include "core/sys_net_exchange.h"
#include "core/sys_rect.h"
#include "core/x_services.h"
#include "core/z_main_desktop_multiplayer_struct.h"
#include "framework/zephra-app.h"
#include "framework/zephra-gfx.h"
#include "framework/zephra-os.h"

u32 OstvaleAccessKey = 0;
u32 PaletteUpdate = 1;

namespace {
constexpr u32 SplashBuffer = 5;
constexpr u16 SplashWidth = 800;
constexpr u16 SplashHeight = 600;
constexpr u32 GaugeShown = 8000;
// The game text that names the players a network game waits for: a format with the names.
constexpr u16 TextWaitingFor = 483;
constexpr s32 NoticeHeight = 24;

// Steps 2 to 4 of a running game's frame; true when any of them drew.
bool DrawWorld(GFX_VIEW* view) {
    GLOBAL_GAME_DATA_STRUCT& game = GLOBAL_GAME_DATA;
    bool drew = false;
    if (game.MinimapRedraw) {
        lpXSERVICES->UpdateMapOverview(view);
        game.MinimapRedraw = 0;
        drew = true;
    }
    if (game.Redraw) {
        // With Redraw set DisplayMap below always copies the landscape over its area.
        lpGSERVICES->Draw(view, lpXSERVICES->MapArea(view));
        drew = true;
    }
    const X_VIEW_CURSOR c = lpXSERVICES->GetCursor();
    if (lpXSERVICES->DisplayMap(view, (u8)c.X, (u8)c.Y, game.Redraw)) {
        lpXSERVICES->DrawBobDisplay(view, (u32)c.X, (u32)c.Y);
        lpGSERVICES->RedrawAllOverlays(view);
        drew = true;
    }
    return drew;
}

// A network game's tick that waits long for its commands: the names of those it waits for,
// in a darkened band across the middle of the map.
void DrawWaitNotice(GFX_VIEW* view) {
    const u32 slots = GLOBAL_NET_EXCHANGE.WaitedFor();
    if (!slots) return;
    std::string names;
    for (u8 p = 0; p < Z_MAIN_MULTIPLAYER_SLOTS; p++) {
        if (!(slots & 1u << p)) continue;
        const char* name = Z_MAIN_MULTIPLAYER_DATA.Slot[p].Name;
        if (!names.empty()) names += ", ";
        names.append(name, strnlen(name, sizeof Z_MAIN_MULTIPLAYER_SLOT::Name));
    }
    // The format's first "%s" takes the names; nothing else in it is read.
    const char* format = lpGSERVICES->GetString(TextWaitingFor);
    std::string text = format && *format ? format : "%s";
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, names);
    const SYS_RECT map = lpXSERVICES->MapArea(view);
    SYS_RECT band;
    band.Assign(map.left, map.top + (map.bottom - map.top - NoticeHeight) / 2, map.right - map.left, NoticeHeight);
    if (const u8* table = lpXSERVICES->PauseRemap()) lpXSERVICES->BarRemap(view, band, table);
    const s32 width = lpXSERVICES->GetTextWidth(X_FONT_NORMAL, text.c_str());
    lpXSERVICES->Print(X_FONT_NORMAL, view, map.left + (map.right - map.left - width) / 2, band.top + 5, text.c_str());
}

}  // namespace

void MAIN_UpdateInput() {
    lpXSERVICES->UpdateMouse();
    // One queued key per frame; only a release becomes the access key.
    ZepEvent e = ZephraOS::GetQueuedKey();
    if (e.type != ZEP_EVENT_RELEASE) return;
    OstvaleAccessKey = (u32)e.value;
    if (GLOBAL_GAME_DATA.GameType != 2) MAIN_SpeedKey(OstvaleAccessKey);
}

u32 MAIN_GetAccessKey() {
    u32 key = OstvaleAccessKey;
    OstvaleAccessKey = 0;
    return key;
}

void SetZephraDisplay(void (*draw)(GFX_VIEW* view)) {
    draw(lpXSERVICES->ScreenView());
    if (PaletteUpdate) {
        ZephraGFX::ShowPalette(false);
        PaletteUpdate = 0;
    }
    DrawOverlays();
}

void MAIN_DisplayAll(GFX_VIEW* view) {
    lpXSERVICES->RestoreMouse(view);
    // The notice is drawn over a whole new picture, so that it is darkened but once.
    if (GLOBAL_NET_EXCHANGE.WaitedFor()) GLOBAL_GAME_DATA.Redraw = 1;
    DrawWorld(view);
    DrawWaitNotice(view);
    lpXSERVICES->SaveMouse(view);
    lpXSERVICES->DisplayMouse(view);
}

void MAIN_DisplayPause(GFX_VIEW* view) {
    // A frame that drew nothing stays as it was: darkened once already.
    if (!DrawWorld(view)) return;
    SYS_RECT screen;
    screen.Assign(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    if (const u8* table = lpXSERVICES->PauseRemap()) lpXSERVICES->BarRemap(view, screen, table);
    const char* text = lpGSERVICES->GetString(GT_PAUSE);
    if (!text) return;
    const s32 width = lpXSERVICES->GetTextWidth(X_FONT_LARGE, text);
    lpXSERVICES->Print(X_FONT_LARGE, view, (SCREEN_WIDTH - width) / 2, SCREEN_HEIGHT / 2 - 6, text);
}

void DrawOverlays() {
    if (!SpeedOverlay) return;
    ZephraGFX::UseChunky(0);
    const ZepCol green(40, 230, 20, 4), red(255, 40, 40, 4);
    for (s32 s = 26; s <= OSTVALE_FPS; s++) {
        const s32 k = (s - 25) / 2;
        ZephraGFX::BoxFill((s16)(MAPDISPLAY_X + 5 + 6 * k), (s16)(MAPDISPLAY_Y + 23 - k), (s16)(MAPDISPLAY_X + 9 + 6 * k),
                           (s16)(MAPDISPLAY_Y + 25), s < 50 ? green : red, 2, 0);
    }
    if (ZephraOS::Time() > SpeedOverlayTime + GaugeShown) SpeedOverlay = 0;
}

void SetZephraPalette(const u8* colours) {
    for (u32 i = 0; i < 256; ++i) {
        const u8* rgb = colours + 3 * i;
        u32 r = (u32)((f32)rgb[0] / 1.2f) + 12;
        u32 g = (u32)((f32)rgb[1] / 1.4f) + 20;
        u32 b = (u32)((f32)rgb[2] / 1.2f) + 12;
        ZephraGFX::SetPaletteEntry(i, r, g, b);
    }
    PaletteUpdate = 1;
}

void FadeZephraPalette() {
    // A closed window ends the fade: nothing more would be shown.
    bool lit = true;
    while (lit && ZephraApp::AppContinue) {
        lit = false;
        for (u32 i = 0; i < 256; ++i) {
            u32 r = (u32)((f64)ZephraGFX::PaletteEntryRed((u8)i) / 1.2);
            u32 g = (u32)((f64)ZephraGFX::PaletteEntryGreen((u8)i) / 1.2);
            u32 b = (u32)((f64)ZephraGFX::PaletteEntryBlue((u8)i) / 1.2);
            ZephraGFX::SetPaletteEntry(i, r, g, b);
            if (r | g | b) lit = true;
        }
        ZephraGFX::ShowPalette(false);
        ZephraGFX::RedrawDisplay();
        ZephraOS::Pause(20);
    }
    PaletteUpdate = 1;
}

void ClearZephraDisplay() {
    FadeZephraPalette();
    const u8 black[256 * 3] = {};
    SetZephraPalette(black);
    ZephraGFX::ClearChunky(0, ZepCol::FromIndex(0), 0);
    if (PaletteUpdate) {
        ZephraGFX::ShowPalette(false);
        PaletteUpdate = 0;
    }
}

void MAIN_ShowSplash() {
    ZephraGFX::LoadChunky(SplashBuffer, "data/splash.tga", 1);
    ZephraGFX::UseChunky(0);
    ZephraGFX::ClearChunky(0, ZepCol::FromIndex(0), 0);
    ZephraGFX::ShowPalette(false);
    ZephraGFX::Blit(SplashBuffer, (SCREEN_WIDTH - SplashWidth) / 2, (SCREEN_HEIGHT - SplashHeight) / 2, 0,
                    ZepCol::FromIndex(0), -1);
    ZephraGFX::RedrawDisplay();
}
