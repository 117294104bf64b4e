#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/l_cursor.h"
#include "core/l_waylist_pool.h"
#include "tests/support/economy-world.h"
#include "tests/support/world-check.h"

namespace {

constexpr u8 Serf = L_UNIT_TYPE_SERF;

// Walkers in corridors: the map is closed but for the tiles a test opens.
class Meeting : public UnitWorld {
protected:
    void SetUp() override {
        UnitWorld::SetUp();
        for (u8 y = 0; y < Size; y++)
            for (u8 x = 0; x < Size; x++) Block(x, y);
    }
    void Open(u8 x0, u8 y0, u8 x1, u8 y1) {
        for (u8 y = y0; y <= y1; y++)
            for (u8 x = x0; x <= x1; x++) Tile(x, y)->BuildFlags = UnitWorld::Open;
    }
    u16 Walker(u8 x, u8 y, u8 tx, u8 ty, u8 type = Worker) {
        const u16 n = Add(type, x, y);
        EXPECT_EQ(Unit(n)->Goto(tx, ty, 1, 0), 1u);
        return n;
    }
    void Run(u32 n) {
        for (u32 i = 0; i < n; i++) {
            Tick();
            const std::string broken = WorldDisagreement();
            ASSERT_TRUE(broken.empty()) << broken << " at tick " << GLOBAL_GAME_DATA.Tick;
        }
    }
    bool At(u16 n, u8 x, u8 y) { return Unit(n)->x == x && Unit(n)->y == y; }
};

TEST_F(Meeting, TwoWalkersHeadOnInACorridorSwapPlaces) {
    Open(2, 10, 20, 10);
    const u16 a = Walker(4, 10, 16, 10);
    const u16 b = Walker(16, 10, 4, 10, Serf);
    bool swapped = false;
    for (u32 t = 0; t < 600 && !(Unit(a)->Command == 0 && Unit(b)->Command == 0); t++) {
        Run(1);
        swapped |= Unit(a)->ArcFlag && Unit(b)->ArcFlag;
    }
    EXPECT_TRUE(swapped);
    EXPECT_TRUE(At(a, 16, 10));
    EXPECT_TRUE(At(b, 4, 10));
    EXPECT_EQ(lpWAYLISTPOOL->Used, 0u);
}

// Two blocked face to face where a house went up since. When it covers the partner's
// tile alone, the swap is refused before either tile is given up; when it covers both,
// they trade them and each walks out on his way. Neither is ever left off the tile map.
TEST_F(Meeting, ASwapWhereAHouseWentUpLeavesNoUnitOffTheTileMap) {
    struct CASE {
        const char* Covered;
        bool BothTiles;
        u8 PartnerWait;
        u8 AX, BX;  // where each stands at the end
    };
    for (const CASE& c : {CASE{"the partner's tile", false, 200, 6, 7}, CASE{"both tiles", true, 5, 16, 2}}) {
        SCOPED_TRACE(c.Covered);
        TearDown();
        SetUp();
        Open(2, 10, 20, 10);
        const u16 a = Walker(6, 10, 16, 10);
        const u16 b = Walker(7, 10, 2, 10);
        Unit(a)->InitWaiting(2, 5);
        Unit(b)->InitWaiting(6, c.PartnerWait);
        Tile(7, 10)->BuildFlags = 0;
        if (c.BothTiles) Tile(6, 10)->BuildFlags = 0;
        // Run ASSERTs the tile map after every tick.
        for (u32 t = 0; t < (c.BothTiles ? 600u : 40u) && !(Unit(a)->Command == 0 && Unit(b)->Command == 0); t++) Run(1);
        EXPECT_TRUE(At(a, c.AX, 10));
        EXPECT_TRUE(At(b, c.BX, 10));
        if (c.BothTiles) {
            EXPECT_EQ(lpWAYLISTPOOL->Used, 0u);
        }
    }
}

// A walker blocked by one that is itself held trades places with it when the trade
// takes that one no farther from its goal; one that would be sent back keeps its tile.
TEST_F(Meeting, AHeldWalkerGivesWayWhenTheTradeCostsItNothing) {
    struct CASE {
        const char* What;
        u8 GoalX, GoalY;        // of the walker held at (6, 10) by a builder at work
        u8 BuilderX, BuilderY;
        bool GivesWay;
    };
    const CASE cases[] = {
        {"held on its way north", 6, 5, 6, 9, true},
        {"held on the same way east", 15, 10, 7, 10, false},
    };
    Open(2, 10, 20, 10);
    Open(6, 5, 6, 10);
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.What);
        u16 builder = Add(L_UNIT_TYPE_BUILDER, c.BuilderX, c.BuilderY);
        Unit(builder)->Command = L_UNIT_COMMAND_WORK;
        u16 held = Walker(6, 10, c.GoalX, c.GoalY);
        u16 walker = Walker(5, 10, 16, 10);
        bool traded = false;
        for (u32 t = 0; t < 600 && Unit(walker)->Command == L_UNIT_COMMAND_WALK; t++) {
            Run(1);
            traded |= Unit(walker)->ArcFlag && Unit(held)->ArcFlag;
        }
        EXPECT_EQ(traded, c.GivesWay);
        EXPECT_EQ(At(held, 6, 10), !c.GivesWay);
        EXPECT_EQ(At(walker, 16, 10), c.GivesWay);
        for (u16* n : {&builder, &held, &walker}) lpUNITPOOL->KillUnit(*n);
    }
}

