/*
 * Checks the edge arithmetic of SYS_RECT: rectangles are built from position and size, then moved,
 * resized or intersected and compared edge by edge. Two conventions are held apart: a point on the
 * right or bottom edge is inside, yet rectangles that only share such an edge do not overlap.
 * Comparing raw edges matters because Width and Height return magnitudes.
 */
#include "core/sys_rect.h"

#include <gtest/gtest.h>

namespace {

SYS_RECT Make(s32 x, s32 y, s32 w, s32 h) {
    SYS_RECT r;
    r.Assign(x, y, w, h);
    return r;
}

void ExpectEdges(const SYS_RECT& r, s32 l, s32 t, s32 rt, s32 b) {
    EXPECT_EQ(r.left, l);
    EXPECT_EQ(r.top, t);
    EXPECT_EQ(r.right, rt);
    EXPECT_EQ(r.bottom, b);
}

TEST(SysRect, PointTestsTakeEveryEdgeInclusive) {
    SYS_RECT r = Make(10, 20, 5, 5);
    ExpectEdges(r, 10, 20, 15, 25);
    EXPECT_EQ(r.CheckPosition(10, 20), 1u);
    EXPECT_EQ(r.CheckPosition(15, 25), 1u);
    EXPECT_EQ(r.CheckPosition(16, 25), 0u);
    EXPECT_EQ(r.CheckPosition(15, 26), 0u);
    EXPECT_EQ(r.CheckPosition(9, 20), 0u);

    // Width -4 puts right at 6 while left stays 10, so no x lies between them: 8 fails against
    // left, 10 against right.
    SYS_RECT reversed = Make(10, 10, -4, 3);
    EXPECT_EQ(reversed.Width(), 4);
    EXPECT_EQ(reversed.Height(), 3);
    EXPECT_EQ(reversed.CheckPosition(8, 11), 0u);
    EXPECT_EQ(reversed.CheckPosition(10, 11), 0u);
}

TEST(SysRect, OverlapAndIntersectTakeRightAndBottomExclusive) {
    struct Case {
        SYS_RECT a, b;
        u32 overlaps;
        SYS_RECT out;
    };
    const Case cases[] = {
        {Make(0, 0, 10, 10), Make(5, 5, 10, 10), 1, {5, 5, 10, 10}},
        {Make(5, 5, 10, 10), Make(0, 0, 10, 10), 1, {5, 5, 10, 10}},
        {Make(0, 0, 10, 10), Make(2, 3, 4, 4), 1, {2, 3, 6, 7}},
        // Touching edges: no overlap, out is the copy of the other rectangle.
        {Make(0, 0, 10, 10), Make(10, 0, 5, 5), 0, {10, 0, 15, 5}},
        {Make(0, 0, 10, 10), Make(0, 10, 5, 5), 0, {0, 10, 5, 15}},
        // The copy takes the other's sizes as magnitudes.
        {Make(0, 0, 10, 10), Make(30, 30, -5, -5), 0, {30, 30, 35, 35}},
    };
    for (const Case& c : cases) {
        // No case expects -1, so an edge that Intersect leaves unwritten shows up even when it
        // returns 0.
        SYS_RECT out = {-1, -1, -1, -1};
        EXPECT_EQ(c.a.IsOverlapping(c.b), c.overlaps);
        EXPECT_EQ(c.a.Intersect(c.b, out), c.overlaps);
        ExpectEdges(out, c.out.left, c.out.top, c.out.right, c.out.bottom);
    }
}

TEST(SysRect, MovingAndGrowingKeepSignedSizes) {
    SYS_RECT r = Make(1, 2, 3, 3);
    // Each side moves in by 2: left 1 becomes 3 and right 4 becomes 2. The edges cross and are not
    // clamped.
    r.Grow(-2, -2);
    ExpectEdges(r, 3, 4, 2, 3);
    EXPECT_EQ(r.Width(), 1);

    r = Make(10, 10, -4, 6);
    r.MoveTo(0, 0);
    ExpectEdges(r, 0, 0, -4, 6);
    r.Move(5, -1);
    ExpectEdges(r, 5, -1, 1, 5);
    r.Size(2, 2);
    ExpectEdges(r, 5, -1, 7, 1);
    EXPECT_EQ(r.X(), 5);
    EXPECT_EQ(r.Y(), -1);
}

}  // namespace
