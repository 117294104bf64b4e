#include "core/standins_computer.h"

namespace STANDIN {

COMPUTER_CALLS ComputerCalls;

void ResetComputer() { ComputerCalls = COMPUTER_CALLS(); }

void C_BUILDING_HouseIsFinished(u8) { ComputerCalls.HousesFinished++; }

void C_BUILDING_HouseIsRemoved(u8, u8, u8, u8) { ComputerCalls.HousesRemoved++; }

void C_BUILDING_HouseAdjusting(u8, u16) { ComputerCalls.HousesAdjusting++; }

void C_BUILDING_SetMarkingResult(u8, u8, u8, u8, u32, u16) { ComputerCalls.MarkingResults++; }

void C_MILITARY_CheckInfluenceRegion(u8, u8, u8) {}

void C_MILITARY_InformAboutHouseRemoving(u8, u16) {}

void C_MILITARY_InformAboutOrdering(u8, u8, u16) { ComputerCalls.Orderings++; }

void C_CENTRAL_WorkOnAI(u8) { ComputerCalls.Thinks++; }

}  // namespace STANDIN
