// The pictures of the in-game interface in "data/gfx/res/guih.rx", drawn in the game
// palette: the control panel's buttons and marks, the icons of units, houses and wares,
// the boards, parchment and iron of the screen, the message scrolls and the pointers of
// the map mouse handler. Owner colours (24..31) mark what takes its player's colours.
#pragma once
#include "framework/zephra-types.h"
#include "tools/ostvale-data/sprite-files.h"

// Units in a 30 x 30 cell (centred on the hot spot) and standing in a 54 x 100 view
// (top-left), houses in a 30 x 30 cell, wares in an 18 x 18 one (both centred).
SpriteImage UnitIcon(u32 type);
SpriteImage LargeUnitIcon(u32 type);
SpriteImage HouseIcon(u32 type);
SpriteImage WareIcon(u32 ware);
// A ware drawn on a 16-unit square, scaled and placed at (x, y) in the sprite.
void DrawWare(SpriteImage& s, u32 ware, f32 scale, f32 x, f32 y);

// The button texture, the panel, the screen, the message paper with its roller and the
// crest between the minimap and the panel.
SpriteImage ButtonTexture();
SpriteImage PanelBackground();
SpriteImage ScreenBackground();
SpriteImage MessagePaper();
SpriteImage PaperEdge();
SpriteImage CrestStrip();

// Puts every picture above into its slot, with the buttons, marks, scrolls and the map
// mouse handler's pointers; false when a slot is past the resource.
bool AddInterfacePictures(SpriteResourceImage& sprites);
