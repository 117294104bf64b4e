// One computer opponent: its character, the pace of its planners, the choice of the
// next house type, and its block of a save game.
#pragma once
#include "core/c_services.h"
#include "framework/zephra-types.h"

class C_ECONOMY;
class C_MILITARY;
class C_PERSONNEL;
struct C_BUILDING;

constexpr u32 C_CENTRAL_BLOCK_SIZE = 1544;
constexpr u32 C_CENTRAL_FIRST_HOUSES = 16;
constexpr u32 C_CENTRAL_NECESSARY_HOUSES = 7;
constexpr u32 C_CENTRAL_WARES = 27;

extern const C_CENTRAL_CHARACTER_STRUCT C_CENTRAL_DEFAULT_CHARACTER;
extern const u8 C_CENTRAL_FIRST_HOUSE_SEQUENCE[C_CENTRAL_FIRST_HOUSES];
// Ware type to the house type that produces it, 255 none.
extern const u8 C_CENTRAL_HOUSE_WARE_SUPPLEMENT[C_CENTRAL_WARES];
extern const u8 C_CENTRAL_NECESSARY_HOUSE_SEQUENCE[C_CENTRAL_NECESSARY_HOUSES];

class C_CENTRAL {
public:
    u8 Player = 0;
    C_CENTRAL_CHARACTER_STRUCT Character = {};
    u8 FirstHouseIndex = 0;  // the next entry of the first houses to try
    u32 JobTurns = 0;        // build turns while a job runs; decides nothing
    u16 BuildCountdown = 0;
    u16 PersonnelCountdown = 0;
    u16 MilitaryCountdown = 0;
    u32 BuildingAllowed = 1;  // not saved
    C_BUILDING* Building = nullptr;
    C_ECONOMY* Economy = nullptr;
    C_PERSONNEL* Personnel = nullptr;
    C_MILITARY* Military = nullptr;

    C_CENTRAL() = default;
    // Reads the player's block of a save game; Loaded tells whether it was whole and sound.
    C_CENTRAL(int* file, u8 player);
    ~C_CENTRAL() { Destruct(); }
    C_CENTRAL(const C_CENTRAL&) = delete;
    C_CENTRAL& operator=(const C_CENTRAL&) = delete;

    void Construct(u8 player);
    void Destruct();
    void Clear();
    void WorkOnAI();
    // The house type the rules choose now, or 255.
    u8 ChooseHouse();
    void AddIrration(u16 enemyGroup, u8 x, u8 y);
    void CheckForLostIrration(u16 enemyGroup);
    // 1 when the whole block was written.
    u32 Save(int* file);
    u32 Loaded = 0;

private:
    // The block's planners and own fields for the slot; 0, with nothing made, for a bad one.
    u32 Load(const u8* block, u8 player);
    void MakePlanners();
};
