// What the sample data's descriptions name, read back as the game reads it: every
// animation has frames in every direction it is drawn in, each frame is a sprite of the
// resource, rows meant for different things show different pictures, and what moves
// (a walk, a carried ware, a banner) changes from frame to frame.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <set>
#include <string>

#include "core/bob_resource.h"
#include "core/gfx_bob.h"
#include "core/l_house_description.h"
#include "core/l_unit_description.h"
#include "display/gfx_palette.h"
#include "display/gfx_view.h"
#include "display/lbm.h"
#include "framework/zephra-file.h"
#include "tests/support/sample-data.h"
#include "tests/support/screen-shot.h"
#include "tools/ostvale-data/game-palette.h"

namespace {

constexpr u16 NONE = 0xFFFF;

bool SameBob(const GFX_BOB* a, const GFX_BOB* b) {
    return a->Width == b->Width && a->Height == b->Height && a->HotX == b->HotX && a->HotY == b->HotY &&
           std::memcmp(a->Pixels, b->Pixels, (size_t)a->Width * a->Height) == 0;
}

std::set<u16> Sprites(const X_ANIMATION& a) { return std::set<u16>(a.Sprite, a.Sprite + a.FrameCount); }
bool Empty(const X_ANIMATION& a) { return a.FrameCount == 1 && a.Sprite[0] == NONE; }

// Every frame is in the resource, and a moving animation's pictures are not all one.
void ExpectDrawable(const BOB_RESOURCE& sprites, const X_ANIMATION& a, bool moves) {
    ASSERT_GE(a.FrameCount, 1u);
    ASSERT_LE(a.FrameCount, X_ANIMATION_MAX_FRAMES);
    if (Empty(a)) return;
    for (u32 f = 0; f < a.FrameCount; f++) ASSERT_NE(sprites.GetBob(a.Sprite[f]), nullptr) << "frame " << f;
    if (!moves) return;
    bool changes = false;
    for (u32 f = 1; f < a.FrameCount; f++) changes |= !SameBob(sprites.GetBob(a.Sprite[0]), sprites.GetBob(a.Sprite[f]));
    EXPECT_TRUE(changes);
}

void ExpectApart(const X_ANIMATION& a, const X_ANIMATION& b) {
    const std::set<u16> first = Sprites(a), second = Sprites(b);
    for (u16 s : first) EXPECT_EQ(second.count(s), 0u) << "both show sprite " << s;
}

class UnitAnimations : public testing::Test {
protected:
    void SetUp() override {
        int* file = ZephraFile::FileOpen((SampleDataRoot() + "/data/defines/unit.dat").c_str(), ZEPFILE_READ);
        ASSERT_NE(file, nullptr);
        L_UNIT_DESCRIPTION_LOAD(file);
        ZephraFile::FileClose(file);
    }
    BOB_RESOURCE Units{(SampleDataRoot() + "/data/gfx/res/units.rx").c_str()};

