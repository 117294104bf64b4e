#include "core/l_house.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/bob_resource.h"
#include "core/gfx_bob.h"
#include "core/global_game_data.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_unit_pool.h"
#include "core/l_waylist_pool.h"
#include "framework/zephra-app.h"
#include "framework/zephra-file.h"
#include "tests/support/abort-expect.h"
#include "tests/support/display-recorder.h"
#include "tests/support/economy-pools.h"
#include "tests/support/map-world.h"
#include "tests/support/message-list.h"
#include "tests/support/sample-data.h"
#include "tests/support/scratch-dir.h"


namespace {

constexpr u8 BAKERY = 7;  // flour -> bread, 2 boards and 1 stone, 6 steps per stage
constexpr u8 SAWMILL = 0;
constexpr u8 COALMINE = 3;
constexpr u8 STOREHOUSE = 11;
constexpr u8 QUARRY = 14;
constexpr u8 WOODWORKSHOP = 19;  // takes boards
constexpr u8 WEAPONSMITH = 2;

// A 64 x 64 meadow with a street on every tile, the way lists, the house pool, the
// sample descriptions and, for the bakery, small sprites: a finished house, a stage-0
// base and two step masks.
class HouseWorld : public testing::Test {
protected:
    MapWorld world{64, 64};
    EconomyPools economy;
    L_MAP& map = world.Map;
    L_WAYLIST_POOL ways;
    L_HOUSE_POOL pool;
    BOB_RESOURCE houseSprites;
    MessageList messages;

    void SetUp() override {
        int* f = ZephraFile::FileOpen((SampleDataRoot() + "/data/defines/houses.dat").c_str(), ZEPFILE_READ);
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(L_HOUSE_DESCRIPTION_LOAD(f), 1u);
        ZephraFile::FileClose(f);
        for (u32 i = 0; i < 64 * 64; i++) map.Tiles[i].SetStreet(1, 0);
        world.UpdateFlags();
        ways.Construct(L_WAYLIST_POOL::GameCapacity);
        lpWAYLISTPOOL = &ways;
        pool.Construct(L_HOUSE_POOL::GameCapacity);
        lpHOUSEPOOL = &pool;
        memset((void*)&GLOBAL_GAME_DATA, 0, sizeof(GLOBAL_GAME_DATA));
        memset(GLOBAL_GAME_DATA.Player[0].WareDistribution, 5, sizeof(GLOBAL_GAME_DATA.Player[0].WareDistribution));
        ZephraApp::Randomize(666);
        // Bakery sprites: finished 4 x 2 with its hot spot at (2, 1); the base and
        // masks share it. Mask 0 uncovers one column per step.
        const u8 finished[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        const u8 base[8] = {11, 12, 13, 14, 15, 16, 17, 18};
        const u8 mask0[8] = {1, 2, 3, 4, 1, 2, 3, 4};
        const u8 mask1[8] = {5, 5, 5, 5, 1, 1, 1, 1};
        const u8* pixels[4] = {finished, base, mask0, mask1};
        houseSprites.Construct(120);
        for (u32 k = 0; k < 4; k++) {
            GFX_BOB b;
            b.Construct(4, 2, pixels[k]);
            b.HotX = 2;
            b.HotY = 1;
            houseSprites.AddBob(4 * BAKERY + k, &b);
            b.Destruct();
        }
        DISPLAY_RECORDER::Reset();
        DisplayRecord.HouseSprites = &houseSprites;
    }

    void TearDown() override {
        pool.Destruct();
        lpHOUSEPOOL = nullptr;
        lpWAYLISTPOOL = nullptr;
        houseSprites.Destruct();
        DISPLAY_RECORDER::Reset();
        L_HOUSE_DESCRIPTION_RESET();
        memset((void*)&GLOBAL_GAME_DATA, 0, sizeof(GLOBAL_GAME_DATA));
    }

    // A builder at work: works while the house lets him; 1 once the house is finished.
    u32 BuildWhileAllowed(L_HOUSE* h) {
        for (u32 i = 0; i < 1000 && h->CheckConstructing(); i++)
            if (!h->WorkOnConstruction()) return 1;
        return 0;
    }

    const L_STATISTIC_STRUCT& Statistic() const { return lpSTATISTIC->Records[0]; }
    // The one order in use of the kind; null when there is none or more than one.
    const L_ORDER* OnlyOrder(u8 kind) {
        return economy.OrdersOfKind(kind) == 1 ? lpORDERPOOL->GetPtr(FirstOrder(kind)) : nullptr;
    }
    static u16 FirstOrder(u8 kind) {
        for (u32 i = 0; i < lpORDERPOOL->Capacity; i++)
            if (lpORDERPOOL->GetPtr((u16)i)->Kind == kind) return (u16)i;
        return 0xFFFF;
    }
    u8 Border(u8 x, u8 y) { return map.GetMapPos(x, y)->Border & 0x0F; }

    // A unit of the given type living in house h, at home; its index.
    u16 MoveIn(L_HOUSE* h, u8 type, u8 food = 150) {
        u16 n = world.Units.AddUnit(type, h->Owner, h->x, h->y);
        EXPECT_NE(n, L_UNIT_NONE);
        world.Units.GetPtr(n)->HomeHouse = h->Index;
        world.Units.GetPtr(n)->FoodCounter = food;
        world.Units.AddUnitToStayInHouse(h->Index, n);
        return n;
    }
    L_UNIT* Unit(u16 n) { return world.Units.GetPtr(n); }

    u32 CyclesUntil(const std::function<bool()>& done, u32 limit = 200) {
        for (u32 n = 1; n <= limit; n++) {
            pool.WorkOnAllHouses();
            if (done()) return n;
        }
        return 0;
    }
};

TEST_F(HouseWorld, ASiteIsRaisedStageByStageFromDeliveredWares) {
    u16 n = pool.AddHouse(20, 20, BAKERY, 0);
    ASSERT_NE(n, L_HOUSE_NONE);
    L_HOUSE* h = pool.GetPtr(n);
    EXPECT_EQ(+h->Mode, L_HOUSE_MODE_SITE);
    EXPECT_EQ(+map.GetMapPos(20, 20)->House, n);
    EXPECT_EQ(+Statistic().TotalConstructions, 1u);
    // The builder who levelled the site marked it as a construction site.
    lpMAPMODIFY->SetConstructionBorder(BAKERY, 0, 20, 20, 1);
    EXPECT_EQ(Border(21, 19), L_MAPPOS_BORDER_CONSTRUCTION);

    h->StartConstruction();
    EXPECT_EQ(+h->Mode, L_HOUSE_MODE_CONSTRUCTION);
    EXPECT_EQ(map.GetMapPos(20, 20)->IsBuilding(), 1u);
    EXPECT_EQ(map.GetMapPos(21, 19)->IsBuilding(), 1u);
    EXPECT_EQ(map.GetMapPos(22, 20)->IsBuilding(), 0u);
    GFX_BOB* picture = pool.GetPicture(n);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width, 4);
    EXPECT_EQ(picture->HotX, 2);
    EXPECT_EQ(std::vector<u8>(picture->Pixels, picture->Pixels + 8), std::vector<u8>(8, 0));

