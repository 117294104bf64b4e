// The sample data's world sprites read back through the game's resource reader and laid
// out on meadow: every unit type in its eight directions with its work and its fall, the
// wares and banners, the houses with their stages, and the trees; and every house type
// looking its own. With OSTVALE_SHOTS set, the sheet is written there as TGA pictures.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/bob_resource.h"
#include "core/gfx_bob.h"
#include "display/gfx_palette.h"
#include "display/gfx_view.h"
#include "display/lbm.h"
#include "tests/support/sample-data.h"
#include "tests/support/screen-shot.h"
#include "tools/ostvale-data/game-palette.h"
#include "tools/ostvale-data/house-sprite-plan.h"
#include "tools/ostvale-data/unit-sprite-plan.h"

namespace {

constexpr u16 W = 1600, H = 1200;

struct Sheet {
    std::vector<u8> Pixels = std::vector<u8>(W * H, GamePal::Grass[5]);
    GFX_VIEW View{W, H, W, Pixels.data()};
    u8 Remap[256];
    Sheet() {
        for (u32 i = 0; i < 256; i++) Remap[i] = (u8)i;
    }
    // Player p's shades for the owner entries.
    void Player(u32 p) {
        static const u8 first[6] = {24, 32, 104, 16, 96, 209};
        for (u32 j = 0; j < 8; j++) Remap[24 + j] = (u8)(first[p % 6] + j);
    }
};

TEST(WorldSprites, EveryUnitHouseAndTreeSpriteIsThere) {
    const std::string res = SampleDataRoot() + "/data/gfx/res/";
    BOB_RESOURCE units((res + "units.rx").c_str());
    ASSERT_EQ(units.GetCount(), UnitSprites::COUNT);
    Sheet sheet;
    // People and animals: a row per type, the eight directions walking, then the action and the fall.
    for (u32 t = 0; t < 35; t++) {
        sheet.Player(t);
        const s32 y = 40 + (s32)(t % 18) * 64, x0 = t < 18 ? 30 : 820;
        for (u32 d = 0; d < 8; d++) {
            for (u32 k = 0; k < UnitSprites::PER_DIRECTION; k++)
                ASSERT_NE(units.GetBob(UnitSprites::First(t, d) + k), nullptr) << t << " " << d << " " << k;
            units.GetBob(UnitSprites::First(t, d))->Put(&sheet.View, x0 + (s32)d * 40, y, sheet.Remap);
        }
        for (u32 k : {8u, 10u, 12u, 14u, 16u, 17u, 18u, 19u})
            units.GetBob(UnitSprites::First(t, 3) + k)->Put(&sheet.View, x0 + 330 + (s32)(k - 8) * 36, y, sheet.Remap);
    }
    for (u32 w = 0; w < 27; w++) units.GetBob(UnitSprites::Ware(w, 3))->Put(&sheet.View, 30 + (s32)w * 28, 1170);
    for (u32 t = 0; t < 10; t++) units.GetBob(UnitSprites::Banner(14 + t, 2))->Put(&sheet.View, 820 + (s32)t * 30, 1190, sheet.Remap);
    for (u32 m = 0; m < 56; m++) ASSERT_NE(units.GetBob(UnitSprites::THOUGHTS + m), nullptr);
    for (u32 m = 0; m < 7; m++) units.GetBob(UnitSprites::THOUGHTS + m * 8)->Put(&sheet.View, 1140 + (s32)m * 26, 1190);
    GFX_PALETTE palette;
    ASSERT_EQ(LBM_GetPaletteFromLBM((SampleDataRoot() + "/data/gfx/pal1.bbm").c_str(), &palette), 1u);
    WriteShot("world-sprites.tga", sheet.Pixels, W, H, palette, true);
}

// The pennant and the smoke of a finished house over it.
void PutAnimation(const BOB_RESOURCE& houses, u32, u32 t, s32 x, s32 y, Sheet& sheet) {
    const HouseSprites::Point flag = HouseSprites::FlagPoint(t);
    if (const GFX_BOB* b = houses.GetBob(HouseSprites::Flag(HouseSprites::FlagStyle(t)))) b->Put(&sheet.View, x + flag.X, y + flag.Y, sheet.Remap);
    if (const GFX_BOB* b = houses.GetBob(HouseSprites::Animations(t) + HouseSprites::LOOP)) b->Put(&sheet.View, x, y);
}

TEST(WorldSprites, EveryHouseWithItsStagesIsThere) {
    const std::string res = SampleDataRoot() + "/data/gfx/res/";
    BOB_RESOURCE houses((res + "houses.rx").c_str());
    ASSERT_EQ(houses.GetCount(), HouseSprites::COUNT);
    Sheet sheet;
    for (u32 t = 0; t < 29; t++) {
        const u32 first = HouseSprites::Picture(t);
        const GFX_BOB *house = houses.GetBob(first), *base = houses.GetBob(first + HouseSprites::STAGE_BASE),
                      *mask1 = houses.GetBob(first + HouseSprites::STAGE_MASK + 1);
        ASSERT_TRUE(house && base && mask1 && houses.GetBob(first + HouseSprites::STAGE_MASK)) << t;
        ASSERT_EQ(house->Width, mask1->Width);
        ASSERT_EQ(house->Height, mask1->Height);
        // Finished, then the skeleton, then half of the second stage built over it.
        const s32 x = 60 + (s32)(t % 5) * 310, y = 130 + (s32)(t / 5) * 180;
        house->Put(&sheet.View, x, y, sheet.Remap);
        base->Put(&sheet.View, x + 150, y, sheet.Remap);
        GFX_BOB half;
        half.Construct(base->Width, base->Height, base->Pixels);
        half.SetHotShot(base->GetHotShot());
        const u32 steps = HouseSprites::ConstructionSteps(t, 1);
        for (u32 i = 0; i < (u32)half.Width * half.Height; i++)
            if (mask1->Pixels[i] && mask1->Pixels[i] <= steps / 2) half.Pixels[i] = house->Pixels[i];
        half.Put(&sheet.View, x + 150, y + 90);
        half.Destruct();
        PutAnimation(houses, first, t, x, y, sheet);
    }
    GFX_PALETTE palette;
    ASSERT_EQ(LBM_GetPaletteFromLBM((SampleDataRoot() + "/data/gfx/pal1.bbm").c_str(), &palette), 1u);
    WriteShot("world-houses.tga", sheet.Pixels, W, H, palette, true);
}

// A house type as it stands idle at the normal view, on an empty canvas, coarsely: for
// each cell of CELL x CELL pixels the colour it shows on average, where it mostly shows
// anything.
struct HouseLook {
    static constexpr s32 SIZE = 320, CELL = 6, CELLS = SIZE / CELL;
    std::vector<bool> Shown = std::vector<bool>(CELLS * CELLS, false);
    std::vector<std::array<f32, 3>> Colour = std::vector<std::array<f32, 3>>(CELLS * CELLS);

