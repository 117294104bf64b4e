/*
 * Checks the byte of build flags held by map tiles. The first test is driven by a table: each case
 * gets a new 20 by 20 world, changes tiles at or beside (10, 10), recomputes the flags and
 * compares one byte. The second test fills tiles with a marker value and sees which of them an
 * update overwrites.
 */
#include "core/l_whattobuild.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/map-world.h"

namespace {

struct FlagCase {
    const char* name;
    std::function<void(MapWorld&)> setup;  // changes the tile at (10, 10) or around it
    u8 flags;                              // expected at (10, 10)
};

// Moves one tile alone, so on flat ground h is also the height difference to its neighbours. The
// table tries both sides of two limits: 17 and 18, where bit 0x02 goes, and 24 and 25, where the
// whole byte goes.
void Slope(MapWorld& w, u8 h) { w.Tile(10, 10)->Height = h; }

TEST(LWhatToBuild, FlagsFromSlopeTerrainElementsStreetsAndBorders) {
    const FlagCase cases[] = {
        {"flat meadow", [](MapWorld&) {}, 0xFF},
        {"slope 17", [](MapWorld& w) { Slope(w, 17); }, 0xFF},
        {"slope 18 is no house site", [](MapWorld& w) { Slope(w, 18); }, 0xFD},
        {"slope 24", [](MapWorld& w) { Slope(w, 24); }, 0xFD},
        {"slope 25 clears everything", [](MapWorld& w) { Slope(w, 25); }, 0x00},
        {"slope towards the south-east neighbour",
         [](MapWorld& w) { w.Tile(11, 11)->Height = 25; }, 0x00},
        {"water", [](MapWorld& w) { w.Tile(10, 10)->Pattern = WATER; }, 0x00},
        {"swamp takes no streets", [](MapWorld& w) { w.Tile(10, 10)->Pattern = SWAMP; }, 0xF1},
        {"rock takes no fields", [](MapWorld& w) { w.Tile(10, 10)->Pattern = ROCK; }, 0xF7},
        {"own tree blocks", [](MapWorld& w) { w.Tile(10, 10)->MapElement = TREE; }, 0x7F},
        {"own boulder: not walkable", [](MapWorld& w) { w.Tile(10, 10)->MapElement = BOULDER; }, 0x70},
        {"bush blocks nothing", [](MapWorld& w) { w.Tile(10, 10)->MapElement = BUSH; }, 0xFF},
        {"element past the table is none", [](MapWorld& w) { w.Tile(10, 10)->MapElement = 254; }, 0xFF},
        {"east tree", [](MapWorld& w) { w.Tile(11, 10)->MapElement = TREE; }, 0xEF},
        {"south-east tree", [](MapWorld& w) { w.Tile(11, 11)->MapElement = TREE; }, 0xDF},
        {"south tree", [](MapWorld& w) { w.Tile(10, 11)->MapElement = TREE; }, 0xBF},
        {"south-east building tile with a tree",
         [](MapWorld& w) {
             w.Tile(11, 11)->MapElement = TREE;
             // The building changes nothing here: 0xDF is also what the tree alone gives from that
             // side.
             w.Tile(11, 11)->SetBuilding(1);
         },
         0xDF},
        {"street keeps the house site", [](MapWorld& w) { w.Tile(10, 10)->SetStreet(1, 0); }, 0xF3},
        {"rubble is no street", [](MapWorld& w) { w.Tile(10, 10)->SetStreet(4, 0); }, 0xFF},
        {"field border", [](MapWorld& w) { w.Tile(10, 10)->SetBorderType(L_MAPPOS_BORDER_FIELD); }, 0xF5},
        {"building tile", [](MapWorld& w) { w.Tile(10, 10)->SetBuilding(1); }, 0x00},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.name);
        MapWorld world(20, 20);
        c.setup(world);
        world.UpdateFlags();
        EXPECT_EQ(world.Tile(10, 10)->BuildFlags, c.flags);
    }
}

TEST(LWhatToBuild, UpdateKeepsToTheClippedArea) {
    MapWorld world(20, 20);
    for (s32 i = 0; i < 20; i++) {
        // 0x55 differs from the 0xFF of open flat ground, so a tile that still holds it was not
        // written.
        world.Tile(19, i)->BuildFlags = 0x55;
        world.Tile(i, 19)->BuildFlags = 0x55;
        world.Tile(i, 5)->BuildFlags = 0x55;
    }
    SYS_RECT r;
    // The last two numbers are a size: -3 + 8 = 5, so rows 0 to 4 are inside and row 5 is not. The
    // columns overhang the map on both sides.
    r.Assign(-3, -3, 30, 8);
    L_WHATTOBUILD_Update(r);
    EXPECT_EQ(r.left, -3);  // the caller's rectangle stays
    EXPECT_EQ(world.Tile(0, 0)->BuildFlags, 0xFF);
    EXPECT_EQ(world.Tile(18, 4)->BuildFlags, 0xFF);
    EXPECT_EQ(world.Tile(18, 5)->BuildFlags, 0x55);  // below the rectangle
    EXPECT_EQ(world.Tile(19, 0)->BuildFlags, 0x55);  // the last column is never computed
    world.UpdateFlags();
    EXPECT_EQ(world.Tile(19, 10)->BuildFlags, 0x55);
    EXPECT_EQ(world.Tile(10, 19)->BuildFlags, 0x55);
    // The last tile that has east, south-east and south neighbours, which the flags depend on.
    EXPECT_EQ(world.Tile(18, 18)->BuildFlags, 0xFF);
}

}  // namespace
