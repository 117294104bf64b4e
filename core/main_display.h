// Display, palette and input glue of the game.
#pragma once
#include "framework/zep-col.h"
#include "framework/zephra-types.h"

// Framework key index of the last released key, 0 when none.
extern u32 OstvaleAccessKey;
// A palette was set and is shown at the next clear.
extern u32 PaletteUpdate;

void MAIN_UpdateInput();
u32 MAIN_GetAccessKey();
// Installs 256 colours, compressed into the game's brightness range.
void SetZephraPalette(const PalEntry* colours);
// Fades the screen palette to black.
void FadeZephraPalette();
// Fades out and clears the render buffer; the next redraw shows it.
void ClearZephraDisplay();
// Shows "data/splash.tga" centred on the screen with its own palette.
void MAIN_ShowSplash();
// One frame of the paused game.
void MAIN_DrawPausedFrame();
