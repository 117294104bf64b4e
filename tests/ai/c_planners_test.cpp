// The economy, personnel and weapon planners of a computer player against small worlds of
// the sample houses: what is wanted most, whom the school trains next, and how a shortfall
// of arms becomes orders at the workshops.
#include <gtest/gtest.h>

#include <vector>

#include "ai/c_building.h"
#include "ai/c_economy.h"
#include "ai/c_personnel.h"
#include "core/l_house.h"
#include "core/l_house_pool.h"
#include "core/l_order_pool.h"
#include "core/l_statistic.h"
#include "core/l_unit.h"
#include "core/l_unit_pool.h"
#include "tests/support/computer-world.h"

namespace {

class Planners : public ComputerWorld {
protected:
    u16 Place(u8 type) {
        const u16 h = World.PlaceHouse(type, AI, NextX, 6);
        EXPECT_NE(h, L_HOUSE_NONE) << +type;
        NextX = (u8)(NextX + 6);
        if (NextX > 80) NextX = 6;
        return h;
    }
    // The job orders the placed houses made for their inhabitants are taken.
    static void TakeJobOrders() {
        for (u32 i = 0; lpORDERPOOL->Used && i <= lpORDERPOOL->HighestUsed; i++) {
            L_ORDER* o = lpORDERPOOL->GetPtr((u16)i);
            if (lpORDERPOOL->InUse((void*)o) && o->Kind == L_ORDER_KIND_JOB) o->State = L_ORDER_STATE_ASSIGNED;
        }
    }
    std::vector<u8> Wanted() const {
        std::vector<u8> list(5, 0);
        Computer->Economy->SearchMostWantedResources(list.data(), 5);
        return list;
    }
    L_STATISTIC_STRUCT& Statistic() { return lpSTATISTIC->Records[AI]; }
    u8 NextX = 6;
};

// Mills want grain twice each, the inn its three foods; a field house and a bakery supply
// some of it. Equal shortfalls list the lower ware first; planned sites count as houses.
TEST_F(Planners, TheMostWantedWaresComeByShortfallThenByNumber) {
    EXPECT_EQ(Wanted(), (std::vector<u8>{255, 255, 255, 255, 255}));
    for (u8 t : {22, 22, 8, 7, 27}) Place(t);
    EXPECT_EQ(Wanted(), (std::vector<u8>{9, 8, 13, 255, 255}));
    // A second inn, only planned, doubles the want of its foods; bread is now short too.
    ASSERT_NE(lpHOUSEPOOL->AddHouse(70, 70, 27, AI), L_HOUSE_NONE);
    EXPECT_EQ(Wanted(), (std::vector<u8>{9, 8, 13, 10, 255}));
    // Another player's houses are not this player's want.
    World.PlaceHouse(22, 0, 6, 40);
    EXPECT_EQ(Wanted(), (std::vector<u8>{9, 8, 13, 10, 255}));
}

TEST_F(Planners, ThePersonnelTrainsSerfsByTheWorkerFactorThenBuilders) {
    C_PERSONNEL& personnel = *Computer->Personnel;
    // No school: nothing.
    EXPECT_EQ(personnel.WorkOnPersonnel(6, 7), 0u);
    EXPECT_TRUE(Queued(L_COMMAND_CREATE_JOB).empty());
    Place(L_HOUSE_TYPE_SCHOOL);
    TakeJobOrders();
    const struct {
        u16 Houses, Serfs, Builders, Factor;
        u8 Trained;
    } cases[] = {
        {40, 57, 0, 7, 9},     // 400 / 7 = 57, not more than 57 serfs: a builder
        {40, 56, 0, 7, 0},     // a serf
        {40, 57, 6, 7, 255},   // builders enough: nobody
        {40, 0, 6, 0, 255},    // a factor of 0 asks for no serfs
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Houses << " houses, " << c.Serfs << " serfs, factor " << c.Factor);
        lpCOMMANDPOOL->Clear();
        personnel.Training = 255;
        Statistic().TotalHouses = c.Houses;
        Statistic().Units[L_UNIT_TYPE_SERF] = c.Serfs;
        Statistic().Units[L_UNIT_TYPE_BUILDER] = c.Builders;
        EXPECT_EQ(personnel.WorkOnPersonnel(6, c.Factor), c.Trained == 255 ? 0u : 1u);
        EXPECT_EQ(+personnel.Training, +c.Trained);
        const auto jobs = Queued(L_COMMAND_CREATE_JOB);
        ASSERT_EQ(jobs.size(), c.Trained == 255 ? 0u : 1u);
        for (const auto& job : jobs) EXPECT_EQ(+job.P1, +c.Trained);
    }
    // A job in hand at a school that is not training is over: no new one this turn.
    lpCOMMANDPOOL->Clear();
    personnel.Training = 0;
    EXPECT_EQ(personnel.WorkOnPersonnel(6, 7), 1u);
    EXPECT_EQ(+personnel.Training, 255);
    EXPECT_TRUE(Queued(L_COMMAND_CREATE_JOB).empty());
}

