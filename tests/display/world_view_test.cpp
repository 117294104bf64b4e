// The sample world drawn as the game draws it: the landscape of the sample map with a
// town of every house type and walking people, the sprite layer over it and the minimap.
// With OSTVALE_SHOTS set, the screen is written there as TGA pictures.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "core/global_game_data.h"
#include "core/l_map.h"
#include "core/l_unit_pool.h"
#include "display/gfx_palette.h"
#include "display/gfx_view.h"
#include "display/x_bobdisplay.h"
#include "display/x_display.h"
#include "display/x_mapdisplay.h"
#include "display/x_mapoverview.h"
#include "tests/support/sample-data.h"
#include "tests/support/screen-shot.h"
#include "tests/support/world-runner.h"

namespace {

constexpr u16 W = 1024, H = 768;

TEST(WorldView, TheSampleTownDrawsOverItsLandscape) {
    WorldRunner world(SampleDataRoot());
    ASSERT_TRUE(world.Build());
    GLOBAL_GAME_DATA.ThisPlayer = 0;
    lpMAP->ClearUpAll(0);
    X_DISPLAY display;
    display.Construct(1);
    X_MAPOVERVIEW minimap;
    SYS_RECT area;
    area.Assign(12, 13, 128, 128);
    minimap.Construct(&area);
    minimap.SetNewMap();
    minimap.SetCursorSize(20, 19);
    world.PlaceHouses(0, 1, 8, 40);
    // People of both players and animals about the town.
    const u8 types[] = {0, 1, 4, 9, 14, 17, 21, 0, 15, 19, 22, 26, 33, 34, 24};
    u32 n = 0;
    for (u8 y = 36; y < 56; y++)
        for (u8 x = 6; x < 26; x++)
            if ((x * 7 + y * 3) % 11 == 0 && WorldRunner::FreeGround(lpMAP->GetMapPos(x, y))) {
                const u8 type = types[n++ % std::size(types)];
                lpUNITPOOL->AddUnit(type, type >= 24 ? 6 : (u8)(n % 2), x, y);
            }
    world.WalkPeriod = 20;
    ASSERT_TRUE(world.RunTo(60));
    minimap.SetCursorPosition(6, 36);

    area.Assign(224, 4, 20, 19);
    X_MAPDISPLAY land;
    land.Construct(&area, display.TexturePage, display.ShadingTable);
    X_BOBDISPLAY sprites;
    sprites.Construct(area);
    for (u32 p = 0; p < 8; p++) {
        sprites.PlayerRemap[p] = display.PlayerRemap[p];
        sprites.CycleRemap[p][0] = display.CycleRemap[p][0];
        sprites.CycleRemap[p][1] = display.CycleRemap[p][1];
    }
    std::vector<u8> pixels(W * H, 0);
    GFX_VIEW view{W, H, W, pixels.data()};
    u8 redraw = 0;
    ASSERT_EQ(land.Display(&view, (u8)minimap.CursorX, (u8)minimap.CursorY, redraw), 1u);
    // The whole view is covered: no texel of the road work tile or outside a texture shows.
    u32 holes = 0;
    for (s32 y = 4; y < 4 + 760; y++)
        for (s32 x = 224; x < W; x++) holes += pixels[y * W + x] == 0;
    EXPECT_EQ(holes, 0u);
    sprites.Draw(&view, (u32)minimap.CursorX, (u32)minimap.CursorY);
    minimap.DrawAllLines();
    minimap.Update(&view);
    WriteShot("world-view.tga", pixels, W, H, *display.Palette, true);
}

}  // namespace
