/*
 * Checks which sprite pixels X_BOBDISPLAY puts on the screen for units, houses, missiles,
 * markings, the placing preview and flat map elements. The fixture builds a 30 by 30 tile world,
 * points the game's global pointers at its own pools, and fills the sprite resources so that a
 * pixel's colour tells which sprite was drawn. A test then sets the fields of a unit, house or
 * tile by hand, calls DrawUnit, DrawBuilding or the whole Draw, and reads the screen buffer. SetUp
 * and TearDown bracket each test because that state is global; tests that alter further globals
 * put them back themselves.
 */
#include "display/x_bobdisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/bob_resource.h"
#include "core/gfx_bob.h"
#include "core/global_game_data.h"
#include "core/l_house_description.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_mapcursor.h"
#include "core/l_marking_pool.h"
#include "core/l_missile_pool.h"
#include "core/l_unit.h"
#include "core/l_unit_description.h"
#include "core/l_unit_pool.h"
#include "core/x_mapelement.h"
#include "display/gfx_view.h"
#include "framework/zephra-app.h"
#include "tests/support/interface-recorder.h"

namespace {

// The view is 20 by 19 tiles of 40 pixels, so 20 x 40 = 800 wide and 19 x 40 = 760 high. Expected
// positions below come from the same 40.
constexpr u16 W = 800, H = 760;
// Every sprite of the fixture's resources is one pixel of the colour its number gives,
// never an owner colour, at its hot spot (0, 0) unless a test says otherwise.
u8 Colour(u32 sprite) { return (u8)(40 + sprite % 180); }

// Colours run from 40 to 219, so they never meet 0, the empty screen, nor 24, the owner entry.
// Numbers 180 apart share a colour: 1003 and 1183 both give 143. A colour therefore tells sprites
// apart only when the candidates are not a multiple of 180 apart.
void Fill(BOB_RESOURCE& r, u32 count) {
    r.Construct(count);
    for (u32 i = 0; i < count; i++) {
        GFX_BOB b;
        const u8 c = Colour(i);
        b.Construct(1, 1, &c);
        r.AddBob(i, &b);
        b.Destruct();
    }
}

// An animation of n frames first, first + 1, ... at an offset.
void Animate(X_ANIMATION& a, u16 first, u16 n, s32 dx = 0, s32 dy = 0) {
    // Starting from a blank animation drops frames and offsets left by loaded data or an earlier
    // call, so only the n frames set here count.
    a = X_ANIMATION();
    for (u16 f = 0; f < n; f++) a.Sprite[f] = (u16)(first + f);
    a.FrameCount = n;
    a.OffsetX = dx;
    a.OffsetY = dy;
}

// Fixture with one small world per test. It fills the layer's members directly instead of calling
// its Construct, so the tests choose the pictures and remap tables themselves.
class SpriteLayer : public testing::Test {
protected:
    L_MAP map;
    L_UNIT_POOL units;
    L_HOUSE_POOL houses;
    BOB_RESOURCE icons;
    X_BOBDISPLAY layer;
    u8 remaps[8][256], cycles[8][2][256];
    std::vector<u8> screen = std::vector<u8>(W * H, 0);
    // The view keeps a bare pointer into screen, so screen must be declared before it and must not
    // be resized afterwards; Clear overwrites the bytes in place.
    GFX_VIEW view{W, H, W, screen.data()};
    L_MAPCURSOR cursor;
    L_MARKING_POOL markings;

