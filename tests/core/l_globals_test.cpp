#include <gtest/gtest.h>

#include <vector>

#include "core/gfx_bob.h"
#include "core/l_command_pool.h"
#include "core/l_cursor.h"
#include "core/l_economy.h"
#include "core/l_globals.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_mapcursor.h"
#include "core/l_unit.h"
#include "core/l_unit_pool.h"
#include "core/l_waylist_pool.h"
#include "core/standins.h"
#include "framework/zephra-app.h"
#include "tests/support/sample-data.h"
#include "tests/support/world-runner.h"

namespace {

bool NoWorld() {
    return !lpMAP && !lpMAPCURSOR && !lpUNITPOOL && !lpHOUSEPOOL && !lpWAYLISTPOOL && !lpORDERPOOL && !lpSTOCKPOOL &&
           !lpMARKINGPOOL && !lpCURSOR && !lpMAPMODIFY && !lpSTATISTIC && !lpCOMMANDPOOL && !lpUNITGROUPPOOL &&
           !lpMISSILEPOOL;
}

std::vector<u32> Draws() {
    std::vector<u32> v;
    for (int i = 0; i < 8; i++) v.push_back(ZephraApp::RandomValue(100000));
    return v;
}

// The sample world with houses of every type for two players and a few walking units.
void Populate(WorldRunner& w) {
    ASSERT_TRUE(w.Build());
    w.WalkPeriod = 50;
    EXPECT_GT(w.PlaceHouses(0, 1, 6, 6), 10u);
    EXPECT_GT(w.PlaceHouses(1, 1, 50, 50), 10u);
    EXPECT_GT(w.PlaceUnits(0, 60, {0, 1, 4, 9, 10, 24, 25, 30}), 50u);
    EXPECT_GT(w.PlaceUnits(1, 40, {0, 9, 13, 26}), 30u);
}

}  // namespace

TEST(World, CreatedTwiceStartsFromTheSameRandomSequence) {
    WorldRunner w(SampleDataRoot());
    ASSERT_EQ(L_GLOBALS_InitAll(nullptr), 1u);
    EXPECT_EQ(lpMAP->Width, 96u);
    EXPECT_EQ(lpUNITPOOL->Capacity, 2000u);
    EXPECT_EQ(lpHOUSEPOOL->Capacity, 500u);
    EXPECT_EQ(lpWAYLISTPOOL->Capacity, 1000u);
    EXPECT_EQ(lpORDERPOOL->Capacity, 3000u);
    EXPECT_EQ(lpMAPCURSOR->x, 10);
    const std::vector<u32> first = Draws();
    Draws();
    L_GLOBALS_DestructAll();
    EXPECT_TRUE(NoWorld());
    ASSERT_EQ(L_GLOBALS_InitAll(nullptr), 1u);
    EXPECT_EQ(Draws(), first);
}

TEST(World, AMissingMapFailsTheCreation) {
    WorldRunner w(SampleDataRoot());
    char name[] = "data\\maps\\nosuchmap.map";
    EXPECT_EQ(L_GLOBALS_InitAll(name), 0u);
    EXPECT_TRUE(NoWorld());
}

TEST(World, EconomyDefaults) {
    u8 table[29][27] = {};
    L_ECONOMY::ResetAll(table);
    EXPECT_EQ(table[0][0], 5);
    EXPECT_EQ(table[10][2], 5);
    EXPECT_EQ(table[2][5], 4);
    EXPECT_EQ(table[19][6], 2);
    EXPECT_EQ(table[12][9], 2);
}

TEST(World, SaveLoadSaveIsByteIdentical) {
    WorldRunner w(SampleDataRoot());
    Populate(w);
    ASSERT_TRUE(w.RunTo(300));
    ASSERT_TRUE(w.Save("a.sav"));
    ASSERT_TRUE(w.Load("a.sav"));
    ASSERT_TRUE(w.Save("b.sav"));
    std::vector<u8> a = w.FileBytes("a.sav"), b = w.FileBytes("b.sav");
    ASSERT_GT(a.size(), sizeof(GLOBAL_GAME_DATA));
    // The timers of the state record restart at loading; the world block stays.
    a.erase(a.begin(), a.begin() + sizeof(GLOBAL_GAME_DATA));
    b.erase(b.begin(), b.begin() + sizeof(GLOBAL_GAME_DATA));
    EXPECT_EQ(a, b);
}