// A serf brings a road builder his stone down a lane one tile wide. Between them two
// walkers bound past the builder, whom he holds, take turns for good: the lower one steps
// up to trade with the one stepped aside above him, who steps back down. The serf is let
// through by the one stepped aside, and the stone comes.
TEST_F(Meeting, ASerfWithABuildersWarePassesOneSteppedAsideInHisLane) {
    Open(7, 5, 7, 14);
    const u16 aside = Walker(7, 10, 7, 13);
    const u16 held = Walker(7, 11, 7, 14);
    const u16 serf = Walker(7, 9, 7, 12, Serf);
    const u16 builder = Add(L_UNIT_TYPE_BUILDER, 7, 12);
    const u16 order = lpORDERPOOL->CreatePositionOrder(7, 12, 0, 1);
    lpORDERPOOL->GetPtr(order)->State = L_ORDER_STATE_UNDER_WAY;
    Unit(builder)->Command = L_UNIT_COMMAND_WORK;
    Unit(builder)->Builder.Job = order;
    Unit(serf)->Serf.Order = order;
    Unit(serf)->Serf.Ware = 1;
    L_UNIT* a = Unit(aside);
    a->Direction = 4;
    a->Walk.State = L_UNIT_WALK_AVOIDING;
    a->Walk.Blocked = 0;  // stepped up off his line
    a->Walk.Back = 4;
    a->Walk.Wait = 4;
    a->Walk.AvoidTimer = 0;
    Unit(held)->Direction = 4;
    for (u32 t = 0; t < 1000 && Unit(builder)->Builder.Job != L_UNIT_NONE; t++) Run(1);
    EXPECT_EQ(+Unit(builder)->Builder.Job, L_UNIT_NONE) << "the serf stands at (" << +Unit(serf)->x << ", "
                                                        << +Unit(serf)->y << ")";
}

TEST_F(Meeting, AnIdlePersonInTheWayIsPushedAsideAndTheWalkerGoesOn) {
    Open(2, 8, 20, 12);
    const u16 walker = Walker(4, 10, 16, 10);
    const u16 idle = Add(Worker, 9, 10);
    u32 t = 0;
    while (t < 200 && Unit(walker)->x < 8) Run(1), t++;
    // Now it reaches (8, 10) and finds (9, 10) taken.
    while (t < 300 && Unit(walker)->Walk.State != L_UNIT_WALK_BLOCKED) Run(1), t++;
    while (t < 400 && At(idle, 9, 10)) Run(1), t++;
    ASSERT_FALSE(At(idle, 9, 10));
    EXPECT_EQ(+Unit(idle)->Command, L_UNIT_COMMAND_CHASED);
    EXPECT_EQ(+Unit(walker)->Walk.Wait, 1);
    Run(2);
    EXPECT_TRUE(At(walker, 9, 10));
}