    HouseLook(const BOB_RESOURCE& houses, u32 type, const GFX_PALETTE& palette) {
        std::vector<u8> pixels(SIZE * SIZE, 0);
        GFX_VIEW view{SIZE, SIZE, SIZE, pixels.data()};
        // The picture and what moves on it all the time (the mill's sails).
        for (u32 sprite : {HouseSprites::Picture(type), HouseSprites::Animations(type) + HouseSprites::IDLE})
            if (const GFX_BOB* b = houses.GetBob(sprite)) b->Put(&view, SIZE / 2 - 20, SIZE * 2 / 3);
        for (s32 cy = 0; cy < CELLS; cy++) {
            for (s32 cx = 0; cx < CELLS; cx++) {
                std::array<f32, 3> sum{};
                s32 n = 0;
                for (s32 y = cy * CELL; y < (cy + 1) * CELL; y++)
                    for (s32 x = cx * CELL; x < (cx + 1) * CELL; x++)
                        if (const u8 c = pixels[y * SIZE + x]) {
                            sum[0] += palette.Entry[c].Red, sum[1] += palette.Entry[c].Green, sum[2] += palette.Entry[c].Blue;
                            n++;
                        }
                if (2 * n < CELL * CELL) continue;
                Shown[cy * CELLS + cx] = true;
                for (u32 k = 0; k < 3; k++) Colour[cy * CELLS + cx][k] = sum[k] / (f32)n;
            }
        }
    }
    // The share of the cells either shows where the other shows nothing or another colour.
    f32 Apart(const HouseLook& other) const {
        u32 either = 0, differ = 0;
        for (size_t i = 0; i < Shown.size(); i++) {
            if (!Shown[i] && !other.Shown[i]) continue;
            either++;
            f32 d = 0;
            for (u32 k = 0; k < 3; k++) d += (Colour[i][k] - other.Colour[i][k]) * (Colour[i][k] - other.Colour[i][k]);
            if (Shown[i] != other.Shown[i] || d > 40.0f * 40.0f) differ++;
        }
        return either ? (f32)differ / (f32)either : 0;
    }
};

// At the normal view every house type shows its own silhouette, roof and trade: any two
// types differ in shape or colour over a good part of what either covers.
TEST(WorldSprites, EveryHouseTypeLooksItsOwn) {
    BOB_RESOURCE houses((SampleDataRoot() + "/data/gfx/res/houses.rx").c_str());
    GFX_PALETTE palette;
    ASSERT_EQ(LBM_GetPaletteFromLBM((SampleDataRoot() + "/data/gfx/pal1.bbm").c_str(), &palette), 1u);
    std::vector<HouseLook> looks;
    for (u32 t = 0; t < 29; t++) looks.emplace_back(houses, t, palette);
    for (u32 a = 0; a < 29; a++)
        for (u32 b = a + 1; b < 29; b++) EXPECT_GE(looks[a].Apart(looks[b]), 0.3f) << "house types " << a << " and " << b;
}

// The markings a player lays tell what they plan: the line of a road, a house, a field and
// a vineyard differ along most of their length in colour or in where they are drawn.
TEST(WorldSprites, EveryMarkingKindLooksItsOwn) {
    BOB_RESOURCE icons((SampleDataRoot() + "/data/gfx/res/guih.rx").c_str());
    GFX_PALETTE palette;
    ASSERT_EQ(LBM_GetPaletteFromLBM((SampleDataRoot() + "/data/gfx/pal1.bbm").c_str(), &palette), 1u);
    constexpr u16 LINE = 103;  // + the marking kind 1..4
    for (u16 a = 1; a <= 4; a++) {
        for (u16 b = a + 1; b <= 4; b++) {
            const GFX_BOB* x = icons.GetBob(LINE + a);
            const GFX_BOB* y = icons.GetBob(LINE + b);
            ASSERT_TRUE(x && y);
            ASSERT_EQ(x->Width * x->Height, y->Width * y->Height);
            u32 differ = 0;
            const u32 n = (u32)x->Width * x->Height;
            for (u32 i = 0; i < n; i++) {
                const u8 p = x->Pixels[i], q = y->Pixels[i];
                const GFX_RGB &c = palette.Entry[p], &d = palette.Entry[q];
                const s32 dr = c.Red - d.Red, dg = c.Green - d.Green, db = c.Blue - d.Blue;
                differ += (!p != !q) || dr * dr + dg * dg + db * db > 40 * 40;
            }
            EXPECT_GE(2 * differ, n) << "markings " << a << " and " << b;
        }
    }
}

}  // namespace
