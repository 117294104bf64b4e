// The sample data as the computer players rely on it: workshops making what their
// weapon orders name, a producer for every ware a house consumes, and a site for every
// house type they build first near mission 2's rival.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ai/c_building.h"
#include "ai/c_central.h"
#include "ai/c_construction.h"
#include "core/l_command_pool.h"
#include "core/l_house_description.h"
#include "tests/support/sample-data.h"
#include "tests/support/world-runner.h"

namespace {

class ComputerData : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(World.BuildGame(GAME_MODE_MISSION, 2)); }
    static bool Makes(u8 house, u8 ware) {
        const u8* out = L_HOUSE_DESCRIPTION[house].OutputWare;
        return std::find(out, out + 4, ware) != out + 4;
    }
    WorldRunner World{SampleDataRoot()};
};

TEST_F(ComputerData, WorkshopsMakeWhatTheWeaponOrdersName) {
    const struct {
        u8 House;
        std::set<u8> Wares;
    } workshops[] = {{20, {16, 18}}, {10, {17, 19}}, {19, {20, 22, 24}}, {2, {21, 23, 25}}};
    for (const auto& w : workshops)
        for (u8 ware : w.Wares) EXPECT_TRUE(Makes(w.House, ware)) << +w.House << " " << +ware;
    // Every ware a house consumes is made by some house.
    for (u8 t = 0; t < L_HOUSE_TYPE_COUNT; t++) {
        for (u8 in : L_HOUSE_DESCRIPTION[t].InputWare) {
            if (in == L_HOUSE_NO_WARE) continue;
            bool made = false;
            for (u8 p = 0; p < L_HOUSE_TYPE_COUNT; p++) made = made || Makes(p, in);
            EXPECT_TRUE(made) << "ware " << +in << " of house " << +t;
        }
    }
}

TEST_F(ComputerData, EveryHouseBuiltFirstFindsASiteByTheRival) {
    C_CENTRAL* c = GLOBAL_GAME_LIVE.ComputerPlayer[1];
    ASSERT_NE(c, nullptr);
    std::set<u8> types(C_CENTRAL_FIRST_HOUSE_SEQUENCE, C_CENTRAL_FIRST_HOUSE_SEQUENCE + C_CENTRAL_FIRST_HOUSES);
    for (u8 t : C_CENTRAL_NECESSARY_HOUSE_SEQUENCE) types.insert(t);
    for (u8 t : types) {
        C_CONSTRUCTION& job = c->Building->Job;
        job.InitNew(1, t, c->Building->StartX, c->Building->StartY);
        u32 result = 2;
        for (u32 area = 0; area < 8 && result == 2; area++) {
            lpCOMMANDPOOL->Clear();
            result = job.WorkOnSearchPosition();
            if (result == 2) job.GetNextArea();
        }
        EXPECT_EQ(result, 0u) << "house type " << +t;
    }
}

}  // namespace
