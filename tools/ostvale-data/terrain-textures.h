// The landscape's terrain textures: four pages of 8 x 8 tiles of 32 x 32 texels in the
// game palette; terrain number t is tile t mod 64 of page t / 64. Each terrain is drawn to
// join itself at its edges in every rotation. Page 3 keeps the road work tile (terrain 246)
// empty for the game and holds the road textures of kinds 1..8 in its last tile row
// (terrain 248..255), drawn for rotation 0 with 0 where the terrain shows through: kind 1
// a straight road north to south, 3 a corner joining east and south, 5 a junction of east,
// north and south, 7 a crossing; 2, 4, 6 and 8 the stages of a road being laid (pegged
// turf, dug earth, gravel, the last cobbles), 4 and 6 also the rubble of a house.
#pragma once
#include <array>
#include <vector>

#include "framework/zephra-types.h"

constexpr u32 TERRAIN_PAGES = 4;
constexpr u32 TERRAIN_PAGE_SIZE = 256 * 256;

using TerrainPage = std::array<u8, TERRAIN_PAGE_SIZE>;

// The four pages, painted once.
const std::vector<TerrainPage>& TerrainPages();
// The mean colour of a terrain's tile as the nearest palette entry, for the minimap.
u8 TerrainMapColour(u8 terrain);