    // Nothing delivered: the builder waits.
    EXPECT_EQ(h->CheckConstructing(), 0u);
    // One board of two allows the first half of stage 0's six steps.
    EXPECT_EQ(h->AddResource(2), 1u);
    EXPECT_EQ(h->AddResource(9), 0u);
    EXPECT_EQ(BuildWhileAllowed(h), 0u);
    EXPECT_EQ(+h->Step, 3);
    EXPECT_EQ(+h->BuiltIn[0], 1);
    EXPECT_EQ(+h->HitPoints, 50);
    EXPECT_EQ(std::vector<u8>(picture->Pixels, picture->Pixels + 8), (std::vector<u8>{11, 12, 0, 0, 15, 16, 0, 0}));
    // The second board ends stage 0; without a stone the builder waits again.
    h->AddResource(2);
    EXPECT_EQ(BuildWhileAllowed(h), 0u);
    EXPECT_EQ(+h->Stage, 1);
    EXPECT_EQ(+h->HitPoints, 100);
    EXPECT_EQ(Border(21, 19), L_MAPPOS_BORDER_NONE);
    EXPECT_EQ(std::vector<u8>(picture->Pixels, picture->Pixels + 8),
              (std::vector<u8>{11, 12, 13, 14, 15, 16, 17, 18}));
    // The stone finishes the house, which asks for its inhabitant.
    h->AddResource(1);
    EXPECT_EQ(BuildWhileAllowed(h), 1u);
    EXPECT_EQ(+h->Mode, L_HOUSE_MODE_WAITING);
    EXPECT_EQ(+h->HitPoints, 150);
    EXPECT_EQ(pool.GetPicture(n), nullptr);
    EXPECT_EQ(+h->Timer, +L_HOUSE_DESCRIPTION[BAKERY].PauseTime);
    const L_ORDER* job = OnlyOrder(L_ORDER_KIND_JOB);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->Type, +L_HOUSE_DESCRIPTION[BAKERY].Inhabitant);
    EXPECT_EQ(+job->Target, n);
    EXPECT_EQ(+Statistic().TotalConstructions, 0u);
    EXPECT_EQ(+Statistic().TotalHouses, 1u);
    EXPECT_EQ(+GLOBAL_GAME_DATA.ResultCounter[4], 1);
}

// The footprint of a begun house is no way for walkers, not even where the site's
// ground was left walkable: a serf at the door cannot step through the entrance.
TEST_F(HouseWorld, ABegunHouseClosesItsFootprintToWalkers) {
    L_HOUSE* h = pool.GetPtr(pool.AddHouse(20, 20, BAKERY, 0));
    ASSERT_TRUE(map.GetMapPos(20, 20)->BuildFlags & L_MAPPOS_BUILD_WALKABLE);
    h->StartConstruction();
    for (s32 r = 0; r < 10; r++) {
        for (s32 c = 0; c < 10; c++) {
            if (h->Desc().Plan[r][c] & L_HOUSE_PLAN_FOOTPRINT) {
                EXPECT_EQ(+map.GetMapPos(15 + c, 15 + r)->BuildFlags, 0) << 15 + c << ", " << 15 + r;
            }
        }
    }
    u8 dx, dy;
    h->GetAbsDoorPosition(dx, dy);
    const u16 serf = world.Units.AddUnit(L_UNIT_TYPE_SERF, 0, dx, dy);
    ASSERT_NE(serf, L_UNIT_NONE);
    EXPECT_EQ(world.Units.MoveUnitToDir(serf, 0), 0u);
    EXPECT_EQ(+map.GetMapPos(20, 20)->Unit, L_UNIT_NONE);
}

TEST_F(HouseWorld, StagesWithoutWaresOrStepsComplete) {
    L_HOUSE_DESCRIPTION[BAKERY].ConstructionWares[1] = 0;
    L_HOUSE_DESCRIPTION[BAKERY].ConstructionSteps[0] = 0;
    L_HOUSE* h = pool.GetPtr(pool.AddHouse(20, 20, BAKERY, 0));
    h->StartConstruction();
    // A stage of no steps is built at once with its wares; a stage of no wares allows every step.
    EXPECT_EQ(h->CheckConstructing(), 0u);
    EXPECT_EQ(+h->Stage, 1);
    EXPECT_EQ(+h->BuiltIn[0], 2);
    EXPECT_EQ(+h->HitPoints, 50);
    EXPECT_EQ(BuildWhileAllowed(h), 1u);
    EXPECT_EQ(+h->BuiltIn[1], 0);
    EXPECT_EQ(+h->HitPoints, 50);
}

