/*
 * Checks the minimap's place on the screen, its view cursor, its mapping from mouse to tile and
 * the colour of its pixels. The fixture publishes a map through lpMAP, constructs the minimap and
 * then calls SetNewMap, which sizes the picture at one pixel per tile. The code under test reaches
 * the map, sound pool, terrain patterns, display and units through global pointers, so each test
 * sets those it needs first and resets them before its local objects go away.
 */
#include "display/x_mapoverview.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/gfx_bob.h"
#include "core/global_game_data.h"
#include "core/l_map.h"
#include "core/l_unit.h"
#include "core/l_unit_pool.h"
#include "core/x_pattern.h"
#include "display/gfx_view.h"
#include "display/x_display.h"
#include "display/x_sound_pool.h"

namespace {

class Minimap : public testing::Test {
protected:
    L_MAP map;
    X_MAPOVERVIEW minimap;
    void SetUp() override { Map(96, 96); }
    // The map is a member of the fixture, so the global pointer must not outlive it.
    void TearDown() override {
        minimap.Destruct();
        lpMAP = nullptr;
    }
    // Can be called again within a test to change the size. lpMAP is set before SetNewMap, which
    // takes no map of its own.
    void Map(u32 w, u32 h) {
        map.Construct(w, h, 0);
        lpMAP = &map;
        SYS_RECT area;
        area.Assign(12, 13, 128, 128);
        minimap.Construct(&area);
        minimap.SetNewMap();
    }
};

TEST_F(Minimap, TheMapIsCentredInItsAreaWithSignedHalves) {
    // The picture is centred in a square of 176, so left is 12 + (176 - w) / 2: a width of 96
    // gives 52. A width of 200 gives 12 - 12 = 0, which needs a signed half.
    const struct {
        u32 w, h;
        s32 left, top;
    } cases[] = {{128, 96, 36, 53}, {176, 176, 12, 13}, {96, 96, 52, 53}, {200, 180, 0, 11}};
    for (const auto& c : cases) {
        Map(c.w, c.h);
        EXPECT_EQ(minimap.Screen.left, c.left) << c.w;
        EXPECT_EQ(minimap.Screen.top, c.top) << c.w;
        EXPECT_EQ(minimap.Picture->Width, c.w);
        EXPECT_EQ(minimap.Picture->Height, c.h);
    }
}

TEST_F(Minimap, TheCursorStaysOnTheMapAndPlacesTheListener) {
    X_SOUND_POOL pool("no/bank");
    // Set before the cursor moves, since each move also writes the listener's position to this
    // pool.
    lpSOUND_POOL = &pool;
    Map(160, 100);
    minimap.SetCursorSize(20, 19);
    const struct {
        s32 x, y, cx, cy;
    } cases[] = {{0, 0, 0, 0}, {-5, -9, 0, 0}, {139, 80, 139, 80}, {150, 95, 139, 80}, {70, 40, 70, 40}};
    // The highest cursor position is 160 - 20 - 1 = 139 across and 100 - 19 - 1 = 80 down.
    for (const auto& c : cases) {
        minimap.SetCursorPosition(c.x, c.y);
        EXPECT_EQ(minimap.CursorX, c.cx) << c.x;
        EXPECT_EQ(minimap.CursorY, c.cy) << c.y;
        // The listener sits in the middle of the view, with halves rounded down: 20 / 2 = 10 and
        // 19 / 2 = 9.
        EXPECT_EQ(pool.ListenerX, c.cx + 10);
        EXPECT_EQ(pool.ListenerY, c.cy + 9);
        EXPECT_EQ(minimap.CursorFrame.left, minimap.Screen.left + c.cx);
        EXPECT_EQ(minimap.CursorFrame.bottom, minimap.Screen.top + c.cy + 19);
    }
    // Centred on a pointed tile; the picture's top-left clamps to the origin.
    minimap.SetCursorFromScreenPos(minimap.Screen.left, minimap.Screen.top);
    EXPECT_EQ(minimap.CursorX, 0);
    EXPECT_EQ(minimap.CursorY, 0);
    // Half the view is taken off the pointed tile: 50 - 10 = 40 and 30 - 9 = 21.
    minimap.SetCursorFromScreenPos(minimap.Screen.left + 50, minimap.Screen.top + 30);
    EXPECT_EQ(minimap.CursorX, 40);
    EXPECT_EQ(minimap.CursorY, 21);
    // A map narrower than the view keeps the cursor at 0, never below.
    Map(12, 10);
    minimap.SetCursorSize(20, 19);
    // The upper limits are negative here, 12 - 20 - 1 = -9 and 10 - 19 - 1 = -10, so the lower
    // bound of 0 has to win.
    minimap.MoveCursor(3, 3);
    EXPECT_EQ(minimap.CursorX, 0);
    EXPECT_EQ(minimap.CursorY, 0);
    lpSOUND_POOL = nullptr;
}

TEST_F(Minimap, PointedTilesLieOnThePictureOnly) {
    u8 x = 0, y = 0;
    const s32 left = minimap.Screen.left, top = minimap.Screen.top;
    EXPECT_EQ(minimap.GetMapPositionFromMouse(left, top, x, y), 1u);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(minimap.GetMapPositionFromMouse(left + 95, top + 95, x, y), 1u);
    EXPECT_EQ(x, 95);
    EXPECT_EQ(y, 95);
    // The right and bottom edges lie outside, as does the room the first rectangle had.
    EXPECT_EQ(minimap.GetMapPositionFromMouse(left + 96, top, x, y), 0u);
    EXPECT_EQ(minimap.GetMapPositionFromMouse(left, top + 96, x, y), 0u);
    EXPECT_EQ(minimap.GetMapPositionFromMouse(left - 1, top, x, y), 0u);
    SYS_RECT area;
    area.Assign(12, 13, 128, 128);
    // Construct without SetNewMap: column 100 lies within the 128 wide rectangle but past the 96
    // tiles of the map.
    minimap.Construct(&area);
    EXPECT_EQ(minimap.GetMapPositionFromMouse(12 + 100, 13 + 5, x, y), 0u);
}

TEST_F(Minimap, APixelShowsExplorationUnitsOwnersAndShadedTerrain) {
    Map(8, 4);
    X_PATTERN pattern;
    pattern.Construct();
    pattern.Description[5].MapColor = 40;
    X_PATTERN* oldPattern = lpPATTERN;
    lpPATTERN = &pattern;
    std::vector<u8> shading(X_DISPLAY_SHADING_SIZE);
    // The highest value is 32 * 7 + 2 = 226, below the player colours from 229 on, so terrain
    // can't pass for an owner. Colour 40 adds 40 % 3 = 1.
    for (u32 r = 0; r < 33; r++)
        for (u32 c = 0; c < 256; c++) shading[r * 256 + c] = (u8)(r * 7 + c % 3);
    X_DISPLAY display;
    display.ShadingTable = shading.data();
    lpDISPLAY = &display;
    L_UNIT_POOL units;
    units.Construct(10);
    lpUNITPOOL = &units;
    ((L_UNIT*)units.GetElementPtr(3))->Owner = 4;
    // Player 1 tests bit 1 of Explored, so the value 2 counts as seen and 1 does not.
    GLOBAL_GAME_DATA.ThisPlayer = 1;
    const u8 lights[4] = {0, 16, 32, 3};
    for (u32 x = 0; x < 8; x++) {
        L_MAPPOS& t = map.Tiles[x];
        t.Explored = x == 0 ? 1 : 2;  // the first tile only player 0 has seen
        t.Pattern = 5;
        t.Light = lights[x % 4];
        t.Unit = x == 0 || x == 4 ? 3 : L_MAPPOS_NO_OBJECT;
        t.Owner = x == 4 || x == 5 ? 2 : L_MAPPOS_NO_PLAYER;
    }
    minimap.DrawLine(0);
    const u8* row = minimap.Picture->Pixels;
    EXPECT_EQ(row[0], X_MAPOVERVIEW_UNEXPLORED);  // unexplored beats the unit on it
    EXPECT_EQ(row[4], 229 + 4);                   // the unit beats the owner
    EXPECT_EQ(row[5], 229 + 2);                   // the owner beats the terrain
    // Light 16, 32, 3: shading rows 16, 24, 10 (light 0 uses row 8).
    EXPECT_EQ(row[1], 16 * 7 + 1);
    // The row is 8 plus half the light, rounded up: 32 gives 8 + 16 = 24, and 3 gives 8 + 2 = 10.
    EXPECT_EQ(row[2], 24 * 7 + 1);
    EXPECT_EQ(row[3], 10 * 7 + 1);
    // Tile 8 is the first of row 1, as the map is 8 wide; its light is still 0.
    map.Tiles[8].Explored = 2;
    map.Tiles[8].Pattern = 5;
    minimap.DrawLine(1);
    EXPECT_EQ(minimap.Picture->Pixels[8], 8 * 7 + 1);
    // Round robin: after the last row the first again.
    std::vector<u8> pixels(320 * 240);
    GFX_VIEW view{320, 240, 320, pixels.data()};
    // Each update draws one row, so four of them go once round this map of 4 rows.
    for (u32 i = 0; i < 4; i++) minimap.Update(&view);
    EXPECT_EQ(minimap.NextRow, 0);
    minimap.Update(&view);
    EXPECT_EQ(minimap.NextRow, 1);
    // The picture under the cursor's frame.
    EXPECT_EQ(pixels[minimap.Screen.top * 320 + minimap.Screen.left], X_MAPOVERVIEW_CURSOR_COLOUR);
    // Tile (4, 1) was never explored, and the frame leaves its pixel uncovered.
    EXPECT_EQ(pixels[(minimap.Screen.top + 1) * 320 + minimap.Screen.left + 4], X_MAPOVERVIEW_UNEXPLORED);
    // The table belongs to the local vector, so the display gives up the pointer before it is
    // destroyed.
    display.ShadingTable = nullptr;
    lpDISPLAY = nullptr;
    lpUNITPOOL = nullptr;
    lpPATTERN = oldPattern;
    GLOBAL_GAME_DATA.ThisPlayer = 0;
}

}  // namespace
