#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "core/l_marking_pool.h"
#include "core/x_mapelement.h"
#include "tests/support/display-recorder.h"
#include "tests/support/economy-world.h"

namespace {

constexpr u8 STONE = 1, BOARDS = 2;

class Builders : public EconomyWorld {
protected:
    // A store of stone and boards north-west, a serf and a builder south of it.
    void SetUp() override {
        EconomyWorld::SetUp();
        store = Store(4, 5, {{STONE, 5}, {BOARDS, 5}});
        serf = Add(L_UNIT_TYPE_SERF, 2, 10);
        builder = Add(L_UNIT_TYPE_BUILDER, 10, 14);
    }
    L_UNIT* B() { return Unit(builder); }
    // Runs until the builder is at the job kind with the timer at the value; false when it never is.
    bool RunTo(u8 kind, u8 timer) {
        return RunUntil([&] { return B()->Builder.JobKind == kind && B()->Builder.JobTimer == timer; }) <= 3000;
    }
    u8 Piece(u8 x, u8 y) { return Tile(x, y)->Street & 0x0F; }
    u16 Stock(u8 ware) { return House(store)->GetPtrToStock()->Amount[ware]; }

    u16 store = 0, serf = 0, builder = 0;
};

TEST_F(Builders, ARoadIsLaidInTwoPhasesWithTheStoneASerfBrings) {
    lpMARKINGPOOL->AddMarking(0, 12, 8, L_MAPPOS_MARKING_ROAD, 0);
    ASSERT_TRUE(RunTo(L_UNIT_JOB_ROAD, 24));
    EXPECT_EQ(+B()->x, 12);
    EXPECT_EQ(+B()->y, 8);
    EXPECT_EQ(+B()->Mode, L_UNIT_MODE_BUILD_STREET);
    EXPECT_EQ(lpMARKINGPOOL->Used, 0u);
    const L_ORDER* order = lpORDERPOOL->GetPtr(B()->Builder.Job);
    EXPECT_EQ(order->Kind, L_ORDER_KIND_POSITION);
    EXPECT_EQ(order->Type, STONE);
    EXPECT_EQ(order->Position.X, 12);
    ASSERT_TRUE(RunTo(L_UNIT_JOB_ROAD, 20));
    EXPECT_EQ(Piece(12, 8), 2);
    ASSERT_TRUE(RunTo(L_UNIT_JOB_ROAD, 10));
    EXPECT_EQ(Piece(12, 8), 4);
    // The stone is not there yet: the builder waits with the waiting bubble.
    ASSERT_TRUE(RunTo(L_UNIT_JOB_ROAD, 0));
    Run();
    EXPECT_EQ(+B()->Mind, L_UNIT_MIND_ROAD_WAITING);
    EXPECT_EQ(+B()->Builder.JobKind, L_UNIT_JOB_ROAD);
    ASSERT_TRUE(RunTo(L_UNIT_JOB_ROAD_SECOND, 29));
    EXPECT_EQ(Stock(STONE), 4);
    EXPECT_EQ(lpORDERPOOL->Used, 0u);
    EXPECT_EQ(+Unit(serf)->Command, L_UNIT_COMMAND_IDLE);
    EXPECT_EQ(+B()->Builder.Job, L_UNIT_NONE);
    ASSERT_TRUE(RunTo(L_UNIT_JOB_ROAD_SECOND, 20));
    EXPECT_EQ(Piece(12, 8), 6);
    ASSERT_TRUE(RunTo(L_UNIT_JOB_ROAD_SECOND, 10));
    EXPECT_EQ(Piece(12, 8), 8);
    ASSERT_TRUE(RunTo(L_UNIT_JOB_ROAD_SECOND, 5));
    EXPECT_EQ(Tile(12, 8)->Street & 1, 1);
    EXPECT_EQ(Tile(12, 8)->Owner, 0);
    EXPECT_EQ(RunUntil([&] { return B()->Command == L_UNIT_COMMAND_IDLE; }, 10), 6u);
}

TEST_F(Builders, AFieldTakesItsStagesAndItsBorder) {
    lpMARKINGPOOL->AddMarking(0, 12, 8, L_MAPPOS_MARKING_FIELD, 0);
    ASSERT_TRUE(RunTo(L_UNIT_JOB_FIELD, 60));
    EXPECT_EQ(Piece(12, 8), 2);
    ASSERT_TRUE(RunTo(L_UNIT_JOB_FIELD, 30));
    EXPECT_EQ(Piece(12, 8), 4);
    ASSERT_TRUE(RunTo(L_UNIT_JOB_FIELD, 5));
    EXPECT_EQ(Tile(12, 8)->Border, 0xF1);
    EXPECT_EQ(Tile(12, 8)->Pattern, 62);
    EXPECT_EQ(Tile(12, 8)->Street, 0);
    EXPECT_EQ(RunUntil([&] { return B()->Command == L_UNIT_COMMAND_IDLE; }, 10), 6u);
    EXPECT_EQ(lpORDERPOOL->Used, 0u);
}

TEST_F(Builders, AVineyardIsPlantedAndFencedAroundTheBoardsItNeeds) {
    lpMARKINGPOOL->AddMarking(0, 12, 8, L_MAPPOS_MARKING_VINEYARD, 0);
    ASSERT_TRUE(RunTo(L_UNIT_JOB_VINEYARD, 5));
    EXPECT_EQ(Tile(12, 8)->Pattern, 55);
    EXPECT_EQ(Tile(12, 8)->GetTextureDirection(), 0);
    ASSERT_TRUE(RunTo(L_UNIT_JOB_VINEYARD, 0));
    Run();
    EXPECT_EQ(+B()->Mind, L_UNIT_MIND_VINEYARD_WAITING);
    ASSERT_TRUE(RunTo(L_UNIT_JOB_VINEYARD_SECOND, 5));
    EXPECT_EQ(Stock(BOARDS), 4);
    EXPECT_EQ(Tile(12, 8)->Border, 0xF2);
    EXPECT_EQ(Tile(12, 8)->MapElement, 54);
    EXPECT_EQ(RunUntil([&] { return B()->Command == L_UNIT_COMMAND_IDLE; }, 10), 6u);
}

TEST_F(Builders, AHouseIsLevelledBuiltEveryEleventhTickAndTakesItsInhabitant) {
    // The woodcutter's hut: 2 x 2 with its entrance on (14, 8), boards only; a street from
    // the store's door to its door that comes from the south, away from the builders' places.
    const u8 type = L_HOUSE_TYPE_WOODCUTTER;
    const L_HOUSE_DESCRIPTION_STRUCT& d = L_HOUSE_DESCRIPTION[type];
    Street(4, 4, 6, 12);
    Street(4, 14, 12, 12);
    for (u8 y = 9; y <= 12; y++) lpMAPMODIFY->SetNewStreet(14, y, 0);
    const u16 woodcutter = Add(L_UNIT_TYPE_WOODCUTTER, 20, 18);
    ASSERT_NE(lpMARKINGPOOL->AddMarking(0, 14, 8, L_MAPPOS_MARKING_HOUSE, type), L_MARKING_NONE);
    ASSERT_TRUE(RunTo(L_UNIT_JOB_LEVELLING, 32));
    const u16 site = B()->Builder.Job;
    EXPECT_EQ(+House(site)->Mode, L_HOUSE_MODE_SITE);
    EXPECT_EQ(+House(site)->x, 14);
    EXPECT_EQ(Tile(14, 8)->Border & 0x0F, L_MAPPOS_BORDER_CONSTRUCTION);
    EXPECT_EQ(+B()->Builder.LevelSteps, d.GetMaxAdjusting() - 1);
    // Each levelling position in turn, for the counts max down to 0.
    std::vector<std::pair<u8, u8>> expected, levelled;
    for (s32 n = (s32)d.GetMaxAdjusting(); n >= 0; n--) {
        u8 px = 14, py = 8;
        if (d.GetAdjustingPosition(px, py, (u32)n)) expected.push_back({px, py});
    }
    u8 last = 0;
    while (House(site)->Mode == L_HOUSE_MODE_SITE && GLOBAL_GAME_DATA.Tick < 3000) {
        Run();
        const u8 timer = B()->Builder.JobTimer;
        if (B()->Command == L_UNIT_COMMAND_WORK && timer == 0 && last == 1) levelled.push_back({B()->x, B()->y});
        last = timer;
    }
    EXPECT_EQ(levelled, expected);
    EXPECT_EQ(+House(site)->Mode, L_HOUSE_MODE_CONSTRUCTION);
    EXPECT_EQ(+B()->Command, L_UNIT_COMMAND_IDLE);
    // Construction: one step in eleven ticks of work, at remainder 4, until the house stands.
    u32 steps = 0;
    while (House(site)->Mode == L_HOUSE_MODE_CONSTRUCTION && GLOBAL_GAME_DATA.Tick < 8000) {
        const u16 delay = House(site)->Delay;
        Run();
        if (House(site)->Delay != delay) {
            EXPECT_EQ(B()->StepCounter % 11, 4) << "tick " << GLOBAL_GAME_DATA.Tick;
            steps++;
        }
    }
    EXPECT_GT(steps, 10u);
    EXPECT_EQ(Stock(BOARDS), 5 - d.ConstructionWares[0]);
    ASSERT_TRUE(House(site)->IsFinished());
    EXPECT_EQ(+lpSTATISTIC->Records[0].Houses[type], 1);
    ASSERT_LE(RunUntil([&] { return House(site)->Mode == L_HOUSE_MODE_WORKING; }), 3000u);
    EXPECT_EQ(+Unit(woodcutter)->HomeHouse, site);
    EXPECT_EQ(+House(site)->AtHome, 1);
}

TEST_F(Builders, ARoadMarkingOnAStreetIsUsedUp) {
    // Marked before the street came.
    ASSERT_NE(lpMARKINGPOOL->AddMarking(0, 12, 8, L_MAPPOS_MARKING_ROAD, 0), L_MARKING_NONE);
    lpMAPMODIFY->SetNewStreet(12, 8, 0);
    ASSERT_LE(RunUntil([&] { return lpMARKINGPOOL->Used == 0; }), 3000u);
    EXPECT_EQ(+B()->Command, L_UNIT_COMMAND_IDLE);
    EXPECT_EQ(lpORDERPOOL->Used, 0u);
    Run(100);
    EXPECT_EQ(+B()->Command, L_UNIT_COMMAND_IDLE);
}

TEST_F(Builders, ALevellerWaitsOnlyWhereItsWalkTookItAndReadsThePlanOnlyInside) {
    const u8 type = L_HOUSE_TYPE_WOODCUTTER;
    ASSERT_NE(lpMARKINGPOOL->AddMarking(0, 14, 8, L_MAPPOS_MARKING_HOUSE, type), L_MARKING_NONE);
    ASSERT_TRUE(RunTo(L_UNIT_JOB_LEVELLING, 32));
    // Far from the site, with the next levelling position walled in.
    L_UNIT* u = B();
    const u8 steps = u->Builder.LevelSteps;
    u8 px = 14, py = 8;
    ASSERT_EQ(L_HOUSE_DESCRIPTION[type].GetAdjustingPosition(px, py, steps), 1u);
    u->ReleaseWaylist();
    Tile(u->x, u->y)->Unit = L_UNIT_NONE;
    u->x = 2;
    u->y = 20;
    Tile(2, 20)->Unit = builder;
    u->Command = L_UNIT_COMMAND_WORK;
    u->Builder.JobTimer = 0;
    for (s32 dy = -1; dy <= 1; dy++)
        for (s32 dx = -1; dx <= 1; dx++)
            if (dx || dy) Block((u8)(px + dx), (u8)(py + dy));
    lpUNITPOOL->WorkOnConstructor(builder, u);
    EXPECT_EQ(+u->Builder.JobTimer, 0);
    EXPECT_EQ(+u->Builder.LevelSteps, steps - 1);
    EXPECT_EQ(+u->Command, L_UNIT_COMMAND_WORK);
    // Pushed there, it levels where it stands and leaves the plan alone.
    const u8 element = Tile(2, 20)->MapElement;
    u->Builder.JobTimer = 1;
    lpUNITPOOL->WorkOnConstructor(builder, u);
    EXPECT_EQ(+u->Builder.JobTimer, 0);
    EXPECT_EQ(Tile(2, 20)->MapElement, element);
}

// A road builder waiting for a stone that never comes holds a tile the house builder is
// to level from: he levels from the tile before it, and the house rises.
TEST_F(Builders, AHouseRisesPastARoadBuilderWaitingOnALevellingPlace) {
    const u8 type = L_HOUSE_TYPE_WOODCUTTER;
    for (u16 k = 0; k < 5; k++) ASSERT_TRUE(House(store)->DecrementGoods(STONE));
    // The boards come by a street from the store's door to the hut's, as in the test above.
    Street(4, 4, 6, 12);
    Street(4, 14, 12, 12);
    for (u8 y = 9; y <= 12; y++) lpMAPMODIFY->SetNewStreet(14, y, 0);
    // The levelling place in the north-east corner of the woodcutter's hut at (14, 8).
    ASSERT_NE(lpMARKINGPOOL->AddMarking(0, 16, 6, L_MAPPOS_MARKING_ROAD, 0), L_MARKING_NONE);
    ASSERT_LE(RunUntil([&] { return B()->Mind == L_UNIT_MIND_ROAD_WAITING; }), 3000u);
    const u16 houseBuilder = Add(L_UNIT_TYPE_BUILDER, 10, 14);
    ASSERT_NE(lpMARKINGPOOL->AddMarking(0, 14, 8, L_MAPPOS_MARKING_HOUSE, type), L_MARKING_NONE);
    ASSERT_LE(RunUntil([&] { return Unit(houseBuilder)->Mode == L_UNIT_MODE_BUILD_HOUSE; }), 3000u);
    const u16 site = Unit(houseBuilder)->Builder.Job;
    EXPECT_LE(RunUntil([&] { return House(site)->IsFinished(); }, 6000), 6000u);
    EXPECT_EQ(+B()->x, 16);
    EXPECT_EQ(+B()->y, 6);
    EXPECT_EQ(+B()->Builder.JobKind, L_UNIT_JOB_ROAD);
}

// A road builder waits for a stone that never comes. A woodcutter sent to plant on his tile
// waits before it a while, then goes home: the builder may wait there for good, and the
// woodcutter would stand in the way of all who pass.
TEST_F(Builders, AWoodcutterSentWhereABuilderWaitsForGoodGoesHome) {
    for (u16 k = 0; k < 5; k++) ASSERT_TRUE(House(store)->DecrementGoods(STONE));
    ASSERT_NE(lpMARKINGPOOL->AddMarking(0, 12, 8, L_MAPPOS_MARKING_ROAD, 0), L_MARKING_NONE);
    ASSERT_LE(RunUntil([&] { return B()->Mind == L_UNIT_MIND_ROAD_WAITING; }), 3000u);
    const u16 hut = AddHouse(L_HOUSE_TYPE_WOODCUTTER, 20, 16);
    const u16 n = Add(L_UNIT_TYPE_WOODCUTTER, 16, 8);
    L_UNIT* u = Unit(n);
    u->HomeHouse = hut;
    u->Mode = L_UNIT_MODE_OUTDOOR_JOB;
    u->CarryAnimation = 9;
    House(hut)->TargetX = 12;
    House(hut)->TargetY = 8;
    ASSERT_TRUE(u->Goto(12, 8, 0, 0));
    const auto sentThere = [&] { return u->Command == L_UNIT_COMMAND_WALK && u->Walk.DestX == 12 && u->Walk.DestY == 8; };
    Run(400);
    EXPECT_TRUE(sentThere());
    EXPECT_LE(RunUntil([&] { return !sentThere(); }, 400), 400u);
    u8 dx, dy;
    House(hut)->GetAbsDoorPosition(dx, dy);
    EXPECT_EQ(+u->Walk.DestX, +dx);
    EXPECT_EQ(+u->Walk.DestY, +dy);
    EXPECT_EQ(+B()->Mind, L_UNIT_MIND_ROAD_WAITING);
}

// Two road builders wait one behind the other in a lane one tile wide, whose ends no step
// askew enters, each for the stone a serf brings him from the far end. Each serf stands
// before the other's builder, on the only tile from which the other's serf could step up to
// his own: no way free of units ends on either builder's tile. Each goes around the lane to
// a tile beside his builder and hands the stone over from there, and both roads are laid.
TEST_F(Builders, StonesForBuildersInALaneAreHandedOverFromBesideThem) {
    for (u16 k = 0; k < 5; k++) ASSERT_TRUE(House(store)->DecrementGoods(STONE));
    const u16 second = Add(L_UNIT_TYPE_BUILDER, 16, 14);
    ASSERT_NE(lpMARKINGPOOL->AddMarking(0, 12, 8, L_MAPPOS_MARKING_ROAD, 0), L_MARKING_NONE);
    ASSERT_NE(lpMARKINGPOOL->AddMarking(0, 12, 9, L_MAPPOS_MARKING_ROAD, 0), L_MARKING_NONE);
    const auto waiting = [&](u16 b) { return Unit(b)->Mind == L_UNIT_MIND_ROAD_WAITING; };
    ASSERT_LE(RunUntil([&] { return waiting(builder) && waiting(second); }), 3000u);
    for (const u8 y : {8, 9}) {
        Block(11, y);
        Block(13, y);
    }
    for (const auto& [x, y] : {std::pair<u8, u8>{11, 7}, {13, 7}, {11, 10}, {13, 10}}) Tile(x, y)->BuildFlags = L_MAPPOS_BUILD_WALKABLE;
    const u16 north = B()->y == 8 ? builder : second, south = north == builder ? second : builder;
    ASSERT_EQ(+Unit(north)->x, 12);
    ASSERT_EQ(+Unit(south)->y, 9);
    const auto bring = [&](u8 x, u8 y, u16 to) {
        L_UNIT* s = Unit(Add(L_UNIT_TYPE_SERF, x, y));
        s->Serf.Ware = STONE;
        s->Serf.Order = Unit(to)->Builder.Job;
        EXPECT_TRUE(s->TryToSendToOrderer());
        return s;
    };
    const L_UNIT* toNorth = bring(12, 10, north);
    const L_UNIT* toSouth = bring(12, 7, south);
    const auto laid = [&](u8 y) { return (Tile(12, y)->Street & 1) != 0; };
    EXPECT_LE(RunUntil([&] { return laid(8) && laid(9); }, 3000), 3000u)
        << "serfs at (" << +toNorth->x << ", " << +toNorth->y << ") and (" << +toSouth->x << ", " << +toSouth->y << ")";
    EXPECT_EQ(+toNorth->Serf.Ware, 255);
    EXPECT_EQ(+toSouth->Serf.Ware, 255);
    EXPECT_EQ(lpORDERPOOL->Used, 0u);
}

// A leveller sent off his site before it is levelled, his walk there given up, takes the
// site with him, as when he dies: nobody else would ever level it, and a computer lord's
// one job would wait on it for good. A site he has levelled stays for its builders.
TEST_F(Builders, ALevellerWhoStopsTakesHisSiteWithHim) {
    for (bool levelled : {false, true}) {
        SCOPED_TRACE(levelled ? "levelled" : "being levelled");
        const u8 type = L_HOUSE_TYPE_WOODCUTTER;
        const u8 x = levelled ? 14 : 18;
        ASSERT_NE(lpMARKINGPOOL->AddMarking(0, x, 8, L_MAPPOS_MARKING_HOUSE, type), L_MARKING_NONE);
        ASSERT_TRUE(RunTo(L_UNIT_JOB_LEVELLING, 32));
        const u16 site = B()->Builder.Job;
        if (levelled) {
            ASSERT_LE(RunUntil([&] { return House(site)->Mode != L_HOUSE_MODE_SITE; }), 3000u);
        } else {
            B()->ResetToNothing();
        }
        Run();
        EXPECT_EQ(lpHOUSEPOOL->InUse((void*)House(site)), levelled);
        EXPECT_EQ(Tile(x, 8)->Border & 0x0F, levelled ? L_MAPPOS_BORDER_CONSTRUCTION : L_MAPPOS_BORDER_NONE);
    }
}

// Outdoor workers at the places their houses chose for them.
class OutdoorWork : public EconomyWorld {
protected:
    static constexpr u8 TREE = 150, FALL = 151, STUMP = 140;