TEST_F(HouseWorld, DamageAndRepair) {
    u16 n = pool.AddFinishedHouse(20, 20, BAKERY, 0);
    ASSERT_NE(n, L_HOUSE_NONE);
    L_HOUSE* h = pool.GetPtr(n);
    const u16 max = L_HOUSE_DESCRIPTION[BAKERY].MaxHitPoints;
    ASSERT_EQ(+h->HitPoints, max);
    struct Case {
        u16 hp, max;
        u8 picture;
    };
    for (const Case& c : {Case{1, 100, 7}, Case{100, 100, 0}, Case{99, 100, 1}, Case{50, 100, 4}, Case{300, 100, 0},
                          Case{10, 0, 0}}) {
        L_HOUSE_DESCRIPTION[BAKERY].MaxHitPoints = c.max;
        h->HitPoints = c.hp;
        h->UpdateDamagePicture();
        EXPECT_EQ(+h->DamagePicture, c.picture) << c.hp << "/" << c.max;
    }
    L_HOUSE_DESCRIPTION[BAKERY].MaxHitPoints = max;
    h->HitPoints = max;
    EXPECT_EQ(h->DecrementHitPoints(max - 1), 1u);
    EXPECT_EQ(+h->DamagePicture, 7);
    EXPECT_EQ(h->DecrementHitPoints(1), 0u);  // the caller destroys the house
    EXPECT_EQ(+h->HitPoints, 1);
    // Repair: 5 per work call up to the maximum, only with the flag.
    EXPECT_EQ(h->CheckConstructing(), 0u);
    h->ToggleRepairFlag();
    u32 calls = 0;
    while (h->CheckConstructing() && h->WorkOnConstruction()) calls++;
    EXPECT_EQ(calls, (max - 1 + 4) / 5u);
    EXPECT_EQ(+h->HitPoints, max);
    EXPECT_EQ(+h->DamagePicture, 0);
    EXPECT_EQ(pool.SearchForHouseInConstruction(0, 0, 0), L_HOUSE_NONE);
}

TEST_F(HouseWorld, DestructionReturnsTheTiles) {
    u16 n = pool.AddFinishedHouse(20, 20, BAKERY, 0);
    ASSERT_NE(n, L_HOUSE_NONE);
    EXPECT_EQ(map.GetMapPos(21, 19)->IsBuilding(), 1u);
    EXPECT_EQ(+map.GetMapPos(21, 19)->Owner, 0);
    // A crossing on the entrance tile, among the streets all around.
    EXPECT_EQ(map.GetMapPos(20, 20)->Street & 0x0F, 7);
    EXPECT_EQ(economy.OrdersOfKind(L_ORDER_KIND_JOB), 1u);
    pool.DestroyHouse(n);
    EXPECT_EQ(pool.Used, 0u);
    for (u32 y = 19; y <= 20; y++)
        for (u32 x = 20; x <= 21; x++) {
            EXPECT_EQ(map.GetMapPos(x, y)->IsBuilding(), 0u);
            EXPECT_EQ(+map.GetMapPos(x, y)->Owner, L_MAPPOS_NO_PLAYER);
        }
    EXPECT_EQ(+map.GetMapPos(20, 20)->House, L_MAPPOS_NO_OBJECT);
    // Rubble: the footprint's street bytes hold the rubble pieces 4 and 6.
    for (u32 y = 19; y <= 20; y++)
        for (u32 x = 20; x <= 21; x++) EXPECT_EQ(map.GetMapPos(x, y)->Street & 0x0D, 4) << x << ", " << y;
    EXPECT_EQ(economy.OrdersOfKind(L_ORDER_KIND_JOB), 0u);
    EXPECT_EQ(+Statistic().TotalHouses, 0u);
    // A construction is torn down with its picture and border.
    L_HOUSE* site = pool.GetPtr(pool.AddHouse(30, 30, BAKERY, 0));
    lpMAPMODIFY->SetConstructionBorder(BAKERY, 0, 30, 30, 1);
    site->StartConstruction();
    pool.DestroyHouse(site->Index);
    EXPECT_EQ(pool.GetPicture(n), nullptr);
    EXPECT_EQ(Border(31, 29), L_MAPPOS_BORDER_NONE);
    EXPECT_EQ(+Statistic().TotalConstructions, 0u);
    // A free slot is left alone.
    const u16 other = pool.AddFinishedHouse(40, 40, BAKERY, 0);
    pool.DestroyHouse((u16)(other + 1));
    EXPECT_EQ(economy.OrdersOfKind(L_ORDER_KIND_JOB), 1u);
    EXPECT_EQ(+OnlyOrder(L_ORDER_KIND_JOB)->Target, other);
}

TEST_F(HouseWorld, FinishedHousesNeedTheirFootprintOnTheMapAndFree) {
    EXPECT_NE(pool.AddFinishedHouse(0, 20, BAKERY, 0), L_HOUSE_NONE);  // columns 0 and 1, rows 19 and 20
    EXPECT_EQ(pool.Used, 1u);
    EXPECT_EQ(pool.AddFinishedHouse(63, 20, BAKERY, 0), L_HOUSE_NONE);  // the last column is no house ground
    EXPECT_EQ(pool.AddFinishedHouse(20, 0, BAKERY, 0), L_HOUSE_NONE);   // row -1
    map.GetMapPos(41, 39)->Unit = 7;
    EXPECT_EQ(pool.AddFinishedHouse(40, 40, BAKERY, 0), L_HOUSE_NONE);
    EXPECT_EQ(pool.Used, 1u);
}

