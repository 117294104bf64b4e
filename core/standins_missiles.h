// Stands in for the missiles until their pool exists: the world's missile pool holds
// none and its tick job moves none.
#pragma once
#include "core/standins_pool.h"
#include "framework/zephra-types.h"

constexpr u8 L_MISSILE_FREE = 255;

#pragma pack(push, 1)
// A missile in flight, positions in map pixels (40 per tile).
struct L_MISSILE {
    u8 Player;
    u8 Type;  // the shooter's unit type; 255 a free slot
    s32 x;
    s32 y;
    u8 Flight[18];
    u8 Frame;
    u8 Direction;
    u16 Step;
    u16 Steps;
};
#pragma pack(pop)
static_assert(sizeof(L_MISSILE) == 34);

class L_MISSILE_POOL : public STANDIN::POOL {
public:
    static constexpr u32 GameCapacity = 200;
    u32 Used = 0;
    u32 HighestUsed = 0;
    void WorkOnAllMissiles() {}
    // Every record is free.
    L_MISSILE* GetPtr(u16) {
        static L_MISSILE none;
        none = L_MISSILE{};
        none.Type = L_MISSILE_FREE;
        return &none;
    }
    // No missile is ever held: the block is empty.
    u32 Save(int*) { return 1; }
    u32 Load(int*) { return 1; }
};

extern L_MISSILE_POOL* lpMISSILEPOOL;
