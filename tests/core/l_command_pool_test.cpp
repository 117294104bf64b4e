/*
 * Takes commands through the whole life of the command queue: adding, checking, executing, saving
 * and sending. A command enters the pool through Add or is written straight into its array,
 * WorkOnAllCommands applies it, and the tests then look at the state record, the house and unit
 * bytes or the pool's counts. One table of good and bad commands serves two tests: each row is
 * checked alone, then the refused rows are run together. Save blocks and network packages share a
 * layout of a 16-bit count followed by 18-byte records. The state record and the world's pools are
 * global, so SetUp has to run before a command is added, and TearDown puts the old record back.
 */
#include "core/l_command_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/global_game_data.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"
#include "framework/zephra-mem.h"
#include "tests/support/scratch-dir.h"
#include "tests/support/unit-world.h"

namespace {

// A brace list fills Player, Code and P1 to P4 in that order, so {0, 27, 3, 4, 10, 0} is player 0
// setting ware 4 of house type 3 to 10.
typedef L_COMMAND_POOL_COMMANDO CMD;

// A game of four players on this machine as player 1 in a small world, the state
// record restored afterwards.
class CommandPool : public UnitWorld {
protected:
    void SetUp() override {
        // Copied before the base fixture and the lines below change the record, so that TearDown
        // can bring back the state from before the test.
        saved.reset(new GLOBAL_GAME_DATA_STRUCT(GLOBAL_GAME_DATA));
        UnitWorld::SetUp();
        GLOBAL_GAME_DATA = {};
        GLOBAL_GAME_DATA.ClearAllData();
        GLOBAL_GAME_DATA.SetPlayerAmount(4);
        GLOBAL_GAME_DATA.SetThisPlayer(1);
        // With game type 0 a new command goes straight into the queue. The tests that need the
        // local network buffer set the type to 2 themselves.
        GLOBAL_GAME_DATA.GameType = 0;
        pool.reset(new L_COMMAND_POOL());
        pool->Construct();
    }
    // The record is restored last, so that anything the base fixture writes to it while tearing
    // down is overwritten as well.
    void TearDown() override {
        UnitWorld::TearDown();
        GLOBAL_GAME_DATA = *saved;
    }

    // Passes the fields on one by one and returns the pool's answer: 1 if the command was taken, 0
    // if it was refused.
    u32 Add(const CMD& c) { return pool->AddNewCommand(c.Player, c.Code, c.P1, c.P2, c.P3, c.P4); }

    // Copies the bytes of the house pool as a whole, not just of the house a command names, so
    // comparing two copies also shows a write to the wrong house.
    std::vector<u8> HouseBytes() const {
        const u8* d = (const u8*)lpHOUSEPOOL->Data;
        return std::vector<u8>(d, d + lpHOUSEPOOL->Capacity * sizeof(L_HOUSE));
    }

