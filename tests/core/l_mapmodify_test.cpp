#include "core/l_mapmodify.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/bob_resource.h"
#include "core/gfx_bob.h"
#include "core/global_game_data.h"
#include "core/l_house_description.h"
#include "framework/zephra-app.h"
#include "tests/support/abort-expect.h"
#include "tests/support/map-world.h"
#include "tests/support/sample-data.h"
#include "framework/zephra-file.h"

namespace {

// A 24 x 24 meadow, flags computed.
class Terrain : public testing::Test {
protected:
    void SetUp() override {
        world.UpdateFlags();
        ZephraApp::Randomize(666);
    }
    std::vector<u8> Tiles() const {
        return std::vector<u8>((const u8*)world.Map.Tiles, (const u8*)world.Map.Tiles + 24 * 24 * sizeof(L_MAPPOS));
    }
    // The random numbers the next calls of RandomValue(n) give, without using them up.
    static std::vector<u32> NextDraws(s32 seed, std::vector<u32> ranges) {
        ZephraApp::Randomize(seed);
        for (u32& r : ranges) r = ZephraApp::RandomValue(r);
        ZephraApp::Randomize(seed);
        return ranges;
    }
    u8 Piece(u8 x, u8 y) { return world.Tile(x, y)->Street & 0x0F; }
    u8 Variant(u8 x, u8 y) { return world.Tile(x, y)->Street >> 4; }

    MapWorld world{24, 24};
    L_MAPMODIFY modify;
};

TEST_F(Terrain, StreetPiecesFollowTheirNeighbours) {
    const u8 W = 1, E = 2, N = 4, S = 8;
    const struct {
        u8 mask;
        u8 piece;    // as stored: 2 x piece - 1
        s32 variant;  // -1: 1 + 2 x RandomValue(2); -2: 2 x RandomValue(2); -4: RandomValue(4)
    } cases[] = {
        {0, 1, 0},         {W, 1, -1},         {E, 1, -1},         {N, 1, -2},         {S, 1, -2},
        {W | E, 1, -1},    {N | S, 1, -2},     {E | N, 3, 3},      {W | N, 3, 2},      {W | S, 3, 1},
        {E | S, 3, 0},     {W | E | S, 5, 1},  {W | E | N, 5, 3},  {W | N | S, 5, 2},  {E | N | S, 5, 0},
        {W | E | N | S, 7, -4},
    };
    const s8 at[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << (int)c.mask);
        for (u8 k = 0; k < 4; k++) world.Tile(10 + at[k][0], 10 + at[k][1])->Street = (c.mask >> k) & 1;
        const std::vector<u32> draw = NextDraws(5, {c.variant == -4 ? 4u : 2u});
        modify.SetStreetPattern(10, 10, 3);
        EXPECT_EQ(Piece(10, 10), c.piece);
        const u32 expected = c.variant == -1 ? 1 + 2 * draw[0] : c.variant == -2 ? 2 * draw[0] : c.variant == -4 ? draw[0] : (u32)c.variant;
        EXPECT_EQ(Variant(10, 10), expected);
        EXPECT_EQ(world.Tile(10, 10)->Owner, 3);
    }
}

TEST_F(Terrain, ANewStreetRefitsItsNeighboursAndLevelsItsCorners) {
    modify.SetNewStreet(10, 10, 1);
    EXPECT_EQ(world.Tile(10, 10)->Street, 1);  // alone: piece 1, variant 0
    world.Tile(11, 10)->Height = 8;
    modify.SetNewStreet(11, 10, 2);
    for (u8 x : {10, 11}) {
        EXPECT_EQ(Piece(x, 10), 1);
        EXPECT_TRUE(Variant(x, 10) == 1 || Variant(x, 10) == 3);
        EXPECT_EQ(world.Tile(x, 10)->Owner, 2);  // the neighbour takes the new owner
    }
    EXPECT_EQ(world.Tile(11, 10)->Height, 5);
    // Positions outside the usable area are left alone.
    const std::vector<u8> before = Tiles();
    modify.SetNewStreet(23, 5, 0);
    modify.SetNewStreet(5, 23, 0);
    modify.SetStreetPattern(255, 255, 0);
    EXPECT_EQ(Tiles(), before);
}

