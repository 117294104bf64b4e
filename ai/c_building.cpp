/*
 * Moves one construction job along per call and turns its outcome into an idle job or a blocked
 * house type. The same call drives a 32-step cycle: step 15 looks over the player's houses, step
 * 30 re-plans the streets of one house. Reports about markings and houses are passed to the job
 * while it is active and dropped otherwise.
 */
#include "ai/c_building.h"

#include "ai/c_connection.h"
#include "core/l_command_pool.h"
#include "core/l_house.h"
#include "core/l_house_pool.h"
#include "core/l_mappos.h"
#include "framework/zephra-endian.h"

namespace {
constexpr u8 STEPS = 32;
constexpr u8 HOUSE_RECHECK_STEP = 15;
constexpr u8 STREET_RECHECK_STEP = 30;
}  // namespace

void C_BUILDING::Construct(u8 player) {
    Clear();
    Player = player;
}

// StartX and StartY survive, so a start position set earlier still serves the next job.
void C_BUILDING::Clear() {
    Step = 0;
    RecheckHouse = 0;
    Job.State = C_CONSTRUCTION_IDLE;
    for (u32 t = 0; t < L_HOUSE_TYPE_COUNT; t++) HouseTypeBlock[t] = 0;
}

u32 C_BUILDING::AddHouseToBuild(u8 houseType) {
    if (IsJobActive()) return 0;
    Job.InitNew(Player, houseType, StartX, StartY);
    return 1;
}

u32 C_BUILDING::WorkOnHouseConstructions() {
    Step = (u8)((Step + 1) % STEPS);
    StreetsSent = 0;
    if (IsJobActive()) {
        switch (Job.WorkOnConstruction()) {
            case C_CONSTRUCTION_RESULT_DONE:
                Job.State = C_CONSTRUCTION_IDLE;
                break;
            case C_CONSTRUCTION_RESULT_STREETS:
                StreetsSent = 1;
                break;
            case C_CONSTRUCTION_RESULT_FAILED:
                // ChooseHouse skips a type with a non-zero entry. The bound keeps an odd HouseType
                // from writing past the array.
                if (Job.HouseType < L_HOUSE_TYPE_COUNT) HouseTypeBlock[Job.HouseType] = C_BUILDING_BLOCKED;
                Job.State = C_CONSTRUCTION_IDLE;
                break;
            default:
                break;
        }
    }
    if (Step == HOUSE_RECHECK_STEP) RecheckAllHouses();
    // Left out on a turn when the job queued road markings, so two street plans do not meet in one
    // turn.
    if (Step == STREET_RECHECK_STEP && !StreetsSent) C_CONNECT_RecheckConnections(Player, RecheckHouse);
    return 1;
}

void C_BUILDING::RecheckAllHouses() {
    if (!lpHOUSEPOOL->Used) return;
    for (u32 i = 0; i <= lpHOUSEPOOL->HighestUsed; i++) {
        const L_HOUSE* h = (const L_HOUSE*)lpHOUSEPOOL->GetElementPtr(i);
        if (!lpHOUSEPOOL->InUse((void*)h) || h->Owner != Player || !h->IsFinished()) continue;
        // The command is a toggle: sending it with the flag already set would turn repair off
        // again.
        if (!h->RepairFlag) lpCOMMANDPOOL->AddNewCommand(h->Owner, L_COMMAND_TOGGLE_REPAIR, i, 0, 0, 0);
        if (h->Type == L_HOUSE_TYPE_STOREHOUSE || h->Mode != L_HOUSE_MODE_NO_RESOURCE) continue;
        bool stock = false;
        for (u32 slot = 0; slot < 4; slot++)
            if (h->Desc().OutputWare[slot] != L_HOUSE_NO_WARE && h->OutputStock[slot]) stock = true;
        // A finished house without resources goes once its four output slots are empty;
        // storehouses were skipped above.
        if (!stock) lpCOMMANDPOOL->AddNewCommand(Player, L_COMMAND_DESTROY_HOUSE, i, 0, 0, 0);
    }
}

void C_BUILDING::SetMarkingResult(u8 markingType, u8, u8, u32 success, u16 marking) {
    if (!IsJobActive()) return;
    // A refused road is not counted, so the job later finds fewer confirmed than planned. A house
    // result is passed on either way, since a refusal sends the job to its next area.
    if (markingType == L_MAPPOS_MARKING_ROAD && success) Job.IncrementStreetMarkings();
    if (markingType == L_MAPPOS_MARKING_HOUSE) Job.SetHouseMarkingResult(success, marking);
}

void C_BUILDING::HouseAdjusting(u16 house) {
    if (IsJobActive()) Job.Adjusting(house);
}

void C_BUILDING::HouseIsFinished() {
    if (IsJobActive()) Job.Acknowledge();
}

void C_BUILDING::HouseIsRemoved() {
    // Begins the same house type again around the same centre, with the area and both ids reset.
    if (IsJobActive()) Job.InitNew(Player, Job.HouseType, Job.CenterX, Job.CenterY);
}

void C_BUILDING::EndianConvert() {
    Job.EndianConvert();
    for (u32 t = 0; t < L_HOUSE_TYPE_COUNT; t++) ZephraEndian::ConvertWordLSB(&HouseTypeBlock[t]);
    ZephraEndian::ConvertLongLSB(&StreetsSent);
    ZephraEndian::ConvertWordLSB(&RecheckHouse);
}

u32 C_BUILDING::IsValid() const { return Job.IsValid() && RecheckHouse < L_HOUSE_POOL::GameCapacity && Step < STEPS; }
