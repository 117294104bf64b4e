// The rivals of missions 2 and 6 over a whole game, headless, player 0 idle and unable to
// lose: their towns grow, feed themselves, arm and attack, and their people do not dwindle.
// Each run prints its curves: per rival and every 12,000 ticks its houses, people,
// soldiers, stored food and what it made.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>

#include "core/global_game_data.h"
#include "framework/zephra-app.h"
#include "tests/soak/rival-watch.h"
#include "tests/support/sample-data.h"
#include "tests/support/world-runner.h"

namespace {

constexpr u32 SAMPLE_TICKS = 12000;
constexpr u32 GAME_TICKS = 108000;

// A mission whose player 0 cannot lose, its rivals watched after every tick.
class RivalGame {
public:
    RivalGame(u32 mission, std::vector<u8> rivals) {
        ok = World.BuildGame(GAME_MODE_MISSION, mission);
        if (!ok) return;
        for (GLOBAL_PLAYER_MISSION_STRUCT& goal : GLOBAL_GAME_DATA.Player[0].Goal)
            if (goal.Loses) goal.Type = 255;
        World.CheckEachTick = false;
        Watch = std::make_unique<RIVAL_WATCH>(rivals);
        World.AfterTick = [this] { Watch->Look(); };
    }
    // Runs the game to its end tick, a sample every SAMPLE_TICKS; false when it ended first.
    bool Play() {
        for (u32 t = SAMPLE_TICKS; t <= GAME_TICKS; t += SAMPLE_TICKS) {
            if (!World.RunTo(t)) return false;
            Watch->Sample();
        }
        std::printf("%s", Watch->Table().c_str());
        return true;
    }
    bool ok = false;
    WorldRunner World{SampleDataRoot()};
    std::unique_ptr<RIVAL_WATCH> Watch;
};

TEST(RivalSoak, MissionTwosRivalPlaysAWholeGameAndArms) {
    ZephraApp::ResetAbortCount();
    RivalGame game(2, {1});
    ASSERT_TRUE(game.ok);
    ASSERT_TRUE(game.Play());
    const RIVAL_WATCH::RIVAL& r = game.Watch->Of(1);
    EXPECT_GT(r.Curve.back().Houses, r.Start.Houses);
    EXPECT_GT(r.FoodMade, 0u);
    EXPECT_GT(r.ArmsMade, 0u);
    EXPECT_GE(r.Curve.back().RepeatLaunches, 3u);
    EXPECT_EQ(ZephraApp::AbortCount(), 0u);
}

// The floors a town that lasts the whole game stands on. A lord raises one house at a
// time, each in 2,000 to 6,000 ticks, so each starts with a settled town of 25 houses
// and grows by some 20 more; the steward's town is settled too, so that the lords have
// houses to march on until the middle of the game.
TEST(RivalSoak, MissionSixsFiveRivalsLastAWholeGame) {
    ZephraApp::ResetAbortCount();
    RivalGame game(6, {1, 2, 3, 4, 5});
    ASSERT_TRUE(game.ok);
    ASSERT_TRUE(game.Play());
    u32 repeating = 0;
    for (u8 p = 1; p < 6; p++) {
        SCOPED_TRACE("player " + std::to_string(p));
        const RIVAL_WATCH::RIVAL& r = game.Watch->Of(p);
        const std::map<u32, u32> houseFloor = {{36000, 20}, {72000, 30}, {108000, 40}};
        for (const RIVAL_SAMPLE& s : r.Curve) {
            const auto floor = houseFloor.find(s.Tick);
            EXPECT_GE(s.Houses, floor == houseFloor.end() ? 0u : floor->second) << "tick " << s.Tick;
            EXPECT_GE(s.People, s.Tick >= 20000 ? r.Start.People : 0u) << "tick " << s.Tick;
        }
        EXPECT_GT(r.FoodMade, 0u);
        EXPECT_GT(r.Curve.back().WeaponsOrdered, 0u);
        EXPECT_GT(r.ArmsMade, 0u);
        // The starting weapons arm at most as many soldiers as there are sets of them.
        EXPECT_GE(r.SoldiersTrained, 30u + 12u);
        repeating += r.Curve.back().RepeatLaunches >= 2;
    }
    EXPECT_GE(repeating, 3u);
    EXPECT_EQ(ZephraApp::AbortCount(), 0u);
}

}  // namespace
