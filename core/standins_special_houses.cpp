/*
 * Sets and edits the type-dependent fields of an L_HOUSE, with all state kept in the house passed
 * in. L_HOUSE_InitSpecialHouseData has to run first, because an empty queue place, guest place or
 * tower target is marked by 255 or 0xFFFF, not by zero. Ending or aborting training, or losing the
 * tower's target while producing, puts the house back into the working mode. The calls that would
 * start production or training answer 0 and change nothing.
 */
#include "core/standins_special_houses.h"

#include "core/l_house.h"

namespace STANDIN {

namespace {

constexpr u8 FREE_PLACE = 255;
constexpr u8 TRAINING_WARE = 7;

}  // namespace

void L_HOUSE_InitSpecialHouseData(L_HOUSE& house) {
    switch (house.Type) {
        case L_HOUSE_TYPE_SCHOOL:
            house.Training = 0;
            house.TrainingType = 0;
            for (u8& q : house.Queue) q = FREE_PLACE;
            break;
        case L_HOUSE_TYPE_LOOKOUT_TOWER: house.TowerTarget = 0xFFFF; break;
        case L_HOUSE_TYPE_BARRACKS:
            for (u8& a : house.Armament) a = 0;
            house.Recruits = 0;
            break;
        case L_HOUSE_TYPE_INN:
            for (u32 g = 0; g < 6; g++) {
                house.Guest[g] = 0xFFFF;
                house.GuestFood[g] = 0;
            }
            house.GuestCount = 0;
            break;
        default: break;
    }
}

u32 L_HOUSE_CheckForNewProduction(L_HOUSE&) { return 0; }

u32 L_HOUSE_StartProduction(L_HOUSE&) { return 0; }

void L_HOUSE_SchoolFinishProduction(L_HOUSE& house) {
    house.Training = 0;
    house.Mode = L_HOUSE_MODE_WORKING;
}

void L_HOUSE_SendOutNonEatingUnits(L_HOUSE&) {}

void L_HOUSE_IncrementArmament(L_HOUSE& house, u8 ware) {
    u8& a = house.Armament[ware - L_HOUSE_FIRST_WEAPON];
    // The count stops at 255, since one more would wrap the byte to 0.
    if (a < 255) a++;
}

void L_HOUSE_TargetKilled(L_HOUSE& house, u16 unit) {
    if (house.TowerTarget != unit) return;
    house.TowerTarget = 0xFFFF;
    if (house.Mode == L_HOUSE_MODE_PRODUCING) house.Mode = L_HOUSE_MODE_WORKING;
}

// Unlike a finished training, an abort gives the ware back and also restarts the animation and the
// pause time.
void L_HOUSE_SchoolAbortTraining(L_HOUSE& house) {
    house.AddResource(TRAINING_WARE);
    house.Training = 0;
    house.Mode = L_HOUSE_MODE_WORKING;
    house.AnimCounter = 0;
    house.Timer = house.Desc().PauseTime;
}

u32 L_HOUSE_CanTrainUnit(L_HOUSE&, u8) { return 0; }

u32 L_HOUSE_TrainUnit(L_HOUSE&, u8) { return 0; }

void L_HOUSE_AddJobToQueue(L_HOUSE& school, u8 unitType) {
    // The first free place takes the job; with all five taken the job is dropped and the caller is
    // not told.
    for (u8& q : school.Queue) {
        if (q != FREE_PLACE) continue;
        q = unitType;
        return;
    }
}

void L_HOUSE_RemoveJobFromQueue(L_HOUSE& school, u8 place) {
    if (place >= 5 || school.Queue[place] == FREE_PLACE) return;
    // Later jobs move up one place, so the order holds and no gap is left: removing place 1 from A
    // B C D E gives A C D E and a free last place.
    for (u32 k = place; k + 1 < 5; k++) school.Queue[k] = school.Queue[k + 1];
    school.Queue[4] = FREE_PLACE;
}

}  // namespace STANDIN