    void SetUp() override {
        // Zeroing also makes player 0 the one looking, which the marking test relies on to tell
        // its own markings from those of player 1.
        std::memset((void*)&GLOBAL_GAME_DATA, 0, sizeof GLOBAL_GAME_DATA);
        InterfaceRecord = {};
        map.Construct(30, 30, 0);
        lpMAP = &map;
        // All 30 x 30 = 900 tiles start out explored and level. With YCenter at 20, the foot point
        // of tile (5, 5) lies at (5 x 40 + 20, 5 x 40 + 20) = (220, 220).
        for (u32 i = 0; i < 900; i++) {
            map.Tiles[i].Explored = 1;
            map.Tiles[i].YCenter = 20;
        }
        units.Construct(20);
        lpUNITPOOL = &units;
        houses.Construct(10);
        lpHOUSEPOOL = &houses;
        Fill(icons, 555);
        lpGUIBOBRESOURCE = &icons;
        lpMAPCURSOR = &cursor;
        markings.Construct(10);
        lpMARKINGPOOL = &markings;
        SYS_RECT area;
        area.Assign(0, 0, 20, 19);
        // The view starts at screen corner (0, 0), so map pixels equal screen pixels whenever Draw
        // is called with field (0, 0).
        layer.View = area;
        layer.Width = 20;
        layer.Height = 19;
        layer.Units = new BOB_RESOURCE();
        layer.Houses = new BOB_RESOURCE();
        layer.Trees = new BOB_RESOURCE();
        Fill(*layer.Units, 6400);
        Fill(*layer.Houses, 800);
        Fill(*layer.Trees, 300);
        // Owner entry 24 becomes 62 for every player; the glowing tables 60 and 61.
        for (u32 p = 0; p < 8; p++) {
            // Each table starts as the identity, so ordinary sprite colours pass through unchanged
            // and only entry 24 shows which table was used.
            for (u32 i = 0; i < 256; i++) remaps[p][i] = cycles[p][0][i] = cycles[p][1][i] = (u8)i;
            remaps[p][24] = 62;
            cycles[p][0][24] = 60;
            cycles[p][1][24] = 61;
            layer.PlayerRemap[p] = remaps[p];
            layer.CycleRemap[p][0] = cycles[p][0];
            layer.CycleRemap[p][1] = cycles[p][1];
        }
        Describe();
    }
    void TearDown() override {
        layer.Destruct();
        markings.Destruct();
        lpMARKINGPOOL = nullptr;
        houses.Destruct();
        units.Destruct();
        lpMAP = nullptr;
        lpUNITPOOL = nullptr;
        lpHOUSEPOOL = nullptr;
        lpGUIBOBRESOURCE = nullptr;
        lpMAPCURSOR = nullptr;
        InterfaceRecord = {};
        // House tests overwrite entries of the global description table; without this reset their
        // sprites and offsets would leak into later tests.
        L_HOUSE_DESCRIPTION_RESET();
        std::memset((void*)&GLOBAL_GAME_DATA, 0, sizeof GLOBAL_GAME_DATA);
    }

    // Unit type 15 (a soldier) and 0 (a serf): row r, direction d, frame f is sprite
    // 1000 + 100 r + 10 d + f; the banner layer at row 8.
    void Describe() {
        // Worked example: row 3, direction 6, frame 2 is 1000 + 300 + 60 + 2 = 1362, the fall
        // expected of a dying unit. Only type 0 gets the carry overlay.
        for (u32 t : {0u, 15u}) {
            L_UNIT_DESCRIPTION_STRUCT& d = L_UNIT_DESCRIPTION[t];
            d.CarryOverlay = t == 0;
            for (u32 r = 0; r < 14; r++)
                for (u32 dir = 0; dir < 8; dir++) Animate(d.Animation[r][dir], (u16)(1000 + 100 * r + 10 * dir), 8);
        }
        // Each ware has eight sprites, one per direction, drawn 22 pixels above the foot. Ware 5
        // facing 6 is 3000 + 40 + 6 = 3046.
        for (u32 w = 0; w < 27; w++)
            for (u32 dir = 0; dir < 8; dir++) Animate(L_UNIT_GENERAL_DESCRIPTION.CarriedWare[w][dir], (u16)(3000 + 8 * w + dir), 1, 0, -22);
    }