TEST_F(Terrain, FieldsAreFencedOnTheirOutlineAndAStreetGivesTheFencesBack) {
    modify.SetBorder(1, L_MAPPOS_BORDER_FIELD, 10, 10);
    EXPECT_EQ(world.Tile(10, 10)->Border, 0xF1);
    EXPECT_EQ(world.Tile(10, 10)->Pattern, 62);
    EXPECT_EQ(world.Tile(10, 10)->Owner, 1);
    modify.SetBorder(1, L_MAPPOS_BORDER_FIELD, 11, 10);
    modify.SetBorder(2, L_MAPPOS_BORDER_FIELD, 10, 11);
    EXPECT_EQ(lpCURSOR->x, 10);
    EXPECT_EQ(lpCURSOR->y, 11);
    EXPECT_EQ(world.Tile(10, 10)->Border, 0xD1);  // no fence east
    EXPECT_EQ(world.Tile(11, 10)->Border, 0x71);  // no fence west
    EXPECT_EQ(world.Tile(10, 11)->Border, 0xF1);  // another player's field stays fenced
    EXPECT_EQ(world.Tile(10, 10)->BuildFlags & L_MAPPOS_BUILD_FIELD, 0);
    // A vineyard of the same player is an area of its own.
    modify.SetBorder(1, L_MAPPOS_BORDER_VINEYARD, 12, 10);
    EXPECT_EQ(world.Tile(12, 10)->MapElement, 54);
    EXPECT_EQ(world.Tile(11, 10)->Border, 0x71);
    // A street through the field: the field goes, its neighbours are fenced towards it.
    world.Tile(10, 10)->MapElement = 59;
    modify.SetNewStreet(10, 10, 1);
    EXPECT_EQ(world.Tile(10, 10)->Border & 0x0F, 0);
    EXPECT_EQ(world.Tile(10, 10)->MapElement, X_MAPELEMENT_NONE);
    EXPECT_EQ(world.Tile(11, 10)->Border, 0xF1);
    EXPECT_EQ(Piece(10, 10), 1);
}

TEST_F(Terrain, StoneIsQuarriedStageByStageAndItsEdgesFollow) {
    world.Tile(10, 10)->Pattern = 128 + 9;
    world.Tile(11, 10)->Pattern = 128 + 4;  // east of it
    world.Tile(10, 8)->Pattern = 128 + 2;   // two tiles north
    u32 quarried = 0;
    while (modify.ReduceStoneAmount(10, 10)) quarried++;
    EXPECT_EQ(quarried, 5u);
    // The four neighbours and the tile itself now show the stone left beside them.
    EXPECT_EQ(world.Tile(10, 10)->Pattern, 139);
    EXPECT_EQ(world.Tile(10, 10)->GetTextureDirection(), 1);
    EXPECT_EQ(world.Tile(10, 9)->Pattern, 139);
    EXPECT_EQ(world.Tile(10, 9)->GetTextureDirection(), 0);
    EXPECT_EQ(world.Tile(9, 10)->Pattern, 0);
    EXPECT_EQ(world.Tile(10, 11)->Pattern, 0);
    EXPECT_EQ(world.Tile(11, 10)->Pattern, 128 + 4);
    // Stage 4 is the last of its kind as well: five quarryings.
    quarried = 0;
    while (modify.ReduceStoneAmount(11, 10)) quarried++;
    EXPECT_EQ(quarried, 5u);
    EXPECT_EQ(world.Tile(10, 10)->Pattern, 0);
}

TEST_F(Terrain, MinesLeaveTheOuterRingsTheirLastUnits) {
    // A 6 x 6 coal field (base 152) of amount 0 everywhere but one inner tile.
    for (u8 y = 5; y < 11; y++)
        for (u8 x = 5; x < 11; x++) world.Tile(x, y)->Pattern = 152;
    world.Tile(5, 5)->Pattern = 152 + 2;  // outer ring, two units: may be taken
    world.Tile(6, 6)->Pattern = 152 + 1;  // second ring, one unit: may be taken
    EXPECT_EQ(modify.ReduceResource(L_MAPPOS_RESOURCE_COAL, 5, 5, 6, 6), 1u);
    EXPECT_EQ(world.Tile(5, 5)->Pattern, 152 + 1);  // the larger amount first
    EXPECT_EQ(modify.ReduceResource(L_MAPPOS_RESOURCE_COAL, 5, 5, 6, 6), 1u);
    EXPECT_EQ(world.Tile(6, 6)->Pattern, 152);  // the outer ring keeps its last two units
    // Only the inner tiles of amount 0 remain to be used up; the last of them in row order goes first.
    const std::vector<u32> end = NextDraws(9, {6});
    EXPECT_EQ(modify.ReduceResource(L_MAPPOS_RESOURCE_COAL, 5, 5, 6, 6), 1u);
    const u8 ends[6] = {35, 35, 37, 37, 35, 36};
    EXPECT_EQ(world.Tile(8, 8)->Pattern, ends[end[0]]);
    for (u32 i = 0; i < 3; i++) EXPECT_EQ(modify.ReduceResource(L_MAPPOS_RESOURCE_COAL, 5, 5, 6, 6), 1u);
    EXPECT_EQ(modify.ReduceResource(L_MAPPOS_RESOURCE_COAL, 5, 5, 6, 6), 0u);
    EXPECT_EQ(world.Tile(5, 5)->Pattern, 152 + 1);
    EXPECT_EQ(modify.ReduceResource(L_MAPPOS_RESOURCE_COAL, 30, 30, 6, 6), 0u);
    EXPECT_EQ(modify.ReduceResource(3, 5, 5, 6, 6), 0u);
}

