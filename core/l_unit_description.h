// The fixed description of every unit type and the animations of the wares that
// serfs carry, loaded from "data/defines/unit.dat" whenever a world is created.
#pragma once
#include <cstddef>

#include "core/x_animation.h"
#include "core/x_sound_set.h"
#include "framework/zephra-types.h"

// 0..13 citizens (0 serf, 9 builder, 13 recruit), 14..23 soldiers, 24..34 animals.
constexpr u32 L_UNIT_TYPE_COUNT = 35;
constexpr u8 L_UNIT_TYPE_FIRST_SOLDIER = 14;
constexpr u8 L_UNIT_TYPE_FIRST_ANIMAL = 24;
constexpr u32 L_UNIT_ANIMATION_ROWS = 14;
constexpr u32 L_UNIT_DIRECTIONS = 8;
constexpr u32 L_UNIT_CARRIED_WARES = 27;
constexpr u32 L_UNIT_SINUS_ENTRIES = 64;

#pragma pack(push, 1)

struct L_UNIT_GENERAL_DESCRIPTION_STRUCT {
    // [ware][direction]: the ware drawn over a walking serf that carries it.
    X_ANIMATION CarriedWare[L_UNIT_CARRIED_WARES][L_UNIT_DIRECTIONS];
};

struct L_UNIT_DESCRIPTION_STRUCT {
    u16 MaxHitPoints;
    u16 Attack;              // hit chance numerator of blows and missiles
    u16 AttackBonusMounted;  // added against soldier class 3
    u16 Reserved;
    u16 Defence;             // hit chance divisor of the defender
    u16 StepPerTick;         // distance units per tick; a step between tiles is 256
    u16 ExtraStep;           // added while storming at a run
    u16 SightRadius;
    // Animals: 1 water (terrain kind 5), 2 land (kinds 0, 2, 3), 3 terrain kind 1,
    // anything else never moves.
    u8 AnimalKind;
    u8 BlowFrame;            // frame of the attack cycle at which a blow or shot lands
    u32 CarryOverlay;        // non-zero: the carry animation is drawn over the walking unit
    // [row][direction]. Rows the rules use: 0 last storm step, 1 attack (direction 0
    // gives the attack cycle) and house building, 2 storming at a run, 3 dying,
    // 4 and 5 outdoor work, 8..12 carrying.
    X_ANIMATION Animation[L_UNIT_ANIMATION_ROWS][L_UNIT_DIRECTIONS];
    X_SOUND_SET FrameSounds;
};

#pragma pack(pop)

static_assert(sizeof(L_UNIT_GENERAL_DESCRIPTION_STRUCT) == 15120);
static_assert(sizeof(L_UNIT_DESCRIPTION_STRUCT) == 7898);
static_assert(offsetof(L_UNIT_DESCRIPTION_STRUCT, Defence) == 8);
static_assert(offsetof(L_UNIT_DESCRIPTION_STRUCT, SightRadius) == 14);
static_assert(offsetof(L_UNIT_DESCRIPTION_STRUCT, AnimalKind) == 16);
static_assert(offsetof(L_UNIT_DESCRIPTION_STRUCT, BlowFrame) == 17);
static_assert(offsetof(L_UNIT_DESCRIPTION_STRUCT, CarryOverlay) == 18);
static_assert(offsetof(L_UNIT_DESCRIPTION_STRUCT, Animation) == 22);
static_assert(offsetof(L_UNIT_DESCRIPTION_STRUCT, FrameSounds) == 7862);

// The size of "data/defines/unit.dat": the general block, then the 35 types in order.
constexpr u32 L_UNIT_DESCRIPTION_FILE_SIZE =
    sizeof(L_UNIT_GENERAL_DESCRIPTION_STRUCT) + L_UNIT_TYPE_COUNT * sizeof(L_UNIT_DESCRIPTION_STRUCT);
static_assert(L_UNIT_DESCRIPTION_FILE_SIZE == 291550);

extern L_UNIT_GENERAL_DESCRIPTION_STRUCT L_UNIT_GENERAL_DESCRIPTION;
extern L_UNIT_DESCRIPTION_STRUCT L_UNIT_DESCRIPTION[L_UNIT_TYPE_COUNT];
// Sideways offset in pixels of a unit exchanging places, by remaining step / 4.
extern u16 L_UNIT_GENERAL_MOVEMENT_SINUS_TABLE[L_UNIT_SINUS_ENTRIES];

// Reads the whole file from the open handle. Every value that the rules divide by,
// count down or index with is checked first: frame counts 1..30, defence at least 1,
// step per tick at least 2 (a diagonal step takes two thirds), the blow frame inside
// the attack cycle. A short, long or bad file gives 0 and leaves the tables as they were.
u32 L_UNIT_DESCRIPTION_LOAD(int* file);
// Writes the tables in the file's order and byte order; 0 when a write failed.
u32 L_UNIT_DESCRIPTION_SAVE(int* file);
void L_UNIT_GENERAL_CREATE_SINUS_TABLE();
