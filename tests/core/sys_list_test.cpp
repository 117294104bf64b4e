/*
 * Checks a linked list of numbered data pointers that carries one cursor of its own. The fixture
 * fills a list with the numbers 1 to 4, and the tests then move the cursor, look up, remove and
 * clear, judging the result by return values of 1 or 0 and by where the cursor stands. Walking
 * through the node pointers is the way to read the list without disturbing that cursor.
 */
#include "core/sys_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The numbers from the head to the tail.
std::vector<u32> Numbers(SYS_LIST& list) {
    std::vector<u32> out;
    // An empty list has no first node; without this return the loop below would still record one
    // number.
    if (!list.GotoFirst()) return out;
    do out.push_back(list.GetCurrentObjectNumber());
    while (list.GotoNext());
    return out;
}

class SysList : public testing::Test {
protected:
    void SetUp() override {
        list.Construct();
        // Number i + 1 goes with data[i], so number 3 is expected to yield &data[2].
        for (u32 i = 0; i < 4; i++) ASSERT_EQ(list.AddObject(i + 1, &data[i]), 1u);
    }
    SYS_LIST list;
    int data[4] = {10, 20, 30, 40};
};

TEST_F(SysList, AddingLeavesTheCursorAlone) {
    SYS_LIST fresh;
    fresh.Construct();
    EXPECT_EQ(fresh.GotoFirst(), 0u);
    EXPECT_EQ(fresh.GotoLast(), 0u);
    EXPECT_EQ(fresh.GotoNumber(1), 0u);
    fresh.AddObject(7, &data[0]);
    // The list now holds a node but the cursor is on none, which reads as null data and number 0
    // and refuses a write.
    EXPECT_EQ(fresh.GetCurrentObjectData(), nullptr);
    EXPECT_EQ(fresh.GetCurrentObjectNumber(), 0u);
    EXPECT_EQ(fresh.SetCurrentObjectData(&data[1]), 0u);
    EXPECT_EQ(fresh.GotoFirst(), 1u);
    EXPECT_EQ(fresh.GetCurrentObjectData(), &data[0]);
    EXPECT_EQ(Numbers(list), (std::vector<u32>{1, 2, 3, 4}));
}

TEST_F(SysList, CursorMovesAndLookups) {
    EXPECT_EQ(list.GotoLast(), 1u);
    EXPECT_EQ(list.GotoNext(), 0u);
    EXPECT_EQ(list.GetCurrentObjectNumber(), 4u);
    EXPECT_EQ(list.GotoPrevious(), 1u);
    EXPECT_EQ(list.GetCurrentObjectNumber(), 3u);
    EXPECT_EQ(list.GotoNumber(2), 1u);
    EXPECT_EQ(list.GetCurrentObjectData(), &data[1]);
    EXPECT_EQ(list.GotoPrevious(), 1u);
    EXPECT_EQ(list.GotoPrevious(), 0u);
    EXPECT_EQ(list.GetCurrentObjectNumber(), 1u);
    EXPECT_EQ(list.GotoNumber(99), 0u);
    // The failed search for 99 started with the cursor on 1 and leaves it on the tail, not where
    // it was.
    EXPECT_EQ(list.GetCurrentObjectNumber(), 4u);
    EXPECT_EQ(list.GetObjectData(3), &data[2]);
    EXPECT_EQ(list.GetObjectData(99), nullptr);
    EXPECT_EQ(list.SetCurrentObjectData(&data[0]), 1u);
    EXPECT_EQ(list.GetObjectData(4), &data[0]);
}

TEST_F(SysList, RemovingTheCursorNodeMovesTheCursor) {
    list.GotoNumber(2);
    EXPECT_EQ(list.RemoveCurrentObject(), 1u);
    // The cursor passes to the following node, or to the previous one when the tail goes, as with
    // 4 below.
    EXPECT_EQ(list.GetCurrentObjectNumber(), 3u);
    list.GotoLast();
    EXPECT_EQ(list.RemoveObject(&data[3]), 1u);
    EXPECT_EQ(list.GetCurrentObjectNumber(), 3u);
    EXPECT_EQ(list.GotoNext(), 0u);
    EXPECT_EQ(list.RemoveObject(1u), 1u);
    EXPECT_EQ(list.RemoveObject(1u), 0u);
    // Number 3 is present but holds &data[2]; both number and pointer must match.
    EXPECT_EQ(list.RemoveObject(3u, &data[0]), 0u);
    EXPECT_EQ(Numbers(list), (std::vector<u32>{3}));
    list.GotoFirst();
    EXPECT_EQ(list.RemoveCurrentObject(), 1u);
    EXPECT_EQ(list.GetCurrentObjectData(), nullptr);
    EXPECT_EQ(list.RemoveCurrentObject(), 0u);
    EXPECT_EQ(list.GotoFirst(), 0u);
}

TEST_F(SysList, RemovingTheCurrentOfTwoEqualNodesTakesTheFirst) {
    list.RemoveAllObjects();
    list.AddObject(5, &data[0]);
    list.AddObject(6, &data[1]);
    list.AddObject(5, &data[0]);
    list.GotoLast();
    // Removal matches by number and data, so the head 5 goes although the cursor is on the tail 5.
    EXPECT_EQ(list.RemoveCurrentObject(), 1u);
    // The cursor still stands on the tail, now behind the 6.
    EXPECT_EQ(list.GotoNext(), 0u);
    EXPECT_EQ(list.GotoPrevious(), 1u);
    EXPECT_EQ(list.GetCurrentObjectNumber(), 6u);
    EXPECT_EQ(list.GotoPrevious(), 0u);
    EXPECT_EQ(Numbers(list), (std::vector<u32>{6, 5}));
}

TEST_F(SysList, NodeWalksLeaveTheCursorAlone) {
    SYS_LIST empty;
    empty.Construct();
    EXPECT_EQ(empty.FirstNode(), nullptr);
    EXPECT_EQ(empty.LastNode(), nullptr);
    list.GotoNumber(2);
    // Two nested walks, forwards and backwards.
    std::vector<u32> pairs;
    for (SYS_LIST_NODE* a = list.FirstNode(); a; a = a->Next)
        for (SYS_LIST_NODE* b = list.LastNode(); b; b = b->Previous) pairs.push_back(a->Number * 10 + b->Number);
    EXPECT_EQ(pairs.size(), 16u);
    // The first pair is 1 * 10 + 4, the last 4 * 10 + 1.
    EXPECT_EQ(pairs.front(), 14u);
    EXPECT_EQ(pairs.back(), 41u);
    EXPECT_EQ(list.GetCurrentObjectNumber(), 2u);
}

TEST_F(SysList, ClearingNeverTouchesTheData) {
    list.GotoFirst();
    list.RemoveAllObjects();
    EXPECT_EQ(list.GetCurrentObjectData(), nullptr);
    EXPECT_EQ(list.GotoFirst(), 0u);
    list.AddObject(1, &data[0]);
    list.Destruct();
    EXPECT_EQ(list.GotoFirst(), 0u);
    EXPECT_EQ(data[0], 10);
    EXPECT_EQ(data[3], 40);
}

}  // namespace