TEST_F(HouseWorld, ASiteInAFreedSlotStartsCleanAndAnUnknownTypeIsRefused) {
    // A bakery that held three loaves leaves its slot; the site that takes the slot
    // carries none of its bytes, and the pool that holds it saves and loads.
    L_HOUSE* bakery = pool.GetPtr(pool.AddFinishedHouse(20, 20, BAKERY, 0));
    bakery->OutputStock[0] = 3;
    bakery->ItemsOrdered[2] = 9;
    const u16 slot = bakery->Index;
    pool.DestroyHouse(slot);
    ASSERT_EQ(pool.AddHouse(30, 30, SAWMILL, 1), slot);
    L_HOUSE expected;
    std::memset((void*)&expected, 0, sizeof expected);
    expected.Type = SAWMILL;
    expected.Owner = 1;
    expected.x = expected.y = 30;
    expected.Index = slot;
    EXPECT_EQ(std::memcmp(pool.GetPtr(slot), &expected, sizeof expected), 0);
    ScratchDir dir;
    int* f = ZephraFile::FileOpen("houses.sav", ZEPFILE_WRITE);
    ASSERT_EQ(pool.WriteToFile(f), 1u);
    ZephraFile::FileClose(f);
    L_HOUSE_POOL loaded;
    f = ZephraFile::FileOpen("houses.sav", ZEPFILE_READ);
    EXPECT_EQ(loaded.Load(f), 1u);
    ZephraFile::FileClose(f);

    EXPECT_EQ(pool.AddHouse(40, 40, L_HOUSE_TYPE_COUNT, 0), L_HOUSE_NONE);
    EXPECT_EQ(pool.AddFinishedHouse(40, 40, 255, 0), L_HOUSE_NONE);
    EXPECT_EQ(pool.Used, 1u);
    EXPECT_EQ(+Statistic().TotalConstructions, 0u);
}

TEST_F(HouseWorld, MessagesWithoutTheirTextAreNotPosted) {
    L_HOUSE* mine = pool.GetPtr(pool.AddFinishedHouse(20, 20, COALMINE, 0));
    messages.TextsMissing(true);
    mine->CreateNoResourceMessage();
    mine->CreateNoInhabitentMessage();
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_EQ(DisplayRecord.SoundsPlayed, 0u);
    messages.TextsMissing(false);
    mine->CreateNoInhabitentMessage();
    EXPECT_EQ(messages.Count(), 1u);
}

TEST_F(HouseWorld, ExportsEndWithinACycleAtTheWaresTheHouseHolds) {
    L_HOUSE* h = pool.GetPtr(pool.AddFinishedHouse(20, 20, SAWMILL, 0));
    h->Mode = L_HOUSE_MODE_WORKING;
    h->OutputStock[0] = 2;
    // Five tiles wait for boards: the sawmill takes on two of them, as many as it holds.
    for (u8 k = 0; k < 5; k++) lpORDERPOOL->CreatePositionOrder((u8)(30 + k), 30, 0, 2);
    auto supplied = [&] {
        u32 n = 0;
        for (u32 i = 0; i < lpORDERPOOL->Capacity; i++) {
            const L_ORDER* o = lpORDERPOOL->GetPtr((u16)i);
            if (o->Kind == L_ORDER_KIND_POSITION && o->Source == h->Index && o->State == L_ORDER_STATE_WAITING) n++;
        }
        return n;
    };
    pool.WorkOnAllHouses();
    EXPECT_EQ(supplied(), 2u);
    EXPECT_EQ(+h->OutputPromised[0], 2);
    h->Mode = L_HOUSE_MODE_PRODUCING;
    pool.WorkOnAllHouses();
    EXPECT_EQ(supplied(), 2u);
}

TEST_F(HouseWorld, AHouseWithItsInhabitantAndInputsProduces) {
    const L_HOUSE_DESCRIPTION_STRUCT& d = L_HOUSE_DESCRIPTION[BAKERY];
    L_HOUSE* h = pool.GetPtr(pool.AddFinishedHouse(20, 20, BAKERY, 0));
    L_HOUSE* inn = pool.GetPtr(pool.AddFinishedHouse(30, 20, 27, 0));
    ASSERT_EQ(+h->Mode, L_HOUSE_MODE_WAITING);
    u16 worker = MoveIn(h, d.Inhabitant);
    pool.WorkOnAllHouses();
    EXPECT_EQ(+h->Mode, L_HOUSE_MODE_WORKING);
    // No flour: the production test fails and the house pauses.
    pool.WorkOnAllHouses();
    EXPECT_EQ(+h->Timer, +d.PauseTime);
    EXPECT_EQ(h->AddResource(d.InputWare[0]), 1u);
    u32 cycles = CyclesUntil([&] { return h->OutputStock[0] == d.OutputAmount; });
    EXPECT_EQ(cycles, +d.PauseTime + 1u + d.ProductionTime + 1u);
    EXPECT_EQ(+h->InputStock[0], 0);
    EXPECT_EQ(+h->Mode, L_HOUSE_MODE_WORKING);
    EXPECT_EQ(+h->Timer, +d.PauseTime);
    // The next cycle offers the bread to the inn.
    pool.WorkOnAllHouses();
    const L_ORDER* bread = OnlyOrder(L_ORDER_KIND_WARE);
    ASSERT_NE(bread, nullptr);
    EXPECT_EQ(+bread->Source, h->Index);
    EXPECT_EQ(+bread->Target, inn->Index);
    EXPECT_EQ(bread->Type, +d.OutputWare[0]);
    EXPECT_EQ(+h->OutputPromised[0], 1);
    EXPECT_EQ(+inn->InputOrdered[1], 1);  // the inn's bread slot
    // A hungry worker leaves to eat and the house waits for him.
    Unit(worker)->FoodCounter = 39;
    h->Timer = 0;
    pool.WorkOnAllHouses();
    EXPECT_EQ(+h->FirstResident, 0xFFFF);
    EXPECT_EQ(+h->FirstVisitor, worker);
    EXPECT_EQ(+h->AtHome, 0);
    EXPECT_EQ(+Unit(worker)->Mode, L_UNIT_MODE_EAT);
    EXPECT_EQ(+Unit(worker)->Mind, L_UNIT_MIND_HUNGRY);
    EXPECT_EQ(+Unit(worker)->Command, L_UNIT_COMMAND_VISIT);
}

