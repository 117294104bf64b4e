#include "core/main_display.h"

#include "core/global_game_data.h"
#include "core/ostvale-main.h"
#include "framework/zephra-app.h"
#include "framework/zephra-gfx.h"
#include "framework/zephra-os.h"

u32 OstvaleAccessKey = 0;
u32 PaletteUpdate = 1;

namespace {
constexpr u32 SplashBuffer = 5;
constexpr u16 SplashWidth = 800;
constexpr u16 SplashHeight = 600;
}  // namespace

void MAIN_UpdateInput() {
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

void SetZephraPalette(const PalEntry* colours) {
    for (u32 i = 0; i < 256; ++i) {
        u32 r = (u32)((f32)colours[i].red / 1.2f) + 12;
        u32 g = (u32)((f32)colours[i].green / 1.4f) + 20;
        u32 b = (u32)((f32)colours[i].blue / 1.2f) + 12;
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
    const PalEntry black[256] = {};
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

// The paused frame is drawn once the world display exists.
void MAIN_DrawPausedFrame() {}
