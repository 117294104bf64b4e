// Stands in for the players' statistics until they exist: counts of units, houses and
// constructions per player, and what a mission releases and blocks.
#pragma once
#include "core/standins_pool.h"
#include "framework/zephra-types.h"

namespace STANDIN {

struct STATISTIC_CALLS {
    s32 Units[8] = {};
    u32 Constructions[8] = {};
    u32 Houses[8] = {};
    u32 HousesOfType[8][29] = {};

    template <typename F>
    void Fields(F&& f) {
        f(Units), f(Constructions), f(Houses), f(HousesOfType);
    }
};

struct RELEASE_CALLS {
    u32 AllReleased = 0;
    u32 Released = 0;
    u32 Blocked = 0;
};

extern STATISTIC_CALLS StatisticCalls;
extern RELEASE_CALLS ReleaseCalls;

void ResetStatistics();

void L_STATISTIC_AddUnit(u8 player, u8 type);
void L_STATISTIC_RemoveUnit(u8 player, u8 type);
void L_STATISTIC_AddConstruction(u8 player, u8 type);
void L_STATISTIC_RemoveConstruction(u8 player, u8 type);
void L_STATISTIC_AddHouse(u8 player, u8 type);
void L_STATISTIC_RemoveHouse(u8 player, u8 type);
u32 L_STATISTIC_GetHouses(u8 player, u8 type);
// Word `index` of the player's statistics record as the goals read it: the finished houses
// of each type (0..28), all finished houses (58), all constructions (59), all units (95);
// the words the table above does not keep are 0.
u16 L_STATISTIC_GetWord(u8 player, u32 index);
// Every house type released and every unit type available to the player.
void L_STATISTIC_ReleaseAllHouses(u8 player);
void L_STATISTIC_ReleaseHouse(u8 player, u8 type);
void L_STATISTIC_BlockHouse(u8 player, u8 type);

}  // namespace STANDIN

// The world's statistics, created, saved and deleted with the world; the counts the
// stand-ins above keep are in STANDIN::StatisticCalls, which every world resets and
// which the statistics save and load.
class L_STATISTIC : public STANDIN::POOL {
public:
    static constexpr u32 Players = 8;
    u32 Save(int* file);
    u32 Load(int* file);
};

extern L_STATISTIC* lpSTATISTIC;
