/*
 * Keeps per-player counters in StatisticCalls and mission counters in ReleaseCalls. Adding and
 * removing calls change the counters as game events happen, and the two getters read them back.
 * L_STATISTIC saves and loads StatisticCalls as a table of one record, while ReleaseCalls stays
 * out of the save and is cleared only by ResetStatistics.
 */
#include "core/standins_statistics.h"

L_STATISTIC* lpSTATISTIC = nullptr;

namespace {

// Counts only: any value loads.
bool ValidStatistics(const STANDIN::STATISTIC_CALLS&) { return true; }

}  // namespace

u32 L_STATISTIC::Save(int* file) { return STANDIN::SaveRecords(file, &STANDIN::StatisticCalls, 1); }

u32 L_STATISTIC::Load(int* file) { return STANDIN::LoadRecords(file, &STANDIN::StatisticCalls, 1, ValidStatistics); }

namespace STANDIN {

STATISTIC_CALLS StatisticCalls;
RELEASE_CALLS ReleaseCalls;

namespace {

// Must equal the second dimension of HousesOfType, as it guards each index into it.
constexpr u8 HOUSE_TYPES = 29;

}  // namespace

void ResetStatistics() {
    StatisticCalls = STATISTIC_CALLS();
    ReleaseCalls = RELEASE_CALLS();
}

// The mask wraps the player into 0..7, so 9 counts for player 1; the house and construction
// counters ignore such a player instead.
void L_STATISTIC_AddUnit(u8 player, u8) { StatisticCalls.Units[player & 7]++; }

void L_STATISTIC_RemoveUnit(u8 player, u8) { StatisticCalls.Units[player & 7]--; }

void L_STATISTIC_AddConstruction(u8 player, u8) {
    if (player < 8) StatisticCalls.Constructions[player]++;
}

void L_STATISTIC_RemoveConstruction(u8 player, u8) {
    if (player < 8) StatisticCalls.Constructions[player]--;
}

void L_STATISTIC_AddHouse(u8 player, u8 type) {
    if (player >= 8) return;
    StatisticCalls.Houses[player]++;
    // A type of 29 or more still counts in the player's total but in no type, so the total can
    // exceed the sum over the types.
    if (type < HOUSE_TYPES) StatisticCalls.HousesOfType[player][type]++;
}

void L_STATISTIC_RemoveHouse(u8 player, u8 type) {
    if (player >= 8) return;
    StatisticCalls.Houses[player]--;
    if (type < HOUSE_TYPES) StatisticCalls.HousesOfType[player][type]--;
}

u32 L_STATISTIC_GetHouses(u8 player, u8 type) {
    return player < 8 && type < HOUSE_TYPES ? StatisticCalls.HousesOfType[player][type] : 0;
}

// Counts are cut to their low 16 bits: 65537 houses read as 1, and a unit count of -1 reads as
// 65535.
u16 L_STATISTIC_GetWord(u8 player, u32 index) {
    if (player >= 8) return 0;
    if (index < HOUSE_TYPES) return (u16)StatisticCalls.HousesOfType[player][index];
    switch (index) {
        case 58: return (u16)StatisticCalls.Houses[player];
        case 59: return (u16)StatisticCalls.Constructions[player];
        case 95: return (u16)StatisticCalls.Units[player];
        default: return 0;
    }
}

void L_STATISTIC_ReleaseAllHouses(u8) { ReleaseCalls.AllReleased++; }

void L_STATISTIC_ReleaseHouse(u8, u8) { ReleaseCalls.Released++; }

void L_STATISTIC_BlockHouse(u8, u8) { ReleaseCalls.Blocked++; }

}  // namespace STANDIN