// A chain of idle persons in a corridor moves up one tile each, the same way every run.
TEST_F(Meeting, IdlePersonsArePushedAlongAsAChain) {
    Open(2, 10, 20, 10);
    auto run = [&]() {
        const u16 w = Walker(4, 10, 20, 10);
        const u16 s[3] = {Add(Worker, 6, 10), Add(Worker, 7, 10), Add(Worker, 8, 10)};
        for (u32 t = 0; t < 200 && Unit(w)->x < 6; t++) Run(1);
        std::vector<u8> at;
        for (u16 n : s) at.push_back(Unit(n)->x);
        at.push_back(Unit(w)->x);
        for (u16 n : {w, s[0], s[1], s[2]}) {
            u16 k = n;
            lpUNITPOOL->KillUnit(k);
        }
        return at;
    };
    const std::vector<u8> first = run();
    EXPECT_EQ(first, (std::vector<u8>{7, 8, 9, 6}));
    EXPECT_EQ(run(), first);
}

TEST_F(Meeting, ADiagonalWalkerDoesNotGoBesideAWorkingBuilder) {
    Open(2, 2, 20, 20);
    const u16 builder = Add(L_UNIT_TYPE_BUILDER, 8, 8);
    Unit(builder)->Command = L_UNIT_COMMAND_WORK;
    const u16 walker = Walker(5, 11, 11, 5);
    for (u32 t = 0; t < 500 && Unit(walker)->Command == L_UNIT_COMMAND_WALK; t++) {
        Run(1);
        EXPECT_NE(+Unit(walker)->Walk.State, L_UNIT_WALK_BESIDE);
        EXPECT_FALSE(Unit(walker)->Walk.Tried & 2);
    }
    EXPECT_TRUE(At(walker, 11, 5));
}

// After going around a blocker the walker waits with its blocked counter at 0.
TEST_F(Meeting, GoingAroundLeavesTheBlockedCounterAt0) {
    // Row 9, with a tile above and below the blocker to go around by.
    Open(2, 9, 20, 9);
    Open(10, 8, 10, 10);
    // A blocker that neither steps aside nor swaps: a person eating where he stands.
    const u16 eater = Add(Worker, 10, 9);
    Unit(eater)->Command = L_UNIT_COMMAND_EAT;
    const u16 walker = Walker(5, 9, 16, 9);  // along row 9, from x = 9 (9 mod 4 = 1) around
    bool around = false, checked = false;
    for (u32 t = 0; t < 600 && Unit(walker)->Command == L_UNIT_COMMAND_WALK; t++) {
        Run(1);
        const L_UNIT* u = Unit(walker);
        if (u->Walk.State == L_UNIT_WALK_AROUND) around = true;
        if (around && !checked && u->Walk.State == L_UNIT_WALK_BLOCKED) {
            EXPECT_EQ(+u->Walk.Blocked, 0);
            checked = true;
        }
    }
    EXPECT_TRUE(around);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(At(walker, 16, 9));
}

// A walker that cannot get past plans a way around the occupied tiles; where there is
// none it waits 10 ticks and starts over with every manoeuvre allowed.
TEST_F(Meeting, ALongBlockPlansAWayAroundOrWaits) {
    Open(2, 10, 20, 10);
    Open(8, 7, 8, 10);  // a detour from (8, 10) over row 7 to (12, 10)
    Open(8, 7, 12, 7);
    Open(12, 7, 12, 10);
    const u16 builder = Add(L_UNIT_TYPE_BUILDER, 10, 10);
    Unit(builder)->Command = L_UNIT_COMMAND_WORK;
    const u16 walker = Walker(4, 10, 16, 10);
    for (u32 t = 0; t < 1500 && Unit(walker)->Command == L_UNIT_COMMAND_WALK; t++) Run(1);
    EXPECT_TRUE(At(walker, 16, 10));

    Block(8, 9);  // the detour is shut
    const u16 back = Walker(16, 10, 4, 10);
    bool waited = false;
    for (u32 t = 0; t < 1500 && !waited; t++) {
        Run(1);
        const L_UNIT* u = Unit(back);
        waited = u->Walk.State == L_UNIT_WALK_BLOCKED && u->Walk.Wait == 10 && u->Walk.Tried == 0 && u->Walk.Blocked == 0;
    }
    EXPECT_TRUE(waited);
    EXPECT_EQ(+Unit(back)->Command, L_UNIT_COMMAND_WALK);
}

