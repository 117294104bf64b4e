/*
 * Checks the global house description tables as binary data (loading, saving, refusing files of
 * the wrong length, defaults) and as game data (the sample's economy and building plans), then the
 * queries that turn a plan into map tiles. The tables outlive a single test, so HouseDescriptions
 * resets them around each one, and a test that needs the sample loads it first. PlanQueries builds
 * one small description by hand instead, and publishes its own map and unit pool through lpMAP and
 * lpUNITPOOL.
 */
#include "core/l_house_description.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/endian_convert.h"
#include "core/l_house.h"
#include "core/l_map.h"
#include "core/l_unit_pool.h"
#include "framework/zephra-app.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"
#include "tests/support/sample-data.h"
#include "tests/support/scratch-dir.h"

namespace {

const std::string SamplePath() { return SampleDataRoot() + "/data/defines/houses.dat"; }

// Returns the loader's own result, or 0 when the file cannot be opened, so a 0 alone does not tell
// the two apart. The file is closed whether or not the load succeeds.
u32 LoadFrom(const std::string& path) {
    int* f = ZephraFile::FileOpen(path.c_str(), ZEPFILE_READ);
    if (!f) return 0;
    u32 r = L_HOUSE_DESCRIPTION_LOAD(f);
    ZephraFile::FileClose(f);
    return r;
}

class HouseDescriptions : public testing::Test {
protected:
    void SetUp() override { L_HOUSE_DESCRIPTION_RESET(); }
    void TearDown() override { L_HOUSE_DESCRIPTION_RESET(); }
};

TEST_F(HouseDescriptions, SampleFileHoldsFieldsAtTheirOffsets) {
    std::vector<u8> bytes = ScratchDir::Read(SamplePath());
    // 30 general animations of 70 bytes make 2100, and 29 house records of 1688 bytes make 48952,
    // together 51052.
    ASSERT_EQ(bytes.size(), 51052u);
    ASSERT_EQ(LoadFrom(SamplePath()), 1u);
    // Spot fields of one description, read straight from the file.
    const u32 t = 27;
    // House records follow the 2100 bytes of general animations, so type 27 starts at 2100 + 45576
    // = 47676.
    const u8* rec = bytes.data() + 2100 + 1688 * t;
    const L_HOUSE_DESCRIPTION_STRUCT& d = L_HOUSE_DESCRIPTION[t];
    // The unary plus hands the macro a promoted temporary instead of a reference to the field, and
    // lets a u8 print as a number rather than a character.
    EXPECT_EQ(+d.Sprite, ZephraEndian::GetWordLSB(rec));
    // Animations start at byte 88 and take 70 bytes each; the 30 two-byte sprites fill the first
    // 60, which puts the frame count at 60.
    EXPECT_EQ(+d.Animation[1].FrameCount, ZephraEndian::GetWordLSB(rec + 88 + 70 + 60));
    EXPECT_EQ(+d.Animation[6].OffsetY, (s32)ZephraEndian::GetLongLSB(rec + 88 + 6 * 70 + 66));
    EXPECT_EQ(+d.EntranceDy, (s8)rec[1425]);
    // The plan is stored row by row, ten cells to a row, so row 4, column 5 is byte 45 of it.
    EXPECT_EQ(+d.Plan[4][5], rec[1428 + 45]);
    // A first index step is 48 bytes and a second is 8, a pair of four-byte offsets: 1 * 48 + 2 *
    // 8 + 0.
    EXPECT_EQ(+d.WarePileOffset[1][2][0], (s32)ZephraEndian::GetLongLSB(rec + 1530 + 48 + 16));
    EXPECT_EQ(+d.MaxHitPoints, ZephraEndian::GetWordLSB(rec + 1647));
    // Twelve one-byte sounds come before the two-byte frames; 12 + 24 bytes from 1652 end exactly
    // at 1688.
    EXPECT_EQ(+d.Sounds.Frame[0], ZephraEndian::GetWordLSB(rec + 1652 + 12));
    EXPECT_EQ(+L_HOUSE_GENERAL_DESCRIPTION.Animation[29].Sprite[0], ZephraEndian::GetWordLSB(bytes.data() + 29 * 70));
}

TEST_F(HouseDescriptions, SaveWritesWhatWasLoaded) {
    ASSERT_EQ(LoadFrom(SamplePath()), 1u);
    ScratchDir dir;
    int* f = ZephraFile::FileOpen("out.dat", ZEPFILE_WRITE);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(L_HOUSE_DESCRIPTION_SAVE(f), 1u);
    ZephraFile::FileClose(f);
    // Comparing whole files also covers fields that no other test reads, and shows that saving
    // restores the file's byte order.
    EXPECT_EQ(ScratchDir::Read("out.dat"), ScratchDir::Read(SamplePath()));
    // Loading twice converts each block once per read.
    ASSERT_EQ(LoadFrom("out.dat"), 1u);
    // The sample numbers its sprites 4 * type, so type 5 holds 20; a block converted twice or not
    // at all would give another value.
    EXPECT_EQ(+L_HOUSE_DESCRIPTION[5].Sprite, 20u);
}

TEST_F(HouseDescriptions, DamagedFilesLeaveTheTablesAsTheyWere) {
    ASSERT_EQ(LoadFrom(SamplePath()), 1u);
    std::vector<u8> good = ScratchDir::Read(SamplePath());
    ScratchDir dir;
    struct Case {
        const char* name;
        std::vector<u8> bytes;
    };
    // One byte too few and one too many are the closest misses, so the length has to match
    // exactly.
    std::vector<u8> shortFile(good.begin(), good.end() - 1);
    std::vector<u8> longFile = good;
    longFile.push_back(0);
    // The short and long files differ from the tables in every description.
    for (std::vector<u8>* b : {&shortFile, &longFile})
        for (u32 t = 0; t < 29 && 2100 + 1688 * t < b->size(); t++) (*b)[2100 + 1688 * t] ^= 0x55;
    for (const Case& c : {Case{"short", shortFile}, Case{"long", longFile}, Case{"empty", {}}}) {
        ScratchDir::Write(c.name, c.bytes);
        EXPECT_EQ(LoadFrom(c.name), 0u) << c.name;
        // A loader that filled the tables before noticing the wrong length would fail here: type 5
        // would show 20 ^ 0x55 = 65 instead of 20.
        for (u32 t = 0; t < 29; t++) EXPECT_EQ(+L_HOUSE_DESCRIPTION[t].Sprite, 4 * t) << c.name;
    }
    EXPECT_EQ(L_HOUSE_DESCRIPTION_LOAD(nullptr), 0u);
}

TEST(HouseDescriptionDefaults, AnimationsAndSoundsStartEmpty) {
    L_HOUSE_DESCRIPTION_RESET();
    const L_HOUSE_DESCRIPTION_STRUCT& d = L_HOUSE_DESCRIPTION[3];
    // Animation 18, sprite 29 and sound 11 are the last of their arrays, so a fill that stops
    // early is noticed.
    EXPECT_EQ(+d.Animation[18].Sprite[29], 0xFFFF);
    EXPECT_EQ(+d.Animation[18].FrameCount, 0);
    EXPECT_EQ(+d.Sounds.Sound[11], 255);
    EXPECT_EQ(+d.Sounds.Frame[11], 0xFFFF);
    EXPECT_EQ(+d.MaxHitPoints, 0);
    EXPECT_EQ(+d.Plan[5][5], 0);
}

// The sample economy and plans as the game relies on them.
// The school trains with coins, the inn serves wine, bread and sausage, the tower throws
// stones, the barracks holds recruits; each has room around it for attackers.
TEST_F(HouseDescriptions, SampleSchoolBarracksInnAndTower) {
    ASSERT_EQ(LoadFrom(SamplePath()), 1u);
    const L_HOUSE_DESCRIPTION_STRUCT* d = L_HOUSE_DESCRIPTION;
    // Type 13 is the school, 27 the inn, 17 the tower and 21 the barracks.
    EXPECT_EQ(+d[13].InputWare[0], 7);
    EXPECT_EQ(std::vector<u8>(d[27].InputWare, d[27].InputWare + 3), (std::vector<u8>{8, 10, 13}));
    EXPECT_EQ(+d[17].InputWare[0], 1);
    EXPECT_EQ(+d[21].Inhabitant, 13);
    for (u32 t : {13, 17, 21, 27}) {
        SCOPED_TRACE(t);
        // Bit 4 marks the cells that the coherence test below counts against BuilderCount.
        u32 attackCells = 0;
        for (const auto& row : d[t].Plan)
            for (u8 cell : row) attackCells += (cell & 4) != 0;
        EXPECT_GE(attackCells, 4u);
        EXPECT_GT(+d[t].ProductionTime, 0);
        EXPECT_GT(+d[t].PauseTime, 0);
    }
}

TEST_F(HouseDescriptions, SampleEconomyAndPlansAreCoherent) {
    ASSERT_EQ(LoadFrom(SamplePath()), 1u);
    // Unit type -> house types that make it available (255 none).
    const u8 releasers[14][3] = {{11, 255, 255}, {9, 255, 255}, {3, 4, 5},     {16, 12, 255}, {8, 28, 255},
                                 {0, 19, 20},    {7, 22, 255},  {24, 25, 255}, {255, 255, 255}, {11, 255, 255},
                                 {14, 255, 255}, {2, 10, 255},  {1, 15, 255},  {21, 17, 255}};
    std::set<u32> listed;
    for (auto& row : releasers)
        for (u8 h : row)
            if (h != 255) listed.insert(h);
    std::set<u32> made;
    for (u32 t = 0; t < 29; t++) {
        SCOPED_TRACE("house type " + std::to_string(t));
        const L_HOUSE_DESCRIPTION_STRUCT& d = L_HOUSE_DESCRIPTION[t];
        for (u8 w : d.OutputWare)
            if (w != 255) made.insert(w);
        EXPECT_GT(+d.MaxHitPoints, 0);
        // At least 50 hit points for each construction ware: 3 of one and 2 of the other need 250.
        // The check above covers a house that takes none.
        EXPECT_GE(+d.MaxHitPoints, 50 * (d.ConstructionWares[0] + d.ConstructionWares[1]));
        EXPECT_GE(+d.ProductionTime, 3);
        for (u32 s = 0; s < 2; s++) {
            EXPECT_GE(+d.ConstructionSteps[s], 2);
            EXPECT_LE(+d.ConstructionWares[s], 6);
        }
        if (d.Inhabitant != 255) {
            ASSERT_LT(+d.Inhabitant, 14);
            bool releases = false;
            for (u8 h : releasers[d.Inhabitant]) releases |= h == t;
            // A house in the table must be listed for its own inhabitant. One in no row, such as
            // the school (13) or the inn (27), must have inhabitant 8, whose row is empty.
            EXPECT_TRUE(releases || (!listed.count(t) && d.Inhabitant == 8)) << "inhabitant " << (int)d.Inhabitant;
        } else {
            EXPECT_EQ(t, 11u);
        }
        // Plan: footprint at the entrance, free door cells, a 4-connected footprint
        // ringed by surrounding cells, counts equal to their cells.
        auto cell = [&](s32 r, s32 c) -> u8 { return r >= 0 && r < 10 && c >= 0 && c < 10 ? d.Plan[r][c] : 0; };
        // Plan cell (5, 5) is the house's own position; the entrance offsets count from there.
        s32 er = 5 + d.EntranceDy, ec = 5 + d.EntranceDx;
        EXPECT_TRUE(cell(er, ec) & 1);
        for (s32 dc = -1; dc <= 1; dc++) {
            // cell() reads 0 outside the plan, so without this check a door at the edge would pass
            // the next line unnoticed.
            ASSERT_TRUE(er + 1 < 10 && ec + dc >= 0 && ec + dc < 10);
            EXPECT_FALSE(cell(er + 1, ec + dc) & 1);
        }
        u32 foot = 0, work = 0;
        for (s32 r = 0; r < 10; r++) {
            for (s32 c = 0; c < 10; c++) {
                u8 f = d.Plan[r][c];
                if (f & 4) work++;
                if (f & (2 | 4)) {
                    EXPECT_TRUE(f & (8 | 16)) << r << "," << c;
                }
                if (!(f & 1)) continue;
                foot++;
                EXPECT_TRUE(f & 2);
                // Diagonal neighbours count too. A neighbour outside the plan reads 0 and fails,
                // so no footprint cell may lie on the plan's border.
                for (s32 dr = -1; dr <= 1; dr++)
                    for (s32 dc = -1; dc <= 1; dc++)
                        if (!(cell(r + dr, c + dc) & 1)) {
                            EXPECT_TRUE(cell(r + dr, c + dc) & 8) << r + dr << "," << c + dc;
                        }
            }
        }
        EXPECT_GE(foot, 2u);
        // The archer query draws among ArcherCount places; a count above the footprint makes some
        // draws find no cell, as the last test shows.
        EXPECT_EQ(+d.ArcherCount, foot);
        EXPECT_EQ(+d.BuilderCount, work);
        EXPECT_EQ(d.GetMaxAdjusting(), foot);
        // Connected: a flood from the entrance reaches every footprint cell.
        bool seen[10][10] = {};
        std::vector<std::pair<s32, s32>> todo = {{er, ec}};
        u32 reached = 0;
        while (!todo.empty()) {
            // The pair is copied, not referenced, because pop_back destroys the element.
            auto [r, c] = todo.back();
            todo.pop_back();
            // The cell() test must come first: it turns away coordinates outside the plan before
            // they index seen.
            if (!(cell(r, c) & 1) || seen[r][c]) continue;
            seen[r][c] = true;
            reached++;
            todo.insert(todo.end(), {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}});
        }
        EXPECT_EQ(reached, foot);
    }
    // Every ware has a producer; the workshops make every weapon their recipes name.
    for (u32 w = 0; w < 27; w++) EXPECT_TRUE(made.count(w)) << "ware " << w;
    for (u8 t : {2, 10, 19, 20})
        for (u8 w : L_HOUSE_DESCRIPTION[t].OutputWare) {
            if (w == 255) continue;
            // Weapon recipes are indexed from ware 16, so ware 20 uses row 4; a lower ware would
            // index before the table.
            ASSERT_GE(w, 16);
            for (const L_HOUSE_WEAPON_PAIR& p : L_HOUSE_WEAPON_NECESSITY[w - 16]) {
                if (p.Ware == 255) continue;
                bool has = false;
                for (u8 in : L_HOUSE_DESCRIPTION[t].InputWare) has |= in == p.Ware;
                EXPECT_TRUE(has) << "workshop " << (int)t << " ware " << (int)w;
            }
        }
    for (u32 job = 0; job < L_HOUSE_JOB_COUNT; job++) {
        // One house per job, in the order of L_HOUSE_JOB_DEFINES. A job added there needs an entry
        // here, or its missing one is 0 and house type 0 is checked.
        const u8 house[L_HOUSE_JOB_COUNT] = {9, 9, 14, 8, 28};
        EXPECT_EQ(+L_HOUSE_DESCRIPTION[house[job]].Inhabitant, L_HOUSE_JOB_DEFINES[job].Worker);
    }
    EXPECT_EQ(+L_HOUSE_DESCRIPTION[13].InputWare[0], 7);
}