    std::unique_ptr<GLOBAL_GAME_DATA_STRUCT> saved;
    // The tests call this pool directly and not through lpCOMMANDPOOL. SetUp replaces it, so each
    // world starts with a new one.
    std::unique_ptr<L_COMMAND_POOL> pool;
};

// Reads back the value that an economy command, code 27, writes for a player, house type and ware.
u8 Cell(u8 player, u8 house, u8 ware) { return GLOBAL_GAME_DATA.Player[player].WareDistribution[house][ware]; }

// With four players the valid numbers are 0 to 3, so 3 is the last one taken and 4 the first one
// refused.
TEST_F(CommandPool, PlayersNotBelowThePlayerCountAreRefused) {
    EXPECT_EQ(Add({3, 27, 0, 0, 1, 0}), 1u);
    EXPECT_EQ(Add({4, 27, 0, 0, 1, 0}), 0u);
    EXPECT_EQ(Add({255, 27, 0, 0, 1, 0}), 0u);
    // A mission may claim more players than there are player records.
    GLOBAL_GAME_DATA.SetPlayerAmount(12);
    // The amount now says 12, but there are eight player records. The smaller number is the limit,
    // so 7 passes and 8 would index behind the last record.
    EXPECT_EQ(Add({7, 27, 0, 0, 1, 0}), 1u);
    EXPECT_EQ(Add({8, 27, 0, 0, 1, 0}), 0u);
    // Of the five commands, those of players 3 and 7 were taken; a refused one must not use up a
    // place.
    EXPECT_EQ(pool->Count, 2);
}

TEST_F(CommandPool, QueueHolds500CommandsAndTheNetworkBuffer100) {
    // Only p3 differs between the commands. Command 501 has to be refused with 0 and must leave
    // the count at 500.
    for (u32 i = 0; i < 500; i++) ASSERT_EQ(Add({0, 27, 0, 0, i, 0}), 1u);
    EXPECT_EQ(Add({0, 27, 0, 0, 0, 0}), 0u);
    EXPECT_EQ(pool->Count, 500);

    // From here on new commands are collected in the local buffer, which has its own count and its
    // own limit: LocalCount reaches 100 while Count stays 0 after Clear.
    GLOBAL_GAME_DATA.GameType = 2;
    pool->Clear();
    for (u32 i = 0; i < 100; i++) ASSERT_EQ(Add({0, 27, 0, 0, i, 0}), 1u);
    EXPECT_EQ(Add({0, 27, 0, 0, 0, 0}), 0u);
    EXPECT_EQ(pool->LocalCount, 100);
    EXPECT_EQ(pool->Count, 0);
}

TEST_F(CommandPool, NextTickExecutesInQueueOrderAndMarksEveryCommand) {
    Add({0, 27, 3, 4, 10, 0});
    Add({2, 27, 3, 4, 20, 0});
    Add({0, 27, 3, 4, 30, 0});
    // Code 2 has no effect, yet its record has to be marked like the other three, which is why the
    // loop at the end runs over four records.
    Add({0, 2, 0, 0, 0, 0});
    EXPECT_EQ(Cell(0, 3, 4), 5);  // the default until the tick
    pool->WorkOnAllCommands();
    EXPECT_EQ(Cell(0, 3, 4), 30);  // the later command of player 0 wins
    EXPECT_EQ(Cell(2, 3, 4), 20);
    EXPECT_EQ(pool->Count, 0);
    // Count is back to 0, but the records stay in the array. Their code is overwritten with the
    // executed mark, which the check refuses, so a leftover record has no effect if it is met
    // again.
    for (u32 i = 0; i < 4; i++) EXPECT_EQ(pool->Command[i].Code, L_COMMAND_EXECUTED);
}

TEST_F(CommandPool, AllianceCommandSetsTheIssuersWord) {
    // The low byte of 0x100 is 0, and still the word must become 1: p2 is not cut to its low byte
    // here, and what is stored is 1 and not the value sent.
    Add({2, 28, 3, 0x100, 0, 0});
    Add({3, 28, 3, 0, 0, 0});
    pool->WorkOnAllCommands();
    EXPECT_EQ((u32)GLOBAL_GAME_DATA.Player[2].Alliance[3], 1u);
    EXPECT_EQ((u32)GLOBAL_GAME_DATA.Player[3].Alliance[3], 0u);
    // Player 2 has just allied with player 3. The word in the other direction stays 0, because an
    // alliance command writes the issuer's side alone.
    EXPECT_EQ((u32)GLOBAL_GAME_DATA.Player[3].Alliance[2], 0u);
}

// The name goes into the trace of a failing row, and valid is the answer expected from
// CheckCommand, 1 or 0.
struct Case {
    const char* name;
    CMD command;
    u32 valid;
};

// For every code: a command whose parameters are acceptable, and the hostile ones.
// Objects are the low 16 bits of p1, other parameters their low byte.
const Case CASES[] = {
    {"code 0", {0, 0, 1, 1, 1, 1}, 0},
    {"code 2 does nothing", {0, 2, 1, 1, 1, 1}, 0},
    {"code 6 does nothing", {0, 6, 1, 1, 1, 1}, 0},
    {"code 31", {0, 31, 1, 1, 1, 1}, 0},
    {"an executed command", {0, 32, 1, 1, 1, 1}, 0},
    {"code 255", {0, 255, 1, 1, 1, 1}, 0},
    {"repair", {0, 1, 7, 0, 0, 0}, 1},
    {"repair of house 0xFFFF", {0, 1, 0xFFFF, 0, 0, 0}, 0},
    {"repair of house 0x1FFFF", {0, 1, 0x1FFFF, 0, 0, 0}, 0},
    {"repair by player 4 of 4", {4, 1, 7, 0, 0, 0}, 0},
    {"stop", {0, 3, 9, 0, 0, 0}, 1},
    {"stop soldier 0xFFFF", {0, 3, 0xFFFF, 0, 0, 0}, 0},
    {"bind", {0, 4, 1, 2, 0, 0}, 1},
    {"bind group 0xFFFF", {0, 4, 0xFFFF, 2, 0, 0}, 0},
    {"bind into group 0xFFFF", {0, 4, 1, 0xFFFF, 0, 0}, 0},
    {"bind a group into itself", {0, 4, 5, 5, 0, 0}, 0},
    {"halve", {0, 5, 9, 0, 0, 0}, 1},
    {"halve soldier 0xFFFF", {0, 5, 0xFFFF, 0, 0, 0}, 0},
    {"send facing west", {0, 7, 1, 10, 10, 6}, 1},
    {"send keeping the direction", {0, 7, 1, 10, 10, 255}, 1},
    {"send group 0xFFFF", {0, 7, 0xFFFF, 10, 10, 0}, 0},
    {"send facing direction 8", {0, 7, 1, 10, 10, 8}, 0},
    {"send facing direction 254", {0, 7, 1, 10, 10, 254}, 0},
    {"attack", {0, 8, 1, 10, 10, 0}, 1},
    {"attack by group 0xFFFF", {0, 8, 0xFFFF, 10, 10, 0}, 0},
    {"food", {0, 9, 9, 0, 0, 0}, 1},
    {"food for soldier 0xFFFF", {0, 9, 0xFFFF, 0, 0, 0}, 0},
    {"storm", {0, 10, 9, 0, 0, 0}, 1},
    {"storm of soldier 0xFFFF", {0, 10, 0xFFFF, 0, 0, 0}, 0},
    {"turn left", {0, 11, 1, 0, 0, 0}, 1},
    {"turn left group 0xFFFF", {0, 11, 0xFFFF, 0, 0, 0}, 0},
    {"turn right", {0, 12, 1, 0, 0, 0}, 1},
    {"turn right group 0xFFFF", {0, 12, 0xFFFF, 0, 0, 0}, 0},
    {"add line", {0, 13, 1, 0, 0, 0}, 1},
    {"add line group 0xFFFF", {0, 13, 0xFFFF, 0, 0, 0}, 0},
    {"sub line", {0, 14, 1, 0, 0, 0}, 1},
    {"sub line group 0xFFFF", {0, 14, 0xFFFF, 0, 0, 0}, 0},
    {"train the first soldier type", {0, 15, 2, 14, 0, 0}, 1},
    {"train the last soldier type", {0, 15, 2, 23, 0, 0}, 1},
    {"train in house 0xFFFF", {0, 15, 0xFFFF, 14, 0, 0}, 0},
    {"train a recruit", {0, 15, 2, 13, 0, 0}, 0},
    {"train an animal", {0, 15, 2, 24, 0, 0}, 0},
    {"train unit type 255", {0, 15, 2, 255, 0, 0}, 0},
    {"destroy", {0, 16, 2, 0, 0, 0}, 1},
    {"destroy house 0xFFFF", {0, 16, 0xFFFF, 0, 0, 0}, 0},
    {"job for a serf", {0, 17, 0, 0, 0, 0}, 1},
    {"job for a recruit", {0, 17, 13, 0, 0, 0}, 1},
    {"job for a soldier", {0, 17, 14, 0, 0, 0}, 0},
    {"job for unit type 200", {0, 17, 200, 0, 0, 0}, 0},
    {"toggle school", {0, 18, 2, 99, 0, 0}, 1},
    {"toggle school 0xFFFF", {0, 18, 0xFFFF, 0, 0, 0}, 0},
    {"queue a builder", {0, 19, 2, 9, 0, 0}, 1},
    {"queue in school 0xFFFF", {0, 19, 0xFFFF, 9, 0, 0}, 0},
    {"queue a soldier", {0, 19, 2, 14, 0, 0}, 0},
    {"queue an animal", {0, 19, 2, 34, 0, 0}, 0},
    {"remove queue place 4", {0, 20, 2, 4, 0, 0}, 1},
    {"remove queue place 5", {0, 20, 2, 5, 0, 0}, 0},
    {"remove from school 0xFFFF", {0, 20, 0xFFFF, 0, 0, 0}, 0},
    {"store accepts ware 26", {0, 21, 2, 26, 0, 0}, 1},
    {"store accepts ware 27", {0, 21, 2, 27, 0, 0}, 0},
    {"store 0xFFFF", {0, 21, 0xFFFF, 0, 0, 0}, 0},
    {"order up slot 3", {0, 22, 2, 3, 0, 0}, 1},
    {"order up slot 4", {0, 22, 2, 4, 0, 0}, 0},
    {"order up at house 0xFFFF", {0, 22, 0xFFFF, 0, 0, 0}, 0},
    {"ten up slot 0", {0, 23, 2, 0, 0, 0}, 1},
    {"ten up slot 255", {0, 23, 2, 255, 0, 0}, 0},
    {"ten up at house 0xFFFF", {0, 23, 0xFFFF, 0, 0, 0}, 0},
    {"order down slot 1", {0, 24, 2, 1, 0, 0}, 1},
    {"order down slot 4", {0, 24, 2, 4, 0, 0}, 0},
    {"order down at house 0xFFFF", {0, 24, 0xFFFF, 0, 0, 0}, 0},
    {"ten down slot 2", {0, 25, 2, 2, 0, 0}, 1},
    {"ten down slot 9", {0, 25, 2, 9, 0, 0}, 0},
    {"ten down at house 0xFFFF", {0, 25, 0xFFFF, 0, 0, 0}, 0},
    {"toggle delivery", {0, 26, 2, 0, 0, 0}, 1},
    {"toggle delivery of house 0xFFFF", {0, 26, 0xFFFF, 0, 0, 0}, 0},
    {"economy, last cell", {0, 27, 28, 26, 9, 0}, 1},
    {"economy, house type 29", {0, 27, 29, 0, 9, 0}, 0},
    {"economy, ware 27", {0, 27, 0, 27, 9, 0}, 0},
    {"economy, house type 255", {0, 27, 255, 0, 9, 0}, 0},
    {"economy by player 4 of 4", {4, 27, 0, 0, 9, 0}, 0},
    {"alliance with player 7", {0, 28, 7, 1, 0, 0}, 1},
    {"alliance with player 8", {0, 28, 8, 1, 0, 0}, 0},
    {"alliance by player 200", {200, 28, 1, 1, 0, 0}, 0},
    {"road marking", {0, 29, 10, 10, 1, 0}, 1},
    {"house marking of the last house type", {0, 29, 10, 10, 2, 28}, 1},
    {"vineyard marking", {0, 29, 10, 10, 4, 0}, 1},
    {"erase test as a marking", {0, 29, 10, 10, 0, 0}, 0},
    {"marking type 5", {0, 29, 10, 10, 5, 0}, 0},
    {"marking type 255", {0, 29, 10, 10, 255, 0}, 0},
    {"house marking of house type 29", {0, 29, 10, 10, 2, 29}, 0},
    {"remove marking", {0, 30, 10, 10, 0, 0}, 1},
    {"remove marking by player 4 of 4", {4, 30, 10, 10, 0, 0}, 0},
};

// The check needs no pool, but it reads the player amount that SetUp set to 4. This test adds no
// houses or soldiers, so a 1 means that the parameters are in range, not that the object exists.
// House 0x1FFFF is refused because its low 16 bits are 0xFFFF; code 18 passes with p2 = 99, which
// it does not use.
TEST_F(CommandPool, EveryCodeChecksItsParameters) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(L_COMMAND_POOL::CheckCommand(c.command), c.valid);
    }
}

