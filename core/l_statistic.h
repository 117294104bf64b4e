// Per player: the finished houses and the construction sites of every house type, the
// units of every unit type, and which house types are released, which unit types are
// available and which house types the mission blocks.
#pragma once
#include <cstddef>

#include "framework/zephra-types.h"

constexpr u32 L_STATISTIC_HOUSE_TYPES = 29;
constexpr u32 L_STATISTIC_UNIT_TYPES = 35;

#pragma pack(push, 1)
struct L_STATISTIC_STRUCT {
    u16 Houses[L_STATISTIC_HOUSE_TYPES];
    u16 Constructions[L_STATISTIC_HOUSE_TYPES];
    u16 TotalHouses;
    u16 TotalConstructions;
    u16 Units[L_STATISTIC_UNIT_TYPES];
    u16 TotalUnits;
    u8 Released[L_STATISTIC_HOUSE_TYPES];   // offered in the build menu
    u8 Available[L_STATISTIC_UNIT_TYPES];   // shown in the statistics panel
    u8 Blocked[L_STATISTIC_HOUSE_TYPES];    // never released by a finished house
};
#pragma pack(pop)

static_assert(sizeof(L_STATISTIC_STRUCT) == 285);
static_assert(offsetof(L_STATISTIC_STRUCT, Constructions) == 58);
static_assert(offsetof(L_STATISTIC_STRUCT, TotalHouses) == 116);
static_assert(offsetof(L_STATISTIC_STRUCT, Units) == 120);
static_assert(offsetof(L_STATISTIC_STRUCT, TotalUnits) == 190);
static_assert(offsetof(L_STATISTIC_STRUCT, Released) == 192);
static_assert(offsetof(L_STATISTIC_STRUCT, Available) == 221);
static_assert(offsetof(L_STATISTIC_STRUCT, Blocked) == 256);

// For each house type, the house type whose finishing releases it; 255 none.
extern const u8 L_HOUSE_HOUSE_NECESSITY[L_STATISTIC_HOUSE_TYPES];
// For each unit type, up to three house types of which one finished house makes it available.
extern const u8 L_UNIT_HOUSE_NECESSITY[L_STATISTIC_UNIT_TYPES][3];

// A player slot, house type or unit type out of range, and a count that would go below
// 0, are broken invariants: reported, and nothing changes.
class L_STATISTIC {
public:
    static constexpr u8 Players = 8;

    u8 Count = 0;
    L_STATISTIC_STRUCT* Records = nullptr;

    void Construct(u8 count);
    void Destruct();
    void Clear();
    void ClearStatistic();

    void AddHouse(u8 player, u8 houseType);
    void RemoveHouse(u8 player, u8 houseType);
    void AddConstruction(u8 player, u8 houseType);
    void RemoveConstruction(u8 player, u8 houseType);
    void AddUnit(u8 player, u8 unitType);
    void RemoveUnit(u8 player, u8 unitType);
    void UpdateHouseFlags(u8 player, u8 houseType);
    void UpdateUnitFlags(u8 player);

    // The finished houses of a type; 0 for a bad player or type.
    u16 GetHouses(u8 player, u8 houseType) const;
    // The mission's flags: everything released and available, one house type released, one blocked.
    void ReleaseAll(u8 player);
    void ReleaseHouse(u8 player, u8 houseType);
    void BlockHouse(u8 player, u8 houseType);

    // The count byte, then every record as EndianConvert_L_STATISTIC_STRUCT stores it;
    // 0 for a null file or a short write.
    u32 WriteToFile(int* file);
    u32 Save(int* file) { return WriteToFile(file); }
    // A block of another count than 8, or a short one, gives 0 and changes nothing.
    u32 Load(int* file);

private:
    // The player's record, or null (reported) for a bad slot.
    L_STATISTIC_STRUCT* Record(u8 player, const char* what);
};

extern L_STATISTIC* lpSTATISTIC;
