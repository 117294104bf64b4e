// The interface as a player uses it, from the pointer and the keys to the queue and the
// world.
#include <gtest/gtest.h>

#include "core/l_mappos.h"
#include "tests/support/ingame-world.h"

namespace {

class Play : public IngameWorld {
protected:
    // One logic tick of the running game, as a frame runs it.
    void Tick() {
        const u32 tick = GLOBAL_GAME_DATA.Tick;
        // A pass of WorkOnGame need not complete a tick, so the clock moves on one logic interval
        // at a time until the counter changes.
        while (GLOBAL_GAME_DATA.Tick == tick) {
            Runner.Os.Advance(OSTVALE_LOGIC_SYNC);
            ASSERT_EQ(GLOBAL_GAME_DATA.WorkOnGame(), 0u);
        }
    }
};

TEST_F(Play, ASoldierSentByARightClickWithAFacingDraggedEast) {
    MoveToUnit(Militia);
    Frame();
    Click();
    ASSERT_EQ(lpMULTIWINDOW->GetMode(), GMW_MODE_UNIT);
    MoveToCell(4, 4);
    Frame();
    ZephraOS::MousePressDown(1);
    Frame();
    // Five steps of 8 drag the pointer 40 pixels to the right, with a frame after each so that the
    // movement is seen while the button is held.
    for (s32 step = 1; step <= 5; step++) {
        MoveTo(ZephraOS::MouseX + 8, ZephraOS::MouseY);
        Frame();
    }
    ZephraOS::MousePressUp(1);
    Frame();
    const std::vector<L_COMMAND_POOL_COMMANDO> queued = Queued();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(+queued[0].Code, L_COMMAND_GROUP_SEND);
    EXPECT_EQ(+queued[0].P1, +lpUNITPOOL->GetPtr(Militia)->Soldier.Group);
    EXPECT_EQ(+queued[0].P2, 4u);
    EXPECT_EQ(+queued[0].P3, 4u);
    // The drag arrives as 2 in P4, while P2 and P3 keep the cell where the button went down.
    EXPECT_EQ(+queued[0].P4, 2u);
}

TEST_F(Play, KeyOneThenTwoClicksOnACellLayAndTakeAwayARoad) {
    Tap(ZEPKEY_0 + 1);
    ASSERT_EQ(lpMULTIWINDOW->GetMode(), GMW_MODE_BUILD);
    MoveToCell(3, 3);
    Frame();
    Click();
    ASSERT_EQ(Queued().size(), 1u);
    EXPECT_EQ(+Queued()[0].Code, L_COMMAND_ADD_MARKING);
    Tick();
    EXPECT_EQ(lpMAP->GetMapPos(3, 3)->GetMarking(0), L_MAPPOS_MARKING_ROAD);
    // The pointer has not moved: with the road now laid, the same click queues its removal. A
    // count of one again shows that the tick took the first command out.
    Click();
    ASSERT_EQ(Queued().size(), 1u);
    EXPECT_EQ(+Queued()[0].Code, L_COMMAND_REMOVE_MARKING);
    Tick();
    EXPECT_EQ(lpMAP->GetMapPos(3, 3)->GetMarking(0), L_MAPPOS_MARKING_NONE);
}

TEST_F(Play, FramesOfInputAloneLeaveTheWorldAsItWas) {
    const std::string before = WorldRunner::Checksum();
    // Two empty checksums would compare equal, so an empty one ends the test here.
    ASSERT_FALSE(before.empty());
    MoveToUnit(Bowman);
    Frame();
    Click();
    MoveToCell(10, 3);
    Frame();
    Tap(ZEPKEY_0 + 2);
    Tap(ZEPKEY_RIGHT);
    MoveTo(1020, 300);
    for (int i = 0; i < 5; i++) Frame();
    Draw();
    lpCOMMANDPOOL->Clear();
    EXPECT_EQ(WorldRunner::Checksum(), before);
}

}  // namespace
