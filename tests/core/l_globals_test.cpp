#include <gtest/gtest.h>

#include <vector>

#include "core/l_command_pool.h"
#include "core/l_cursor.h"
#include "core/l_economy.h"
#include "core/l_globals.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_mapcursor.h"
#include "core/l_unit.h"
#include "core/l_unit_pool.h"
#include "core/l_waylist_pool.h"
#include "core/standins.h"
#include "framework/zephra-app.h"
#include "tests/support/sample-data.h"
#include "tests/support/world-runner.h"

namespace {

bool NoWorld() {
    return !lpMAP && !lpMAPCURSOR && !lpUNITPOOL && !lpHOUSEPOOL && !lpWAYLISTPOOL && !lpORDERPOOL && !lpSTOCKPOOL &&
           !lpMARKINGPOOL && !lpCURSOR && !lpMAPMODIFY && !lpSTATISTIC && !lpCOMMANDPOOL && !lpUNITGROUPPOOL &&
           !lpMISSILEPOOL;
}

std::vector<u32> Draws() {
    std::vector<u32> v;
    for (int i = 0; i < 8; i++) v.push_back(ZephraApp::RandomValue(100000));
    return v;
}

// The sample world with houses of every type for two players and a few walking units.
void Populate(WorldRunner& w) {
    ASSERT_TRUE(w.Build());
    w.WalkPeriod = 50;
    EXPECT_GT(w.PlaceHouses(0, 1, 6, 6), 10u);
    EXPECT_GT(w.PlaceHouses(1, 1, 50, 50), 10u);
    EXPECT_GT(w.PlaceUnits(0, 60, {0, 1, 4, 9, 10, 24, 25, 30}), 50u);
    EXPECT_GT(w.PlaceUnits(1, 40, {0, 9, 13, 26}), 30u);
}

}  // namespace

TEST(World, CreatedTwiceStartsFromTheSameRandomSequence) {
    WorldRunner w(SampleDataRoot());
    ASSERT_EQ(L_GLOBALS_InitAll(nullptr), 1u);
    EXPECT_EQ(lpMAP->Width, 96u);
    EXPECT_EQ(lpUNITPOOL->Capacity, 2000u);
    EXPECT_EQ(lpHOUSEPOOL->Capacity, 500u);
    EXPECT_EQ(lpWAYLISTPOOL->Capacity, 1000u);
    EXPECT_EQ(lpORDERPOOL->Capacity, 3000u);
    EXPECT_EQ(lpMAPCURSOR->x, 10);
    const std::vector<u32> first = Draws();
    Draws();
    L_GLOBALS_DestructAll();
    EXPECT_TRUE(NoWorld());
    ASSERT_EQ(L_GLOBALS_InitAll(nullptr), 1u);
    EXPECT_EQ(Draws(), first);
}

TEST(World, AMissingMapFailsTheCreation) {
    WorldRunner w(SampleDataRoot());
    char name[] = "data\\maps\\nosuchmap.map";
    EXPECT_EQ(L_GLOBALS_InitAll(name), 0u);
    EXPECT_TRUE(NoWorld());
}

TEST(World, EconomyDefaults) {
    u8 table[29][27] = {};
    L_ECONOMY::ResetAll(table);
    EXPECT_EQ(table[0][0], 5);
    EXPECT_EQ(table[10][2], 5);
    EXPECT_EQ(table[2][5], 4);
    EXPECT_EQ(table[19][6], 2);
    EXPECT_EQ(table[12][9], 2);
}

TEST(World, SaveLoadSaveIsByteIdentical) {
    WorldRunner w(SampleDataRoot());
    Populate(w);
    ASSERT_TRUE(w.RunTo(300));
    ASSERT_TRUE(w.Save("a.sav"));
    ASSERT_TRUE(w.Load("a.sav"));
    ASSERT_TRUE(w.Save("b.sav"));
    std::vector<u8> a = w.FileBytes("a.sav"), b = w.FileBytes("b.sav");
    ASSERT_GT(a.size(), sizeof(GLOBAL_GAME_DATA));
    // The timers of the state record restart at loading; the world block stays.
    a.erase(a.begin(), a.begin() + sizeof(GLOBAL_GAME_DATA));
    b.erase(b.begin(), b.begin() + sizeof(GLOBAL_GAME_DATA));
    EXPECT_EQ(a, b);
}

