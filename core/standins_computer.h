// Stands in for the computer players until they exist: what the world tells them, and
// the least form of the computer-player services (core/c_services.h): a C_CENTRAL that is
// its 1544-byte save block, holding what a mission script writes at the places the block
// keeps it, beside its building-allowed word; its military turns are counted.
#pragma once
#include "core/c_services.h"
#include "framework/zephra-types.h"

constexpr u32 C_CENTRAL_BLOCK_SIZE = 1544;

class C_CENTRAL {
public:
    u8 Block[C_CENTRAL_BLOCK_SIZE] = {};  // file order
    C_CENTRAL_CHARACTER_STRUCT Character = {};  // host order; goes into the block when saved
    u32 BuildingAllowed = 1;
    u32 MilitaryTurns = 0;
};

namespace STANDIN {

struct COMPUTER_CALLS {
    u32 HousesFinished = 0;
    u32 HousesRemoved = 0;
    u32 Orderings = 0;
    u32 MarkingResults = 0;
    u32 HousesAdjusting = 0;
    u32 Thinks = 0;  // C_CENTRAL_WorkOnAI
    u32 Irrations = 0;
    u16 LastIrrationGroup = 0xFFFF;
    u32 LostIrrations = 0;
    u16 LastLostGroup = 0xFFFF;
    u32 Made = 0;    // computer players made or read, not yet removed
};

extern COMPUTER_CALLS ComputerCalls;

void ResetComputer();

void C_BUILDING_HouseIsFinished(u8 player);
void C_BUILDING_HouseIsRemoved(u8 player, u8 houseType, u8 x, u8 y);
// A builder has started on the player's house site.
void C_BUILDING_HouseAdjusting(u8 player, u16 house);
// How the player's marking command ended.
void C_BUILDING_SetMarkingResult(u8 player, u8 type, u8 x, u8 y, u32 success, u16 marking);
void C_MILITARY_CheckInfluenceRegion(u8 player, u8 x, u8 y);
void C_MILITARY_InformAboutHouseRemoving(u8 player, u16 house);
void C_MILITARY_InformAboutOrdering(u8 player, u8 ware, u16 count);
// An attack on the player by the enemy group at (x, y).
void C_CENTRAL_AddIrration(u8 player, u16 group, u8 x, u8 y);
// The enemy group no longer exists as such.
void C_CENTRAL_CheckForLostIrration(u8 player, u16 group);
// The player's turn to think, in the tick.
void C_CENTRAL_WorkOnAI(u8 player);

// The least form of the computer-player services.
C_SERVICES* ComputerServices();

}  // namespace STANDIN