    void SetUp() override {
        EconomyWorld::SetUp();
        X_MAPELEMENT_STRUCT& tree = X_MAPELEMENTS[TREE];
        tree.IsTree = tree.Fellable = tree.Blocking = 1;
        tree.Animation.Sprite[0] = 1;
        X_MAPELEMENT_STRUCT& fall = X_MAPELEMENTS[FALL];
        fall.IsTree = 1;
        fall.FelledElement = STUMP;
        fall.Animation.FrameCount = 6;
        fall.Animation.Sprite[0] = 2;
        X_MAPELEMENTS[STUMP].Animation.Sprite[0] = 3;
    }

    // A worker of the house type's inhabitant standing at (x, y), sent there by its house
    // for a job shown by the carry animation, facing its work direction.
    u16 Worker(u8 houseType, u8 x, u8 y, u8 carry, u8 direction) {
        const u16 home = AddHouse(houseType, (u8)(2 + 4 * Homes++), 3);
        const u16 n = Add(L_HOUSE_DESCRIPTION[houseType].Inhabitant, x, y);
        L_UNIT* u = Unit(n);
        u->HomeHouse = home;
        u->Mode = L_UNIT_MODE_OUTDOOR_JOB;
        u->CarryAnimation = carry;
        u->Outdoor.Direction = direction;
        u->Outdoor.Product = 0;
        if (direction != 255) u->Direction = direction;
        House(home)->TargetX = x;
        House(home)->TargetY = y;
        return n;
    }
    void Arrive(u16 n) { lpUNITPOOL->FinishOutdoorJob(n, Unit(n)); }
    // Ticks until the job is done and the worker walks home; the ticks run.
    u32 UntilHomeward(u16 n, u32 limit = 400) {
        return RunUntil([&] { return Unit(n)->Command != L_UNIT_COMMAND_WORK; }, limit);
    }

