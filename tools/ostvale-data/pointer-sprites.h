// The nine pointer shapes of the interface sprites ("guih.rx" slots 0..8): the normal
// pointer, then the scroll arrows for the edges left, right, up, down, up-left, up-right,
// down-left and down-right. Gold with an ink outline in the game palette; each hot spot
// puts the point of the shape on the pointer's position.
#pragma once
#include <vector>

#include "tools/ostvale-data/sprite-files.h"

constexpr u32 POINTER_SPRITE_COUNT = 9;

std::vector<SpriteImage> PointerSprites();
