// The world's units.
#pragma once
#include "core/l_pool.h"
#include "core/l_unit.h"

class L_UNIT_POOL : public L_POOL {
public:
    static constexpr u32 GameCapacity = 2000;

    // Every slot free.
    void Construct(u32 capacity);
    void Destruct() { L_POOL::Destruct(); }

    // A bad index is reported and gets a zeroed scratch record.
    L_UNIT* GetPtr(u16 n) { return (L_UNIT*)L_POOL::GetPtr(n); }
};

u32 L_UNIT_InUse(void* record);
void L_UNIT_ClearUse(void* record);

extern L_UNIT_POOL* lpUNITPOOL;