TEST_F(CommandPool, HostileCommandsChangeNothing) {
    // Player 0's houses at the indexes the table names.
    for (u8 x : {4, 10, 16}) AddHouse(WorkshopType, x, 10);
    // The copies are taken after the houses are added, so that the commands are the one thing that
    // can make a difference.
    const std::vector<u8> houses = HouseBytes();
    const std::vector<u8> units = PoolBytes();
    const std::vector<u8> before((const u8*)&GLOBAL_GAME_DATA, (const u8*)&GLOBAL_GAME_DATA + sizeof(GLOBAL_GAME_DATA));
    // Counted separately, because WorkOnAllCommands sets Count back to 0 and the marks are checked
    // after it.
    u32 hostile = 0;
    for (const Case& c : CASES) {
        if (c.valid) continue;
        // Straight into the queue, as a package from another machine puts it there.
        pool->Command[pool->Count++] = c.command;
        hostile++;
    }
    pool->WorkOnAllCommands();
    // Compares the whole state record byte by byte, so a change in a player's wares or alliances
    // shows up as well as one in a general field.
    EXPECT_EQ(0, std::memcmp(before.data(), &GLOBAL_GAME_DATA, before.size()));
    EXPECT_EQ(HouseBytes(), houses);
    EXPECT_EQ(PoolBytes(), units);
    // A refused command is marked as executed too, so it is used up and not tried again.
    for (u32 i = 0; i < hostile; i++) EXPECT_EQ(pool->Command[i].Code, L_COMMAND_EXECUTED);
}

