/*
 * Drives the program as a state machine: each call of ZephraMain runs one step of UpdateGame and
 * then redraws. LoopState moves from the intro to the front end, the game, the result and back to
 * the front end, until a quit choice or a failed game build ends the program. ymode and
 * dwgameparam carry the player's choice past the deletion of the front end, and MissionResult
 * carries the outcome to the result movie and the next front end. The install hook must run before
 * the set-up hook, whose global objects need the screen size.
 */
#include "core/ostvale-main.h"

#include "core/g_services.h"
#include "core/global_game_data.h"
#include "core/global_prefs.h"
#include "core/main_display.h"
#include "core/main_game.h"
#include "core/main_game_setting.h"
#include "core/main_movies.h"
#include "core/z_main_front_end.h"
#include "framework/zephra-app.h"
#include "framework/zephra-audio.h"
#include "framework/zephra-gfx.h"
#include "framework/zephra-mem.h"
#include "framework/zephra-os.h"

u8 LoopState = LOOP_INTRO;
// 0 means that the game goes on, while 1 and 2 choose a movie in MAIN_ResultMovie. The starting 6
// chooses none and is what the first front end is given.
u8 MissionResult = 6;
u8 ymode = 0;
uintptr_t dwgameparam = 0;
Z_MAIN_FRONT_END* lpMAINDESKTOP = nullptr;
// Has to be set before LOOP_FRONTEND is entered, and must return an object made with new, since
// RemoveFrontEnd deletes it.
Z_MAIN_FRONT_END* (*MAIN_NewFrontEnd)(u8 result) = nullptr;
u32 MAIN_PAUSE_FLAG = 0;
u16 OSTVALE_FPS = 28;
// The starting values agree with a speed of 28: 2500 / 28 gives 89 and 1250 / 28 gives 44,
// fractions dropped.
u16 OSTVALE_LOGIC_SYNC = 89;
u16 OSTVALE_BOB_SYNC = 89;
u16 OSTVALE_MAP_SYNC = 44;
u32 SpeedOverlay = 0;
u32 SpeedOverlayTime = 0;

u16 SCREEN_WIDTH = 0;
u16 SCREEN_HEIGHT = 0;
u8 MAPDISPLAY_X = 0;
u8 MAPDISPLAY_Y = 0;
u8 MAP_DISPLAY_WIDTH = 0;
u8 MAP_DISPLAY_HEIGHT = 0;
u8 PAPER_OVERLAY_HEIGHT = 0;
u8 GGUI_MAX_MESSAGE_BUTTONS = 0;
u16 Z_MAIN_X_START = 0;
u16 Z_MAIN_Y_START = 0;

void ZephraAppConfig() {
    SetGameSpeed(38);
    ZephraGFX::HideMousePointer();
    ZephraOS::SetAppTitle("Ostvale", "Ostvale");
    ZephraDebug::SetDebugMode(0);
    ZephraMemory::SetMaxMallocs(10000);
    ZephraApp::SetInstallFunction(ZephraAppInstall);
    ZephraApp::SetExitFunction(MAIN_ApplicationExit);
    ZephraAudio::SetSoundMode(2, 16, 22050);
}

bool ZephraAppInstall() {
    OstvalePrefs.HighRes = 1;
    OstvalePrefs.SetLanguage();
    // Comes before SetScreenMode, which would otherwise be given a size of 0 by 0.
    MAIN_SetScreenLayout();
    ZephraGFX::SetScreenMode(SCREEN_WIDTH, SCREEN_HEIGHT, 8, 2);
    return true;
}

void MAIN_SetScreenLayout() {
    SCREEN_WIDTH = 1024;
    SCREEN_HEIGHT = 768;
    MAPDISPLAY_X = 224;
    MAPDISPLAY_Y = 4;
    MAP_DISPLAY_WIDTH = 20;
    MAP_DISPLAY_HEIGHT = 19;
    PAPER_OVERLAY_HEIGHT = 20;
    GGUI_MAX_MESSAGE_BUTTONS = 16;
    Z_MAIN_X_START = 112;
    Z_MAIN_Y_START = 99;
}

bool ZephraAppSetup() {
    MissionResult = 6;
    if (!MAIN_InitGlobalObjects()) return false;
    GLOBAL_GAME_SETTINGS.InitMusic();
    SetGameState(LOOP_INTRO);
    return true;
}

namespace {

// The front end gone, its choice kept.
void RemoveFrontEnd() {
    // The choice is read before the front end is deleted. With no front end it becomes quit, so a
    // second call overwrites an earlier choice.
    ymode = lpMAINDESKTOP ? lpMAINDESKTOP->GetGameMode() : (u8)GAME_MODE_QUIT;
    dwgameparam = lpMAINDESKTOP ? lpMAINDESKTOP->GetGameParam() : 0;
    if (!lpMAINDESKTOP) return;
    lpMAINDESKTOP->Destruct();
    delete lpMAINDESKTOP;
    lpMAINDESKTOP = nullptr;
}

}  // namespace

bool MAIN_ApplicationExit() {
    // A window closed during the intro or the front end leaves the front end built, one
    // closed during a game the game, and any close the sound pool. Their buffers are
    // about to be freed by the memory system: pointers kept past it would free them again.
    RemoveFrontEnd();
    // UpdateGame enters LOOP_GAME only after a successful build; a failed one has already released
    // its data.
    if (LoopState == LOOP_GAME) MAIN_DestroyGame();
    MAIN_RemoveGlobalObjects();
    return true;
}

void ZephraMain() {
    UpdateGame();
    ZephraGFX::RedrawDisplay();
}

