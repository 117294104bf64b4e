#include <gtest/gtest.h>

#include <vector>

#include "core/gfx_bob.h"
#include "display/gfx_view.h"
#include "tests/support/abort-expect.h"

namespace {

struct Canvas {
    std::vector<u8> Bytes;
    GFX_VIEW View;
    Canvas(u16 w, u16 h, u8 fill = 0) : Bytes((size_t)w * h, fill), View{w, h, w, nullptr} { View.Pixels = Bytes.data(); }
    u8 At(s32 x, s32 y) const { return Bytes[(size_t)y * View.Width + x]; }
    u32 Count(u8 index) const {
        u32 n = 0;
        for (u8 b : Bytes) n += b == index;
        return n;
    }
};

// A bob whose pixel (x, y) is 1 + x + 10 y, so that every drawn pixel names its source.
struct NumberedBob : GFX_BOB {
    NumberedBob(u16 w, u16 h) {
        std::vector<u8> p((size_t)w * h);
        for (u32 y = 0; y < h; y++)
            for (u32 x = 0; x < w; x++) p[y * w + x] = (u8)(1 + x + 10 * y);
        Construct(w, h, p.data());
    }
    ~NumberedBob() { Destruct(); }
};

TEST(GfxBobDraw, ClippingTable) {
    NumberedBob bob(10, 10);
    struct Case {
        s32 x, y;
        u32 result;
        s32 cx, cy;
        u16 w, h;
    };
    const Case cases[] = {
        {5, 5, 1, 5, 5, 10, 10},      // inside
        {-3, 4, 1, 0, 4, 7, 10},      // columns 3..9 at 0..6
        {-10, 0, 0, -10, 0, 10, 10},  // wholly left
        {15, 2, 1, 15, 2, 5, 10},     // right overhang
        {0, -8, 1, 0, 0, 10, 2},      // top
        {1, 19, 1, 1, 19, 10, 1},     // bottom
        {20, 0, 0, 20, 0, 10, 10},    // at the right edge
        {0, 20, 0, 0, 20, 10, 10},
    };
    for (const Case& c : cases) {
        s32 x = c.x, y = c.y;
        u16 w = 10, h = 10;
        Canvas canvas(20, 20);
        ASSERT_EQ(GFX_BOB::CheckClipping(&canvas.View, x, y, w, h), c.result) << c.x << "," << c.y;
        if (c.result) {
            EXPECT_EQ(x, c.cx);
            EXPECT_EQ(y, c.cy);
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        }
        bob.Put(&canvas.View, c.x, c.y);
        EXPECT_EQ(canvas.Count(0), 400u - (c.result ? c.w * c.h : 0u)) << c.x << "," << c.y;
    }
    Canvas left(20, 20);
    bob.Put(&left.View, -3, 0);
    EXPECT_EQ(left.At(0, 0), 4);  // column 3
    EXPECT_EQ(left.At(6, 9), 10 + 90);
    EXPECT_EQ(left.At(7, 0), 0);
}

TEST(GfxBobDraw, HotSpotRemapAndOpaquePuts) {
    NumberedBob bob(3, 2);
    bob.Pixels[1] = 0;  // a transparent pixel
    bob.SetHotShot({-20, -35});
    Canvas canvas(120, 120, 50);
    bob.Put(&canvas.View, 100, 100);
    EXPECT_EQ(canvas.At(80, 65), 1);
    EXPECT_EQ(canvas.At(81, 65), 50);
    EXPECT_EQ(canvas.At(82, 66), 13);

    u8 remap[256];
    for (u32 i = 0; i < 256; i++) remap[i] = (u8)(200 + i % 50);
    Canvas remapped(3, 2, 50);
    bob.SetHotShot({0, 0});
    bob.Put(&remapped.View, 0, 0, remap);
    EXPECT_EQ(remapped.At(0, 0), 201);
    EXPECT_EQ(remapped.At(1, 0), 50);  // 0 stays transparent
    bob.PutAbs(&remapped.View, 0, 0);
    EXPECT_EQ(remapped.At(1, 0), 0);
    EXPECT_EQ(remapped.At(0, 1), 11);
    bob.PutColorized(&remapped.View, 0, 0, GFX_COLOR{9});
    EXPECT_EQ(remapped.Count(9), 5u);
    EXPECT_EQ(remapped.At(1, 0), 0);

    // Only the top rows; none for rows of 0 or below, the whole bob for rows past its height.
    NumberedBob tall(2, 6);
    for (auto [rows, drawn] : {std::pair{3, 6u}, {0, 0u}, {-12, 0u}, {6, 12u}, {60000, 12u}}) {
        Canvas c(4, 8);
        tall.PutVerSized(&c.View, 1, 1, nullptr, rows);
        EXPECT_EQ(16u * 2 - c.Count(0), drawn) << rows;
    }
    EXPECT_EQ(tall.Height, 6);

    // The view's pixels under a bob that reaches outside it; the outside part keeps its values.
    Canvas source(4, 4, 0);
    for (u32 i = 0; i < 16; i++) source.Bytes[i] = (u8)(100 + i);
    NumberedBob grab(3, 3);
    grab.GrabFromView(&source.View, 2, 2);
    EXPECT_EQ(grab.GetColor(0, 0), 110);
    EXPECT_EQ(grab.GetColor(1, 1), 115);
    EXPECT_EQ(grab.GetColor(2, 0), 3);
    EXPECT_EQ(grab.GetColor(0, 2), 21);
}

TEST(GfxBobDraw, MorphedScalesAndStaysInside) {
    NumberedBob bob(4, 2);
    Canvas twice(8, 4);
    bob.PutMorphed(&twice.View, 0, 0, 8, 4);
    EXPECT_EQ(twice.At(0, 0), 1);
    EXPECT_EQ(twice.At(1, 1), 1);
    EXPECT_EQ(twice.At(2, 0), 2);
    EXPECT_EQ(twice.At(7, 3), 14);
    Canvas half(8, 4);
    bob.PutMorphed(&half.View, 1, 1, 2, 1);
    EXPECT_EQ(half.At(1, 1), 1);
    EXPECT_EQ(half.At(2, 1), 3);
    EXPECT_EQ(half.Count(0), 30u);
    // Size 0 draws nothing; a part outside the view is reported and left out.
    Canvas none(8, 4);
    bob.PutMorphed(&none.View, 0, 0, 0, 4);
    bob.PutMorphed(&none.View, 0, 0, 4, 0);
    EXPECT_EQ(none.Count(0), 32u);
    bob.PutMorphed(&none.View, -2, 2, 8, 4);
    EXPECT_ABORTS(1);
    EXPECT_EQ(none.At(0, 2), 2);
    EXPECT_EQ(none.Count(0), 32u - 12u);
}

// Top row of the strip's column c, or -1 when the column is empty.
s32 ColumnTop(const Canvas& c, s32 x) {
    for (s32 y = 0; y < c.View.Height; y++)
        if (c.At(x, y)) return y;
    return -1;
}

TEST(GfxBobDraw, VerAskewedShearsTheTransposedStrip) {
    NumberedBob bob(4, 40);  // 40 rows become 40 columns, each 4 high
    struct Case {
        s32 skew;
        s32 firstTop, lastTop;
    };
    const Case cases[] = {{0, 20, 20}, {8, 20, 27}, {-8, 20, 12}, {3, 20, 22}};
    for (const Case& c : cases) {
        Canvas canvas(60, 60);
        bob.PutVerAskewed(&canvas.View, 10, 20, c.skew);
        EXPECT_EQ(ColumnTop(canvas, 10), c.firstTop) << c.skew;
        EXPECT_EQ(ColumnTop(canvas, 49), c.lastTop) << c.skew;
        EXPECT_EQ(ColumnTop(canvas, 50), -1);
        EXPECT_EQ(canvas.Count(0), 3600u - 160u) << c.skew;
        // Column c shows bob row c, top to bottom from column 0.
        EXPECT_EQ(canvas.At(10 + 7, ColumnTop(canvas, 17)), 1 + 70);
        EXPECT_EQ(canvas.At(10 + 7, ColumnTop(canvas, 17) + 3), 4 + 70);
    }
    // Clipped at the left, a column keeps its shift; clipped at the top and bottom, each column is cut.
    Canvas left(30, 60);
    bob.PutVerAskewed(&left.View, -20, 20, 8);
    EXPECT_EQ(ColumnTop(left, 19), 27);
    EXPECT_EQ(ColumnTop(left, 0), 20 + 20 * 51 / 256);
    EXPECT_EQ(left.At(0, ColumnTop(left, 0)), 1 + 200);
    Canvas cut(60, 24);
    bob.PutVerAskewed(&cut.View, 10, 20, 8);
    EXPECT_EQ(ColumnTop(cut, 10), 20);
    EXPECT_EQ(ColumnTop(cut, 49), -1);
    EXPECT_EQ(cut.At(10, 23), 4);
    NumberedBob hot(4, 40);
    hot.SetHotShot({-5, -2});
    Canvas raised(60, 60);
    hot.PutVerAskewed(&raised.View, 10, 20, -8);
    EXPECT_EQ(ColumnTop(raised, 5), 18);
    EXPECT_EQ(ColumnTop(raised, 44), 10);
}

}  // namespace
