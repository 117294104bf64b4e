/*
 * Gives the unit behaviour calls bodies that leave units and houses unchanged, with both queries
 * answering 0 for whatever unit is passed.
 */
#include "core/standins_unit_behaviour.h"

#include "core/l_unit_pool.h"

namespace STANDIN {

void L_UNIT_WorkOnOrder(u16, u16) {}

u32 L_UNIT_CheckForDirectOrdering(u16) { return 0; }

u32 L_UNIT_TryToSendToOrderer(u16) { return 0; }

void L_UNIT_POOL_StartConstructor(u16) {}
void L_UNIT_POOL_WorkOnConstructor(u16) {}
void L_UNIT_POOL_DirectConstruct(u16, u16) {}
void L_UNIT_POOL_FinishOutdoorJob(u16) {}
void L_UNIT_POOL_WorkOnWorkingUnit(u16) {}

}  // namespace STANDIN
