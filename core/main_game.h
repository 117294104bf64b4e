// What the program main needs of the game's set-up, preferences and running game.
#pragma once
#include <cstdint>

#include "framework/zephra-types.h"

// The install hook's share of the preferences: high resolution and the language.
void MAIN_InstallPrefs();
void MAIN_SetPrefsGameSpeed(u16 speed);
u16 MAIN_PrefsGameSpeed();
bool MAIN_InitGlobalObjects();
void MAIN_RemoveGlobalObjects();
void MAIN_InitMusic();
bool MAIN_InitializeGame(u8 mode, uintptr_t param);
// One frame of a running game: 0 while it goes on, 1 lost or quit, 2 won.
u8 MAIN_WorkOnGame();
void MAIN_RedrawInterface();
