// The program's entry: the game's hooks on the SDL2 platform.
#include "ai/c_region_pool.h"
#include "core/ostvale-main.h"
#include "framework/platform-gfx.h"
#include "framework/platform-os.h"
#include "framework/zephra-app.h"
#include "frontend/z_main_desktop.h"

int main() {
    // Maps keep the computer players' resource regions.
    C_REGION_POOL::InstallInMap();
    MAIN_NewFrontEnd = [](u8 result) -> Z_MAIN_FRONT_END* { return new Z_MAIN_DESKTOP(result); };
    OSEnvironment os;
    DisplayEnvironment display;
    return ZephraApp::Main(&os, &display, ZephraHooks{ZephraAppConfig, ZephraAppSetup, ZephraMain});
}