TEST(World, ACutSaveFailsToLoad) {
    WorldRunner w(SampleDataRoot());
    Populate(w);
    ASSERT_TRUE(w.Save("whole.sav"));
    const std::vector<u8> whole = w.FileBytes("whole.sav");
    // In the map block, and in the last block.
    for (size_t keep : {sizeof(GLOBAL_GAME_DATA) + 1000, whole.size() - 100}) {
        FILE* f = std::fopen((w.Scratch / "cut.sav").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(whole.data(), 1, keep, f);
        std::fclose(f);
        EXPECT_FALSE(w.Load("cut.sav")) << keep;
    }
}

// Every field of the state record (offsets as saved), and whether it decides the
// world's future on every machine alike (covered) or may differ between the machines
// of one game (left out).
struct RecordField {
    const char* name;
    u32 offset;
    u32 size;
    bool covered;
};

const RecordField StateFields[] = {
    {"frame clock", 0, 4, false},      {"animation steps", 4, 4, false},   {"logic tick", 8, 4, true},
    {"load clock", 12, 4, false},      {"animation timer", 16, 4, false},  {"logic timer", 20, 4, false},
    {"minimap timer", 24, 4, false},   {"redraw", 28, 1, false},           {"minimap redraw", 29, 1, false},
    {"mission shades", 30, 64, true},  {"minimap colours", 94, 8, true},   {"result counters", 102, 16, false},
    {"tactic mission", 118, 4, true},  {"view x", 122, 1, false},          {"view y", 123, 1, false},
    {"player count", 124, 1, true},    {"local player", 125, 1, false},    {"game type", 126, 1, true},
    {"school panel", 127, 1, false},   {"store panel", 128, 1, false},     {"mission number", 129, 1, true},
    {"session slot", 130, 4, false},   {"next exchange", 134, 4, true},    {"package number", 138, 4, false},
    {"thread flag", 142, 4, false},    {"exchange words", 146, 32, false}, {"package slots", 178, 672, false},
    {"exchange role", 850, 2, false},
};

const RecordField PlayerFields[] = {
    {"takes part", 0, 4, true},    {"computer", 4, 4, true},       {"exchange word", 8, 4, false},
    {"computer slot", 12, 4, false}, {"start x", 16, 1, true},     {"start y", 17, 1, true},
    {"alliances", 18, 32, true},   {"ware distribution", 50, 783, true}, {"goals", 833, 160, true},
};

// The bytes of a field worth changing: every one of a small field, the ends of a large one.
std::vector<u32> TestedBytes(const RecordField& f) {
    if (f.size <= 8) {
        std::vector<u32> all;
        for (u32 i = 0; i < f.size; i++) all.push_back(f.offset + i);
        return all;
    }
    return {f.offset, f.offset + f.size - 1};
}

TEST(World, ChecksumCoversTheWorldAndLeavesOutWhatMachinesKeepApart) {
    WorldRunner w(SampleDataRoot());
    Populate(w);
    ASSERT_TRUE(w.RunTo(300));
    // A construction with its picture, and an entry in every stand-in table.
    const u16 site = lpHOUSEPOOL->AddHouse(40, 40, 7, 0);
    ASSERT_NE(site, L_HOUSE_NONE);
    lpHOUSEPOOL->GetPtr(site)->StartConstruction();
    const u8 pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    GFX_BOB* picture = new GFX_BOB();
    picture->Construct(4, 2, pixels);
    lpHOUSEPOOL->SetPicture(site, picture);
    STANDIN::AddMarking(2, 0, 30, 30);
    const std::string start = WorldRunner::Checksum();
    ASSERT_EQ(start.size(), 8u);

    u8* state = (u8*)&GLOBAL_GAME_DATA;
    const u32 player = 852 + 993 * 5;
    auto changes = [&](u8* byte) {
        *byte ^= 0x41;
        const bool changed = WorldRunner::Checksum() != start;
        *byte ^= 0x41;
        return changed;
    };
    for (const RecordField& f : StateFields)
        for (u32 b : TestedBytes(f)) EXPECT_EQ(changes(state + b), f.covered) << f.name << " byte " << b;
    for (const RecordField& f : PlayerFields)
        for (u32 b : TestedBytes(f)) EXPECT_EQ(changes(state + player + b), f.covered) << "player's " << f.name << " byte " << b;

    L_UNIT* unit = lpUNITPOOL->GetPtr(0);
    const struct {
        const char* name;
        u8* byte;
        bool covered;
    } blocks[] = {
        {"map tile", (u8*)lpMAP->Tiles + 23 * 1234 + 5, true},
        {"map region", (u8*)lpMAP->Regions->Pool.GetElementPtr(1), true},
        {"unit", (u8*)&unit->FoodCounter, true},
        {"unit's last drawn frame", (u8*)&unit->LastFrame, false},
        {"free unit slot", (u8*)lpUNITPOOL->GetElementPtr(1999) + 10, true},
        {"way list", (u8*)lpWAYLISTPOOL->GetElementPtr(3) + 4, true},
        {"order", &STANDIN::ORDERS[2].Ware, true},
        {"store", (u8*)&STANDIN::STORES[1].Refused, true},
        {"command", (u8*)&lpCOMMANDPOOL->Command[7].P2, true},
        {"marking", &STANDIN::MARKINGS[0].X, true},
        {"group", &STANDIN::GROUPS[3].Members, true},
        {"house", (u8*)&lpHOUSEPOOL->GetPtr(1)->HitPoints, true},
        {"construction picture", &picture->Pixels[5], true},
        {"statistics", (u8*)&STANDIN::StatisticCalls.HousesOfType[1][7], true},
    };
    for (const auto& b : blocks) EXPECT_EQ(changes(b.byte), b.covered) << b.name;

    // A left-out byte is only left out of the checksum: the world keeps it.
    unit->LastFrame = 1234;
    EXPECT_EQ(WorldRunner::Checksum(), start);
    EXPECT_EQ(lpUNITPOOL->GetPtr(0)->LastFrame, 1234);
}

class WorldRun : public testing::Test {
protected:
    // The same start and the same commands on every run.
    static void Start(WorldRunner& w) {
        Populate(w);
        w.QueueAt(50, {0, L_COMMAND_SET_ECONOMY, 7, 3, 9, 0});
        w.QueueAt(400, {0, L_COMMAND_TOGGLE_REPAIR, 0, 0, 0, 0});
        w.QueueAt(700, {1, L_COMMAND_DESTROY_HOUSE, HouseOf(1), 0, 0, 0});
        w.QueueAt(1200, {0, L_COMMAND_DESTROY_HOUSE, 2, 0, 0, 0});
        w.QueueAt(1500, {0, L_COMMAND_CREATE_JOB, 1, 0, 0, 0});
    }
    static u32 HouseOf(u8 player) {
        for (u32 i = 0; i < lpHOUSEPOOL->Capacity; i++) {
            if (lpHOUSEPOOL->InUse(lpHOUSEPOOL->GetElementPtr(i)) && lpHOUSEPOOL->GetPtr((u16)i)->Owner == player)
                return i;
        }
        return 0;
    }
};

TEST_F(WorldRun, TheSameRunGivesTheSameChecksum) {
    std::string first;
    {
        WorldRunner w(SampleDataRoot());
        Start(w);
        const std::string start = w.Checksum();
        ASSERT_TRUE(w.RunTo(2000));
        first = w.Checksum();
        EXPECT_NE(first, start);
    }
    WorldRunner w(SampleDataRoot());
    Start(w);
    ASSERT_TRUE(w.RunTo(2000));
    EXPECT_EQ(w.Checksum(), first);
}

TEST_F(WorldRun, ALoadedGameGoesOnAsTheSavedOne) {
    std::string straight;
    {
        WorldRunner w(SampleDataRoot());
        Start(w);
        ASSERT_TRUE(w.RunTo(1000));
        // A load reseeds the generator, on every machine alike.
        ZephraApp::Randomize(666);
        ASSERT_TRUE(w.RunTo(2000));
        straight = w.Checksum();
    }
    WorldRunner w(SampleDataRoot());
    Start(w);
    ASSERT_TRUE(w.RunTo(1000));
    ASSERT_TRUE(w.Save("t.sav"));
    ASSERT_TRUE(w.Load("t.sav"));
    ASSERT_TRUE(w.RunTo(2000));
    EXPECT_EQ(w.Checksum(), straight);
}
