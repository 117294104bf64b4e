#include "core/l_cursor.h"

#include <gtest/gtest.h>

#include "core/l_mapcursor.h"
#include "tests/support/abort-expect.h"
#include "tests/support/map-world.h"

namespace {

struct MoveCase {
    u8 x, y;
    u8 accepted;  // bit d: Move(d) is taken
};

// Every direction at the corners and edges of the usable area of a 96 x 96 map (0..94).
TEST(LCursor, StepsStayInsideTheUsableArea) {
    const MoveCase cases[] = {
        {0, 0, 0b00011100},    // east, south-east, south
        {94, 94, 0b11000001},  // north, west, north-west
        {94, 0, 0b01110000},   // south, south-west, west
        {0, 94, 0b00000111},   // north, north-east, east
        {94, 10, 0b11110001},  // not towards the last column
        {10, 94, 0b11000111},  // not towards the last row
        {50, 50, 0b11111111},
    };
    const s32 DX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    const s32 DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    for (const MoveCase& c : cases) {
        for (s32 d = 0; d < 8; d++) {
            SCOPED_TRACE(testing::Message() << "(" << (int)c.x << ", " << (int)c.y << ") direction " << d);
            L_CURSOR w{};
            w.Construct(96, 96, c.x, c.y);
            bool ok = (c.accepted >> d) & 1;
            EXPECT_EQ(w.Move(d), ok ? 1u : 0u);
            // A refused step leaves both coordinates, also when one of its tests passed.
            EXPECT_EQ(w.x, ok ? c.x + DX[d] : c.x);
            EXPECT_EQ(w.y, ok ? c.y + DY[d] : c.y);
            if (ok) {
                EXPECT_EQ(w.MoveBack(d), 1u);
                EXPECT_EQ(w.x, c.x);
                EXPECT_EQ(w.y, c.y);
            }
        }
    }
}

TEST(LCursor, BadDirectionIsReportedAndDoesNotMove) {
    L_CURSOR w{};
    w.Construct(96, 96, 5, 5);
    EXPECT_EQ(w.Move(8), 1u);
    EXPECT_EQ(w.Move(-1), 1u);
    EXPECT_EQ(w.x, 5);
    EXPECT_EQ(w.y, 5);
    EXPECT_ABORTS(2);
}

TEST(LCursor, NeighbourDirectionsAndTests) {
    L_CURSOR w{};
    w.Construct(96, 96, 10, 10);
    const u8 expected[3][3] = {{7, 0, 1}, {6, 0, 2}, {5, 4, 3}};  // [dy + 1][dx + 1]
    for (s32 dy = -1; dy <= 1; dy++) {
        for (s32 dx = -1; dx <= 1; dx++) {
            EXPECT_EQ(w.GetNeighbourDir((u8)(10 + dx), (u8)(10 + dy)), expected[dy + 1][dx + 1]);
            EXPECT_EQ(w.IsNeighbour((u8)(10 + dx), (u8)(10 + dy)), (dx || dy) ? 1u : 0u);
        }
    }
    EXPECT_EQ(w.IsNeighbour(12, 10), 0u);
    EXPECT_EQ(w.MoveBack(5), 1u);  // north-east
    EXPECT_EQ(w.x, 11);
    EXPECT_EQ(w.y, 9);
}

TEST(LCursor, RestoreValuesReturnsToTheSavedPosition) {
    L_CURSOR w{};
    w.Construct(96, 96, 20, 30);
    w.SaveValues();
    w.SetPosition(3, 4);
    w.Move(4);
    w.RestoreValues();
    EXPECT_EQ(w.x, 20);
    EXPECT_EQ(w.y, 30);
}

TEST(LMapCursor, StaysInsideTheUsableArea) {
    MapWorld world(96, 96);
    L_MAPCURSOR c;
    c.Construct(1, 1);
    EXPECT_EQ(c.x, 1);
    c.SetPosition(200, 5);
    EXPECT_EQ(c.x, 94);
    EXPECT_EQ(c.y, 5);
    c.SetPosition(3, 95);
    EXPECT_EQ(c.y, 94);
    c.Move(-10, -10);
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, 84);
    c.SetSize(4, 2);
    c.SetPosition(200, 200);
    EXPECT_EQ(c.x, 91);
    EXPECT_EQ(c.y, 93);
    c.SetNewMap();
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, 0);
}

}  // namespace