// A house command from its owner changes the house; the same command from another
// player changes nothing.
TEST_F(CommandPool, HouseCommandsReachTheirHouseOnlyForItsOwner) {
    constexpr u8 SCHOOL = L_HOUSE_TYPE_SCHOOL;
    constexpr u8 SMITH = L_HOUSE_TYPE_WEAPONSMITH;
    // One row per house command. prepare brings the new house into a state in which the command
    // has something to change, and changed tells whether the expected effect is there.
    struct HouseCase {
        const char* name;
        u8 type;
        u8 code, p2;
        std::function<void(L_HOUSE&)> prepare;
        std::function<bool(const L_HOUSE&)> changed;
    };
    const auto none = [](L_HOUSE&) {};
    const HouseCase cases[] = {
        {"repair", WorkshopType, 1, 0, none, [](const L_HOUSE& h) { return h.RepairFlag == 1; }},
        {"destroy", WorkshopType, 16, 0, none, [](const L_HOUSE& h) { return h.Type == L_HOUSE_TYPE_NONE; }},
        {"job for a school", SCHOOL, 17, 0,
         [](L_HOUSE& h) {
             // Code 17 looks for a school by itself, so the house gets ware 7 and a keeper before
             // the command asks for unit type 5.
             h.AddResource(7);
             h.AtHome = 1;  // its keeper
         },
         [](const L_HOUSE& h) { return h.Queue[0] == 5; }},
        {"stop the training", SCHOOL, 18, 0,
         [](L_HOUSE& h) {
             // A school in the middle of a training. Toggling it off has to clear Training and
             // give one piece of ware 7 back.
             h.Training = 1;
             h.Mode = L_HOUSE_MODE_PRODUCING;
         },
         [](const L_HOUSE& h) { return h.Training == 0 && h.GetWareAmount(7) == 1; }},
        {"queue a job", SCHOOL, 19, 9, none, [](const L_HOUSE& h) { return h.Queue[0] == 9 && h.Queue[1] == 255; }},
        {"unqueue a job", SCHOOL, 20, 0,
         [](L_HOUSE& h) {
             // Removing place 0 must move the 4 up from place 1 and leave 255 there, the value of
             // an empty place.
             h.Queue[0] = 3;
             h.Queue[1] = 4;
         },
         [](const L_HOUSE& h) { return h.Queue[0] == 4 && h.Queue[1] == 255; }},
        {"one more item", SMITH, 22, 1, none, [](const L_HOUSE& h) { return h.ItemsOrdered[1] == 1; }},
        {"ten more items", SMITH, 23, 1, none, [](const L_HOUSE& h) { return h.ItemsOrdered[1] == 10; }},
        {"one item less", SMITH, 24, 1, [](L_HOUSE& h) { h.ItemsOrdered[1] = 3; },
         [](const L_HOUSE& h) { return h.ItemsOrdered[1] == 2; }},
        {"ten items less", SMITH, 25, 1, [](L_HOUSE& h) { h.ItemsOrdered[1] = 15; },
         [](const L_HOUSE& h) { return h.ItemsOrdered[1] == 5; }},
        {"no deliveries", WorkshopType, 26, 0, none, [](const L_HOUSE& h) { return h.AcceptsDeliveries == 0; }},
    };
    for (const HouseCase& c : cases) {
        // Player 0 owns the house and player 1 does not; the command is otherwise the same.
        for (u8 player : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + (player ? " by another player" : ""));
            // Each run gets a new world, so no effect of an earlier command remains. The calls
            // stay paired in this order, since GoogleTest has called SetUp before the body and
            // calls TearDown after it.
            TearDown();
            SetUp();
            const u16 n = AddHouse(c.type, 10, 10, 0);
            c.prepare(*House(n));
            // Taken after prepare, whose own changes must not count as an effect of the command.
            const std::vector<u8> before = HouseBytes();
            // Code 17 names a unit type and finds the player's school itself.
            const u32 p1 = c.code == L_COMMAND_CREATE_JOB ? 5 : n;
            // The command of the other player is accepted here as well. Ownership is tested when
            // the command is executed, not when it is added.
            ASSERT_EQ(Add({player, c.code, p1, c.p2, 0, 0}), 1u);
            pool->WorkOnAllCommands();
            if (player == 0) {
                EXPECT_TRUE(c.changed(*House(n)));
            } else {
                EXPECT_EQ(HouseBytes(), before);
            }
        }
    }
}

