// Display, palette and input glue of the game.
#pragma once
#include "framework/zephra-types.h"

struct GFX_VIEW;

// Framework key index of the last released key, 0 when none.
extern u32 OstvaleAccessKey;
// A palette was set and is shown at the next clear.
extern u32 PaletteUpdate;

// The pointer, and one queued key: a release becomes the access key (and a speed key
// outside network games).
void MAIN_UpdateInput();
u32 MAIN_GetAccessKey();
// One frame's drawing into the render buffer through draw, then a palette set since the
// last frame is shown and the speed gauge drawn.
void SetZephraDisplay(void (*draw)(GFX_VIEW* view));
// The frame of a running game: pointer, minimap row, interface, landscape, sprites and
// overlays, each when due, and the pointer last.
void MAIN_DisplayAll(GFX_VIEW* view);
// The frame of a paused game: what is due of the world, darkened with the pause text
// when anything was drawn.
void MAIN_DisplayPause(GFX_VIEW* view);
// The speed gauge, for 8 seconds after a change by key.
void DrawOverlays();
// Installs 256 colours of red, green and blue, compressed into the game's brightness range.
void SetZephraPalette(const u8* colours);
// Fades the screen palette to black.
void FadeZephraPalette();
// Fades out and clears the render buffer; the next redraw shows it.
void ClearZephraDisplay();
// Shows "data/splash.tga" centred on the screen with its own palette.
void MAIN_ShowSplash();