    u32 Homes = 0;
};

TEST_F(OutdoorWork, ATreeFallsWhenTheTickMeetsItsAnimationAndLeavesItsStump) {
    Tile(12, 12)->MapElement = TREE;
    Tile(12, 12)->SetMapElementRandom(2);
    const u16 n = Worker(L_HOUSE_TYPE_WOODCUTTER, 12, 12, 10, 7);  // the tree on his own tile
    Arrive(n);
    L_UNIT* u = Unit(n);
    ASSERT_EQ(+u->Command, L_UNIT_COMMAND_WORK);
    EXPECT_EQ(+u->Outdoor.Timer, 160);
    EXPECT_EQ(+u->WorkAnimation, 1);
    ASSERT_LE(RunUntil([&] { return u->Outdoor.Timer == 14; }), 200u);
    const u32 sounds = DisplayRecord.SoundsPlayed;
    const u32 fallen = RunUntil([&] { return Tile(12, 12)->MapElement == FALL; }, 10);
    ASSERT_LE(fallen, 6u);
    EXPECT_EQ(((GLOBAL_GAME_DATA.Tick & 0xFFFF) + 2) % 6, 0u);
    EXPECT_EQ(+u->Outdoor.Timer, 13);
    EXPECT_EQ(DisplayRecord.SoundsPlayed, sounds + 1);
    EXPECT_EQ(UntilHomeward(n), 14u);
    EXPECT_EQ(Tile(12, 12)->MapElement, STUMP);
    EXPECT_EQ(+u->Outdoor.Product, 1u);
    EXPECT_EQ(+u->CarryAnimation, 11);
    EXPECT_EQ(+u->WorkAnimation, 255);
    EXPECT_EQ(+u->Command, L_UNIT_COMMAND_WALK);
    // A falling tree without frames falls at once.
    X_MAPELEMENTS[FALL].Animation.FrameCount = 0;
    Tile(12, 14)->MapElement = TREE;
    const u16 other = Worker(L_HOUSE_TYPE_WOODCUTTER, 12, 14, 10, 7);
    Arrive(other);
    Unit(other)->Outdoor.Timer = 14;
    Run();
    EXPECT_EQ(Tile(12, 14)->MapElement, FALL);
}

TEST_F(OutdoorWork, TwoWoodcuttersAtOneTreeBothGoHome) {
    Tile(12, 12)->MapElement = TREE;
    const u16 a = Worker(L_HOUSE_TYPE_WOODCUTTER, 12, 12, 10, 7);
    const u16 b = Worker(L_HOUSE_TYPE_WOODCUTTER, 11, 12, 10, 1);  // west of it, a step east reaches it
    Arrive(a);
    Arrive(b);
    ASSERT_EQ(+Unit(b)->Command, L_UNIT_COMMAND_WORK);
    // The first fells the tree; the second finds it falling and leaves without a log.
    EXPECT_LE(UntilHomeward(b), 200u);
    EXPECT_EQ(+Unit(b)->Outdoor.Product, 0u);
    EXPECT_LE(UntilHomeward(a), 200u);
    EXPECT_EQ(+Unit(a)->Outdoor.Product, 1u);
    EXPECT_EQ(Tile(12, 12)->MapElement, STUMP);
}

TEST_F(OutdoorWork, PlantingGivesATreeOfTheGroundsKindOutsideHousePlans) {
    const u16 n = Worker(L_HOUSE_TYPE_WOODCUTTER, 12, 12, 9, 0);
    Arrive(n);
    EXPECT_EQ(+Unit(n)->Outdoor.Timer, 90);
    UntilHomeward(n);
    const u8 planted = Tile(12, 12)->MapElement;
    const u8 normal[] = {88, 92, 97, 102, 107, 112, 116};
    EXPECT_NE(std::find(std::begin(normal), std::end(normal), planted), std::end(normal)) << (int)planted;
    EXPECT_EQ(+Unit(n)->Outdoor.Product, 0u);
    EXPECT_EQ(+Unit(n)->CarryAnimation, 8);
    // Not where the player has planned a house.
    ASSERT_NE(lpMARKINGPOOL->AddMarking(0, 16, 16, L_MAPPOS_MARKING_HOUSE, WorkshopType), L_MARKING_NONE);
    const u16 m = Worker(L_HOUSE_TYPE_WOODCUTTER, 16, 16, 9, 0);
    Arrive(m);
    UntilHomeward(m);
    EXPECT_EQ(Tile(16, 16)->MapElement, X_MAPELEMENT_NONE);
}

TEST_F(OutdoorWork, FieldWorkersHarvestSowAndPick) {
    constexpr u8 FIELD = L_HOUSE_TYPE_FIELD, VINEYARD = L_HOUSE_TYPE_VINEYARD;
    const struct {
        const char* what;
        u8 house, border, element, pattern;
        u8 pattern2, element2;  // at work timer 2
        u8 carry;
        u32 product;
    } cases[] = {
        {"ripe grain", FIELD, L_MAPPOS_BORDER_FIELD, 59, 60, 63, X_MAPELEMENT_NONE, 10, 1},
        {"ploughed ground", FIELD, L_MAPPOS_BORDER_FIELD, X_MAPELEMENT_NONE, 62, 61, X_MAPELEMENT_NONE, 255, 0},
        {"ripe vines", VINEYARD, L_MAPPOS_BORDER_VINEYARD, 57, 55, 55, 54, 12, 1},
    };
    u8 x = 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        L_MAPPOS* t = Tile(x, 14);
        t->SetBorderType(c.border);
        t->MapElement = c.element;
        t->Pattern = c.pattern;
        const u16 n = Worker(c.house, x, 14, 255, 255);
        Arrive(n);
        ASSERT_EQ(+Unit(n)->Command, L_UNIT_COMMAND_WORK);
        EXPECT_EQ(+Unit(n)->Outdoor.Timer, 100);
        ASSERT_LE(RunUntil([&] { return Unit(n)->Outdoor.Timer == 2; }), 200u);
        EXPECT_EQ(t->Pattern, c.pattern2);
        EXPECT_EQ(t->MapElement, c.element2);
        UntilHomeward(n);
        EXPECT_EQ(+Unit(n)->CarryAnimation, c.carry);
        EXPECT_EQ(+Unit(n)->Outdoor.Product, c.product);
        x += 4;
    }
    // Sown ground has nothing to do yet: home without work.
    Tile(x, 14)->SetBorderType(L_MAPPOS_BORDER_FIELD);
    Tile(x, 14)->Pattern = 61;
    const u16 n = Worker(FIELD, x, 14, 255, 255);
    Arrive(n);
    EXPECT_EQ(+Unit(n)->Command, L_UNIT_COMMAND_WALK);
}

TEST_F(OutdoorWork, StoneIsGoneAfterFiveQuarryings) {
    Tile(12, 11)->Pattern = 128 + 4;
    const u16 n = Worker(L_HOUSE_TYPE_QUARRY, 12, 12, 255, 0);
    for (u32 k = 0; k < 5; k++) {
        Arrive(n);
        ASSERT_EQ(+Unit(n)->Command, L_UNIT_COMMAND_WORK) << k;
        EXPECT_EQ(+Unit(n)->Outdoor.Timer, 80);
        UntilHomeward(n);
        EXPECT_EQ(+Unit(n)->Outdoor.Product, 1u);
        EXPECT_EQ(+Unit(n)->CarryAnimation, 9);
        // Back at the stone before the first step home.
        Unit(n)->ReleaseWaylist();
    }
    EXPECT_EQ(Tile(12, 11)->Pattern, 0);
    Arrive(n);
    EXPECT_EQ(+Unit(n)->Command, L_UNIT_COMMAND_WALK);
}

}  // namespace
