/*
 * Exercises the unit pool through a small test world: steps between tiles, adding and killing
 * units, house visits and homes, and the save block. The tests call the pool or a unit, let time
 * pass with Tick where needed, and then compare the places that must agree: the unit's record, the
 * unit number on its map tile, and the visitor or resident chain of its house. Many states are
 * written straight into the records instead of being reached by play, so the order of those writes
 * and the calls after them matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"
#include "tests/support/abort-expect.h"
#include "tests/support/scratch-dir.h"
#include "tests/support/unit-world.h"


class UnitPool : public UnitWorld {};

TEST_F(UnitPool, AStepSetsSpeedAndPixelOffsetsByDirection) {
    // The unit is entered on its new tile at once, and the pixel offsets put it back where it came
    // from. A step east (direction 2) therefore starts at dx -40, one tile width west of the new
    // place, and the offsets run towards zero from there.
    struct Case {
        u8 direction;
        s16 dx, dy;
        u16 step;
    } cases[] = {
        {0, 0, 40, 12},   {1, -40, 40, 8},   {2, -40, 0, 12}, {3, -40, -40, 8},
        {4, 0, -40, 12},  {5, 40, -40, 8},   {6, 40, 0, 12},  {7, 40, 40, 8},
    };
    for (const Case& c : cases) {
        u16 n = Add(Worker, 10, 10);
        ASSERT_EQ(+lpUNITPOOL->MoveUnitToDir(n, c.direction), 1u);
        L_UNIT* u = Unit(n);
        EXPECT_EQ(+u->PixelDx, c.dx) << (int)c.direction;
        EXPECT_EQ(+u->PixelDy, c.dy) << (int)c.direction;
        EXPECT_EQ(+u->StepPerTick, c.step) << (int)c.direction;
        // The length of a step is 256 in all eight directions; only StepPerTick differs, so it
        // alone decides how long a step lasts.
        EXPECT_EQ(+u->RemainingStep, 256);
        EXPECT_EQ(+Tile(10, 10)->Unit, L_UNIT_NONE);
        EXPECT_EQ(+Tile(u->x, u->y)->Unit, n);
        lpUNITPOOL->RemoveUnit(n);
    }
    // Walking north onto a tile 10 lower starts 30 pixels below it.
    Tile(10, 9)->Height = 0;
    u16 n = Add(Worker, 10, 10);
    ASSERT_EQ(+lpUNITPOOL->MoveUnitToDir(n, 0), 1u);
    // On level ground a step north starts at 40; the drop of 10 is taken off, which leaves 30.
    EXPECT_EQ(+Unit(n)->PixelDy, 30);
}

TEST_F(UnitPool, ADiagonalStepTakesLongerThanAStraightOne) {
    // Counts the ticks until the step is used up. Straight: 21 ticks of 12 make 252, and the 22nd
    // has only 4 left to take, so the remainder has to stop at 0 and not wrap. Diagonal: 256 / 8
    // is exactly 32.
    auto ticks = [&](u8 direction) {
        u16 n = Add(Worker, 10, 10);
        lpUNITPOOL->MoveUnitToDir(n, direction);
        u32 t = 0;
        do {
            Unit(n)->WorkOnMoving();
            t++;
        } while (Unit(n)->RemainingStep);
        lpUNITPOOL->RemoveUnit(n);
        return t;
    };
    EXPECT_EQ(ticks(2), 22u);
    EXPECT_EQ(ticks(3), 32u);
}

TEST_F(UnitPool, ATakenTileRefusesTheStepAndKeepsItsUnit) {
    u16 a = Add(Worker, 5, 5);
    u16 b = Add(Worker, 6, 5);
    EXPECT_EQ(+lpUNITPOOL->MoveUnitToDir(a, 2), 0u);
    EXPECT_EQ(+Unit(a)->Direction, 2);  // only the direction changed
    EXPECT_EQ(+Unit(a)->x, 5);
    Block(5, 4);
    EXPECT_EQ(+lpUNITPOOL->MoveUnitToDir(a, 0), 0u);  // persons need a walkable tile
    // An animal only needs the tile to be free.
    u16 animal = Add(Animal, 4, 5);
    EXPECT_EQ(+lpUNITPOOL->MoveUnitToDir(animal, 1), 1u);
    EXPECT_EQ(+Unit(animal)->x, 5);
    EXPECT_EQ(+Unit(animal)->y, 4);
    EXPECT_EQ(+lpUNITPOOL->MoveUnitToDir(animal, 4), 0u);  // back onto a's tile
    (void)b;
}

TEST_F(UnitPool, AUnitAddedOnATakenTileIsNotEnteredThere) {
    u16 first = Add(Worker, 5, 5);
    u16 second = Add(Worker, 5, 5);
    EXPECT_EQ(+Tile(5, 5)->Unit, first);
    // A tile holds a single unit number, and this one names the first unit. The second may clear a
    // tile on leaving only if the tile names it; otherwise the first would vanish from the map
    // while still standing there.
    ASSERT_EQ(+lpUNITPOOL->MoveUnitToDir(second, 4), 1u);
    EXPECT_EQ(+Tile(5, 5)->Unit, first);
    EXPECT_EQ(+Tile(5, 6)->Unit, second);
    lpUNITPOOL->RemoveUnit(second);
    EXPECT_EQ(+Tile(5, 5)->Unit, first);
    // Both units were counted when added, on a taken tile or not, so removing one leaves 1.
    EXPECT_EQ(+lpSTATISTIC->Records[0].TotalUnits, 1);
}

TEST_F(UnitPool, NewUnitsStartFromCleanRecords) {
    // A serf that walked, carried and died leaves its slot to an animal.
    u16 serf = Add(L_UNIT_TYPE_SERF, 3, 3);
    // These writes leave values in fields that an animal's start does not obviously touch. Any of
    // them that survives into the next unit in the slot shows up in the byte comparison below.
    Unit(serf)->Goto(9, 9, 1, 0);
    Unit(serf)->Walk.Tried = 0x5A;
    Unit(serf)->Walk.AvoidTimer = 0x5A5A;
    Unit(serf)->ArcFlag = 1;
    Unit(serf)->PixelDx = 40;
    lpUNITPOOL->KillUnit(serf);
    u16 animal = Add(Animal, 4, 4);
    // The comparison means something only if the animal really took over the serf's slot.
    ASSERT_EQ(animal, 0);
    // Copied out now, because the world and its pool are rebuilt before the second record exists.
    std::vector<u8> reused((u8*)Unit(animal), (u8*)Unit(animal) + sizeof(L_UNIT));

    // Rebuilding the world by hand gives a slot that no unit has used before, as the pattern to
    // compare with.
    TearDown();
    SetUp();
    u16 fresh = Add(Animal, 4, 4);
    std::vector<u8> clean((u8*)Unit(fresh), (u8*)Unit(fresh) + sizeof(L_UNIT));
    EXPECT_EQ(reused, clean);
    EXPECT_EQ(+Unit(fresh)->Command, L_UNIT_COMMAND_WALK);
    EXPECT_EQ(+Unit(fresh)->Walk.State, L_UNIT_WALK_GOING);
    EXPECT_EQ(+Unit(fresh)->Walk.Waylist, L_UNIT_NONE);
    EXPECT_EQ(+Unit(fresh)->Owner, 7);
    // Whatever its kind, a new unit has no home: zero would name house 0.
    u8 x = 6;
    for (u8 type : {(u8)L_UNIT_TYPE_SERF, Worker, Militia, Animal, (u8)L_UNIT_TYPE_LAST}) {
        const u16 n = Add(type, x++, 8);
        ASSERT_NE(n, L_UNIT_NONE) << +type;
        EXPECT_EQ(+Unit(n)->HomeHouse, L_UNIT_NONE) << +type;
    }
}

TEST_F(UnitPool, AddRefusesUnknownTypesAndPlacesOutsideTheUsableArea) {
    EXPECT_EQ(+lpUNITPOOL->AddUnit(35, 0, 3, 3), L_UNIT_NONE);
    // The last column is still on the map but no place for a unit. Both refusals return
    // L_UNIT_NONE and report an abort as well, hence the 2 expected below, and neither may use up
    // a slot.
    EXPECT_EQ(+lpUNITPOOL->AddUnit(Worker, 0, Size - 1, 3), L_UNIT_NONE);
    EXPECT_ABORTS(2);
    EXPECT_EQ(+lpUNITPOOL->Used, 0u);
}

TEST_F(UnitPool, AddNearAStorehouseTakesTheFirstFreeTileOfItsRings) {
    AddHouse(StorehouseType, 10, 10, 0);
    // The first ring's north row from its north-west corner: past the storehouse.
    u16 n = lpUNITPOOL->AddUnitNearByStock(Worker, 0);
    ASSERT_NE(n, L_UNIT_NONE);
    EXPECT_EQ(+Unit(n)->x, 12);
    EXPECT_EQ(+Unit(n)->y, 9);
    EXPECT_EQ(+lpUNITPOOL->AddUnitNearByStock(Worker, 1), L_UNIT_NONE);  // no store of player 1
}

// A world with one workshop whose door the tests walk through. Entering means stepping north from
// the front tile onto the door tile, leaving means a step to the south side.
class UnitHouse : public UnitWorld {
protected:
    void SetUp() override {
        UnitWorld::SetUp();
        Home = AddHouse(WorkshopType, DoorX, DoorY);
        // Taken from the house type's own data, so the pixel and speed values expected below
        // follow that data when it changes.
        DoorValue1 = House(Home)->Desc().DoorMove[0];
        DoorValue2 = House(Home)->Desc().DoorMove[1];
    }
    u16 Home = 0;
    u8 DoorValue1 = 0, DoorValue2 = 0;
    // The door tile (the house position) and the tile in front of it.
    static constexpr u8 DoorX = 10, DoorY = 5, FrontY = 6;
};

TEST_F(UnitHouse, AWorkerWalksHomeAndMovesIn) {
    u16 n = Add(Worker, 4, 12);
    L_UNIT* u = Unit(n);
    u->HomeHouse = Home;
    ASSERT_EQ(+u->SendBackToHome(), 1u);
    u->Mode = L_UNIT_MODE_HOME;
    EXPECT_EQ(+u->Mind, L_UNIT_MIND_GOING_HOME);
    // Stops in the very tick in which the door step begins, since the values below hold for that
    // tick alone. The limit of 1000 ends the test if the worker never arrives.
    for (u32 t = 0; t < 1000 && u->Command != L_UNIT_COMMAND_DOOR; t++) Tick();
    // The step into the door starts facing north, at the house type's speed.
    ASSERT_EQ(+u->Command, L_UNIT_COMMAND_DOOR);
    EXPECT_EQ(+u->Direction, 0);
    EXPECT_EQ(+u->x, DoorX);
    EXPECT_EQ(+u->y, DoorY);
    EXPECT_EQ(+u->Door.Entering, 1u);
    EXPECT_EQ(+u->StepPerTick, Step + DoorValue2);
    // The first tick of the step is already spent when the command shows up, so one portion is off
    // the 256.
    EXPECT_EQ(+u->RemainingStep, 256 - (Step + DoorValue2));
    EXPECT_EQ(+u->PixelDx, 20 - DoorValue1);
    EXPECT_EQ(+u->PixelDy, 40 - DoorValue2);
    // The field is an unsigned byte, so a negative difference wraps: a door value of 12 would be
    // stored as 248. The expected value needs the same cast.
    EXPECT_EQ(+u->Door.DoorValue1, (u8)(DoorValue1 - 20));
    EXPECT_EQ(+Tile(DoorX, DoorY)->Unit, n);
    Tick(20);
    EXPECT_EQ(+u->Command, L_UNIT_COMMAND_STAY);
    EXPECT_EQ(+House(Home)->FirstResident, n);
    // Moving in raises both counters: MovedIn for having taken the home, AtHome for being inside.
    // A resident who does not live here leaves AtHome alone, as the chain test further down shows.
    EXPECT_EQ(+House(Home)->AtHome, 1);
    EXPECT_EQ(+House(Home)->MovedIn, 1);
    EXPECT_EQ(+Tile(DoorX, DoorY)->Unit, L_UNIT_NONE);
    EXPECT_EQ(+lpWAYLISTPOOL->Used, 0u);
}

TEST_F(UnitHouse, VisitorsStayFifteenTicksAndLeaveSouthFirst) {
    u16 a = Add(Worker, DoorX, DoorY);
    // Both start on the door tile, which names only a. Going into the house takes a off the map,
    // so the tile ends up empty.
    u16 b = Add(Worker, DoorX, DoorY);
    lpUNITPOOL->AddUnitToHouse(Home, a);
    lpUNITPOOL->AddUnitToHouse(Home, b);
    EXPECT_EQ(+House(Home)->FirstVisitor, a);
    EXPECT_EQ(+Unit(a)->Visit.Next, b);
    EXPECT_EQ(+Tile(DoorX, DoorY)->Unit, L_UNIT_NONE);
    // The stay runs down to 0 in 15 ticks, and leaving is tried in the tick after that, the 16th.
    Tick(15);
    EXPECT_EQ(+Unit(a)->Command, L_UNIT_COMMAND_VISIT);
    Tick();
    // a steps out south; b, right behind it in the same tick, finds south taken.
    ASSERT_EQ(+Unit(a)->Command, L_UNIT_COMMAND_DOOR);
    EXPECT_EQ(+Unit(a)->Direction, 4);
    EXPECT_EQ(+Unit(a)->y, FrontY);
    EXPECT_EQ(+Unit(a)->Door.Entering, 0u);
    // The same door offsets as on entering, with the signs turned round.
    EXPECT_EQ(+Unit(a)->PixelDx, DoorValue1 - 20);
    EXPECT_EQ(+Unit(a)->PixelDy, DoorValue2 - 40);
    ASSERT_EQ(+Unit(b)->Command, L_UNIT_COMMAND_DOOR);
    // South is tried first, then south-east (3); south-west (5) comes after it, as it is open here
    // too but not taken.
    EXPECT_EQ(+Unit(b)->Direction, 3);
    EXPECT_EQ(+Unit(b)->x, DoorX + 1);
    EXPECT_EQ(+House(Home)->FirstVisitor, L_UNIT_NONE);
    Tick(30);
    EXPECT_EQ(+Unit(a)->Command, L_UNIT_COMMAND_IDLE);
    EXPECT_EQ(+Unit(a)->x, DoorX);
    EXPECT_EQ(+Unit(a)->y, FrontY);
    EXPECT_EQ(+Tile(DoorX, FrontY)->Unit, a);
    EXPECT_EQ(+Unit(b)->Command, L_UNIT_COMMAND_IDLE);
}

TEST_F(UnitHouse, ABlockedDoorKeepsTheVisitorAndRetries) {
    Block(DoorX, FrontY);
    Block(DoorX + 1, FrontY);
    Block(DoorX - 1, FrontY);
    u16 n = Add(Worker, DoorX, DoorY);
    lpUNITPOOL->AddUnitToHouse(Home, n);
    Tick(16);
    EXPECT_EQ(+Unit(n)->Command, L_UNIT_COMMAND_VISIT);
    // The failed try in the 16th tick sets a new wait of 5. The next try follows the pattern of
    // the first: 5 ticks to run down, then one more in which he leaves. Opening a tile in between
    // does not wake him early.
    EXPECT_EQ(+Unit(n)->Visit.Stay, 5);
    Tile(DoorX - 1, FrontY)->BuildFlags = Open;
    Tick(5);
    EXPECT_EQ(+Unit(n)->Command, L_UNIT_COMMAND_VISIT);
    Tick();
    EXPECT_EQ(+Unit(n)->Command, L_UNIT_COMMAND_DOOR);
    EXPECT_EQ(+Unit(n)->Direction, 5);
}

// With the tiles beside the front tile walled off, one who steps in lets out a visitor who
// was refused leaving, onto the front tile he has just left: one for each who comes in.
// A visitor whose stay is not over stays, though the door movement that brought him in
// left its bytes in his record.
TEST_F(UnitHouse, OneSteppingInLetsOutAVisitorRefusedLeavingAndNoOther) {
    // The door bytes left in a visitor's record must not be zero, or they could not be mistaken
    // for a refusal and the check on a would prove nothing.
    ASSERT_NE(DoorValue2, 0);
    Block(DoorX + 1, FrontY);
    Block(DoorX - 1, FrontY);
    // Puts a new worker on the front tile and sends him straight in. EnterHouse moves him onto the
    // door tile within the call, so the front tile is free again before any tick passes.
    const auto stepIn = [&] {
        const u16 n = Add(Worker, DoorX, FrontY);
        lpUNITPOOL->EnterHouse(n, Home);
        return n;
    };
    const u16 a = stepIn();
    for (u32 t = 0; t < 100 && Unit(a)->Command != L_UNIT_COMMAND_VISIT; t++) Tick();
    ASSERT_EQ(+Unit(a)->Command, L_UNIT_COMMAND_VISIT);
    const u16 b = stepIn();
    // The front tile is free at this moment, so a stays because his time is not over, not for want
    // of room.
    EXPECT_EQ(+Unit(a)->Command, L_UNIT_COMMAND_VISIT);
    for (u32 t = 0; t < 100 && Unit(b)->Command != L_UNIT_COMMAND_VISIT; t++) Tick();
    ASSERT_EQ(+Unit(b)->Command, L_UNIT_COMMAND_VISIT);
    // Has to come before a's 15 ticks run out, so b's step through the door must be shorter than
    // that. The 20 ticks that follow are enough for both visitors to be refused at least once.
    Block(DoorX, FrontY);
    Tick(20);
    ASSERT_EQ(+Unit(a)->Command, L_UNIT_COMMAND_VISIT);
    ASSERT_EQ(+Unit(b)->Command, L_UNIT_COMMAND_VISIT);
    Tile(DoorX, FrontY)->BuildFlags = Open;
    const u16 c = stepIn();
    EXPECT_EQ(+Unit(c)->Command, L_UNIT_COMMAND_DOOR);
    // No tick has passed since c went in, so EnterHouse itself let a out. Both a and b were
    // refused, but a is first in the chain and there is room for one.
    ASSERT_EQ(+Unit(a)->Command, L_UNIT_COMMAND_DOOR);
    EXPECT_EQ(+Unit(a)->Door.Entering, 0u);
    EXPECT_EQ(+Unit(a)->Direction, 4);
    EXPECT_EQ(+Unit(a)->y, FrontY);
    EXPECT_EQ(+Tile(DoorX, FrontY)->Unit, a);
    EXPECT_EQ(+Unit(b)->Command, L_UNIT_COMMAND_VISIT);
    EXPECT_EQ(+House(Home)->FirstVisitor, b);
}

TEST_F(UnitHouse, AResidentBecomesAVisitorAndTheChainsStayLinked) {
    u16 a = Add(Worker, DoorX, DoorY);
    u16 b = Add(Worker, DoorX, DoorY);
    u16 c = Add(Worker, DoorX, DoorY);
    for (u16 n : {a, b, c}) lpUNITPOOL->AddUnitToStayInHouse(Home, n);
    EXPECT_EQ(+House(Home)->FirstResident, a);
    EXPECT_EQ(+House(Home)->AtHome, 0);  // none of them lives here
    // Takes a resident out of the middle of the chain and appends him to the visitors; he does not
    // leave the house. The calls after it take the head of the residents and then the tail of the
    // visitors, which covers the three ways of relinking.
    lpUNITPOOL->RemoveStayingUnitFromHouse(Home, b);
    EXPECT_EQ(+Unit(a)->Resident.Next, c);
    EXPECT_EQ(+House(Home)->FirstVisitor, b);
    EXPECT_EQ(+Unit(b)->Command, L_UNIT_COMMAND_VISIT);
    lpUNITPOOL->RemoveStayingUnitFromHouse(Home, a);
    EXPECT_EQ(+House(Home)->FirstResident, c);
    EXPECT_EQ(+Unit(b)->Visit.Next, a);
    lpUNITPOOL->RemoveUnitFromHouse(Home, a, L_UNIT_NONE);
    EXPECT_EQ(+Unit(b)->Visit.Next, L_UNIT_NONE);
    lpUNITPOOL->RemoveUnitFromHouse(Home, b, L_UNIT_NONE);
    EXPECT_EQ(+House(Home)->FirstVisitor, L_UNIT_NONE);
}

TEST_F(UnitPool, KillingAUnitFreesWhatItHeld) {
    // A serf under way with a way list and a ware for a builder.
    u16 order = lpORDERPOOL->CreatePositionOrder(12, 3, 0, 1);
    // Set by hand, as the serf is given the order by hand too. The state found after the kill is
    // then a change that the kill made.
    lpORDERPOOL->GetPtr(order)->State = L_ORDER_STATE_UNDER_WAY;
    u16 serf = Add(L_UNIT_TYPE_SERF, 3, 3);
    Unit(serf)->Goto(12, 3, 1, 0);
    Unit(serf)->Serf.Order = order;
    lpUNITPOOL->KillUnit(serf);
    EXPECT_EQ(serf, L_UNIT_NONE);
    EXPECT_EQ(+lpUNITPOOL->Used, 0u);
    EXPECT_EQ(+lpWAYLISTPOOL->Used, 0u);
    EXPECT_EQ(+Tile(3, 3)->Unit, L_UNIT_NONE);
    // The ware is lost: the builder waits for another supplier.
    EXPECT_EQ(lpORDERPOOL->GetPtr(order)->State, L_ORDER_STATE_NO_SOURCE);
    EXPECT_EQ(+lpSTATISTIC->Records[0].TotalUnits, 0);

    // A worker's house asks for a new one; a barracks keeps its mode.
    u16 workshop = AddHouse(WorkshopType, 15, 15);
    u16 worker = Add(Worker, 3, 3);
    Unit(worker)->HomeHouse = workshop;
    House(workshop)->MovedIn = 1;
    // Counted beforehand, so that orders already in the pool do not matter and just the one added
    // by the kill is measured.
    const u32 jobs = Economy->OrdersOfKind(L_ORDER_KIND_JOB);
    lpUNITPOOL->KillUnit(worker);
    ASSERT_EQ(Economy->OrdersOfKind(L_ORDER_KIND_JOB), jobs + 1);
    // Relies on the new order sitting in the highest used slot; an order made between the kill and
    // this line would be picked up instead.
    const L_ORDER* job = lpORDERPOOL->GetPtr((u16)lpORDERPOOL->HighestUsed);
    EXPECT_EQ(+job->Target, workshop);
    EXPECT_EQ(job->Type, Worker);
    EXPECT_EQ(+House(workshop)->Mode, 2);
    EXPECT_EQ(+House(workshop)->MovedIn, 0);
    u16 barracks = AddHouse(BarracksType, 15, 10);
    u16 recruit = Add(L_UNIT_TYPE_RECRUIT, 3, 3);
    Unit(recruit)->HomeHouse = barracks;
    lpUNITPOOL->KillUnit(recruit);
    EXPECT_EQ(+House(barracks)->Mode, 3);

    // A builder on its way to a marking gives it up even after starting to die.
    u16 marking = lpMARKINGPOOL->AddMarking(0, 12, 12, L_MAPPOS_MARKING_ROAD, 0);
    ASSERT_NE(marking, L_MARKING_NONE);
    u16 builder = Add(L_UNIT_TYPE_BUILDER, 3, 3);
    Unit(builder)->Goto(12, 12, 1, 0);
    Unit(builder)->Builder.Job = marking;
    Unit(builder)->Mode = L_UNIT_MODE_TO_MARKING;
    lpMARKINGPOOL->GetPtr(marking)->Flags = L_MARKING_TAKEN;
    // Dying comes first and the kill second, and the marking and the way list are checked after
    // both. Which of the two calls releases them is left open, but neither may be lost on the way.
    Unit(builder)->StartDying();
    lpUNITPOOL->KillUnit(builder);
    EXPECT_EQ(lpMARKINGPOOL->GetPtr(marking)->Flags, 0);
    EXPECT_EQ(+lpWAYLISTPOOL->Used, 0u);

    // Killing a free slot does nothing.
    u16 gone = 5;
    lpUNITPOOL->KillUnit(gone);
    // The argument is reset to L_UNIT_NONE only when a unit was really killed.
    EXPECT_EQ(gone, 5);
}

TEST_F(UnitPool, OnlyABuilderLevellingItsOwnSiteDestroysIt) {
    u16 site = AddHouse(WorkshopType, 15, 15, 0, L_HOUSE_MODE_SITE);
    u16 finished = AddHouse(WorkshopType, 18, 15, 0);
    u16 foreign = AddHouse(WorkshopType, 18, 10, 1, L_HOUSE_MODE_SITE);
    // Each row but the last spoils one condition: the kind of job, the mode, a job being set, the
    // house still being a site, its owner, and the number naming a house at all. The last row
    // meets them all and must stay last, because it destroys the site that earlier rows use.
    struct Case {
        u8 mode, kind;
        u16 job;
        u32 destroyed;
    } cases[] = {
        {L_UNIT_MODE_BUILD_HOUSE, L_UNIT_JOB_CONSTRUCTION, site, 0},
        {L_UNIT_MODE_NONE, L_UNIT_JOB_LEVELLING, site, 0},
        {L_UNIT_MODE_BUILD_HOUSE, L_UNIT_JOB_LEVELLING, L_UNIT_NONE, 0},
        {L_UNIT_MODE_BUILD_HOUSE, L_UNIT_JOB_LEVELLING, finished, 0},
        {L_UNIT_MODE_BUILD_HOUSE, L_UNIT_JOB_LEVELLING, foreign, 0},
        {L_UNIT_MODE_BUILD_HOUSE, L_UNIT_JOB_LEVELLING, 2999, 0},
        {L_UNIT_MODE_BUILD_HOUSE, L_UNIT_JOB_LEVELLING, site, 1},
    };
    for (const Case& c : cases) {
        u32 houses = lpHOUSEPOOL->Used;
        u16 b = Add(L_UNIT_TYPE_BUILDER, 3, 3);
        Unit(b)->Command = L_UNIT_COMMAND_WORK;
        Unit(b)->Mode = c.mode;
        Unit(b)->Builder.JobKind = c.kind;
        Unit(b)->Builder.Job = c.job;
        lpUNITPOOL->KillUnit(b);
        EXPECT_EQ(+houses - lpHOUSEPOOL->Used, c.destroyed) << (int)c.mode << " " << (int)c.kind << " " << c.job;
    }
    // A builder that once levelled and was reset holds no job kind any more.
    u16 b = Add(L_UNIT_TYPE_BUILDER, 3, 3);
    Unit(b)->Builder.JobKind = L_UNIT_JOB_LEVELLING;
    // A kind left behind would later count as levelling again: with a new job and the matching
    // mode, killing this builder would destroy a site, as in the last row above.
    Unit(b)->ResetToNothing();
    EXPECT_NE(+Unit(b)->Builder.JobKind, L_UNIT_JOB_LEVELLING);
}

// Saves the live pool to a scratch file and loads it back, either into a second pool or over the
// live one.
class UnitPoolFile : public UnitWorld {
protected:
    std::vector<u8> Save() {
        int* f = ZephraFile::FileOpen(path, ZEPFILE_WRITE);
        // An EXPECT, because the ASSERT macros of gtest return without a value and cannot be used
        // in a function that returns one.
        EXPECT_EQ(+lpUNITPOOL->Save(f), 1u);
        ZephraFile::FileClose(f);
        return ScratchDir::Read(path);
    }
    u32 Load(L_UNIT_POOL& pool) {
        int* f = ZephraFile::FileOpen(path, ZEPFILE_READ);
        u32 result = pool.Load(f);
        ZephraFile::FileClose(f);
        return result;
    }
    // Units in every command that a world holds between ticks.
    void Populate() {
        // The walker has to be added first: it gets slot 0, and the test with damaged blocks
        // patches record 0 as that of a walking unit.
        u16 walker = Add(Worker, 2, 2);
        Unit(walker)->Goto(15, 9, 1, 0);
        Add(L_UNIT_TYPE_SERF, 4, 4);
        u16 blocked = Add(Worker, 6, 6);
        Unit(blocked)->Goto(12, 6, 1, 0);
        Unit(blocked)->InitWaiting(2, 6);
        u16 house = AddHouse(WorkshopType, 18, 5);
        u16 visitor = Add(Worker, 18, 5);
        lpUNITPOOL->AddUnitToHouse(house, visitor);
        u16 resident = Add(Worker, 18, 5);
        lpUNITPOOL->AddUnitToStayInHouse(house, resident);
        L_UNIT* dying = Unit(Add(Militia, 9, 12));
        dying->StartDying();
        // Must outlast the 30 ticks below, or the unit would be gone before the pool is saved.
        dying->Dying.FramesLeft = 100;
        Add(Animal, 14, 14);
        Add(L_UNIT_TYPE_BUILDER, 3, 14);
        Tick(30);
    }
    ScratchDir dir;
    const char* path = "units.bin";
};

TEST_F(UnitPoolFile, TheSaveBlockRoundTripsByteForByte) {
    Populate();
    std::vector<u8> before = PoolBytes();
    std::vector<u8> saved = Save();
    // The block holds a record for every slot of the game's capacity, used or free, so its size
    // does not depend on the number of units.
    ASSERT_EQ(saved.size(), L_POOL::HeaderSize + L_UNIT_POOL::GameCapacity * sizeof(L_UNIT));
    EXPECT_EQ(PoolBytes(), before);  // the records are back in memory order

    // A separate pool keeps the live one untouched for comparison. Saving the loaded pool again
    // must give the same file, which also covers the header.
    L_UNIT_POOL loaded;
    ASSERT_EQ(Load(loaded), 1u);
    EXPECT_EQ(loaded.Used, lpUNITPOOL->Used);
    EXPECT_EQ(loaded.HighestUsed, lpUNITPOOL->HighestUsed);
    EXPECT_EQ(+std::memcmp(loaded.Data, lpUNITPOOL->Data, L_UNIT_POOL::GameCapacity * sizeof(L_UNIT)), 0);
    int* f = ZephraFile::FileOpen("again.bin", ZEPFILE_WRITE);
    ASSERT_EQ(loaded.Save(f), 1u);
    ZephraFile::FileClose(f);
    EXPECT_EQ(ScratchDir::Read("again.bin"), saved);
}

TEST_F(UnitPoolFile, TheFieldListFollowsCommandAndType) {
    u16 walker = Add(Worker, 2, 2);
    Unit(walker)->Goto(15, 9, 1, 0);
    Unit(walker)->Walk.State = L_UNIT_WALK_AVOIDING;
    Unit(walker)->Walk.AvoidTimer = 0x0102;
    Unit(walker)->HomeHouse = 0x0304;
    u16 serf = Add(L_UNIT_TYPE_SERF, 4, 4);
    Unit(serf)->Serf.Order = 0x0506;
    Unit(serf)->Serf.Ware = 7;
    // These converters really turn words round on a little-endian machine. With converters that
    // change nothing, a word missing from the field list would go unnoticed.
    const ENDIAN_SWAPS swapping = {ZephraEndian::ConvertWordMSB, ZephraEndian::ConvertLongMSB,
                                   ZephraEndian::ConvertWordLSB};
    std::vector<u8> before = PoolBytes();
    lpUNITPOOL->EndianFix(swapping);
    EXPECT_EQ(+Unit(walker)->Walk.AvoidTimer, 0x0201);
    EXPECT_EQ(+Unit(walker)->HomeHouse, 0x0403);
    // State and Ware are single bytes and must be left alone; a 7 swapped as a word would read
    // 0x0700. The words have two different bytes each, so a swap is visible.
    EXPECT_EQ(+Unit(walker)->Walk.State, L_UNIT_WALK_AVOIDING);
    EXPECT_EQ(+Unit(serf)->Serf.Order, 0x0605);
    EXPECT_EQ(+Unit(serf)->Serf.Ware, 7);
    // Swapping twice must restore every byte. The second pass picks the fields by command and type
    // again, so the first must not have changed either of those.
    lpUNITPOOL->EndianFix(swapping);
    EXPECT_EQ(PoolBytes(), before);
}

TEST_F(UnitPoolFile, HostileBlocksAreRefusedAndKeepThePool) {
    Populate();
    std::vector<u8> good = Save();
    auto record = [&](u32 n) { return L_POOL::HeaderSize + n * sizeof(L_UNIT); };
    // Writes a word low byte first, the order of the saved block: 1000 is 0x03E8 and becomes E8,
    // 03.
    auto putWord = [](std::vector<u8>& b, size_t at, u16 v) {
        b[at] = (u8)v;
        b[at + 1] = (u8)(v >> 8);
    };
    struct Case {
        const char* what;
        std::vector<u8> bytes;
    };
    std::vector<Case> cases;
    {
        std::vector<u8> b = good;
        b.resize(good.size() - 58);
        cases.push_back({"short", b});
    }
    {
        // A block of another capacity.
        std::vector<u8> b(good.begin(), good.begin() + record(1999));
        // The block is cut to fit the 1999 records it announces, so it is refused for its capacity
        // and not for its length.
        b[0] = (u8)1999, b[1] = (u8)(1999 >> 8);
        cases.push_back({"capacity", b});
    }
    {
        std::vector<u8> b = good;
        // The offsets used from here on (0 type, 8 place, 20 home, 36 way list, 54 command) follow
        // the layout of the saved record. If that layout changes they must change too, or a case
        // is refused for some other reason than the one it names.
        b[record(0)] = 40;
        cases.push_back({"type", b});
    }
    {
        std::vector<u8> b = good;
        b[record(0) + 8] = Size - 1;
        cases.push_back({"place", b});
    }
    {
        std::vector<u8> b = good;  // unit 0 walks: its way list
        putWord(b, record(0) + 36, 1000);
        cases.push_back({"way list", b});
    }
    {
        std::vector<u8> b = good;
        putWord(b, record(0) + 20, 500);
        cases.push_back({"home", b});
    }
    {
        std::vector<u8> b = good;
        b[record(0) + 54] = 12;
        cases.push_back({"command", b});
    }
    std::vector<u8> before = PoolBytes();
    for (const Case& c : cases) {
        ScratchDir::Write(path, c.bytes);
        // Loads over the live pool on purpose. A bad record must not leave the pool half replaced,
        // and a case that got through would spoil the comparison for the ones after it.
        EXPECT_EQ(Load(*lpUNITPOOL), 0u) << c.what;
        EXPECT_EQ(PoolBytes(), before) << c.what;
    }
}

TEST_F(UnitHouse, ADestroyedHouseLetsGoOfEveryUnitBoundToIt) {
    u16 resident = Add(Worker, DoorX, DoorY);
    Unit(resident)->HomeHouse = Home;
    lpUNITPOOL->AddUnitToStayInHouse(Home, resident);
    u16 visitor = Add(Worker, DoorX, DoorY);
    lpUNITPOOL->AddUnitToHouse(Home, visitor);
    // A worker of the house out on a walk, a unit in the door, a repairing builder and
    // an attacking soldier of another player.
    u16 away = Add(Worker, 3, 15);
    Unit(away)->HomeHouse = Home;
    u16 entering = Add(L_UNIT_TYPE_SERF, DoorX, FrontY);
    // Puts the serf into the door within the call; without a tick in between he is still there
    // when the house falls.
    lpUNITPOOL->EnterHouse(entering, Home);
    u16 builder = Add(L_UNIT_TYPE_BUILDER, 15, 15);
    Unit(builder)->Mode = L_UNIT_MODE_BUILD_HOUSE;
    Unit(builder)->Command = L_UNIT_COMMAND_WORK;
    Unit(builder)->Builder.Job = Home;
    u16 soldier = Add(Militia, DoorX + 1, FrontY, 1);
    Unit(soldier)->AttackHouse(Home);
    ASSERT_EQ(+Unit(entering)->Command, L_UNIT_COMMAND_DOOR);
    u16 animal = Add(Animal, 3, 3);
    Unit(animal)->HomeHouse = Home;

    lpHOUSEPOOL->DestroyHouse(Home);
    for (u16 n : {resident, visitor, away, entering, builder, soldier}) {
        const L_UNIT* u = Unit(n);
        EXPECT_EQ(+u->Command, L_UNIT_COMMAND_IDLE) << n;
        EXPECT_EQ(+u->HomeHouse, L_UNIT_NONE) << n;
        // The tile must name this very unit, so no two of the six may be put on one tile, although
        // several of them shared the door tile before.
        EXPECT_EQ(+Tile(u->x, u->y)->Unit, n) << n;
        EXPECT_EQ(Tile(u->x, u->y)->IsBuilding(), 0u) << n;
    }
    EXPECT_EQ(+Unit(builder)->Builder.Job, L_UNIT_NONE);
    // An animal that names the house, as a save written before animals started homeless holds.
    EXPECT_EQ(+Unit(animal)->HomeHouse, L_UNIT_NONE);
    // Packs a position into one number for comparing: (10, 5) gives 2565.
    EXPECT_NE(Unit(resident)->x * 256 + Unit(resident)->y, Unit(visitor)->x * 256 + Unit(visitor)->y);
    // The six units of the loop and the animal: losing the house kills nobody.
    EXPECT_EQ(+lpUNITPOOL->Used, 7u);
}

TEST_F(UnitHouse, TheRepairFlagReleasesItsBuildersWhenCleared) {
    u16 builder = Add(L_UNIT_TYPE_BUILDER, 15, 15);
    House(Home)->ToggleRepairFlag();
    Unit(builder)->Mode = L_UNIT_MODE_BUILD_HOUSE;
    Unit(builder)->Command = L_UNIT_COMMAND_WORK;
    Unit(builder)->Builder.Job = Home;
    // The first call set the flag and this one clears it. The builder was put to work in between,
    // so it is the clearing that must find and release him.
    House(Home)->ToggleRepairFlag();
    EXPECT_EQ(+House(Home)->RepairFlag, 0);
    EXPECT_EQ(+Unit(builder)->Command, L_UNIT_COMMAND_IDLE);
    EXPECT_EQ(+Unit(builder)->Builder.Job, L_UNIT_NONE);
}

TEST_F(UnitPool, OnlyAPlayersOwnSoldierPassesTheSoldierCheck) {
    u16 soldier = Add(Militia, 5, 5, 1);
    u16 worker = Add(Worker, 6, 5, 1);
    EXPECT_EQ(lpUNITPOOL->CheckForValidSoldier(soldier, 1), 1u);
    EXPECT_EQ(lpUNITPOOL->CheckForValidSoldier(soldier, 0), 0u);
    EXPECT_EQ(lpUNITPOOL->CheckForValidSoldier(worker, 1), 0u);
    EXPECT_EQ(lpUNITPOOL->CheckForValidSoldier(1999, 1), 0u);  // a free slot
    EXPECT_EQ(lpUNITPOOL->CheckForValidSoldier(0xFFFF, 1), 0u);
    // The number is wider than 16 bits. Cut down to 16 it would be the valid soldier again, so the
    // range has to be checked before any narrowing.
    EXPECT_EQ(lpUNITPOOL->CheckForValidSoldier(0x10000 + soldier, 1), 0u);
}
