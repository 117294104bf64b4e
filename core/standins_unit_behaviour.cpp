#include "core/standins_unit_behaviour.h"

#include "core/l_unit_pool.h"

namespace STANDIN {

void L_UNIT_POOL_WorkOnBlockedUnit(u16 unit) {
    // Waits, then makes the step it was refused when the tile has become free.
    L_UNIT* u = lpUNITPOOL->GetPtr(unit);
    if (u->Walk.Wait > 0) {
        u->Walk.Wait--;
        return;
    }
    if (lpUNITPOOL->MoveUnitToDir(unit, u->Direction)) {
        u->Walk.State = L_UNIT_WALK_GOING;
        u->WorkOnMoving();
    } else {
        u->Walk.Wait = 5;
    }
}

void L_UNIT_POOL_WorkOnAvoiding(u16) {}
void L_UNIT_POOL_WorkOnGoingAround(u16) {}
void L_UNIT_POOL_WorkOnGoingBeside(u16) {}

u32 L_UNIT_POOL_ChaseAway(u16) { return 0; }

void L_UNIT_POOL_WorkOnHouseAttackingUnit(u16) {}
void L_UNIT_POOL_WorkOnBerserkingUnit(u16) {}
void L_UNIT_POOL_WorkOnAttackingUnit(u16) {}
void L_UNIT_POOL_WorkOnAnimal(u16) {}

}  // namespace STANDIN
