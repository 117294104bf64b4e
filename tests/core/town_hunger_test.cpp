// A town hungry all at once, as every town is once its people's first food has run
// down: a storehouse full of bread at one end of the street, an inn with its keeper at
// the other, empty, a few serfs to carry, and two dozen people who get hungry in the
// same hundred ticks. Beside them stands an inn full of bread that still waits for its
// keeper. Nobody starves beside the full store and nobody is lost in the inn without a
// keeper.
//
// Then the ones that food does not reach on its own: a serf who comes for a ware
// hungry, a road builder waiting at his tile for his stone, a soldier fed on the march,
// marching home too hungry to reach its end, or sent where a builder works, a woodcutter
// sent there ahead of the builder's stone in a lane, a person walled in where a house
// went up, one whose road to the inn winds far round, a serf starving with another's
// food in his arms, and one whose soldier is killed while he carries his bread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/l_command_pool.h"
#include "core/l_house_pool.h"
#include "core/l_marking_pool.h"
#include "core/l_unit_group.h"
#include "core/l_mapmodify.h"
#include "core/l_mission.h"
#include "core/l_order_pool.h"
#include "core/l_stock_pool.h"
#include "core/l_unit_group_pool.h"
#include "core/l_unit_pool.h"
#include "framework/zephra-app.h"
#include "tests/support/hunger-watch.h"
#include "tests/support/sample-data.h"
#include "tests/support/world-runner.h"
#include "tools/ostvale-data/map-tables.h"

namespace {

constexpr u8 STONE = 1, WINE = 8, BREAD = 10, FLOUR = 11, SAUSAGE = 13;
constexpr u8 BAKERY = 7;
constexpr u8 FULL = 250;
constexpr u8 PEOPLE = 24, SERFS = 4;
constexpr u8 WORKER = 5;
// The people eat the last of their first food at tick 2100 and starve at 6000.
constexpr u8 FIRST_FOOD = 60;
constexpr u32 END = 9000;

// The house's inhabitant is at home, come in through its door, and its job order is done.
bool KeeperAtHome(u16 house) {
    u8 dx, dy;
    L_HOUSE* h = lpHOUSEPOOL->GetPtr(house);
    h->GetAbsDoorPosition(dx, dy);
    const u16 keeper = lpUNITPOOL->AddUnit(h->Desc().Inhabitant, 0, dx, (u8)(dy - 1));
    if (keeper == L_UNIT_NONE) return false;
    lpUNITPOOL->GetPtr(keeper)->HomeHouse = house;
    lpUNITPOOL->AddUnitToStayInHouse(house, keeper);
    for (u32 i = 0; i <= lpORDERPOOL->HighestUsed; i++) {
        u16 o = (u16)i;
        const L_ORDER* order = lpORDERPOOL->GetPtr(o);
        if (lpORDERPOOL->InUse((void*)order) && order->Kind == L_ORDER_KIND_JOB && order->Target == house)
            lpORDERPOOL->FinishOrder(o);
    }
    return true;
}

class HungryTown {
public:
    // The store holds 200 portions, of bread or of every food.
    bool Build(bool everyFood = false) {
        if (!World.BuildFlat(48)) return false;
        const u16 store = lpHOUSEPOOL->AddFinishedHouse(8, 20, L_HOUSE_TYPE_STOREHOUSE, 0);
        const u16 inn = lpHOUSEPOOL->AddFinishedHouse(30, 20, L_HOUSE_TYPE_INN, 0);
        Keeperless = lpHOUSEPOOL->AddFinishedHouse(24, 32, L_HOUSE_TYPE_INN, 0);
        if (store == L_HOUSE_NONE || inn == L_HOUSE_NONE || Keeperless == L_HOUSE_NONE) return false;
        if (everyFood) {
            for (u8 food : {WINE, BREAD, SAUSAGE}) lpSTOCKPOOL->AddWareToStock(0, food, 67, 1);
        } else {
            lpSTOCKPOOL->AddWareToStock(0, BREAD, 200, 1);
        }
        u8 sx, sy, ix, iy;
        lpHOUSEPOOL->GetPtr(store)->GetAbsDoorPosition(sx, sy);
        lpHOUSEPOOL->GetPtr(inn)->GetAbsDoorPosition(ix, iy);
        for (u8 x = sx; x <= ix; x++) lpMAPMODIFY->SetNewStreet(x, sy, 0);
        // The other inn's job order stays open.
        if (!KeeperAtHome(inn)) return false;
        L_HOUSE* keeperless = lpHOUSEPOOL->GetPtr(Keeperless);
        keeperless->InputStock[1] = 5;  // its bread
        if (World.PlaceUnits(0, SERFS, {L_UNIT_TYPE_SERF}) != SERFS) return false;
        for (u8 n = 0; n < PEOPLE; n++)
            if (lpUNITPOOL->AddUnit(WORKER, 0, (u8)(20 + n % 8), (u8)(26 + 2 * (n / 8))) == L_UNIT_NONE) return false;
        // The whole town, serfs and keeper too.
        for (u32 i = 0; i <= lpUNITPOOL->HighestUsed; i++) lpUNITPOOL->GetPtr((u16)i)->FoodCounter = FIRST_FOOD;
        World.AfterTick = [this] { Watch.Look(); };
        return true;
    }
    WorldRunner World{SampleDataRoot()};
    HUNGER_WATCH Watch;
    u16 Keeperless = L_HOUSE_NONE;
};

TEST(TownHunger, NobodyStarvesBesideAFullStoreNorIsLostInAnInnWithoutKeeper) {
    ZephraApp::ResetAbortCount();
    HungryTown town;
    ASSERT_TRUE(town.Build());
    // In the middle of it, with the hungry waiting at the inn, the town is saved; loaded
    // into a new world twice, it goes on alike.
    ASSERT_TRUE(town.World.RunTo(3000)) << town.World.Broken;
    ASSERT_TRUE(town.World.Save("town.sav"));
    std::vector<std::string> sums;
    for (u32 load = 0; load < 2; load++) {
        ASSERT_TRUE(town.World.Load("town.sav"));
        ASSERT_TRUE(town.World.RunTo(END)) << town.World.Broken;
        EXPECT_EQ(+lpHOUSEPOOL->GetPtr(town.Keeperless)->FirstResident, L_UNIT_NONE);
        sums.push_back(WorldRunner::Checksum());
    }
    EXPECT_EQ(sums[0], sums[1]);
    // Nobody starved, before the save or in either game after it.
    EXPECT_EQ(town.Watch.WithFoodInStore(0), 0u);
    EXPECT_EQ(ZephraApp::AbortCount(), 0u);
}

// With every food in store, the first six could sit down to three portions each while
// the rest of the town, the serfs who would bring more among them, waited for a place
// until they starved: they eat one each in turn.
TEST(TownHunger, ATownHungryAllAtOnceEatsInTurnWithEveryFoodInStore) {
    ZephraApp::ResetAbortCount();
    HungryTown town;
    ASSERT_TRUE(town.Build(true));
    ASSERT_TRUE(town.World.RunTo(END)) << town.World.Broken;
    EXPECT_EQ(town.Watch.WithFoodInStore(0), 0u);
    EXPECT_EQ(ZephraApp::AbortCount(), 0u);
}

// A street with a storehouse at its west end and, at its east end, an inn whose keeper
// is at home with a portion of every food on the shelves; two serfs beside the inn and a
// bakery south of the street.
class FedStreet {
public:
    bool Build(u16 storeBread) {
        if (!World.BuildFlat(48)) return false;
        Store = lpHOUSEPOOL->AddFinishedHouse(8, 20, L_HOUSE_TYPE_STOREHOUSE, 0);
        const u16 inn = lpHOUSEPOOL->AddFinishedHouse(30, 20, L_HOUSE_TYPE_INN, 0);
        Bakery = lpHOUSEPOOL->AddFinishedHouse(20, 32, BAKERY, 0);
        if (Store == L_HOUSE_NONE || inn == L_HOUSE_NONE || Bakery == L_HOUSE_NONE || !KeeperAtHome(inn)) return false;
        L_HOUSE* h = lpHOUSEPOOL->GetPtr(inn);
        for (u8 s = 0; s < 4; s++)
            if (h->Desc().InputWare[s] != L_HOUSE_NO_WARE) h->InputStock[s] = 5;
        lpSTOCKPOOL->AddWareToStock(0, BREAD, storeBread, 1);
        u8 sx, sy, ix, iy;
        lpHOUSEPOOL->GetPtr(Store)->GetAbsDoorPosition(sx, sy);
        h->GetAbsDoorPosition(ix, iy);
        for (u8 x = sx; x <= ix; x++) lpMAPMODIFY->SetNewStreet(x, sy, 0);
        for (u8 k = 0; k < 2; k++)
            if (lpUNITPOOL->AddUnit(L_UNIT_TYPE_SERF, 0, (u8)(26 + k), 24) == L_UNIT_NONE) return false;
        World.AfterTick = [this] { Watch.Look(); };
        return true;
    }
    static L_UNIT* Unit(u16 n) { return lpUNITPOOL->GetPtr(n); }
    // One tick; false when the game ended or the world's records disagree.
    bool Tick() { return World.RunTo(GLOBAL_GAME_DATA.Tick + 1); }
    // Tick by tick up to the tick, keeping the most food the unit had; false when a tick broke.
    bool RunKeepingMostFood(const L_UNIT* u, u32 tick, u8& most) {
        most = 0;
        while (GLOBAL_GAME_DATA.Tick < tick) {
            if (!Tick()) return false;
            most = std::max(most, u->FoodCounter);
        }
        return true;
    }