    void ExpectDrawable(const X_ANIMATION& a, bool moves) const { ::ExpectDrawable(Units, a, moves); }
};

TEST_F(UnitAnimations, EveryRowHasFramesInEveryDirection) {
    for (u32 t = 0; t < L_UNIT_TYPE_COUNT; t++)
        for (u32 row = 0; row < L_UNIT_ANIMATION_ROWS; row++)
            for (u32 d = 0; d < L_UNIT_DIRECTIONS; d++) {
                SCOPED_TRACE(testing::Message() << "type " << t << " row " << row << " direction " << d);
                const bool missile = row == 2 && (t == 13 || t == 17 || t == 18);
                ExpectDrawable(L_UNIT_DESCRIPTION[t].Animation[row][d], row != 3 && !missile);
            }
    for (u32 w = 0; w < L_UNIT_CARRIED_WARES; w++)
        for (u32 d = 0; d < L_UNIT_DIRECTIONS; d++) {
            SCOPED_TRACE(testing::Message() << "ware " << w << " direction " << d);
            ExpectDrawable(L_UNIT_GENERAL_DESCRIPTION.CarriedWare[w][d], true);
        }
}

TEST_F(UnitAnimations, RowsOfDifferentMeaningShowDifferentPictures) {
    // Walking, attack or the trade's stroke, the storm at a run, dying, work, its second
    // phase, eating; the shooters' row 2 is their missile.
    const u32 actions[] = {0, 1, 2, 3, 4, 5, 7};
    for (u32 t = 0; t < L_UNIT_TYPE_COUNT; t++)
        for (u32 d = 0; d < L_UNIT_DIRECTIONS; d++) {
            SCOPED_TRACE(testing::Message() << "type " << t << " direction " << d);
            const auto& rows = L_UNIT_DESCRIPTION[t].Animation;
            for (u32 i = 0; i < std::size(actions); i++)
                for (u32 j = i + 1; j < std::size(actions); j++) {
                    SCOPED_TRACE(testing::Message() << "rows " << actions[i] << " and " << actions[j]);
                    ExpectApart(rows[actions[i]][d], rows[actions[j]][d]);
                }
            // The loads an outdoor worker carries out and home are each their own.
            if (t >= 1 && t <= 12)
                for (u32 i = 8; i <= 12; i++)
                    for (u32 j = i + 1; j <= 12; j++)
                        if (!Empty(rows[i][d]) && !Empty(rows[j][d])) {
                            SCOPED_TRACE(testing::Message() << "carry rows " << i << " and " << j);
                            ExpectApart(rows[i][d], rows[j][d]);
                        }
        }
}

// Each trade's work is heard once a cycle, in every direction the rules let it work in:
// a builder faces a house from the east, west, north or south; a woodcutter fells from the
// tree's diagonals or plants facing north; a stone worker and a grape picker face north.
TEST_F(UnitAnimations, EveryTradeIsHeardAtItsWork) {
    constexpr u8 ALL = 0xFF;
    const struct {
        u32 Type, Row;
        u8 Directions;  // bit d: direction d
        const char* Work;
    } works[] = {
        {1, 1, 0xAB, "felling and planting"}, {4, 1, ALL, "harvesting"},   {4, 4, ALL, "sowing"},
        {4, 5, 0x01, "picking grapes"},       {9, 1, 0x55, "building"},     {9, 4, ALL, "roads, fields, levelling"},
        {9, 5, ALL, "laying road stones"},    {10, 1, 0x01, "quarrying"},
    };
    for (const auto& w : works)
        for (u32 d = 0; d < L_UNIT_DIRECTIONS; d++) {
            if (!(w.Directions & (1u << d))) continue;
            SCOPED_TRACE(testing::Message() << w.Work << ", type " << w.Type << " direction " << d);
            const L_UNIT_DESCRIPTION_STRUCT& u = L_UNIT_DESCRIPTION[w.Type];
            const X_ANIMATION& a = u.Animation[w.Row][d];
            u32 heard = 0;
            for (u32 f = 0; f < a.FrameCount; f++) {
                const u8 sound = u.FrameSounds.CheckForValidFrame(a.Sprite[f]);
                if (sound == 255) continue;
                heard++;
                EXPECT_EQ(sound, 72 + w.Type - 1);
            }
            EXPECT_EQ(heard, 1u);
        }
}

class HouseAnimations : public testing::Test {
protected:
    void SetUp() override {
        int* file = ZephraFile::FileOpen((SampleDataRoot() + "/data/defines/houses.dat").c_str(), ZEPFILE_READ);
        ASSERT_NE(file, nullptr);
        L_HOUSE_DESCRIPTION_LOAD(file);
        ZephraFile::FileClose(file);
    }
    BOB_RESOURCE Houses{(SampleDataRoot() + "/data/gfx/res/houses.rx").c_str()};
};

TEST_F(HouseAnimations, EveryNamedAnimationMovesInPicturesOfItsOwn) {
    for (u32 t = 0; t < L_HOUSE_TYPE_COUNT; t++) {
        SCOPED_TRACE(testing::Message() << "house type " << t);
        const auto& a = L_HOUSE_DESCRIPTION[t].Animation;
        for (u32 i = 0; i < 19; i++) {
            if (a[i].FrameCount == 0) continue;
            SCOPED_TRACE(testing::Message() << "animation " << i);
            ExpectDrawable(Houses, a[i], true);
            // Production start, loop and end, the hearth, the idle motion, the inhabitant
            // at home, the pennant and each damage level are each their own.
            for (u32 j = i + 1; j < 19; j++)
                if (a[j].FrameCount) ExpectApart(a[i], a[j]);
        }
        // Every house that produces shows it; its fire is fitted to it alone.
        if (L_HOUSE_DESCRIPTION[t].Inhabitant != 255 && t != 21) {
            EXPECT_GT(a[1].FrameCount, 1u);
        }
        for (u32 other = t + 1; other < L_HOUSE_TYPE_COUNT; other++)
            for (u32 k = 11; k <= 17; k++) ExpectApart(a[k], L_HOUSE_DESCRIPTION[other].Animation[k]);
    }
    for (u32 i = 0; i < 30; i++) {
        SCOPED_TRACE(testing::Message() << "animal place " << i);
        ExpectDrawable(Houses, L_HOUSE_GENERAL_DESCRIPTION.Animation[i], true);
    }
}

// A sheet of every person's rows 1, 4, 5 and 7 facing south-east, four frames each, and
// the wares over their steps; written where OSTVALE_SHOTS says.
TEST_F(UnitAnimations, ActionSheet) {
    constexpr u16 W = 1400, H = 1600;
    std::vector<u8> pixels(W * H, GamePal::Grass[5]);
    GFX_VIEW view{W, H, W, pixels.data()};
    auto put = [&](const X_ANIMATION& a, u32 f, s32 x, s32 y) {
        if (a.FrameCount == 0 || a.Sprite[f % a.FrameCount] == NONE) return;
        if (const GFX_BOB* b = Units.GetBob(a.Sprite[f % a.FrameCount])) b->Put(&view, x, y);
    };
    for (u32 t = 0; t < L_UNIT_TYPE_COUNT; t++) {
        const s32 x0 = 30 + (s32)(t / 18) * 700, y = 60 + (s32)(t % 18) * 82;
        const u32 rows[] = {1, 4, 5, 7};
        for (u32 r = 0; r < 4; r++)
            for (u32 f = 0; f < 4; f++) put(L_UNIT_DESCRIPTION[t].Animation[rows[r]][3], f * 2, x0 + (s32)(r * 4 + f) * 40, y);
    }
    for (u32 w = 0; w < L_UNIT_CARRIED_WARES; w++)
        for (u32 f = 0; f < 4; f++) put(L_UNIT_GENERAL_DESCRIPTION.CarriedWare[w][(w + f) % 8], f * 2, 30 + (s32)w * 48, 1540 + (s32)f * 14);
    GFX_PALETTE palette;
    ASSERT_EQ(LBM_GetPaletteFromLBM((SampleDataRoot() + "/data/gfx/pal1.bbm").c_str(), &palette), 1u);
    WriteShot("unit-actions.tga", pixels, W, H, palette, true);
}

}  // namespace
