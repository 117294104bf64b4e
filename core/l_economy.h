// A player's ware distribution: the share of each ware that each house type gets.
#pragma once
#include "framework/zephra-types.h"

class L_ECONOMY {
public:
    // Every cell 5, then the predefined cells.
    static void ResetAll(u8 table[29][27]);
};
