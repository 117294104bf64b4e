#include "display/x_mapdisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/global_game_data.h"
#include "core/l_map.h"
#include "core/x_pattern.h"
#include "display/gfx_view.h"
#include "display/x_display.h"
#include "tests/support/sample-data.h"
#include "tools/ostvale-data/map-tables.h"

namespace {

constexpr u8 UNEXPLORED = 250;
constexpr u16 W = 1024, H = 768;

// A map of the given size, flat, lit evenly and explored by player 0, with pages whose every
// tile is one index of its own (1 + tile) and a shading table that keeps every colour but in
// its row 0, which makes everything UNEXPLORED.
class Landscape : public testing::Test {
protected:
    L_MAP map;
    std::vector<u8> pages[4];
    std::vector<u8> shading = std::vector<u8>(X_DISPLAY_SHADING_SIZE);
    u8* pagePointers[4];
    std::vector<u8> screen = std::vector<u8>(W * H, 0);
    GFX_VIEW view{W, H, W, screen.data()};
    SYS_RECT area;

    void SetUp() override { Build(30, 30); }
    void TearDown() override { lpMAP = nullptr; }

    void Build(u32 width, u32 height) {
        map.Construct(width, height, 0);
        lpMAP = &map;
        GLOBAL_GAME_DATA.ThisPlayer = 0;
        for (u32 i = 0; i < width * height; i++) {
            map.Tiles[i].Light = 16;
            map.Tiles[i].Explored = 1;
            map.Tiles[i].Street = 0;
            map.Tiles[i].Changed = 0;
        }
        for (u32 p = 0; p < 4; p++) {
            pages[p].assign(X_DISPLAY_PAGE_SIZE, 0);
            for (u32 y = 0; y < 256; y++)
                for (u32 x = 0; x < 256; x++) pages[p][y * 256 + x] = (u8)(1 + y / 32 * 8 + x / 32);
            pagePointers[p] = pages[p].data();
        }
        for (u32 r = 0; r < X_DISPLAY_SHADES; r++)
            for (u32 c = 0; c < 256; c++) shading[r * 256 + c] = r == 0 ? UNEXPLORED : (u8)c;
        X_PATTERN::CalculateTextureCoordinates();
        area.Assign(224, 4, 20, 19);
    }

    L_MAPPOS& Tile(u32 x, u32 y) { return map.Tiles[y * map.Width + x]; }

    // A display over the fixture's tables; its buffer starts cleared.
    void Make(X_MAPDISPLAY& d) { d.Construct(&area, pagePointers, shading.data()); }

