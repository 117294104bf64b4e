/*
 * Exercises a computer player through the lpCSERVICES calls and its own turn function, in a world
 * set up by the ComputerWorld fixture. One group of tests sets statistics and countdowns by hand
 * and checks which house is chosen and on which turns each planner moves. The other saves the
 * player to a block of bytes and reads it back through a scratch file, first unchanged and then
 * with single fields overwritten. The byte offsets in those tests follow the stored layout, so a
 * change to the layout means changing them too.
 */
#include "ai/c_central.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ai/c_building.h"
#include "ai/c_military.h"
#include "core/l_statistic.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"
#include "tests/support/computer-world.h"

namespace {

class Central : public ComputerWorld {
protected:
    // Returned by reference, so a test can write the house counts that the player's decisions are
    // based on.
    L_STATISTIC_STRUCT& Statistic() { return lpSTATISTIC->Records[AI]; }

    std::vector<u8> Block() {
        std::vector<u8> bytes;
        int* f = ZephraFile::MemoryOpen(bytes);
        EXPECT_EQ(lpCSERVICES->Save(Computer, f), 1u);
        ZephraFile::FileClose(f);
        return bytes;
    }
    // The computer player read back from a block; null when refused.
    C_CENTRAL* Read(std::vector<u8> bytes) {
        // The bytes go through a real file, so loading is tested with FileOpen rather than the
        // memory file that Block uses. A player that is returned belongs to the test, which must
        // delete it.
        ScratchBytes = bytes;
        const std::string path = (World.Scratch / "computer.bin").string();
        FILE* out = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
        int* f = ZephraFile::FileOpen(path.c_str(), ZEPFILE_READ);
        C_CENTRAL* c = lpCSERVICES->Load(f, AI);
        ZephraFile::FileClose(f);
        return c;
    }
    std::vector<u8> ScratchBytes;
};

TEST_F(Central, TheHouseChoiceFollowsItsRulesInOrder) {
    struct Row {
        const char* Case;
        u8 Index;          // first-house index
        u16 Total;         // houses in all
        u16 Inns;
        u8 Blocked;        // a blocked type, 255 none
        u16 Divisors;      // of the three proportion rules
        u8 Chosen;
        u8 IndexAfter;
    } rows[] = {
        {"a fresh player starts with the inn", 0, 0, 0, 255, 1, 27, 1},
        {"a blocked entry keeps the index; the missing first houses go on", 0, 0, 0, 27, 1, 13, 0},
        {"30 houses with one inn want no inn: the necessary houses", 16, 30, 1, 255, 1, 12, 16},
        {"31 houses with one inn want a second", 16, 31, 1, 255, 1, 27, 16},
        {"divisors of 0 ask for nothing", 16, 31, 1, 255, 0, 12, 16},
    };
    for (const Row& row : rows) {
        Statistic() = L_STATISTIC_STRUCT();
        // A first-house index above 0 stands for a player past its opening, so one of each first
        // house is put in place; with index 0 none exist and they are still wanted.
        for (u8 t : C_CENTRAL_FIRST_HOUSE_SEQUENCE)
            if (row.Index) Statistic().Houses[t] = 1;
        // The inn count is set after the loop, so that the row's number replaces the one the loop
        // may have put there.
        Statistic().Houses[27] = row.Inns;
        Statistic().Houses[17] = Statistic().Houses[11] = 3;  // towers and stores enough
        Statistic().TotalHouses = row.Total;
        for (u32 t = 0; t < L_HOUSE_TYPE_COUNT; t++) Computer->Building->HouseTypeBlock[t] = 0;
        if (row.Blocked != 255) Computer->Building->HouseTypeBlock[row.Blocked] = C_BUILDING_BLOCKED;
        // With a divisor of 15 the rows sit on either side of the limit: 30 houses are content
        // with one inn and 31 ask for a second. A row with Divisors 0 sets all three divisors to
        // 0.
        Computer->Character.InnDivisor = (u16)(15 * row.Divisors);
        Computer->Character.TowerDivisor = Computer->Character.StorehouseDivisor = (u16)(10 * row.Divisors);
        Computer->FirstHouseIndex = row.Index;
        EXPECT_EQ(Computer->ChooseHouse(), row.Chosen) << row.Case;
        // The plus turns the byte into an int, so a failure prints a number and not a character.
        EXPECT_EQ(+Computer->FirstHouseIndex, row.IndexAfter) << row.Case;
    }
}

TEST_F(Central, TheCountdownsPaceTheTurnsAndNoBuildStopsOnlyTheBuilding) {
    std::vector<u32> builds, personnel, military;
    for (u32 turn = 1; turn <= 21; turn++) {
        const u8 step = Computer->Building->Step;
        const u16 phase = Computer->Military->Phase;
        // The countdown is read before the turn because a turn that starts at 0 is one on which
        // personnel work is due. Building and military turns are instead recognised by a change in
        // Step or Phase.
        const u16 before = Computer->PersonnelCountdown;
        Computer->WorkOnAI();
        if (Computer->Building->Step != step) builds.push_back(turn);
        if (Computer->Military->Phase != phase) military.push_back(turn);
        if (before == 0) personnel.push_back(turn);
    }
    // The gaps are 10 turns for building, 8 for personnel and 3 for the military, and 21 turns are
    // enough to see each of them repeat.
    EXPECT_EQ(builds, (std::vector<u32>{1, 11, 21}));
    EXPECT_EQ(personnel, (std::vector<u32>{1, 9, 17}));
    EXPECT_EQ(military, (std::vector<u32>{1, 4, 7, 10, 13, 16, 19}));
    // The inn was chosen on the first turn.
    EXPECT_EQ(+Computer->Building->Job.HouseType, 27);

    C_CENTRAL* other = lpCSERVICES->Create(2);
    lpCSERVICES->SetBuildingAllowed(other, 0);
    std::vector<u16> countdowns;
    for (u32 turn = 0; turn < 3; turn++) {
        other->WorkOnAI();
        countdowns.push_back(other->BuildCountdown);
    }
    // With building not allowed the 16-bit countdown is not reset but runs on below 0, so it wraps
    // to 65535 and keeps falling.
    EXPECT_EQ(countdowns, (std::vector<u16>{65535, 65534, 65533}));
    EXPECT_EQ(+other->Building->Step, 0);
    EXPECT_EQ(+other->Building->Job.State, C_CONSTRUCTION_IDLE);
    // Three turns include only the first military turn, so a phase of 1 shows that the military
    // goes on while building stands still.
    EXPECT_EQ(+other->Military->Phase, 1);  // military turns 1 and 4
    lpCSERVICES->Delete(other);
}

TEST_F(Central, AtMostTheMaximumConstructionsStillStepsTheBuilding) {
    // With two constructions under way no new job may start, yet the planner's step still
    // advances.
    Statistic().TotalConstructions = 2;
    Computer->WorkOnAI();
    EXPECT_EQ(+Computer->Building->Job.State, C_CONSTRUCTION_IDLE);
    EXPECT_EQ(+Computer->Building->Step, 1);
}

TEST_F(Central, TheBlockIsReadBackAsItWasWritten) {
    // Forty turns move the planners away from their starting state, so fields that were not saved
    // or restored are more likely to show.
    for (u32 turn = 0; turn < 40; turn++) Computer->WorkOnAI();
    lpCSERVICES->SetBuildingAllowed(Computer, 0);
    Computer->Military->AddTownDefensePosition(40, 40, 2, 1, 5, 1);
    // Four different bytes make a wrong byte order or a shifted offset visible in the check on the
    // block below.
    Computer->Character.RecruitTick = 0x01020304;
    const std::vector<u8> block = Block();
    ASSERT_EQ(block.size(), C_CENTRAL_BLOCK_SIZE);
    EXPECT_EQ(ZephraEndian::GetLongLSB(block.data() + 1496 + 22), 0x01020304u);
    EXPECT_EQ(ZephraEndian::GetLongLSB(block.data() + 109 + 65), 0u);  // no address is stored
    C_CENTRAL* loaded = Read(block);
    ASSERT_NE(loaded, nullptr);
    // Building was switched off before the save, so reading 1 here shows that the loaded player
    // gets the default and not the saved player's setting.
    EXPECT_EQ(+loaded->BuildingAllowed, 1u);  // not part of the block
    // The link back to the owner must be set anew on loading and point to the loaded player.
    EXPECT_EQ(+loaded->Military->Central, loaded);
    std::vector<u8> again;
    int* f = ZephraFile::MemoryOpen(again);
    ASSERT_EQ(lpCSERVICES->Save(loaded, f), 1u);
    ZephraFile::FileClose(f);
    // Saving the loaded player again and comparing the blocks covers all stored bytes without
    // naming each field.
    EXPECT_EQ(again, block);
    lpCSERVICES->Delete(loaded);
}

TEST_F(Central, AHostileBlockIsRefused) {
    Computer->Military->Troops[0] = {3, 1, 1, 0, 30, 1, 0, 0, 0, 0};
    Computer->Building->AddHouseToBuild(9);
    // Each row damages a fresh copy of this block, so the rows don't affect one another.
    const std::vector<u8> good = Block();
    struct Row {
        const char* Case;
        u32 At;
        std::vector<u8> Bytes;
    } rows[] = {
        {"another player's building planner", 0, {2}},
        {"another player's military planner", 109, {7}},
        {"a job state that is none", 4 + 2, {2, 0, 0, 0}},
        {"a house type past 28", 4 + 1, {29, 0, 0, 0, 0, 0}},
        {"a search area past 75", 4, {76, 1, 0, 0, 0, 0}},
        {"a region attempt past 100", 4, {0, 14, 0, 0, 0, 0, 101}},
        {"a house id past the pool", 4 + 34, {0xF4, 0x01}},
        {"a street recheck house past the pool", 104, {0xF4, 0x01}},
        {"a troop state past 3", 109 + 69 + 4, {4}},
        {"a troop group past the pool", 109 + 69, {100, 0}},
        {"an alert index past 9 in state 3", 109 + 69 + 4, {3, 30, 0, 1, 0, 0, 0, 0, 0, 10, 0}},
        {"more than 20 defence positions", 109 + 873, {21}},
        {"an influence rectangle off the map", 109 + 45, {0x2C, 0x01, 0, 0}},
        {"a first-house index past 16", 1533, {17}},
    };
    for (const Row& row : rows) {
        std::vector<u8> bad = good;
        // The row's bytes replace those from At onwards and the length stays the same. Multi-byte
        // values are stored low byte first: 0xF4, 0x01 is 500 and 0x2C, 0x01 is 300.
        std::copy(row.Bytes.begin(), row.Bytes.end(), bad.begin() + row.At);
        C_CENTRAL* c = Read(bad);
        // A block that is accepted by mistake is reported but does not end the loop, so the
        // remaining rows still run and the player is deleted.
        EXPECT_EQ(c, nullptr) << row.Case;
        if (c) lpCSERVICES->Delete(c);
    }
    // A block one byte short must be refused as well, even though its other bytes are good.
    std::vector<u8> shortBlock(good.begin(), good.end() - 1);
    EXPECT_EQ(Read(shortBlock), nullptr);
    // The undamaged block must still load; otherwise the refusals above could come from the block
    // itself and would prove nothing about the rows.
    C_CENTRAL* c = Read(good);
    EXPECT_NE(c, nullptr);
    if (c) lpCSERVICES->Delete(c);
}

}  // namespace
