// The global objects, which live from the set-up hook to the end, and the game objects,
// which live for one game.
#pragma once
#include <cstdint>

#include "framework/zephra-types.h"

// The settings, the software pointer over the whole screen and the sound pool; 1.
bool MAIN_InitGlobalObjects();
// The music stops and the sound pool goes; the pointer and the settings stay.
void MAIN_RemoveGlobalObjects();
// Builds a game for the front end's choice: mode 0 the mission numbered by the
// parameter, 1 the saved game of slot parameter, 2 the network game whose session the
// parameter is. false, with everything built released and one line on stderr naming
// what failed, when the game cannot be had.
bool MAIN_InitializeGame(u8 mode, uintptr_t param);
// Adds to the desktop of a game being built its control panel for player 0, the
// minimap and map elements, the key of the attack-alert jump and the hot areas of the
// screen's edges and inner area.
void MAIN_AddGameInterface();
// Removes the running game with everything it owns.
void MAIN_DestroyGame();
