// The sample house descriptions, "data/defines/houses.dat", as a file image.
#pragma once
#include <vector>

#include "framework/zephra-types.h"

std::vector<u8> HouseDescriptionsFile();
