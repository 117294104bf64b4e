// The pool that a missing pool's class stands on until it exists: it keeps the pool's
// place in the world's order of creation and saving, holds no records, and saves and
// loads nothing (its block will follow in place when the pool is filled in).
#pragma once
#include "framework/zephra-types.h"

namespace STANDIN {

class POOL {
public:
    u32 Capacity = 0;

    void Construct(u32 capacity) { Capacity = capacity; }
    void Destruct() { Capacity = 0; }
    u32 Save(int*) { return 1; }
    u32 Load(int*) { return 1; }
};

}  // namespace STANDIN
