// What the program main needs of the global objects and of a running game.
#pragma once
#include <cstdint>

#include "framework/zephra-types.h"

bool MAIN_InitGlobalObjects();
void MAIN_RemoveGlobalObjects();
bool MAIN_InitializeGame(u8 mode, uintptr_t param);
// One frame of a running game: 0 while it goes on, 1 lost or quit, 2 won.
u8 MAIN_WorkOnGame();
void MAIN_RedrawInterface();