// The oldest open job order wins, the later one on equal ages; a recruit for a barracks
// waits while enough recruits wait there, or until the recruits' tick.
TEST_F(Planners, TheSchoolTakesTheOldestJobOrderAndRecruitsOnlyWhenWanted) {
    const u16 school = Place(L_HOUSE_TYPE_SCHOOL);
    const u16 barracks = Place(L_HOUSE_TYPE_BARRACKS);
    TakeJobOrders();
    C_PERSONNEL& personnel = *Computer->Personnel;
    EXPECT_EQ(+personnel.SearchJobOrder(), 255);
    const u16 recruit = lpORDERPOOL->CreateJobOrder(barracks, L_UNIT_TYPE_RECRUIT);
    const u16 keeper = lpORDERPOOL->CreateJobOrder(school, 8);
    ASSERT_NE(recruit, L_ORDER_NONE);
    ASSERT_NE(keeper, L_ORDER_NONE);
    lpORDERPOOL->GetPtr(recruit)->Age = 50;
    lpORDERPOOL->GetPtr(keeper)->Age = 50;
    Computer->Character.Recruits = 10;
    Computer->Character.RecruitTick = 0;
    Computer->Military->RecruitsWaiting = 9;
    EXPECT_EQ(+personnel.SearchJobOrder(), recruit < keeper ? 8 : L_UNIT_TYPE_RECRUIT);
    lpORDERPOOL->GetPtr(recruit)->Age = 60;
    EXPECT_EQ(+personnel.SearchJobOrder(), L_UNIT_TYPE_RECRUIT);
    Computer->Military->RecruitsWaiting = 10;
    EXPECT_EQ(+personnel.SearchJobOrder(), 8);
    Computer->Military->RecruitsWaiting = 0;
    Computer->Character.RecruitTick = GLOBAL_GAME_DATA.Tick + 1;
    EXPECT_EQ(+personnel.SearchJobOrder(), 8);
    // Another player's orders are not this school's.
    lpORDERPOOL->GetPtr(keeper)->Player = 0;
    EXPECT_EQ(+personnel.SearchJobOrder(), 255);
}

// A town of two schools, coin in each: the first school's keeper dies on his way in. That
// school cannot start a job, so it takes none: the second trains the new keeper the
// personnel asks for, and he moves into the first.
TEST_F(Planners, ASchoolWhoseKeeperDiedGetsOneTrainedAtTheOther) {
    constexpr u8 KEEPER = 8;
    lpCSERVICES->SetBuildingAllowed(Computer, 0);
    const u16 first = Place(L_HOUSE_TYPE_SCHOOL);
    const u16 second = Place(L_HOUSE_TYPE_SCHOOL);
    for (u16 school : {first, second})
        for (u32 i = 0; i < 5; i++) lpHOUSEPOOL->GetPtr(school)->AddResource(7);
    for (u8 x : {20, 22}) ASSERT_NE(lpUNITPOOL->AddUnit(KEEPER, AI, x, 20), L_UNIT_NONE);
    // One job a pass, at ticks 5 and 15.
    ASSERT_TRUE(World.RunTo(20));
    u16 dead = L_UNIT_NONE;
    for (u16 u = 0; u <= lpUNITPOOL->HighestUsed; u++)
        if (lpUNITPOOL->InUse(lpUNITPOOL->GetElementPtr(u)) && lpUNITPOOL->GetPtr(u)->HomeHouse == first) dead = u;
    ASSERT_NE(dead, L_UNIT_NONE);
    lpUNITPOOL->KillUnit(dead);
    const L_HOUSE* school = lpHOUSEPOOL->GetPtr(first);
    for (u32 t = 100; t <= 4000 && !school->AtHome; t += 100) ASSERT_TRUE(World.RunTo(t));
    ASSERT_TRUE(school->AtHome) << "tick " << GLOBAL_GAME_DATA.Tick;
    const u16 keeper = school->FirstResident;
    ASSERT_NE(keeper, L_UNIT_NONE);
    EXPECT_EQ(+lpUNITPOOL->GetPtr(keeper)->Type, KEEPER);
    EXPECT_EQ(lpUNITPOOL->GetPtr(keeper)->HomeHouse, first);
    EXPECT_TRUE(lpHOUSEPOOL->GetPtr(second)->AtHome);
}