TEST_F(Terrain, CropsAndTreesGrowRowByRow) {
    // A chain 100 -> 101 -> 102 whose last number has no picture, and a growing 253.
    for (u8 e : {100, 101, 102, 253}) {
        X_MAPELEMENTS[e].Growing = e != 102;
        X_MAPELEMENTS[e].Animation.Sprite[0] = e == 102 ? 0xFFFF : e;
    }
    X_MAPELEMENTS[58].Growing = 1;
    X_MAPELEMENTS[58].Animation.Sprite[0] = 1;
    X_MAPELEMENTS[59].Animation.Sprite[0] = 2;
    L_MAPPOS* field = world.Tile(3, 7);
    field->Pattern = 61;
    world.Tile(8, 7)->MapElement = 100;
    world.Tile(8, 7)->Light = 6;  // a multiple of every d
    world.Tile(10, 7)->MapElement = 253;
    world.Tile(10, 7)->Light = 6;
    const u32 row = 7 + 176;  // rows repeat every 176
    const u8 patterns[] = {59, 60, 60, 60};
    const u8 elements[] = {X_MAPELEMENT_NONE, X_MAPELEMENT_NONE, 58, 59};
    const u8 trees[] = {101, X_MAPELEMENT_NONE, X_MAPELEMENT_NONE, X_MAPELEMENT_NONE};
    for (u32 k = 0; k < 4; k++) {
        modify.CheckForGrowing(row);
        EXPECT_EQ(field->Pattern, patterns[k]) << k;
        EXPECT_EQ(field->MapElement, elements[k]) << k;
        EXPECT_EQ(world.Tile(8, 7)->MapElement, trees[k]) << k;
        EXPECT_EQ(world.Tile(10, 7)->MapElement, X_MAPELEMENT_NONE) << k;  // 254 indexes nothing
    }
    // Rows past the map's last never grow, and draw nothing.
    const std::vector<u8> before = Tiles();
    const std::vector<u32> next = NextDraws(3, {100});
    modify.CheckForGrowing(100);
    EXPECT_EQ(ZephraApp::RandomValue(100), next[0]);
    EXPECT_EQ(Tiles(), before);
}

TEST_F(Terrain, VisionCirclesClampTheirRadiusAndMarkOnlyNewTiles) {
    // Circle sprites 420 (radius 1) and 435 (radius 16), each a cross of its own width.
    GFX_BOB small, large;
    const u8 cross[9] = {0, 1, 0, 1, 1, 1, 0, 1, 0};
    small.Construct(3, 3, cross);
    std::vector<u8> big(5 * 5, 1);
    large.Construct(5, 5, big.data());
    BOB_RESOURCE icons;
    icons.Construct(436);
    icons.AddBob(420, &small);
    icons.AddBob(435, &large);
    BOB_RESOURCE* saved = lpGUIBOBRESOURCE;
    lpGUIBOBRESOURCE = &icons;
    modify.CreateCircle(10, 10, 0, 2);
    u32 seen = 0;
    for (u32 i = 0; i < 24 * 24; i++) seen += world.Map.Tiles[i].Explored >> 2 & 1;
    EXPECT_EQ(seen, 5u);
    EXPECT_EQ(world.Tile(10, 9)->Changed, 4);
    EXPECT_EQ(world.Tile(9, 9)->Explored, 0);
    world.Map.ClearChangedWords();
    modify.CreateCircle(10, 10, 40, 2);
    seen = 0;
    for (u32 i = 0; i < 24 * 24; i++) seen += world.Map.Tiles[i].Explored >> 2 & 1;
    EXPECT_EQ(seen, 25u);
    EXPECT_EQ(world.Tile(10, 9)->Changed, 0);  // seen before
    EXPECT_EQ(world.Tile(8, 8)->Changed, 4);
    // A circle at the edge is clipped; one without its sprite explores nothing.
    modify.CreateCircle(0, 0, 16, 5);
    EXPECT_EQ(world.Tile(0, 0)->Explored, 1 << 5);
    const std::vector<u8> before = Tiles();
    modify.CreateCircle(15, 15, 7, 1);
    modify.CreateCircle(15, 15, 1, 8);
    EXPECT_EQ(Tiles(), before);
    lpGUIBOBRESOURCE = saved;
    small.Destruct();
    large.Destruct();
}