TEST_F(HouseWorld, AMineExhaustsAndReports) {
    const L_HOUSE_DESCRIPTION_STRUCT& d = L_HOUSE_DESCRIPTION[COALMINE];
    L_HOUSE* h = pool.GetPtr(pool.AddFinishedHouse(20, 20, COALMINE, 0));
    MoveIn(h, d.Inhabitant);
    h->AddResource(d.InputWare[0]);
    h->AddResource(d.InputWare[0]);
    // The map holds no coal.
    ASSERT_NE(CyclesUntil([&] { return h->Mode == L_HOUSE_MODE_NO_RESOURCE; }), 0u);
    // The production that exhausts the ground still gives its output.
    EXPECT_EQ(+h->OutputStock[0], +d.OutputAmount);
    EXPECT_EQ(messages.Count(), 1u);
    EXPECT_EQ(h->CheckForNewProduction(), 0u);
    CyclesUntil([] { return false; }, 50);
    EXPECT_EQ(+h->InputStock[0], 1);
    EXPECT_EQ(messages.Count(), 1u);
    // A quarry with no stone in reach stops the same way.
    L_HOUSE* q = pool.GetPtr(pool.AddFinishedHouse(40, 20, QUARRY, 0));
    MoveIn(q, L_HOUSE_DESCRIPTION[QUARRY].Inhabitant);
    ASSERT_NE(CyclesUntil([&] { return q->Mode == L_HOUSE_MODE_NO_RESOURCE; }), 0u);
    EXPECT_EQ(messages.Count(), 2u);
    // Another player's exhausted house posts nothing here.
    L_HOUSE* other = pool.GetPtr(pool.AddFinishedHouse(40, 40, COALMINE, 1));
    MoveIn(other, d.Inhabitant);
    other->AddResource(d.InputWare[0]);
    ASSERT_NE(CyclesUntil([&] { return other->Mode == L_HOUSE_MODE_NO_RESOURCE; }), 0u);
    EXPECT_EQ(messages.Count(), 2u);
}

TEST_F(HouseWorld, WareSearchRanksTheCandidateKinds) {
    // A sawmill offers boards.
    L_HOUSE* src = pool.GetPtr(pool.AddFinishedHouse(10, 10, SAWMILL, 0));
    auto finished = [&](u8 x, u8 y, u8 type) { return pool.GetPtr(pool.AddFinishedHouse(x, y, type, 0)); };
    auto site = [&](u8 x, u8 y) {
        L_HOUSE* h = pool.GetPtr(pool.AddHouse(x, y, BAKERY, 0));
        h->StartConstruction();
        return h;
    };
    L_HOUSE* store = finished(14, 10, STOREHOUSE);
    EXPECT_EQ(pool.SearchHouseForWare(src->Index, 2), store->Index);
    // A consumer far away beats the store next door (d + 20 against d + 50000).
    L_HOUSE* consumer = finished(40, 10, WOODWORKSHOP);
    EXPECT_EQ(pool.SearchHouseForWare(src->Index, 2), +consumer->Index);
    // ... unless it holds or expects as many as its distribution value.
    consumer->InputStock[0] = 3;
    consumer->InputOrdered[0] = 2;
    EXPECT_EQ(pool.SearchHouseForWare(src->Index, 2), store->Index);
    consumer->InputStock[0] = 0;
    consumer->InputOrdered[0] = 0;
    // A site beats a consumer that is less than 20 closer.
    L_HOUSE* s1 = site(46, 10);
    EXPECT_EQ(pool.SearchHouseForWare(src->Index, 2), +s1->Index);
    // A site that has its boards ordered or delivered is skipped.
    s1->Ordered[0] = 1;
    s1->Delivered[0] = 1;
    EXPECT_EQ(pool.SearchHouseForWare(src->Index, 2), +consumer->Index);
    s1->Ordered[0] = 0;
    s1->Delivered[0] = 0;
    // At most three sites per search: a fourth, nearest one is not looked at.
    L_HOUSE* s2 = site(50, 20);
    L_HOUSE* s3 = site(50, 30);
    L_HOUSE* s4 = site(12, 20);
    EXPECT_EQ(pool.SearchHouseForWare(src->Index, 2), +s1->Index);
    pool.DestroyHouse(s1->Index);
    EXPECT_EQ(pool.SearchHouseForWare(src->Index, 2), +s4->Index);
    // The first reachable candidate wins: without a street at its door the nearest is passed over.
    map.GetMapPos(12, 21)->SetStreet(0, 0);
    EXPECT_EQ(pool.SearchHouseForWare(src->Index, 2), s2->Index);
    // Six candidates: only the five best are tried, so the store is never reached.
    L_HOUSE* ws2 = finished(40, 40, WOODWORKSHOP);
    for (L_HOUSE* h : {s2, consumer, s3, ws2}) map.GetMapPos(h->x, h->y + 1)->SetStreet(0, 0);
    EXPECT_EQ(pool.SearchHouseForWare(src->Index, 2), L_HOUSE_NONE);
    for (L_HOUSE* h : {s4, s2, consumer, s3, ws2}) map.GetMapPos(h->x, h->y + 1)->SetStreet(1, 0);
    // A storehouse never sends to a storehouse.
    L_HOUSE* store2 = finished(20, 30, STOREHOUSE);
    u16 from = pool.SearchHouseForWare(store->Index, 2);
    EXPECT_NE(from, store2->Index);
    EXPECT_NE(from, L_HOUSE_NONE);
}

