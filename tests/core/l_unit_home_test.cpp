// A house and the worker who lives in it, in a running world: a house whose worker is
// lost on his way, dead or gone astray, asks for another and gets him as soon as one of
// the trade is idle.
#include <gtest/gtest.h>

#include "core/global_game_data.h"
#include "core/l_house.h"
#include "core/l_house_pool.h"
#include "core/l_unit.h"
#include "core/l_unit_pool.h"
#include "tests/support/sample-data.h"
#include "tests/support/world-runner.h"

namespace {

constexpr u8 SAWMILL = 0;
constexpr u8 SAWYER = 5;

class HouseWorker : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(World.BuildFlat(32));
        Sawmill = World.PlaceHouse(SAWMILL, 0, 8, 8);
        ASSERT_NE(Sawmill, L_HOUSE_NONE);
        Worker = lpUNITPOOL->AddUnit(SAWYER, 0, 16, 16);
        ASSERT_NE(Worker, L_UNIT_NONE);
        // The house's job is taken at tick 5.
        ASSERT_TRUE(World.RunTo(10));
        const L_UNIT* u = lpUNITPOOL->GetPtr(Worker);
        ASSERT_EQ(u->HomeHouse, Sawmill);
        ASSERT_EQ(+u->Command, L_UNIT_COMMAND_WALK);
    }

    // A sawyer lives in the sawmill and is at home.
    bool Staffed() const {
        const L_HOUSE* h = lpHOUSEPOOL->GetPtr(Sawmill);
        const u16 resident = h->FirstResident;
        return h->AtHome && resident != L_UNIT_NONE && lpUNITPOOL->GetPtr(resident)->HomeHouse == Sawmill &&
               lpUNITPOOL->GetPtr(resident)->Type == SAWYER;
    }

    WorldRunner World{SampleDataRoot()};
    u16 Sawmill = L_HOUSE_NONE;
    u16 Worker = L_UNIT_NONE;
};

// The worker on his way in dies, or his walk ends where he stands, for it can no longer
// be planned; another sawyer, if any, comes to the town at once or later. Whoever of the
// trade is idle first moves in, the lost worker too when he still lives.
TEST_F(HouseWorker, AHouseThatLosesItsWorkerGetsAnotherAsSoonAsOneIsIdle) {
    const struct {
        const char* Name;
        bool Dies;
        u32 OtherComes;  // tick; 0 none
    } cases[] = {
        {"dies, another idle", true, 10},
        {"dies, another comes later", true, 1500},
        {"astray, alone", false, 0},
        {"astray, another idle", false, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TearDown();
        SetUp();
        if (c.Dies) {
            lpUNITPOOL->KillUnit(Worker);
        } else {
            lpUNITPOOL->GetPtr(Worker)->ResetToNothing();
        }
        if (c.OtherComes) {
            ASSERT_TRUE(World.RunTo(c.OtherComes));
            EXPECT_FALSE(Staffed());
            ASSERT_NE(lpUNITPOOL->AddUnit(SAWYER, 0, 20, 8), L_UNIT_NONE);
        }
        for (u32 t = GLOBAL_GAME_DATA.Tick + 100; t <= c.OtherComes + 2000 && !Staffed(); t += 100)
            ASSERT_TRUE(World.RunTo(t));
        EXPECT_TRUE(Staffed()) << "tick " << GLOBAL_GAME_DATA.Tick;
        EXPECT_EQ(+lpHOUSEPOOL->GetPtr(Sawmill)->Mode, +L_HOUSE_MODE_WORKING);
    }
}

}  // namespace
