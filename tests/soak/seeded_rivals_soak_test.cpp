// The rivals of missions 2 and 6 over whole games as players meet them: the world's
// generator reseeded once the game is built, one lord starting with a tenth less in his
// stores, or the human player building a few houses of his own. Every lord of every run
// stands on the floors of a town that lasts: houses at 36,000, 72,000 and 108,000 ticks,
// his people never below his start after 24,000, soldiers trained beyond what his
// starting weapons arm, food from his own fields, arms from his own workshops and
// repeating attacks; none of his people starves while his stores hold food; and no crowd
// of serfs is ever held before a door. Each run prints its curves and one line per lord.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "core/global_game_data.h"
#include "core/l_command_pool.h"
#include "core/l_house.h"
#include "core/l_house_pool.h"
#include "core/l_mappos.h"
#include "core/l_marking_pool.h"
#include "core/l_stock_pool.h"
#include "framework/zephra-app.h"
#include "tests/soak/rival-watch.h"
#include "tests/support/door-watch.h"
#include "tests/support/hunger-watch.h"
#include "tests/support/sample-data.h"
#include "tests/support/world-runner.h"

namespace {

constexpr u32 SAMPLE_TICKS = 12000;
constexpr u32 GAME_TICKS = 108000;
constexpr u32 SETTLED_TICK = 24000;  // from here on a lord's people never fall below his start

enum class Start { Reseeded, LowerStock, HumanBuilds };

struct SoakRun {
    u32 Mission;
    Start Variant;
    u32 Seed;
};

std::string Name(const SoakRun& run) {
    static const char* const variants[] = {"Reseeded", "LowerStock", "HumanBuilds"};
    return "Mission" + std::to_string(run.Mission) + variants[(int)run.Variant] + "Seed" + std::to_string(run.Seed);
}
void PrintTo(const SoakRun& run, std::ostream* out) { *out << Name(run); }

std::vector<u8> Lords(u32 mission) {
    return mission == 6 ? std::vector<u8>{1, 2, 3, 4, 5} : std::vector<u8>{1};
}

// A tenth less of every ware in the player's stores, as a designer's slip would leave.
void LowerStock(u8 player) {
    for (u32 i = 0; i <= lpHOUSEPOOL->HighestUsed && lpHOUSEPOOL->Used; i++) {
        L_HOUSE* h = lpHOUSEPOOL->GetPtr((u16)i);
        if (!lpHOUSEPOOL->InUse((void*)h) || h->Owner != player || h->Type != L_HOUSE_TYPE_STOREHOUSE) continue;
        // The stock record is packed: its amounts are read and written by index, not bound.
        if (L_STOCK* stock = h->GetPtrToStock())
            for (u32 w = 0; w < std::size(stock->Amount); w++) stock->Amount[w] = (u16)(stock->Amount[w] - stock->Amount[w] / 10);
    }
}

// The human player marks a few houses where the land lets him, nearest his storehouse
// first, with a road from each door down to the next row; he does nothing else.
class HumanBuilder {
public:
    explicit HumanBuilder(WorldRunner& w) : W(w) {
        for (u32 i = 0; i <= lpHOUSEPOOL->HighestUsed && lpHOUSEPOOL->Used; i++) {
            const L_HOUSE* h = lpHOUSEPOOL->GetPtr((u16)i);
            if (lpHOUSEPOOL->InUse((void*)h) && h->Owner == 0 && h->Type == L_HOUSE_TYPE_STOREHOUSE) {
                h->GetAbsDoorPosition(X, Y);
                break;
            }
        }
    }
    // Marks the next house of the list, when the land has room for it near the storehouse.
    void Build(u8 type) {
        for (s32 r = 3; r < 16; r++)
            for (s32 dy = -r; dy <= r; dy++)
                for (s32 dx = -r; dx <= r; dx++) {
                    if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
                    const s32 x = X + dx, y = Y + dy;
                    if (x < 2 || y < 2 || x + 3 >= (s32)lpMAP->Width || y + 3 >= (s32)lpMAP->Height) continue;
                    if (!lpMARKINGPOOL->CanMark(0, L_MAPPOS_MARKING_HOUSE, (u8)x, (u8)y, type)) continue;
                    const u32 tick = GLOBAL_GAME_DATA.Tick + 1;
                    W.QueueAt(tick, {0, L_COMMAND_ADD_MARKING, (u32)x, (u32)y, L_MAPPOS_MARKING_HOUSE, type});
                    W.QueueAt(tick, {0, L_COMMAND_ADD_MARKING, (u32)x, (u32)y + 1, L_MAPPOS_MARKING_ROAD, 0});
                    return;
                }
    }

private:
    WorldRunner& W;
    u8 X = 0, Y = 0;
};

class SeededRivals : public testing::TestWithParam<SoakRun> {
protected:
    void SetUp() override {
        ZephraApp::ResetAbortCount();
        const SoakRun& run = GetParam();
        ASSERT_TRUE(World.BuildGame(GAME_MODE_MISSION, run.Mission));
        for (GLOBAL_PLAYER_MISSION_STRUCT& goal : GLOBAL_GAME_DATA.Player[0].Goal)
            if (goal.Loses) goal.Type = 255;
        const std::vector<u8> lords = Lords(run.Mission);
        if (run.Variant == Start::LowerStock) LowerStock(lords[run.Seed % lords.size()]);
        ZephraApp::Randomize((s32)run.Seed);
        World.CheckEachTick = false;
        Watch = std::make_unique<RIVAL_WATCH>(lords);
        if (run.Variant == Start::HumanBuilds) Human = std::make_unique<HumanBuilder>(World);
        World.AfterTick = [this] {
            Watch->Look();
            Hunger.Look();
            if (GLOBAL_GAME_DATA.Tick % 10 == 0) Doors.Look(GLOBAL_GAME_DATA.Tick);
            if (!Human) return;
            static const std::map<u32, u8> plan = {{300, L_HOUSE_TYPE_WOODCUTTER},
                                                   {1500, L_HOUSE_TYPE_QUARRY},
                                                   {4000, L_HOUSE_TYPE_FIELD},
                                                   {9000, L_HOUSE_TYPE_WOODCUTTER},
                                                   {15000, L_HOUSE_TYPE_VINEYARD}};
            if (auto p = plan.find(GLOBAL_GAME_DATA.Tick); p != plan.end()) Human->Build(p->second);
        };
    }

