// Stands in for the school, barracks, inn and lookout tower until they exist: each
// does the least the production cycle and the commands rely on.
#pragma once
#include "framework/zephra-types.h"

struct L_HOUSE;

namespace STANDIN {

void L_HOUSE_InitSpecialHouseData(L_HOUSE& house);
u32 L_HOUSE_CheckForNewProduction(L_HOUSE& house);
// 1 when the house went on to produce.
u32 L_HOUSE_StartProduction(L_HOUSE& house);
void L_HOUSE_SchoolFinishProduction(L_HOUSE& house);
void L_HOUSE_SendOutNonEatingUnits(L_HOUSE& house);
void L_HOUSE_IncrementArmament(L_HOUSE& house, u8 ware);
void L_HOUSE_TargetKilled(L_HOUSE& house, u16 unit);
void L_HOUSE_SchoolAbortTraining(L_HOUSE& house);
// The training commands.
u32 L_HOUSE_CanTrainUnit(L_HOUSE& barracks, u8 soldierType);
u32 L_HOUSE_TrainUnit(L_HOUSE& barracks, u8 soldierType);
void L_HOUSE_AddJobToQueue(L_HOUSE& school, u8 unitType);
void L_HOUSE_RemoveJobFromQueue(L_HOUSE& school, u8 place);

}  // namespace STANDIN
