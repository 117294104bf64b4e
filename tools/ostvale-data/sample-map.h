// The sample maps: a 96 x 96 map of hills and water, meadow, forest and prairie with
// trees, stone, and coal, iron and gold with their mine sites and regions; and the
// borderland, 128 x 128, six towns' ground around a mountain of iron and gold; and the
// ford, with a river running through it from north to south; the lands of the founding,
// the long winter, Harrowmere, the long watch and the summer, each of the missions' own.
#pragma once
#include <vector>

#include "framework/zephra-types.h"

class L_MAP;

// Builds the map into map. The light, y-centre and build flags come from the game's own
// map code, with the sample tables in place while it runs.
void BuildSampleMap(L_MAP& map);
void BuildBorderlandMap(L_MAP& map);
void BuildFordMap(L_MAP& map);
void BuildWatchMap(L_MAP& map);
void BuildSummerMap(L_MAP& map);
void BuildFoundingMap(L_MAP& map);
void BuildWinterMap(L_MAP& map);
void BuildHarrowmereMap(L_MAP& map);
// The map block of the map, as a map file or a mission-archive entry holds it; empty
// when it cannot be produced.
std::vector<u8> SampleMapBytes();
std::vector<u8> BorderlandMapBytes();
std::vector<u8> FordMapBytes();
std::vector<u8> WatchMapBytes();
std::vector<u8> SummerMapBytes();
std::vector<u8> FoundingMapBytes();
std::vector<u8> WinterMapBytes();
std::vector<u8> HarrowmereMapBytes();
