/*
 * Checks the region pool that belongs to a map, where a region is a rectangle of one resource and
 * the tile patterns decide whether it still holds any. The tests that work on regions create them
 * through Add, paint ore tiles where they matter, call the pool and compare slots, counters or
 * tile marks. A fresh pool hands out slots from 0 upwards, so expected results name regions by the
 * order of the Add calls. The last test sends the map through a file and expects its pool to come
 * back with it.
 */
#include "ai/c_region_pool.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/l_map.h"
#include "framework/zephra-file.h"
#include "tests/support/abort-expect.h"
#include "tests/support/scratch-dir.h"

namespace {

// A 20 x 20 map behind lpMAP whose regions are the computer players' pool.
class RegionPool : public ::testing::Test {
protected:
    void SetUp() override {
        // This comes before Construct so that the new map carries the pool that Of looks up below.
        C_REGION_POOL::InstallInMap();
        Map.Construct(20, 20, 0);
        lpMAP = &Map;
        Pool = C_REGION_POOL::Of(&Map);
        ASSERT_NE(Pool, nullptr);
    }
    // Map goes away with the fixture, so the global pointer must not outlive it.
    void TearDown() override { lpMAP = nullptr; }

    void Ore(s32 x, s32 y, u8 pattern) { Map.GetMapPos(x, y)->Pattern = pattern; }
    // The right and bottom edges lie one past the last tile: y 5 with height 4 gives bottom 9.
    u16 Add(s32 x, s32 y, s32 w, s32 h, u8 resource) {
        SYS_RECT r;
        r.Assign(x, y, w, h);
        return Pool->AddRegion(r, resource);
    }

