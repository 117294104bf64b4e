/*
 * Places tiles, units and sprites in a small map world and checks which positions the map searches
 * return, in which order, and which house sites, crops and enemies are accepted. Object searches
 * run from a centre outwards in rings and hand back a list of coordinates, while single predicates
 * read the tile, position and player from shared globals that Check fills first. Where terrain
 * matters, UpdateFlags has to run after patterns or elements change and before the search. The
 * house and view fixtures overwrite global tables and pointers, so their teardown puts these back
 * for the tests that follow.
 */
#include "core/l_mapcheck.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "core/bob_resource.h"
#include "core/gfx_bob.h"
#include "core/global_game_data.h"
#include "core/l_house_description.h"
#include "framework/zephra-file.h"
#include "tests/support/map-world.h"
#include "tests/support/sample-data.h"

namespace {

using Positions = std::vector<std::pair<int, int>>;

// Collects the hits in the order they were found, since the tests compare order as well as
// content. The buffer of 32 leaves room above the 21 hits at which the field search ends.
Positions Search(u8 kind, u8 x, u8 y, u8 player = 0) {
    bCoord out[32];
    u16 n = L_MAPCHECK_SearchForObject(kind, x, y, out, player);
    Positions p;
    for (u16 i = 0; i < n; i++) p.push_back({out[i].x, out[i].y});
    return p;
}

// Every tile qualifies for the fields of the computer players.
void AllFields(MapWorld& world) {
    // The build flags are written straight to the tiles and UpdateFlags is not called afterwards,
    // so the ring tests depend on geometry alone and not on terrain.
    for (u32 y = 0; y < world.Map.Height; y++) {
        for (u32 x = 0; x < world.Map.Width; x++) world.Tile((s32)x, (s32)y)->BuildFlags = 0xFF;
    }
}

// Pins down the order in which a ring is walked and how a side that meets the map's edge drops out
// while the others go on growing.
TEST(LMapCheck, RingsGrowWhereTheMapAllows) {
    MapWorld world(96, 96);
    AllFields(world);
    // Ring 1: top row, bottom row, left column, right column.
    Positions centre = Search(L_MAPCHECK_SEARCH_AI_FIELD, 10, 10);
    // Ring 1 has 8 tiles and ring 2 has 16, so a search without a limit would give at least 24. It
    // stops at 21, in the middle of ring 2.
    ASSERT_EQ(centre.size(), 21u);
    EXPECT_EQ(Positions(centre.begin(), centre.begin() + 8),
              (Positions{{9, 9}, {10, 9}, {11, 9}, {9, 11}, {10, 11}, {11, 11}, {9, 10}, {11, 10}}));
    // Ring 2 starts with its whole top row, corners included: y = 8 and x from 8 to 12.
    EXPECT_EQ(Positions(centre.begin() + 8, centre.begin() + 13),
              (Positions{{8, 8}, {9, 8}, {10, 8}, {11, 8}, {12, 8}}));

    // At the west edge the rings grow north, east and south only; 21 hits end it.
    EXPECT_EQ(Search(L_MAPCHECK_SEARCH_AI_FIELD, 0, 10),
              (Positions{{0, 9}, {1, 9}, {0, 11}, {1, 11}, {1, 10},
                         {0, 8}, {1, 8}, {2, 8}, {0, 12}, {1, 12}, {2, 12}, {2, 9}, {2, 10}, {2, 11},
                         {0, 7}, {1, 7}, {2, 7}, {3, 7}, {0, 13}, {1, 13}, {2, 13}}));
    // In the north-west corner two sides grow.
    EXPECT_EQ(Positions(Search(L_MAPCHECK_SEARCH_AI_FIELD, 0, 0)).size(), 21u);
    // There is no row above 0, so the bottom row y = 1 comes first and its leftmost tile is (0,
    // 1).
    EXPECT_EQ(Positions(Search(L_MAPCHECK_SEARCH_AI_FIELD, 0, 0)).front(), (std::pair<int, int>{0, 1}));
    // The east and south sides reach the last column and row, then stop.
    Positions corner = Search(L_MAPCHECK_SEARCH_AI_FIELD, 94, 94);
    EXPECT_EQ(Positions(corner.begin(), corner.begin() + 8),
              (Positions{{93, 93}, {94, 93}, {95, 93}, {93, 95}, {94, 95}, {95, 95}, {93, 94}, {95, 94}}));
    // Ring 2 would reach column and row 96, which do not exist. Its top row therefore ends at x =
    // 95 after four tiles, the bottom row adds nothing, and the fifth hit is already the left
    // column at (92, 93).
    EXPECT_EQ(Positions(corner.begin() + 8, corner.begin() + 13),
              (Positions{{92, 92}, {93, 92}, {94, 92}, {95, 92}, {92, 93}}));
}

// A walk search ends at its first hit, so the single position returned shows which tile of the
// ring order was the first one free.
TEST(LMapCheck, WalkSearchFindsTheFirstFreeTileOrNothing) {
    MapWorld world(96, 96);
    world.UpdateFlags();
    EXPECT_EQ(Search(L_MAPCHECK_SEARCH_WALK, 10, 10), (Positions{{9, 9}}));
    // Units fill the top and bottom rows of ring 1 and then (9, 10) on the left, which leaves (11,
    // 10) on the right, the last tile in ring order. Once that is taken too, the search moves on
    // to the corner (8, 8) of ring 2. Placing a unit is enough to block a tile; the test does not
    // call UpdateFlags again.
    for (s32 x = 9; x <= 11; x++) {
        world.AddUnit((u8)x, 9, 0);
        world.AddUnit((u8)x, 11, 0);
    }
    world.AddUnit(9, 10, 0);
    EXPECT_EQ(Search(L_MAPCHECK_SEARCH_WALK, 10, 10), (Positions{{11, 10}}));
    world.AddUnit(11, 10, 0);
    EXPECT_EQ(Search(L_MAPCHECK_SEARCH_WALK, 10, 10), (Positions{{8, 8}}));

    // Nothing walkable within 19 rings, but the 20th.
    MapWorld water(96, 96);
    for (u32 i = 0; i < 96 * 96; i++) water.Map.Tiles[i].Pattern = WATER;
    water.Tile(50, 70)->Pattern = MEADOW;
    water.UpdateFlags();
    EXPECT_EQ(Search(L_MAPCHECK_SEARCH_WALK, 50, 50), Positions{});
    // From row 51 the meadow on row 70 is 19 rings away and is still found. From row 50 it is 20
    // away, one ring too far, and the result is empty.
    EXPECT_EQ(Search(L_MAPCHECK_SEARCH_WALK, 50, 51), (Positions{{50, 70}}));
}

TEST(LMapCheck, TreeAndStoneSearches) {
    MapWorld world(40, 40);
    world.Tile(12, 10)->MapElement = TREE;
    world.Tile(8, 8)->MapElement = TREE;
    world.Tile(10, 14)->MapElement = TREE;
    world.Tile(9, 11)->MapElement = BOULDER;
    world.Tile(11, 12)->Pattern = STONE + 3;
    world.Tile(10, 5)->Pattern = STONE + 9;
    world.Tile(5, 5)->Pattern = 138;  // an edge, not stone
    world.UpdateFlags();
    // Hits come by ring and not by the order of placing: (8, 8) is in the top row of ring 2, (12,
    // 10) in its right column and (10, 14) in ring 4. The boulder in ring 1 is no tree. A unit on
    // a tree's tile then takes that tree out of the list.
    EXPECT_EQ(Search(L_MAPCHECK_SEARCH_TREE, 10, 10), (Positions{{8, 8}, {12, 10}, {10, 14}}));
    world.AddUnit(12, 10, 0);
    EXPECT_EQ(Search(L_MAPCHECK_SEARCH_TREE, 10, 10), (Positions{{8, 8}, {10, 14}}));
    // A quarry worker stands south of the stone.
    EXPECT_EQ(Search(L_MAPCHECK_SEARCH_CRUSHER, 10, 10), (Positions{{11, 13}, {10, 6}}));
}

// One predicate on the tile at (x, y).
u32 Check(u32 (*check)(), MapWorld& world, u8 x, u8 y, u8 player = 0) {
    // The predicates take no arguments. They read these four globals, so all of them must describe
    // the same tile before the call.
    L_MAPCHECK_MapPos = world.Tile(x, y);
    L_MAPCHECK_CurrX = x;
    L_MAPCHECK_CurrY = y;
    L_MAPCHECK_Player = player;
    return check();
}

// The neighbours do not count alike: a street to the north or a building to the west forbids
// planting, while a street to the south or a building to the east does not.
TEST(LMapCheck, TreePlantingNeedsRoomAround) {
    struct Case {
        const char* name;
        std::function<void(MapWorld&)> setup;
        u8 x, y;
        u32 ok;
    };
    // Each case gives a change to an otherwise free 20 x 20 map, the tile to test and the expected
    // answer. Column 0 and row 0 are refused even on free ground.
    const Case cases[] = {
        {"free meadow", [](MapWorld&) {}, 10, 10, 1},
        {"over a bush", [](MapWorld& w) { w.Tile(10, 10)->MapElement = BUSH; }, 10, 10, 1},
        {"over flowers", [](MapWorld& w) { w.Tile(10, 10)->MapElement = FLOWERS; }, 10, 10, 0},
        {"on a street", [](MapWorld& w) { w.Tile(10, 10)->SetStreet(1, 0); }, 10, 10, 0},
        {"on rock", [](MapWorld& w) { w.Tile(10, 10)->Pattern = ROCK; }, 10, 10, 0},
        {"column 0", [](MapWorld&) {}, 0, 10, 0},
        {"row 0", [](MapWorld&) {}, 10, 0, 0},
        {"a tree south-east", [](MapWorld& w) { w.Tile(11, 11)->MapElement = TREE; }, 10, 10, 0},
        {"a street north", [](MapWorld& w) { w.Tile(10, 9)->SetStreet(1, 0); }, 10, 10, 0},
        {"a street south", [](MapWorld& w) { w.Tile(10, 11)->SetStreet(1, 0); }, 10, 10, 1},
        {"a building west", [](MapWorld& w) { w.Tile(9, 10)->SetBuilding(1); }, 10, 10, 0},
        {"a building east", [](MapWorld& w) { w.Tile(11, 10)->SetBuilding(1); }, 10, 10, 1},
        {"a border north-east", [](MapWorld& w) { w.Tile(11, 9)->SetBorderType(L_MAPPOS_BORDER_FIELD); }, 10, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapWorld world(20, 20);
        c.setup(world);
        world.UpdateFlags();
        // The predicate looks at neighbouring tiles and must leave the shared cursor as it found
        // it. The position (3, 4) is far from the tested tiles, so a cursor left behind by the
        // check would show.
        world.Cursor.SetPosition(3, 4);
        world.Cursor.SaveValues();
        EXPECT_EQ(Check(L_MAPCHECK_CheckForTreePlanting, world, c.x, c.y), c.ok);
        EXPECT_EQ(world.Cursor.x, 3);
        EXPECT_EQ(world.Cursor.y, 4);
    }
    // Inside a ring search, which keeps its corner in the same walker.
    MapWorld world(20, 20);
    world.Tile(10, 8)->MapElement = TREE;
    world.UpdateFlags();
    // If the predicate moved the walker for good, the ring search would go on from a wrong tile.
    // The tree at (10, 8) rules out the three tiles on row 9, and the search ends with the five
    // others of ring 1 without adding tiles from ring 2.
    Positions p = Search(L_MAPCHECK_SEARCH_TREE_PLANTING, 10, 10);
    // The top row of the first ring lies next to the tree.
    EXPECT_EQ(p, (Positions{{9, 11}, {10, 11}, {11, 11}, {9, 10}, {11, 10}}));
}

// Grain and wine need the matching border type and the owner asked for. The steps build on one
// another on the same tile, so their order matters.
TEST(LMapCheck, CropsAndFieldsOfThePlayer) {
    MapWorld world(20, 20);
    world.UpdateFlags();
    L_MAPPOS* t = world.Tile(5, 5);
    t->SetBorderType(L_MAPPOS_BORDER_FIELD);
    t->Owner = 2;
    t->MapElement = GRAIN;
    EXPECT_EQ(Check(L_MAPCHECK_CheckForGrain, world, 5, 5, 2), 1u);
    EXPECT_EQ(Check(L_MAPCHECK_CheckForGrain, world, 5, 5, 1), 0u);
    t->MapElement = X_MAPELEMENT_NONE;
    t->Pattern = 62;
    world.UpdateFlags();
    EXPECT_EQ(Check(L_MAPCHECK_CheckForGrain, world, 5, 5, 2), 0u);  // pattern 62 is not walkable here
    // With the grain element gone, the answer for the bare tile depends on whether its pattern is
    // walkable. The flags are computed again so that the changed description takes effect.
    world.Pattern.Description[62].Walkable = 1;
    world.UpdateFlags();
    EXPECT_EQ(Check(L_MAPCHECK_CheckForGrain, world, 5, 5, 2), 1u);
    t->SetStreet(1, 0);
    EXPECT_EQ(Check(L_MAPCHECK_CheckForGrain, world, 5, 5, 2), 0u);
    t->SetBorderType(L_MAPPOS_BORDER_VINEYARD);
    t->MapElement = WINE;
    EXPECT_EQ(Check(L_MAPCHECK_CheckForGrain, world, 5, 5, 2), 0u);
    // The street laid above is still on the tile. It stopped the bare field from counting, but
    // does not stop a tile that carries wine.
    EXPECT_EQ(Check(L_MAPCHECK_CheckForWine, world, 5, 5, 2), 1u);
    EXPECT_EQ(Check(L_MAPCHECK_CheckForWine, world, 5, 5, 3), 0u);

    L_MAPPOS* f = world.Tile(8, 8);
    EXPECT_EQ(Check(L_MAPCHECK_CheckForAIField, world, 8, 8, 1), 1u);
    f->SetMarking(1, L_MAPPOS_MARKING_ROAD);
    EXPECT_EQ(Check(L_MAPCHECK_CheckForAIWineyard, world, 8, 8, 1), 0u);
    // Markings are kept for each player: the road marking of player 1 blocks player 1 on this
    // tile, but not player 0.
    EXPECT_EQ(Check(L_MAPCHECK_CheckForAIFences, world, 8, 8, 0), 1u);
    // An unknown search kind gives an empty list, just as a player number beyond 7 does on the
    // next line.
    EXPECT_EQ(Search(9, 5, 5), Positions{});
    EXPECT_EQ(Search(L_MAPCHECK_SEARCH_AI_FIELD, 5, 5, 8), Positions{});  // no such player
}

// A house type with a footprint of two columns and three rows (cells [4..6][4..5]),
// whose door is one row below its position; a ring of surrounding cells, and the
// footprint must be free of elements that cannot be replaced.
class HouseSite : public testing::Test {
protected:
    static constexpr u8 TYPE = 7;

    void SetUp() override {
        // Both types get the same plan, so any difference in their results comes from the rock
        // rule for mines. The original descriptions go to Saved first, because the table is global
        // and outlives the test.
        for (u8 type : {TYPE, (u8)L_HOUSE_TYPE_IRONMINE}) {
            L_HOUSE_DESCRIPTION_STRUCT& d = Saved[type == TYPE ? 0 : 1];
            d = L_HOUSE_DESCRIPTION[type];
            L_HOUSE_DESCRIPTION_STRUCT& h = L_HOUSE_DESCRIPTION[type];
            std::memset(h.Plan, 0, sizeof(h.Plan));
            h.EntranceDx = 0;
            h.EntranceDy = 1;
            // A plan cell [r][c] lies on the house position plus (c - 5, r - 5). For a house on
            // (20, 20), cell [4][4] is tile (19, 19) and cell [6][6] is tile (21, 21). Cells
            // outside these loops stay 0 and take no part in the test.
            for (s32 r = 3; r <= 7; r++) {
                for (s32 c = 3; c <= 6; c++) {
                    bool foot = r >= 4 && r <= 6 && c >= 4 && c <= 5;
                    h.Plan[r][c] = foot ? L_HOUSE_PLAN_FOOTPRINT | L_HOUSE_PLAN_REPLACEABLE : L_HOUSE_PLAN_SURROUNDING;
                }
            }
        }
        // Unexplored ground blocks a site, and a mine needs rock with texture direction 0. Both
        // are set on the whole map so that a test can spoil single tiles.
        for (u32 i = 0; i < 40 * 40; i++) {
            World.Map.Tiles[i].Explored = 0xFF;
            World.Map.Tiles[i].SetTextureDirection(0);
        }
        World.UpdateFlags();
    }
    void TearDown() override {
        L_HOUSE_DESCRIPTION[TYPE] = Saved[0];
        L_HOUSE_DESCRIPTION[L_HOUSE_TYPE_IRONMINE] = Saved[1];
    }

    // The grid's rows 3..7, columns 3..6.
    std::vector<std::vector<int>> Grid(u8 x, u8 y, u8 type, u32 expected) {
        // The grid is 10 x 10, row by row, so cell [r][c] is at r * 10 + c. The expected values
        // are 0 for a free footprint cell, 3 for a free door, 1 for a blocked cell, 2 for a
        // blocked door, 4 for unsuitable mine ground and 5 for a cell with nothing to report.
        u8 grid[100];
        EXPECT_EQ(L_MAPCHECK_CanBuildHouseMarking(x, y, type, 1, grid), expected);
        std::vector<std::vector<int>> rows;
        for (s32 r = 3; r <= 7; r++) {
            rows.push_back({grid[r * 10 + 3], grid[r * 10 + 4], grid[r * 10 + 5], grid[r * 10 + 6]});
        }
        EXPECT_EQ(grid[0], 5);
        return rows;
    }

    MapWorld World{40, 40};
    L_HOUSE_DESCRIPTION_STRUCT Saved[2];
};

// The door tile (20, 21) is cell [6][5]; the house position (20, 20) is cell [5][5].
TEST_F(HouseSite, GoodSiteAndEachKindOfBlock) {
    using G = std::vector<std::vector<int>>;
    EXPECT_EQ(Grid(20, 21, TYPE, 1), (G{{5, 5, 5, 5}, {5, 0, 0, 5}, {5, 0, 0, 5}, {5, 0, 3, 5}, {5, 5, 5, 5}}));
    // The grid is optional: with a null pointer the caller gets just the yes or no.
    EXPECT_EQ(L_MAPCHECK_CanBuildHouseMarking(20, 21, TYPE, 1, nullptr), 1u);

    World.Tile(19, 19)->Explored = 0;                                // footprint cell [4][4]
    World.Tile(21, 21)->SetMarking(1, L_MAPPOS_MARKING_HOUSE);      // surrounding cell [6][6]
    World.Tile(20, 20)->MapElement = BOULDER;                        // replaceable cell [5][5]
    World.Tile(20, 21)->SetBorderType(L_MAPPOS_BORDER_FIELD);        // the door tile
    World.UpdateFlags();
    // Each of the four changes marks its own cell and the others keep their values, so testing
    // goes on after the first obstacle. The boulder blocks although its cell is marked as
    // replaceable.
    EXPECT_EQ(Grid(20, 21, TYPE, 0), (G{{5, 5, 5, 5}, {5, 1, 0, 5}, {5, 0, 1, 5}, {5, 0, 2, 1}, {5, 5, 5, 5}}));
    // Another player's house marking does not matter around the site, only on it.
    World.Tile(21, 21)->SetMarking(1, L_MAPPOS_MARKING_NONE);
    World.Tile(21, 21)->SetMarking(2, L_MAPPOS_MARKING_HOUSE);
    World.Tile(21, 19)->SetBorderType(L_MAPPOS_BORDER_CONSTRUCTION);  // cell [4][6]
    EXPECT_EQ(Grid(20, 21, TYPE, 0), (G{{5, 5, 5, 5}, {5, 1, 0, 1}, {5, 0, 1, 5}, {5, 0, 2, 5}, {5, 5, 5, 5}}));
}

TEST_F(HouseSite, MinesNeedRockFacingNorth) {
    // These six tiles are exactly the footprint of a house on (20, 20): columns 19 and 20, rows 19
    // to 21. The surrounding cells need no rock.
    for (s32 y = 19; y <= 21; y++) {
        for (s32 x = 19; x <= 20; x++) World.Tile(x, y)->Pattern = IRON_ROCK;
    }
    World.UpdateFlags();
    using G = std::vector<std::vector<int>>;
    EXPECT_EQ(Grid(20, 21, L_HOUSE_TYPE_IRONMINE, 1),
              (G{{5, 5, 5, 5}, {5, 0, 0, 5}, {5, 0, 0, 5}, {5, 0, 3, 5}, {5, 5, 5, 5}}));
    World.Tile(19, 20)->Pattern = MEADOW;
    World.Tile(20, 19)->SetTextureDirection(1);
    // Meadow on (19, 20) is cell [5][4] and turned rock on (20, 19) is cell [4][5]. Both give 4,
    // which tells wrong ground apart from an obstacle.
    EXPECT_EQ(Grid(20, 21, L_HOUSE_TYPE_IRONMINE, 0),
              (G{{5, 5, 5, 5}, {5, 0, 4, 5}, {5, 4, 0, 5}, {5, 0, 3, 5}, {5, 5, 5, 5}}));
    // Gold rock is no iron mine site.
    World.Tile(19, 20)->Pattern = GOLD_ROCK;
    World.Tile(20, 19)->SetTextureDirection(0);
    EXPECT_EQ(L_MAPCHECK_CanBuildHouseMarking(20, 21, L_HOUSE_TYPE_IRONMINE, 1, nullptr), 0u);
}

TEST_F(HouseSite, MapEdgesAndUnknownTypesAreRefused) {
    // From the door (x, y), cell [3][3] lies on (x - 2, y - 3).
    u8 grid[100];
    std::memset(grid, 9, sizeof(grid));
    // An unknown type or player is refused before the grid is written, which is why the filler
    // value 9 survives both calls.
    EXPECT_EQ(L_MAPCHECK_CanBuildHouseMarking(20, 21, 29, 1, grid), 0u);
    EXPECT_EQ(L_MAPCHECK_CanBuildHouseMarking(20, 21, TYPE, 8, grid), 0u);
    EXPECT_EQ(grid[0], 9);
    // A door on (1, 3) puts column 3 of the plan on x = -1, so the site is refused although its
    // footprint cell [4][4] on (0, 1) is free. With the door one column further east the plan
    // starts on x = 0 and fits.
    EXPECT_EQ(L_MAPCHECK_CanBuildHouseMarking(1, 3, TYPE, 1, grid), 0u);
    EXPECT_EQ(grid[3 * 10 + 3], 5);  // off the map: not tested
    EXPECT_EQ(grid[3 * 10 + 4], 5);
    EXPECT_EQ(grid[4 * 10 + 4], 0);
    EXPECT_EQ(L_MAPCHECK_CanBuildHouseMarking(2, 3, TYPE, 1, nullptr), 1u);
    // The last column is only a neighbour.
    EXPECT_EQ(L_MAPCHECK_CanBuildHouseMarking(37, 21, TYPE, 1, nullptr), 1u);
    // For a door on x = 37 the surrounding column 6 of the plan lies on x = 38. One step further
    // it lies on 39, the last column of this map, and the site is refused.
    EXPECT_EQ(L_MAPCHECK_CanBuildHouseMarking(38, 21, TYPE, 1, nullptr), 0u);
}

// View shapes of 5 x 3 tiles with the middle of the bottom row left out.
class ViewShapes : public testing::Test {
protected:
    void SetUp() override {
        // One byte for each tile, row by row: index 12 is row 2, column 2, the middle of the
        // bottom row. A unit on that tile is not seen although it is inside the box.
        Pixels.assign(15, 1);
        Pixels[12] = 0;
        Shape.Construct(5, 3, Pixels.data());
        Fill(Shapes, 50);
        Fill(WithoutFirst, 51);
        lpGUIBOBRESOURCE = &Shapes;
        std::memcpy(SavedAlliances, GLOBAL_GAME_DATA.Player[0].Alliance, sizeof(SavedAlliances));
        GLOBAL_GAME_DATA.Player[0].Alliance[2] = 1;
        GLOBAL_GAME_DATA.Player[0].Alliance[1] = 0;
    }
    // The global pointer is cleared first, because the resources and the shape it leads to belong
    // to this fixture.
    void TearDown() override {
        lpGUIBOBRESOURCE = nullptr;
        Shape.Destruct();
        std::memcpy(GLOBAL_GAME_DATA.Player[0].Alliance, SavedAlliances, sizeof(SavedAlliances));
    }

    std::vector<u16> Archer(u8 x, u8 y, u8 d, u16 max) {
        // The buffer holds 20 entries, so max must not be larger than that.
        u16 out[20];
        u16 n = L_MAPCHECK_SearchEnemiesForArcher(x, y, d, out, max, 0);
        return std::vector<u16>(out, out + n);
    }

    // The interface sprites with the shape as every enemy and archer view from first on.
    void Fill(BOB_RESOURCE& resource, u16 first) {
        // Sprites 50 to 58 are the enemy views and 411 to 419 the archer views, for directions 0
        // to 7 and 8 for all around. The highest index, 419, needs a capacity of 420. Starting
        // from 51 leaves out just the enemy view for direction 0.
        resource.Construct(420);
        for (u16 d = 0; d <= 8; d++) {
            if (50 + d >= first) resource.AddBob(50 + d, &Shape);
            resource.AddBob(411 + d, &Shape);
        }
    }

    MapWorld World{40, 40};
    std::vector<u8> Pixels;
    GFX_BOB Shape{};
    BOB_RESOURCE Shapes, WithoutFirst;
    u32 SavedAlliances[GLOBAL_PLAYER_COUNT];
};

// The two searches differ in whom they report: the enemy search passes over allies and the animal
// of player 6, while the archer search lists both and leaves out the player's own units.
TEST_F(ViewShapes, EnemiesAlliesAndAnimals) {
    // All around (20, 20): columns 18..22, rows 19..21.
    u16 own = World.AddUnit(19, 19, 0);
    u16 ally = World.AddUnit(20, 19, 2);
    u16 animal = World.AddUnit(21, 20, 6);
    u16 hidden = World.AddUnit(20, 21, 1);  // on the shape's empty pixel
    EXPECT_EQ(L_MAPCHECK_SearchEnemy(20, 20, 8, 0), 0xFFFF);
    EXPECT_EQ(Archer(20, 20, 8, 20), (std::vector<u16>{ally, animal}));
    u16 enemy = World.AddUnit(22, 21, 1);
    // Column 23 is one beyond the box, so this unit must not appear in the archer's list.
    u16 far = World.AddUnit(23, 20, 1);
    EXPECT_EQ(L_MAPCHECK_SearchEnemy(20, 20, 8, 0), enemy);
    EXPECT_EQ(Archer(20, 20, 8, 20), (std::vector<u16>{ally, animal, enemy}));
    // With a limit of 2 the list is cut after two hits, although three units are in view.
    EXPECT_EQ(Archer(20, 20, 8, 2), (std::vector<u16>{ally, animal}));
    (void)own, (void)hidden, (void)far;
}

TEST_F(ViewShapes, BoxLiesInTheDirectionOfView) {
    u16 north = World.AddUnit(20, 17, 1);  // rows 17..19 above (20, 20)
    u16 south = World.AddUnit(21, 22, 1);
    u16 west = World.AddUnit(16, 20, 1);
    EXPECT_EQ(L_MAPCHECK_SearchEnemy(20, 20, 0, 0), north);
    EXPECT_EQ(L_MAPCHECK_SearchEnemy(20, 20, 4, 0), south);
    EXPECT_EQ(L_MAPCHECK_SearchEnemy(20, 20, 6, 0), west);
    // Nobody stands to the east, so direction 2 finds nothing. Direction 9 does not exist and
    // gives the same answer.
    EXPECT_EQ(L_MAPCHECK_SearchEnemy(20, 20, 2, 0), 0xFFFF);
    EXPECT_EQ(L_MAPCHECK_SearchEnemy(20, 20, 9, 0), 0xFFFF);
    // On row 0 looking north the box lies off the map.
    World.AddUnit(20, 0, 1);
    // The box would cover rows -3 to -1. It is not pushed back onto the map, or the unit on row 0
    // would be found.
    EXPECT_EQ(L_MAPCHECK_SearchEnemy(20, 0, 0, 0), 0xFFFF);
    EXPECT_EQ(Archer(20, 0, 0, 20), std::vector<u16>{});
    // A missing shape sees nothing.
    lpGUIBOBRESOURCE = &WithoutFirst;
    // The unit to the north is still there and was found with the full set, so the missing sprite
    // alone explains the empty result.
    EXPECT_EQ(L_MAPCHECK_SearchEnemy(20, 20, 0, 0), 0xFFFF);
}

// The archers' views of the sample data: straight ahead 11 tiles, along a diagonal 8,
// nothing behind; all around 11 either way.
TEST(SampleViews, ArchersSeeElevenTilesAhead) {
    MapWorld world{60, 60};
    BOB_RESOURCE sprites;
    int* f = ZephraFile::FileOpen((SampleDataRoot() + "/data/gfx/res/guih.rx").c_str(), ZEPFILE_READ);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(sprites.ReadfromFile(f), 1u);
    ZephraFile::FileClose(f);
    BOB_RESOURCE* saved = lpGUIBOBRESOURCE;
    lpGUIBOBRESOURCE = &sprites;
    const s32 DX[8] = {0, 1, 1, 1, 0, -1, -1, -1}, DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    auto sees = [&](u8 d, s32 dx, s32 dy) {
        // Alliances need no setup here, because the archer search lists allied units as well as
        // enemies.
        const u16 n = world.AddUnit((u8)(30 + dx), (u8)(30 + dy), 1);
        u16 out[20];
        const u16 found = L_MAPCHECK_SearchEnemiesForArcher(30, 30, d, out, 20, 0);
        // The tile is emptied as well as the unit list, so that the next call finds its own unit
        // and no leftover from this one.
        world.Tile(30 + dx, 30 + dy)->Unit = L_MAPPOS_NO_OBJECT;
        world.Units.RemoveElement(n);
        return found == 1;
    };
    for (u8 d = 0; d < 8; d++) {
        // Odd directions are the diagonals. With the viewer on (30, 30), the furthest probe is 12
        // tiles away and stays on the 60 x 60 map.
        const s32 reach = d % 2 ? 8 : 11;
        // The plus sign turns the byte into an int, so a failure prints the direction as a number
        // and not as a character.
        EXPECT_TRUE(sees(d, DX[d] * reach, DY[d] * reach)) << +d;
        EXPECT_FALSE(sees(d, DX[d] * (reach + 1), DY[d] * (reach + 1))) << +d;
        EXPECT_FALSE(sees(d, -DX[d] * 3, -DY[d] * 3)) << +d;
        EXPECT_TRUE(sees(8, DX[d] * reach, DY[d] * reach)) << +d;
    }
    // The sprites are local to this test, so the global pointer must not keep pointing at them
    // after it ends.
    lpGUIBOBRESOURCE = saved;
}

}  // namespace
