// The program's entry: the game's hooks on the SDL2 platform.
#include "core/ostvale-main.h"
#include "framework/platform-gfx.h"
#include "framework/platform-os.h"
#include "framework/zephra-app.h"

int main() {
    OSEnvironment os;
    DisplayEnvironment display;
    return ZephraApp::Main(&os, &display, ZephraHooks{ZephraAppConfig, ZephraAppSetup, ZephraMain});
}