TEST_F(CommandPool, StoreAcceptanceAndSchoolCommandsNeedTheirHouseType) {
    const u16 store = AddHouse(StorehouseType, 6, 10, 0);
    const u16 workshop = AddHouse(WorkshopType, 14, 10, 0);
    const L_STOCK* stock = House(store)->GetPtrToStock();
    ASSERT_NE(stock, nullptr);
    Add({0, 21, store, 5, 0, 0});
    // This command and the next name a workshop, which is neither a store nor a school. Both have
    // to pass without effect.
    Add({0, 21, workshop, 6, 0, 0});
    Add({0, 19, workshop, 9, 0, 0});
    const std::vector<u8> before = HouseBytes();
    pool->WorkOnAllCommands();
    EXPECT_EQ(stock->AcceptsWare(5), 0u);
    // Ware 6 was named in the command for the workshop, so the store must still accept it.
    EXPECT_EQ(stock->AcceptsWare(6), 1u);
    // The house bytes stay equal although the store now refuses ware 5: acceptance is kept in the
    // stock, not in the house.
    EXPECT_EQ(HouseBytes(), before);
    // The same command a second time switches the ware back on, as code 21 toggles and does not
    // set.
    Add({0, 21, store, 5, 0, 0});
    pool->WorkOnAllCommands();
    EXPECT_EQ(stock->AcceptsWare(5), 1u);
}