// A soldier held in a lane by one who works in place keeps his destination while no way
// free of units leads on, and walks there when the lane is clear. Were it moved a ring at
// every try, it would wander off to the end of the lane, or of the map.
TEST_F(Meeting, ASoldierHeldInALaneKeepsHisDestination) {
    Open(2, 10, 20, 10);
    u16 builder = Add(L_UNIT_TYPE_BUILDER, 6, 10);
    Unit(builder)->Command = L_UNIT_COMMAND_WORK;
    const u16 soldier = Walker(4, 10, 16, 10, Militia);
    Run(600);
    const L_UNIT* u = Unit(soldier);
    EXPECT_TRUE(At(soldier, 5, 10));
    EXPECT_EQ(+u->Command, L_UNIT_COMMAND_WALK);
    EXPECT_EQ(+u->Walk.DestX, 16);
    EXPECT_EQ(+u->Walk.DestY, 10);
    lpUNITPOOL->RemoveUnit(builder);
    for (u32 t = 0; t < 600 && u->Command == L_UNIT_COMMAND_WALK; t++) Run(1);
    EXPECT_TRUE(At(soldier, 16, 10)) << "at (" << +u->x << ", " << +u->y << ")";
    EXPECT_EQ(lpWAYLISTPOOL->Used, 0u);
}

TEST_F(Meeting, AnAvoiderOutOfPatienceReplansOrWaitsBesideItsGoal) {
    Open(2, 2, 20, 20);
    const u16 far = Walker(5, 5, 15, 5);
    const u16 near = Walker(5, 10, 6, 10);
    // The goal stays taken.
    const u16 builder = Add(L_UNIT_TYPE_BUILDER, 6, 10);
    Unit(builder)->Command = L_UNIT_COMMAND_WORK;
    for (u16 n : {far, near}) {
        L_UNIT* u = Unit(n);
        u->Walk.State = L_UNIT_WALK_AVOIDING;
        u->Walk.AvoidTimer = 140;
        u->Walk.Blocked = 255;
        u->Walk.Wait = 2;
    }
    Run(1);
    EXPECT_EQ(+Unit(far)->Walk.State, L_UNIT_WALK_GOING);
    EXPECT_EQ(+Unit(far)->Walk.AvoidTimer, 0);  // a new way
    Run(5);  // the turn east, then the wait
    EXPECT_EQ(+Unit(near)->Walk.State, L_UNIT_WALK_BLOCKED);
    EXPECT_EQ(+Unit(near)->Direction, 2);
    EXPECT_GT(Unit(near)->Walk.Wait, 5);
}

// A serf with a ware whose next tile is built on as he comes goes around it: the ware
// arrives and none is lost.
class Errand : public EconomyWorld {
protected:
    static constexpr u8 STONE = 1;
    // The builder works at a road on his tile and waits there for its one stone.
    void WaitForStone(L_UNIT* builder) {
        const u16 order = lpORDERPOOL->CreatePositionOrder(builder->x, builder->y, builder->Owner, STONE);
        ASSERT_NE(order, L_ORDER_NONE);
        builder->Builder.Job = order;
        builder->Command = L_UNIT_COMMAND_WORK;
        builder->Mode = L_UNIT_MODE_BUILD_STREET;
        builder->Builder.JobKind = L_UNIT_JOB_ROAD;
    }
};

TEST_F(Errand, ASerfGoesAroundWhatWasBuiltAheadOfHim) {
    constexpr u8 LOG = 0;
    const u16 from = Store(4, 5, {{LOG, 1}});
    const u16 to = Store(18, 16, {});
    const u16 serf = Add(L_UNIT_TYPE_SERF, 6, 10);
    ASSERT_NE(lpORDERPOOL->CreateWareOrder(from, to, LOG), L_ORDER_NONE);
    L_UNIT* u = Unit(serf);
    // Halfway, the tile he is to step on next can no longer be walked on.
    ASSERT_LE(RunUntil([&] { return u->Serf.Ware == LOG && u->Command == L_UNIT_COMMAND_WALK && u->x >= 10; }), 3000u);
    L_CURSOR ahead;
    ahead.Construct(lpCURSOR->MaxX + 2, lpCURSOR->MaxY + 2, u->x, u->y);
    ASSERT_TRUE(ahead.Move(lpWAYLISTPOOL->GetPtr(u->Walk.Waylist)->GetPreviewDirection(1)));
    Block(ahead.x, ahead.y);
    ASSERT_LE(RunUntil([&] { return lpORDERPOOL->Used == 0; }), 3000u);
    EXPECT_EQ(+House(to)->GetPtrToStock()->Amount[LOG], 1);
    EXPECT_EQ(+House(from)->GetPtrToStock()->Amount[LOG], 0);
    EXPECT_EQ(+u->Serf.Ware, 255);
}