TEST_F(HouseWorld, WorkshopOrdersFromPeersAreChecked) {
    L_HOUSE* w = pool.GetPtr(pool.AddFinishedHouse(20, 20, WEAPONSMITH, 0));
    u16 n = w->Index;
    pool.ModifyWareOrders(n, 0, 1, 1);
    EXPECT_EQ(+w->ItemsOrdered[1], 1);
    pool.ModifyMoreWareOrders(n, 0, 1, 1);
    EXPECT_EQ(+w->ItemsOrdered[1], 11);
    pool.ModifyMoreWareOrders(n, 0, 1, 0);
    EXPECT_EQ(+w->ItemsOrdered[1], 1);
    pool.ModifyMoreWareOrders(n, 0, 1, 0);
    EXPECT_EQ(+w->ItemsOrdered[1], 0);
    pool.ModifyWareOrders(n, 0, 1, 0);
    EXPECT_EQ(+w->ItemsOrdered[1], 0);
    // Another player's house, a slot past the list, a bad index, a free slot: ignored.
    const u8 before[19] = {};
    pool.ModifyWareOrders(n, 1, 0, 1);
    pool.ModifyWareOrders(n, 0, 4, 1);
    pool.ModifyWareOrders(n, 0, 0xFFFFFFFF, 1);
    pool.ModifyMoreWareOrders(0xFFFF, 0, 0, 1);
    pool.ModifyWareOrders(600, 0, 0, 1);
    pool.ModifyWareOrders(n + 1, 0, 0, 1);
    EXPECT_EQ(memcmp(w->TypeData, before, 4), 0);
    EXPECT_EQ(pool.CheckForValidHouse(0xFFFF, 0), 0u);
    EXPECT_EQ(pool.CheckForValidHouse(n, 0), 1u);
    // A slot without a ware takes no order.
    L_HOUSE* armoury = pool.GetPtr(pool.AddFinishedHouse(30, 20, 10, 0));
    pool.ModifyWareOrders(armoury->Index, 0, 3, 1);
    EXPECT_EQ(+armoury->ItemsOrdered[3], 0);
}

TEST_F(HouseWorld, HousePoolSaveRoundTripsByteForByte) {
    pool.AddFinishedHouse(10, 10, SAWMILL, 0);
    pool.AddFinishedHouse(20, 10, STOREHOUSE, 1);
    pool.AddFinishedHouse(30, 10, 27, 0);
    L_HOUSE* a = pool.GetPtr(pool.AddHouse(10, 30, BAKERY, 0));
    a->StartConstruction();
    a->AddResource(2);
    BuildWhileAllowed(a);
    L_HOUSE* b = pool.GetPtr(pool.AddHouse(30, 30, SAWMILL, 0));  // no sprite: an empty picture
    b->StartConstruction();
    pool.AddHouse(40, 30, BAKERY, 0);  // a site has no picture
    ScratchDir dir;
    int* f = ZephraFile::FileOpen("houses.sav", ZEPFILE_WRITE);
    ASSERT_EQ(pool.WriteToFile(f), 1u);
    ZephraFile::FileWriteByte(f, 0x5A);
    ZephraFile::FileClose(f);
    std::vector<u8> first = ScratchDir::Read("houses.sav");
    // The pool block, the bakery's 4 x 2 picture and the empty one, then the marker.
    ASSERT_EQ(first.size(), 20 + 500 * 60 + (12 + 8) + 12 + 1u);
    EXPECT_EQ(first.back(), 0x5A);
    // The picture slot inside the record is written as 0.
    EXPECT_EQ(memcmp(&first[20 + 60 * a->Index + 14], "\0\0\0\0", 4), 0);

    L_HOUSE_POOL loaded;
    lpHOUSEPOOL = &loaded;
    f = ZephraFile::FileOpen("houses.sav", ZEPFILE_READ);
    ASSERT_EQ(loaded.Load(f), 1u);
    EXPECT_EQ(ZephraFile::FileReadByte(f), 0x5A);
    ZephraFile::FileClose(f);
    ASSERT_NE(loaded.GetPicture(a->Index), nullptr);
    EXPECT_EQ(memcmp(loaded.GetPicture(a->Index)->Pixels, pool.GetPicture(a->Index)->Pixels, 8), 0);
    f = ZephraFile::FileOpen("again.sav", ZEPFILE_WRITE);
    ASSERT_EQ(loaded.WriteToFile(f), 1u);
    ZephraFile::FileWriteByte(f, 0x5A);
    ZephraFile::FileClose(f);
    EXPECT_EQ(ScratchDir::Read("again.sav"), first);

    // A picture larger than the house's sprite is refused.
    std::vector<u8> big = first;
    big[20 + 500 * 60] = 200;
    ScratchDir::Write("big.sav", big);
    f = ZephraFile::FileOpen("big.sav", ZEPFILE_READ);
    EXPECT_EQ(loaded.Load(f), 0u);
    ZephraFile::FileClose(f);
    lpHOUSEPOOL = &pool;
}

