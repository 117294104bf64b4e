// What the game core asks of the computer players: making one for a player slot (mission
// keyword SET_AI_PLAYER), reading one from a save game and writing its block, removing
// it, the fields a mission script sets (character, building, start position, town
// defence, scripted attacks) and the military turns after the script. The core holds
// each computer player only as a C_CENTRAL pointer beside its player record
// (GLOBAL_GAME_LIVE) and never looks inside: every operation goes through these services.
//
// lpCSERVICES is null until the computer players' library installs its services (the
// program's entry, program/ostvale.cpp, does); without them no computer player is made
// and a save that holds one cannot be read. Tests install recorders.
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
    // One read for the player slot from its block of a save game; null, with the file
    // wherever the reading stopped, when the block cannot be read or is not sound.
    virtual C_CENTRAL* Load(int* file, u8 player) = 0;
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

    // One turn of thinking, in the tick.
    virtual void WorkOnAI(C_CENTRAL* computer) = 0;
    // The world's reports to a computer player.
    // An attack on the player by the enemy group at (x, y).
    virtual void AddIrration(C_CENTRAL* computer, u16 enemyGroup, u8 x, u8 y) = 0;
    // The enemy group no longer exists as such.
    virtual void CheckForLostIrration(C_CENTRAL* computer, u16 enemyGroup) = 0;
    // How the player's command 29 ended; the marking is meaningful on success only.
    virtual void SetMarkingResult(C_CENTRAL* computer, u8 type, u8 x, u8 y, u32 success, u16 marking) = 0;
    // A builder has started the player's site from its marking.
    virtual void HouseAdjusting(C_CENTRAL* computer, u16 house) = 0;
    // A house of the player was finished or placed finished at (x, y).
    virtual void HouseIsFinished(C_CENTRAL* computer, u8 x, u8 y) = 0;
    // A site or house marking of the player was destroyed or found unbuildable.
    virtual void HouseIsRemoved(C_CENTRAL* computer) = 0;
    // A finished house of the player is being destroyed, its record still intact.
    virtual void InformAboutHouseRemoving(C_CENTRAL* computer, u16 house) = 0;
    // The player raised a workshop's order of the ware by count.
    virtual void InformAboutOrdering(C_CENTRAL* computer, u8 ware, u16 count) = 0;
};

extern C_SERVICES* lpCSERVICES;
