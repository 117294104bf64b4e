// What the sample data's descriptions name, read back as the game reads it: every
// animation has frames in every direction it is drawn in, each frame is a sprite of the
// resource, rows meant for different things show different pictures, and what moves
// (a walk, a carried ware, a banner) changes from frame to frame.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "core/bob_resource.h"
#include "core/gfx_bob.h"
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

class UnitAnimations : public testing::Test {
protected:
    void SetUp() override {
        int* file = ZephraFile::FileOpen((SampleDataRoot() + "/data/defines/unit.dat").c_str(), ZEPFILE_READ);
        ASSERT_NE(file, nullptr);
        L_UNIT_DESCRIPTION_LOAD(file);
        ZephraFile::FileClose(file);
    }
    BOB_RESOURCE Units{(SampleDataRoot() + "/data/gfx/res/units.rx").c_str()};

    // Every frame is in the resource, and a moving animation's pictures are not all one.
    void ExpectDrawable(const X_ANIMATION& a, bool moves) const {
        ASSERT_GE(a.FrameCount, 1u);
        ASSERT_LE(a.FrameCount, X_ANIMATION_MAX_FRAMES);
        if (Empty(a)) return;
        for (u32 f = 0; f < a.FrameCount; f++) ASSERT_NE(Units.GetBob(a.Sprite[f]), nullptr) << "frame " << f;
        if (!moves) return;
        bool changes = false;
        for (u32 f = 1; f < a.FrameCount; f++) changes |= !SameBob(Units.GetBob(a.Sprite[0]), Units.GetBob(a.Sprite[f]));
        EXPECT_TRUE(changes);
    }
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
    // Attack or the trade's stroke, dying, work, its second phase, eating.
    const u32 actions[] = {1, 3, 4, 5, 7};
    for (u32 t = 0; t < L_UNIT_TYPE_COUNT; t++)
        for (u32 d = 0; d < L_UNIT_DIRECTIONS; d++) {
            SCOPED_TRACE(testing::Message() << "type " << t << " direction " << d);
            const auto& rows = L_UNIT_DESCRIPTION[t].Animation;
            for (u32 i = 0; i < 5; i++)
                for (u32 j = i + 1; j < 5; j++) {
                    const std::set<u16> a = Sprites(rows[actions[i]][d]), b = Sprites(rows[actions[j]][d]);
                    for (u16 s : a) EXPECT_EQ(b.count(s), 0u) << "rows " << actions[i] << " and " << actions[j] << " share " << s;
                }
            // The loads an outdoor worker carries out and home are each their own.
            if (t >= 1 && t <= 12)
                for (u32 i = 8; i <= 12; i++)
                    for (u32 j = i + 1; j <= 12; j++)
                        if (!Empty(rows[i][d]) && !Empty(rows[j][d])) {
                            const std::set<u16> a = Sprites(rows[i][d]), b = Sprites(rows[j][d]);
                            for (u16 s : a) EXPECT_EQ(b.count(s), 0u) << "carry rows " << i << " and " << j;
                        }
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
