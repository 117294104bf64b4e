#include <gtest/gtest.h>

#include <string>

#include "core/l_missile_pool.h"
#include "core/main_game.h"
#include "framework/zephra-app.h"
#include "tests/support/sample-data.h"
#include "tests/support/world-runner.h"

namespace {

// The sample tactic mission: two lords' camps at the ford, a group of every soldier
// class on either side, the one side's militia sent at the other's.
constexpr u8 TacticMission = 3;
constexpr u32 MidBattle = 500, End = 900;

u32 Soldiers(u8 player) {
    u32 n = 0;
    for (u16 i = 0; i <= lpUNITPOOL->HighestUsed; i++) {
        const L_UNIT* u = lpUNITPOOL->GetPtr(i);
        n += lpUNITPOOL->InUse((void*)u) && u->IsSoldier() && u->Owner == player;
    }
    return n;
}

// The skirmish run twice from its start gives one world; the attack starts a battle
// with shots and losses.
TEST(Skirmish, TwoRunsGiveOneWorld) {
    std::string first;
    u32 before = 0, after = 0, shots = 0;
    {
        WorldRunner w(SampleDataRoot());
        ASSERT_TRUE(w.BuildGame(GAME_MODE_MISSION, TacticMission));
        before = Soldiers(0) + Soldiers(1);
        for (u32 t = 10; t <= End; t += 10) {
            ASSERT_TRUE(w.RunTo(t)) << w.Broken;
            shots += lpMISSILEPOOL->Used;
        }
        after = Soldiers(0) + Soldiers(1);
        first = WorldRunner::Checksum();
    }
    EXPECT_GT(shots, 0u);
    EXPECT_LT(after, before);
    WorldRunner w(SampleDataRoot());
    ASSERT_TRUE(w.BuildGame(GAME_MODE_MISSION, TacticMission));
    ASSERT_TRUE(w.RunTo(End)) << w.Broken;
    EXPECT_EQ(WorldRunner::Checksum(), first);
}

// Saved in the middle of the battle, loaded into a new world and run on, the skirmish
// ends as the one that never stopped.
TEST(Skirmish, SavedMidBattleLoadsAndGoesOnAlike) {
    std::string straight;
    {
        WorldRunner w(SampleDataRoot());
        ASSERT_TRUE(w.BuildGame(GAME_MODE_MISSION, TacticMission));
        ASSERT_TRUE(w.RunTo(MidBattle)) << w.Broken;
        // A load reseeds the generator, on every machine alike.
        ZephraApp::Randomize(666);
        ASSERT_TRUE(w.RunTo(End)) << w.Broken;
        straight = WorldRunner::Checksum();
    }
    WorldRunner w(SampleDataRoot());
    ASSERT_TRUE(w.BuildGame(GAME_MODE_MISSION, TacticMission));
    ASSERT_TRUE(w.RunTo(MidBattle)) << w.Broken;
    ASSERT_TRUE(w.Save("battle.sav"));
    ASSERT_TRUE(w.Load("battle.sav"));
    ASSERT_TRUE(w.RunTo(End)) << w.Broken;
    EXPECT_EQ(WorldRunner::Checksum(), straight);
}

}  // namespace