TEST_F(HouseWorld, HousePoolLoadRefusesABadBlockAndKeepsItsHouses) {
    const u16 mill = pool.AddFinishedHouse(10, 10, SAWMILL, 0);
    L_HOUSE* site = pool.GetPtr(pool.AddHouse(10, 30, BAKERY, 0));
    site->StartConstruction();
    BuildWhileAllowed(site);
    ScratchDir dir;
    int* f = ZephraFile::FileOpen("houses.sav", ZEPFILE_WRITE);
    ASSERT_EQ(pool.WriteToFile(f), 1u);
    ZephraFile::FileClose(f);
    const std::vector<u8> good = ScratchDir::Read("houses.sav");
    ASSERT_EQ(good.size(), 20 + 500 * 60 + 12 + 8u);

    L_HOUSE_POOL loaded;
    lpHOUSEPOOL = &loaded;
    f = ZephraFile::FileOpen("houses.sav", ZEPFILE_READ);
    ASSERT_EQ(loaded.Load(f), 1u);
    ZephraFile::FileClose(f);

    const u32 millAt = 20 + 60 * mill, siteAt = 20 + 60 * site->Index;
    struct Case {
        const char* What;
        u32 Offset;
        u8 Value;
    } cases[] = {
        {"type", millAt + 0, 40},
        {"owner", millAt + 1, 8},
        {"place off the map", millAt + 2, 200},
        {"damage picture", millAt + 6, 8},
        {"mode", millAt + 7, 6},
        {"index of another slot", millAt + 8, 7},
        {"animation", millAt + 28, 19},
        {"first visitor", millAt + 34, 0x10},
        {"construction stage", siteAt + 18, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<u8> bad = good;
        bad[c.Offset] = c.Value;
        ScratchDir::Write("bad.sav", bad);
        f = ZephraFile::FileOpen("bad.sav", ZEPFILE_READ);
        EXPECT_EQ(loaded.Load(f), 0u);
        ZephraFile::FileClose(f);
    }
    // A picture cut short fails after every record was read.
    ScratchDir::Write("short.sav", std::vector<u8>(good.begin(), good.end() - 3));
    f = ZephraFile::FileOpen("short.sav", ZEPFILE_READ);
    EXPECT_EQ(loaded.Load(f), 0u);
    ZephraFile::FileClose(f);

    // The pool still holds the houses and the picture of the block it loaded first.
    ASSERT_NE(loaded.GetPicture(site->Index), nullptr);
    EXPECT_EQ(loaded.GetPtr(mill)->Type, SAWMILL);
    f = ZephraFile::FileOpen("again.sav", ZEPFILE_WRITE);
    ASSERT_EQ(loaded.WriteToFile(f), 1u);
    ZephraFile::FileClose(f);
    EXPECT_EQ(ScratchDir::Read("again.sav"), good);
    lpHOUSEPOOL = &pool;
}

}  // namespace

namespace {

TEST_F(HouseWorld, ConstructionPictureCopiesStayInsideBothPictures) {
    // A mask larger than the picture and the base, reaching past them to the right.
    std::vector<u8> ones(6 * 3, 1);
    GFX_BOB& mask = *houseSprites.GetBob(4 * BAKERY + 2);
    mask.Destruct();
    mask.Construct(6, 3, ones.data());
    mask.HotX = 3;  // one column right of the others' hot spot
    mask.HotY = 1;
    L_HOUSE* h = pool.GetPtr(pool.AddHouse(20, 20, BAKERY, 0));
    h->StartConstruction();
    h->SetConstructionGrafix(1);
    GFX_BOB* picture = pool.GetPicture(h->Index);
    EXPECT_EQ(std::vector<u8>(picture->Pixels, picture->Pixels + 8), (std::vector<u8>{0, 12, 13, 14, 0, 16, 17, 18}));
}

TEST_F(HouseWorld, ResidentChainsFromASaveAreWalkedAFiniteWay) {
    L_HOUSE* h = pool.GetPtr(pool.AddFinishedHouse(20, 20, BAKERY, 0));
    // Two residents pointing at each other, neither living here, and a visitor
    // chain that runs into one of them.
    u16 a = world.Units.AddUnit(6, 0, 30, 30);
    u16 b = world.Units.AddUnit(6, 0, 31, 30);
    world.Units.AddUnitToStayInHouse(h->Index, a);
    world.Units.AddUnitToStayInHouse(h->Index, b);
    Unit(b)->Resident.Next = a;
    EXPECT_EQ(h->SearchInhabitent(0), 0xFFFF);
    EXPECT_EQ(h->CheckForDinner(), 0u);
    h->FirstVisitor = b;
    pool.DestroyHouse(h->Index);
    EXPECT_EQ(pool.Used, 0u);
    // Each resident is back on a tile of its own, idle.
    for (u16 n : {a, b}) {
        EXPECT_EQ(+Unit(n)->Command, L_UNIT_COMMAND_IDLE);
        EXPECT_EQ(+map.GetMapPos(Unit(n)->x, Unit(n)->y)->Unit, n);
    }
    EXPECT_NE(Unit(a)->x * 256 + Unit(a)->y, Unit(b)->x * 256 + Unit(b)->y);
}

TEST_F(HouseWorld, TrainingJobsAreForCitizensOnly) {
    L_HOUSE* school = pool.GetPtr(pool.AddFinishedHouse(20, 20, 13, 0));
    school->AddResource(7);
    MoveIn(school, school->Desc().Inhabitant);
    pool.CreateJob(0, 20);
    EXPECT_EQ(school->Queue[0], 255);
    pool.CreateJob(1, 5);
    EXPECT_EQ(school->Queue[0], 255);
    pool.CreateJob(0, 5);
    EXPECT_EQ(school->Queue[0], 5);
}

// A training job goes to the player's first school that can start it now, past one
// whose keeper is not at home, one that trains and one without coin.
TEST_F(HouseWorld, ATrainingJobGoesToTheFirstSchoolThatCanStartIt) {
    const struct {
        const char* Name;
        std::function<void(L_HOUSE&)> Prepare;
        bool Takes;
    } cases[] = {
        {"ready", [](L_HOUSE&) {}, true},
        {"its keeper gone to eat",
         [this](L_HOUSE& h) {
             Unit(h.FirstResident)->FoodCounter = 30;
             h.CheckForDinner();
         },
         false},
        {"training", [](L_HOUSE& h) { h.Training = 1; }, false},
        {"no coin", [](L_HOUSE& h) { h.InputStock[0] = 0; }, false},
    };
    u8 player = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        L_HOUSE* schools[2];
        for (u32 k = 0; k < 2; k++) {
            schools[k] = pool.GetPtr(pool.AddFinishedHouse((u8)(8 + 8 * k), (u8)(8 + 8 * player), 13, player));
            schools[k]->AddResource(7);
            MoveIn(schools[k], schools[k]->Desc().Inhabitant);
        }
        c.Prepare(*schools[0]);
        pool.CreateJob(player, 5);
        EXPECT_EQ(+schools[0]->Queue[0], c.Takes ? 5 : 255);
        EXPECT_EQ(+schools[1]->Queue[0], c.Takes ? 255 : 5);
        player++;
    }
}

}  // namespace