    WorldRunner World{SampleDataRoot()};
    HUNGER_WATCH Watch;
    u16 Store = L_HOUSE_NONE, Bakery = L_HOUSE_NONE;
};

TEST(TownHunger, ASerfWhoComesForAWareHungryEatsFirstAndTheWareStillArrives) {
    ZephraApp::ResetAbortCount();
    FedStreet town;
    ASSERT_TRUE(town.Build(0));
    lpSTOCKPOOL->AddWareToStock(0, FLOUR, 5, 1);
    const u16 order = lpORDERPOOL->CreateWareOrder(town.Store, town.Bakery, FLOUR);
    u16 sent = L_UNIT_NONE;
    for (u32 t = 0; t < 20 && sent == L_UNIT_NONE; t++) {
        ASSERT_TRUE(town.Tick()) << town.World.Broken;
        for (u16 i = 0; i <= lpUNITPOOL->HighestUsed; i++) {
            const L_UNIT* u = FedStreet::Unit(i);
            if (u->Type == L_UNIT_TYPE_SERF && u->Serf.Order == order) sent = i;
        }
    }
    ASSERT_NE(sent, L_UNIT_NONE);
    // His food runs low on his way to the store.
    L_UNIT* serf = FedStreet::Unit(sent);
    serf->FoodCounter = L_UNIT_HUNGRY;
    bool carriedHungry = false;
    u8 fed = 0;
    const L_HOUSE* bakery = lpHOUSEPOOL->GetPtr(town.Bakery);
    while (bakery->InputStock[0] == 0 && GLOBAL_GAME_DATA.Tick < 3000) {
        ASSERT_TRUE(town.Tick()) << town.World.Broken;
        carriedHungry |= serf->Serf.Ware != L_HOUSE_NO_WARE && serf->FoodCounter <= L_UNIT_HUNGRY;
        fed = std::max(fed, serf->FoodCounter);
    }
    EXPECT_FALSE(carriedHungry);
    EXPECT_EQ(fed, FULL);
    EXPECT_EQ(+bakery->InputStock[0], 1);
    EXPECT_EQ(ZephraApp::AbortCount(), 0u);
}

// The street with `storeBread` in its store, and a builder laying a road on its south side
// whose stone is not in the store; he has come to wait for it, his food counter at `food`.
u16 WaitingRoadBuilder(FedStreet& town, u16 storeBread, u8 food) {
    ZephraApp::ResetAbortCount();
    if (!town.Build(storeBread)) return L_UNIT_NONE;
    const u16 builder = lpUNITPOOL->AddUnit(L_UNIT_TYPE_BUILDER, 0, 18, 28);
    if (builder == L_UNIT_NONE || lpMARKINGPOOL->AddMarking(0, 20, 30, L_MAPPOS_MARKING_ROAD, 0) == L_MARKING_NONE)
        return L_UNIT_NONE;
    L_UNIT* b = FedStreet::Unit(builder);
    while (b->Mind != L_UNIT_MIND_ROAD_WAITING)
        if (GLOBAL_GAME_DATA.Tick > 2000 || !town.Tick()) return L_UNIT_NONE;
    b->FoodCounter = food;
    return builder;
}

bool Walkable(u8 x, u8 y) { return lpMAP->GetMapPos(x, y)->BuildFlags & L_MAPPOS_BUILD_WALKABLE; }

bool RoadLaid() { return lpMAP->GetMapPos(20, 30)->Street & 1; }

// Runs until the road is laid, with the stone put into the store now.
bool LayRoad(FedStreet& town) {
    lpSTOCKPOOL->AddWareToStock(0, STONE, 1, 1);
    const u32 end = GLOBAL_GAME_DATA.Tick + 2000;
    while (!RoadLaid() && GLOBAL_GAME_DATA.Tick < end)
        if (!town.Tick()) return false;
    return RoadLaid();
}

TEST(TownHunger, ARoadBuilderWaitingLongForHisStoneIsFedWhereHeStands) {
    FedStreet town;
    const u16 builder = WaitingRoadBuilder(town, 200, 5);
    ASSERT_NE(builder, L_UNIT_NONE);
    const L_UNIT* b = FedStreet::Unit(builder);
    // Longer than his food lasts.
    ASSERT_TRUE(town.World.RunTo(GLOBAL_GAME_DATA.Tick + 1000)) << town.World.Broken;
    EXPECT_EQ(+b->Command, L_UNIT_COMMAND_WORK);
    EXPECT_GT(b->FoodCounter, L_UNIT_HUNGRY);
    ASSERT_TRUE(LayRoad(town)) << town.World.Broken;
    ASSERT_TRUE(town.World.RunTo(GLOBAL_GAME_DATA.Tick + 100)) << town.World.Broken;
    EXPECT_EQ(+b->Command, L_UNIT_COMMAND_IDLE);
    EXPECT_TRUE(town.Watch.Deaths().empty());
    EXPECT_EQ(ZephraApp::AbortCount(), 0u);
}

// No bread anywhere in the stores: his food order stays open until his stone comes.
TEST(TownHunger, ARoadBuilderWhoseStoneCameLeavesNoFoodOrderOpen) {
    FedStreet town;
    const u16 builder = WaitingRoadBuilder(town, 0, 30);
    ASSERT_NE(builder, L_UNIT_NONE);
    ASSERT_TRUE(town.World.RunTo(GLOBAL_GAME_DATA.Tick + 100)) << town.World.Broken;
    EXPECT_EQ(lpORDERPOOL->FoodOrderedFor(builder), 1u);
    ASSERT_TRUE(LayRoad(town)) << town.World.Broken;
    EXPECT_EQ(lpORDERPOOL->FoodOrderedFor(builder), 0u);
    EXPECT_EQ(ZephraApp::AbortCount(), 0u);
}

// His food is on its way, carried, when his stone comes from a storehouse beside him: the
// meal still comes to him, and he waits for it where he laid the road, his food too low
// for the walk to the inn.
TEST(TownHunger, ARoadBuilderWhoseStoneCameWhileHisFoodIsCarriedIsFedWhereHeStands) {
    FedStreet town;
    const u16 builder = WaitingRoadBuilder(town, 200, L_UNIT_HUNGRY);
    ASSERT_NE(builder, L_UNIT_NONE);
    ASSERT_NE(lpHOUSEPOOL->AddFinishedHouse(23, 28, L_HOUSE_TYPE_STOREHOUSE, 0), L_HOUSE_NONE);
    while (!lpORDERPOOL->FoodOrderedFor(builder, 1))
        ASSERT_TRUE(GLOBAL_GAME_DATA.Tick < 3000 && town.Tick()) << town.World.Broken;
    L_UNIT* b = FedStreet::Unit(builder);
    const u8 bx = b->x, by = b->y;
    b->FoodCounter = 5;
    lpSTOCKPOOL->AddWareToStock(0, STONE, 1, 2);
    bool toTheInn = false, laidHungry = false;
    while (b->FoodCounter <= L_UNIT_HUNGRY && GLOBAL_GAME_DATA.Tick < 3000) {
        ASSERT_TRUE(town.Tick()) << town.World.Broken;
        toTheInn |= b->Mode == L_UNIT_MODE_EAT;
        laidHungry |= RoadLaid() && b->FoodCounter <= L_UNIT_HUNGRY;
    }
    EXPECT_TRUE(laidHungry);
    EXPECT_EQ(b->FoodCounter, FULL);
    EXPECT_FALSE(toTheInn);
    EXPECT_LE(L_MAP_Steps(b->x, b->y, bx, by), 1u);
    EXPECT_TRUE(town.Watch.Deaths().empty());
    EXPECT_EQ(ZephraApp::AbortCount(), 0u);
}

// A soldier marches from the street's south-east corner onto the tile where the road
// builder waits for his stone: he stops on a free tile beside the builder, and his group
// sends him no further. Food ordered for him before he set out, or once on his way,
// meets him on his way or there.
TEST(TownHunger, ASoldierSentWhereABuilderWorksStandsBesideHimAndIsFed) {
    enum class Food { None, Before, OnTheWay };
    for (const Food food : {Food::None, Food::Before, Food::OnTheWay}) {
        SCOPED_TRACE(food == Food::None ? "no food ordered" : food == Food::Before ? "food ordered first" : "food ordered on the way");
        FedStreet town;
        const u16 builder = WaitingRoadBuilder(town, 200, FULL);
        ASSERT_NE(builder, L_UNIT_NONE);
        const L_UNIT* b = FedStreet::Unit(builder);
        const u8 bx = b->x, by = b->y;
        const u16 soldier = lpUNITPOOL->AddUnit(L_UNIT_TYPE_MILITIA, 0, 44, 46);
        ASSERT_NE(soldier, L_UNIT_NONE);
        L_UNIT* s = FedStreet::Unit(soldier);
        s->FoodCounter = 100;
        const u32 start = GLOBAL_GAME_DATA.Tick;
        town.World.QueueAt(start + 2, {0, L_COMMAND_GROUP_SEND, s->Soldier.Group, bx, by, L_UNIT_GROUP_NO_DIRECTION});
        if (food != Food::None)
            town.World.QueueAt(food == Food::Before ? start + 1 : start + 100, {0, L_COMMAND_GROUP_FOOD, soldier, 0, 0, 0});
        // His march takes about 1000 ticks.
        u32 standing = 0;
        u8 fed = 0;
        while (GLOBAL_GAME_DATA.Tick < start + 1600) {
            ASSERT_TRUE(town.Tick()) << town.World.Broken;
            standing = s->Command == L_UNIT_COMMAND_IDLE ? standing + 1 : 0;
            fed = std::max(fed, s->FoodCounter);
        }
        EXPECT_GE(standing, 200u);
        EXPECT_EQ(L_MAP_Steps(s->x, s->y, bx, by), 1u);
        EXPECT_TRUE(Walkable(s->x, s->y));
        EXPECT_EQ(+b->Command, L_UNIT_COMMAND_WORK);
        EXPECT_EQ(b->x, bx);
        EXPECT_EQ(b->y, by);
        EXPECT_EQ(fed == FULL, food != Food::None);
        EXPECT_EQ(+s->Soldier.FoodOrdered, 0u);
        EXPECT_EQ(lpORDERPOOL->FoodOrderedFor(soldier), 0u);
        EXPECT_EQ(ZephraApp::AbortCount(), 0u);
    }
}

// A woodcutter at home in his hut, sent out by it to plant on the tile.
u16 SendOutWoodcutter(u16 hut, u8 x, u8 y) {
    if (!KeeperAtHome(hut)) return L_UNIT_NONE;
    L_HOUSE* h = lpHOUSEPOOL->GetPtr(hut);
    const u16 woodcutter = h->FirstResident;
    h->TargetX = x;
    h->TargetY = y;
    h->AtHome = 0;
    lpUNITPOOL->RemoveStayingUnitFromHouse(hut, woodcutter);
    L_UNIT* u = FedStreet::Unit(woodcutter);
    u->SetMode(L_UNIT_MODE_OUTDOOR_JOB);
    u->CarryAnimation = 9;
    return woodcutter;
}

// The road builder waits for his stone at the east end of a lane one tile wide between
// water, closed by water and the bakery. A woodcutter sent to plant on the builder's tile
// comes out of his hut south-west of the lane as the serf comes out of the store with the
// stone, and walks the lane ahead of him. Before the builder he waits for the tile; the
// serf passes him, the road is laid and the builder's tile is the woodcutter's.
TEST(TownHunger, AWoodcutterSentWhereABuilderWaitsInALaneLetsTheStonePassHim) {
    FedStreet town;
    const u16 builder = WaitingRoadBuilder(town, 200, FULL);
    ASSERT_NE(builder, L_UNIT_NONE);
    const L_UNIT* b = FedStreet::Unit(builder);
    const u8 bx = b->x, by = b->y;
    constexpr u8 WEST = 12;
    for (u8 x = WEST; x <= bx + 1; x++)
        for (const u8 y : {(u8)(by - 1), (u8)(by + 1)}) lpMAP->GetMapPos(x, y)->Pattern = SampleTerrain::Water;
    lpMAP->GetMapPos((u8)(bx + 1), by)->Pattern = SampleTerrain::Water;
    lpMAP->UpdateAll();
    const u16 hut = lpHOUSEPOOL->AddFinishedHouse(10, 34, L_HOUSE_TYPE_WOODCUTTER, 0);
    ASSERT_NE(hut, L_HOUSE_NONE);
    lpSTOCKPOOL->AddWareToStock(0, STONE, 1, 1);
    u16 serf = L_UNIT_NONE;
    while (serf == L_UNIT_NONE) {
        ASSERT_TRUE(GLOBAL_GAME_DATA.Tick < 2000 && town.Tick()) << town.World.Broken;
        for (u16 i = 0; i <= lpUNITPOOL->HighestUsed; i++)
            if (FedStreet::Unit(i)->Type == L_UNIT_TYPE_SERF && FedStreet::Unit(i)->Serf.Ware == STONE) serf = i;
    }
    const L_UNIT* s = FedStreet::Unit(serf);
    const u16 woodcutter = SendOutWoodcutter(hut, bx, by);
    ASSERT_NE(woodcutter, L_UNIT_NONE);
    const L_UNIT* w = FedStreet::Unit(woodcutter);
    const u32 end = GLOBAL_GAME_DATA.Tick + 1000;
    bool before = false, there = false;
    while (GLOBAL_GAME_DATA.Tick < end) {
        ASSERT_TRUE(town.Tick()) << town.World.Broken;
        if (!before && w->x == bx - 1 && w->y == by) {
            before = true;
            // The serf is in the lane behind him.
            ASSERT_EQ(s->y, by);
            ASSERT_GE(s->x, WEST);
            ASSERT_LT(s->x, w->x);
        }
        there |= w->x == bx && w->y == by;
    }
    EXPECT_TRUE(before);
    EXPECT_TRUE(RoadLaid()) << "the serf stands at (" << +s->x << ", " << +s->y << "), the woodcutter at ("
                            << +w->x << ", " << +w->y << ")";
    EXPECT_TRUE(there);
    EXPECT_TRUE(town.Watch.Deaths().empty());
    EXPECT_EQ(ZephraApp::AbortCount(), 0u);
}

// A river runs west to east between a storehouse in the south and a soldier's march in
// the north, forded only at its ends. The soldier marches west; the ford that leads to
// where he stands is the east one, the one to where his march ends the west one.
TEST(TownHunger, FoodForASoldierOnTheMarchMeetsHimWhereHisMarchEnds) {
    ZephraApp::ResetAbortCount();
    WorldRunner world{SampleDataRoot()};
    ASSERT_TRUE(world.BuildFlat(48));
    for (u8 y = 20; y < 22; y++)
        for (u8 x = 6; x < 42; x++) lpMAP->GetMapPos(x, y)->Pattern = SampleTerrain::Water;
    lpMAP->UpdateAll();
    const u16 store = lpHOUSEPOOL->AddFinishedHouse(16, 30, L_HOUSE_TYPE_STOREHOUSE, 0);
    ASSERT_NE(store, L_HOUSE_NONE);
    lpSTOCKPOOL->AddWareToStock(0, BREAD, 20, 1);
    u8 dx, dy;
    lpHOUSEPOOL->GetPtr(store)->GetAbsDoorPosition(dx, dy);
    ASSERT_NE(lpUNITPOOL->AddUnit(L_UNIT_TYPE_SERF, 0, dx, (u8)(dy + 1)), L_UNIT_NONE);
    const u16 soldier = lpUNITPOOL->AddUnit(L_UNIT_TYPE_MILITIA, 0, 40, 12);
    ASSERT_NE(soldier, L_UNIT_NONE);
    const L_UNIT* s = lpUNITPOOL->GetPtr(soldier);
    world.QueueAt(1, {0, L_COMMAND_GROUP_SEND, s->Soldier.Group, 6, 12, L_UNIT_GROUP_NO_DIRECTION});
    world.QueueAt(10, {0, L_COMMAND_GROUP_FOOD, soldier, 0, 0, 0});
    // His march takes about 850 ticks; the serf's way round by the east ford and back
    // after him twice as long.
    while (s->FoodCounter != FULL && GLOBAL_GAME_DATA.Tick < 1100)
        ASSERT_TRUE(world.RunTo(GLOBAL_GAME_DATA.Tick + 1)) << world.Broken;
    EXPECT_EQ(s->FoodCounter, FULL);
    EXPECT_EQ(+s->Soldier.FoodOrdered, 0u);
    EXPECT_EQ(ZephraApp::AbortCount(), 0u);
}

// A person stands amid the storehouse's walls, as one does where a house went up around
// him, hungry: no tile beside him can be walked on.
TEST(TownHunger, APersonWalledInWhereAHouseStandsStepsOutAndEats) {
    ZephraApp::ResetAbortCount();
    FedStreet town;
    ASSERT_TRUE(town.Build(0));
    u16 person = L_UNIT_NONE;
    const L_HOUSE* store = lpHOUSEPOOL->GetPtr(town.Store);
    for (u8 y = (u8)(store->y - 3); y <= store->y + 3 && person == L_UNIT_NONE; y++) {
        for (u8 x = (u8)(store->x - 3); x <= store->x + 3 && person == L_UNIT_NONE; x++) {
            bool walledIn = true;
            for (s32 dy = -1; dy <= 1; dy++)
                for (s32 dx = -1; dx <= 1; dx++) walledIn &= !Walkable((u8)(x + dx), (u8)(y + dy));
            if (walledIn) person = lpUNITPOOL->AddUnit(WORKER, 0, x, y);
        }
    }
    ASSERT_NE(person, L_UNIT_NONE);
    const L_UNIT* p = FedStreet::Unit(person);
    FedStreet::Unit(person)->FoodCounter = 8;
    u8 fed = 0;
    ASSERT_TRUE(town.RunKeepingMostFood(p, 1500, fed)) << town.World.Broken;
    EXPECT_TRUE(Walkable(p->x, p->y));
    EXPECT_GT(fed, L_UNIT_HUNGRY);
    EXPECT_TRUE(town.Watch.Deaths().empty());
    EXPECT_EQ(ZephraApp::AbortCount(), 0u);
}

// A hungry person stands four tiles south of the inn's door on a road that reaches the
// door only by a loop of some sixty tiles round the east. Walked, the road would starve
// him; across the meadow he is at the inn at once.
TEST(TownHunger, AHungryPersonTakesTheShortWayAcrossTheLandWhenTheRoadWindsFarRound) {
    ZephraApp::ResetAbortCount();
    FedStreet town;
    ASSERT_TRUE(town.Build(0));
    u8 ix, iy;
    lpHOUSEPOOL->GetPtr(lpMAP->SearchForNextBuilding(30, 20))->GetAbsDoorPosition(ix, iy);
    constexpr u8 EAST = 42, SOUTH = 40;
    for (u8 x = ix; x <= EAST; x++) lpMAPMODIFY->SetNewStreet(x, iy, 0);
    for (u8 y = iy; y <= SOUTH; y++) lpMAPMODIFY->SetNewStreet(EAST, y, 0);
    for (u8 x = ix; x <= EAST; x++) lpMAPMODIFY->SetNewStreet(x, SOUTH, 0);
    for (u8 y = (u8)(iy + 4); y <= SOUTH; y++) lpMAPMODIFY->SetNewStreet(ix, y, 0);
    const u16 person = lpUNITPOOL->AddUnit(WORKER, 0, ix, (u8)(iy + 4));
    ASSERT_NE(person, L_UNIT_NONE);
    const L_UNIT* p = FedStreet::Unit(person);
    FedStreet::Unit(person)->FoodCounter = 10;
    // His food lasts 1000 ticks.
    u8 fed = 0;
    ASSERT_TRUE(town.RunKeepingMostFood(p, 1200, fed)) << town.World.Broken;
    EXPECT_EQ(fed, FULL);
    EXPECT_TRUE(town.Watch.Deaths().empty());
    EXPECT_EQ(ZephraApp::AbortCount(), 0u);
}

// A soldier alone in the field, a storehouse with bread, an inn with its keeper and bread
// beside it, and one serf, not yet hungry, to bring the soldier his food. The serf's
// first tick with the bread in his hands, his food counter then, and the soldier's first
// meal are noted.
class FieldFood {
public:
    bool Build(u8 soldierX, u8 soldierY) {
        if (!World.BuildFlat(128)) return false;
        const u16 store = lpHOUSEPOOL->AddFinishedHouse(8, 20, L_HOUSE_TYPE_STOREHOUSE, 0);
        const u16 inn = lpHOUSEPOOL->AddFinishedHouse(20, 20, L_HOUSE_TYPE_INN, 0);
        if (store == L_HOUSE_NONE || inn == L_HOUSE_NONE || !KeeperAtHome(inn)) return false;
        lpSTOCKPOOL->AddWareToStock(0, BREAD, 20, 1);
        lpHOUSEPOOL->GetPtr(inn)->InputStock[1] = 5;  // its bread
        u8 dx, dy;
        lpHOUSEPOOL->GetPtr(store)->GetAbsDoorPosition(dx, dy);
        Serf = lpUNITPOOL->AddUnit(L_UNIT_TYPE_SERF, 0, dx, (u8)(dy + 3));
        const u16 group = L_MISSION::SetGroup(L_UNIT_TYPE_MILITIA, 0, soldierX, soldierY, 4, 1, 1);
        if (Serf == L_UNIT_NONE || group == L_UNIT_GROUP_NONE) return false;
        Soldier = lpUNITGROUPPOOL->GetPtr(group)->Members[0];
        lpUNITPOOL->GetPtr(Serf)->FoodCounter = SERF_FOOD;
        lpUNITPOOL->GetPtr(Soldier)->FoodCounter = 100;
        World.QueueAt(1, {0, L_COMMAND_GROUP_FOOD, Soldier, 0, 0, 0});
        World.AfterTick = [this] { Look(); };
        return true;
    }
    // Tick by tick until the serf carries the bread or the tick is reached.
    bool RunUntilCarried(u32 tick) {
        while (!Carried && GLOBAL_GAME_DATA.Tick < tick)
            if (!World.RunTo(GLOBAL_GAME_DATA.Tick + 1)) return false;
        return Carried != 0;
    }
    void Look() {
        const L_UNIT* serf = lpUNITPOOL->GetPtr(Serf);
        if (!Carried && serf->Serf.Ware != 255) {
            Carried = GLOBAL_GAME_DATA.Tick;
            FoodWhenCarried = serf->FoodCounter;
        }
        if (!Fed && lpUNITPOOL->GetPtr(Soldier)->FoodCounter == 250) Fed = GLOBAL_GAME_DATA.Tick;
    }
    static constexpr u8 SERF_FOOD = 45;
    WorldRunner World{SampleDataRoot()};
    u16 Serf = L_UNIT_NONE, Soldier = L_UNIT_NONE;
    u32 Carried = 0, Fed = 0;
    u8 FoodWhenCarried = 0;
};

// A serf who fetches food for a unit far away, hungry enough that the walk there and
// back would starve him, eats at the inn first and comes back for the order (half a point
// of food a tile each way, and enough to find an inn when he is back); for a unit near
// the store he carries at once. A unit near the store that marches far out counts as
// far: the serf would follow him there. Either way the unit gets its food (the walk out
// to the far one takes 1300 ticks), and the game saved with the bread on its way goes on
// alike in a new world.
TEST(FieldFood, TheSerfEatsFirstWhenTheWayOutAndBackWouldStarveHim) {
    struct Case {
        const char* Where;
        u8 X, Y;
        u8 MarchX;  // 0: he stays
        bool EatsFirst;
    };
    for (const Case& c : {Case{"far out", 120, 22, 0, true}, Case{"a short march out", 50, 22, 0, true},
                          Case{"near", 14, 30, 0, false}, Case{"near, marching far out", 14, 30, 120, true}}) {
        SCOPED_TRACE(c.Where);
        ZephraApp::ResetAbortCount();
        FieldFood field;
        ASSERT_TRUE(field.Build(c.X, c.Y));
        if (c.MarchX)
            field.World.QueueAt(2, {0, L_COMMAND_GROUP_SEND, lpUNITPOOL->GetPtr(field.Soldier)->Soldier.Group, c.MarchX,
                                    c.Y, L_UNIT_GROUP_NO_DIRECTION});
        // Fed at the inn or not, he comes away with the bread soon: the walk to the
        // inn and back is 12 tiles.
        ASSERT_TRUE(field.RunUntilCarried(1000)) << field.World.Broken;
        EXPECT_EQ(field.FoodWhenCarried > FieldFood::SERF_FOOD, c.EatsFirst) << +field.FoodWhenCarried;
        ASSERT_TRUE(field.World.Save("field.sav"));
        std::vector<std::string> sums;
        for (u32 load = 0; load < 2; load++) {
            ASSERT_TRUE(field.World.Load("field.sav"));
            field.Fed = 0;
            ASSERT_TRUE(field.World.RunTo(field.Carried + 4000)) << field.World.Broken;
            EXPECT_NE(field.Fed, 0u);
            EXPECT_EQ(lpORDERPOOL->FoodOrderedFor(field.Soldier), 0u);
            sums.push_back(WorldRunner::Checksum());
        }
        EXPECT_EQ(sums[0], sums[1]);
        EXPECT_EQ(ZephraApp::AbortCount(), 0u);
    }
}

// Beside the serf by the store, too hungry for the walk out to the soldier and back,
// stands another a dozen tiles off who has just eaten. The meal goes to him: the nearer
// one would eat first when he came to the store, and the soldier would wait for that.
TEST(FieldFood, AMealGoesToASerfWithFoodForItsWayBeforeANearerHungrierOne) {
    ZephraApp::ResetAbortCount();
    FieldFood field;
    ASSERT_TRUE(field.Build(120, 22));
    const L_UNIT* near = lpUNITPOOL->GetPtr(field.Serf);
    const u16 fed = lpUNITPOOL->AddUnit(L_UNIT_TYPE_SERF, 0, near->x, (u8)(near->y + 12));
    ASSERT_NE(fed, L_UNIT_NONE);
    lpUNITPOOL->GetPtr(fed)->FoodCounter = FULL;
    while (near->Serf.Order == L_ORDER_NONE && lpUNITPOOL->GetPtr(fed)->Serf.Order == L_ORDER_NONE &&
           GLOBAL_GAME_DATA.Tick < 100)
        ASSERT_TRUE(field.World.RunTo(GLOBAL_GAME_DATA.Tick + 1)) << field.World.Broken;
    EXPECT_EQ(near->Serf.Order, L_ORDER_NONE);
    EXPECT_NE(lpUNITPOOL->GetPtr(fed)->Serf.Order, L_ORDER_NONE);
    ASSERT_TRUE(field.World.RunTo(3000)) << field.World.Broken;
    EXPECT_NE(field.Fed, 0u);
    EXPECT_EQ(ZephraApp::AbortCount(), 0u);
}

// The only serf is hungry, and the inn has nothing for him yet. The soldier's meal is not
// given to him: at the store he would eat first, once the inn had food, and give it back,
// the meal a walk there and back later. Fed, he carries it.
TEST(FieldFood, AHungrySerfIsGivenNoMealToCarry) {
    ZephraApp::ResetAbortCount();
    FieldFood field;
    ASSERT_TRUE(field.Build(40, 22));
    L_HOUSE* inn = nullptr;
    for (u32 i = 0; i <= lpHOUSEPOOL->HighestUsed; i++)
        if (lpHOUSEPOOL->InUse(lpHOUSEPOOL->GetPtr((u16)i)) && lpHOUSEPOOL->GetPtr((u16)i)->Type == L_HOUSE_TYPE_INN)
            inn = lpHOUSEPOOL->GetPtr((u16)i);
    ASSERT_NE(inn, nullptr);
    inn->InputStock[1] = 0;
    const L_UNIT* serf = lpUNITPOOL->GetPtr(field.Serf);
    lpUNITPOOL->GetPtr(field.Serf)->FoodCounter = 30;
    ASSERT_TRUE(field.World.RunTo(300)) << field.World.Broken;
    EXPECT_EQ(serf->Serf.Order, L_ORDER_NONE);
    inn->InputStock[1] = 5;
    ASSERT_TRUE(field.World.RunTo(3000)) << field.World.Broken;
    EXPECT_GT(+field.FoodWhenCarried, +L_UNIT_HUNGRY);
    EXPECT_NE(field.Fed, 0u);
    EXPECT_EQ(ZephraApp::AbortCount(), 0u);
}

// The soldier marches home from far out, hungry: his food would run out a dozen tiles
// before his march ends by the store. The serf with his bread goes out to meet him rather
// than wait for him where the march ends.
TEST(FieldFood, ASoldierWhoWouldStarveOnHisWayHomeIsMetOnTheWay) {
    ZephraApp::ResetAbortCount();
    FieldFood field;
    ASSERT_TRUE(field.Build(120, 22));
    const L_UNIT* soldier = lpUNITPOOL->GetPtr(field.Soldier);
    lpUNITPOOL->GetPtr(field.Soldier)->FoodCounter = 25;
    lpUNITPOOL->GetPtr(field.Serf)->FoodCounter = FULL;
    field.World.QueueAt(2, {0, L_COMMAND_GROUP_SEND, soldier->Soldier.Group, 14, 22, L_UNIT_GROUP_NO_DIRECTION});
    ASSERT_TRUE(field.World.RunTo(3000)) << field.World.Broken;
    EXPECT_NE(field.Fed, 0u) << "the soldier is at (" << +soldier->x << ", " << +soldier->y << ")";
    EXPECT_NE(+soldier->Command, +L_UNIT_COMMAND_DIE);
    EXPECT_EQ(ZephraApp::AbortCount(), 0u);
}

// The soldier a hungry serf carries bread to is killed: the serf eats the bread rather
// than let it go to waste.
TEST(FieldFood, AHungrySerfWhoseSoldierIsKilledEatsTheBreadHeCarries) {
    ZephraApp::ResetAbortCount();
    FieldFood field;
    ASSERT_TRUE(field.Build(40, 22));
    lpUNITPOOL->GetPtr(field.Serf)->FoodCounter = 90;
    ASSERT_TRUE(field.RunUntilCarried(1000)) << field.World.Broken;
    L_UNIT* serf = lpUNITPOOL->GetPtr(field.Serf);
    serf->FoodCounter = 30;
    u16 soldier = field.Soldier;
    lpUNITPOOL->KillUnit(soldier);
    ASSERT_TRUE(field.World.RunTo(GLOBAL_GAME_DATA.Tick + 5)) << field.World.Broken;
    EXPECT_EQ(serf->FoodCounter, FULL);
    EXPECT_EQ(+serf->Serf.Ware, L_HOUSE_NO_WARE);
    EXPECT_EQ(+serf->Serf.Order, L_ORDER_NONE);
    EXPECT_EQ(ZephraApp::AbortCount(), 0u);
}

// The serf's food runs down while he carries the bread out to a soldier marching away
// from him: rather than starve with it on his way, he eats it, and the soldier may order
// food again.
TEST(FieldFood, ASerfStarvingOnHisWayEatsTheFoodHeCarries) {
    ZephraApp::ResetAbortCount();
    FieldFood field;
    ASSERT_TRUE(field.Build(120, 22));
    ASSERT_TRUE(field.RunUntilCarried(1000)) << field.World.Broken;
    L_UNIT* serf = lpUNITPOOL->GetPtr(field.Serf);
    const L_UNIT* soldier = lpUNITPOOL->GetPtr(field.Soldier);
    field.World.QueueAt(GLOBAL_GAME_DATA.Tick + 1,
                        {0, L_COMMAND_GROUP_SEND, soldier->Soldier.Group, 124, 120, L_UNIT_GROUP_NO_DIRECTION});
    serf->FoodCounter = 12;
    // The bread is 110 tiles from the soldier, a walk of 2800 ticks; the serf's food
    // lasts 1200.
    const u32 end = GLOBAL_GAME_DATA.Tick + 600;
    while (serf->FoodCounter <= 12 && GLOBAL_GAME_DATA.Tick < end)
        ASSERT_TRUE(field.World.RunTo(GLOBAL_GAME_DATA.Tick + 1)) << field.World.Broken;
    EXPECT_EQ(serf->FoodCounter, FULL);
    EXPECT_EQ(+serf->Serf.Ware, L_HOUSE_NO_WARE);
    EXPECT_EQ(+serf->Serf.Order, L_ORDER_NONE);
    EXPECT_EQ(field.Fed, 0u);
    EXPECT_EQ(+soldier->Soldier.FoodOrdered, 0u);
    EXPECT_EQ(lpORDERPOOL->FoodOrderedFor(field.Soldier), 0u);
    field.World.QueueAt(GLOBAL_GAME_DATA.Tick + 1, {0, L_COMMAND_GROUP_FOOD, field.Soldier, 0, 0, 0});
    ASSERT_TRUE(field.World.RunTo(GLOBAL_GAME_DATA.Tick + 20)) << field.World.Broken;
    EXPECT_EQ(lpORDERPOOL->FoodOrderedFor(field.Soldier), 1u);
    EXPECT_EQ(ZephraApp::AbortCount(), 0u);
}

// The serf follows a soldier marching away south with the bread, ninety tiles out from
// the inn, when his own food falls to 20: too little to get back there. At 35 it would
// last back from there, but not from the soldier, who stands where his march ended some
// forty tiles on. He eats the bread there and then when the soldier is not hungry; for a
// hungry one he carries on.
TEST(FieldFood, AHungrySerfFarFromAnInnEatsTheFoodHeCarriesOnlyForOneNotHungry) {
    struct Case {
        u8 SerfFood, SoldierFood;
        bool Ate;
    };
    for (const Case& c : {Case{20, 100, true}, Case{20, 30, false}, Case{35, 100, true}}) {
        SCOPED_TRACE("serf's food " + std::to_string(c.SerfFood) + ", soldier's " + std::to_string(c.SoldierFood));
        ZephraApp::ResetAbortCount();
        FieldFood field;
        ASSERT_TRUE(field.Build(120, 22));
        ASSERT_TRUE(field.RunUntilCarried(1000)) << field.World.Broken;
        L_UNIT* serf = lpUNITPOOL->GetPtr(field.Serf);
        L_UNIT* soldier = lpUNITPOOL->GetPtr(field.Soldier);
        field.World.QueueAt(GLOBAL_GAME_DATA.Tick + 1,
                            {0, L_COMMAND_GROUP_SEND, soldier->Soldier.Group, 124, 120, L_UNIT_GROUP_NO_DIRECTION});
        const u32 end = GLOBAL_GAME_DATA.Tick + 4000;
        while (serf->x < 110 && GLOBAL_GAME_DATA.Tick < end)
            ASSERT_TRUE(field.World.RunTo(GLOBAL_GAME_DATA.Tick + 1)) << field.World.Broken;
        ASSERT_GE(+serf->x, 110);
        ASSERT_NE(+serf->Serf.Ware, L_HOUSE_NO_WARE);
        serf->FoodCounter = c.SerfFood;
        soldier->FoodCounter = c.SoldierFood;
        // A step or two.
        ASSERT_TRUE(field.World.RunTo(GLOBAL_GAME_DATA.Tick + 60)) << field.World.Broken;
        EXPECT_EQ(serf->FoodCounter == FULL, c.Ate) << +serf->FoodCounter;
        EXPECT_EQ(serf->Serf.Ware == L_HOUSE_NO_WARE, c.Ate);
        EXPECT_EQ(lpORDERPOOL->FoodOrderedFor(field.Soldier), c.Ate ? 0u : 1u);
        EXPECT_EQ(ZephraApp::AbortCount(), 0u);
    }
}

}  // namespace
