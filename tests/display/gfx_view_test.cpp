#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/gfx_view.h"
#include "tests/support/abort-expect.h"

namespace {

// A view over a buffer of exactly its size, so that the sanitizers see any access past it.
struct Canvas {
    std::vector<u8> Bytes;
    GFX_VIEW View;
    Canvas(u16 w, u16 h) : Bytes((size_t)w * h, 0), View{w, h, w, nullptr} { View.Pixels = Bytes.data(); }
    u8 At(s32 x, s32 y) const { return Bytes[(size_t)y * View.Width + x]; }
    // The canvas as rows of '.' for 0 and the digit or letter of the index.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (s32 y = 0; y < View.Height; y++) {
            std::string row;
            for (s32 x = 0; x < View.Width; x++) row += At(x, y) ? (char)('0' + At(x, y)) : '.';
            rows.push_back(row);
        }
        return rows;
    }
    u32 Count(u8 index) const {
        u32 n = 0;
        for (u8 b : Bytes) n += b == index;
        return n;
    }
};

SYS_RECT Rect(s32 l, s32 t, s32 r, s32 b) { return {l, t, r, b}; }

TEST(GfxView, BarClampsRightAndBottomAndReportsTheRest) {
    struct Case {
        SYS_RECT rect;
        u32 filled;
        s32 right, bottom;  // written back
        u32 aborts;
    };
    const Case cases[] = {
        {Rect(2, 3, 6, 5), 8, 6, 5, 0},
        {Rect(10, 12, 20, 30), 6 * 4, 16, 16, 0},  // past right and bottom: up to the edges
        {Rect(4, 4, 4, 9), 0, 4, 9, 0},            // no width
        {Rect(4, 4, 9, 4), 0, 9, 4, 0},
        {Rect(-2, -1, 3, 2), 3 * 2, 3, 2, 1},      // left and top are the caller's to keep
    };
    for (const Case& c : cases) {
        Canvas canvas(16, 16);
        SYS_RECT r = c.rect;
        canvas.View.Bar(r, GFX_COLOR{5});
        EXPECT_EQ(canvas.Count(5), c.filled) << c.rect.left << "," << c.rect.top;
        EXPECT_EQ(r.right, c.right);
        EXPECT_EQ(r.bottom, c.bottom);
        EXPECT_ABORTS(c.aborts);
    }
}

TEST(GfxView, FramesOwnTheirCornersAsDrawn) {
    Canvas canvas(24, 24);
    canvas.View.DrawFrame(Rect(10, 10, 20, 20), GFX_COLOR{1});
    const std::vector<std::string> rows = canvas.Rows();
    EXPECT_EQ(rows[9], std::string(24, '.'));
    EXPECT_EQ(rows[10], std::string(10, '.') + std::string(10, '1') + std::string(4, '.'));
    EXPECT_EQ(rows[15], std::string(10, '.') + "1........1" + std::string(4, '.'));
    EXPECT_EQ(rows[19], std::string(10, '.') + std::string(10, '1') + std::string(4, '.'));
    EXPECT_EQ(rows[20], std::string(24, '.'));
    EXPECT_EQ(canvas.Count(1), 36u);

    Canvas bevel(12, 12);
    bevel.View.Draw3DFrame(Rect(1, 1, 11, 11), GFX_COLOR{7}, GFX_COLOR{2});
    const std::vector<std::string> expected = {
        "............",
        ".7777777772.",
        ".7777777722.",
        ".77......22.",
        ".77......22.",
        ".77......22.",
        ".77......22.",
        ".77......22.",
        ".77......22.",
        ".7222222222.",
        ".2222222222.",
        "............",
    };
    EXPECT_EQ(bevel.Rows(), expected);

    // A frame reaching outside is reported and drawn inside only.
    Canvas small(8, 8);
    small.View.DrawFrame(Rect(-2, 2, 5, 12), GFX_COLOR{3});
    EXPECT_ABORTS(1);
    EXPECT_EQ(small.Rows()[2], "33333...");
    EXPECT_EQ(small.Rows()[7], "....3...");
}

