// Stands in for the missiles until their pool exists: the world's missile pool holds
// none and its tick job moves none.
#pragma once
#include "core/standins_pool.h"
#include "framework/zephra-types.h"

class L_MISSILE_POOL : public STANDIN::POOL {
public:
    static constexpr u32 GameCapacity = 200;
    void WorkOnAllMissiles() {}
    // No missile is ever held: the block is empty.
    u32 Save(int*) { return 1; }
    u32 Load(int*) { return 1; }
};

extern L_MISSILE_POOL* lpMISSILEPOOL;
