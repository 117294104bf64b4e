#include "core/l_unit_pool.h"

L_UNIT_POOL* lpUNITPOOL = nullptr;

u32 L_UNIT_InUse(void* record) { return ((L_UNIT*)record)->Type != L_UNIT_FREE; }

void L_UNIT_ClearUse(void* record) { ((L_UNIT*)record)->Type = L_UNIT_FREE; }

void L_UNIT_POOL::Construct(u32 capacity) {
    L_POOL::Construct(capacity, sizeof(L_UNIT), L_UNIT_InUse, L_UNIT_ClearUse);
}