// Plan queries on a 16 x 16 map with every tile walkable.
class PlanQueries : public testing::Test {
protected:
    L_MAP map;
    L_UNIT_POOL units;
    // Zeroed, so plan cells that SetUp does not set stay empty.
    L_HOUSE_DESCRIPTION_STRUCT d{};
    void SetUp() override {
        units.Construct(L_UNIT_POOL::GameCapacity);
        lpUNITPOOL = &units;
        map.Construct(16, 16, 10);
        for (u32 i = 0; i < 16 * 16; i++) map.Tiles[i].BuildFlags = L_MAPPOS_BUILD_WALKABLE;
        lpMAP = &map;
        d.EntranceDx = 1;
        d.EntranceDy = 0;
        // With the house at (8, 8), plan cell [r][c] lies on tile (8 + c - 5, 8 + r - 5): these
        // three are (8, 7), (8, 8) and (9, 8), the last being the entrance.
        d.Plan[4][5] = d.Plan[5][5] = d.Plan[5][6] = L_HOUSE_PLAN_FOOTPRINT;
        // For the same house these are tiles (7, 9) and (10, 9), met in that order when the plan
        // is read row by row.
        d.Plan[6][4] = d.Plan[6][7] = L_HOUSE_PLAN_LEVELLING | L_HOUSE_PLAN_WORK;
        ZephraApp::Randomize(666);
    }
    void TearDown() override {
        // The global pointers are cleared before the map is destructed, so they never point at a
        // dead map.
        lpMAP = nullptr;
        lpUNITPOOL = nullptr;
        map.Destruct();
    }
};

