// Stands in for the unit behaviours that are not in the program yet: walkers that meet,
// fighting units and animals.
#pragma once
#include "framework/zephra-types.h"

namespace STANDIN {

// Walkers that meet: walk sub-states 1, 2, 3 and 5, and chasing an idle unit aside.
void L_UNIT_POOL_WorkOnBlockedUnit(u16 unit);
void L_UNIT_POOL_WorkOnAvoiding(u16 unit);
void L_UNIT_POOL_WorkOnGoingAround(u16 unit);
void L_UNIT_POOL_WorkOnGoingBeside(u16 unit);
u32 L_UNIT_POOL_ChaseAway(u16 unit);

// Fighting units and animals.
void L_UNIT_POOL_WorkOnHouseAttackingUnit(u16 unit);
void L_UNIT_POOL_WorkOnBerserkingUnit(u16 unit);
void L_UNIT_POOL_WorkOnAttackingUnit(u16 unit);
void L_UNIT_POOL_WorkOnAnimal(u16 unit);

}  // namespace STANDIN
