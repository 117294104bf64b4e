// A computer player's building planner: its construction job, the house types it will
// not try again, and the upkeep of its houses and streets every 32 build turns.
#pragma once
#include <cstddef>

#include "ai/c_construction.h"
#include "core/l_house_description.h"
#include "framework/zephra-types.h"

constexpr u16 C_BUILDING_BLOCKED = 70;

#pragma pack(push, 1)
// Saved byte for byte (little-endian) at the head of the computer player's block.
struct C_BUILDING {
    u8 Player;
    u8 StartX;  // the centre of the construction searches
    u8 StartY;
    u8 Step;    // 0..31
    C_CONSTRUCTION Job;
    u16 HouseTypeBlock[L_HOUSE_TYPE_COUNT];  // not 0: never chosen again
    u32 StreetsSent;  // the job queued road markings on this build turn
    u16 RecheckHouse; // the house whose streets are re-planned next

    void Construct(u8 player);
    void Clear();
    u32 IsJobActive() const { return Job.State != C_CONSTRUCTION_IDLE; }
    // 0 while a job runs.
    u32 AddHouseToBuild(u8 houseType);
    u32 WorkOnHouseConstructions();
    void RecheckAllHouses();

    // The world's reports.
    void SetMarkingResult(u8 markingType, u8 x, u8 y, u32 success, u16 marking);
    void HouseAdjusting(u16 house);
    void HouseIsFinished();
    void HouseIsRemoved();

    void EndianConvert();
    u32 IsValid() const;
};
#pragma pack(pop)

static_assert(sizeof(C_BUILDING) == 106);
static_assert(offsetof(C_BUILDING, Job) == 4);
static_assert(offsetof(C_BUILDING, HouseTypeBlock) == 42);
static_assert(offsetof(C_BUILDING, StreetsSent) == 100);
static_assert(offsetof(C_BUILDING, RecheckHouse) == 104);