TEST(World, ACutSaveFailsToLoad) {
    WorldRunner w(SampleDataRoot());
    Populate(w);
    ASSERT_TRUE(w.Save("whole.sav"));
    const std::vector<u8> whole = w.FileBytes("whole.sav");
    // In the map block, and in the last block.
    for (size_t keep : {sizeof(GLOBAL_GAME_DATA) + 1000, whole.size() - 100}) {
        FILE* f = std::fopen((w.Scratch / "cut.sav").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(whole.data(), 1, keep, f);
        std::fclose(f);
        EXPECT_FALSE(w.Load("cut.sav")) << keep;
    }
}

TEST(World, ChecksumLeavesOutOnlyTheDisplaysBytes) {
    WorldRunner w(SampleDataRoot());
    Populate(w);
    const std::string start = w.Checksum();
    ASSERT_EQ(start.size(), 32u);
    lpUNITPOOL->GetPtr(0)->LastFrame = 1234;
    EXPECT_EQ(w.Checksum(), start);
    EXPECT_EQ(lpUNITPOOL->GetPtr(0)->LastFrame, 1234);
    lpUNITPOOL->GetPtr(0)->FoodCounter--;
    EXPECT_NE(w.Checksum(), start);
}

class WorldRun : public testing::Test {
protected:
    // The same start and the same commands on every run.
    static void Start(WorldRunner& w) {
        Populate(w);
        w.QueueAt(50, {0, L_COMMAND_SET_ECONOMY, 7, 3, 9, 0});
        w.QueueAt(400, {0, L_COMMAND_TOGGLE_REPAIR, 0, 0, 0, 0});
        w.QueueAt(700, {1, L_COMMAND_DESTROY_HOUSE, HouseOf(1), 0, 0, 0});
        w.QueueAt(1200, {0, L_COMMAND_DESTROY_HOUSE, 2, 0, 0, 0});
        w.QueueAt(1500, {0, L_COMMAND_CREATE_JOB, 1, 0, 0, 0});
    }
    static u32 HouseOf(u8 player) {
        for (u32 i = 0; i < lpHOUSEPOOL->Capacity; i++) {
            if (lpHOUSEPOOL->InUse(lpHOUSEPOOL->GetElementPtr(i)) && lpHOUSEPOOL->GetPtr((u16)i)->Owner == player)
                return i;
        }
        return 0;
    }
};

TEST_F(WorldRun, TheSameRunGivesTheSameChecksum) {
    std::string first;
    {
        WorldRunner w(SampleDataRoot());
        Start(w);
        const std::string start = w.Checksum();
        ASSERT_TRUE(w.RunTo(2000));
        first = w.Checksum();
        EXPECT_NE(first, start);
    }
    WorldRunner w(SampleDataRoot());
    Start(w);
    ASSERT_TRUE(w.RunTo(2000));
    EXPECT_EQ(w.Checksum(), first);
}

TEST_F(WorldRun, ALoadedGameGoesOnAsTheSavedOne) {
    std::string straight;
    {
        WorldRunner w(SampleDataRoot());
        Start(w);
        ASSERT_TRUE(w.RunTo(1000));
        // A load reseeds the generator, on every machine alike.
        ZephraApp::Randomize(666);
        ASSERT_TRUE(w.RunTo(2000));
        straight = w.Checksum();
    }
    WorldRunner w(SampleDataRoot());
    Start(w);
    ASSERT_TRUE(w.RunTo(1000));
    ASSERT_TRUE(w.Save("t.sav"));
    ASSERT_TRUE(w.Load("t.sav"));
    ASSERT_TRUE(w.RunTo(2000));
    EXPECT_EQ(w.Checksum(), straight);
}
