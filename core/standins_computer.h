// Stands in for the computer players until they exist: what the world tells them.
#pragma once
#include "framework/zephra-types.h"

namespace STANDIN {

struct COMPUTER_CALLS {
    u32 HousesFinished = 0;
    u32 HousesRemoved = 0;
    u32 Orderings = 0;
    u32 MarkingResults = 0;
    u32 HousesAdjusting = 0;
    u32 Thinks = 0;  // C_CENTRAL_WorkOnAI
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
// The player's turn to think, in the tick.
void C_CENTRAL_WorkOnAI(u8 player);

}  // namespace STANDIN
