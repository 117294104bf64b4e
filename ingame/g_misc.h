// The lookups through which the in-game interface, the sprite layer and the game core
// reach the resources of a running game by number: the interface sprites, the game
// texts, and the world display's shading rows and palette; and two border drawings made
// of sprites. They own nothing and keep nothing. A number past the resource or the
// library (a type read from data or a save) finds nothing: null, which every caller
// draws as nothing or prints as "".
#pragma once
#include "framework/zephra-types.h"

class BOB_RESOURCE;
class GFX_PALETTE;
struct GFX_BOB;
struct GFX_VIEW;

// The interface sprites by index.
GFX_BOB* G_MISC_GetIconBob(u16 id);
// 140 + type, 520 + type, 300 + type, 250 + type (over a house marking), 350 + ware.
GFX_BOB* G_MISC_GetUnitIcon(u8 type);
GFX_BOB* G_MISC_GetLargeUnitIcon(u8 type);
GFX_BOB* G_MISC_GetHouseIcon(u8 type);
GFX_BOB* G_MISC_GetHouseMiniIcon(u8 type);
GFX_BOB* G_MISC_GetWareIcon(u8 ware);
BOB_RESOURCE* G_MISC_GetGuiResource();

// The game texts by number; text 200 is the credits.
const char* G_MISC_GetString(u16 id);
// 1 + type, 40 + ware, 70 + type.
const char* G_MISC_GetHouseName(u8 type);
const char* G_MISC_GetWareName(u8 ware);
const char* G_MISC_GetUnitName(u8 type);
// A text to print: "" where there is none.
inline const char* G_MISC_Printable(const char* text) { return text ? text : ""; }

// Row (argument mod 256) of the shading table: 256 bytes, or null without the display
// or past its 33 rows.
const u8* G_MISC_GetRemapTable(u16 row);
// The interface's effect rows 0..4: shading rows 4, 20, 7, 18 and 30; null above 4 or
// without the display.
const u8* G_MISC_GetGuiRemapTable(u8 effect);
// The game palette; null without the display.
GFX_PALETTE* G_MISC_GetPalette();

// A border across the whole view width (height for the vertical one): middle pieces from
// the end piece's width on, then an end piece at each side over them.
void G_MISC_DrawHorLine(GFX_VIEW* view, s32 y, GFX_BOB* middle, GFX_BOB* end);
void G_MISC_DrawVerLine(GFX_VIEW* view, s32 x, GFX_BOB* middle, GFX_BOB* end);
