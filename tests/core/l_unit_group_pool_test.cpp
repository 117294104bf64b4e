/*
 * Drives the global pool of soldier groups through whole game ticks and direct calls, checking
 * whose turn comes, what happens when the pool is full and how broken groups or counts are put
 * right. The second half covers saving: a fixture fills the pool with groups under different
 * commands, turns it into bytes and loads bytes back through a scratch file. Raw copies of the
 * records show whether a load restored the pool or left it alone. Group indices follow the order
 * of creation, and the save tests rely on that when they name groups by number.
 */
#include "core/l_unit_group_pool.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"
#include "tests/support/abort-expect.h"
#include "tests/support/group-world.h"
#include "tests/support/scratch-dir.h"

namespace {

using GroupPool = GroupWorld;

// Squad takes type, player, x, y, size, width and direction. The other player's group lies between
// a and b, so the search for the next group has to step over it.
TEST_F(GroupPool, APlayersGroupsTakeTurnsInIndexOrder) {
    const u16 a = Squad(Militia, 0, 2, 2, 2, 1, 0);
    Squad(Militia, 1, 2, 10, 2, 1, 0);
    const u16 b = Squad(Militia, 0, 2, 20, 2, 1, 0);
    const u16 c = Squad(Militia, 0, 2, 30, 2, 1, 0);
    GLOBAL_GAME_DATA.Player[1].TakesPart = 0;
    const u16 before = lpUNITGROUPPOOL->Cursor[1];
    std::vector<u16> turns;
    for (u32 t = 0; t < 6; t++) {
        // One tick moves a player's cursor on by one group, so three groups come round every third
        // tick.
        Run(1);
        turns.push_back(lpUNITGROUPPOOL->Cursor[0]);
    }
    // The cursor starts on group 0 as the one worked last.
    ASSERT_EQ(a, 0);
    EXPECT_EQ(turns, (std::vector<u16>{b, c, a, b, c, a}));
    // A player who does not take part is skipped, his cursor untouched.
    EXPECT_EQ(+lpUNITGROUPPOOL->Cursor[1], before);
}

TEST_F(GroupPool, TheHundredFirstGroupIsRefusedAndASoldierJoinsOneWithRoom) {
    // Each soldier gets a group of his own while slots are free; the places run along rows of 40,
    // the last being (19, 2).
    for (u32 i = 0; i < 100; i++) Add(Militia, (u8)(i % 40), (u8)(i / 40));
    EXPECT_EQ(lpUNITGROUPPOOL->Used, 100u);
    const u16 first = Unit(0)->Soldier.Group;
    EXPECT_EQ(lpUNITGROUPPOOL->AddNewGroup(0), L_UNIT_GROUP_NONE);
    const u16 late = Add(Militia, 5, 10);
    EXPECT_EQ(+Unit(late)->Soldier.Group, first);
    EXPECT_EQ(+Group(first)->Count, 2);
    // No group of his class has room for an archer: he is not made.
    EXPECT_EQ(lpUNITPOOL->AddUnit(Bowman, 0, 6, 10), L_UNIT_NONE);
    EXPECT_EQ(+Tile(6, 10)->Unit, L_UNIT_NONE);
    // The check gives 1 when the groups' member lists and the group named by each soldier agree.
    EXPECT_EQ(lpUNITGROUPPOOL->CheckMembers(), 1u);
}

TEST_F(GroupPool, AGroupWhoseLeaderIsNoLongerItsSoldierGoesOnItsTurn) {
    const u16 g = Squad(Militia, 0, 2, 2, 1, 1, 0);
    // Only the soldier changes sides; the group still lists him until its turn finds the mismatch
    // and frees it.
    Unit(Group(g)->Leader)->Owner = 1;
    Tick();
    EXPECT_FALSE(lpUNITGROUPPOOL->IsGroup(g));
    EXPECT_EQ(+lpUNITGROUPPOOL->GroupCount[0], 0);
    EXPECT_EQ(+lpUNITGROUPPOOL->Cursor[0], L_UNIT_GROUP_NONE);
}

TEST_F(GroupPool, ACountWithoutGroupsIsRepaired) {
    lpUNITGROUPPOOL->GroupCount[1] = 3;
    Tick();
    // The tick reports the bad count once and still goes on to set it to 0.
    EXPECT_ABORTS(1);
    EXPECT_EQ(+lpUNITGROUPPOOL->GroupCount[1], 0);
}

TEST_F(GroupPool, TheCommandCheckTakesAnyIndex) {
    const u16 g = Squad(Militia, 1, 2, 2, 2, 1, 0);
    EXPECT_EQ(lpUNITGROUPPOOL->CheckForValidGroup(g, 1), 1u);
    EXPECT_EQ(lpUNITGROUPPOOL->CheckForValidGroup(g, 0), 0u);
    EXPECT_EQ(lpUNITGROUPPOOL->CheckForValidGroup(g + 1, 1), 0u);
    EXPECT_EQ(lpUNITGROUPPOOL->CheckForValidGroup(0xFFFF, 1), 0u);
    // Cut to 16 bits this index would be g again, so the range must be checked on the full 32
    // bits.
    EXPECT_EQ(lpUNITGROUPPOOL->CheckForValidGroup(0x10000 + g, 1), 0u);
}

class GroupPoolFile : public GroupWorld {
protected:
    // Groups in several commands: idle, marching, storming, attacking a unit.
    void Populate() {
        // The order of creation matters: idle is group 0, marching 1, storming 2 and the archers
        // 3.
        const u16 idle = Squad(Militia, 0, 2, 2, 6, 3, 2);
        (void)idle;
        const u16 marching = Squad(Militia, 0, 2, 10, 4, 2, 0);
        Group(marching)->CommandSendTo(30, 30, 4);
        // The order only waits in the queue until the group is worked on; after that the record
        // holds the march's own fields.
        Group(marching)->WorkOnGroup();
        const u16 storming = Squad(Militia, 1, 2, 20, 6, 3, 0);
        Group(storming)->CommandBerserk();
        Group(storming)->WorkOnGroup();
        const u16 archers = Squad(Bowman, 1, 30, 2, 3, 3, 0);
        Group(archers)->Command = L_UNIT_GROUP_COMMAND_ATTACK_UNIT;
        // No two bytes of these values are alike, so a wrong byte order shows.
        Group(archers)->Target = 0x0102;
        Group(archers)->Param[1] = 0x01020304;
        // There is no group 7, so this value can only come back from the file, not from a recount.
        lpUNITGROUPPOOL->Cursor[1] = 7;
    }
    std::vector<u8> Save() {
        std::vector<u8> bytes;
        int* f = ZephraFile::MemoryOpen(bytes);
        EXPECT_EQ(lpUNITGROUPPOOL->Save(f), 1u);
        // Closed before the return, because the file writes into this vector.
        ZephraFile::FileClose(f);
        return bytes;
    }
    u32 Load(const std::vector<u8>& bytes) {
        ScratchDir::Write("groups.bin", bytes);
        int* f = ZephraFile::FileOpen("groups.bin", ZEPFILE_READ);
        const u32 ok = lpUNITGROUPPOOL->Load(f);
        ZephraFile::FileClose(f);
        return ok;
    }
    ScratchDir scratch;
    // Takes in the free slots too, so a stray write to any of them is noticed.
    std::vector<u8> Records() const {
        const u8* d = lpUNITGROUPPOOL->Data;
        return std::vector<u8>(d, d + lpUNITGROUPPOOL->Capacity * sizeof(L_UNIT_GROUP));
    }
};

TEST_F(GroupPoolFile, TheSaveBlockRoundTripsAndHoldsItsWordsLittleEndian) {
    Populate();
    const std::vector<u8> records = Records();
    const std::vector<u8> saved = Save();
    // The 32 bytes in front are 8 group counts and then 8 cursors, one word per player; that puts
    // player 1's cursor at 16 + 2.
    ASSERT_EQ(saved.size(), 32u + L_POOL::HeaderSize + 100 * sizeof(L_UNIT_GROUP));
    EXPECT_EQ(ZephraEndian::GetWordLSB(&saved[0]), 2);       // player 0's groups
    EXPECT_EQ(ZephraEndian::GetWordLSB(&saved[16 + 2]), 7);  // player 1's cursor
    const u32 archers = 32 + L_POOL::HeaderSize + 3 * sizeof(L_UNIT_GROUP);
    EXPECT_EQ(ZephraEndian::GetWordLSB(&saved[archers + 174]), 0x0102);
    EXPECT_EQ(ZephraEndian::GetLongLSB(&saved[archers + 182]), 0x01020304u);
    const u16 counts[2] = {lpUNITGROUPPOOL->GroupCount[0], lpUNITGROUPPOOL->GroupCount[1]};
    // Empties the pool first, so that what is compared below must come from the load.
    lpUNITGROUPPOOL->Construct(L_UNIT_GROUP_POOL::GameCapacity);
    ASSERT_EQ(Load(saved), 1u);
    EXPECT_EQ(Records(), records);
    EXPECT_EQ(+lpUNITGROUPPOOL->GroupCount[0], counts[0]);
    EXPECT_EQ(+lpUNITGROUPPOOL->GroupCount[1], counts[1]);
    EXPECT_EQ(+lpUNITGROUPPOOL->Cursor[1], 7);
    EXPECT_EQ(Save(), saved);
}

TEST_F(GroupPoolFile, TheFieldListFollowsTheCommand) {
    Populate();
    const std::vector<u8> before = Records();
    const ENDIAN_SWAPS swapping = {ZephraEndian::ConvertWordMSB, ZephraEndian::ConvertLongMSB,
                                   ZephraEndian::ConvertWordLSB};
    lpUNITGROUPPOOL->EndianFix(swapping);
    EXPECT_EQ(+Group(3)->Target, 0x0201);
    EXPECT_EQ(+Group(3)->Count, 0x0300);
    EXPECT_EQ(+Group(2)->Storm.Delay, 0x0200);
    EXPECT_EQ(+Group(1)->Send.X, 30);  // the march's bytes stay
    // Swapping twice gives the old bytes back. The command that picks the field list is a single
    // byte, so the first swap did not alter it.
    lpUNITGROUPPOOL->EndianFix(swapping);
    EXPECT_EQ(Records(), before);
}

TEST_F(GroupPoolFile, HostileBlocksAreRefusedAndKeepThePool) {
    Populate();
    const std::vector<u8> good = Save();
    const std::vector<u8> records = Records();
    const u32 header = 32, at = header + L_POOL::HeaderSize;
    // Within a record the members are words from byte 10 on. Group 0 has 6 of them, so 10 + 2 * 6
    // is the first unused entry and a width of 7 is one too many. The bytes D0 07 read as 2000.
    auto record = [&](u32 n) { return at + n * (u32)sizeof(L_UNIT_GROUP); };
    struct Case {
        const char* What;
        u32 Offset;
        std::vector<u8> Bytes;
    } cases[] = {
        {"capacity 99", header, {99, 0, 0, 0}},
        {"record size 191", header + 16, {191, 0, 0, 0}},
        {"class 4", record(0) + 1, {4}},
        {"owner 8", record(0) + 0, {8}},
        {"81 members", record(0) + 8, {81, 0}},
        {"a member past the unit pool", record(0) + 10, {0xD0, 0x07}},
        {"an entry after the last member", record(0) + 10 + 2 * 6, {1, 0}},
        {"width 0", record(0) + 6, {0, 0}},
        {"width past the count", record(0) + 6, {7, 0}},
        {"direction 8", record(0) + 4, {8}},
        {"command 14", record(0) + 170, {14}},
        {"queued command 14", record(0) + 171, {14}},
        {"own index", record(0) + 190, {5, 0}},
    };
    for (const Case& c : cases) {
        std::vector<u8> bytes = good;
        for (u32 i = 0; i < c.Bytes.size(); i++) bytes[c.Offset + i] = c.Bytes[i];
        // The block is shortened to 99 records to match its header, so it is refused for its
        // capacity and not for its length.
        if (c.Offset == header) bytes.resize(at + 99 * sizeof(L_UNIT_GROUP));
        EXPECT_EQ(Load(bytes), 0u) << c.What;
        EXPECT_EQ(Records(), records) << c.What;
    }
    std::vector<u8> cut(good.begin(), good.end() - 1);
    EXPECT_EQ(Load(cut), 0u);
}

}  // namespace
