/*
 * Runs way searches on small built maps and compares the resulting lists, segment by segment or
 * byte by byte, with fixed ways or with a second, plain search. SearchWay gets no map argument and
 * works on the map that the live MapWorld provides, so a test builds its world and sets the flags
 * before it searches. Hand-made maps pin down tie-breaking, modes, ring limits and list capacity;
 * seeded random maps then run both searches on the same questions. The last tests take lists from
 * a pool, give them back, and save and load the pool, including damaged blocks that must leave the
 * target as it was.
 */
#include "core/l_waylist.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/l_waylist_pool.h"
#include "framework/zephra-file.h"
#include "tests/support/abort-expect.h"
#include "tests/support/map-world.h"
#include "tests/support/plain-way-search.h"
#include "tests/support/sample-data.h"
#include "tests/support/scratch-dir.h"

namespace {

// One straight run of a way. Directions count clockwise from 0 for north, so 2 is east, 3
// south-east and 4 south. Comparing runs rather than single steps also checks merging: {2, 3}
// followed by {2, 1} is not equal to {2, 4}.
struct Segment {
    u8 direction;
    u8 steps;
    bool operator==(const Segment& o) const { return direction == o.direction && steps == o.steps; }
};

// Lets GoogleTest print a run readably in a failed comparison: three steps east appear as 2x3
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Segment& s) {
    return os << (int)s.direction << "x" << (int)s.steps;
}

// A list as AddWaylist hands it out.
L_WAYLIST FreshList() {
    L_WAYLIST w{};
    // The byte 255 marks an empty direction. Count is 1 although no step is stored, so an
    // untouched list reads back through Segments as {255, 0}, which failed searches are checked
    // against.
    std::memset(w.Direction, 255, sizeof(w.Direction));
    w.Count = 1;
    return w;
}

std::vector<Segment> Segments(const L_WAYLIST& w) {
    std::vector<Segment> s;
    // Reads the first Count entries only; whatever lies behind them in the arrays is left to the
    // memcmp checks.
    for (u32 i = 0; i < w.Count; i++) s.push_back({w.Direction[i], w.Steps[i]});
    return s;
}

// Fills every tile's build flags.
void SetAllFlags(MapWorld& world, u8 flags) {
    for (u32 y = 0; y < world.Map.Height; y++) {
        for (u32 x = 0; x < world.Map.Width; x++) world.Tile((s32)x, (s32)y)->BuildFlags = flags;
    }
}

// Both ways have equally short rivals, so the result depends on the order in which predecessors
// are tried when walking back from (13, 12). North comes first there: two steps up to row 10, then
// three west, which read forwards is three east and two south.
TEST(LWaylist, StraightGroundPrefersNorthThenWestFromTheDestination) {
    MapWorld world(96, 96);
    SetAllFlags(world, L_MAPPOS_BUILD_WALKABLE);
    L_WAYLIST w = FreshList();
    ASSERT_EQ(w.SearchWay(10, 10, 13, 12, L_WAYLIST_MODE_WALK, 1, L_WAYLIST_START_MARK), 1u);
    EXPECT_EQ(Segments(w), (std::vector<Segment>{{2, 3}, {4, 2}}));
    EXPECT_EQ(w.Current, 0);

    // With all bits set diagonal steps are open too, and the distance is the larger of 3 and 2.
    // Back from (13, 12) the tile to the north is still three steps from the start, while (12, 12)
    // to the west is two, so the way ends in an east step after two diagonals.
    SetAllFlags(world, 0xFF);
    w = FreshList();
    ASSERT_EQ(w.SearchWay(10, 10, 13, 12, L_WAYLIST_MODE_WALK, 1, L_WAYLIST_START_MARK), 1u);
    EXPECT_EQ(Segments(w), (std::vector<Segment>{{3, 2}, {2, 1}}));
}