    static u8 At(const X_MAPDISPLAY& d, s32 x, s32 y) { return d.BufferA[y * d.BufferWidth + x]; }
    // The rows of buffer A the screen shows.
    static std::vector<u8> Visible(const X_MAPDISPLAY& d) {
        return std::vector<u8>(d.BufferA + X_MAPDISPLAY_TOP_MARGIN * d.BufferWidth,
                               d.BufferA + (X_MAPDISPLAY_TOP_MARGIN + d.FullVisibleHeight) * d.BufferWidth);
    }
};

TEST_F(Landscape, AFlatExploredFieldFillsItsSquareWithItsTexture) {
    X_MAPDISPLAY d;
    Make(d);
    Tile(0, 0).Pattern = 9;  // tile 9 of page 0: texel value 10
    d.DrawLandscape(0, 0, 0, 0, 1, 1);
    for (s32 y = 198; y < 242; y++)
        for (s32 x = 0; x < 42; x++) {
            const bool inside = x < 40 && y >= 200 && y < 240;
            ASSERT_EQ(At(d, x, y), inside ? 10 : 0) << x << " " << y;
        }
}

TEST_F(Landscape, UnexploredCornersDarkenTowardsThemselves) {
    X_MAPDISPLAY d;
    Make(d);
    for (u32 y = 0; y < 2; y++)
        for (u32 x = 0; x < 2; x++) Tile(x, y).Explored = 0;
    d.DrawLandscape(0, 0, 0, 0, 1, 1);
    for (s32 y = 200; y < 240; y++)
        for (s32 x = 0; x < 40; x++) ASSERT_EQ(At(d, x, y), UNEXPLORED);
    // Only the bottom-right corner unexplored: dark there, the texture at the other end.
    X_MAPDISPLAY e;
    Make(e);
    for (u32 y = 0; y < 2; y++)
        for (u32 x = 0; x < 2; x++) Tile(x, y).Explored = 1;
    Tile(1, 1).Explored = 0;
    e.DrawLandscape(0, 0, 0, 0, 1, 1);
    EXPECT_EQ(At(e, 38, 238), UNEXPLORED);
    EXPECT_EQ(At(e, 1, 201), 1);
    EXPECT_EQ(At(e, 38, 201), 1);
}

TEST_F(Landscape, ARaisedTileLiftsTheCornerItShares) {
    X_MAPDISPLAY flat, raised;
    Make(flat);
    Make(raised);
    flat.DrawLandscape(1, 1, 1, 1, 1, 1);
    Tile(1, 1).Height = 10;
    raised.DrawLandscape(1, 1, 1, 1, 1, 1);
    auto top = [](const X_MAPDISPLAY& d, s32 x) {
        for (s32 y = 0; y < (s32)d.BufferHeight; y++)
            if (At(d, x, y)) return y;
        return -1;
    };
    // The corner's own row holds an empty span: the texture starts one row below it.
    EXPECT_EQ(top(flat, 40), 240);
    EXPECT_EQ(top(raised, 40), 231);
    EXPECT_EQ(top(raised, 60), 236);
    EXPECT_EQ(top(raised, 79), 240);  // the far corner stays
}

TEST_F(Landscape, ScrollsGiveTheFullRedrawsPicture) {
    Build(64, 64);
    // Gentle slopes, so that no triangle turns its back, and lights by the game's rule.
    for (u32 y = 0; y < 64; y++)
        for (u32 x = 0; x < 64; x++) {
            Tile(x, y).Height = (u8)((x * 7 + y * 3) % 5 + (x / 8 + y / 5) % 3);
            Tile(x, y).Pattern = (u8)((x + 3 * y) % 64);
            Tile(x, y).SetTextureDirection((u8)((x * y) % 4));
        }
    map.RebuildAllLights();
    const struct {
        s32 dx, dy;
    } scrolls[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {3, 2}, {-2, -3}, {20, 0}, {0, 23}, {5, 25}};
    for (const auto& s : scrolls) {
        const u8 x0 = 20, y0 = 10, x1 = (u8)(x0 + s.dx), y1 = (u8)(y0 + s.dy);
        X_MAPDISPLAY scrolled, fresh;
        Make(scrolled);
        Make(fresh);
        u8 redraw = 0;
        ASSERT_EQ(scrolled.Display(&view, x0, y0, redraw), 1u);
        ASSERT_EQ(scrolled.Display(&view, x1, y1, redraw), 1u);
        const std::vector<u8> shown(screen);
        ASSERT_EQ(fresh.Display(&view, x1, y1, redraw), 1u);
        EXPECT_TRUE(Visible(scrolled) == Visible(fresh)) << s.dx << ", " << s.dy;
        EXPECT_TRUE(shown == screen) << s.dx << ", " << s.dy;
    }
}

TEST_F(Landscape, OnlyChangedFieldsAreDrawnAgainAndAStillViewCopiesOnlyWhenAsked) {
    X_MAPDISPLAY d;
    Make(d);
    u8 redraw = 0;
    ASSERT_EQ(d.Display(&view, 2, 2, redraw), 1u);
    EXPECT_EQ(redraw, 0);
    std::fill(screen.begin(), screen.end(), 77);
    EXPECT_EQ(d.Display(&view, 2, 2, redraw), 0u);
    d.DisplayMapCursor(&view, GFX_COLOR{5, 0});  // the placement preview shows the cell instead
    EXPECT_TRUE(std::all_of(screen.begin(), screen.end(), [](u8 p) { return p == 77; }));
    // A changed field of the viewing player: drawn again alone, its changed bits cleared.
    const std::vector<u8> before = Visible(d);
    Tile(7, 6).Pattern = 20;
    Tile(7, 6).Changed = 0x81;
    Tile(9, 9).Pattern = 21;  // changed for nobody: stays as drawn
    Tile(9, 9).Changed = 0x02;
    EXPECT_EQ(d.Display(&view, 2, 2, redraw), 1u);
    EXPECT_EQ(Tile(7, 6).Changed, 0);
    const std::vector<u8> after = Visible(d);
    for (s32 y = 0; y < (s32)d.FullVisibleHeight; y++)
        for (s32 x = 0; x < (s32)d.BufferWidth; x++) {
            const bool field = x >= 5 * 40 && x < 6 * 40 && y >= 4 * 40 && y < 5 * 40;
            ASSERT_EQ(after[y * d.BufferWidth + x], field ? 21 : before[y * d.BufferWidth + x]) << x << " " << y;
        }
    EXPECT_EQ(screen[(4 + 4 * 40 + 20) * W + 224 + 5 * 40 + 20], 21);
    // A raised counter shows the picture once more.
    redraw = 1;
    EXPECT_EQ(d.Display(&view, 2, 2, redraw), 1u);
    EXPECT_EQ(redraw, 0);
}

TEST_F(Landscape, RowsBelowTheMapAndFieldsOffItAreLeftOut) {
    X_MAPDISPLAY d;
    Make(d);
    const struct {
        u8 y;
        u16 rows, clipped;
    } cases[] = {{0, 24, 24}, {5, 24, 24}, {6, 24, 23}, {20, 24, 9}, {28, 5, 1}, {29, 5, 0}, {200, 5, 0}};
    for (const auto& c : cases) {
        u16 columns = 20, rows = c.rows;
        d.ClipMapArea(0, c.y, columns, rows);
        EXPECT_EQ(rows, c.clipped) << +c.y;
        EXPECT_EQ(columns, 20);
    }
    // The view reaches past the map's right edge: those fields stay undrawn.
    u8 redraw = 0;
    ASSERT_EQ(d.Display(&view, 15, 0, redraw), 1u);
    EXPECT_NE(At(d, 13 * 40 + 39, 250), 0);
    EXPECT_EQ(At(d, 14 * 40 + 5, 250), 0);
}

TEST_F(Landscape, HostileHeightsLightsAndRoadsDrawSafely) {
    for (u32 y = 0; y < 30; y++)
        for (u32 x = 0; x < 30; x++) {
            Tile(x, y).Height = (u8)((x + y) % 2 ? 255 : 0);
            Tile(x, y).Light = (u8)(200 + x);
            Tile(x, y).Street = (u8)(9 + (x + y) % 7);
        }
    X_MAPDISPLAY d, bright;
    Make(d);
    u8 redraw = 0;
    EXPECT_EQ(d.Display(&view, 0, 0, redraw), 1u);
    // Light above 32 counts as 32; a road kind above 8 as no road.
    for (u32 y = 0; y < 30; y++)
        for (u32 x = 0; x < 30; x++) {
            Tile(x, y).Light = 32;
            Tile(x, y).Street = 0;
        }
    Make(bright);
    EXPECT_EQ(bright.Display(&view, 0, 0, redraw), 1u);
    EXPECT_TRUE(Visible(d) == Visible(bright));
}

// Where a road texture of the sample data reaches the edges of its field: arms 1 north, 2
// east, 4 south, 8 west.
u32 Arms(X_MAPDISPLAY& d, L_MAPPOS& tile, u8 kind, u8 variant) {
    auto draw = [&](u8 street) {
        tile.Street = street;
        std::memset(d.BufferA, 0, d.BufferSize);
        d.DrawLandscape(0, 0, 0, 0, 1, 1);
        return std::vector<u8>(d.BufferA, d.BufferA + d.BufferSize);
    };
    const std::vector<u8> bare = draw(0), road = draw((u8)(kind | variant << 4));
    auto differs = [&](s32 cx, s32 cy, s32 r = 2) {
        for (s32 y = cy - r; y <= cy + r; y++)
            for (s32 x = cx - r; x <= cx + r; x++)
                if (bare[(200 + y) * d.BufferWidth + x] != road[(200 + y) * d.BufferWidth + x]) return true;
        return false;
    };
    return (differs(20, 2) ? 1u : 0u) | (differs(37, 20) ? 2u : 0u) | (differs(20, 37) ? 4u : 0u) |
           (differs(2, 20) ? 8u : 0u) | (differs(20, 20, 12) ? 16u : 0u);
}

TEST_F(Landscape, EveryRoadPieceJoinsItsNeighboursInEveryVariantAndTerrainRotation) {
    X_DISPLAY display;
    const std::string dir = SampleDataRoot();
    const std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    display.Construct(1);
    std::filesystem::current_path(cwd);
    X_MAPDISPLAY d;
    d.Construct(&area, display.TexturePage, display.ShadingTable);
    // The arms of the pieces in variant 0; each variant turns them a quarter clockwise.
    const struct {
        u8 kind;
        u32 arms;
    } pieces[] = {{1, 1 | 4}, {3, 2 | 4}, {5, 1 | 2 | 4}, {7, 15}, {2, 0}, {4, 0}, {6, 0}, {8, 0}};
    L_MAPPOS& tile = Tile(0, 0);
    tile.Pattern = SampleTerrain::Meadow + 3;
    for (const auto& p : pieces)
        for (u8 variant = 0; variant < 4; variant++)
            for (u8 rotation = 0; rotation < 4; rotation++) {
                tile.SetTextureDirection(rotation);
                u32 expected = p.arms;
                for (u8 v = 0; v < variant; v++) expected = ((expected << 1) | (expected >> 3)) & 15;
                EXPECT_EQ(Arms(d, tile, p.kind, variant), expected | 16)
                    << "kind " << +p.kind << " variant " << +variant << " rotation " << +rotation;
            }
}

TEST_F(Landscape, TheRoadIsTurnedAgainstTheTerrainsRotation) {
    X_MAPDISPLAY d;
    Make(d);
    // Road kind 1's texture: column x of row y holds 100 + x + 4 y (distinct across a row and down a column).
    for (u32 y = 0; y < 32; y++)
        for (u32 x = 0; x < 32; x++) pages[3][(224 + y) * 256 + x] = (u8)(x + 32 * (y % 4) + 100 * (y / 4 % 2));
    L_MAPPOS& tile = Tile(0, 0);
    tile.Pattern = 5;
    auto work = [&](u32 x, u32 y) { return pages[3][(192 + y) * 256 + 192 + x]; };
    auto source = [&](u32 x, u32 y) { return pages[3][(224 + y) * 256 + x]; };
    const struct {
        u8 rotation, roadRotation;
        u32 q;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {0, 1, 1}, {0, 2, 2}, {0, 3, 3}, {1, 0, 3}, {2, 1, 3}, {3, 1, 2}};
    for (const auto& c : cases) {
        tile.SetTextureDirection(c.rotation);
        tile.Street = (u8)(1 | c.roadRotation << 4);
        d.InitStreetPattern(tile);
        for (u32 y = 0; y < 32; y++)
            for (u32 x = 0; x < 32; x++) {
                u32 sx = x, sy = y;
                if (c.q == 1) sx = y, sy = 31 - x;
                if (c.q == 2) sx = 31 - x, sy = 31 - y;
                if (c.q == 3) sx = 31 - y, sy = x;
                const u8 s = source(sx, sy);
                ASSERT_EQ(work(x, y), s ? s : 6) << +c.rotation << " " << +c.roadRotation << " " << x << " " << y;
            }
    }
}

}  // namespace