    // Puts a fresh unit into slot n and enters it on its tile. DrawUnit is handed the unit
    // directly, while the whole Draw needs the tile entry to find it. Callers set the remaining
    // fields on the returned reference.
    L_UNIT& Unit(u16 n, u8 type, u8 x, u8 y) {
        L_UNIT& u = *(L_UNIT*)units.GetElementPtr(n);
        u = L_UNIT{};
        u.Type = type;
        u.x = x;
        u.y = y;
        // The 255 and 0xFFFF values stand for none; a plain 0 would be a real direction, animation
        // row or group.
        u.TurnTarget = 255;
        u.Mind = 255;
        u.WorkAnimation = u.CarryAnimation = 255;
        // Starts at a value no drawn sprite has, so a test can tell whether DrawUnit recorded a
        // frame.
        u.LastFrame = 0xFFFF;
        u.Soldier.Group = 0xFFFF;
        map.Tiles[y * 30 + x].Unit = n;
        // HighestUsed only grows, so units may be placed in any slot order.
        units.HighestUsed = std::max<u32>(units.HighestUsed, n);
        units.Used++;
        return u;
    }
    u8 Pixel(s32 x, s32 y) const { return screen[y * W + x]; }
    void Clear() { std::fill(screen.begin(), screen.end(), 0); }
    // How many pixels of a colour the screen holds.
    u32 Count(u8 colour) const { return (u32)std::count(screen.begin(), screen.end(), colour); }
};

// The drawn area takes in extra tiles around the view, because sprites can reach in from outside
// it. At (3, 3) that is 2 + 20 + 4 = 26 columns and 2 + 19 + 5 = 26 rows. Near the far edge the
// margin shrinks: at (5, 8) it is 4 + 20 + 3 = 27 columns and 4 + 19 + 2 = 25 rows.
TEST_F(SpriteLayer, TheAreaReachesPastTheViewWhereTheMapGoesOn) {
    const struct {
        u32 x, y;
        s32 left, above, columns, rows;
    } cases[] = {{0, 0, 0, 0, 24, 24}, {1, 1, 0, 0, 24, 24}, {3, 3, 2, 2, 26, 2 + 24},
                 {10, 10, 4, 4, 24, 4 + 19}, {5, 8, 4, 4, 27, 4 + 21}, {9, 0, 4, 0, 24, 24}};
    for (const auto& c : cases) {
        const X_BOBDISPLAY_AREA a = layer.GetArea(c.x, c.y);
        EXPECT_EQ(a.ExtraLeft, c.left) << c.x << "," << c.y;
        EXPECT_EQ(a.ExtraAbove, c.above) << c.x << "," << c.y;
        EXPECT_EQ(a.Columns, c.columns) << c.x << "," << c.y;
        EXPECT_EQ(a.Rows, c.rows) << c.x << "," << c.y;
        // The first column and row are map fields rather than offsets from the view: at (3, 3)
        // both are 1.
        EXPECT_EQ(a.FirstColumn, (s32)c.x - c.left);
        EXPECT_EQ(a.FirstRow, (s32)c.y - c.above);
    }
}

// Idle units ignore the step counter and stand in a frame that depends on direction: with step 5,
// east shows frame 2 and north frame 3. Walking ones use the step as frame and are shifted by the
// part of the step remaining: 40 x 128 / 256 = 20, hence x 120. With the arc flag set, the
// sideways shift comes from the sinus table instead.
TEST_F(SpriteLayer, AUnitsStateGivesItsAnimationFrameAndPlace) {
    const struct {
        const char* name;
        u8 command, direction;
        u16 step, remaining;
        s16 dx;
        u32 arc;
        u16 sprite;
        s32 x;
    } cases[] = {
        {"idle, east", L_UNIT_COMMAND_IDLE, 2, 5, 0, 0, 0, 1022, 100},
        {"idle, north-east", L_UNIT_COMMAND_IDLE, 1, 5, 0, 0, 0, 1012, 100},
        {"idle, north", L_UNIT_COMMAND_IDLE, 0, 5, 0, 0, 0, 1003, 100},
        {"walking half a step", L_UNIT_COMMAND_WALK, 2, 5, 128, 40, 0, 1025, 120},
        {"passing beside, north", L_UNIT_COMMAND_WALK, 0, 6, 128, 0, 1, 1006, 100 - L_UNIT_GENERAL_MOVEMENT_SINUS_TABLE[32]},
        {"working", L_UNIT_COMMAND_WORK, 4, 3, 0, 0, 0, 1143, 100},
        {"dying", L_UNIT_COMMAND_DIE, 6, 2, 0, 0, 0, 1362, 100},
    };
    for (const auto& c : cases) {
        Clear();
        L_UNIT& u = Unit(0, 15, 5, 5);
        u.Command = c.command;
        u.Direction = c.direction;
        u.StepCounter = c.step;
        u.RemainingStep = c.remaining;
        u.PixelDx = c.dx;
        u.ArcFlag = c.arc;
        // Every case is given a thought, so the dying one shows that a fall suppresses it.
        u.Mind = 2;
        u.MindCountdown = 11;
        layer.DrawUnit(&view, 100, 200, &u);
        EXPECT_EQ(Pixel(c.x, 200), Colour(c.sprite)) << c.name;
        if (c.command != L_UNIT_COMMAND_DIE) {
            // LastFrame holds the full sprite number, not the frame within its animation.
            EXPECT_EQ(u.LastFrame, c.sprite) << c.name;
            EXPECT_EQ(Pixel(c.x, 140), Colour(6250 + 2 * 8 + 3)) << c.name;  // the thought
        } else {
            // One pixel short of an empty screen means exactly one sprite was put, so this also
            // rules out a stray thought or banner.
            EXPECT_EQ(Count(0), W * H - 1u) << c.name;  // only the fall
        }
    }
    // Inside a house nothing shows.
    Clear();
    // The fresh unit brings LastFrame back to 0xFFFF; it must still be so afterwards, as a hidden
    // unit records no frame.
    L_UNIT& inside = Unit(0, 15, 5, 5);
    inside.Command = L_UNIT_COMMAND_VISIT;
    layer.DrawUnit(&view, 100, 200, &inside);
    EXPECT_EQ(Count(0), W * H);
    EXPECT_EQ(inside.LastFrame, 0xFFFF);
}

// Body and banner fall on the same pixel, so whichever is drawn last is seen. Facing south (4) the
// body covers the banner; facing north (0) or east (2) the banner covers the body. The chosen
// group alternates between the two glowing tables by tick, 60 on even and 61 on odd, while another
// group keeps the plain owner colour 62.
TEST_F(SpriteLayer, TheChosenGroupsBannerGlowsBehindOrBeforeItsLeader) {
    // A banner of the owner colour at the body's own pixel.
    for (u32 dir = 0; dir < 8; dir++)
        for (u32 f = 0; f < 8; f++) layer.Units->GetBob(1800 + 10 * dir + f)->Pixels[0] = 24;
    const struct {
        u8 direction;
        u16 group;
        u32 tick;
        u8 shown;
    } cases[] = {{4, 7, 10, (u8)Colour(1046)}, {0, 7, 10, 60}, {0, 7, 11, 61}, {0, 3, 11, 62}, {2, 7, 12, 60}};
    for (const auto& k : cases) {
        Clear();
        L_UNIT& u = Unit(0, 15, 5, 5);
        u.Direction = k.direction;
        u.Soldier.Leader = 1;
        u.Soldier.Group = k.group;
        layer.ChosenGroup = 7;
        layer.AnimationCounter = k.tick;
        layer.DrawUnit(&view, 100, 200, &u);
        EXPECT_EQ(Pixel(100, 200), k.shown) << +k.direction << " " << k.group << " " << k.tick;
    }
}

// The ware is a second sprite over the walking serf, picked by ware and direction. An unknown ware
// number must leave the serf himself visible.
TEST_F(SpriteLayer, ASerfShowsTheWareHeCarries) {
    L_UNIT& u = Unit(0, 0, 5, 5);
    u.Command = L_UNIT_COMMAND_WALK;
    u.Direction = 6;
    // PixelDx stays 0, so the remaining step moves nothing and x is still 100.
    u.RemainingStep = 100;
    u.Serf.Ware = 5;
    layer.DrawUnit(&view, 100, 200, &u);
    EXPECT_EQ(Pixel(100, 178), Colour(3000 + 5 * 8 + 6));
    Clear();
    u.Serf.Ware = 90;  // no such ware: only the serf
    layer.DrawUnit(&view, 100, 200, &u);
    EXPECT_EQ(Count(0), W * H - 1u);
}

// Follows one house through working, construction and planned site. Piles and flames get distinct
// x offsets, so each one can be read from its own pixel.
TEST_F(SpriteLayer, AHousesStateGivesItsPicturesAndPiles) {
    L_HOUSE_DESCRIPTION_STRUCT& d = L_HOUSE_DESCRIPTION[2];  // a workshop making to order
    d.Sprite = 10;
    for (u32 i = 0; i < 4; i++) {
        d.InputWare[i] = 255;
        d.OutputWare[i] = (u8)(16 + i);
        for (u32 j = 0; j < 5; j++) d.OutputPileSprite[i][j] = (u16)(400 + 10 * i + j);
    }
    // Clearing all 19 animations first keeps the loaded ones from adding pixels; then only 11 to
    // 17 are given pictures.
    for (u32 a = 0; a < 19; a++) d.Animation[a] = X_ANIMATION();
    for (u32 a = 11; a < 18; a++) Animate(d.Animation[a], (u16)(500 + a), 1, (s32)a, 0);
    d.WarePileOffset[0][2][0] = 7;
    d.WarePileOffset[0][2][1] = 9;
    // The piles' places are their hot spots.
    for (u32 i = 0; i < 4; i++)
        for (u32 j = 0; j < 5; j++) layer.Houses->GetBob(400 + 10 * i + j)->HotX = (s32)(10 * i + j);
    L_HOUSE& h = *(L_HOUSE*)houses.GetElementPtr(1);
    h = L_HOUSE{};
    h.Type = 2;
    h.Mode = L_HOUSE_MODE_WORKING;
    h.Index = 1;
    // The outputs share five pile places, filled in ware order. Three of ware 0 take places 0 to 2
    // (x 0, 1, 2); ware 2 continues at places 3 and 4 (x 23, 24), and its last two pieces find no
    // room.
    h.OutputStock[0] = 3;
    h.OutputStock[2] = 4;
    h.DamagePicture = 3;
    layer.DrawBuilding(&view, 100, 200, 1);
    EXPECT_EQ(Pixel(100, 200), Colour(400));  // the picture, covered by the first pile
    for (s32 x : {0, 1, 2, 23, 24}) EXPECT_NE(Pixel(100 + x, 200), 0) << x;
    for (s32 x : {3, 20, 21, 22, 25}) EXPECT_EQ(Pixel(100 + x, 200), 0) << x;
    // DamagePicture 3 lights the first three flames, animations 11 to 13; the fourth, 14, must
    // stay dark.
    for (s32 a : {11, 12, 13}) EXPECT_EQ(Pixel(100 + a, 200), Colour(500 + a)) << a;
    EXPECT_EQ(Pixel(100 + 14, 200), 0);
    // A site with three boards and no stone: the third board pile at its place.
    Clear();
    h.Mode = L_HOUSE_MODE_CONSTRUCTION;
    // What lies on the site is delivered less built in: 3 - 0 = 3 boards and 2 - 2 = 0 stones.
    // Three boards are one picture at offset [0][2], so (107, 209), not three separate ones.
    h.Delivered[0] = 3;
    h.BuiltIn[0] = 0;
    h.Delivered[1] = h.BuiltIn[1] = 2;
    layer.DrawBuilding(&view, 100, 200, 1);
    EXPECT_EQ(Pixel(107, 209), Colour(261));
    EXPECT_EQ(Count(0), W * H - 1u);
    // A planned site shows nothing.
    Clear();
    h.Mode = L_HOUSE_MODE_SITE;
    layer.DrawBuilding(&view, 100, 200, 1);
    EXPECT_EQ(Count(0), W * H);
}

// The pose byte in GuestFood turns the guest, his StepCounter gives the frame, and the seat index
// gives the place. Seat 4 lies at (-19, -3) from the house; pose 0x40 means direction 5, so the
// sprite is 1000 + 700 + 50 + 2 = 1752.
TEST_F(SpriteLayer, InnGuestsSitTurnedByTheirPose) {
    L_HOUSE_DESCRIPTION_STRUCT& d = L_HOUSE_DESCRIPTION[27];
    // With no house picture and no animations, only the guest can colour the pixel checked.
    d.Sprite = 0xFFFF;
    for (u32 a = 0; a < 19; a++) d.Animation[a] = X_ANIMATION();
    L_HOUSE& h = *(L_HOUSE*)houses.GetElementPtr(0);
    h = L_HOUSE{};
    h.Type = 27;
    h.Mode = L_HOUSE_MODE_WORKING;
    // Empty seats need L_UNIT_NONE, because 0 is a valid unit slot.
    for (u32 i = 0; i < 6; i++) h.Guest[i] = L_UNIT_NONE;
    L_UNIT& guest = Unit(3, 15, 1, 1);
    guest.StepCounter = 2;
    h.Guest[4] = 3;
    const struct {
        u8 pose;
        u32 direction;
    } cases[] = {{0x40, 5}, {0x20, 3}, {0xF0, 7}};
    for (const auto& c : cases) {
        Clear();
        h.GuestFood[4] = c.pose;
        layer.DrawBuilding(&view, 100, 200, 0);
        EXPECT_EQ(Pixel(100 - 19, 200 - 3), Colour(1000 + 700 + 10 * c.direction + 2)) << +c.pose;
    }
}

// Needs the whole Draw, since the order comes from walking the map's rows from north to south, not
// from a single unit.
TEST_F(SpriteLayer, SouthernSpritesCoverNorthernOnesAndUnexploredTilesShowNothing) {
    // Tall sprites: a column of 60 pixels standing on the foot point.
    for (u32 s : {1003u, 1043u}) {
        GFX_BOB* column = layer.Units->GetBob(s);
        std::vector<u8> pixels(60, Colour(s));
        column->Construct(1, 60, pixels.data());
        // The hot spot lifts the picture so that its bottom row stands on the foot: foot - 59 up
        // to foot. That gives rows 161 to 220 for the northern unit and 201 to 260 for the
        // southern, overlapping from 201 to 220.
        column->HotY = -59;
    }
    L_UNIT& north = Unit(0, 15, 5, 5);
    north.Direction = 0;
    L_UNIT& south = Unit(1, 15, 5, 6);
    south.Direction = 4;
    south.StepCounter = 3;
    south.Command = L_UNIT_COMMAND_WALK;
    // No step remains, so the southern unit stands exactly on its tile and the overlap keeps its
    // computed rows.
    south.RemainingStep = 0;
    south.TurnTarget = 0;
    layer.Draw(&view, 0, 0);
    // The northern unit's foot at 5 x 40 + 20: the southern one 40 lower covers the overlap.
    EXPECT_EQ(Pixel(220, 210), Colour(1043));
    EXPECT_EQ(Pixel(220, 190), Colour(1003));
    EXPECT_EQ(Pixel(220, 240), Colour(1043));
    // Not explored: the southern unit is gone, the northern one shows whole.
    Clear();
    map.Tiles[6 * 30 + 5].Explored = 0;
    layer.Draw(&view, 0, 0);
    EXPECT_EQ(Pixel(220, 210), Colour(1003));
    EXPECT_EQ(Pixel(220, 240), 0);
}

// Missiles are placed by map pixels, not by tile, so the explored flag of the tile beneath does
// not hide them.
TEST_F(SpriteLayer, MissilesFlyOverLandNobodyHasSeen) {
    L_MISSILE_POOL missiles;
    missiles.Construct(L_MISSILE_POOL::GameCapacity);
    lpMISSILEPOOL = &missiles;
    // A missile borrows the unit description table: its type picks the entry, and its direction
    // and frame pick the sprite from row 2. The offset of -12 is there to show that it is not
    // applied to missiles.
    Animate(L_UNIT_DESCRIPTION[17].Animation[2][3], 3500, 5, 0, -12);
    L_MISSILE& m = *(L_MISSILE*)missiles.GetElementPtr(4);
    m.Type = 17;
    m.x = 5 * 40 + 20;
    m.y = 5 * 40 + 30;
    m.Frame = 2;
    m.Direction = 3;
    missiles.Used = 1;
    // The only missile sits in slot 4, so the search has to run up to HighestUsed rather than stop
    // after Used slots.
    missiles.HighestUsed = 4;
    map.Tiles[5 * 30 + 5].Explored = 0;
    layer.Draw(&view, 0, 0);
    // Where the missile is, less the view's top-left field: its sprite with its own hot spot.
    EXPECT_EQ(Pixel(220, 230), Colour(3502));
    Clear();
    layer.Draw(&view, 2, 1);
    // Starting at field (2, 1) moves everything 2 x 40 = 80 pixels left and 1 x 40 = 40 up.
    EXPECT_EQ(Pixel(220 - 80, 230 - 40), Colour(3502));
    // A frame past the animation draws nothing.
    Clear();
    m.Frame = 7;
    layer.Draw(&view, 0, 0);
    EXPECT_EQ(Count(Colour(3507)), 0u);
    // The pool is local to this test and TearDown leaves this pointer alone, so it must be cleared
    // before the pool goes out of scope.
    lpMISSILEPOOL = nullptr;
}

TEST_F(SpriteLayer, HouseMarkingsShareNoBorderAndOtherMarkingsCrossTheirTiles) {
    // Strips of one colour: house marking along 105, down 117; roads along 104.
    auto strip = [](u16 w, u16 h, u8 colour) {
        // The bitmap is returned still holding its pixels; the caller destructs it once it has
        // been added to the resource.
        GFX_BOB b;
        std::vector<u8> pixels(w * h, colour);
        b.Construct(w, h, pixels.data());
        return b;
    };
    BOB_RESOURCE marks;
    marks.Construct(555);
    GFX_BOB along = strip(2, 40, 70), down = strip(2, 140, 71), road = strip(2, 40, 72);
    marks.AddBob(105, &along);
    marks.AddBob(117, &down);
    marks.AddBob(104, &road);
    along.Destruct();
    down.Destruct();
    road.Destruct();
    lpGUIBOBRESOURCE = &marks;
    // Two neighbouring tiles form one block from x 200 to 280 and y 200 to 240. Their common
    // border at x 240 must stay free of the vertical strip, so a house plot reads as one outline.
    map.Tiles[5 * 30 + 5].SetMarking(0, L_MAPPOS_MARKING_HOUSE);
    map.Tiles[5 * 30 + 6].SetMarking(0, L_MAPPOS_MARKING_HOUSE);
    map.Tiles[10 * 30 + 10].SetMarking(0, L_MAPPOS_MARKING_ROAD);
    map.Tiles[12 * 30 + 12].SetMarking(1, L_MAPPOS_MARKING_ROAD);  // another player's: not shown
    layer.Draw(&view, 0, 0);
    // West of the first and east of the second, not between them.
    EXPECT_EQ(Pixel(200, 220), 71);
    EXPECT_EQ(Pixel(280, 220), 71);
    EXPECT_NE(Pixel(240, 220), 71);
    EXPECT_EQ(Pixel(220, 200), 70);
    EXPECT_EQ(Pixel(260, 240), 70);
    // The road marking's diagonals through its tile's centre; none at the other player's.
    EXPECT_EQ(Pixel(420, 420), 72);
    // Tile (12, 12) has its centre at 12 x 40 + 20 = 500, where a road marking of the looking
    // player would have crossed.
    EXPECT_EQ(Pixel(500, 500), 0);
    lpGUIBOBRESOURCE = &icons;
}

// Three draws with the cursor on tile (8, 8): not placing, placing where the tile has no build
// flag, and placing where streets are allowed.
TEST_F(SpriteLayer, ThePreviewShowsOnlyWhilePlacing) {
    cursor.x = 8;
    cursor.y = 8;
    InterfaceRecord.HandlerState = {0, L_MAPPOS_MARKING_ROAD, 0};
    layer.Draw(&view, 0, 0);
    EXPECT_EQ(Count(Colour(478)), 0u);
    // Placing a road where it is refused: the refused mark at the tile's centre.
    InterfaceRecord.HandlerState.Mode = 1;
    layer.Draw(&view, 0, 0);
    EXPECT_EQ(Pixel(8 * 40 + 20, 8 * 40 + 20), Colour(478));
    EXPECT_EQ(Count(Colour(476)), 0u);
    // Where a road may go: the outline, no refused mark.
    map.Tiles[8 * 30 + 8].BuildFlags = L_MAPPOS_BUILD_STREET;
    // The refused mark from the previous draw would still be on the screen and spoil the count of
    // zero.
    std::fill(screen.begin(), screen.end(), 0);
    layer.Draw(&view, 0, 0);
    EXPECT_EQ(Count(Colour(478)), 0u);
    EXPECT_GT(Count(Colour(476)), 0u);
}

// A flat element repeats its sprite at four points of the tile, two in each half. Element 55 gets
// only the upper two, so its lower points at y 230 must stay empty.
TEST_F(SpriteLayer, FlatElementsLieInQuartersAndTheVineyardsOnlyInTheirFirstHalf) {
    // These entries belong to a global table that TearDown does not restore, so they are saved
    // here and put back at the end. The checks between are EXPECTs, which let the test run on to
    // that point.
    X_MAPELEMENT_STRUCT old[2] = {X_MAPELEMENTS[30], X_MAPELEMENTS[55]};
    for (u32 e : {30u, 55u}) {
        X_MAPELEMENTS[e] = X_MAPELEMENT_STRUCT();
        X_MAPELEMENTS[e].Surfaced = 1;
        Animate(X_MAPELEMENTS[e].Animation, (u16)(200 + e), 1);
    }
    map.Tiles[5 * 30 + 5].MapElement = 30;
    map.Tiles[5 * 30 + 10].MapElement = 55;
    layer.Draw(&view, 0, 0);
    // Halves A at x + 8 and x + 28, y + 10; halves B at x + 12 and x + 32, y + 30.
    for (auto [x, y] : {std::pair{208, 210}, {228, 210}, {212, 230}, {232, 230}}) EXPECT_EQ(Pixel(x, y), Colour(230));
    for (auto [x, y] : {std::pair{408, 210}, {428, 210}}) EXPECT_EQ(Pixel(x, y), Colour(255));
    for (auto [x, y] : {std::pair{412, 230}, {432, 230}}) EXPECT_EQ(Pixel(x, y), 0);
    X_MAPELEMENTS[30] = old[0];
    X_MAPELEMENTS[55] = old[1];
}

// Sets many indexes beyond their tables at once and draws the full map. It checks no pixels, only
// that the abort count is zero after drawing.
TEST_F(SpriteLayer, HostileIndexesDrawNothingOutOfPlace) {
    L_UNIT& a = Unit(0, 15, 5, 5);
    // Directions run from 0 to 7 and the described animation rows from 0 to 13, so 9 and 50 are
    // both past the end.
    a.Direction = 9;
    a.WorkAnimation = 50;
    a.Command = L_UNIT_COMMAND_WORK;
    a.Mind = 9;
    L_UNIT& b = Unit(1, 0, 6, 5);
    b.Serf.Ware = 200;
    b.CarryAnimation = 99;
    b.RemainingStep = 256;
    b.ArcFlag = 1;
    Unit(2, 200, 7, 5);
    // The pools hold 20 units and 10 houses, so 5000 and the 900 below name slots that do not
    // exist.
    map.Tiles[5 * 30 + 8].Unit = 5000;
    map.Tiles[5 * 30 + 9].House = 900;
    map.Tiles[5 * 30 + 11].MapElement = 254;
    L_HOUSE& h = *(L_HOUSE*)houses.GetElementPtr(0);
    h = L_HOUSE{};
    h.Type = 27;
    h.Mode = L_HOUSE_MODE_PRODUCING;
    h.Animation = 77;
    h.DamagePicture = 200;
    // Unlike L_UNIT_NONE, 60000 claims a guest is seated, but no such unit exists.
    for (u32 i = 0; i < 6; i++) h.Guest[i] = 60000;
    map.Tiles[8 * 30 + 8].House = 0;
    L_HOUSE& site = *(L_HOUSE*)houses.GetElementPtr(1);
    site = L_HOUSE{};
    site.Type = 99;
    site.Mode = L_HOUSE_MODE_CONSTRUCTION;
    map.Tiles[9 * 30 + 9].House = 1;
    L_HOUSE& stable = *(L_HOUSE*)houses.GetElementPtr(2);
    stable = L_HOUSE{};
    stable.Type = L_HOUSE_TYPE_STABLE;
    stable.Mode = L_HOUSE_MODE_WORKING;
    for (u8& s : stable.AnimalStage) s = 9;
    map.Tiles[12 * 30 + 12].House = 2;
    L_HOUSE& pile = *(L_HOUSE*)houses.GetElementPtr(3);
    pile = L_HOUSE{};
    pile.Type = 2;
    pile.Mode = L_HOUSE_MODE_CONSTRUCTION;
    // 200 boards lie far beyond the pile pictures a site has places for.
    pile.Delivered[0] = 200;
    map.Tiles[14 * 30 + 14].House = 3;
    map.Tiles[15 * 30 + 15].Border = 0xF9;  // a border type past the known ones
    map.Tiles[16 * 30 + 16].Markings = 0xF;  // a marking type past the known ones
    // The layer has remap tables for players 0 to 7 only, so a looking player of 12 has none.
    GLOBAL_GAME_DATA.ThisPlayer = 12;
    layer.Draw(&view, 0, 0);
    EXPECT_EQ(ZephraApp::AbortCount(), 0u);
}

}  // namespace