    L_MAP Map;
    C_REGION_POOL* Pool = nullptr;
};

TEST_F(RegionPool, RecheckShrinksToTheRemainingOre) {
    u16 coal = Add(2, 2, 6, 6, L_MAP_REGION_COAL);
    Ore(4, 6, 153);
    Ore(6, 5, 152);
    Ore(3, 3, 148);  // iron does not keep a coal region
    EXPECT_EQ(Pool->RecheckRegion(coal), 1u);
    const SYS_RECT& r = Pool->GetPtr(coal)->Rect;
    // Coal at (4, 6) and (6, 5) gives left 4, top 5, right 6 + 1 and bottom 6 + 1; counting the
    // iron would pull left and top to 3.
    EXPECT_EQ(s32(r.left), 4);
    EXPECT_EQ(s32(r.top), 5);
    EXPECT_EQ(s32(r.right), 7);
    EXPECT_EQ(s32(r.bottom), 7);

    u16 gold = Add(10, 10, 3, 3, L_MAP_REGION_GOLD);
    EXPECT_EQ(Pool->RecheckRegion(gold), 0u);
}

TEST_F(RegionPool, MinedOutRegionsAreRemovedInTurn) {
    Add(0, 0, 2, 2, L_MAP_REGION_STONE);
    Add(4, 4, 2, 2, L_MAP_REGION_IRON);
    Add(8, 8, 2, 2, L_MAP_REGION_STONE);
    Ore(0, 0, 130);
    Ore(8, 8, 137);
    // The index moves on before the recheck: slot 1 first, then 2, then round to 0.
    Pool->WorkOnRegionChecking();
    EXPECT_EQ(Pool->CheckIndex, 1);
    EXPECT_EQ(Pool->GetPtr(1)->Resource, L_MAP_REGION_FREE);
    EXPECT_EQ(Pool->Pool.Used, 2u);
    Ore(8, 8, 0);
    Pool->WorkOnRegionChecking();
    EXPECT_EQ(Pool->GetPtr(2)->Resource, L_MAP_REGION_FREE);
    // Slot 1 is already free, so the highest used slot falls from 2 straight to 0.
    EXPECT_EQ(Pool->Pool.HighestUsed, 0u);
    Ore(0, 0, 0);
    Pool->WorkOnRegionChecking();
    EXPECT_EQ(Pool->CheckIndex, 0);
    EXPECT_EQ(Pool->Pool.Used, 0u);
}

TEST_F(RegionPool, NearestRegionsInOrder) {
    // Centres at distances 7, 3 and 3 from (0, 0) in slot order, and one of another kind.
    Add(8, 0, 4, 2, L_MAP_REGION_IRON);  // centre (10, 0): 10 / 1.414 = 7
    Add(3, 0, 2, 2, L_MAP_REGION_IRON);  // centre (4, 1): 5 / 1.414 = 3
    Add(0, 2, 2, 6, L_MAP_REGION_GOLD);
    Add(0, 3, 2, 2, L_MAP_REGION_IRON);  // centre (1, 4): 3
    // The last argument is a rank from 0: slots 1 and 3 tie at distance 3 and the lower slot comes
    // first, then slot 0 at 7.
    EXPECT_EQ(Pool->SearchNearestRegion(0, 0, L_MAP_REGION_IRON, 0), 1);
    EXPECT_EQ(Pool->SearchNearestRegion(0, 0, L_MAP_REGION_IRON, 1), 3);
    EXPECT_EQ(Pool->SearchNearestRegion(0, 0, L_MAP_REGION_IRON, 2), 0);
    EXPECT_EQ(Pool->SearchNearestRegion(0, 0, L_MAP_REGION_IRON, 3), 0xFFFF);
    EXPECT_EQ(Pool->SearchNearestRegion(0, 0, L_MAP_REGION_COAL, 0), 0xFFFF);
}

TEST_F(RegionPool, FillAreaMarksAroundRegions) {
    Add(0, 0, 2, 2, L_MAP_REGION_COAL);
    Add(10, 10, 2, 2, L_MAP_REGION_GOLD);
    SYS_RECT all;
    all.Assign(0, 0, 20, 20);
    // Clearing first makes 0 mean untouched, which the last check needs.
    Map.ClearTempCalcWords();
    Pool->FillArea(all);
    // The coal region grown by one and clipped at the corner; one more row below, and
    // the last row is included.
    std::vector<std::pair<s32, s32>> marked;
    for (s32 y = 0; y < 20; y++)
        for (s32 x = 0; x < 20; x++)
            if (Map.GetMapPos(x, y)->TempCalc == L_MAP_REGION_COAL) marked.push_back({x, y});
    std::vector<std::pair<s32, s32>> expected;
    // The region ends before column 2 and row 2, so marks cover columns 0 to 2 and rows 0 to 2 + 2
    // = 4.
    for (s32 y = 0; y <= 4; y++)
        for (s32 x = 0; x < 3; x++) expected.push_back({x, y});
    EXPECT_EQ(marked, expected);
    EXPECT_EQ(u16(Map.GetMapPos(9, 9)->TempCalc), L_MAP_REGION_GOLD);
    EXPECT_EQ(u16(Map.GetMapPos(12, 13)->TempCalc), L_MAP_REGION_GOLD);
    EXPECT_EQ(u16(Map.GetMapPos(13, 13)->TempCalc), 0);
}

TEST_F(RegionPool, TileTests) {
    L_MAPPOS t = {};
    // 255 means no resource; 138 has none although it lies between 130 and 144, which do.
    const std::pair<u8, u8> cases[] = {{150, 3}, {130, 0}, {155, 1}, {144, 2}, {200, 255}, {138, 255}};
    for (auto [pattern, resource] : cases) {
        t.Pattern = pattern;
        EXPECT_EQ(C_REGION_POOL::CheckForPositionType(&t), resource) << (int)pattern;
    }
    t.Pattern = 134;
    EXPECT_EQ(C_REGION_GetStoneAmount(&t), 2u);
    t.Pattern = 155;
    EXPECT_EQ(C_REGION_GetCoalAmount(&t), 4u);
}

TEST_F(RegionPool, BlockRoundTripKeepsThePool) {
    ScratchDir dir;
    Add(1, 1, 3, 3, L_MAP_REGION_GOLD);
    Add(5, 5, 2, 4, L_MAP_REGION_STONE);
    // The hole at slot 0 shows that loading keeps slot positions instead of packing the regions.
    Pool->RemoveRegion(0);
    Pool->CheckIndex = 1;
    int* f = ZephraFile::FileOpen("map.bin", ZEPFILE_WRITE);
    ASSERT_EQ(Map.WriteToFile(f), 1u);
    ZephraFile::FileClose(f);

    L_MAP read;
    f = ZephraFile::FileOpen("map.bin", ZEPFILE_READ);
    ASSERT_EQ(read.Load(f), 1u);
    ZephraFile::FileClose(f);
    C_REGION_POOL* pool = C_REGION_POOL::Of(&read);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->CheckIndex, 1);
    EXPECT_EQ(pool->Pool.Capacity, 40u);
    EXPECT_EQ(pool->Pool.Used, 1u);
    EXPECT_EQ(pool->Pool.FreeHint, 0u);
    EXPECT_EQ(pool->GetPtr(0)->Resource, L_MAP_REGION_FREE);
    EXPECT_EQ(pool->GetPtr(1)->Resource, L_MAP_REGION_STONE);
    EXPECT_EQ(s32(pool->GetPtr(1)->Rect.bottom), 9);
    // The callbacks are back: the free slot is handed out next.
    EXPECT_EQ(pool->AddRegion(pool->GetPtr(1)->Rect, L_MAP_REGION_COAL), 0);
}

}  // namespace
