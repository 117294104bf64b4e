/*
 * Puts units on a small map, runs the world tick by tick and checks what they do unaided: walk,
 * wait, go hungry, eat, starve, take markings, visit houses. A test often writes fields such as
 * FoodCounter, Direction or an order's State by hand, to reach the wanted moment without playing
 * up to it. Exact tick counts matter, since food updates and hunger checks fall on fixed ticks, so
 * one more Tick before a check can change its result. Where walks end, the tests also look for way
 * lists left in the pool, as each planned walk holds one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/l_order_pool.h"
#include "tests/support/computer-recorder.h"
#include "tests/support/unit-world.h"


class UnitBehaviour : public UnitWorld {};

TEST_F(UnitBehaviour, AWalkerFollowsItsWayListStepByStep) {
    u16 n = Add(Worker, 2, 3);
    L_UNIT* u = Unit(n);
    ASSERT_EQ(+u->Goto(9, 7, 1, 0), 1u);
    // Directions run clockwise from north, with y growing to the south: 0 is north, 2 east, 4
    // south, 6 west. Odd ones are diagonal, which the speed check below relies on.
    static const s8 dx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static const s8 dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    u32 steps = 0;
    u32 t = 0;
    for (; t < 1000 && u->Command == L_UNIT_COMMAND_WALK; t++) {
        u8 ox = u->x, oy = u->y;
        Tick();
        // The position changes at the start of a step and then stays until the next one, so a tick
        // without a change is the middle of a step or a turn.
        if (u->x == ox && u->y == oy) continue;
        // A step just began: one tile in the facing direction, at the type's speed,
        // drawn from the old tile.
        steps++;
        u8 d = u->Direction;
        EXPECT_EQ(+u->x, ox + dx[d]);
        EXPECT_EQ(+u->y, oy + dy[d]);
        // A diagonal step advances at two thirds of the straight speed, rounded down, so it takes
        // longer.
        u16 speed = (d & 1) ? Step * 2 / 3 : Step;
        EXPECT_EQ(+u->StepPerTick, speed);
        // A step is 256 long, and the tick that starts it already uses up its first part.
        EXPECT_EQ(+u->RemainingStep, 256 - speed);
        EXPECT_EQ(+u->PixelDx, -40 * dx[d]);
        EXPECT_EQ(+u->PixelDy, -40 * dy[d]);
        // The old tile is free as soon as the step begins, though the unit is still drawn there;
        // another unit may enter it from then on.
        EXPECT_EQ(+Tile(ox, oy)->Unit, L_UNIT_NONE);
        EXPECT_EQ(+Tile(u->x, u->y)->Unit, n);
    }
    // From (2, 3) to (9, 7) is 7 across and 4 down: four diagonal steps and three straight ones.
    EXPECT_EQ(steps, 7u);  // the longer side of the way
    EXPECT_EQ(+u->x, 9);
    EXPECT_EQ(+u->y, 7);
    EXPECT_EQ(+u->Command, L_UNIT_COMMAND_IDLE);
    EXPECT_EQ(+lpWAYLISTPOOL->Used, 0u);
}

TEST_F(UnitBehaviour, AStraightWalkTakesTheTurnThenTwentyTwoTicksPerTile) {
    u16 n = Add(Worker, 2, 2);
    L_UNIT* u = Unit(n);
    ASSERT_EQ(+u->Goto(5, 2, 1, 0), 1u);
    // Facing south-west, the unit turns east in three ticks, stepping off on the third.
    Tick(2);
    // One direction a tick, the short way round: from 5 to 4, then 3 after two ticks, and 2 on the
    // third.
    EXPECT_EQ(+u->Direction, 3);
    EXPECT_EQ(+u->x, 2);
    Tick();
    EXPECT_EQ(+u->Direction, 2);
    EXPECT_EQ(+u->x, 3);
    // The first tile has 21 of its 22 ticks left, two more tiles take 44, and one last tick ends
    // the walk: 66.
    EXPECT_EQ(TickUntilIdle(n), 21u + 2 * 22 + 1);
    EXPECT_EQ(+u->x, 5);
}

TEST_F(UnitBehaviour, ABlockedStepMakesTheWalkerWait) {
    u16 n = Add(Worker, 2, 2);
    Unit(n)->Direction = 2;
    ASSERT_EQ(+Unit(n)->Goto(6, 2, 1, 0), 1u);
    Add(Worker, 3, 2);  // an idle unit in the way, after the way was found
    Tick();
    L_UNIT* u = Unit(n);
    EXPECT_EQ(+u->x, 2);
    EXPECT_EQ(+u->Walk.State, L_UNIT_WALK_BLOCKED);
    // The wait comes to 7 here. The mask keeps the first part within 0 to 3, so such a wait lies
    // between 5 and 8.
    EXPECT_EQ(+u->Walk.Wait, (2 & 3) + 5);
    EXPECT_EQ(+u->Walk.Blocked, 0);
    EXPECT_EQ(+u->Walk.Tried, 0);
}

TEST_F(UnitBehaviour, AWalkWhoseWayIsUsedUpIsPlannedAgain) {
    u16 n = Add(Worker, 2, 2);
    L_UNIT* u = Unit(n);
    u->Direction = 2;
    ASSERT_EQ(+u->Goto(4, 2, 1, 0), 1u);
    // The way list still ends at x = 4. The walk compares its place with the destination when the
    // list runs out, and plans the last two tiles then.
    u->Walk.DestX = 6;  // sent further while under way
    EXPECT_LT(TickUntilIdle(n), 200u);
    EXPECT_EQ(+u->x, 6);
    EXPECT_EQ(+lpWAYLISTPOOL->Used, 0u);
    // A destination that can no longer be reached ends the walk where the unit stands.
    ASSERT_EQ(+u->Goto(8, 2, 1, 0), 1u);
    u->Walk.DestX = 12;
    Block(12, 2);
    TickUntilIdle(n);
    EXPECT_EQ(+u->x, 8);
    EXPECT_EQ(+lpWAYLISTPOOL->Used, 0u);
}

TEST_F(UnitBehaviour, AnIdlePersonStarvesAtTheNextHungerCheck) {
    u16 n = Add(Worker, 4, 4);
    u16 other = Add(Worker, 8, 8, 1);
    Unit(n)->FoodCounter = 1;
    Unit(other)->FoodCounter = 1;
    Tick(20);  // the food update of tick 20 empties the counter
    EXPECT_EQ(+Unit(n)->FoodCounter, 0);
    EXPECT_EQ(+Unit(n)->Command, L_UNIT_COMMAND_IDLE);
    Tick();  // idle count 20: a multiple of 4
    EXPECT_EQ(+Unit(n)->Command, L_UNIT_COMMAND_DIE);
    // Both persons starve in this tick, yet the count is 1, not 2.
    EXPECT_EQ(+GLOBAL_GAME_DATA.ResultCounter[0], 1);  // only the local player's loss counts
    // A dying unit keeps its type and slot until its last frame; only then are slot and tile given
    // back.
    Tick(DyingFrames - 1);
    EXPECT_EQ(+Unit(n)->Type, Worker);
    Tick();
    EXPECT_EQ(+Unit(n)->Type, L_UNIT_FREE);
    EXPECT_EQ(+Tile(4, 4)->Unit, L_UNIT_NONE);
    EXPECT_EQ(+lpUNITPOOL->Used, 0u);
}

TEST_F(UnitBehaviour, AHungryIdlePersonWalksToAnInn) {
    u16 inn = AddHouse(InnType, 12, 4);
    House(inn)->InputStock[0] = 5;
    u16 n = Add(Worker, 4, 8);
    Unit(n)->FoodCounter = 39;
    // One tick is enough: a new unit's idle count is 0, which passes the same multiple-of-4 test.
    Tick();
    L_UNIT* u = Unit(n);
    ASSERT_EQ(+u->Command, L_UNIT_COMMAND_WALK);
    EXPECT_EQ(+u->Mode, L_UNIT_MODE_EAT);
    EXPECT_EQ(+u->Mind, L_UNIT_MIND_HUNGRY);
    // The destination is the tile south of the inn's door at (12, 4), from where he enters.
    EXPECT_EQ(+u->Walk.DestX, 12);
    EXPECT_EQ(+u->Walk.DestY, 5);
    for (u32 t = 0; t < 1000 && u->Command != L_UNIT_COMMAND_STAY; t++) Tick();
    EXPECT_EQ(+u->Command, L_UNIT_COMMAND_STAY);
    EXPECT_EQ(+House(inn)->FirstResident, n);
}

// A hungry person goes to an inn that has food for him, on its shelves or fetched or
// carried to it by a serf; not to one whose food still waits for a serf, nor to one
// that waits for its keeper and serves nobody.
TEST_F(UnitBehaviour, AHungryPersonGoesToAnInnThatHasFoodForHim) {
    struct Case {
        const char* what;
        u8 stock;
        u8 orderState;  // of a ware order to the inn; 255 none
        u8 mode;
        bool goes;
    };
    const Case cases[] = {
        {"food on the shelves", 5, 255, L_HOUSE_MODE_WORKING, true},
        {"food a serf fetches", 0, L_ORDER_STATE_ASSIGNED, L_HOUSE_MODE_WORKING, true},
        {"food a serf carries", 0, L_ORDER_STATE_UNDER_WAY, L_HOUSE_MODE_WORKING, true},
        {"food waiting for a serf", 0, L_ORDER_STATE_WAITING, L_HOUSE_MODE_WORKING, false},
        {"an inn waiting for its keeper", 5, 255, L_HOUSE_MODE_WAITING, false},
    };
    const u16 inn = AddHouse(InnType, 12, 4);
    const u16 store = AddHouse(StorehouseType, 12, 16);
    const u16 n = Add(Worker, 4, 8);
    L_UNIT* u = Unit(n);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        House(inn)->InputStock[0] = c.stock;
        House(inn)->Mode = c.mode;
        u16 order = L_ORDER_NONE;
        if (c.orderState != 255) {
            order = lpORDERPOOL->CreateWareOrder(store, inn, 8);
            // The state is set directly, as no serf is in this world to take the order.
            lpORDERPOOL->GetPtr(order)->State = c.orderState;
        }
        u->FoodCounter = 39;
        Tick();
        EXPECT_EQ(u->Command == L_UNIT_COMMAND_WALK && u->Mode == L_UNIT_MODE_EAT, c.goes);
        // The next case needs an idle unit and no walk under way. The order is finished too, or
        // its food would still count for the inn in the next case.
        u->ReleaseWaylist();
        u->ResetToNothing();
        if (order != L_ORDER_NONE) lpORDERPOOL->FinishOrder(order);
    }
}

// Made at tick 0 with 150, a person is at 39 after 111 food updates, at tick 11020, and
// then leaves for the inn, where he is fed.
TEST_F(UnitBehaviour, APersonIsHungryAtTick11020AndEatsAtTheInn) {
    const u16 inn = AddHouse(InnType, 12, 4);
    for (u32 i = 0; i < 3; i++) House(inn)->AddResource(10);
    u8 fx, fy;
    Front(inn, fx, fy);
    const u16 keeper = Add(House(inn)->Desc().Inhabitant, fx, fy);
    Unit(keeper)->HomeHouse = inn;
    // The keeper is put straight into the inn, since an inn without one would serve nobody and the
    // guest would go unfed.
    lpUNITPOOL->AddUnitToStayInHouse(inn, keeper);
    const u16 n = Add(Worker, 4, 8);
    // Updates come at tick 20 and each 100 ticks after it. By tick 11019 there were 110, so 150 is
    // down to 40; the one at 11020 makes it 39.
    Tick(11019);
    EXPECT_EQ(+Unit(n)->FoodCounter, 40);
    Tick();
    EXPECT_EQ(+Unit(n)->FoodCounter, 39);
    // Hunger is looked at on every fourth idle tick, so the departure can lag the update by a few
    // ticks.
    for (u32 t = 0; t < 4 && Unit(n)->Command == L_UNIT_COMMAND_IDLE; t++) Tick();
    EXPECT_EQ(+Unit(n)->Command, L_UNIT_COMMAND_WALK);
    EXPECT_EQ(+Unit(n)->Mode, L_UNIT_MODE_EAT);
    // The inn's cycles run every tenth tick.
    for (u32 t = 0; t < 3000 && Unit(n)->FoodCounter < 100; t++) {
        Tick();
        if (GLOBAL_GAME_DATA.Tick % 10 == 0) lpHOUSEPOOL->WorkOnAllHouses();
    }
    EXPECT_GE(+Unit(n)->FoodCounter, 100);
}

TEST_F(UnitBehaviour, WalkersGoHungryAndStarveOnTheirNextStep) {
    u16 n = Add(Worker, 2, 2);
    L_UNIT* u = Unit(n);
    u->Direction = 2;
    ASSERT_EQ(+u->Goto(12, 2, 1, 0), 1u);
    u->FoodCounter = 10;
    Tick(30);
    EXPECT_EQ(+u->Mind, L_UNIT_MIND_HUNGRY_WALKING);
    EXPECT_EQ(+u->Command, L_UNIT_COMMAND_WALK);
    // Set in the middle of the walk: the step under way is still completed, and the next tick
    // kills him where he would have begun another. So x, already the tile he is stepping onto,
    // must not change.
    u->FoodCounter = 0;
    u8 x = u->x;
    while (u->RemainingStep) Tick();
    EXPECT_EQ(+u->Command, L_UNIT_COMMAND_WALK);
    Tick();
    EXPECT_EQ(+u->Command, L_UNIT_COMMAND_DIE);
    EXPECT_EQ(+u->x, x);
    EXPECT_EQ(+lpWAYLISTPOOL->Used, 0u);
}

TEST_F(UnitBehaviour, OnlyAHungryGroupLeaderPostsTheMessage) {
    u16 leader = Add(Militia, 4, 4);
    u16 member = Add(Militia, 8, 8);
    // One group: the leader leads the member.
    ASSERT_EQ(Unit(leader)->GetPtrToGroup()->Bind(Unit(member)->Soldier.Group), 1u);
    ASSERT_EQ(+Unit(leader)->Soldier.Leader, 1);
    ASSERT_EQ(+Unit(member)->Soldier.Leader, 0);
    Unit(leader)->FoodCounter = 38;
    Unit(member)->FoodCounter = 38;
    Tick(90);
    // Both soldiers are hungry through these 90 ticks, so a single message also shows that the
    // leader does not repeat it in that time.
    EXPECT_EQ(Messages.Count(), 1u);
    EXPECT_EQ(+Unit(member)->Mind, L_UNIT_MIND_HUNGRY);
    EXPECT_EQ(+Unit(leader)->Mind, L_UNIT_MIND_HUNGRY);
}

TEST_F(UnitBehaviour, IdleBuildersTakeAReachableMarking) {
    u16 near = lpMARKINGPOOL->AddMarking(0, 9, 4, L_MAPPOS_MARKING_ROAD, 0);
    u16 builder = Add(L_UNIT_TYPE_BUILDER, 4, 4);
    Tick(15);
    L_UNIT* u = Unit(builder);
    ASSERT_EQ(+u->Command, L_UNIT_COMMAND_WALK);
    EXPECT_EQ(+u->Mode, L_UNIT_MODE_TO_MARKING);
    EXPECT_EQ(+u->Builder.Job, near);
    // The marking stays in the pool while the builder is on his way; the flag reserves it for him,
    // and his Job holds its index.
    EXPECT_EQ(lpMARKINGPOOL->GetPtr(near)->Flags & L_MARKING_TAKEN, 1);
    EXPECT_EQ(+u->Mind, L_UNIT_MIND_GOING_TO_BUILD);
}

TEST_F(UnitBehaviour, AnUnreachableMarkingIsGivenUpAndTheComputerTold) {
    GLOBAL_GAME_DATA.Player[1].Computer = 1;
    GLOBAL_GAME_LIVE.ComputerPlayer[1] = lpCSERVICES->Create(1);
    // House markings whose entrance became unwalkable after they were placed.
    u16 computers = lpMARKINGPOOL->AddMarking(1, 15, 15, L_MAPPOS_MARKING_HOUSE, WorkshopType);
    u16 humans = lpMARKINGPOOL->AddMarking(0, 18, 19, L_MAPPOS_MARKING_HOUSE, WorkshopType);
    ASSERT_NE(computers, L_MARKING_NONE);
    ASSERT_NE(humans, L_MARKING_NONE);
    Block(15, 15);
    Block(18, 19);
    Add(L_UNIT_TYPE_BUILDER, 4, 4, 0);
    Add(L_UNIT_TYPE_BUILDER, 6, 6, 1);
    Tick(15);
    EXPECT_EQ(lpMARKINGPOOL->Used, 0u);
    // Both markings are gone, but the call count is 1: player 0 has no computer lord to tell.
    EXPECT_EQ(ComputerCalls.HousesRemoved, 1u);
    // The global pointer outlives the test, so it is cleared along with the object; otherwise it
    // would dangle in the next one.
    lpCSERVICES->Delete(GLOBAL_GAME_LIVE.ComputerPlayer[1]);
    GLOBAL_GAME_LIVE.ComputerPlayer[1] = nullptr;
}

TEST_F(UnitBehaviour, ASerfAtItsSourceDoorTurnsNorthThenSteps) {
    u16 house = AddHouse(WorkshopType, 10, 5);
    // Sent for a ware the house does not have.
    u16 order = lpORDERPOOL->CreatePositionOrder(3, 3, 0, 1);
    lpORDERPOOL->GetPtr(order)->Source = house;
    lpORDERPOOL->GetPtr(order)->State = L_ORDER_STATE_ASSIGNED;
    u16 n = Add(L_UNIT_TYPE_SERF, 10, 6);
    L_UNIT* u = Unit(n);
    u->Direction = 4;
    u->Serf.Order = order;
    u->Command = L_UNIT_COMMAND_WALK;
    u->InitCommandData();
    // The destination is the tile he stands on, so he has arrived at once and only the turn to the
    // door and the step through it remain.
    u->Walk.DestX = 10;
    u->Walk.DestY = 6;
    Tick();
    // Four quarter-ticks of turning would be wrong to assume: he goes 4, 3, 2, 1, 0, one direction
    // a tick, and enters in the same tick in which he faces north.
    EXPECT_EQ(+u->Direction, 3);  // south to north: by the east
    Tick(2);
    EXPECT_EQ(+u->Direction, 1);
    EXPECT_EQ(+u->Command, L_UNIT_COMMAND_WALK);
    Tick();
    EXPECT_EQ(+u->Direction, 0);
    EXPECT_EQ(+u->Command, L_UNIT_COMMAND_DOOR);
    EXPECT_EQ(+u->y, 5);
    Tick(20);
    EXPECT_EQ(+u->Command, L_UNIT_COMMAND_VISIT);
    EXPECT_EQ(+House(house)->FirstVisitor, n);
}

TEST_F(UnitBehaviour, ALeavingSerfTakesTheNextWareOfTheHouse) {
    constexpr u8 Bread = 10;
    u16 house = AddHouse(WorkshopType, 10, 5);
    u16 inn = AddHouse(InnType, 16, 16);
    House(house)->OutputStock[0] = 1;
    u16 order = lpORDERPOOL->CreateWareOrder(house, inn, Bread);
    u16 taker = Add(L_UNIT_TYPE_SERF, 10, 5);
    u16 waiting = Add(L_UNIT_TYPE_SERF, 4, 12);
    Unit(waiting)->Serf.Order = order;
    lpORDERPOOL->GetPtr(order)->State = L_ORDER_STATE_ASSIGNED;  // to the serf far away
    lpUNITPOOL->AddUnitToHouse(house, taker);
    Tick(16);
    EXPECT_EQ(+Unit(taker)->Command, L_UNIT_COMMAND_DOOR);
    // The order changes hands: the serf already inside takes it with the ware, and the one far
    // away loses it. Both sides must change together, or two serfs would hold one order.
    EXPECT_EQ(+Unit(taker)->Serf.Order, order);
    EXPECT_EQ(+Unit(taker)->Serf.Ware, Bread);
    EXPECT_EQ(lpORDERPOOL->GetPtr(order)->State, L_ORDER_STATE_UNDER_WAY);
    EXPECT_EQ(+House(house)->OutputStock[0], 0);
    EXPECT_EQ(+Unit(waiting)->Serf.Order, L_UNIT_NONE);
}

TEST_F(UnitBehaviour, ASoldierStopsWhereAComradeAttacksTheHouse) {
    u16 walker = Add(Militia, 2, 2);
    L_UNIT* u = Unit(walker);
    u->Direction = 2;
    ASSERT_EQ(+u->Goto(4, 2, 1, 0), 1u);
    u16 comrade = Add(Militia, 4, 2);
    // Attacking is what matters here: behind a comrade who merely stood on the destination the
    // walker would wait, as in the blocked-step test, instead of ending his walk one tile short.
    Unit(comrade)->AttackHouse(0);
    for (u32 t = 0; t < 100 && u->Command == L_UNIT_COMMAND_WALK; t++) Tick();
    EXPECT_EQ(+u->Command, L_UNIT_COMMAND_IDLE);
    EXPECT_EQ(+u->x, 3);
    EXPECT_EQ(+lpWAYLISTPOOL->Used, 0u);
}

TEST_F(UnitBehaviour, TheSameWorldRunsTheSameWay) {
    auto run = [&]() {
        u16 inn = AddHouse(InnType, 12, 4);
        (void)inn;
        for (u8 i = 0; i < 6; i++) {
            u16 a = Add(Worker, 2, (u8)(2 + 3 * i));
            // Starts run down the west side and targets up the east side, so the ways cross and
            // walkers get in each other's way. All begin below 39 food, which brings hunger into
            // the run as well.
            Unit(a)->Goto(20, (u8)(20 - 3 * i), 1, 0);
            Unit(a)->FoodCounter = (u8)(30 + i);
        }
        Add(Militia, 10, 10, 0);
        Add(Militia, 11, 11, 1);
        Add(L_UNIT_TYPE_BUILDER, 5, 5);
        lpMARKINGPOOL->AddMarking(0, 16, 3, L_MAPPOS_MARKING_ROAD, 0);
        Add(Animal, 15, 15);
        Tick(400);
        return PoolBytes();
    };
    std::vector<u8> first = run();
    // The fixture is rebuilt by hand so that the second run starts from a fresh world. The pools
    // are compared byte by byte, so state carried over from the first run shows up even in fields
    // no other check reads.
    TearDown();
    SetUp();
    std::vector<u8> second = run();
    EXPECT_EQ(first, second);
}

TEST_F(UnitBehaviour, TheFoodUpdateFeedsOnHungerAndHealsTheLiving) {
    u16 person = Add(Worker, 4, 4);
    u16 dying = Add(Worker, 6, 6);
    u16 animal = Add(Animal, 8, 8);
    Unit(person)->HitPoints = 9;
    Unit(dying)->HitPoints = 5;
    Unit(dying)->StartDying();
    // Enough frames to keep him dying, and his slot in use, when the update of tick 20 comes.
    Unit(dying)->Dying.FramesLeft = 100;
    u8 animalFood = Unit(animal)->FoodCounter;
    Tick(19);
    EXPECT_EQ(+Unit(person)->FoodCounter, 150);
    Tick();
    EXPECT_EQ(+Unit(person)->FoodCounter, 149);
    EXPECT_EQ(+Unit(person)->HitPoints, 10);
    EXPECT_EQ(+Unit(dying)->FoodCounter, 149);
    // The dying still lose food but are not healed; the animal keeps its food unchanged.
    EXPECT_EQ(+Unit(dying)->HitPoints, 5);
    EXPECT_EQ(+Unit(animal)->FoodCounter, animalFood);
    // Reaches tick 120, the second update, with the person already at 10.
    Tick(100);
    EXPECT_EQ(+Unit(person)->HitPoints, 10);  // not beyond the type's maximum
}
