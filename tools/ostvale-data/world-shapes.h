// The shapes of the interface sprites that the world reads, one pixel per tile (not 0:
// inside): the view of soldiers looking for an enemy ("guih.rx" slots 50..58), the view
// of archers and lookout towers (411..419), each for the eight directions and all
// around, and the vision circles of radius 1 to 16 (420..435).
#pragma once
#include <utility>
#include <vector>

#include "tools/ostvale-data/sprite-files.h"

constexpr u32 ENEMY_VIEW_SLOT = 50;
constexpr u32 ARCHER_VIEW_SLOT = 411;
constexpr u32 VISION_CIRCLE_SLOT = 420;
constexpr u32 VISION_CIRCLES = 16;
// Archers shoot up to 11 tiles; soldiers watch 8 tiles around them.
constexpr s32 ARCHER_VIEW_REACH = 11;
constexpr s32 ENEMY_VIEW_REACH = 8;

// {slot, sprite} of every world shape.
std::vector<std::pair<u32, SpriteImage>> WorldShapeSprites();
