// What the game core asks of the computer players: making one for a player slot (mission
// keyword SET_AI_PLAYER), reading one from a save game and writing its block, removing
// it, the fields a mission script sets (character, building, start position, town
// defence, scripted attacks) and the military turns after the script. The core holds
// each computer player only as a C_CENTRAL pointer beside its player record
// (GLOBAL_GAME_LIVE) and never looks inside: every operation goes through these services.
//
// lpCSERVICES starts as the least form of core/standins_computer, a C_CENTRAL that is
// its save block and nothing more. The computer players implement these services and
// the program's entry (program/ostvale.cpp) installs them; tests install recorders.
#pragma once
#include <cstddef>

#include "framework/zephra-types.h"

class C_CENTRAL;

#pragma pack(push, 1)
// A computer player's behaviour, in host order; the mission keys of SET_AI_CHARACTER set
// the fields named after them.
struct C_CENTRAL_CHARACTER_STRUCT {
    u16 BuildTurns;
    u16 PersonnelTurns;
    u16 MilitaryTurns;
    u16 MaxConstructions;
    u16 Unused;
    u16 InnDivisor;
    u16 TowerDivisor;
    u16 StorehouseDivisor;
    u16 Constructors;   // CONSTRUCTORS
    u16 WorkerFactor;   // WORKER_FACTOR
    u16 Recruits;       // RECRUTS
    u32 RecruitTick;    // RECRUT_COUNT
    u8 TownDefense;     // TOWN_DEFENSE
    u8 TroopSize[4];    // TROUP_PARAM, per soldier class
    u8 TroopRows[4];
    u16 AttackFactor;   // ATTACK_FACTOR, percent
};

// A scripted attack, in host order.
struct C_MILITARY_ATTACK_STRUCT {
    u8 Type;       // 255 free; 1 once from the counter's tick; others whenever possible
    u32 Counter;   // logic tick
    u8 X;          // target 3's position
    u8 Y;
    u8 TroopAmount[4];  // groups per soldier class
    u32 TotalSoldiers;
    u8 Target;     // 0 nearest group, 1 nearest house, 2 either, 3 the position
    u16 Range;
};
#pragma pack(pop)

static_assert(sizeof(C_CENTRAL_CHARACTER_STRUCT) == 37);
static_assert(offsetof(C_CENTRAL_CHARACTER_STRUCT, Constructors) == 16);
static_assert(offsetof(C_CENTRAL_CHARACTER_STRUCT, RecruitTick) == 22);
static_assert(offsetof(C_CENTRAL_CHARACTER_STRUCT, TownDefense) == 26);
static_assert(offsetof(C_CENTRAL_CHARACTER_STRUCT, TroopRows) == 31);
static_assert(offsetof(C_CENTRAL_CHARACTER_STRUCT, AttackFactor) == 35);
static_assert(sizeof(C_MILITARY_ATTACK_STRUCT) == 18);
static_assert(offsetof(C_MILITARY_ATTACK_STRUCT, X) == 5);
static_assert(offsetof(C_MILITARY_ATTACK_STRUCT, TotalSoldiers) == 11);
static_assert(offsetof(C_MILITARY_ATTACK_STRUCT, Range) == 16);

constexpr u32 C_MILITARY_ATTACK_SLOTS = 10;
constexpr u32 C_MILITARY_MAIN_POSITIONS = 15;
constexpr u32 C_MILITARY_SUB_POSITIONS = 10;

class C_SERVICES {
public:
    virtual ~C_SERVICES() = default;

    // A new computer player of the default character; null when it cannot be had.
    virtual C_CENTRAL* Create(u8 player) = 0;
    // One read from its block of a save game; null, with the file wherever the reading
    // stopped, when the block cannot be read.
    virtual C_CENTRAL* Load(int* file) = 0;
    // 0 when the block was not written whole.
    virtual u32 Save(C_CENTRAL* computer, int* file) = 0;
    virtual void Delete(C_CENTRAL* computer) = 0;

    virtual C_CENTRAL_CHARACTER_STRUCT* GetCharacter(C_CENTRAL* computer) = 0;
    // 0 forbids building houses.
    virtual void SetBuildingAllowed(C_CENTRAL* computer, u32 allowed) = 0;
    // The centre of the construction searches and the start of the influence area.
    virtual void SetStartPosition(C_CENTRAL* computer, u8 x, u8 y) = 0;
    // A direction 0..7 and a soldier class 0..3; a position past the twentieth is ignored.
    virtual void AddTownDefensePosition(C_CENTRAL* computer, u8 x, u8 y, u8 direction, u8 soldierClass,
                                        u16 radius, u32 joinsAttacks) = 0;
    // Slot below C_MILITARY_ATTACK_SLOTS; positions below the counts above.
    virtual void SetAttack(C_CENTRAL* computer, u8 slot, const C_MILITARY_ATTACK_STRUCT& attack) = 0;
    virtual void SetAttackMainPosition(C_CENTRAL* computer, u8 main, u8 x, u8 y) = 0;
    virtual void SetAttackSubPosition(C_CENTRAL* computer, u8 main, u8 sub, u8 x, u8 y) = 0;
    // One military turn.
    virtual void WorkOnMilitary(C_CENTRAL* computer) = 0;
};

extern C_SERVICES* lpCSERVICES;
