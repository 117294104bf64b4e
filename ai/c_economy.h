// A computer player's economy planner: the wares its houses need more of than they make.
#pragma once
#include "framework/zephra-types.h"

class C_ECONOMY {
public:
    u8 Player = 0;

    void Construct(u8 player) { Player = player; }
    // list[0..n-1]: the most wanted wares first, 255 where no further ware is wanted.
    void SearchMostWantedResources(u8* list, u8 n) const;
};