// The house descriptions of the sample data while a test lives.
class TerrainWithHouses : public Terrain {
protected:
    void SetUp() override {
        Terrain::SetUp();
        int* f = ZephraFile::FileOpen((SampleDataRoot() + "/data/defines/houses.dat").c_str(), ZEPFILE_READ);
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(L_HOUSE_DESCRIPTION_LOAD(f), 1u);
        ZephraFile::FileClose(f);
    }
    void TearDown() override { L_HOUSE_DESCRIPTION_RESET(); }
};

TEST_F(TerrainWithHouses, AverageHeightsReadOnlyTheMapAndRubbleFallsBehindTheFirstWideRow) {
    constexpr u8 STORE = 11;  // 3 x 3
    for (u32 i = 0; i < 24 * 24; i++) world.Map.Tiles[i].Height = (u8)(i % 24 < 12 ? 10 : 30);
    EXPECT_EQ(modify.GetAverageHeight(9, 10, STORE), 10);
    EXPECT_EQ(modify.GetAverageHeight(12, 10, STORE), 22);  // 2 of 5 columns lie west of 12
    // At the corner only the cells on the map count.
    world.Tile(0, 0)->Height = 40;
    EXPECT_EQ(modify.GetAverageHeight(0, 0, STORE), 15);
    EXPECT_EQ(modify.GetAverageHeight(10, 10, L_HOUSE_TYPE_COUNT), 0);

    // The storehouse's footprint is three rows of three: rubble only in its second and third rows.
    modify.SetHouseRubble(10, 10, STORE);
    for (u8 y = 8; y <= 10; y++) {
        for (u8 x = 9; x <= 11; x++) {
            const L_MAPPOS* t = world.Tile(x, y);
            EXPECT_EQ(t->Street & 0x0D, 4) << (int)x << ", " << (int)y;
            const bool rubble = y > 8 && x > 9;
            if (rubble) {
                EXPECT_GE(t->MapElement, 68);
                EXPECT_LE(t->MapElement, 73);
            } else {
                EXPECT_EQ(t->MapElement, X_MAPELEMENT_NONE) << (int)x << ", " << (int)y;
            }
        }
    }
}

TEST_F(Terrain, TreesArePlantedByTheKindOfTheGround) {
    world.Pattern.Description[40] = {0, 1, 1, 0, 0, 2};  // kind 2: firs
    world.Pattern.Description[41] = {0, 1, 1, 0, 0, 8};  // kind 8: prairie
    world.Tile(5, 5)->Pattern = 40;
    world.Tile(7, 5)->Pattern = 41;
    world.Tile(9, 5)->Pattern = ROCK;  // kind 5: nothing grows
    world.UpdateFlags();
    const std::vector<u32> draws = NextDraws(4, {11, 4, 12});
    EXPECT_EQ(modify.SetNewTree(5, 5), 1u);
    EXPECT_EQ(modify.SetNewTree(7, 5), 1u);
    EXPECT_EQ(modify.SetNewTree(9, 5), 0u);
    EXPECT_EQ(modify.SetNewTree(11, 5), 1u);
    const u8 firs[11] = {149, 149, 153, 153, 157, 157, 157, 162, 162, 162, 167};
    const u8 prairie[4] = {92, 121, 121, 121};
    const u8 normal[12] = {88, 92, 92, 97, 97, 102, 107, 107, 107, 112, 112, 116};
    EXPECT_EQ(world.Tile(5, 5)->MapElement, firs[draws[0]]);
    EXPECT_EQ(world.Tile(7, 5)->MapElement, prairie[draws[1]]);
    EXPECT_EQ(world.Tile(9, 5)->MapElement, X_MAPELEMENT_NONE);
    EXPECT_EQ(world.Tile(11, 5)->MapElement, normal[draws[2]]);
}

}  // namespace
