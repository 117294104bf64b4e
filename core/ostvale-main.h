// The program main: the framework's hooks, the program states and the game speed.
#pragma once
#include <cstdint>

#include "framework/zephra-types.h"

class Z_MAIN_FRONT_END;

enum : u8 { LOOP_FRONTEND = 0, LOOP_GAME = 1, LOOP_RESULT = 2, LOOP_INTRO = 3 };
enum : u8 { GAME_MODE_MISSION = 0, GAME_MODE_LOAD = 1, GAME_MODE_NETWORK = 2, GAME_MODE_QUIT = 3 };

extern u8 LoopState;
extern u8 MissionResult;
extern u8 ymode;
// The mission number, the save slot or the session object: wide enough for a pointer.
extern uintptr_t dwgameparam;
// The front end while program state 0 runs, else null.
extern Z_MAIN_FRONT_END* lpMAINDESKTOP;
extern u32 MAIN_PAUSE_FLAG;
extern u16 OSTVALE_FPS;
extern u16 OSTVALE_LOGIC_SYNC;
extern u16 OSTVALE_BOB_SYNC;
extern u16 OSTVALE_MAP_SYNC;
extern u32 SpeedOverlay;
extern u32 SpeedOverlayTime;

extern u16 SCREEN_WIDTH;
extern u16 SCREEN_HEIGHT;
extern u8 MAPDISPLAY_X;
extern u8 MAPDISPLAY_Y;
extern u8 MAP_DISPLAY_WIDTH;
extern u8 MAP_DISPLAY_HEIGHT;
extern u8 PAPER_OVERLAY_HEIGHT;
extern u8 GGUI_MAX_MESSAGE_BUTTONS;
extern u16 Z_MAIN_X_START;
extern u16 Z_MAIN_Y_START;

// The framework's hooks.
void ZephraAppConfig();
bool ZephraAppInstall();
bool ZephraAppSetup();
void ZephraMain();
// The framework's exit hook: what still lives when the window closes is freed.
bool MAIN_ApplicationExit();

// The 1024 x 768 layout: screen size, landscape view, overlays, front-end origin.
void MAIN_SetScreenLayout();
void SetGameState(u8 state);
void UpdateGame();
u8 MAIN_ProgramMainLoop();
void SetGameSpeed(u16 speed);
void QuitOutOfGame();
// The result movie for a finished game, or null when none plays.
const char* MAIN_ResultMovie(u8 result, u8 game_type, u8 mission);
// The speed keys, for a released key index outside network games.
void MAIN_SpeedKey(u32 key);