TEST_F(CommandPool, MarkingTypeZeroIsRefusedForEveryone) {
    // Player 1 is the one on this machine, so the loop also shows that the local player gets no
    // exception.
    for (u8 player = 0; player < 4; player++) EXPECT_EQ(L_COMMAND_POOL::CheckCommand({player, 29, 5, 5, 0, 0}), 0u);
}

// Saves through a real file and returns its bytes. The checks are EXPECT because an ASSERT cannot
// be used in a function that returns a value. The calling tests keep a ScratchDir alive around it.
std::vector<u8> SaveBlock(const L_COMMAND_POOL& pool) {
    int* file = ZephraFile::FileOpen("queue.sav", ZEPFILE_WRITE);
    EXPECT_NE(file, nullptr);
    EXPECT_EQ(pool.Save(file), 1u);
    ZephraFile::FileClose(file);
    return ScratchDir::Read("queue.sav");
}

// The reverse of SaveBlock: writes the bytes to a file and returns what Load says, 1 for a loaded
// block and 0 for a refused one. The file is closed in both cases.
u32 LoadBlock(L_COMMAND_POOL& pool, const std::vector<u8>& bytes) {
    ScratchDir::Write("queue.sav", bytes);
    int* file = ZephraFile::FileOpen("queue.sav", ZEPFILE_READ);
    u32 result = pool.Load(file);
    ZephraFile::FileClose(file);
    return result;
}

