// The interface sprites the world display draws over the landscape ("data/gfx/res/guih.rx"):
// the player's construction markings (slots 104..107 along a side, 116..119 down it, for
// roads, houses, fields and vineyards), the fences of fields, vineyards and sites
// (460..462, 464..466), the placement preview's outline (476, 477) and marks (478 refused,
// 479 a mine off its rock, 480 a good door, 481 a blocked door), and the small house
// icons over house markings (250 + house type).
#pragma once
#include "tools/ostvale-data/sprite-files.h"

void MapMarkSprites(SpriteResourceImage& resource);
