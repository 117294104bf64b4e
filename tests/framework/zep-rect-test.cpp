/*
 * Checks a rectangle whose right and bottom edges count as inside, while its width is the plain
 * difference: from 0 to 10 it holds eleven columns but reports 10.
 */
#include <gtest/gtest.h>

#include "framework/zep-rect.h"

namespace {

TEST(ZepRectTest, EdgesAreInclusive) {
    ZepRect r(0, 0, 10, 10);
    EXPECT_TRUE(r.PointInRect(10, 10));
    EXPECT_TRUE(r.PointInRect(0, 0));
    EXPECT_FALSE(r.PointInRect(11, 5));
    EXPECT_FALSE(r.PointInRect(5, -1));
    EXPECT_EQ(r.Width(), 10);
    EXPECT_EQ(r.Height(), 10);

    r.OffsetRect(-5, 3);
    EXPECT_EQ(r, ZepRect(-5, 3, 5, 13));
    EXPECT_TRUE(r.PointInRect(lPoint{-5, 13}));
    EXPECT_NE(r, ZepRect(lPoint{0, 0}, lPoint{10, 10}));
    EXPECT_EQ(ZepRect(lPoint{1, 2}, lPoint{3, 4}), ZepRect(1, 2, 3, 4));
}

}  // namespace