TEST_F(PlanQueries, LevellingPositionsFromTheEntrance) {
    struct Case {
        u32 n;
        u32 result;
        u8 x, y;
    };
    // House at (8, 8): the entrance tile is (9, 8).
    for (const Case& c : {Case{0, 1, 7, 9}, Case{1, 1, 10, 9}, Case{2, 0, 9, 8}}) {
        u8 x = 9, y = 8;
        EXPECT_EQ(d.GetAdjustingPosition(x, y, c.n), c.result) << c.n;
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
    // A tile that is not walkable, and a cell off the map, give no position.
    map.GetMapPos(7, 9)->BuildFlags = 0;
    u8 x = 9, y = 8;
    EXPECT_EQ(d.GetAdjustingPosition(x, y, 0), 0u);
    x = 1, y = 0;  // house at (0, 0): the cells lie at x -1 and y 1
    EXPECT_EQ(d.GetAdjustingPosition(x, y, 0), 0u);
    EXPECT_EQ(x, 1);
}

TEST_F(PlanQueries, ConstructingPositionNeedsABuilderCountAndAFreeTile) {
    // Unlike the levelling query, this one takes the house's position, not its entrance: (8, 8)
    // leads to (7, 9).
    u8 x = 8, y = 8;
    d.BuilderCount = 0;
    EXPECT_EQ(d.GetConstructingPosition(x, y), 0u);
    d.BuilderCount = 1;
    EXPECT_EQ(d.GetConstructingPosition(x, y), 1u);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 9);
    // A builder working outdoors on the tile keeps others off it.
    const u16 builder = (u16)units.AddElement();
    units.GetPtr(builder)->Type = L_UNIT_TYPE_BUILDER;
    units.GetPtr(builder)->Command = L_UNIT_COMMAND_IDLE;
    map.GetMapPos(7, 9)->Unit = builder;
    // The previous call overwrote x and y with its result, so they are set again before each
    // query.
    x = 8, y = 8;
    EXPECT_EQ(d.GetConstructingPosition(x, y), 1u);
    units.GetPtr(builder)->Command = L_UNIT_COMMAND_WORK;
    x = 8, y = 8;
    // The other work cell, (10, 9), is free, but with a BuilderCount of 1 it is not offered.
    EXPECT_EQ(d.GetConstructingPosition(x, y), 0u);
}

TEST_F(PlanQueries, ArcherTargetsAreFootprintCells) {
    d.ArcherCount = 3;
    std::set<std::pair<int, int>> seen;
    // With three cells, 60 draws make it very unlikely that one is never hit.
    for (u32 i = 0; i < 60; i++) {
        u8 x = 9, y = 8;
        d.GetArcherRandomAttackPosition(x, y);
        seen.insert({x, y});
    }
    EXPECT_EQ(seen, (std::set<std::pair<int, int>>{{8, 7}, {8, 8}, {9, 8}}));
    // More archers than cells: some draws leave the entrance tile.
    d.ArcherCount = 6;
    u32 unchanged = 0;
    for (u32 i = 0; i < 60; i++) {
        u8 x = 9, y = 8;
        d.GetArcherRandomAttackPosition(x, y);
        if (x == 9 && y == 8) unchanged++;
    }
    // Three of six draws find no cell and one picks the entrance itself, so about 40 of 60 stay at
    // (9, 8); with a count of 3 it would be about 20.
    EXPECT_GT(unchanged, 20u);
}

}  // namespace
