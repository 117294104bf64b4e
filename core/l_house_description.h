// The fixed description of every house type, loaded from "data/defines/houses.dat".
#pragma once
#include <cstddef>

#include "core/x_animation.h"
#include "core/x_sound_set.h"
#include "framework/zephra-types.h"

constexpr u32 L_HOUSE_TYPE_COUNT = 29;

// The house types the game treats specially; every other type is a plain producer.
enum eL_HOUSE_TYPE : u8 {
    L_HOUSE_TYPE_WEAPONSMITH = 2,
    L_HOUSE_TYPE_COALMINE = 3,
    L_HOUSE_TYPE_IRONMINE = 4,
    L_HOUSE_TYPE_GOLDMINE = 5,
    L_HOUSE_TYPE_KEEPER = 6,  // produces nothing and stays at work
    L_HOUSE_TYPE_FIELD = 8,
    L_HOUSE_TYPE_WOODCUTTER = 9,
    L_HOUSE_TYPE_ARMOURY = 10,
    L_HOUSE_TYPE_STOREHOUSE = 11,
    L_HOUSE_TYPE_STABLE = 12,
    L_HOUSE_TYPE_SCHOOL = 13,
    L_HOUSE_TYPE_QUARRY = 14,
    L_HOUSE_TYPE_PIGFARM = 16,
    L_HOUSE_TYPE_LOOKOUT_TOWER = 17,
    L_HOUSE_TYPE_WOODWORKSHOP = 19,
    L_HOUSE_TYPE_LEATHERWORKSHOP = 20,
    L_HOUSE_TYPE_BARRACKS = 21,
    L_HOUSE_TYPE_INN = 27,
    L_HOUSE_TYPE_VINEYARD = 28,
    L_HOUSE_TYPE_NONE = 255,
};

// Flags of the plan cells: cell [r][c] lies at house x + c - 5, house y + r - 5.
enum : u8 {
    L_HOUSE_PLAN_FOOTPRINT = 1,
    L_HOUSE_PLAN_LEVELLING = 2,
    L_HOUSE_PLAN_WORK = 4,
    L_HOUSE_PLAN_SURROUNDING = 8,
    L_HOUSE_PLAN_REPLACEABLE = 16,
};

constexpr u8 L_HOUSE_NO_WARE = 255;
constexpr u8 L_HOUSE_NO_INHABITANT = 255;
constexpr u16 L_HOUSE_NO_SPRITE = 0xFFFF;

#pragma pack(push, 1)
struct L_HOUSE_DESCRIPTION_STRUCT {
    u16 Sprite;                  // the finished house
    u16 StageBaseSprite;         // the picture that stage 0 uncovers
    u16 StageMaskSprite[2];      // pixel values are the steps that uncover them
    u16 InputPileSprite[4][5];   // [slot][amount 1..5]
    u16 OutputPileSprite[4][5];  // [slot][amount 1..5]; workshops: [slot][place 0..4]
    X_ANIMATION Animation[19];
    u16 ConstructionSteps[2];
    u16 ConstructionDelay;       // builder work calls between two steps
    s8 EntranceDx;               // entrance tile relative to the house position
    s8 EntranceDy;
    u8 DoorMove[2];
    u8 Plan[10][10];
    u8 ConstructionWares[2];
    s32 WarePileOffset[2][6][2];  // [stage][delivered - 1][x, y]
    u16 BuilderCount;             // flag-4 cells a builder may pick from
    u16 ArcherCount;              // flag-1 cells an archer may aim at
    u8 SiteWidth;                 // the free rectangle the computer players look for
    u8 SiteHeight;
    u8 SiteX;                     // house position inside it
    u8 SiteY;
    u16 ProductionTime;  // house cycles
    u16 PauseTime;       // house cycles
    u8 InputWare[4];
    u8 OutputWare[4];
    u8 OutputAmount;
    u16 MaxHitPoints;
    u16 SightRadius;
    u8 Inhabitant;  // unit type
    X_SOUND_SET Sounds;

    u32 GetMaxAdjusting() const;
    // From the entrance tile: the n-th levelling cell; 0 when there is none or its tile
    // is off the map or not walkable.
    u32 GetAdjustingPosition(u8& x, u8& y, u32 n) const;
    // From the entrance tile: a drawn footprint cell; x, y stay when the draw reaches none.
    void GetArcherRandomAttackPosition(u8& x, u8& y) const;
    // From the house position: a drawn work cell that is walkable and free of outdoor builders.
    u32 GetConstructingPosition(u8& x, u8& y) const;