// The same for the one stone of a road builder who waits for it where he stands amid
// people standing idle, and for a soldier's one bread, where no way free of units leads
// to the one the ware is for. The soldier marches off, and the serf goes to meet him
// where the march ends; that tile is built on as the serf comes to it.
class ErrandFor : public Errand, public testing::WithParamInterface<bool> {};

TEST_P(ErrandFor, OneWhoWaitsGoesAroundWhatWasBuiltAheadOfTheSerf) {
    constexpr u8 BREAD = 10;
    const bool soldier = GetParam();
    const u8 ware = soldier ? BREAD : STONE;
    const u16 from = Store(4, 5, {{ware, 1}});
    const u16 fed = Add(soldier ? Militia : (u8)L_UNIT_TYPE_BUILDER, 18, 16);
    L_UNIT* f = Unit(fed);
    if (soldier) {
        ASSERT_NE(lpORDERPOOL->CreateFoodOrder(fed), L_ORDER_NONE);
    } else {
        WaitForStone(f);
        // People stand idle all round him: no way free of units comes near him.
        for (u8 d = 0; d < 8; d++) {
            L_CURSOR next;
            next.Construct(lpCURSOR->MaxX + 2, lpCURSOR->MaxY + 2, f->x, f->y);
            ASSERT_TRUE(next.Move(d));
            ASSERT_NE(Add(Worker, next.x, next.y), L_UNIT_NONE);
        }
    }
    const u16 serf = Add(Serf, 6, 10);
    L_UNIT* u = Unit(serf);
    ASSERT_LE(RunUntil([&] { return u->Serf.Ware == ware && u->Command == L_UNIT_COMMAND_WALK; }), 3000u);
    if (soldier) {
        // He marches slowly, so that the serf comes to where the march ends first.
        L_UNIT_DESCRIPTION[Militia].StepPerTick = Step / 4;
        ASSERT_EQ(f->Goto(8, 16, 1, 0), 1u);
        ASSERT_LE(RunUntil([&] { return u->Walk.DestX == 8 && u->Walk.DestY == 16; }), 100u);
        ASSERT_LE(RunUntil([&] { return L_MAP_Distance(u->x, u->y, 8, 16) <= 1 && u->RemainingStep == 0; }), 200u);
        ASSERT_NE(f->x, 8);
        Block(8, 16);
    } else {
        // Three tiles before him, the one he was to step on next in the middle.
        ASSERT_LE(RunUntil([&] { return u->x >= 10 && u->RemainingStep == 0; }), 3000u);
        const u8 d = lpWAYLISTPOOL->GetPtr(u->Walk.Waylist)->GetPreviewDirection(1);
        for (const u8 turn : {7, 0, 1}) {
            L_CURSOR ahead;
            ahead.Construct(lpCURSOR->MaxX + 2, lpCURSOR->MaxY + 2, u->x, u->y);
            ASSERT_TRUE(ahead.Move((u8)((d + turn) % 8)));
            Block(ahead.x, ahead.y);
        }
    }
    ASSERT_LE(RunUntil([&] { return lpORDERPOOL->Used == 0; }), 3000u)
        << "the serf stands at (" << +u->x << ", " << +u->y << ") carrying " << +u->Serf.Ware;
    EXPECT_EQ(+House(from)->GetPtrToStock()->Amount[ware], 0);
    EXPECT_EQ(+u->Serf.Ware, 255);
    if (soldier) {
        EXPECT_EQ(f->FoodCounter, 250);
    } else {
        EXPECT_EQ(+f->Builder.Job, +L_ORDER_NONE);
    }
}