TEST(GfxView, LinesRemapsAndPixels) {
    Canvas canvas(16, 8);
    GFX_VIEW& v = canvas.View;
    v.HorLine(5, 5, 1, GFX_COLOR{1});
    EXPECT_EQ(canvas.Count(1), 0u);
    v.HorLine(5, 6, 1, GFX_COLOR{1});
    EXPECT_EQ(canvas.At(5, 1), 1);
    EXPECT_EQ(canvas.Count(1), 1u);
    v.VerLine(2, 5, 3, GFX_COLOR{2});
    EXPECT_EQ(canvas.Count(2), 3u);
    EXPECT_EQ(canvas.At(3, 4), 2);

    // Past the view: reported, drawn up to the edge.
    v.HorLine(12, 40, 6, GFX_COLOR{4});
    EXPECT_ABORTS(1);
    EXPECT_EQ(canvas.Count(4), 4u);
    v.VerLine(0, 3, 16, GFX_COLOR{4});
    EXPECT_ABORTS(1);
    EXPECT_EQ(canvas.Count(4), 4u);

    u8 table[256];
    for (u32 i = 0; i < 256; i++) table[i] = (u8)(i + 10);
    v.BarRemap(Rect(4, 0, 7, 2), table);
    EXPECT_EQ(canvas.At(5, 1), 11);
    EXPECT_EQ(canvas.At(4, 0), 10);
    EXPECT_EQ(canvas.At(7, 0), 0);
    EXPECT_EQ(canvas.At(4, 2), 0);
    v.HorRemapLine(0, 2, 7, table);
    v.VerRemapLine(3, 5, 0, table);
    EXPECT_EQ(canvas.At(1, 7), 10);
    EXPECT_EQ(canvas.At(0, 4), 10);
    EXPECT_EQ(canvas.At(0, 5), 0);

    // One byte is read, also at the last pixel of the buffer.
    canvas.Bytes.back() = 9;
    EXPECT_EQ(v.GetPixel(15, 7).Index, 9);
    EXPECT_EQ(v.GetPixel(15, 7).Extra, 0);
    EXPECT_EQ(v.GetPixel(16, 0).Index, 0);
    EXPECT_ABORTS(1);
    v.PutPixel(0, 8, GFX_COLOR{1});
    EXPECT_ABORTS(1);
    v.PutClippedPixel(16, 0, GFX_COLOR{6});
    v.PutClippedPixel(0, -1, GFX_COLOR{6});
    EXPECT_EQ(canvas.Count(6), 0u);
    v.PutClippedPixel(15, 0, GFX_COLOR{6});
    EXPECT_EQ(canvas.Count(6), 1u);
}

TEST(GfxView, LineClipFillAndEllipse) {
    Canvas canvas(20, 20);
    GFX_VIEW& v = canvas.View;
    v.Line(4, 4, 4, 4, GFX_COLOR{1});
    EXPECT_EQ(canvas.Count(1), 1u);
    v.Line(3, 1, 0, 0, GFX_COLOR{2});
    EXPECT_EQ(canvas.Count(2), 4u);
    EXPECT_EQ(canvas.At(0, 0), 2);
    EXPECT_EQ(canvas.At(3, 1), 2);
    v.Line(-5, 10, 30, 10, GFX_COLOR{3});  // clipped pixel by pixel
    EXPECT_EQ(canvas.Count(3), 20u);

    const SYS_RECT clip = Rect(5, 5, 9, 9);
    EXPECT_EQ(GFX_VIEW::GetPointSector(2, 1, clip), 5u);
    EXPECT_EQ(GFX_VIEW::GetPointSector(10, 10, clip), 10u);
    EXPECT_EQ(GFX_VIEW::GetPointSector(9, 9, clip), 0u);
    v.LineWithClip(0, 7, 19, 7, GFX_COLOR{4}, clip);
    EXPECT_EQ(canvas.Count(4), 5u);
    EXPECT_EQ(canvas.At(5, 7), 4);
    EXPECT_EQ(canvas.At(9, 7), 4);
    v.LineWithClip(0, 0, 3, 19, GFX_COLOR{4}, clip);  // wholly left of it
    EXPECT_EQ(canvas.Count(4), 5u);

    // A closed ring is filled inside only; a start on the fill colour does nothing.
    Canvas ring(12, 12);
    ring.View.DrawFrame(Rect(2, 2, 10, 10), GFX_COLOR{1});
    EXPECT_EQ(ring.View.Fill(2, 2, Rect(0, 0, 11, 11), GFX_COLOR{1}), 0u);
    EXPECT_EQ(ring.View.Fill(5, 5, Rect(0, 0, 11, 11), GFX_COLOR{8}), 1u);
    EXPECT_EQ(ring.Count(8), 36u);
    EXPECT_EQ(ring.View.Fill(0, 0, Rect(0, 0, 11, 11), GFX_COLOR{9}), 1u);
    EXPECT_EQ(ring.Count(9), 144u - 64u);
    EXPECT_EQ(ring.View.Fill(20, 0, Rect(0, 0, 11, 11), GFX_COLOR{7}), 0u);

    // A circle passes through its four extreme points and stays symmetric; off the view it is clipped.
    Canvas round(21, 21);
    round.View.DrawCircle(10, 10, 8, GFX_COLOR{5});
    for (auto [x, y] : {std::pair{10, 2}, {10, 18}, {2, 10}, {18, 10}}) EXPECT_EQ(round.At(x, y), 5);
    for (s32 y = 0; y < 21; y++)
        for (s32 x = 0; x < 21; x++) EXPECT_EQ(round.At(x, y), round.At(20 - x, y));
    round.View.Ellipse(0, 0, 30, 4, GFX_COLOR{6});
    EXPECT_GT(round.Count(6), 0u);
}

}  // namespace