    // The k-th cell (scan order) carrying flag; 0 when there is none.
    u32 FindPlanCell(u8 flag, u32 k, u32& row, u32& column) const;
};

struct L_HOUSE_GENERAL_DESCRIPTION_STRUCT {
    // Ten groups of three: the animal places of the pig farm (0..4) and the stable (5..9).
    X_ANIMATION Animation[30];
};
#pragma pack(pop)

static_assert(sizeof(L_HOUSE_DESCRIPTION_STRUCT) == 1688);
static_assert(offsetof(L_HOUSE_DESCRIPTION_STRUCT, StageMaskSprite) == 4);
static_assert(offsetof(L_HOUSE_DESCRIPTION_STRUCT, InputPileSprite) == 8);
static_assert(offsetof(L_HOUSE_DESCRIPTION_STRUCT, OutputPileSprite) == 48);
static_assert(offsetof(L_HOUSE_DESCRIPTION_STRUCT, Animation) == 88);
static_assert(offsetof(L_HOUSE_DESCRIPTION_STRUCT, ConstructionSteps) == 1418);
static_assert(offsetof(L_HOUSE_DESCRIPTION_STRUCT, ConstructionDelay) == 1422);
static_assert(offsetof(L_HOUSE_DESCRIPTION_STRUCT, EntranceDx) == 1424);
static_assert(offsetof(L_HOUSE_DESCRIPTION_STRUCT, DoorMove) == 1426);
static_assert(offsetof(L_HOUSE_DESCRIPTION_STRUCT, Plan) == 1428);
static_assert(offsetof(L_HOUSE_DESCRIPTION_STRUCT, ConstructionWares) == 1528);
static_assert(offsetof(L_HOUSE_DESCRIPTION_STRUCT, WarePileOffset) == 1530);
static_assert(offsetof(L_HOUSE_DESCRIPTION_STRUCT, BuilderCount) == 1626);
static_assert(offsetof(L_HOUSE_DESCRIPTION_STRUCT, ArcherCount) == 1628);
static_assert(offsetof(L_HOUSE_DESCRIPTION_STRUCT, SiteWidth) == 1630);
static_assert(offsetof(L_HOUSE_DESCRIPTION_STRUCT, ProductionTime) == 1634);
static_assert(offsetof(L_HOUSE_DESCRIPTION_STRUCT, PauseTime) == 1636);
static_assert(offsetof(L_HOUSE_DESCRIPTION_STRUCT, InputWare) == 1638);
static_assert(offsetof(L_HOUSE_DESCRIPTION_STRUCT, OutputWare) == 1642);
static_assert(offsetof(L_HOUSE_DESCRIPTION_STRUCT, OutputAmount) == 1646);
static_assert(offsetof(L_HOUSE_DESCRIPTION_STRUCT, MaxHitPoints) == 1647);
static_assert(offsetof(L_HOUSE_DESCRIPTION_STRUCT, SightRadius) == 1649);
static_assert(offsetof(L_HOUSE_DESCRIPTION_STRUCT, Inhabitant) == 1651);
static_assert(offsetof(L_HOUSE_DESCRIPTION_STRUCT, Sounds) == 1652);
static_assert(sizeof(L_HOUSE_GENERAL_DESCRIPTION_STRUCT) == 2100);

constexpr u32 L_HOUSE_DESCRIPTION_FILE_SIZE =
    sizeof(L_HOUSE_GENERAL_DESCRIPTION_STRUCT) + L_HOUSE_TYPE_COUNT * sizeof(L_HOUSE_DESCRIPTION_STRUCT);
static_assert(L_HOUSE_DESCRIPTION_FILE_SIZE == 51052);

extern L_HOUSE_GENERAL_DESCRIPTION_STRUCT L_HOUSE_GENERAL_DESCRIPTION;
extern L_HOUSE_DESCRIPTION_STRUCT L_HOUSE_DESCRIPTION[L_HOUSE_TYPE_COUNT];

// Reads the whole file into a buffer and replaces both tables only when it holds
// exactly the general block and the 29 descriptions; else 0 and the tables stay.
u32 L_HOUSE_DESCRIPTION_LOAD(int* file);
// Both tables little-endian; 0 for a null file or a short write.
u32 L_HOUSE_DESCRIPTION_SAVE(int* file);
// Back to the state before any file was read.
void L_HOUSE_DESCRIPTION_RESET();
