// The program's entry: the game's hooks on the SDL2 platform.
#include "ai/c_central_services.h"
#include "ai/c_region_pool.h"
#include "core/ostvale-main.h"
#include "core/g_services.h"
#include "core/x_services.h"
#include "display/x_display_services.h"
#include "core/z_services.h"
#include "framework/platform-gfx.h"
#include "framework/platform-net.h"
#include "framework/platform-os.h"
#include "framework/zephra-app.h"
#include "framework/zephra-net.h"
#include "frontend/z_main_desktop.h"
#include "frontend/z_main_session_services.h"
#include "ingame/g_interface_services.h"

int main() {
    // Maps keep the computer players' resource regions.
    C_REGION_POOL::InstallInMap();
    C_CENTRAL_SERVICES::Install();
    // The core reaches the display and sound, the in-game interface, the computer players
    // and the network session through lpXSERVICES, lpGSERVICES, lpCSERVICES and
    // lpZSERVICES; each starts as the core's least form until its library installs its
    // own here. The world is drawn and heard; the front end is made through its factory
    // and gives the network session, over ENet.
    X_DISPLAY_SERVICES display_services;
    lpXSERVICES = &display_services;
    // A running game is played through its interface.
    G_INTERFACE_SERVICES interface_services;
    lpGSERVICES = &interface_services;
    NetEnvironment net;
    ZephraNet::Platform = &net;
    Z_MAIN_SESSION_SERVICES sessions;
    lpZSERVICES = &sessions;
    MAIN_NewFrontEnd = [](u8 result) -> Z_MAIN_FRONT_END* { return new Z_MAIN_DESKTOP(result); };
    OSEnvironment os;
    DisplayEnvironment display;
    return ZephraApp::Main(&os, &display, ZephraHooks{ZephraAppConfig, ZephraAppSetup, ZephraMain});
}