namespace {

TEST_F(HouseWorld, WorkshopsMakeOrderedItemsInTurnUpToFive) {
    const L_HOUSE_DESCRIPTION_STRUCT& d = L_HOUSE_DESCRIPTION[WEAPONSMITH];  // iron and coal
    L_HOUSE* w = pool.GetPtr(pool.AddFinishedHouse(20, 20, WEAPONSMITH, 0));
    MoveIn(w, d.Inhabitant);
    pool.WorkOnAllHouses();
    ASSERT_EQ(+w->Mode, L_HOUSE_MODE_WORKING);
    EXPECT_EQ(w->CheckForNewProduction(), 0u);  // nothing ordered
    w->InputStock[0] = w->InputStock[1] = 20;
    pool.ModifyMoreWareOrders(w->Index, 0, 0, 1);
    pool.ModifyMoreWareOrders(w->Index, 0, 2, 1);
    // The slot after the last one made is tried first, so two ordered outputs alternate.
    std::vector<u32> made;
    for (u32 item = 0; item < 4; item++) {
        ASSERT_EQ(w->CheckForNewProduction(), 1u);
        w->StartProduction();
        made.push_back(w->LastSlot);
        w->FinishProduction();
    }
    EXPECT_EQ(made, (std::vector<u32>{2, 0, 2, 0}));
    EXPECT_EQ(+w->InputStock[0], 16);
    EXPECT_EQ(+w->InputStock[1], 16);
    EXPECT_EQ(+w->ItemsOrdered[0], 8);
    // Five finished items: nothing more until a carrier takes one.
    w->StartProduction();
    w->FinishProduction();
    EXPECT_EQ(w->CheckForNewProduction(), 0u);
    EXPECT_EQ(w->DecrementGoods(d.OutputWare[2]), 1u);
    EXPECT_EQ(w->CheckForNewProduction(), 1u);
}

TEST_F(HouseWorld, TheWoodcutterPlantsWhenNoTreeIsInReach) {
    const L_HOUSE_DESCRIPTION_STRUCT& d = L_HOUSE_DESCRIPTION[9];
    L_HOUSE* h = pool.GetPtr(pool.AddFinishedHouse(20, 20, 9, 0));
    u16 worker = MoveIn(h, d.Inhabitant);
    // Trees are planted away from streets only.
    for (u32 y = 24; y <= 28; y++)
        for (u32 x = 22; x <= 27; x++) map.GetMapPos(x, y)->SetStreet(0, 0);
    pool.WorkOnAllHouses();
    pool.WorkOnAllHouses();
    ASSERT_EQ(+h->Mode, L_HOUSE_MODE_PRODUCING);
    EXPECT_EQ(+Unit(worker)->CarryAnimation, 9);  // planting
    EXPECT_EQ(+Unit(worker)->Mode, L_UNIT_MODE_OUTDOOR_JOB);
    EXPECT_EQ(+Unit(worker)->Outdoor.Product, 0u);
    EXPECT_EQ(+h->AtHome, 0);
    EXPECT_EQ(+h->FirstVisitor, worker);
    // Away from home the production waits for him.
    u16 timer = h->Timer;
    pool.WorkOnAllHouses();
    EXPECT_EQ(+h->Timer, timer);
    // A tree in reach is felled instead.
    L_HOUSE* other = pool.GetPtr(pool.AddFinishedHouse(40, 40, 9, 0));
    u16 felling = MoveIn(other, d.Inhabitant);
    map.GetMapPos(44, 44)->MapElement = TREE;
    world.UpdateFlags();
    pool.WorkOnAllHouses();
    pool.WorkOnAllHouses();
    ASSERT_EQ(+other->Mode, L_HOUSE_MODE_PRODUCING);
    EXPECT_EQ(+Unit(felling)->CarryAnimation, 10);
    EXPECT_LE(std::abs(other->TargetX - 44) + std::abs(other->TargetY - 44), 2);
}

}  // namespace
