#include "core/main_display.h"

#include "core/global_game_data.h"
#include "core/ostvale-main.h"
#include "framework/zephra-gfx.h"
#include "framework/zephra-os.h"

u32 OstvaleAccessKey = 0;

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

// The screen is black until the framework draws pictures.
void ClearZephraDisplay() {}

void MAIN_ShowSplash() { ZephraGFX::RedrawDisplay(); }

void MAIN_DrawPausedFrame() {}