INSTANTIATE_TEST_SUITE_P(StoneOrBread, ErrandFor, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Soldier" : "RoadBuilder"; });


// A soldier marches slowly to a tile that cannot be walked on. The serf with his bread
// goes to meet him on his march, rather than to that tile: there the serf would stand
// beside it, or his way would end beside it with no new way on, the bread in his arms.
TEST_F(Errand, BreadForASoldierSentOntoWhatWasBuiltMeetsHimOnHisMarch) {
    constexpr u8 BREAD = 10;
    const u16 from = Store(4, 5, {{BREAD, 1}});
    const u16 soldier = Add(Militia, 18, 16);
    const L_UNIT* f = Unit(soldier);
    Block(8, 16);
    L_UNIT_DESCRIPTION[Militia].StepPerTick = Step / 4;
    ASSERT_EQ(Unit(soldier)->Goto(8, 16, 0, 0), 1u);
    ASSERT_NE(lpORDERPOOL->CreateFoodOrder(soldier), L_ORDER_NONE);
    Add(Serf, 6, 10);
    // Fed, his food counter is 250, less the drop of the hundredth tick when it falls then.
    ASSERT_LE(RunUntil([&] { return f->FoodCounter > 200; }), 3000u);
    // His march ends beside (8, 16), at x 9.
    EXPECT_GE(f->x, 11) << "fed at (" << +f->x << ", " << +f->y << ")";
    EXPECT_EQ(lpORDERPOOL->Used, 0u);
    EXPECT_EQ(+House(from)->GetPtrToStock()->Amount[BREAD], 0);
}

// A worker's one way east leads through a gap in a wall, where a road builder stands
// waiting for a stone that does not come; so does a serf's way to the store that holds
// the log he is sent for. Held there until he nearly starves, each leaves his walk and
// eats at the inn behind him, rather than starve in the gap; the serf's order waits for
// the next serf.
class HeldInAGap : public Errand, public testing::WithParamInterface<bool> {};

TEST_P(HeldInAGap, OneWhoNearlyStarvesGoesToEat) {
    constexpr u8 LOG = 0, BREAD = 10;
    const bool serf = GetParam();
    L_HOUSE_DESCRIPTION[InnType].Inhabitant = 255;
    const u16 inn = AddHouse(InnType, 4, 6);
    House(inn)->AddResource(BREAD);
    u16 order = L_ORDER_NONE;
    if (serf) {
        const u16 from = Store(18, 6, {{LOG, 1}});
        const u16 to = Store(4, 16, {});
        order = lpORDERPOOL->CreateWareOrder(from, to, LOG);
        ASSERT_NE(order, L_ORDER_NONE);
    }
    for (u8 y = 0; y < Size; y++)
        if (y != 12) Block(12, y);
    WaitForStone(Unit(Add(L_UNIT_TYPE_BUILDER, 12, 12)));
    const u16 walker = Add(serf ? Serf : Worker, 6, 12);
    L_UNIT* u = Unit(walker);
    if (serf) {
        ASSERT_LE(RunUntil([&] { return u->Serf.Order == order && u->Command == L_UNIT_COMMAND_WALK; }, 20), 20u);
    } else {
        ASSERT_EQ(u->Goto(18, 12, 1, 0), 1u);
    }
    u->FoodCounter = 26;
    // His food would last 2,600 ticks.
    ASSERT_LE(RunUntil([&] { return u->FoodCounter > 26 || u->Command == L_UNIT_COMMAND_DIE; }, 1500), 1500u)
        << "he stands at (" << +u->x << ", " << +u->y << ")";
    EXPECT_NE(+u->Command, +L_UNIT_COMMAND_DIE);
    if (serf) {
        EXPECT_EQ(+u->Serf.Order, +L_ORDER_NONE);
        EXPECT_TRUE(lpORDERPOOL->InUse(lpORDERPOOL->GetPtr(order)));
        EXPECT_EQ(+lpORDERPOOL->GetPtr(order)->State, +L_ORDER_STATE_WAITING);
    }
}

INSTANTIATE_TEST_SUITE_P(WorkerOrSerf, HeldInAGap, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Serf" : "Worker"; });

}  // namespace