// One leather workshop: a shortfall of 25 wooden shields is one order of ten, one of 7
// is seven single orders, each in the workshop's slot of the ware.
TEST_F(Planners, AShortfallOfArmsBecomesOrdersOfTenOrOfOne) {
    C_MILITARY& military = *Computer->Military;
    EXPECT_EQ(military.OrderWeapons(16, 25), 0u);  // no workshop
    const u16 workshop = Place(L_HOUSE_TYPE_LEATHERWORKSHOP);
    Statistic().Houses[L_HOUSE_TYPE_LEATHERWORKSHOP] = 1;
    EXPECT_EQ(military.OrderWeapons(16, 25), 1u);
    auto more = Queued(L_COMMAND_MORE_WARE_ORDER_UP);
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(+more[0].P1, workshop);
    EXPECT_EQ(+more[0].P2, 0u);
    EXPECT_TRUE(Queued(L_COMMAND_WARE_ORDER_UP).empty());
    lpCOMMANDPOOL->Clear();
    EXPECT_EQ(military.OrderWeapons(18, 7), 1u);
    auto single = Queued(L_COMMAND_WARE_ORDER_UP);
    ASSERT_EQ(single.size(), 7u);
    for (const auto& c : single) EXPECT_EQ(+c.P2, 1u);  // the leather armour's slot
    EXPECT_TRUE(Queued(L_COMMAND_MORE_WARE_ORDER_UP).empty());
    // Horses are no workshop's ware; a full queue refuses the order.
    EXPECT_EQ(military.OrderWeapons(26, 5), 0u);
    FillQueue();
    EXPECT_EQ(military.OrderWeapons(16, 3), 0u);
}

// The maintenance pass switches repairing on for finished houses of its own, and pulls down
// a house out of resources only when none of its output slots that name a ware holds stock;
// the storehouse stays whatever its mode, and sites and other players' houses are left alone.
TEST_F(Planners, TheMaintenanceRepairsFinishedHousesAndPullsDownEmptyOnes) {
    const u16 mine = Place(L_HOUSE_TYPE_COALMINE);
    const u16 stocked = Place(L_HOUSE_TYPE_COALMINE);
    const u16 quarry = Place(L_HOUSE_TYPE_QUARRY);
    const u16 store = Place(L_HOUSE_TYPE_STOREHOUSE);
    const u16 repaired = Place(L_HOUSE_TYPE_WOODCUTTER);
    const u16 foreign = World.PlaceHouse(L_HOUSE_TYPE_COALMINE, 0, 6, 40);
    const u16 site = lpHOUSEPOOL->AddHouse(70, 70, L_HOUSE_TYPE_WOODCUTTER, AI);
    ASSERT_NE(foreign, L_HOUSE_NONE);
    ASSERT_NE(site, L_HOUSE_NONE);
    for (u16 h : {mine, stocked, quarry, store, repaired, foreign, site}) lpHOUSEPOOL->GetPtr(h)->RepairFlag = 0;
    lpHOUSEPOOL->GetPtr(repaired)->RepairFlag = 1;
    for (u16 h : {mine, stocked, quarry, store, foreign}) lpHOUSEPOOL->GetPtr(h)->Mode = L_HOUSE_MODE_NO_RESOURCE;
    // Stock in the mine's own slot keeps it; stock in a slot that names no ware does not.
    L_HOUSE* keep = lpHOUSEPOOL->GetPtr(stocked);
    keep->OutputStock[0] = 1;
    L_HOUSE* empty = lpHOUSEPOOL->GetPtr(quarry);
    u32 unnamed = 4;
    for (u32 slot = 0; slot < 4 && unnamed == 4; slot++)
        if (empty->Desc().OutputWare[slot] == L_HOUSE_NO_WARE) unnamed = slot;
    ASSERT_LT(unnamed, 4u);
    ASSERT_NE(keep->Desc().OutputWare[0], L_HOUSE_NO_WARE);
    empty->OutputStock[unnamed] = 5;
    lpCOMMANDPOOL->Clear();
    Computer->Building->RecheckAllHouses();
    std::vector<u32> repairs, destroyed;
    for (const auto& c : Queued(L_COMMAND_TOGGLE_REPAIR)) {
        EXPECT_EQ(+c.Player, +AI);
        repairs.push_back((u32)c.P1);
    }
    for (const auto& c : Queued(L_COMMAND_DESTROY_HOUSE)) {
        EXPECT_EQ(+c.Player, +AI);
        destroyed.push_back((u32)c.P1);
    }
    EXPECT_EQ(repairs, (std::vector<u32>{mine, stocked, quarry, store}));
    EXPECT_EQ(destroyed, (std::vector<u32>{mine, quarry}));
    // A full queue takes nothing; the next pass asks again.
    FillQueue();
    Computer->Building->RecheckAllHouses();
    EXPECT_EQ(+lpCOMMANDPOOL->Count, L_COMMAND_POOL::MaxCommands);
}

}  // namespace
