// The sample world drawn as the game draws it: the landscape of the sample map with a
// town of every house type and walking people, the sprite layer over it and the minimap;
// and a lake shore with streets, fields and houses being built.
// With OSTVALE_SHOTS set, the screen is written there as TGA pictures.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "core/global_game_data.h"
#include "core/l_house_description.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_unit_pool.h"
#include "display/gfx_palette.h"
#include "display/gfx_view.h"
#include "display/x_bobdisplay.h"
#include "display/x_display.h"
#include "display/x_mapdisplay.h"
#include "display/x_mapoverview.h"
#include "tests/support/display-recorder.h"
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

// The display, the landscape and the sprite layer of a 20 x 19 field view; the sprite
// layer's house pictures also serve the sites being built, through the recording services.
struct SCENE {
    X_SERVICES* Before = lpXSERVICES;
    X_DISPLAY Display;
    X_MAPDISPLAY Land;
    X_BOBDISPLAY Sprites;
    SCENE() {
        Display.Construct(1);
        SYS_RECT area;
        area.Assign(224, 4, 20, 19);
        Land.Construct(&area, Display.TexturePage, Display.ShadingTable);
        Sprites.Construct(area);
        for (u32 p = 0; p < 8; p++) {
            Sprites.PlayerRemap[p] = Display.PlayerRemap[p];
            Sprites.CycleRemap[p][0] = Display.CycleRemap[p][0];
            Sprites.CycleRemap[p][1] = Display.CycleRemap[p][1];
        }
        DisplayRecord.HouseSprites = Sprites.Houses;
        lpXSERVICES = &DisplayRecorder;
    }
    ~SCENE() {
        lpXSERVICES = Before;
        DisplayRecord.HouseSprites = nullptr;
    }
    // Every field of the view covered; the sprite layer over it; the shot written.
    void Draw(const char* shot, u8 cx, u8 cy) {
        std::vector<u8> pixels(W * H, 0);
        GFX_VIEW view{W, H, W, pixels.data()};
        u8 redraw = 0;
        ASSERT_EQ(Land.Display(&view, cx, cy, redraw), 1u);
        u32 holes = 0;
        for (s32 y = 4; y < 4 + 760; y++)
            for (s32 x = 224; x < W; x++) holes += pixels[y * W + x] == 0;
        EXPECT_EQ(holes, 0u);
        Sprites.Draw(&view, cx, cy);
        WriteShot(shot, pixels, W, H, *Display.Palette, true);
    }
};

TEST(WorldView, StreetsFieldsAndSitesDrawByTheLake) {
    WorldRunner world(SampleDataRoot());
    ASSERT_TRUE(world.Build());
    GLOBAL_GAME_DATA.ThisPlayer = 0;
    lpMAP->ClearUpAll(0);
    SCENE scene;
    const u8 cx = 34, cy = 20;
    // A street east to west with a turn south and a crossing; streets are laid on
    // meadow only.
    auto street = [](u8 x, u8 y, u8 piece, u8 turn) {
        L_MAPPOS* t = lpMAP->GetMapPos(x, y);
        if (t->Pattern < 16) t->SetStreet(piece, turn);
    };
    for (u8 x = 40; x < 54; x++) street(x, 30, x == 46 ? 7 : 1, 1);
    street(54, 30, 3, 3);
    for (u8 y = 31; y < 37; y++) street(54, y, 1, 0);
    for (u8 y = 26; y < 30; y++) street(46, y, 1, 0);
    for (u8 y = 31; y < 36; y++) street(46, y, 1, 0);
    street(46, 36, 5, 0);
    // Road work in its stages.
    for (u8 s = 0; s < 4; s++) street((u8)(47 + s), 36, (u8)(2 + 2 * s), 0);
    // A field in its stages beside the street: ploughed, sown, growing and ripe grain.
    for (u8 y = 32; y < 36; y++)
        for (u8 x = 48; x < 53; x++) {
            L_MAPPOS* t = lpMAP->GetMapPos(x, y);
            t->Pattern = (u8)(59 + (x + y) % 5);
            t->MapElement = x < 50 ? 255 : (u8)(58 + (x >= 51));
        }
    // Houses being built: a site, the first stage half done, the second stage started.
    const u8 types[] = {L_HOUSE_TYPE_WOODCUTTER, L_HOUSE_TYPE_STOREHOUSE, L_HOUSE_TYPE_INN, L_HOUSE_TYPE_SCHOOL};
    const u8 at[][2] = {{43, 27}, {50, 27}, {43, 34}, {52, 24}};
    for (u32 i = 0; i < std::size(types); i++) {
        const u16 n = lpHOUSEPOOL->AddHouse(at[i][0], at[i][1], types[i], 0);
        ASSERT_NE(n, L_HOUSE_NONE);
        if (i == 0) continue;
        L_HOUSE* h = lpHOUSEPOOL->GetPtr(n);
        h->StartConstruction();
        const L_HOUSE_DESCRIPTION_STRUCT& d = L_HOUSE_DESCRIPTION[types[i]];
        const u32 stage = i == 1 ? 0 : 1, steps = d.ConstructionSteps[stage];
        if (stage == 1) {
            for (u32 s = 1; s < d.ConstructionSteps[0]; s++) h->SetConstructionGrafix((u16)s);
            h->Stage = 1;
        }
        for (u32 s = 1; s < (i == 3 ? steps * 3 / 4 : steps / 2); s++) h->SetConstructionGrafix((u16)s);
    }
    // People of two players on the street and at the shore.
    const u8 folk[] = {0, 1, 4, 9, 14, 17, 21, 15, 19, 22};
    u32 n = 0;
    for (u8 y = cy; y < cy + 19; y++)
        for (u8 x = cx; x < cx + 20; x++)
            if ((x * 5 + y * 3) % 13 == 0 && WorldRunner::FreeGround(lpMAP->GetMapPos(x, y))) {
                lpUNITPOOL->AddUnit(folk[n % std::size(folk)], (u8)(n % 2), x, y);
                n++;
            }
    world.WalkPeriod = 20;
    ASSERT_TRUE(world.RunTo(40));
    scene.Draw("world-works.tga", cx, cy);
}

