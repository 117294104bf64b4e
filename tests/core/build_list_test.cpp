/*
 * The same queued build list is played for thousands of ticks and the world's checksums are
 * compared: between two equal runs, between a straight run and one saved and loaded halfway, and
 * between two local players. The checksums are equal only if the simulation depends on nothing but
 * its inputs.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/zephra-app.h"
#include "tests/support/build-list.h"
#include "tests/support/sample-data.h"

namespace {

// Mission 1 with the build list queued.
bool Start(WorldRunner& w) {
    if (!BuildList::Start(w)) return false;
    BuildList::Queue(w);
    return true;
}

TEST(BuildList, SixThousandTicksBuildProduceFellAndGrowAndRunAlikeTwice) {
    std::string first;
    for (u32 run = 0; run < 2; run++) {
        WorldRunner w(SampleDataRoot());
        ASSERT_TRUE(Start(w));
        EconomyReport report;
        report.Watch(w);
        ASSERT_TRUE(w.RunTo(6000));
        std::printf("[ report   ] %s\n", report.Text().c_str());
        EXPECT_GE(report.HousesFinished, 4u);
        EXPECT_GT(report.AllWaresProduced(), 0u);
        EXPECT_GT(report.WaresProduced[0], 0u);  // logs
        EXPECT_GT(report.TreesFelled, 0u);
        EXPECT_GT(report.TreesGrown, 0u);
        if (run == 0) {
            // The first run sets the reference; the second has its own WorldRunner and must end
            // with the same checksum.
            first = WorldRunner::Checksum();
        } else {
            EXPECT_EQ(WorldRunner::Checksum(), first);
        }
    }
}

TEST(BuildList, ASaveAtTick3000LoadedIntoANewWorldGoesOnAsTheStraightRun) {
    std::string straight;
    {
        WorldRunner w(SampleDataRoot());
        ASSERT_TRUE(Start(w));
        ASSERT_TRUE(w.RunTo(3000));
        // A load reseeds the generator, on every machine alike.
        ZephraApp::Randomize(666);
        ASSERT_TRUE(w.RunTo(6000));
        // The checksum is taken while this runner still exists; the block then ends it before the
        // second world is made.
        straight = WorldRunner::Checksum();
    }
    WorldRunner w(SampleDataRoot());
    ASSERT_TRUE(Start(w));
    ASSERT_TRUE(w.RunTo(3000));
    ASSERT_TRUE(w.Save("economy.sav"));
    ASSERT_TRUE(w.Load("economy.sav"));
    ASSERT_TRUE(w.RunTo(6000));
    EXPECT_EQ(WorldRunner::Checksum(), straight);
}

TEST(BuildList, AnotherLocalPlayerSeesTheSameWorld) {
    std::string checksum[2];
    for (u8 local = 0; local < 2; local++) {
        WorldRunner w(SampleDataRoot());
        ASSERT_TRUE(Start(w));
        // Set after the start and before the first RunTo, so both worlds begin alike and only the
        // ticks can make them differ.
        GLOBAL_GAME_DATA.ThisPlayer = local;
        ASSERT_TRUE(w.RunTo(3000));
        checksum[local] = WorldRunner::Checksum();
    }
    EXPECT_EQ(checksum[0], checksum[1]);
}

}  // namespace