// Limits the speed to 26 to 56, which also keeps the divisor from being 0, and derives the sync
// values from it: a speed of 40 gives 62 and 31.
void SetGameSpeed(u16 speed) {
    if (speed > 56) speed = 56;
    if (speed < 26) speed = 26;
    OSTVALE_FPS = speed;
    OstvalePrefs.GameSpeed = speed;
    OSTVALE_LOGIC_SYNC = OSTVALE_BOB_SYNC = (u16)(2500 / speed);
    OSTVALE_MAP_SYNC = (u16)(1250 / speed);
    ZephraGFX::SetAppRefresh(speed);
}

// Steps the speed by 2 and leaves the limits to SetGameSpeed: at 56 a further plus asks for 58 and
// stays at 56, yet the gauge is still shown and its time starts again.
void MAIN_SpeedKey(u32 key) {
    u16 speed = OstvalePrefs.GameSpeed;
    if (key == ZEPKEY_EQUALS || key == ZEPKEY_ADD)
        SetGameSpeed((u16)(speed + 2));
    else if (key == ZEPKEY_MINUS || key == ZEPKEY_SUBTRACT)
        SetGameSpeed((u16)(speed - 2));
    else
        return;
    SpeedOverlay = 1;
    SpeedOverlayTime = ZephraOS::Time();
}

// Does the work due once on entering a state. A previous front end must be removed before
// LOOP_FRONTEND is entered, because the pointer is overwritten.
void SetGameState(u8 state) {
    LoopState = state;
    switch (state) {
        case LOOP_FRONTEND:
            SetGameSpeed(56);
            // Without a front end there is nothing to choose but to quit.
            lpMAINDESKTOP = MAIN_NewFrontEnd ? MAIN_NewFrontEnd(MissionResult) : nullptr;
            if (!lpMAINDESKTOP) ZephraApp::Abort("SetGameState: no front end is installed");
            break;
        case LOOP_GAME:
            SetGameSpeed(40);
            break;
        case LOOP_RESULT:
            SetGameSpeed(56);
            break;
        default:
            break;
    }
}

// The mission number counts only for a win outside game type 2: mission 12 gives "m5", while
// mission 5 has no entry and gives "victory". Results other than 1 and 2 give null, and no movie
// is played.
const char* MAIN_ResultMovie(u8 result, u8 game_type, u8 mission) {
    if (result == 1) return "lost";
    if (result != 2) return nullptr;
    if (game_type == 2) return "victory";
    switch (mission) {
        case 4: return "m2";
        case 7: return "m1";
        case 12: return "m5";
        case 15: return "m6";
        case 18: return "m20";
        case 20: return "outro";
        default: return "victory";
    }
}

void UpdateGame() {
    switch (LoopState) {
        case LOOP_INTRO:
            MAIN_DISK_PLAY_INTRO();
            SetGameState(LOOP_FRONTEND);
            break;
        case LOOP_FRONTEND: {
            // A result other than 0 means the player is still choosing; a missing front end goes
            // straight on to the quit branch.
            if (lpMAINDESKTOP && lpMAINDESKTOP->Work() != 0) break;
            RemoveFrontEnd();
            if (ymode != GAME_MODE_QUIT && MAIN_InitializeGame(ymode, dwgameparam)) {
                SetGameState(LOOP_GAME);
            } else {
                MAIN_RemoveGlobalObjects();
                QuitOutOfGame();
            }
            break;
        }
        case LOOP_GAME:
            MissionResult = MAIN_ProgramMainLoop();
            if (MissionResult != 0) SetGameState(LOOP_RESULT);
            break;
        case LOOP_RESULT: {
            // Read after the game has ended, so GameType and MissionNumber must keep their values
            // until then.
            const char* movie = MAIN_ResultMovie(MissionResult, GLOBAL_GAME_DATA.GameType, GLOBAL_GAME_DATA.MissionNumber);
            if (movie) OstvalePlayMovie(movie);
            SetGameState(LOOP_FRONTEND);
            break;
        }
        default:
            break;
    }
}

// While paused, WorkOnGame is not called and the 0 returned keeps UpdateGame in LOOP_GAME.
u8 MAIN_ProgramMainLoop() {
    if (!MAIN_PAUSE_FLAG) return (u8)GLOBAL_GAME_DATA.WorkOnGame();
    SetZephraDisplay(MAIN_DisplayPause);
    MAIN_UpdateInput();
    // Fetching the access key also clears it, so other keys released during the pause are dropped
    // here and do not reach the game later.
    if (MAIN_GetAccessKey() == ZEPKEY_F12) {
        MAIN_PAUSE_FLAG = 0;
        // The pause frame was darkened in the render buffer itself, so the picture has to be drawn
        // anew.
        lpGSERVICES->TotalRedraw();
    }
    return 0;
}

// Stays inside a single UpdateGame call until both waits are over, so the loops have to update the
// system and the input themselves.
void QuitOutOfGame() {
    ClearZephraDisplay();
    MAIN_ShowSplash();
    // About four seconds, then until a left click; a closed window ends both waits.
    for (int i = 0; i < 400 && ZephraApp::AppContinue; ++i) {
        ZephraOS::OSUpdate();
        ZephraOS::NextInputFrame();
        ZephraOS::Pause(10);
    }
    while (ZephraApp::AppContinue && !ZephraOS::MouseState(0, false)) {
        ZephraOS::OSUpdate();
        ZephraOS::NextInputFrame();
        ZephraOS::Pause(5);
    }
    ClearZephraDisplay();
    ZephraApp::ApplicationEnded();
}
