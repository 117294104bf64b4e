// Stands in for the unit behaviours that are not in the program yet: serf deliveries,
// builders and outdoor workers.
#pragma once
#include "framework/zephra-types.h"

namespace STANDIN {

// Serf deliveries.
void L_UNIT_WorkOnOrder(u16 unit, u16 house);
u32 L_UNIT_CheckForDirectOrdering(u16 unit);
u32 L_UNIT_TryToSendToOrderer(u16 unit);

// Builders and outdoor workers.
void L_UNIT_POOL_StartConstructor(u16 unit);
void L_UNIT_POOL_WorkOnConstructor(u16 unit);
void L_UNIT_POOL_DirectConstruct(u16 unit, u16 house);
void L_UNIT_POOL_FinishOutdoorJob(u16 unit);
void L_UNIT_POOL_WorkOnWorkingUnit(u16 unit);

}  // namespace STANDIN
