/*
 * Builds whole game worlds from the sample data and checks that equal starts and equal commands
 * lead to equal worlds, also across saving and loading. Most tests fill a world with Populate, let
 * a WorldRunner run it to a given tick, and compare save files or checksums. Others make the
 * creation fail and check that no part of a world stays behind, or change single bytes to find out
 * what the checksum covers. The world's pointers, the state record and the random generator are
 * shared by the whole program, so a test that compares two worlds ends the first before it builds
 * the second.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <vector>

#include "core/gfx_bob.h"
#include "core/l_command_pool.h"
#include "core/l_cursor.h"
#include "core/l_economy.h"
#include "core/l_globals.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_mapcursor.h"
#include "core/l_mapmodify.h"
#include "core/l_marking_pool.h"
#include "core/l_missile_pool.h"
#include "core/l_order_pool.h"
#include "core/l_statistic.h"
#include "core/l_stock_pool.h"
#include "core/l_unit.h"
#include "core/l_unit_group_pool.h"
#include "core/l_unit_pool.h"
#include "core/l_waylist_pool.h"
#include "framework/zephra-app.h"
#include "tests/support/computer-recorder.h"
#include "tests/support/sample-data.h"
#include "tests/support/seeded-saves.h"
#include "tests/support/world-runner.h"

namespace {

// A single pointer that is still set makes this false, so it also catches a creation that failed
// halfway and left some parts standing.
bool NoWorld() {
    return !lpMAP && !lpMAPCURSOR && !lpUNITPOOL && !lpHOUSEPOOL && !lpWAYLISTPOOL && !lpORDERPOOL && !lpSTOCKPOOL &&
           !lpMARKINGPOOL && !lpCURSOR && !lpMAPMODIFY && !lpSTATISTIC && !lpCOMMANDPOOL && !lpUNITGROUPPOOL &&
           !lpMISSILEPOOL;
}

// Takes eight numbers from the shared generator and thereby moves it on, so two calls in a row
// give different parts of the sequence.
std::vector<u32> Draws() {
    std::vector<u32> v;
    for (int i = 0; i < 8; i++) v.push_back(ZephraApp::RandomValue(100000));
    return v;
}

// The sample world with houses of every type for two players and a few walking units.
void Populate(WorldRunner& w) {
    // An ASSERT in here leaves Populate but not the test that called it.
    ASSERT_TRUE(w.Build());
    w.WalkPeriod = 50;
    // The numbers placed are checked against lower bounds, such as more than 50 of 60 units, so a
    // place that cannot be used does not fail the test.
    EXPECT_GT(w.PlaceHouses(0, 1, 6, 6), 10u);
    EXPECT_GT(w.PlaceHouses(1, 1, 50, 50), 10u);
    EXPECT_GT(w.PlaceUnits(0, 60, {0, 1, 4, 9, 10, 24, 25, 30}), 50u);
    EXPECT_GT(w.PlaceUnits(1, 40, {0, 9, 13, 26}), 30u);
    lpMAP->ClearUpAll(0);
    lpMAP->ClearUpAll(1);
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
    // Moves the generator further on. The second creation therefore has to reset it to give the
    // first eight numbers again.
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
    // Whatever was created before the map turned out to be missing must be gone again.
    EXPECT_TRUE(NoWorld());
}

TEST(World, AMissingOrShortDefinitionFileFailsTheCreationOnce) {
    const struct {
        const char* file;
        bool missing;
    } cases[] = {
        {"unit.dat", true},    {"unit.dat", false},    {"houses.dat", true},  {"houses.dat", false},
        {"mapelem.dat", true}, {"mapelem.dat", false}, {"pattern.dat", true}, {"pattern.dat", false},
    };
    namespace fs = std::filesystem;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << (c.missing ? " missing" : " short"));
        // The process number in the name keeps test programs that run at the same time out of each
        // other's directories.
        const fs::path root = fs::temp_directory_path() / ("ostvale-defines-" + std::to_string(getpid()));
        fs::remove_all(root);
        // The copies below create their own last directory but not its parent, so data has to
        // exist first.
        fs::create_directories(root / "data");
        fs::copy(fs::path(SampleDataRoot()) / "data" / "defines", root / "data" / "defines");
        fs::copy(fs::path(SampleDataRoot()) / "data" / "maps", root / "data" / "maps");
        const fs::path file = root / "data" / "defines" / c.file;
        // Half a file can still be opened, so it must be reported as damaged and not as missing.
        if (c.missing)
            fs::remove(file);
        else
            fs::resize_file(file, fs::file_size(file) / 2);
        {
            // The runner lives in an inner block, so it is gone before its directory is removed.
            WorldRunner w(root.string());
            testing::internal::CaptureStderr();
            EXPECT_FALSE(w.Build());
            const std::string said = testing::internal::GetCapturedStderr();
            const std::string path = std::string("data/defines/") + c.file;
            EXPECT_NE(said.find(path + (c.missing ? " is missing" : " is damaged")), std::string::npos) << said;
            // The first and the last place of the path are the same, so it is named once. If the
            // path were absent both searches would also agree, which is why the line before has to
            // find it.
            EXPECT_EQ(said.find(path), said.rfind(path)) << said;
            EXPECT_TRUE(NoWorld());
        }
        fs::remove_all(root);
    }
}

TEST(World, EconomyDefaults) {
    // Starts at zero, so the values expected below can only come from ResetAll. The first index is
    // the house type, the second the ware.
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
    // Makes sure that something is left to compare once the state record is cut off, and that the
    // erase stays inside the file.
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
        // Writes the first keep bytes unchanged, so each file is sound up to its cut: one ends
        // 1000 bytes behind the state record, the other lacks the last 100 bytes.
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
    // Counted from the start of the state record in the first table and from the start of one
    // player's record in the second. The numbers are written out, so a change to the record's
    // layout has to be repeated here.
    u32 offset;
    u32 size;
    bool covered;
};

// The fields follow each other without a gap, for example 30 + 64 = 94 for the minimap colours.
// The last ends at 850 + 2 = 852, where the player records begin.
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

// These fields have no gaps either and end at 833 + 160 = 993, the distance from one player's
// record to the next. The ware distribution takes 29 * 27 = 783 bytes.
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
    // The alliances at offset 18 with 32 bytes, for example, give the bytes 18 and 49.
    return {f.offset, f.offset + f.size - 1};
}

// Each block of the save is sound, yet a soldier names a group that does not list him.
TEST(World, ASaveWhoseSoldiersAndGroupsDisagreeFailsToLoad) {
    WorldRunner w(SampleDataRoot());
    Populate(w);
    // Type 14 is a soldier and Populate places none, so exactly these two are found by the search
    // below.
    ASSERT_EQ(w.PlaceUnits(0, 2, {14}), 2u);
    ASSERT_TRUE(w.Save("good.sav"));
    std::vector<u16> soldiers;
    for (u16 n = 0; n < lpUNITPOOL->Capacity; n++)
        if (lpUNITPOOL->InUse(lpUNITPOOL->GetElementPtr(n)) && lpUNITPOOL->GetPtr(n)->IsSoldier()) soldiers.push_back(n);
    ASSERT_EQ(soldiers.size(), 2u);
    // Changes the soldier's side alone: he now names the other soldier's group, whose own list is
    // left as it was.
    lpUNITPOOL->GetPtr(soldiers[0])->Soldier.Group = lpUNITPOOL->GetPtr(soldiers[1])->Soldier.Group;
    ASSERT_TRUE(w.Save("bad.sav"));
    EXPECT_FALSE(w.Load("bad.sav"));
    // The untouched save must still load, also directly after a load that failed.
    EXPECT_TRUE(w.Load("good.sav"));
}

TEST(World, ChecksumCoversTheWorldAndLeavesOutWhatMachinesKeepApart) {
    WorldRunner w(SampleDataRoot());
    Populate(w);
    ASSERT_TRUE(w.RunTo(300));
    // A construction with its picture.
    const u16 site = lpHOUSEPOOL->AddHouse(40, 40, 7, 0);
    ASSERT_NE(site, L_HOUSE_NONE);
    lpHOUSEPOOL->GetPtr(site)->StartConstruction();
    const u8 pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    GFX_BOB* picture = new GFX_BOB();
    picture->Construct(4, 2, pixels);
    lpHOUSEPOOL->SetPicture(site, picture);
    // Taken after the construction and its picture are in place, because both have to be part of
    // the value that each change is compared with.
    const std::string start = WorldRunner::Checksum();
    ASSERT_EQ(start.size(), 16u);

    u8* state = (u8*)&GLOBAL_GAME_DATA;
    // The record of player 5, at 852 + 993 * 5 = 5817.
    const u32 player = 852 + 993 * 5;
    // Flips two bits of the byte, compares the checksum and flips them back. The second flip
    // restores the old value, so each byte is tested against the same world.
    auto changes = [&](u8* byte) {
        *byte ^= 0x41;
        const bool changed = WorldRunner::Checksum() != start;
        *byte ^= 0x41;
        return changed;
    };
    // Works in both directions: a covered byte that leaves the checksum alone fails, and so does a
    // left-out byte that changes it.
    for (const RecordField& f : StateFields)
        for (u32 b : TestedBytes(f)) EXPECT_EQ(changes(state + b), f.covered) << f.name << " byte " << b;
    for (const RecordField& f : PlayerFields)
        for (u32 b : TestedBytes(f)) EXPECT_EQ(changes(state + player + b), f.covered) << "player's " << f.name << " byte " << b;

    L_UNIT* unit = lpUNITPOOL->GetPtr(0);
    // One byte from each part of the world. A tile takes 23 bytes, so 23 * 1234 + 5 is byte 5 of
    // tile 1234, and byte 16 of the same tile is left out. A free slot counts as well: unit 1999
    // is the last of 2000.
    const struct {
        const char* name;
        u8* byte;
        bool covered;
    } blocks[] = {
        {"map tile", (u8*)lpMAP->Tiles + 23 * 1234 + 5, true},
        {"map tile's changed bits", &lpMAP->Tiles[1234].Changed, false},
        {"map region", (u8*)lpMAP->Regions->Pool.GetElementPtr(1), true},
        {"unit", (u8*)&unit->FoodCounter, true},
        {"unit's last drawn frame", (u8*)&unit->LastFrame, false},
        {"free unit slot", (u8*)lpUNITPOOL->GetElementPtr(1999) + 10, true},
        {"way list", (u8*)lpWAYLISTPOOL->GetElementPtr(3) + 4, true},
        {"local player's marking house type", (u8*)lpMAP->Tiles + 23 * 1234 + 16, false},
        {"order", (u8*)lpORDERPOOL->GetElementPtr(2) + 7, true},
        {"store", (u8*)lpSTOCKPOOL->GetElementPtr(1) + 5, true},
        {"command", (u8*)&lpCOMMANDPOOL->Command[7].P2, true},
        {"marking count", (u8*)&lpMARKINGPOOL->HouseMarkings[3], true},
        {"marking", (u8*)lpMARKINGPOOL->GetElementPtr(0) + 1, true},
        {"group", (u8*)lpUNITGROUPPOOL->GetElementPtr(3) + 8, true},
        {"missile", (u8*)lpMISSILEPOOL->GetElementPtr(5) + 12, true},
        {"house", (u8*)&lpHOUSEPOOL->GetPtr(1)->HitPoints, true},
        {"construction picture", &picture->Pixels[5], true},
        {"statistics", (u8*)&lpSTATISTIC->Records[1].Houses[7], true},
    };
    for (const auto& b : blocks) EXPECT_EQ(changes(b.byte), b.covered) << b.name;

    // A left-out byte is only left out of the checksum: the world keeps it.
    unit->LastFrame = 1234;
    // A value far from the old one, not just two flipped bits, still gives the same checksum.
    EXPECT_EQ(WorldRunner::Checksum(), start);
    EXPECT_EQ(lpUNITPOOL->GetPtr(0)->LastFrame, 1234);
}

class WorldRun : public testing::Test {
protected:
    // The same start and the same commands on every run.
    static void Start(WorldRunner& w) {
        Populate(w);
        // The first number is the tick at which the command is due. The ticks spread over the 2000
        // that the tests run, with two of them behind tick 1000, where one test saves and loads.
        w.QueueAt(50, {0, L_COMMAND_SET_ECONOMY, 7, 3, 9, 0});
        w.QueueAt(400, {0, L_COMMAND_TOGGLE_REPAIR, 0, 0, 0, 0});
        // HouseOf is called now, while queueing, so the command names the house that player 1 has
        // at the start.
        w.QueueAt(700, {1, L_COMMAND_DESTROY_HOUSE, HouseOf(1), 0, 0, 0});
        w.QueueAt(1200, {0, L_COMMAND_DESTROY_HOUSE, 2, 0, 0, 0});
        w.QueueAt(1500, {0, L_COMMAND_CREATE_JOB, 1, 0, 0, 0});
    }
    // Returns the first used slot that belongs to the player. Without one it returns 0, which is
    // also a valid index, so the player needs a house.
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
        // Without this check the test would also pass if the run changed nothing.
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
        // With the generator reseeded at tick 1000, just where the other run loads, both draw the
        // same numbers from here on.
        ASSERT_TRUE(w.RunTo(2000));
        straight = w.Checksum();
    }
    WorldRunner w(SampleDataRoot());
    Start(w);
    ASSERT_TRUE(w.RunTo(1000));
    ASSERT_TRUE(w.Save("t.sav"));
    ASSERT_TRUE(w.Load("t.sav"));
    // The commands for ticks 1200 and 1500 come due after the load and have to act on the loaded
    // world as on the one that was never saved.
    ASSERT_TRUE(w.RunTo(2000));
    EXPECT_EQ(w.Checksum(), straight);
}

// Saves the game wrote at random ticks of every start, the sample world and each sample
// mission (animals, groups, computer players, markings, goals), load into a game built
// afresh and go on as the game that never reloaded.
TEST(WorldSaves, EverySaveOfASeededSequenceLoadsAndGoesOnAlike) {
    SeededSeen seen;
    CheckSeededSaves({{-1, 10}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}}, Populate, seen);
    // The checks from here on ask whether the sequences met the hard cases, such as reused slots,
    // missiles and computer players. Without them the saves could pass without having tested
    // these.
    for (const SlotReuse::Table& t : seen.Reuse.Tables) EXPECT_TRUE(t.Reused) << t.Name;
    EXPECT_GT(seen.Missiles, 0u);
    EXPECT_GT(seen.ComputerPlayers, 0u);
    // The plus sign turns the byte into an int, so a failure prints a number and not a character.
    for (u8 c : {L_UNIT_GROUP_COMMAND_SEND, L_UNIT_GROUP_COMMAND_IDLE}) EXPECT_TRUE(seen.GroupCommands.count(c)) << +c;
    // Which kind of fight comes up is left open; one of the three is enough.
    EXPECT_TRUE(seen.GroupCommands.count(L_UNIT_GROUP_COMMAND_ATTACK_UNIT) ||
                seen.GroupCommands.count(L_UNIT_GROUP_COMMAND_ATTACK_HOUSE) ||
                seen.GroupCommands.count(L_UNIT_GROUP_COMMAND_BATTLE));
    // The computer players had their turns.
    EXPECT_GT(ComputerCalls.Thinks, 0u);
}

// A world built after another one in the same program is the world built first.
TEST(WorldSaves, ASecondWorldStartsAsTheFirst) {
    const SeededSequence seq(77, 20);
    std::string first;
    {
        WorldRunner w(SampleDataRoot());
        Populate(w);
        // Run has to report as many steps as the sequence holds, otherwise the two worlds would be
        // compared after different histories.
        ASSERT_EQ(seq.Run(w, 0, (u32)seq.Steps.size()), seq.Steps.size());
        first = WorldRunner::Checksum();
    }
    WorldRunner w(SampleDataRoot());
    // World A, with other ware distributions, orders, markings, groups and stores,
    // destroyed as the game destroys it.
    Populate(w);
    const SeededSequence other(5, 30);
    ASSERT_EQ(other.Run(w, 0, (u32)other.Steps.size()), other.Steps.size());
    // Gives each player a ware distribution that would show up in the checksum if the next
    // creation did not reset it.
    for (GLOBAL_PLAYER_DATA_STRUCT& p : GLOBAL_GAME_DATA.Player) p.WareDistribution[4][4] = 9;
    // Destroys the world but keeps the runner, which then builds the next one in the same program.
    L_GLOBALS_DestructAll();
    // World B from the same start as the first.
    Populate(w);
    ASSERT_EQ(seq.Run(w, 0, (u32)seq.Steps.size()), seq.Steps.size());
    // World B had another world before it and the first one did not, so anything left over from
    // world A would make the two checksums differ.
    EXPECT_EQ(WorldRunner::Checksum(), first);
}
