#include <gtest/gtest.h>

#include <vector>

#include "tests/support/economy-world.h"

namespace {

constexpr u8 BOARDS = 2, BREAD = 8;

class Assignment : public EconomyWorld {
protected:
    L_ORDER* Order(u16 n) { return lpORDERPOOL->GetPtr(n); }
    bool Exists(u16 n) { return lpORDERPOOL->InUse(Order(n)); }
    // A serf on its way with the ware of order n, taken from its source.
    u16 Carrier(u8 x, u8 y, u16 n) {
        const u16 s = Add(L_UNIT_TYPE_SERF, x, y);
        Unit(s)->Serf.Order = n;
        Unit(s)->Serf.Ware = Order(n)->Type;
        Order(n)->State = L_ORDER_STATE_UNDER_WAY;
        Order(n)->Source = L_ORDER_NONE;
        return s;
    }
};

TEST_F(Assignment, OneIdleWorkerOfATypeTakesAJobEachPassTheLowerIndexFirst) {
    const u16 first = AddHouse(L_HOUSE_TYPE_WOODCUTTER, 6, 6);
    const u16 second = AddHouse(L_HOUSE_TYPE_WOODCUTTER, 12, 6);
    const u16 low = Add(L_UNIT_TYPE_WOODCUTTER, 4, 16);
    const u16 high = Add(L_UNIT_TYPE_WOODCUTTER, 10, 16);
    lpUNITPOOL->AccessOrder(0);
    EXPECT_EQ(+Unit(low)->HomeHouse, first);
    EXPECT_EQ(+Unit(low)->Mode, L_UNIT_MODE_HOME);
    EXPECT_EQ(+Unit(low)->Mind, L_UNIT_MIND_GOING_HOME);
    EXPECT_EQ(+Unit(high)->Command, L_UNIT_COMMAND_IDLE);
    EXPECT_EQ(Economy->OrdersOfKind(L_ORDER_KIND_JOB), 1u);
    lpUNITPOOL->AccessOrder(0);
    EXPECT_EQ(+Unit(high)->HomeHouse, second);
    EXPECT_EQ(Economy->OrdersOfKind(L_ORDER_KIND_JOB), 0u);
    // A player that does not take part is left out of the pass.
    const u16 third = AddHouse(L_HOUSE_TYPE_WOODCUTTER, 18, 6, 1);
    Add(L_UNIT_TYPE_WOODCUTTER, 16, 16, 1);
    lpUNITPOOL->UpdateOrders();
    EXPECT_EQ(Economy->OrdersOfKind(L_ORDER_KIND_JOB), 1u);
    GLOBAL_GAME_DATA.Player[1].TakesPart = 1;
    lpUNITPOOL->UpdateOrders();
    EXPECT_EQ(Economy->OrdersOfKind(L_ORDER_KIND_JOB), 0u);
    (void)third;
}

TEST_F(Assignment, TheNearestSerfToTheSourceDoorTakesTheWareTheLowerIndexAmongEquals) {
    const u16 bakery = AddHouse(WorkshopType, 10, 6);  // door in front of (10, 6)
    const u16 inn = AddHouse(InnType, 18, 14);
    const u16 order = lpORDERPOOL->CreateWareOrder(bakery, inn, BREAD);
    Add(L_UNIT_TYPE_SERF, 2, 18);
    const u16 west = Add(L_UNIT_TYPE_SERF, 6, 7);
    const u16 east = Add(L_UNIT_TYPE_SERF, 14, 7);
    lpUNITPOOL->AccessOrder(0);
    EXPECT_EQ(Order(order)->State, L_ORDER_STATE_ASSIGNED);
    EXPECT_EQ(+Order(order)->Age, 0);
    EXPECT_EQ(+Unit(west)->Serf.Order, order);
    EXPECT_EQ(+Unit(west)->Command, L_UNIT_COMMAND_WALK);
    EXPECT_EQ(+Unit(east)->Command, L_UNIT_COMMAND_IDLE);
}

// A serf made idle in the tick of the order pass has not looked at his hunger yet: a
// hungry one is passed over and looks for an inn in his own turn; he takes the ware
// only when no inn has food for him.
TEST_F(Assignment, AHungrySerfLooksForAnInnBeforeHeTakesAWare) {
    const u16 bakery = AddHouse(WorkshopType, 10, 6);
    const u16 inn = AddHouse(InnType, 18, 14);
    const u16 order = lpORDERPOOL->CreateWareOrder(bakery, inn, BREAD);
    const u16 first = Add(L_UNIT_TYPE_SERF, 6, 7);
    Unit(first)->FoodCounter = 39;
    lpUNITPOOL->AccessOrder(0);
    EXPECT_EQ(Order(order)->State, L_ORDER_STATE_WAITING);
    EXPECT_EQ(+Unit(first)->Command, L_UNIT_COMMAND_IDLE);
    // The inn's only ware waits for a serf: it has no food for him.
    Tick();
    lpUNITPOOL->AccessOrder(0);
    EXPECT_EQ(+Unit(first)->Serf.Order, order);
    EXPECT_EQ(+Unit(first)->Mode, L_UNIT_MODE_NONE);
    // Now that a serf fetches it, the next hungry serf goes to wait for it.
    const u16 second = Add(L_UNIT_TYPE_SERF, 14, 7);
    Unit(second)->FoodCounter = 39;
    lpORDERPOOL->CreateWareOrder(bakery, inn, BREAD);
    lpUNITPOOL->AccessOrder(0);
    EXPECT_EQ(+Unit(second)->Command, L_UNIT_COMMAND_IDLE);
    Tick();
    EXPECT_EQ(+Unit(second)->Command, L_UNIT_COMMAND_WALK);
    EXPECT_EQ(+Unit(second)->Mode, L_UNIT_MODE_EAT);
    EXPECT_EQ(+Unit(second)->Serf.Order, L_UNIT_NONE);
}

TEST_F(Assignment, FiftyNineSerfsAPassAndTheSixtiethWaits) {
    const u16 store = Store(4, 5, {{BOARDS, 100}});
    const u16 inn = AddHouse(InnType, 14, 4);
    std::vector<u16> serfs;
    for (u8 y = 9; y < 21 && serfs.size() < 60; y += 2)
        for (u8 x = 1; x < 21 && serfs.size() < 60; x += 2)
            serfs.push_back(Add(L_UNIT_TYPE_SERF, x, y));
    ASSERT_EQ(serfs.size(), 60u);
    for (u32 k = 0; k < 60; k++) lpORDERPOOL->CreateWareOrder(store, inn, BOARDS);
    lpUNITPOOL->AccessOrder(0);
    u32 sent = 0;
    for (u16 s : serfs) sent += Unit(s)->Serf.Order != L_UNIT_NONE;
    EXPECT_EQ(sent, 59u);
    EXPECT_EQ(+Unit(serfs.back())->Command, L_UNIT_COMMAND_IDLE);
}

TEST_F(Assignment, ASerfFindingTheSourceEmptyEndsTheOrderAndGoesIdle) {
    const u16 bakery = AddHouse(WorkshopType, 10, 6);
    const u16 inn = AddHouse(InnType, 18, 14);
    const u16 order = lpORDERPOOL->CreateWareOrder(bakery, inn, BREAD);
    const u16 serf = Add(L_UNIT_TYPE_SERF, 10, 12);
    EXPECT_EQ(+House(inn)->InputOrdered[0], 1);
    Run(5);
    ASSERT_EQ(+Unit(serf)->Serf.Order, order);
    EXPECT_LE(RunUntil([&] { return !Exists(order); }), 400u);
    EXPECT_EQ(+House(inn)->InputOrdered[0], 0);
    EXPECT_LE(RunUntil([&] { return Unit(serf)->Command == L_UNIT_COMMAND_IDLE; }), 200u);
    EXPECT_EQ(+Unit(serf)->Serf.Ware, 255);
}

TEST_F(Assignment, ConstructionWaresAreHandedInAtTheEntranceOnTheWay) {
    const u16 site = AddHouse(L_HOUSE_TYPE_WOODCUTTER, 14, 8, 0, L_HOUSE_MODE_CONSTRUCTION);
    const u16 store = Store(4, 5, {});
    const u16 order = lpORDERPOOL->CreateWareOrder(store, site, BOARDS);
    // North-west of the entrance, on its way round to the door.
    const u16 serf = Carrier(13, 7, order);
    ASSERT_EQ(Unit(serf)->TryToSendToOrderer(), 1u);
    Run();
    EXPECT_EQ(+House(site)->Delivered[0], 1);
    EXPECT_FALSE(Exists(order));
    EXPECT_EQ(+Unit(serf)->Command, L_UNIT_COMMAND_IDLE);
    EXPECT_EQ(+Unit(serf)->x, 13);
    EXPECT_EQ(+Unit(serf)->y, 7);
}

TEST_F(Assignment, APositionOrderIsHandedOnlyToTheBuilderWhoHoldsIt) {
    // A worker stands where the ware is wanted: the order itself ends, the worker is untouched.
    const u16 order = lpORDERPOOL->CreatePositionOrder(12, 12, 0, BOARDS);
    const u16 worker = Add(Worker, 12, 12);
    Unit(worker)->Builder.Job = order;  // bytes that mean something else for a worker
    const std::vector<u8> before((u8*)Unit(worker), (u8*)Unit(worker) + sizeof(L_UNIT));
    u16 serf = Carrier(11, 12, order);
    EXPECT_EQ(Unit(serf)->CheckForDirectOrdering(), 1u);
    EXPECT_FALSE(Exists(order));
    EXPECT_EQ(+Unit(serf)->Serf.Order, L_UNIT_NONE);
    EXPECT_EQ(std::vector<u8>((u8*)Unit(worker), (u8*)Unit(worker) + sizeof(L_UNIT)), before);
    // The builder at work there holding it has it finished, and goes on.
    const u16 road = lpORDERPOOL->CreatePositionOrder(16, 12, 0, 1);
    const u16 builder = Add(L_UNIT_TYPE_BUILDER, 16, 12);
    Unit(builder)->Command = L_UNIT_COMMAND_WORK;
    Unit(builder)->Mode = L_UNIT_MODE_BUILD_STREET;
    Unit(builder)->Builder.JobKind = L_UNIT_JOB_ROAD;
    Unit(builder)->Builder.Job = road;
    serf = Carrier(17, 13, road);
    EXPECT_EQ(Unit(serf)->CheckForDirectOrdering(), 1u);
    EXPECT_FALSE(Exists(road));
    EXPECT_EQ(+Unit(builder)->Builder.Job, L_UNIT_NONE);
    // Not next to the tile: nothing yet.
    const u16 far = lpORDERPOOL->CreatePositionOrder(4, 4, 0, 1);
    serf = Carrier(8, 8, far);
    EXPECT_EQ(Unit(serf)->CheckForDirectOrdering(), 0u);
    EXPECT_TRUE(Exists(far));
}

TEST_F(Assignment, FoodThatCannotBeCarriedToItsSoldierEndsOnce) {
    const u16 soldier = Add(Militia, 12, 12);
    for (s32 dy = -1; dy <= 1; dy++)
        for (s32 dx = -1; dx <= 1; dx++)
            if (dx || dy) Block((u8)(12 + dx), (u8)(12 + dy));
    Unit(soldier)->Soldier.FoodOrdered = 1;
    const u16 order = lpORDERPOOL->CreateFoodOrder(soldier);
    const u16 serf = Carrier(4, 4, order);
    EXPECT_EQ(Unit(serf)->TryToSendToOrderer(), 0u);
    EXPECT_FALSE(Exists(order));
    EXPECT_EQ(+Unit(soldier)->Soldier.FoodOrdered, 0u);
    EXPECT_EQ(+Unit(serf)->Serf.Order, L_UNIT_NONE);
    // The serf's reset has nothing left to report.
    Unit(serf)->ResetToNothing();
    EXPECT_EQ(lpORDERPOOL->Used, 0u);
    // Next to the soldier, the food is eaten.
    const u16 hungry = Add(Militia, 18, 18);
    Unit(hungry)->FoodCounter = 20;
    const u16 meal = lpORDERPOOL->CreateFoodOrder(hungry);
    lpORDERPOOL->GetPtr(meal)->Type = BREAD;
    const u16 cook = Carrier(17, 18, meal);
    EXPECT_EQ(Unit(cook)->CheckForDirectOrdering(), 1u);
    EXPECT_EQ(+Unit(hungry)->FoodCounter, 250);
    EXPECT_FALSE(Exists(meal));
}

// A soldier marches off as the serf with his bread comes near, at the serf's own pace:
// following him, the serf is never next to him. He hands the bread over from the tile
// behind, on the march, not where it ends.
TEST_F(Assignment, BreadCarriedAfterAMarchingSoldierReachesHimOnTheMarch) {
    const u16 soldier = Add(Militia, 10, 12);
    L_UNIT* f = Unit(soldier);
    f->FoodCounter = 20;
    const u16 meal = lpORDERPOOL->CreateFoodOrder(soldier);
    lpORDERPOOL->GetPtr(meal)->Type = BREAD;
    const u16 serf = Carrier(3, 12, meal);
    L_UNIT* u = Unit(serf);
    ASSERT_EQ(u->TryToSendToOrderer(), 1u);
    ASSERT_LE(RunUntil([&] { return u->x >= 8 && u->RemainingStep == 0; }), 500u);
    ASSERT_EQ(f->Goto(22, 12, 1, 0), 1u);
    ASSERT_LE(RunUntil([&] { return f->FoodCounter > 200; }, 1000), 1000u)
        << "the serf stands at (" << +u->x << ", " << +u->y << "), the soldier at (" << +f->x << ", " << +f->y << ")";
    EXPECT_LT(+f->x, 20);
    EXPECT_FALSE(Exists(meal));
    EXPECT_EQ(+u->Serf.Ware, 255);
}

}  // namespace
