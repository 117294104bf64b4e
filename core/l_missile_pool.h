// The world's missiles behind lpMISSILEPOOL, moved one step every logic tick before
// the units.
#pragma once
#include "core/endian_convert.h"
#include "core/l_missile.h"
#include "core/l_pool.h"

class L_MISSILE_POOL : public L_POOL {
public:
    static constexpr u32 GameCapacity = 200;

    void Construct(u32 capacity);
    void Destruct() { L_POOL::Destruct(); }
    void Clear() {}

    // A bad index is reported and gets a zeroed scratch record.
    L_MISSILE* GetPtr(u16 n) { return (L_MISSILE*)L_POOL::GetPtr(n); }
    // A missile from tile (fx, fy) to tile (tx, ty), its first step flown; 0xFFFF when
    // the pool is full, a tile lies outside the usable map or the target is too near.
    u16 AddMissile(u8 fx, u8 fy, u8 tx, u8 ty, u8 type, u8 player);
    void RemoveMissile(u16& n);
    void WorkOnAllMissiles();

    void EndianFix(const ENDIAN_SWAPS& swaps = ENDIAN_FILE_ORDER);
    u32 Save(int* file);
    // A block of another size or capacity, or a missile that could not fly (no steps,
    // past its last step, an unknown kind, a target off the map), gives 0 and leaves
    // the pool as it was.
    u32 Load(int* file);
};

// The flight direction 0..7 of a missile covering (dx, dy) map pixels.
u8 L_MISSILE_Direction(s32 dx, s32 dy);
void L_MISSILE_CalculateSquareroots();

u32 L_MISSILE_InUse(void* record);
void L_MISSILE_ClearUse(void* record);

extern L_MISSILE_POOL* lpMISSILEPOOL;
