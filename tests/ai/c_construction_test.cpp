/*
 * Checks the job by which the computer player puts up one house, from the search for a site to the
 * finished building. Most tests write the job's fields to bring it into a chosen state, run one
 * step and compare fields, command queue and pools; InitNew comes first there, the other fields
 * after it. One test lets the world run between the steps instead, so that queued commands take
 * effect and the job walks through its states by itself.
 */
#include "ai/c_construction.h"

#include <gtest/gtest.h>

#include <vector>

#include "ai/c_building.h"
#include "core/l_house.h"
#include "core/l_house_pool.h"
#include "core/l_mapmodify.h"
#include "core/l_marking_pool.h"
#include "core/l_statistic.h"
#include "core/l_stock_pool.h"
#include "core/l_unit_pool.h"
#include "tests/support/computer-world.h"

namespace {

class Construction : public ComputerWorld {
protected:
    C_CONSTRUCTION& Job() { return Computer->Building->Job; }
};

// Around (50, 50) area 0 runs from 50 - 12 = 38 to 50 + 13 = 63. Area 1 is the same square moved
// right by 18 (56 to 81), area 2 the one moved up by 18 (20 to 45). The step is smaller than the
// square, so neighbours overlap.
TEST_F(Construction, TheSearchAreasMoveByEighteenTiles) {
    Job().InitNew(AI, L_HOUSE_TYPE_WOODCUTTER, 50, 50);
    const struct {
        u8 Area;
        s32 Left, Top, Right, Bottom;
    } rows[] = {{0, 38, 38, 63, 63}, {1, 56, 38, 81, 63}, {2, 38, 20, 63, 45}};
    for (const auto& row : rows) {
        Job().Area = row.Area;
        Job().CalcCurrentArea();
        const SYS_RECT& r = Job().SearchRect;
        EXPECT_EQ(+r.left, row.Left) << +row.Area;
        EXPECT_EQ(+r.top, row.Top) << +row.Area;
        EXPECT_EQ(+r.right, row.Right) << +row.Area;
        EXPECT_EQ(+r.bottom, row.Bottom) << +row.Area;
    }
    // Near the map's corner the area is clipped.
    Job().InitNew(AI, L_HOUSE_TYPE_WOODCUTTER, 5, 5);
    Job().Area = 0;
    Job().CalcCurrentArea();
    EXPECT_EQ(+Job().SearchRect.left, 0);
    EXPECT_EQ(+Job().SearchRect.top, 0);
}

// Tiles the test's main test accepts.
bool Accepted[100];
// Gets row and column from the tile's offset in the map array, which is stored row by row. The
// column indexes Accepted, so it must stay below 100.
u32 AcceptMarked(L_MAPPOS* t) {
    const u32 i = (u32)(t - lpMAP->Tiles);
    return i / lpMAP->Width == 50 && Accepted[i % lpMAP->Width];
}
u32 Never(L_MAPPOS*) { return 0; }

// Four accepted tiles, 10 to 13, hold a plan three wide at two places, with its left edge at 10 or
// 11. Both cases find them in row 50 and differ only in Top: as the first row of the rectangle it
// is read from the right, as the second from the left.
TEST_F(Construction, RunsOfAcceptedTilesGiveBlocksInScanOrder) {
    L_HOUSE_DESCRIPTION_STRUCT& d = L_HOUSE_DESCRIPTION[L_HOUSE_TYPE_WOODCUTTER];
    d.SiteWidth = 3;
    d.SiteHeight = 1;
    d.SiteX = d.SiteY = 0;
    for (bool& a : Accepted) a = false;
    for (u32 x = 10; x <= 13; x++) Accepted[x] = true;
    Job().InitNew(AI, L_HOUSE_TYPE_WOODCUTTER, 50, 50);
    C_CONSTRUCTION_SEARCH_FUNCTION_PTR = AcceptMarked;
    C_CONSTRUCTION_SEARCH_ADDITIONAL_FUNCTION_PTR = C_CONSTRUCTION_AdditionalCanBuildNormal;
    struct Row {
        const char* Case;
        s32 Top, Bottom;
        std::vector<u8> Lefts;
    } rows[] = {
        {"an up row is scanned from the right", 50, 50, {11, 10}},
        {"a down row from the left", 49, 50, {10, 11}},
    };
    for (const Row& row : rows) {
        Job().SearchRect = {0, row.Top, 30, row.Bottom};
        bCoord list[C_CONSTRUCTION_CANDIDATES];
        const u16 n = Job().SearchPositionsForHouseMask(list, C_CONSTRUCTION_CANDIDATES);
        std::vector<u8> lefts;
        for (u16 i = 0; i < n; i++) {
            lefts.push_back(list[i].x);
            EXPECT_EQ(+list[i].y, 50) << row.Case;
        }
        EXPECT_EQ(lefts, row.Lefts) << row.Case;
    }
    // A run without a tile that passes the additional test gives nothing, and so does a
    // plan whose free rectangle is empty.
    C_CONSTRUCTION_SEARCH_ADDITIONAL_FUNCTION_PTR = Never;
    bCoord list[C_CONSTRUCTION_CANDIDATES];
    EXPECT_EQ(Job().SearchPositionsForHouseMask(list, C_CONSTRUCTION_CANDIDATES), 0);
    // The accepting test goes back in first, so that the empty plan alone can be the reason for
    // finding nothing.
    C_CONSTRUCTION_SEARCH_ADDITIONAL_FUNCTION_PTR = C_CONSTRUCTION_AdditionalCanBuildNormal;
    d.SiteWidth = 0;
    EXPECT_EQ(Job().SearchPositionsForHouseMask(list, C_CONSTRUCTION_CANDIDATES), 0);
}

TEST_F(Construction, AWoodcutterIsBuiltFromItsMarkingToTheEnd) {
    const u16 store = lpHOUSEPOOL->AddFinishedHouse(50, 50, L_HOUSE_TYPE_STOREHOUSE, AI);
    ASSERT_NE(store, L_HOUSE_NONE);
    lpMAPMODIFY->SetNewStreet(50, 51, AI);
    // Boards, stone and bread.
    for (u32 k = 0; k < 20; k++)
        for (u8 ware : {2, 1, 8}) lpHOUSEPOOL->GetPtr(store)->GetPtrToStock()->AddWareToStock(ware);
    for (u8 i = 0; i < 6; i++) lpUNITPOOL->AddUnitNearByStock(i < 2 ? L_UNIT_TYPE_BUILDER : L_UNIT_TYPE_SERF, AI);
    // Building forbidden: only the job given here runs.
    lpCSERVICES->SetBuildingAllowed(Computer, 0);
    ASSERT_EQ(Computer->Building->AddHouseToBuild(L_HOUSE_TYPE_WOODCUTTER), 1u);
    EXPECT_EQ(Computer->Building->AddHouseToBuild(L_HOUSE_TYPE_QUARRY), 0u);
    std::vector<u32> states;
    for (u32 turn = 0; turn < 300 && Computer->Building->IsJobActive(); turn++) {
        Computer->Building->WorkOnHouseConstructions();
        const u32 state = Job().State;
        // Only changes are kept. The state is read after the step, so one entered and left within
        // a single call does not show up.
        if (states.empty() || states.back() != state) states.push_back(state);
        // Without an inn the people are kept fed by hand.
        for (u32 i = 0; i <= lpUNITPOOL->HighestUsed; i++)
            if (lpUNITPOOL->InUse(lpUNITPOOL->GetElementPtr(i))) lpUNITPOOL->GetPtr((u16)i)->FoodCounter = 200;
        ASSERT_TRUE(World.RunTo(GLOBAL_GAME_DATA.Tick + 100));
    }
    // Marking sent, streets planned and placed, no fields, waiting, done.
    EXPECT_EQ(states, (std::vector<u32>{1, 4, 5, 6, C_CONSTRUCTION_IDLE}));
    EXPECT_FALSE(Computer->Building->IsJobActive());
    EXPECT_EQ(+lpSTATISTIC->Records[AI].Houses[L_HOUSE_TYPE_WOODCUTTER], 1);
}

TEST_F(Construction, ASiteGivenUpGoesOnFromTheNextArea) {
    Job().InitNew(AI, L_HOUSE_TYPE_WOODCUTTER, 50, 50);
    Job().Area = 5;
    // A construction site of its own, then streets that were not all placed.
    const u16 site = lpHOUSEPOOL->AddHouse(50, 50, L_HOUSE_TYPE_WOODCUTTER, AI);
    ASSERT_NE(site, L_HOUSE_NONE);
    Job().Adjusting(site);
    Job().State = C_CONSTRUCTION_CHECK_STREETS;
    Job().StreetsPlanned = 3;
    Job().StreetsConfirmed = 2;
    EXPECT_EQ(Job().WorkOnConstruction(), C_CONSTRUCTION_GO_ON);
    EXPECT_FALSE(lpHOUSEPOOL->InUse(lpHOUSEPOOL->GetElementPtr(site)));
    // Destroying the site started the job again: it goes on with area 1.
    EXPECT_EQ(+Job().Area, 1);
    EXPECT_EQ(+Job().State, C_CONSTRUCTION_SEARCH);
    EXPECT_EQ(+Job().HouseId, 0xFFFF);

    // A marking id whose record now holds another player's marking: that one stays.
    lpMAP->ClearUpAll(0);
    const u16 other = lpMARKINGPOOL->AddMarking(0, 30, 30, L_MAPPOS_MARKING_HOUSE, L_HOUSE_TYPE_WOODCUTTER);
    ASSERT_NE(other, L_MARKING_NONE);
    // Position, kind and house type all match the job's own site; only the owner tells the
    // markings apart.
    Job().MarkingId = other;
    Job().SiteX = Job().SiteY = 30;
    Job().State = C_CONSTRUCTION_STREETS;
    Job().RemoveHouseElements();
    EXPECT_EQ(lpMARKINGPOOL->GetPtr(other)->Player, 0);
    EXPECT_EQ(+Job().MarkingId, 0xFFFF);
}

TEST_F(Construction, NoOwnHouseNearTheDoorFailsTheJob) {
    Job().InitNew(AI, L_HOUSE_TYPE_WOODCUTTER, 50, 50);
    EXPECT_EQ(Job().WorkOnConstruction(), C_CONSTRUCTION_GO_ON);
    ASSERT_EQ(+Job().State, C_CONSTRUCTION_WAIT_MARKING);
    EXPECT_EQ(Queued(L_COMMAND_ADD_MARKING).size(), 1u);
    // The world does not run here, so the answer to the queued marking is given by hand. The next
    // step finds no own house to join, and the whole job fails instead of trying another area.
    Job().SetHouseMarkingResult(1, 7);
    EXPECT_EQ(Job().WorkOnConstruction(), C_CONSTRUCTION_RESULT_FAILED);
    // A full queue makes the search wait for the next turn.
    Job().InitNew(AI, L_HOUSE_TYPE_WOODCUTTER, 50, 50);
    // Without room for the marking command the job keeps its state and area, so the next turn
    // repeats the search and skips no area.
    FillQueue();
    EXPECT_EQ(Job().WorkOnConstruction(), C_CONSTRUCTION_RESULT_QUEUE_FULL);
    EXPECT_EQ(+Job().State, C_CONSTRUCTION_SEARCH);
    EXPECT_EQ(+Job().Area, 0);
}

}  // namespace
