// A computer player's one construction job: a site found around the player's start (or
// in its nearest resource region for mines and the quarry), the house marking, the
// streets from the new door, the fields of a field or vineyard house, and the wait
// until the house is finished.
#pragma once
#include <cstddef>

#include "core/l_mapcheck.h"
#include "core/sys_rect.h"
#include "framework/zephra-types.h"

struct L_MAPPOS;

enum : u32 {
    C_CONSTRUCTION_SEARCH = 0,
    C_CONSTRUCTION_WAIT_MARKING = 1,
    C_CONSTRUCTION_STREETS = 3,
    C_CONSTRUCTION_CHECK_STREETS = 4,
    C_CONSTRUCTION_FIELDS = 5,
    C_CONSTRUCTION_WAIT_HOUSE = 6,
    C_CONSTRUCTION_DONE = 7,
    C_CONSTRUCTION_FAILED = 8,
    C_CONSTRUCTION_IDLE = 255,
};

// What WorkOnConstruction tells the building planner.
enum : u32 {
    C_CONSTRUCTION_GO_ON = 0,
    C_CONSTRUCTION_RESULT_DONE = 1,
    C_CONSTRUCTION_RESULT_STREETS = 4,
    C_CONSTRUCTION_RESULT_FAILED = 5,
    C_CONSTRUCTION_RESULT_QUEUE_FULL = 6,
};

constexpr u32 C_CONSTRUCTION_AREAS = 76;
constexpr u32 C_CONSTRUCTION_CANDIDATES = 15;
extern const s32 C_CONSTRUCTION_AREA_FACTORS[C_CONSTRUCTION_AREAS][2];

typedef u32 (*C_CONSTRUCTION_TILE_TEST)(L_MAPPOS* tile);
// The player whose tiles the tests judge, and the two tests of the search in hand.
extern u8 C_CONSTRUCTION_Player;
extern C_CONSTRUCTION_TILE_TEST C_CONSTRUCTION_SEARCH_FUNCTION_PTR;
extern C_CONSTRUCTION_TILE_TEST C_CONSTRUCTION_SEARCH_ADDITIONAL_FUNCTION_PTR;

u32 C_CONSTRUCTION_CanBuildNormal(L_MAPPOS* tile);
u32 C_CONSTRUCTION_CanBuildCoalMine(L_MAPPOS* tile);
u32 C_CONSTRUCTION_CanBuildIronMine(L_MAPPOS* tile);
u32 C_CONSTRUCTION_CanBuildGoldMine(L_MAPPOS* tile);
u32 C_CONSTRUCTION_AdditionalCanBuildNormal(L_MAPPOS* tile);
u32 C_CONSTRUCTION_AdditionalCanBuildCoalMine(L_MAPPOS* tile);
u32 C_CONSTRUCTION_AdditionalCanBuildIronMine(L_MAPPOS* tile);
u32 C_CONSTRUCTION_AdditionalCanBuildGoldMine(L_MAPPOS* tile);

#pragma pack(push, 1)
// Saved byte for byte (little-endian) inside the building planner.
struct C_CONSTRUCTION {
    u8 Area;          // search area 0..75
    u8 HouseType;
    u32 State;
    u8 RegionAttempt; // 0..100, mines and quarry
    u8 Player;
    u16 Steps;        // since the start; decides nothing
    SYS_RECT SearchRect;
    u8 SiteX;         // where the house marking went
    u8 SiteY;
    u8 CenterX;
    u8 CenterY;
    u16 StreetsPlanned;
    u16 StreetsConfirmed;
    u16 HouseId;      // the construction site, 0xFFFF none
    u16 MarkingId;    // the house marking, 0xFFFF none

    void InitNew(u8 player, u8 houseType, u8 centerX, u8 centerY);
    u32 WorkOnConstruction();
    // 0 marking sent, 2 nothing in this area, 3 no resource region left, 6 refused.
    u32 WorkOnSearchPosition();
    // 0, 2 give the site up and go on, 4 road markings queued, 7 give up and fail.
    u32 WorkOnStreetConstruction();
    u16 SearchPositionsForHouseMask(bCoord* list, u16 capacity);
    u32 CheckLine(u8 x, u8 y, u16 width);
    void CalcCurrentArea();
    u32 GetNextArea();
    // Border type 1 fields, 2 vineyards.
    u32 BuildBorderNearPosition(u8 x, u8 y, u8 borderType);
    void SetHouseMarkingResult(u32 success, u16 marking);
    void IncrementStreetMarkings() { StreetsConfirmed++; }
    void Adjusting(u16 house) { HouseId = house; }
    void Acknowledge() { State = C_CONSTRUCTION_DONE; }
    // Gives the site up: its own unfinished house or house marking goes.
    void RemoveHouseElements();

    void EndianConvert();
    // A record a save may hold.
    u32 IsValid() const;

private:
    u32 IsResourceJob() const;
    // The judged player and the two tile tests of the job's house type.
    void SetTileTests() const;
    u32 GiveUpAndMoveOn();
};
#pragma pack(pop)

static_assert(sizeof(C_CONSTRUCTION) == 38);
static_assert(offsetof(C_CONSTRUCTION, State) == 2);
static_assert(offsetof(C_CONSTRUCTION, RegionAttempt) == 6);
static_assert(offsetof(C_CONSTRUCTION, Steps) == 8);
static_assert(offsetof(C_CONSTRUCTION, SearchRect) == 10);
static_assert(offsetof(C_CONSTRUCTION, SiteX) == 26);
static_assert(offsetof(C_CONSTRUCTION, CenterX) == 28);
static_assert(offsetof(C_CONSTRUCTION, StreetsPlanned) == 30);
static_assert(offsetof(C_CONSTRUCTION, HouseId) == 34);
static_assert(offsetof(C_CONSTRUCTION, MarkingId) == 36);
