// The sample data as the computer players rely on it: the houses their tables name make
// the wares the tables give them, workshops make what their weapon orders name, every
// ware a house consumes has a producer, and every house type they build first finds a
// site near mission 2's rival.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ai/c_building.h"
#include "ai/c_central.h"
#include "ai/c_construction.h"
#include "ai/c_military.h"
#include "core/global_game_data.h"
#include "core/l_command_pool.h"
#include "core/l_house_description.h"
#include "core/l_house.h"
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

TEST_F(ComputerData, TheProducersTheTablesNameMakeTheirWaresFromWaresThatAreMade) {
    auto consumers = [](u8 ware) {
        u32 n = 0;
        for (u8 t = 0; t < L_HOUSE_TYPE_COUNT; t++) {
            const u8* in = L_HOUSE_DESCRIPTION[t].InputWare;
            n += std::find(in, in + 4, ware) != in + 4;
        }
        return n;
    };
    for (u8 w = 0; w < C_CENTRAL_WARES; w++) {
        const u8 t = C_CENTRAL_HOUSE_WARE_SUPPLEMENT[w];
        SCOPED_TRACE("ware " + std::to_string(w) + ", house " + std::to_string(t));
        if (t == 255) continue;
        if (w == 26) {  // horses
            // Horses come from the stable, which raises them as the pig farm raises pigs; no
            // house consumes them, so the table's row for them is never asked.
            EXPECT_TRUE(Makes(L_HOUSE_TYPE_STABLE, w));
            EXPECT_EQ(consumers(w), 0u);
            continue;
        }
        EXPECT_TRUE(Makes(t, w));
        // What the producer consumes has a producer in the table that makes it.
        for (u8 in : L_HOUSE_DESCRIPTION[t].InputWare) {
            if (in == L_HOUSE_NO_WARE) continue;
            ASSERT_LT(+in, C_CENTRAL_WARES);
            EXPECT_TRUE(C_CENTRAL_HOUSE_WARE_SUPPLEMENT[in] != 255 && Makes(C_CENTRAL_HOUSE_WARE_SUPPLEMENT[in], in))
                << "input " << +in;
        }
    }
    // The first houses: the inn serves the three foods, the school trains with coins, and
    // the rest make a ware each.
    const std::set<u8> food = {8, 10, 13};
    const u8* inn = L_HOUSE_DESCRIPTION[L_HOUSE_TYPE_INN].InputWare;
    EXPECT_EQ(std::set<u8>(inn, inn + 3), food);
    EXPECT_EQ(+L_HOUSE_DESCRIPTION[L_HOUSE_TYPE_SCHOOL].InputWare[0], 7);
    for (u8 t : C_CENTRAL_FIRST_HOUSE_SEQUENCE) {
        if (t == L_HOUSE_TYPE_INN || t == L_HOUSE_TYPE_SCHOOL) continue;
        const u8 w = L_HOUSE_DESCRIPTION[t].OutputWare[0];
        ASSERT_LT(+w, C_CENTRAL_WARES) << "house " << +t;
        EXPECT_EQ(+C_CENTRAL_HOUSE_WARE_SUPPLEMENT[w], +t);
    }
    // The outdoor houses send their worker out and take no wares in.
    for (u8 t : {L_HOUSE_TYPE_FIELD, L_HOUSE_TYPE_WOODCUTTER, L_HOUSE_TYPE_QUARRY, L_HOUSE_TYPE_VINEYARD})
        for (u8 in : L_HOUSE_DESCRIPTION[t].InputWare) {
            EXPECT_EQ(+in, L_HOUSE_NO_WARE) << "house " << +t;
        }
    // The mines dig the resource their type digs for.
    EXPECT_TRUE(Makes(3, 5));
    EXPECT_TRUE(Makes(4, 3));
    EXPECT_TRUE(Makes(5, 4));
    EXPECT_TRUE(Makes(L_HOUSE_TYPE_QUARRY, 1));
}

TEST_F(ComputerData, WorkshopsMakeWhatTheWeaponOrdersName) {
    const struct {
        u8 House;
        std::set<u8> Wares;
    } workshops[] = {{20, {16, 18}}, {10, {17, 19}}, {19, {20, 22, 24}}, {2, {21, 23, 25}}};
    for (const auto& w : workshops) {
        const u8* in = L_HOUSE_DESCRIPTION[w.House].InputWare;
        for (u8 ware : w.Wares) {
            EXPECT_TRUE(Makes(w.House, ware)) << +w.House << " " << +ware;
            // The workshop takes in what an item of the ware is made of.
            for (const L_HOUSE_WEAPON_PAIR& p : L_HOUSE_WEAPON_NECESSITY[ware - L_HOUSE_FIRST_WEAPON]) {
                if (p.Ware == L_HOUSE_NO_WARE) continue;
                EXPECT_NE(std::find(in, in + 4, p.Ware), in + 4) << +w.House << " " << +p.Ware;
            }
        }
        // And makes nothing else.
        for (u8 out : L_HOUSE_DESCRIPTION[w.House].OutputWare) {
            EXPECT_TRUE(out == L_HOUSE_NO_WARE || w.Wares.count(out)) << +w.House << " " << +out;
        }
    }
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

// A repeating attack of any mission waits for the groups it counts to bring its soldiers.
// The lord fills a group to the troop size of its class, so those groups, full, bring at
// least as many as the attack asks for: it can set out again and again.
TEST(MissionAttacks, ARepeatingAttackAsksNoMoreThanItsGroupsHoldWhenFull) {
    constexpr u32 MISSIONS = 7;
    for (u32 mission = 0; mission < MISSIONS; mission++) {
        WorldRunner world{SampleDataRoot()};
        ASSERT_TRUE(world.BuildGame(GAME_MODE_MISSION, mission));
        for (u8 p = 0; p < GLOBAL_PLAYER_COUNT; p++) {
            const C_CENTRAL* c = GLOBAL_GAME_LIVE.ComputerPlayer[p];
            if (!c) continue;
            for (u32 slot = 0; slot < C_MILITARY_ATTACK_SLOTS; slot++) {
                const C_MILITARY_ATTACK_STRUCT& a = c->Military->Attacks[slot];
                if (a.Type == 255 || a.Type == 1) continue;
                u32 full = 0;
                for (u32 k = 0; k < 4; k++) full += a.TroopAmount[k] * c->Character.TroopSize[k];
                const u32 asked = a.TotalSoldiers;
                EXPECT_GE(full, asked) << "mission " << mission << ", player " << +p << ", attack " << slot;
            }
        }
    }
}

}  // namespace
