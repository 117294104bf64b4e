// The world's way lists, one per walking unit.
#pragma once
#include "core/l_pool.h"
#include "core/l_waylist.h"

class L_WAYLIST_POOL : public L_POOL {
public:
    static constexpr u32 GameCapacity = 1000;

    void Construct(u32 capacity);
    void Destruct() { L_POOL::Destruct(); }
    void Clear() {}

    // A bad index is reported and gets a zeroed scratch record.
    L_WAYLIST* GetPtr(u16 n) { return (L_WAYLIST*)L_POOL::GetPtr(n); }
    // A fresh list with no directions; 0xFFFF when the pool is full.
    u16 AddWaylist();
    // Frees list n unless it is 0xFFFF; n becomes 0xFFFF.
    u32 RemoveWaylist(u16& n);

    u32 Save(int* file);
    // 0 for a bad or short block, or one holding a list with more than 120 segments
    // or a current segment beyond them; the pool is then as it was.
    u32 Load(int* file);
};

u32 L_WAYLIST_InUse(void* record);
void L_WAYLIST_ClearUse(void* record);

extern L_WAYLIST_POOL* lpWAYLISTPOOL;
