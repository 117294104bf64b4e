/*
 * Checks the statistics kept for eight players: counts of houses, constructions and units, and the
 * flags for which houses are released and which units are available. Each test starts from a newly
 * constructed set and changes it through the add, remove, block and release calls. Adding a house
 * raises its counts and also opens up units and further houses, while removing it lowers the
 * counts only. The last test fixes the byte layout of the save block and what a refused load
 * keeps.
 */
#include "core/l_statistic.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/zephra-endian.h"
#include "tests/support/abort-expect.h"
#include "tests/support/block-file.h"

namespace {

class Statistics : public testing::Test {
protected:
    void SetUp() override { stats.Construct(L_STATISTIC::Players); }
    void TearDown() override { stats.Destruct(); }
    const L_STATISTIC_STRUCT& Of(u8 player) const { return stats.Records[player]; }
    L_STATISTIC stats;
};

TEST_F(Statistics, AfterClearingEveryHouseIsReleasedAndNoUnitAvailable) {
    for (u8 t = 0; t < 29; t++) EXPECT_EQ(Of(3).Released[t], 1) << (int)t;
    for (u8 u = 0; u < 35; u++) EXPECT_EQ(Of(3).Available[u], 0) << (int)u;
    // A storehouse makes serfs and builders available.
    stats.AddHouse(3, 11);
    // The comparison covers all 35 unit types, so it also fails if the house opens up one too
    // many.
    for (u8 u = 0; u < 35; u++) EXPECT_EQ(Of(3).Available[u], u == 0 || u == 9) << (int)u;
    // A sawmill: sawyers and the animals that need no house of their own.
    stats.AddHouse(4, 0);
    for (u8 u = 0; u < 35; u++) EXPECT_EQ(Of(4).Available[u], u == 5 || u >= 27) << (int)u;
    // The unary plus hands EXPECT_EQ a temporary int, so no reference is bound to the record's own
    // field.
    EXPECT_EQ(+Of(4).Houses[0], 1);
    EXPECT_EQ(+Of(4).TotalHouses, 1);
}

TEST_F(Statistics, BlockingWithdrawsNothingAndRemovalKeepsWhatWasMadeAvailable) {
    stats.ClearStatistic();
    // Clearing sets every house to released, so these two are reset by hand to let a later release
    // show.
    stats.Records[2].Released[8] = 0;
    stats.Records[2].Released[22] = 0;
    // Blocks have to be in place before the house is added, because that is when releases are
    // given out and blocked types are passed over.
    stats.BlockHouse(2, 22);
    stats.BlockHouse(2, 11);
    stats.AddHouse(2, 8);  // the field house releases the pig farm and the butcher
    EXPECT_EQ(Of(2).Released[16], 1);
    EXPECT_EQ(Of(2).Released[22], 0);  // blocked
    EXPECT_EQ(Of(2).Released[11], 1);  // blocked, but released from the start
    EXPECT_EQ(Of(2).Available[4], 1);
    stats.RemoveHouse(2, 8);
    EXPECT_EQ(+Of(2).Houses[8], 0);
    // Availability is not recomputed from the houses that remain, so unit 4 stays available with
    // no house 8 left.
    EXPECT_EQ(Of(2).Available[4], 1);
    stats.ReleaseHouse(2, 8);
    EXPECT_EQ(Of(2).Released[8], 1);
    stats.ReleaseAll(5);
    for (u8 u = 0; u < 35; u++) EXPECT_EQ(Of(5).Available[u], 1);
}

TEST_F(Statistics, CountsNeverGoBelowZeroAndBadPlayersAndTypesChangeNothing) {
    const std::vector<u8> before((u8*)stats.Records, (u8*)stats.Records + 8 * 285);
    // Removing from a count of zero is ignored silently. The six aborts expected below belong to
    // the six calls with a bad player or type.
    stats.RemoveHouse(0, 3);
    stats.RemoveConstruction(0, 3);
    stats.RemoveUnit(0, 3);
    // 8, 29 and 35 are the first values past the players, the house types and the unit types.
    stats.AddConstruction(8, 3);
    stats.AddHouse(255, 3);
    stats.AddUnit(9, 3);
    stats.AddConstruction(0, 29);
    stats.AddHouse(0, 200);
    stats.AddUnit(0, 35);
    EXPECT_ABORTS(6);
    EXPECT_EQ(std::vector<u8>((u8*)stats.Records, (u8*)stats.Records + 8 * 285), before);
    stats.AddConstruction(0, 3);
    stats.AddUnit(0, 30);
    stats.RemoveConstruction(0, 3);
    stats.RemoveUnit(0, 30);
    EXPECT_EQ(+Of(0).TotalConstructions, 0);
    EXPECT_EQ(+Of(0).TotalUnits, 0);
    EXPECT_EQ(stats.GetHouses(8, 0), 0);
    EXPECT_EQ(stats.GetHouses(0, 29), 0);
}

TEST_F(Statistics, TheSaveBlockHoldsTheAnimalCountsBigEndianAndLoadsOnlyEightPlayers) {
    ScratchDir dir;
    stats.AddHouse(1, 11);
    stats.AddConstruction(1, 2);
    // 258 is 0x0102, so its two bytes differ and a wrong byte order would read as 513.
    for (u32 i = 0; i < 258; i++) stats.AddUnit(1, 30);
    for (u32 i = 0; i < 3; i++) stats.AddUnit(1, 28);
    const std::vector<u8> block = WriteBlock([&](int* f) { EXPECT_EQ(stats.WriteToFile(f), 1u); });
    // One count byte and eight records of 285 bytes make 1 + 2280 = 2281.
    ASSERT_EQ(block.size(), 2281u);
    EXPECT_EQ(block[0], 8);
    const u8* r = &block[1 + 285];
    // Within a record the house words start at 0, the construction words at 58, the unit words at
    // 120 and the unit total at 190. Unit 28 and the total 258 + 3 = 261 are stored low byte
    // first, unit 30 high byte first.
    EXPECT_EQ(ZephraEndian::GetWordLSB(r + 2 * 11), 1);
    EXPECT_EQ(ZephraEndian::GetWordLSB(r + 58 + 2 * 2), 1);
    EXPECT_EQ(ZephraEndian::GetWordLSB(r + 120 + 2 * 28), 3);
    EXPECT_EQ(ZephraEndian::GetWordMSB(r + 120 + 2 * 30), 258);
    EXPECT_EQ(ZephraEndian::GetWordLSB(r + 190), 261);
    // Saving must not leave the swapped word in memory.
    EXPECT_EQ(+Of(1).Units[30], 258);

    L_STATISTIC loaded;
    ASSERT_EQ(ReadBlock(block, [&](int* f) { return loaded.Load(f); }), 1u);
    EXPECT_EQ(loaded.Count, 8);
    EXPECT_EQ(+loaded.Records[1].Units[30], 258);
    EXPECT_EQ(+loaded.Records[1].Houses[11], 1);
    // The count byte has to be exactly 8; fewer players are refused just like more.
    for (u8 count : {0, 7, 9, 255}) {
        std::vector<u8> other = block;
        other[0] = count;
        EXPECT_EQ(ReadBlock(other, [&](int* f) { return loaded.Load(f); }), 0u) << (int)count;
    }
    // One missing byte is enough to fail, and the values from the earlier good load must survive
    // it.
    std::vector<u8> cut(block.begin(), block.end() - 1);
    EXPECT_EQ(ReadBlock(cut, [&](int* f) { return loaded.Load(f); }), 0u);
    EXPECT_EQ(loaded.Count, 8);
    EXPECT_EQ(+loaded.Records[1].Units[30], 258);
    // TearDown destructs only the fixture's own object, so this one is released by hand.
    loaded.Destruct();
}

}  // namespace
