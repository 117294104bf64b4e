// Serfs crowding a storehouse door behind a one-tile lane always get past each other:
// wares move in every 2,000-tick window of a long game, whatever the crowd, and no door
// holds ten serfs for 2,000 ticks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/crowded-door.h"
#include "tests/support/door-watch.h"
#include "tests/support/sample-data.h"

namespace {

constexpr u32 WINDOW = 2000;
constexpr u32 GAME_TICKS = 40000;

struct TOWN_RUN {
    std::vector<u32> Windows;  // deliveries per window
    u32 MostHeld = 0;
    u32 LongestVisit = 0;
    std::string Checksum;
    std::string Broken;
};

TOWN_RUN PlayTown(u32 serfs, bool stream = false) {
    TOWN_RUN run;
    WorldRunner world(SampleDataRoot());
    CrowdedDoor town(world);
    if (!town.Build(serfs, stream)) return run;
    DOOR_WATCH watch;
    world.AfterTick = [&] { watch.Look(GLOBAL_GAME_DATA.Tick); };
    // Whether the units and the tiles agree is looked at after every window.
    world.CheckEachTick = false;
    for (u32 end = WINDOW; end <= GAME_TICKS; end += WINDOW) {
        const u32 before = town.Delivered;
        if (!town.RunTo(end)) return run;
        run.Windows.push_back(town.Delivered - before);
        run.Broken = WorldDisagreement();
        if (!run.Broken.empty()) return run;
    }
    run.MostHeld = watch.Most;
    run.LongestVisit = watch.LongestVisit;
    run.Checksum = WorldRunner::Checksum();
    return run;
}

TEST(CrowdedDoor, WaresMoveInEveryWindowWhateverTheCrowd) {
    ZephraApp::ResetAbortCount();
    std::string first;
    for (u32 serfs : {16u, 32u, 64u}) {
        SCOPED_TRACE(std::to_string(serfs) + " serfs");
        const TOWN_RUN run = PlayTown(serfs);
        ASSERT_EQ(run.Windows.size(), GAME_TICKS / WINDOW) << run.Broken;
        const u32 still = (u32)(std::find(run.Windows.begin(), run.Windows.end(), 0u) - run.Windows.begin());
        EXPECT_EQ(still, run.Windows.size())
            << "no ware moved from tick " << still * WINDOW << " to " << (still + 1) * WINDOW;
        EXPECT_LT(run.MostHeld, 10u);
        if (first.empty()) first = run.Checksum;
    }
    // The way through the crowd is the same every time.
    EXPECT_EQ(PlayTown(16).Checksum, first);
    EXPECT_EQ(ZephraApp::AbortCount(), 0u);
}

// Serfs inside the crowded store, sent for logs, get out while a stream of others brings
// logs in: one steps out through the door as another steps in, where arrivals waiting
// beside the door took its front tile the moment it came free.
TEST(CrowdedDoor, ThoseInsideGetOutThroughAStreamOfArrivals) {
    ZephraApp::ResetAbortCount();
    for (u32 serfs : {32u, 64u}) {
        SCOPED_TRACE(std::to_string(serfs) + " serfs");
        const TOWN_RUN run = PlayTown(serfs, true);
        ASSERT_EQ(run.Windows.size(), GAME_TICKS / WINDOW) << run.Broken;
        EXPECT_EQ(std::count(run.Windows.begin(), run.Windows.end(), 0u), 0);
        // A visit is 15 ticks.
        EXPECT_LT(run.LongestVisit, 250u);
    }
    EXPECT_EQ(ZephraApp::AbortCount(), 0u);
}

// The watch sees serfs that stay by a door with something to do from the moment they
// have stayed their patience out, and passes over idle ones.
TEST(DoorWatch, SeesSerfsHeldByADoorButNotIdleOnes) {
    for (const u8 command : {L_UNIT_COMMAND_EAT, L_UNIT_COMMAND_IDLE}) {
        SCOPED_TRACE("command " + std::to_string(command));
        WorldRunner world(SampleDataRoot());
        ASSERT_TRUE(world.BuildFlat(32));
        const u16 store = lpHOUSEPOOL->AddFinishedHouse(16, 12, L_HOUSE_TYPE_STOREHOUSE, 0);
        ASSERT_NE(store, L_HOUSE_NONE);
        u8 dx, dy;
        lpHOUSEPOOL->GetPtr(store)->GetAbsDoorPosition(dx, dy);
        u32 placed = 0;
        for (s32 y = dy - DOOR_WATCH::Reach; y <= dy + DOOR_WATCH::Reach; y++) {
            for (s32 x = dx - DOOR_WATCH::Reach; x <= dx + DOOR_WATCH::Reach && placed < 12; x++) {
                if (!WorldRunner::FreeGround(lpMAP->GetMapPos(x, y))) continue;
                lpUNITPOOL->GetPtr(lpUNITPOOL->AddUnit(L_UNIT_TYPE_SERF, 0, (u8)x, (u8)y))->Command = command;
                placed++;
            }
        }
        ASSERT_EQ(placed, 12u);
        DOOR_WATCH watch;
        world.AfterTick = [&] { watch.Look(GLOBAL_GAME_DATA.Tick); };
        // The first look is after tick 1.
        ASSERT_TRUE(world.RunTo(DOOR_WATCH::Patience));
        EXPECT_EQ(watch.Most, 0u);
        ASSERT_TRUE(world.RunTo(DOOR_WATCH::Patience + 1));
        EXPECT_EQ(watch.Most, command == L_UNIT_COMMAND_IDLE ? 0u : 12u);
        EXPECT_EQ(watch.MostHouse, command == L_UNIT_COMMAND_IDLE ? L_HOUSE_NONE : store);
    }
}

}  // namespace
