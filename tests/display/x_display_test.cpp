/*
 * Loads the display's palette, texture pages and shading table from files and checks what is built
 * from them: colour cycles, player remaps, aligned memory and a saved copy. The fixture clears the
 * shared game data and makes the sample folder current, since the files are opened by relative
 * paths. Construct therefore has to run after the folder and the game data it reads are set. Tests
 * of missing or saved files work in a scratch folder, and the last test checks the texture corner
 * list, which needs no display.
 */
#include "display/x_display.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/global_game_data.h"
#include "core/x_pattern.h"
#include "display/gfx_palette.h"
#include "tests/support/sample-data.h"
#include "tests/support/scratch-dir.h"
#include "display/lbm.h"
#include "tools/ostvale-data/ilbm-image.h"

namespace {

// The display's files read from the sample set, or from a folder of a test's own.
class DisplayTables : public testing::Test {
protected:
    // Taken while the fixture is constructed, before SetUp changes the folder, so TearDown can
    // return to it.
    std::filesystem::path Old = std::filesystem::current_path();
    void SetUp() override {
        // The game data is one global, so map colours or player shades left by another test would
        // change the tables built here.
        std::memset((void*)&GLOBAL_GAME_DATA, 0, sizeof GLOBAL_GAME_DATA);
        GLOBAL_GAME_DATA.ClearAllData();
        std::filesystem::current_path(SampleDataRoot());
    }
    void TearDown() override {
        std::filesystem::current_path(Old);
        std::memset((void*)&GLOBAL_GAME_DATA, 0, sizeof GLOBAL_GAME_DATA);
    }
};

TEST_F(DisplayTables, TheGamePaletteHasItsFourCyclesTheYellowMarkersAndTheMapColours) {
    // Set before Construct, which copies file entry 70 to palette entry 229 + 2 = 231 for player
    // 2.
    GLOBAL_GAME_DATA.PlayerMapColor[2] = 70;
    X_DISPLAY d;
    d.Construct(1);
    GFX_PALETTE file;
    ASSERT_EQ(LBM_GetPaletteFromLBM("data/gfx/pal1.bbm", &file), 1u);
    EXPECT_EQ(d.Brightness, 1);
    ASSERT_EQ(d.Palette->CycleCount, 4u);
    // First index, count and delay of each cycle; the first covers 240 to 247, and no two ranges
    // overlap.
    const u16 cycles[4][3] = {{240, 8, 0}, {248, 3, 2}, {224, 5, 0}, {237, 3, 2}};
    for (u32 c = 0; c < 4; c++) {
        EXPECT_EQ(d.Palette->Cycle[c].First, cycles[c][0]);
        EXPECT_EQ(d.Palette->Cycle[c].Count, cycles[c][1]);
        EXPECT_EQ(d.Palette->Cycle[c].Delay, cycles[c][2]);
    }
    for (u32 e : {0u, 255u}) EXPECT_EQ(std::memcmp(&d.Palette->Entry[e], "\xff\xff\x00", 3), 0);
    EXPECT_EQ(std::memcmp(&d.Palette->Entry[231], &file.Entry[70], 3), 0);
    EXPECT_EQ(std::memcmp(&d.Palette->Entry[40], &file.Entry[40], 3), 0);
    // Another level, and a setting above the last level taking the last.
    d.ChangeGamma(9);
    EXPECT_EQ(d.Brightness, 5);
    GFX_PALETTE five;
    ASSERT_EQ(LBM_GetPaletteFromLBM("data/gfx/pal5.bbm", &five), 1u);
    EXPECT_EQ(std::memcmp(&d.Palette->Entry[40], &five.Entry[40], 3), 0);
    // Loading another level sets the cycles up afresh: four again, not eight.
    EXPECT_EQ(d.Palette->CycleCount, 4u);
}

TEST_F(DisplayTables, PlayerRemapsAndTheirGlowingVariantsAreRebuiltInPlace) {
    X_DISPLAY d;
    d.Construct(1);
    const u8* player2 = d.PlayerRemap[2];
    // Only the shades 24 to 31 move, here to 104 to 111; other indices map to themselves.
    for (u32 i = 0; i < 256; i++) EXPECT_EQ(player2[i], i < 24 || i > 31 ? i : 104 + i - 24) << i;
    // Cycle table 1 of player 0 shifts by 7, table 0 of player 1 by 4, both held at the last shade.
    for (u32 j = 0; j < 8; j++) {
        // Player 0's shades are 24 to 31, so 24 + j + 7 is held at 31. Player 1's are 32 to 39, so
        // j = 3 gives 39 and higher j stay there.
        EXPECT_EQ(d.CycleRemap[0][1][24 + j], 31);
        EXPECT_EQ(d.CycleRemap[1][0][24 + j], j < 4 ? 36 + j : 39);
    }
    EXPECT_EQ(d.CycleRemap[1][0][23], 23);
    // A mission's shades replace a player's; the tables stay where they were.
    const u8 shades[8] = {200, 201, 202, 203, 204, 205, 206, 207};
    std::memcpy(GLOBAL_GAME_DATA.PlayerShades[2], shades, 8);
    d.UpdatePlayerRemap();
    EXPECT_EQ(d.PlayerRemap[2], player2);
    EXPECT_EQ(player2[24], 200);
    EXPECT_EQ(player2[31], 207);
    // The shift picks from the new shades too: index 24 moves on by 4 to shades[4], which is 204.
    EXPECT_EQ(d.CycleRemap[2][0][24], 204);
    EXPECT_EQ(d.PlayerRemap[3][24], 16);
}

TEST_F(DisplayTables, TexturesAndShadingComeFromTheirFilesAndMissingOnesStayZero) {
    X_DISPLAY d;
    d.Construct(1);
    // The effect rows are the shading table's rows 4, 20, 7, 18 and 30.
    const u32 rows[5] = {4, 20, 7, 18, 30};
    for (u32 i = 0; i < 5; i++) EXPECT_EQ(d.EffectRow[i], d.ShadingTable + 256 * rows[i]);
    std::vector<u8> gouraud(8448);
    FILE* f = std::fopen("data/gfx/gouraud.dat", "rb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fread(gouraud.data(), 1, gouraud.size(), f), gouraud.size());
    std::fclose(f);
    EXPECT_EQ(std::memcmp(d.ShadingTable, gouraud.data(), gouraud.size()), 0);
    EXPECT_NE(d.TexturePage[0][5 * 256 + 5], 0);

    // A folder without the files, with a page that is not 256 x 256 and a short shading table.
    ScratchDir dir;
    std::filesystem::create_directories("data/gfx");
    IlbmPicture small;
    small.Width = 128;
    small.Height = 256;
    // A non-zero fill, so a page accepted despite its width would fail the zero check below.
    small.Pixels.assign(128 * 256, 9);
    std::vector<u8> page = IlbmImage(small, false);
    // Scrambled as the loader expects, so that the page is turned down for its size and not for
    // unreadable bytes.
    for (u8& b : page) b ^= LBM_TEXTURE_SCRAMBLE;
    ScratchDir::Write("data/gfx/text2.dat", page);
    ScratchDir::Write("data/gfx/gouraud.dat", std::vector<u8>(100, 7));
    X_DISPLAY empty;
    empty.Construct(1);
    for (u32 p = 0; p < 4; p++)
        for (u32 i = 0; i < X_DISPLAY_PAGE_SIZE; i += 997) ASSERT_EQ(empty.TexturePage[p][i], 0) << p;
    for (u32 i = 0; i < X_DISPLAY_SHADING_SIZE; i++) ASSERT_EQ(empty.ShadingTable[i], 0);
    EXPECT_EQ(empty.Palette->CycleCount, 4u);
}

TEST_F(DisplayTables, PagesAndShadingStartOnBoundariesAndTheShadingTableIsSavedAsItIsRead) {
    X_DISPLAY d;
    d.Construct(1);
    for (u32 p = 0; p < X_DISPLAY_PAGES; p++) {
        EXPECT_EQ((uintptr_t)d.TexturePage[p] % 65536, 0u) << p;
        EXPECT_EQ(d.TexturePage[p], d.TexturePage[0] + 65536 * p);
    }
    // Rounding the first page up to a 65536 boundary can skip bytes at the front, so the block
    // needs more room than four pages.
    EXPECT_LE(d.TexturePage[3] + 65536, d.TextureBlock + X_DISPLAY_TEXTURE_BLOCK);
    EXPECT_EQ((uintptr_t)d.ShadingTable % 65536, 0u);
    // The player tables share the shading block without touching the table.
    for (u8* remap : d.PlayerRemap) {
        EXPECT_GE(remap, d.ShadingBlock);
        EXPECT_LE(remap + 256, d.ShadingBlock + X_DISPLAY_SHADING_BLOCK);
        EXPECT_TRUE(remap + 256 <= d.ShadingTable || remap >= d.ShadingTable + X_DISPLAY_SHADING_SIZE);
    }

    ScratchDir dir;
    EXPECT_EQ(d.SaveGouraud(), 0u);  // no folder to write it in
    std::filesystem::create_directories("data/gfx");
    // 256 * 7 is a multiple of 256, so i * 7 alone would make all rows alike; adding i / 256 makes
    // row r start with r.
    for (u32 i = 0; i < X_DISPLAY_SHADING_SIZE; i++) d.ShadingTable[i] = (u8)(i * 7 + i / 256);
    ASSERT_EQ(d.SaveGouraud(), 1u);
    const std::vector<u8> saved = ScratchDir::Read("data/gfx/gouraud.dat");
    ASSERT_EQ(saved.size(), X_DISPLAY_SHADING_SIZE);
    EXPECT_EQ(std::memcmp(saved.data(), d.ShadingTable, saved.size()), 0);
    X_DISPLAY again;
    again.Construct(1);
    EXPECT_EQ(std::memcmp(again.ShadingTable, d.ShadingTable, X_DISPLAY_SHADING_SIZE), 0);
    EXPECT_EQ(X_DISPLAY().SaveGouraud(), 0u);  // nothing to save
}

TEST(TexturePoints, EachRotationTakesTheTilesCornersInTurn) {
    X_PATTERN::CalculateTextureCoordinates();
    // Tile 10: column 2, row 1.
    const u32 x0 = 2 * 8192, y0 = 8192, x1 = x0 + 7936, y1 = y0 + 8191;
    // By rotation, then point. A tile is 32 texels wide and 8192 units, so one texel is 256 units;
    // x1 is the start of the last texel (31 * 256 = 7936) and y1 the last unit of the tile.
    const u32 expected[4][4][2] = {{{x0, y0}, {x1, y1}, {x0, y1}, {x1, y0}},
                                   {{x0, y1}, {x1, y0}, {x1, y1}, {x0, y0}},
                                   {{x1, y1}, {x0, y0}, {x1, y0}, {x0, y1}},
                                   {{x1, y0}, {x0, y1}, {x0, y0}, {x1, y1}}};
    for (u32 r = 0; r < 4; r++)
        for (u32 p = 0; p < 4; p++) {
            EXPECT_EQ(X_PATTERN_STATIC_LIST[10][r][p].U, expected[r][p][0]) << r << " " << p;
            EXPECT_EQ(X_PATTERN_STATIC_LIST[10][r][p].V, expected[r][p][1]) << r << " " << p;
        }
}

}  // namespace