TEST_F(CommandPool, SaveBlockIsLittleEndianAndRoundTrips) {
    ScratchDir dir;
    Add({1, 16, 0x01020304, 5, 6, 7});
    Add({2, 27, 3, 4, 9, 0});
    Add({3, 1, 1, 0, 0, 0});
    pool->WorkOnAllCommands();  // leaves executed records behind, which are saved too
    // Count is 0 again after the tick, so this command overwrites record 0, while records 1 and 2
    // keep the executed commands.
    Add({0, 19, 0xA1B2C3D4, 9, 0x100, 0xFFFFFFFF});
    const std::vector<u8> block = SaveBlock(*pool);
    // One command is waiting, yet the block has its full size: the size does not depend on Count.
    ASSERT_EQ(block.size(), L_COMMAND_POOL::SaveBlockSize);
    EXPECT_EQ(ZephraEndian::GetWordLSB(&block[0]), 1);
    EXPECT_EQ(block[2], 0);
    EXPECT_EQ(block[3], 19);
    EXPECT_EQ(ZephraEndian::GetLongLSB(&block[4]), 0xA1B2C3D4u);
    // Record 1 starts at byte 2 + 18 = 20 with its player, followed by the code at 21 and p1 at
    // 22. It still holds p1 = 3 of the second command, and the next line finds the executed mark
    // as its code.
    EXPECT_EQ(ZephraEndian::GetLongLSB(&block[2 + 18 + 2]), 3u);
    EXPECT_EQ(block[2 + 18 + 1], L_COMMAND_EXECUTED);
    EXPECT_EQ((u32)pool->Command[0].P1, 0xA1B2C3D4u);  // the queue itself stays in machine order

    L_COMMAND_POOL loaded;
    // Set to a value other than 0 to show that loading empties the local buffer.
    loaded.LocalCount = 3;
    ASSERT_EQ(LoadBlock(loaded, block), 1u);
    EXPECT_EQ(loaded.Count, 1);
    EXPECT_EQ(loaded.LocalCount, 0);
    EXPECT_EQ((u32)loaded.Command[0].P4, 0xFFFFFFFFu);
    // Saving again compares the executed records behind the queue too, not just the one that
    // waits.
    EXPECT_EQ(SaveBlock(loaded), block);
}

TEST_F(CommandPool, HostileSaveBlocksAreClampedOrRefused) {
    ScratchDir dir;
    Add({0, 27, 0, 0, 1, 0});
    std::vector<u8> block = SaveBlock(*pool);

    std::vector<u8> huge = block;
    // The count claims 65535 commands while the block has its normal size. Load takes the block
    // but cuts the count to MaxCommands, so later loops stay inside the array.
    ZephraEndian::PutWordLSB(&huge[0], 0xFFFF);
    L_COMMAND_POOL clamped;
    ASSERT_EQ(LoadBlock(clamped, huge), 1u);
    EXPECT_EQ(clamped.Count, L_COMMAND_POOL::MaxCommands);

    std::vector<u8> shortBlock(block.begin(), block.end() - 1);
    L_COMMAND_POOL kept;
    // Gives the pool contents to lose. A block that is one byte short must leave both the count
    // and the records as they were.
    kept.Count = 2;
    kept.Command[1].P1 = 77;
    EXPECT_EQ(LoadBlock(kept, shortBlock), 0u);
    EXPECT_EQ(kept.Count, 2);
    EXPECT_EQ((u32)kept.Command[1].P1, 77u);
}

// Owns the data that MoveBufferToPackage or GetTotalCommandPackage hands out and frees it even
// when an ASSERT leaves the test early. It must not be copied, as both copies would free the same
// data.
struct Package {
    SYS_NET_PACKAGE_HEADER Header = {};
    u8* Data = nullptr;
    ~Package() { ZephraMemory::FreeMemory(Data); }
};

