// Display, palette and input glue of the game.
#pragma once
#include "framework/zephra-types.h"

// Framework key index of the last released key, 0 when none.
extern u32 OstvaleAccessKey;

void MAIN_UpdateInput();
u32 MAIN_GetAccessKey();
void ClearZephraDisplay();
// Shows "data/splash.tga" centred on the screen.
void MAIN_ShowSplash();
// One frame of the paused game.
void MAIN_DrawPausedFrame();