// The town at work: every house producing (a few of them burning), people at their
// trades, eating and falling, soldiers of every class in a fight, drawn as the game
// draws them.
TEST(WorldView, PeopleAndHousesAtWorkDraw) {
    WorldRunner world(SampleDataRoot());
    ASSERT_TRUE(world.Build());
    GLOBAL_GAME_DATA.ThisPlayer = 0;
    lpMAP->ClearUpAll(0);
    SCENE scene;
    const u8 cx = 6, cy = 36;
    world.PlaceHouses(0, 1, 8, 40);
    for (u16 n = 0; n < lpHOUSEPOOL->Capacity; n++) {
        L_HOUSE* h = lpHOUSEPOOL->GetPtr(n);
        if (h->Type >= L_HOUSE_TYPE_COUNT) continue;
        h->Mode = L_HOUSE_MODE_PRODUCING;
        h->Animation = 1;
        h->AnimCounter = (u16)(n % 4);
        if (n % 7 == 3) h->DamagePicture = (u8)(2 + n % 4);
    }
    // Workers at rows 1, 4, 5 and 7, soldiers fighting, a serf with a ware, one dying.
    struct Pose {
        u8 Type, Command, Action, Frame;
    };
    const Pose poses[] = {{1, 8, 1, 2}, {4, 8, 1, 4}, {9, 8, 1, 3}, {10, 8, 1, 2}, {9, 8, 4, 2}, {4, 8, 4, 3},
                          {9, 8, 5, 4}, {4, 8, 5, 2}, {0, 8, 7, 4}, {14, 6, 255, 3}, {16, 6, 255, 4}, {17, 6, 255, 4},
                          {19, 6, 255, 4}, {21, 6, 255, 3}, {22, 6, 255, 4}, {23, 6, 255, 4}, {15, 9, 255, 6}, {33, 8, 1, 3}};
    u32 n = 0;
    for (u8 y = cy; y < cy + 19 && n < std::size(poses); y++)
        for (u8 x = cx; x < cx + 20 && n < std::size(poses); x++)
            if ((x * 7 + y * 3) % 9 == 0 && WorldRunner::FreeGround(lpMAP->GetMapPos(x, y))) {
                const Pose& p = poses[n++];
                const u16 i = lpUNITPOOL->AddUnit(p.Type, p.Type >= 24 ? 6 : (u8)(n % 2), x, y);
                ASSERT_NE(i, L_UNIT_NONE);
                L_UNIT* u = lpUNITPOOL->GetPtr(i);
                u->Command = p.Command;
                u->WorkAnimation = p.Action;
                u->StepCounter = p.Frame;
                u->Direction = (u8)(2 + n % 3);
            }
    scene.Draw("world-at-work.tga", cx, cy);
}

}  // namespace