TEST_F(CommandPool, NetworkPackagesCarryTheBufferedCommands) {
    GLOBAL_GAME_DATA.GameType = 2;
    Add({1, 27, 1, 1, 11, 0});
    Add({1, 27, 1, 2, 12, 0});
    Package client;
    // Moves the buffer out: LocalCount drops to 0 and nothing is executed yet. The commands take
    // effect once they come back in the host's package.
    pool->MoveBufferToPackage(client.Header, client.Data);
    EXPECT_EQ(pool->LocalCount, 0);
    ASSERT_NE(client.Data, nullptr);
    // The count takes 2 bytes and each command 18, which makes 38 for two commands.
    EXPECT_EQ((u32)client.Header.Length, 2u + 2 * 18);

    // The host appends it behind its own queue and ships the whole queue back.
    L_COMMAND_POOL host;
    host.Command[host.Count++] = {0, 27, 1, 3, 13, 0};
    ASSERT_EQ(host.AddPackageToCommandData(client.Header, client.Data), 1u);
    EXPECT_EQ(host.Count, 3);
    Package total;
    host.GetTotalCommandPackage(total.Header, total.Data);
    // Unlike the buffer, the host's queue is copied into the package and stays, so the host can
    // execute the same three commands.
    EXPECT_EQ(host.Count, 3);

    ASSERT_EQ(pool->SetTotalCommandData(total.Header, total.Data), 1u);
    EXPECT_EQ(pool->Count, 3);
    pool->WorkOnAllCommands();
    EXPECT_EQ(Cell(0, 1, 3), 13);
    EXPECT_EQ(Cell(1, 1, 1), 11);
    EXPECT_EQ(Cell(1, 1, 2), 12);
}

TEST_F(CommandPool, BufferAndPackagesFillTheQueueOnlyUpTo500) {
    GLOBAL_GAME_DATA.GameType = 2;
    for (u32 i = 0; i < 3; i++) Add({0, 27, 0, 0, i, 0});
    Package package;
    pool->GetTotalCommandPackage(package.Header, package.Data);  // an empty queue
    EXPECT_EQ((u32)package.Header.Length, 2u);
    // Setting the count by hand leaves room for two of the three buffered commands. The third is
    // dropped, and the buffer is empty afterwards all the same.
    pool->Count = 498;
    pool->MoveThisCommandBuffer();
    EXPECT_EQ(pool->Count, 500);
    EXPECT_EQ(pool->LocalCount, 0);
    for (u32 i = 0; i < 3; i++) Add({0, 27, 0, 0, i, 0});
    Package three;
    pool->MoveBufferToPackage(three.Header, three.Data);
    // One place is left for a package of three. The package still counts as accepted, with the
    // result 1, and the queue stops at 500.
    pool->Count = 499;
    ASSERT_EQ(pool->AddPackageToCommandData(three.Header, three.Data), 1u);
    EXPECT_EQ(pool->Count, 500);
}

TEST_F(CommandPool, PackagesWhoseLengthDoesNotMatchTheirCountAreRefused) {
    std::vector<u8> data(2 + 501 * 18);
    const u16 one = 1, many = 501;
    struct Bad {
        const char* name;
        u16 count;
        u32 length;
        bool null;
    };
    // A count of 1 asks for exactly 20 bytes, so 19 and 21 are refused. The last row has the right
    // length for its count, 2 + 501 * 18 = 9020, so nothing but the limit of 500 can refuse it.
    const Bad cases[] = {
        {"no data", 1, 20, true},
        {"shorter than its count", 1, 2 + 18 - 1, false},
        {"longer than its count", 1, 2 + 18 + 1, false},
        {"only half a count", 0, 1, false},
        {"more than 500 commands", many, 2 + 501 * 18, false},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the count into the first two bytes. Rows other than the one with 501 carry a 1
        // there, also the row of length 1, whose length does not even cover the count.
        std::memcpy(data.data(), c.count == many ? &many : &one, 2);
        SYS_NET_PACKAGE_HEADER header = {};
        header.Length = c.length;
        const u8* bytes = c.null ? nullptr : data.data();
        // A count that is neither 0 nor the package's own shows that a refused package is neither
        // appended nor put in place of the queue.
        pool->Count = 7;
        EXPECT_EQ(pool->AddPackageToCommandData(header, bytes), 0u);
        EXPECT_EQ(pool->SetTotalCommandData(header, bytes), 0u);
        EXPECT_EQ(pool->Count, 7);
    }
}

}  // namespace
