// Stands in for the construction markings until their pool exists: a small table the
// builders read back.
#pragma once
#include "core/standins_pool.h"
#include "framework/zephra-types.h"

namespace STANDIN {

constexpr u32 MARKING_CAPACITY = 800;

struct MARKING {
    u8 Used = 0;
    u8 X = 0;
    u8 Y = 0;
    u8 Type = 0;  // 2 house marking
    u8 Owner = 0;
    u8 Flags = 0;  // bit 0 taken
    u8 HouseType = 0;

    template <typename F>
    void Fields(F&& f) {
        f(Used), f(X), f(Y), f(Type), f(Owner), f(Flags), f(HouseType);
    }
};

extern MARKING MARKINGS[MARKING_CAPACITY];

void ResetMarkings();
// The new marking's index, or 0xFFFF when the table is full.
u16 AddMarking(u8 type, u8 owner, u8 x, u8 y);

u16 L_MARKING_POOL_SearchNextMarking(u8 player, u8 x, u8 y);
MARKING& L_MARKING_POOL_GetPtr(u16 marking);
void L_MARKING_POOL_RemoveMarking(u16 marking);
// The marking commands: whether the player may mark there, the new marking's index
// (0xFFFF none), and the removal of the player's marking at a place.
u32 L_MARKING_POOL_CanMark(u8 player, u8 type, u8 x, u8 y, u8 houseType);
u16 L_MARKING_POOL_AddMarking(u8 player, u8 x, u8 y, u8 type, u8 houseType);
void L_MARKING_POOL_RemoveMarking(u8 player, u8 x, u8 y);
void L_MARKING_POOL_SetHouseMarkings(u8 x, u8 y, u8 type, u8 owner, u32 on);

}  // namespace STANDIN

// The world's marking pool, created, saved and deleted with the world; the markings the
// stand-ins above read back are in STANDIN::MARKINGS, which every world resets and
// which the pool saves and loads.
class L_MARKING_POOL : public STANDIN::POOL {
public:
    static constexpr u32 GameCapacity = STANDIN::MARKING_CAPACITY;
    u32 Save(int* file);
    u32 Load(int* file);
};

extern L_MARKING_POOL* lpMARKINGPOOL;