    WorldRunner World{SampleDataRoot()};
    std::unique_ptr<RIVAL_WATCH> Watch;
    std::unique_ptr<HumanBuilder> Human;
    HUNGER_WATCH Hunger;
    DOOR_WATCH Doors;
};

TEST_P(SeededRivals, EveryLordLastsTheWholeGame) {
    for (u32 t = SAMPLE_TICKS; t <= GAME_TICKS; t += SAMPLE_TICKS) {
        ASSERT_TRUE(World.RunTo(t)) << "the game ended at tick " << GLOBAL_GAME_DATA.Tick;
        Watch->Sample();
    }
    std::printf("%s", Watch->Table().c_str());
    const std::map<u32, u32> houseFloor = {{36000, 20}, {72000, 30}, {108000, 40}};
    u32 repeating = 0;
    for (u8 p : Lords(GetParam().Mission)) {
        SCOPED_TRACE("player " + std::to_string(p));
        const RIVAL_WATCH::RIVAL& r = Watch->Of(p);
        std::printf("lord %u: fewest people after %u %u (start %u), houses", (unsigned)p, (unsigned)SETTLED_TICK,
                    (unsigned)r.FewestPeopleSettled, (unsigned)r.Start.People);
        for (const RIVAL_SAMPLE& s : r.Curve) {
            const auto floor = houseFloor.find(s.Tick);
            if (floor == houseFloor.end()) continue;
            std::printf(" %u", (unsigned)s.Houses);
            EXPECT_GE(s.Houses, floor->second) << "tick " << s.Tick;
        }
        std::printf(", trained %u (start arms %u), repeating attacks %u, starved beside food %u\n",
                    (unsigned)r.SoldiersTrained, (unsigned)r.ArmedAtStart, (unsigned)r.Curve.back().RepeatLaunches,
                    (unsigned)Hunger.WithFoodInStore(p));
        EXPECT_GE(r.FewestPeopleSettled, r.Start.People);
        EXPECT_EQ(Hunger.WithFoodInStore(p), 0u) << "lord " << +p;
        EXPECT_GT(r.FoodMade, 0u);
        EXPECT_GT(r.Curve.back().WeaponsOrdered, 0u);
        EXPECT_GT(r.ArmsMade, 0u);
        EXPECT_GE(r.SoldiersTrained, r.ArmedAtStart + 30u);
        repeating += r.Curve.back().RepeatLaunches >= 2;
    }
    std::printf("most serfs held at a door %u (house %u, tick %u)\n", (unsigned)Doors.Most, (unsigned)Doors.MostHouse,
                (unsigned)Doors.MostTick);
    EXPECT_LT(Doors.Most, 10u) << "serfs held at house " << Doors.MostHouse << " at tick " << Doors.MostTick;
    // A lord whose enemy has fallen has nobody left to march on.
    EXPECT_GE(repeating, (Lords(GetParam().Mission).size() + 1) / 2);
    EXPECT_EQ(ZephraApp::AbortCount(), 0u);
}

std::vector<SoakRun> Runs() {
    std::vector<SoakRun> runs;
    for (u32 mission : {2u, 6u}) {
        for (u32 seed = 1; seed <= 12; seed++) runs.push_back({mission, Start::Reseeded, seed});
        for (u32 seed = 20; seed <= 24; seed++) runs.push_back({mission, Start::LowerStock, seed});
        for (u32 seed = 31; seed <= 34; seed++) runs.push_back({mission, Start::HumanBuilds, seed});
    }
    // Games in which Harrowmere's soldiers, recruits and serfs once crowded before its
    // barracks' door, in the strip between the barracks and the edge of the land, and starved.
    for (u32 seed : {7963u, 8048u}) runs.push_back({2, Start::Reseeded, seed});
    // Games in which Harrowmere's melee groups set out on a raid hungry, and a soldier
    // starved on the march home two tiles before the bread carried after him.
    runs.push_back({2, Start::HumanBuilds, 8499});
    runs.push_back({2, Start::LowerStock, 10326});
    // A game in which a soldier's meal went twice to a hungry serf in the early famine, who
    // gave it back at the store each time, and the soldier starved at his post.
    runs.push_back({6, Start::Reseeded, 7341});
    // A game in which a lord's pikemen, their point built over by his own house, stood for
    // good before his barracks and his inn, and a serf starved at the inn's door.
    runs.push_back({6, Start::Reseeded, 6045});
    return runs;
}

INSTANTIATE_TEST_SUITE_P(Games, SeededRivals, testing::ValuesIn(Runs()),
                         [](const testing::TestParamInfo<SoakRun>& info) { return Name(info.param); });

}  // namespace
