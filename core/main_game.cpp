/*
 * Creates and releases the objects of one game and those that outlive it. BuildGame initialises
 * the game data, adds the interface, prepares light and landscape, then runs a mission script or
 * loads a saved game, and selects the player last. Its steps return 0 on failure without cleaning
 * up; MAIN_InitializeGame does that for all of them in one place.
 */
#include "core/main_game.h"

#include <cstdio>

#include "core/g_services.h"
#include "core/global_game_data.h"
#include "core/l_map.h"
#include "core/l_mission.h"
#include "core/main_game_setting.h"
#include "core/ostvale-main.h"
#include "core/x_services.h"
#include "core/z_main_desktop_multiplayer_struct.h"
#include "framework/zephra-os.h"
#include "framework/zephra-string.h"

namespace {

constexpr u32 HEARING_DISTANCE = 60;
constexpr u16 COMMAND_ATTACK_ALERT = 6;
constexpr u16 ID_MINIMAP = 1;
constexpr u16 ID_MAP = 2;
constexpr u16 COMMAND_INNER_AREA = 18;

u32 Failed(const char* what, const char* name) {
    std::fprintf(stderr, "ostvale: the game cannot be built: %s %s\n", name, what);
    return 0;
}

// A missing script fails; a script whose map cannot be read has said so and fails.
u32 RunScript(const char* format, u32 number) {
    char name[64], shown[64];
    ZephraString::StringPrint(name, sizeof name, format, number);
    // The error line prints this copy, so it shows the path as formatted, whatever becomes of name
    // during the call.
    ZephraString::StringCopyZ(shown, sizeof shown, name);
    L_MISSION mission;
    if (mission.AccessOnFile(name)) {
        lpXSERVICES->DrawAllLines();
        return 1;
    }
    // lpMAP tells the two failures apart: if the map is still there, the script was missing and is
    // named here; if it is gone, the message has already been printed.
    return lpMAP ? Failed("is missing", shown) : 0;
}

u32 BuildGame(u8 mode, uintptr_t param) {
    GLOBAL_GAME_DATA_STRUCT& game = GLOBAL_GAME_DATA;
    if (!game.InitAllData(mode, param)) return 0;
    MAIN_AddGameInterface();
    lpMAP->RebuildAllLights();
    lpXSERVICES->DrawAllLines();
    lpXSERVICES->SetMapDisplayRedraw();
    switch (mode) {
        case GAME_MODE_MISSION:
            if (!RunScript("data/mission/mission%u.dat", (u32)param)) return 0;
            break;
        case GAME_MODE_LOAD: {
            char slot[16];
            // Failed prints the name before the reason, so slot 3 reads "the saved game of slot
            // 3".
            ZephraString::StringPrint(slot, sizeof slot, "of slot %u", (u32)param);
            if (!game.LoadGame((u16)param)) return Failed(slot, "the saved game");
            break;
        }
        case GAME_MODE_NETWORK: {
            // The script number comes from the multiplayer data, as param is the session here and
            // not a map number.
            const u32 map = Z_MAIN_MULTIPLAYER_DATA.MapNumber();
            // A saved network game was read while the game state was built.
            if (map < Z_MAIN_FIRST_SAVED_GAME && !RunScript("data/mission/mmission%u.dat", map)) return 0;
            break;
        }
        default:
            return Failed("is not a game", "the choice");
    }
    lpGSERVICES->SetNewPlayer(game.ThisPlayer);
    lpGSERVICES->SetNewMode(0, 0);
    return 1;
}

}  // namespace

// The areas are computed from SCREEN_WIDTH, SCREEN_HEIGHT and MAPDISPLAY_X, which are 0 until
// MAIN_SetScreenLayout has run.
void MAIN_AddGameInterface() {
    SYS_RECT area;
    area.Assign(0, 368, MAPDISPLAY_X, 448);
    lpGSERVICES->AddControlPanel(area, 0);
    lpGSERVICES->AddMinimapElement(ID_MINIMAP);
    lpGSERVICES->AddMapElement(ID_MAP);
    area.Assign(0, 0, 0, 0);
    lpGSERVICES->AddVirtualButton(area, COMMAND_ATTACK_ALERT, ZEPKEY_SPACE, 0);
    // The border-scroll strips and corners in the order they are made, then the inner area.
    const s32 W = SCREEN_WIDTH, H = SCREEN_HEIGHT;
    // On a 1024 by 768 screen the inner area starts at 5, 5 and measures 1001 by 745, so it ends
    // at x 1006 and y 750, just where the right and bottom strips begin.
    const struct {
        u16 Command;
        s32 X, Y, Width, Height;
    } hotAreas[] = {
        {19, 0, 5, 5, H - 23},       {20, W - 18, 5, 13, H - 20},      {21, 5, 0, W - 23, 5},
        {22, 5, H - 18, W - 23, 13}, {23, 0, 0, 5, 5},                 {24, W - 18, 0, 18, 5},
        {25, 0, H - 18, 5, 18},      {26, W - 18, H - 18, 18, 18},     {COMMAND_INNER_AREA, 5, 5, W - 23, H - 23},
    };
    for (const auto& h : hotAreas) {
        area.Assign(h.X, h.Y, h.Width, h.Height);
        lpGSERVICES->AddVirtualButton(area, h.Command, G_SERVICES::NoKey, G_SERVICES::HotArea);
    }
}

// The pointer's area is the whole screen, so the screen layout must be set before this runs.
bool MAIN_InitGlobalObjects() {
    GLOBAL_GAME_SETTINGS.Load();
    SYS_RECT screen;
    screen.Assign(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    lpXSERVICES->CreateMouse(screen);
    SetGameSpeed(56);
    lpXSERVICES->CreateSoundPool("data/sfx/sounds.dat", HEARING_DISTANCE);
    return true;
}

// Both the quit branch of UpdateGame and the exit hook call this, so one run of the program may
// pass through it twice.
void MAIN_RemoveGlobalObjects() {
    GLOBAL_GAME_SETTINGS.DestructMusic();
    lpXSERVICES->DeleteSoundPool();
}

// RemoveAllData also runs when InitAllData itself failed, so it has to cope with a game that is
// only partly built.
bool MAIN_InitializeGame(u8 mode, uintptr_t param) {
    if (BuildGame(mode, param)) return true;
    GLOBAL_GAME_DATA.RemoveAllData();
    return false;
}

void MAIN_DestroyGame() { GLOBAL_GAME_DATA.RemoveAllData(); }