// Streets: a corridor down column 1, along row 5 and up column 10; a unit at (5, 1)
// on the open row, and one on the street at (1, 3) where the test says so.
TEST(LWaylist, ModesDecideWhichTilesAreWalkedThrough) {
    struct Case {
        const char* name;
        u8 mode;
        bool unitOnStreet;
        u32 result;
        std::vector<Segment> way;
    };
    // Four steps south, nine east and four north make 17, against nine on the straight row, so
    // this way can only win where the mode forbids open ground.
    const std::vector<Segment> streetWay = {{4, 4}, {2, 9}, {0, 4}};
    // Plain walking ignores the unit at (5, 1). Avoiding it costs 11 steps instead of 9. Walking
    // back along row 0, the tiles (4, 1) and (3, 0) are both three steps from the start when (4,
    // 0) is reached; the expected way takes (4, 1), so south is tried before west.
    const Case cases[] = {
        {"walk straight through", L_WAYLIST_MODE_WALK, false, 1, {{2, 9}}},
        {"streets only", L_WAYLIST_MODE_STREET, true, 1, streetWay},
        {"streets without units", L_WAYLIST_MODE_STREET_NO_UNIT, false, 1, streetWay},
        {"a unit closes the street", L_WAYLIST_MODE_STREET_NO_UNIT, true, 0, {}},
        {"around the unit", L_WAYLIST_MODE_WALK_NO_UNIT, false, 1, {{2, 3}, {0, 1}, {2, 6}, {4, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapWorld world(16, 10);
        SetAllFlags(world, L_MAPPOS_BUILD_WALKABLE);
        for (s32 i = 1; i <= 5; i++) {
            world.Tile(1, i)->SetStreet(1, 0);
            world.Tile(10, i)->SetStreet(1, 0);
        }
        for (s32 x = 1; x <= 10; x++) world.Tile(x, 5)->SetStreet(1, 0);
        world.AddUnit(5, 1, 0);
        if (c.unitOnStreet) world.AddUnit(1, 3, 0);
        L_WAYLIST w = FreshList();
        EXPECT_EQ(w.SearchWay(1, 1, 10, 1, c.mode, 1, L_WAYLIST_START_MARK), c.result);
        // A failed search must not touch the list: it still has its single empty segment.
        if (c.result) EXPECT_EQ(Segments(w), c.way);
        else EXPECT_EQ(Segments(w), (std::vector<Segment>{{255, 0}}));
    }
}

// Both elements leave the destination walkable, since the checked search succeeds each time. What
// differs is the diagonal bit that UpdateFlags derives from the element, so the flags must be
// updated after the element is set.
TEST(LWaylist, DiagonalStepsNeedTheBuildFlagsOfTheirTiles) {
    for (u8 element : {BUSH, TREE}) {
        MapWorld world(20, 20);
        world.Tile(11, 11)->MapElement = element;
        world.UpdateFlags();
        L_WAYLIST w = FreshList();
        ASSERT_EQ(w.SearchWay(10, 10, 11, 11, L_WAYLIST_MODE_WALK, 1, L_WAYLIST_START_MARK), 1u);
        // A blocking tree closes the diagonal past its tile: east, then south.
        std::vector<Segment> expected = {{3, 1}};
        if (element == TREE) expected = {{2, 1}, {4, 1}};
        EXPECT_EQ(Segments(w), expected);
    }
}

TEST(LWaylist, StartMarkLimitsTheRings) {
    MapWorld world(20, 20);
    SetAllFlags(world, 0xFF);
    struct Case {
        u8 tx, ty;
        u16 mark;
        u32 result;
    };
    // The mark is the largest number of rings the search may spread. With diagonals open, (15, 10)
    // lies in ring 5: mark 4 fails and mark 5 succeeds. Mark 0 does not even reach a neighbour.
    const Case cases[] = {{11, 11, 1, 1}, {12, 10, 1, 0}, {12, 10, 2, 1}, {15, 10, 4, 0}, {15, 10, 5, 1},
                          {11, 10, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "to " << (int)c.tx << "," << (int)c.ty << " mark " << c.mark);
        L_WAYLIST w = FreshList();
        EXPECT_EQ(w.SearchWay(10, 10, c.tx, c.ty, L_WAYLIST_MODE_WALK, 0, c.mark), c.result);
    }
    L_WAYLIST w = FreshList();
    // Modes run from 0 to 3; a value beyond them finds nothing, although the destination is the
    // next tile.
    EXPECT_EQ(w.SearchWay(10, 10, 11, 10, 4, 0, L_WAYLIST_START_MARK), 0u);
    // Already there: success, and the list stays as it was.
    EXPECT_EQ(w.SearchWay(10, 10, 10, 10, L_WAYLIST_MODE_WALK, 1, L_WAYLIST_START_MARK), 1u);
    EXPECT_EQ(w.Count, 1);
}

TEST(LWaylist, CheckedDestinationMustBeWalkable) {
    MapWorld world(20, 20);
    world.Draw({"", "", "", "", "", "....~", "....s"});
    L_WAYLIST w = FreshList();
    EXPECT_EQ(w.SearchWay(1, 5, 4, 5, L_WAYLIST_MODE_WALK, 1, L_WAYLIST_START_MARK), 0u);
    // Without the check the last step may enter the water at (4, 5); the tiles before it must
    // still be walkable.
    EXPECT_EQ(w.SearchWay(1, 5, 4, 5, L_WAYLIST_MODE_WALK, 0, L_WAYLIST_START_MARK), 1u);
    EXPECT_EQ(Segments(w), (std::vector<Segment>{{2, 3}}));
    // In street mode it must carry a street, unless unchecked: the way then leads over
    // street tiles only, and there are none.
    w = FreshList();
    EXPECT_EQ(w.SearchWay(1, 5, 3, 5, L_WAYLIST_MODE_STREET, 1, L_WAYLIST_START_MARK), 0u);
    EXPECT_EQ(w.SearchWay(1, 6, 4, 6, L_WAYLIST_MODE_STREET, 1, L_WAYLIST_START_MARK), 0u);
    // The start tile needs no street. From (3, 6) the single step lands on the street at (4, 6),
    // whereas from (1, 6) the tiles (2, 6) and (3, 6) in between have none.
    EXPECT_EQ(w.SearchWay(3, 6, 4, 6, L_WAYLIST_MODE_STREET, 1, L_WAYLIST_START_MARK), 1u);
    EXPECT_EQ(Segments(w), (std::vector<Segment>{{2, 1}}));
}

// A staircase corridor east, south, east, south... from (0, 0): each step a segment.
void Staircase(MapWorld& world) {
    SetAllFlags(world, 0);
    // The walkable tiles are (i, i) and (i + 1, i), joined by straight steps alone because no
    // diagonal bit is set. That leaves one possible way and a turn after every step. The corridor
    // runs to (62, 61), beyond both destinations used below.
    for (s32 i = 0; i <= 61; i++) {
        world.Tile(i, i)->BuildFlags = L_MAPPOS_BUILD_WALKABLE;
        world.Tile(i + 1, i)->BuildFlags = L_MAPPOS_BUILD_WALKABLE;
    }
}

// A list has room for 120 segments. The staircase to (60, 60) needs exactly 60 east and 60 south
// runs and fills it; (61, 60) needs one more, and the search must then report failure without
// leaving a partly written list.
TEST(LWaylist, WayOfMoreThan120SegmentsFailsCleanly) {
    MapWorld world(70, 70);
    Staircase(world);
    L_WAYLIST w = FreshList();
    ASSERT_EQ(w.SearchWay(0, 0, 60, 60, L_WAYLIST_MODE_WALK, 1, L_WAYLIST_START_MARK), 1u);
    ASSERT_EQ(w.Count, 120);
    for (u32 i = 0; i < 120; i++) {
        EXPECT_EQ(w.Direction[i], i % 2 ? 4 : 2);
        EXPECT_EQ(w.Steps[i], 1);
    }
    L_WAYLIST longer = FreshList();
    L_WAYLIST before = longer;
    EXPECT_EQ(longer.SearchWay(0, 0, 61, 60, L_WAYLIST_MODE_WALK, 1, L_WAYLIST_START_MARK), 0u);
    EXPECT_EQ(std::memcmp(&longer, &before, sizeof(L_WAYLIST)), 0);

    // Walking the full list to its end and far past it stays inside the record.
    for (u32 i = 0; i < 120; i++) {
        EXPECT_EQ(w.GetPreviewDirection(1), w.Direction[i]);
        EXPECT_EQ(w.GetNextDirection(), w.Direction[i]);
    }
    // At the end Current rests at 120, one past the last index. Further calls must return 255 and
    // not move it, or later reads would leave the arrays.
    for (u32 i = 0; i < 1000; i++) EXPECT_EQ(w.GetNextDirection(), 255);
    EXPECT_EQ(w.GetPreviewDirection(0), 255);
    EXPECT_EQ(w.GetPreviewDirection(200), 255);
    EXPECT_EQ(w.Count, 120);
    EXPECT_EQ(w.Current, 120);
}

// Steps are held in a u8, so a run of 254 has to fit into one entry without being split or
// wrapping round.
TEST(LWaylist, LongestStraightRunIsOneSegment) {
    MapWorld world(256, 3);
    SetAllFlags(world, L_MAPPOS_BUILD_WALKABLE);
    L_WAYLIST w = FreshList();
    ASSERT_EQ(w.SearchWay(0, 0, 254, 0, L_WAYLIST_MODE_WALK, 1, L_WAYLIST_START_MARK), 1u);
    EXPECT_EQ(Segments(w), (std::vector<Segment>{{2, 254}}));
}

TEST(LWaylist, ReadingTakesStepsAndLooksAhead) {
    L_WAYLIST w = FreshList();
    w.Direction[0] = 2;
    w.Steps[0] = 3;
    w.Direction[1] = 4;
    w.Steps[1] = 2;
    w.Count = 2;
    // A preview counts steps from the current place and takes none. Three steps east and two south
    // lie ahead: 0 gives the current direction, 4 falls in the second run, 6 still reads that run
    // and 7 gives 255.
    EXPECT_EQ(w.GetPreviewDirection(0), 2);
    EXPECT_EQ(w.GetPreviewDirection(4), 4);
    EXPECT_EQ(w.GetPreviewDirection(6), 4);
    EXPECT_EQ(w.GetPreviewDirection(7), 255);
    for (u8 expected : {2, 2, 2, 4, 4}) {
        EXPECT_EQ(w.GetPreviewDirection(1), expected);
        EXPECT_EQ(w.GetNextDirection(), expected);
    }
    EXPECT_EQ(w.GetPreviewDirection(1), 255);
    EXPECT_EQ(w.GetNextDirection(), 255);

    // A zeroed record has Count 0, unlike a list in use, which has at least one segment. Reading
    // it gives 255 and is expected to raise an abort.
    L_WAYLIST freeList{};
    EXPECT_EQ(freeList.GetNextDirection(), 255);
    EXPECT_ABORTS(1);
}

// Random terrain: heights with slopes, water, swamp, trees, boulders and bushes,
// streets and units, with the build flags the game computes.
void RandomTerrain(MapWorld& world, u32 seed) {
    std::mt19937 rng(seed);
    L_MAP& map = world.Map;
    for (u32 y = 0; y < map.Height; y++) {
        for (u32 x = 0; x < map.Width; x++) {
            L_MAPPOS* t = world.Tile((s32)x, (s32)y);
            // Plateaus 7 tiles wide and 5 high at the levels 0, 9, 18 and 27, roughened by 0 to 3.
            // For example x = 14, y = 5 gives (2 + 1) % 4 * 9 = 27, so a height from 27 to 30. The
            // edges between plateaus make the slopes.
            t->Height = (u8)((x / 7 + y / 5) % 4 * 9 + rng() % 4);
            // One draw decides the ground: 8 in 100 tiles become water, 4 swamp, 12 trees, 4
            // boulders and 4 bushes, and the other 68 stay bare. Streets are drawn separately, so
            // they also lie on tiles that cannot be walked.
            u32 r = rng() % 100;
            if (r < 8) t->Pattern = WATER;
            else if (r < 12) t->Pattern = SWAMP;
            else if (r < 24) t->MapElement = TREE;
            else if (r < 28) t->MapElement = BOULDER;
            else if (r < 32) t->MapElement = BUSH;
            if (rng() % 3 == 0) t->SetStreet(1, 0);
        }
    }
    // The flags are derived from heights, patterns and elements, so this has to follow the loop
    // that sets them.
    world.UpdateFlags();
    // The search only asks whether a tile carries a unit.
    for (u32 i = 0; i < map.Width * map.Height / 12; i++) world.Tile(rng() % map.Width, rng() % map.Height)->Unit = 0;
}

// Both forms give the same result and the same list bytes; returns the result.
u32 ExpectSameSearch(u8 fx, u8 fy, u8 tx, u8 ty, u8 mode, u32 check, u16 mark) {
    // Both lists start with the same bytes. The comparison covers the whole record, so it also
    // catches a search that writes behind its last segment or changes the list although it failed.
    L_WAYLIST game = FreshList();
    L_WAYLIST plain = FreshList();
    u32 gameResult = game.SearchWay(fx, fy, tx, ty, mode, check, mark);
    u32 plainResult = plain_way_search::SearchWay(plain, fx, fy, tx, ty, mode, check, mark);
    EXPECT_EQ(gameResult, plainResult) << (int)fx << "," << (int)fy << " to " << (int)tx << "," << (int)ty
                                       << " mode " << (int)mode << " mark " << mark;
    EXPECT_EQ(std::memcmp(&game, &plain, sizeof(L_WAYLIST)), 0)
        << (int)fx << "," << (int)fy << " to " << (int)tx << "," << (int)ty << " mode " << (int)mode;
    return gameResult;
}

TEST(LWaylist, SameWaysAsThePlainClearAndFlood) {
    for (auto [size, pairs] : {std::pair{96u, 3000u}, {256u, 400u}}) {
        MapWorld world(size, size);
        RandomTerrain(world, size);
        std::mt19937 rng(7);
        u32 found = 0;
        for (u32 i = 0; i < pairs; i++) {
            // Start and destination are drawn from 0 to size - 2, so the last row and column are
            // never an endpoint, though a way may lead through them.
            u8 fx = (u8)(rng() % (size - 1)), fy = (u8)(rng() % (size - 1));
            u8 tx = (u8)(rng() % (size - 1)), ty = (u8)(rng() % (size - 1));
            // Callers search unlimited, or soldier groups with twice a distance.
            u16 mark = rng() % 4 ? L_WAYLIST_START_MARK : (u16)(2 * std::max(std::abs(fx - tx), std::abs(fy - ty)));
            u8 mode = (u8)(rng() % 4);
            u32 check = rng() % 2;
            found += ExpectSameSearch(fx, fy, tx, ty, mode, check, mark);
            // Stops at the first mismatch, whose message names the coordinates and the mode;
            // otherwise one error could be reported thousands of times.
            if (HasFailure()) return;
        }
        // The pairs must exercise found ways, not only failures.
        EXPECT_GT(found, pairs / 5);
    }
}

// ASSERT macros need a function returning void and leave only that function. Callers therefore
// test HasFatalFailure themselves before they search.
void LoadSampleMap(MapWorld& world) {
    int* f = ZephraFile::FileOpen((SampleDataRoot() + "/data/maps/sample.map").c_str(), ZEPFILE_READ);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(world.Map.Load(f), 1u);
    ZephraFile::FileClose(f);
    // The tests on this map draw coordinates with a fixed 96, so another width would send them off
    // the map or leave part of it unused.
    ASSERT_EQ(world.Map.Width, 96u);
}

TEST(LWaylist, SameWaysOnTheSampleMap) {
    MapWorld world(96, 96);
    LoadSampleMap(world);
    if (HasFatalFailure()) return;
    // Streets every eighth row and column and a unit on every tenth tile give the
    // street and unit modes something to test; the build flags stay as stored.
    std::mt19937 rng(11);
    for (u32 y = 0; y < 96; y++) {
        for (u32 x = 0; x < 96; x++) {
            L_MAPPOS* t = world.Tile((s32)x, (s32)y);
            if (x % 8 == 4 || y % 8 == 4) t->SetStreet(1, 0);
            if (rng() % 10 == 0) t->Unit = 0;
        }
    }
    u32 found = 0;
    for (u32 i = 0; i < 4000; i++) {
        u8 fx = (u8)(rng() % 95), fy = (u8)(rng() % 95), tx = (u8)(rng() % 95), ty = (u8)(rng() % 95);
        // The mode follows i, so each of the four gets 1000 searches.
        found += ExpectSameSearch(fx, fy, tx, ty, (u8)(i % 4), rng() % 2, L_WAYLIST_START_MARK);
        if (HasFailure()) return;
    }
    EXPECT_GT(found, 1000u);
}

// Obstacles strewn over the sample map, among them walls and pockets the search must
// go around or cannot enter, and diagonal steps allowed one way only, which the flags
// the game computes never give; start marks that end the search early.
TEST(LWaylist, SameWaysOnTheSampleMapWithObstacles) {
    for (u32 seed : {1u, 2u, 3u}) {
        MapWorld world(96, 96);
        LoadSampleMap(world);
        if (HasFatalFailure()) return;
        std::mt19937 rng(seed);
        // Clears the walkable bit alone. The tile's diagonal bits stay set, so a search that
        // looked only at those would step onto a blocked tile.
        auto block = [&](s32 x, s32 y) { world.Tile(x, y)->BuildFlags &= (u8)~L_MAPPOS_BUILD_WALKABLE; };
        // Twelve walls, 5 to 34 tiles long and cut off at the map's edge, alternately down a
        // column and along a row.
        for (u32 i = 0; i < 12; i++) {
            s32 x = (s32)(rng() % 80), y = (s32)(rng() % 80), len = (s32)(5 + rng() % 30);
            for (s32 k = 0; k < len && x + k < 96 && y + k < 96; k++) {
                if (i % 2) block(x + k, y);
                else block(x, y + k);
            }
        }
        // Closed square outlines, 3 x 3 or 5 x 5 tiles. The middle keeps its own flags but has no
        // walkable tile around it.
        for (u32 i = 0; i < 6; i++) {
            s32 cx = (s32)(2 + rng() % 90), cy = (s32)(2 + rng() % 90), r = (s32)(1 + rng() % 2);
            for (s32 d = -r; d <= r; d++) {
                for (s32 e : {-r, r}) {
                    if (cx + d >= 0 && cx + d < 96 && cy + e >= 0 && cy + e < 96) block(cx + d, cy + e);
                    if (cx + e >= 0 && cx + e < 96 && cy + d >= 0 && cy + d < 96) block(cx + e, cy + d);
                }
            }
        }
        // One edit for every eight tiles, 1152 in all, on places that may repeat. A quarter block
        // the tile, a quarter flip one of the bits 16, 32, 64 or 128, and the rest lay a street or
        // set a unit.
        for (u32 i = 0; i < 9216 / 8; i++) {
            s32 x = (s32)(rng() % 96), y = (s32)(rng() % 96);
            L_MAPPOS* t = world.Tile(x, y);
            u32 r = rng() % 4;
            if (r == 0) block(x, y);
            else if (r == 1) t->BuildFlags ^= (u8)(16 << (rng() % 4));
            else if (r == 2) t->SetStreet(1, 0);
            else t->Unit = 0;
        }
        u32 found = 0;
        for (u32 i = 0; i < 3000; i++) {
            u8 fx = (u8)(rng() % 95), fy = (u8)(rng() % 95), tx = (u8)(rng() % 95), ty = (u8)(rng() % 95);
            // The larger coordinate difference is the fewest rings that can reach the destination.
            // Limited searches get a mark from there up to twice that plus one: for 5 the mark is
            // 5 to 11, so direct ways fit and long detours run out.
            u16 reach = (u16)std::max(std::abs(fx - tx), std::abs(fy - ty));
            u16 mark = rng() % 3 ? L_WAYLIST_START_MARK : (u16)(reach + rng() % (reach + 2));
            found += ExpectSameSearch(fx, fy, tx, ty, (u8)(rng() % 4), rng() % 2, mark);
            if (HasFailure()) return;
        }
        EXPECT_GT(found, 600u);
    }
}

TEST(LWaylist, SameWaysWhenTheSearchStampsRunOut) {
    MapWorld world(6, 6);
    RandomTerrain(world, 3);
    // The four coordinates run through all 625 combinations 112 times. In 25 of them start and
    // destination coincide, which leaves 67200 real searches, more than the 65536 values of 16
    // bits, so a stamp of that width must start over within the loop.
    for (u32 i = 0; i < 70000; i++) {
        u8 fx = (u8)(i % 5), fy = (u8)(i / 5 % 5), tx = (u8)(i / 25 % 5), ty = (u8)(i / 125 % 5);
        ExpectSameSearch(fx, fy, tx, ty, L_WAYLIST_MODE_WALK, 0, L_WAYLIST_START_MARK);
        if (HasFailure()) return;
    }
}

// An H-shaped tree of corridors whose leaves all lie equally far from its centre, so
// that one wave ring holds thousands of positions.
void HTree(MapWorld& world, s32 cx, s32 cy, s32 len) {
    // Draws the crossbar and both uprights; the four ends of the uprights are the centres of the
    // next smaller H.
    for (s32 i = -len; i <= len; i++) {
        world.Tile(cx + i, cy)->BuildFlags = L_MAPPOS_BUILD_WALKABLE;
        world.Tile(cx - len, cy + i)->BuildFlags = L_MAPPOS_BUILD_WALKABLE;
        world.Tile(cx + len, cy + i)->BuildFlags = L_MAPPOS_BUILD_WALKABLE;
    }
    // The length halves from 64 to 2, six levels with 4096 ends. Each level adds twice its length,
    // so every end is 2 * (64 + 32 + 16 + 8 + 4 + 2) = 252 steps from the centre. Around (127,
    // 127) the tree spans 1 to 253 and stays on the 256-tile map.
    if (len == 2) return;
    for (s32 sx : {-len, len}) {
        for (s32 sy : {-len, len}) HTree(world, cx + sx, cy + sy, len / 2);
    }
}

TEST(LWaylist, RingsLongerThanTwoThousandPositions) {
    MapWorld world(256, 256);
    // Everything outside the corridors is closed, and the corridors get no diagonal bits. The
    // corner (0, 0), searched for below, therefore stays out of reach although a corridor ends at
    // (1, 1).
    SetAllFlags(world, 0);
    HTree(world, 127, 127, 64);
    // The fixture's widest ring, counted with a plain breadth-first walk.
    std::vector<s32> depth(256 * 256, -1);
    // Positions are packed as y * 256 + x. A depth of -1 means not yet visited, which keeps a tile
    // from entering two rings.
    std::vector<u32> ring{127 * 256 + 127}, widest;
    depth[ring[0]] = 0;
    size_t most = 0;
    while (!ring.empty()) {
        std::vector<u32> next;
        for (u32 p : ring) {
            s32 x = (s32)(p % 256), y = (s32)(p / 256);
            for (u32 d = 0; d < 4; d++) {
                const s32 DX[4] = {0, 0, -1, 1}, DY[4] = {-1, 1, 0, 0};
                s32 nx = x + DX[d], ny = y + DY[d];
                if (nx < 0 || ny < 0 || nx > 255 || ny > 255) continue;
                u32 n = (u32)(ny * 256 + nx);
                if (depth[n] >= 0 || !(world.Tile(nx, ny)->BuildFlags & 1)) continue;
                depth[n] = depth[p] + 1;
                next.push_back(n);
            }
        }
        if (next.size() > most) {
            most = next.size();
            widest = next;
        }
        ring.swap(next);
    }
    // Also guards the loop below: with fewer than 16 entries its step would be 0 and it would
    // never end.
    ASSERT_GT(most, 2000u);
    // Unreachable: every ring is flooded; then ways into the widest ring.
    ExpectSameSearch(127, 127, 0, 0, L_WAYLIST_MODE_WALK, 0, L_WAYLIST_START_MARK);
    for (size_t i = 0; i < widest.size(); i += widest.size() / 16) {
        u8 tx = (u8)(widest[i] % 256), ty = (u8)(widest[i] / 256);
        if (tx > 254 || ty > 254) continue;
        ExpectSameSearch(127, 127, tx, ty, L_WAYLIST_MODE_WALK, 1, L_WAYLIST_START_MARK);
    }
}

TEST(LWaylistPool, ListsAreTakenAndGivenBack) {
    L_WAYLIST_POOL pool;
    pool.Construct(2);
    u16 a = pool.AddWaylist();
    u16 b = pool.AddWaylist();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    // A full pool answers with 0xFFFF instead of an index.
    EXPECT_EQ(pool.AddWaylist(), 0xFFFF);
    L_WAYLIST* w = pool.GetPtr(a);
    EXPECT_EQ(w->Count, 1);
    EXPECT_EQ(w->Current, 0);
    for (u8 d : w->Direction) EXPECT_EQ(d, 255);
    EXPECT_EQ(pool.RemoveWaylist(a), 1u);
    // The caller's index is overwritten on removal, so a second removal through the same variable
    // succeeds without freeing another list; Used stays at 1.
    EXPECT_EQ(a, 0xFFFF);
    EXPECT_EQ(pool.RemoveWaylist(a), 1u);  // none: nothing happens
    EXPECT_EQ(pool.Used, 1u);
    EXPECT_EQ(pool.AddWaylist(), 0);
    // With a capacity of 2 the last valid index is 1, so this is the first one out of range.
    pool.GetPtr(2);
    EXPECT_ABORTS(1);
}

std::vector<u8> SavedBlock(L_WAYLIST_POOL& pool) {
    ScratchDir dir;
    int* f = ZephraFile::FileOpen("ways", ZEPFILE_WRITE);
    EXPECT_EQ(pool.Save(f), 1u);
    // The file is closed before it is read back, so that all written bytes are in it. The scratch
    // directory lives until the returned bytes have been read.
    ZephraFile::FileClose(f);
    return ScratchDir::Read("ways");
}

u32 LoadBlock(L_WAYLIST_POOL& pool, const std::vector<u8>& block) {
    ScratchDir dir;
    ScratchDir::Write("ways", block);
    int* f = ZephraFile::FileOpen("ways", ZEPFILE_READ);
    // The result is handed back rather than asserted, because the damaged blocks are expected to
    // give 0.
    u32 result = pool.Load(f);
    ZephraFile::FileClose(f);
    return result;
}

TEST(LWaylistPool, SaveBlockRoundTripAndHostileBlocks) {
    L_WAYLIST_POOL pool;
    pool.Construct(3);
    u16 n = pool.AddWaylist();
    pool.AddWaylist();
    L_WAYLIST* w = pool.GetPtr(n);
    w->Direction[0] = 3;
    w->Steps[0] = 7;
    // Current may lie beyond Count, here 3 with one segment, and the block must still load; the
    // loader's limit is the size of the arrays.
    w->Current = 3;
    std::vector<u8> block = SavedBlock(pool);
    ASSERT_EQ(block.size(), L_POOL::HeaderSize + 3 * sizeof(L_WAYLIST));
    // Count and current are stored little-endian.
    const u32 first = L_POOL::HeaderSize;
    EXPECT_EQ(block[first + 240], 1);
    EXPECT_EQ(block[first + 241], 0);
    EXPECT_EQ(block[first + 242], 3);
    EXPECT_EQ(block[first + 0], 3);
    EXPECT_EQ(block[first + 120], 7);

    L_WAYLIST_POOL loaded;
    loaded.Construct(1);
    ASSERT_EQ(LoadBlock(loaded, block), 1u);
    // The capacity comes from the block and replaces the 1 the pool was constructed with. Two
    // lists are in use, so the next one handed out is number 2.
    EXPECT_EQ(loaded.Capacity, 3u);
    EXPECT_EQ(loaded.Used, 2u);
    EXPECT_EQ(std::memcmp(loaded.GetPtr(0), pool.GetPtr(0), 3 * sizeof(L_WAYLIST)), 0);
    EXPECT_EQ(loaded.InUse, L_WAYLIST_InUse);
    EXPECT_EQ(loaded.AddWaylist(), 2);

    struct Hostile {
        const char* name;
        u32 offset;
        u8 value;
        size_t size;
    };
    // A record is 244 bytes: 120 directions, 120 step counts, then Count at 240 and Current at
    // 242. The second case damages the second record, so checking the first alone is not enough.
    // The third sets the high byte and makes Count 1 + 256 = 257, which a check of the low byte
    // would miss.
    const Hostile cases[] = {
        {"121 segments", first + 240, 121, block.size()},
        {"current past the arrays", first + 244 + 242, 121, block.size()},
        {"count in the high byte", first + 241, 1, block.size()},
        {"record size", 16, 245, block.size()},
        {"short", 0, 3, block.size() - 1},
    };
    for (const Hostile& h : cases) {
        SCOPED_TRACE(h.name);
        std::vector<u8> bad = block;
        // The byte is changed while the block has its full length, so the offset is valid;
        // shortening comes after.
        bad[h.offset] = h.value;
        bad.resize(h.size);
        L_WAYLIST_POOL target;
        target.Construct(1);
        u16 kept = target.AddWaylist();
        EXPECT_EQ(LoadBlock(target, bad), 0u);
        // A refused block must leave the target untouched, with its capacity of 1 and its list, so
        // it has to be checked before anything is replaced.
        EXPECT_EQ(target.Capacity, 1u);
        EXPECT_EQ(target.GetPtr(kept)->Count, 1);
    }
}

}  // namespace
