// The players' construction markings, behind lpMARKINGPOOL: roads, houses, fields and
// vineyards planned on the map, which idle builders take and turn into work.
#pragma once
#include <cstddef>

#include "core/l_mappos.h"
#include "core/l_pool.h"
#include "framework/zephra-types.h"

constexpr u16 L_MARKING_NONE = 0xFFFF;
constexpr u8 L_MARKING_FREE = 255;
// Flags bit: a builder has taken the marking.
constexpr u8 L_MARKING_TAKEN = 1;

#pragma pack(push, 1)
struct L_MARKING {
    u8 Player;  // 255 a free slot
    u8 x;
    u8 y;       // a house marking lies on the house's entrance tile
    u8 Type;    // eL_MAPPOS_MARKING_TYPE
    u8 Flags;
    u8 HouseType;
};
#pragma pack(pop)

static_assert(sizeof(L_MARKING) == 6);
static_assert(offsetof(L_MARKING, Type) == 3);
static_assert(offsetof(L_MARKING, HouseType) == 5);

class L_MARKING_POOL : public L_POOL {
public:
    static constexpr u32 GameCapacity = 800;
    static constexpr u32 Players = 8;

    u32 Markings[Players] = {};
    u32 HouseMarkings[Players] = {};

    void Construct(u32 capacity);
    void Destruct();
    // Zeroes the counts.
    void Clear();

    // A bad index is reported and gets a zeroed scratch record.
    L_MARKING* GetPtr(u16 n) { return (L_MARKING*)L_POOL::GetPtr(n); }

    // Whether the player may place a marking of the type at (x, y); type 0 asks whether
    // the player may erase there. For a house, grid (when given) receives the plan's
    // per-cell results, so that a preview shows the answer a click gets.
    u32 CanMark(u8 player, u8 type, u8 x, u8 y, u8 houseType, u8* grid = nullptr);
    // The new marking's index; 0xFFFF when CanMark refuses, the pool is full, or the
    // type is not 1..4 (and, for a house, the house type above 28).
    u16 AddMarking(u8 player, u8 x, u8 y, u8 type, u8 houseType);
    // Removes marking n and its tile state; n := 0xFFFF.
    void RemoveMarking(u16& n);
    // The player's erase at (x, y): the demolish panel for the local player's own house,
    // else the player's marking lying exactly there.
    void RemoveMarking(u8 player, u8 x, u8 y);
    // The nearest free marking of the player, the lower index among equals; 0xFFFF
    // none. Leaves the shared walker on (x, y).
    u16 SearchNextMarking(u8 player, u8 x, u8 y);
    // The builder who took marking n goes idle.
    void InformConstructor(u8 player, u16 n);
    // Sets (or clears) the player's house marking on the footprint of a house of the type
    // whose entrance is (x, y).
    void SetHouseMarkings(u8 x, u8 y, u8 houseType, u8 player, u32 set);

    // The eight marking counts and the eight house-marking counts, u32 little-endian,
    // then the pool block.
    u32 Save(int* file);
    // A block of another size or capacity, with a marking of a bad player, type, flag,
    // place or house type, or with counts that do not match the markings, gives 0 and
    // leaves the pool as it was.
    u32 Load(int* file);
};

u32 L_MARKING_InUse(void* record);
void L_MARKING_ClearUse(void* record);

extern L_MARKING_POOL* lpMARKINGPOOL;
