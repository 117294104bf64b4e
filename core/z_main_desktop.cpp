#include "core/z_main_desktop.h"

#include "core/main_display.h"
#include "core/ostvale-main.h"

// Until the front end's screens exist, the only choice is to quit.
void Z_MAIN_DESKTOP::Construct(u8 result) {
    Result = result;
    lpMAINDESKTOP = this;
}

u32 Z_MAIN_DESKTOP::Work() {
    MAIN_UpdateInput();
    return 0;
}

u8 Z_MAIN_DESKTOP::GetGameMode() { return GAME_MODE_QUIT; }
uintptr_t Z_MAIN_DESKTOP::GetGameParam() { return 0; }
void Z_MAIN_DESKTOP::Destruct() { Result = 0; }
