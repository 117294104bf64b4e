#include <gtest/gtest.h>

#include "core/l_house.h"
#include "core/l_mappos.h"
#include "core/l_unit.h"
#include "core/l_unit_group.h"
#include "ingame/g_map.h"
#include "tests/support/ingame-world.h"

namespace {

constexpr u16 REFUSED = 29;
constexpr u8 NONE = 0;

class Handler : public IngameWorld {
protected:
    GAME_HANDLER& H() { return *lpGAME_HANDLER; }
    // The pointer over a cell, and the map cursor under it.
    void Over(u8 x, u8 y) {
        MoveToCell(x, y);
        Frame();
    }
    u16 GroupOf(u16 unit) { return lpUNITPOOL->GetPtr(unit)->Soldier.Group; }
    // The soldier's panel shown, as a click on him opens it.
    void Choose(u16 unit) {
        MoveToUnit(unit);
        Frame();
        Click();
        ASSERT_EQ(lpMULTIWINDOW->GetMode(), GMW_MODE_UNIT);
        ASSERT_EQ(lpMULTIWINDOW->GetObject(), unit);
    }
    static u32 Count() { return lpCOMMANDPOOL->Count; }
    static const L_COMMAND_POOL_COMMANDO& Last() { return lpCOMMANDPOOL->Command[lpCOMMANDPOOL->Count - 1]; }
};

TEST_F(Handler, EveryToolOnFreeMarkedAndRefusedCells) {
    const struct {
        u8 tool, parameter, x, y, marked;
        u8 code, p3;  // 0: nothing queued, the refusal sound instead
        u8 modeAfter, toolAfter;
    } rows[] = {
        {L_MAPPOS_MARKING_ROAD, 0, 3, 3, NONE, 29, 1, GAME_HANDLER_MARKING, 1},
        {L_MAPPOS_MARKING_ROAD, 0, 3, 3, L_MAPPOS_MARKING_ROAD, 30, 1, GAME_HANDLER_MARKING, 1},
        {L_MAPPOS_MARKING_ROAD, 0, 6, 8, NONE, 0, 0, GAME_HANDLER_MARKING, 1},  // the storehouse
        {L_MAPPOS_MARKING_FIELD, 0, 3, 4, NONE, 29, 3, GAME_HANDLER_MARKING, 3},
        {L_MAPPOS_MARKING_FIELD, 0, 3, 4, L_MAPPOS_MARKING_FIELD, 30, 3, GAME_HANDLER_MARKING, 3},
        {L_MAPPOS_MARKING_VINEYARD, 0, 3, 5, NONE, 29, 4, GAME_HANDLER_MARKING, 4},
        // The eraser asks with parameter 0 and sends its own.
        {L_MAPPOS_MARKING_NONE, 7, 3, 6, L_MAPPOS_MARKING_ROAD, 30, 0, GAME_HANDLER_MARKING, 0},
        {L_MAPPOS_MARKING_NONE, 7, 3, 7, NONE, 0, 0, GAME_HANDLER_MARKING, 0},
        // A house placed: back to the road, as the build menu shows it.
        {L_MAPPOS_MARKING_HOUSE, IngameWorld::WOODCUTTER, 16, 3, NONE, 29, 2, GAME_HANDLER_MARKING, 1},
        {L_MAPPOS_MARKING_HOUSE, IngameWorld::WOODCUTTER, 6, 8, NONE, 0, 0, GAME_HANDLER_MARKING, 2},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "tool " << +r.tool << " at " << +r.x << "," << +r.y);
        lpCOMMANDPOOL->Clear();
        Display.Sounds.clear();
        lpMAP->GetMapPos(r.x, r.y)->SetMarking(0, r.marked);
        H().InitMarkingMode(r.tool, r.parameter);
        Over(r.x, r.y);
        Click();
        lpMAP->GetMapPos(r.x, r.y)->SetMarking(0, NONE);
        if (r.code) {
            ASSERT_EQ(Count(), 1u);
            EXPECT_EQ(+Last().Code, r.code);
            EXPECT_EQ(+Last().P1, r.x);
            EXPECT_EQ(+Last().P2, r.y);
            EXPECT_EQ(+Last().P3, r.p3);
            EXPECT_EQ(+Last().P4, r.parameter);
            EXPECT_TRUE(Display.Sounds.empty());
        } else {
            EXPECT_EQ(Count(), 0u);
            EXPECT_EQ(Display.Sounds, std::vector<u16>{REFUSED});
        }
        EXPECT_EQ(H().GetState().Mode, r.modeAfter);
        EXPECT_EQ(H().GetState().MarkingType, r.toolAfter);
    }
}

TEST_F(Handler, AHeldButtonPlacesOneMarkingAndARightClickEndsPlacing) {
    H().InitMarkingMode(L_MAPPOS_MARKING_ROAD, 0);
    Over(3, 3);
    ZephraOS::MousePressDown(0);
    for (int i = 0; i < 4; i++) Frame();
    MoveToCell(4, 3);
    Frame();
    ZephraOS::MousePressUp(0);
    Frame();
    EXPECT_EQ(Count(), 1u);
    lpMULTIWINDOW->SetNewMode(GMW_MODE_BUILD, 0);
    Click(1);
    EXPECT_EQ(H().GetState().Mode, GAME_HANDLER_SELECT);
    EXPECT_EQ(lpMULTIWINDOW->GetMode(), GMW_MODE_MAIN);
}

TEST_F(Handler, SelectingOpensTheOwnUnitsAndHousesPanels) {
    MoveToUnit(Serf);
    Frame();
    EXPECT_EQ(H().AccessMouseButtons(1, 0), 1u);
    EXPECT_EQ(lpMULTIWINDOW->GetMode(), GMW_MODE_UNIT);
    H().AccessMouseButtons(0, 0);
    Over(6, 8);
    EXPECT_EQ(H().AccessMouseButtons(1, 0), 1u);
    EXPECT_EQ(lpMULTIWINDOW->GetMode(), GMW_MODE_HOUSE);
    EXPECT_EQ(lpMULTIWINDOW->GetObject(), Store);
    H().AccessMouseButtons(0, 0);
    Over(ENEMY_X, ENEMY_Y);  // a foreign house
    EXPECT_EQ(H().AccessMouseButtons(1, 0), 0u);
    EXPECT_EQ(lpMULTIWINDOW->GetMode(), GMW_MODE_HOUSE);
    H().AccessMouseButtons(0, 0);
    Over(2, 2);  // nothing
    EXPECT_EQ(H().AccessMouseButtons(1, 0), 1u);
    EXPECT_EQ(Count(), 0u);
}

TEST_F(Handler, TheFacingFollowsThePointersMovementAlsoWhereItsPositionStandsAtTheEdge) {
    const s32 edge = SCREEN_WIDTH - 1;
    const s32 top = MAPDISPLAY_Y + 40 * 4 + 20;
    const struct {
        bool atEdge;  // the pointer held at the screen's right edge while the hand moves on
        std::vector<std::pair<s16, s16>> speeds;
        u8 direction;
    } rows[] = {
        {true, {{8, 0}, {8, 0}}, 2},               // pushed on east: two steps' worth
        {true, {{6, 6}, {6, 6}}, 3},               // east and down along the edge
        {true, {{5, 0}, {5, 0}}, 255},             // under a step
        {false, {{-13, -13}}, 7},                  // north-west, the pointer moving
        {false, {{-20, 0}, {0, 40}}, 5},           // west, then one step out: south-west
        {true, {{0, -30}, {30, 0}, {30, 0}}, 1},   // north, then from one step north on east as well
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "first speed " << r.speeds[0].first << "," << r.speeds[0].second);
        lpCOMMANDPOOL->Clear();
        Choose(Militia);
        MoveTo(edge, top);
        Frame();
        ZephraOS::MouseSpeedX = ZephraOS::MouseSpeedY = 0;
        ZephraOS::MousePressDown(1);
        Frame();
        ASSERT_TRUE(H().IsDragging());
        const u32 cell = (u32)lpMAPCURSOR->x;
        for (auto [dx, dy] : r.speeds) {
            ZephraOS::MouseSpeedX = dx;
            ZephraOS::MouseSpeedY = dy;
            if (!r.atEdge) ZephraOS::MouseX = (s16)(ZephraOS::MouseX + dx);
            ZephraOS::MouseY = (s16)(ZephraOS::MouseY + dy);
            Frame();
        }
        EXPECT_EQ(H().GetDragDirection(), r.direction);
        ZephraOS::MouseSpeedX = ZephraOS::MouseSpeedY = 0;
        ZephraOS::MousePressUp(1);
        Frame();
        ASSERT_EQ(Count(), 1u);
        EXPECT_EQ(+Last().Code, L_COMMAND_GROUP_SEND);
        EXPECT_EQ(+Last().P2, cell);  // where the drag began, however the view scrolled meanwhile
        EXPECT_EQ(+Last().P4, r.direction);
    }
}

TEST_F(Handler, ADraggedFacingBecomesTheDirectionOfTheSend) {
    const struct {
        std::vector<std::pair<s32, s32>> moves;
        u8 direction;
    } rows[] = {
        {{{30, 0}}, 2},           // east
        {{{5, 5}}, 255},          // under a step: no facing
        {{{13, -13}}, 1},         // north-east
        {{{-20, 0}, {0, 40}}, 5}, // west, then the sums start one step out: south-west
    };
    for (const auto& r : rows) {
        lpCOMMANDPOOL->Clear();
        Display.Speech.clear();
        Choose(Militia);
        Over(4, 4);
        ZephraOS::MousePressDown(1);
        Frame();
        ASSERT_TRUE(H().IsDragging());
        s32 x = ZephraOS::MouseX, y = ZephraOS::MouseY;
        for (auto [dx, dy] : r.moves) {
            MoveTo(x += dx, y += dy);
            Frame();
        }
        ZephraOS::MousePressUp(1);
        Frame();
        EXPECT_FALSE(H().IsDragging());
        ASSERT_EQ(Count(), 1u) << +r.direction;
        EXPECT_EQ(+Last().Code, L_COMMAND_GROUP_SEND);
        EXPECT_EQ(+Last().P1, GroupOf(Militia));
        EXPECT_EQ(+Last().P2, 4u);  // the cell where the drag began
        EXPECT_EQ(+Last().P3, 4u);
        EXPECT_EQ(+Last().P4, r.direction);
        EXPECT_EQ(Display.Speech.back(), (std::pair<u8, u8>{IngameWorld::MILITIA, 1}));
        EXPECT_EQ(lpMULTIWINDOW->GetMode(), GMW_MODE_UNIT);
        EXPECT_EQ(H().GetState().Mode, GAME_HANDLER_SELECT);
    }
}

TEST_F(Handler, AttackAndLinkTargets) {
    const u16 second = L_MISSION::SetGroup(IngameWorld::MILITIA, 0, 8, 17, 2, 3, 3);
    ASSERT_NE(second, 0xFFFF);
    const u16 otherMilitia = lpUNITGROUPPOOL->GetPtr(second)->Leader;
    const u16 sameGroup = lpUNITGROUPPOOL->GetPtr(GroupOf(Militia))->Members[1];
    // The new group's pictures, where clicks find them.
    lpXSERVICES->SetMapDisplayRedraw();
    Draw();
    struct ROW {
        u16 panelCommand;  // 147 attack, 153 link
        u16 target;        // a unit, or 0xFFFF for the cell
        u8 x, y;
        u8 code;
    };
    const ROW rows[] = {
        {147, 0xFFFF, ENEMY_X, ENEMY_Y, L_COMMAND_GROUP_ATTACK},  // the foreign house
        {147, 0xFFFF, 6, 8, 0},                        // the own storehouse
        {147, Foe, 0, 0, L_COMMAND_GROUP_ATTACK},
        {153, Bowman, 0, 0, 0},                        // another class
        {153, sameGroup, 0, 0, 0},                     // the same group
        {153, otherMilitia, 0, 0, L_COMMAND_GROUP_BIND},
    };
    for (const ROW& r : rows) {
        // A refused target leaves the handler waiting for another: start from select.
        H().ResetMode();
        lpMULTIWINDOW->SetNewMode(GMW_MODE_MAIN, 0);
        lpCOMMANDPOOL->Clear();
        Display.Sounds.clear();
        Choose(Militia);
        lpMULTIWINDOW->AccessCommand(r.panelCommand, GUI_EVENT_LEFT_CLICK, 0);
        u8 x = r.x, y = r.y;
        if (r.target != 0xFFFF) {
            x = lpUNITPOOL->GetPtr(r.target)->x;
            y = lpUNITPOOL->GetPtr(r.target)->y;
            MoveToUnit(r.target);
            Frame();
        } else {
            Over(x, y);
        }
        Click();
        SCOPED_TRACE(testing::Message() << r.panelCommand << " at " << +x << "," << +y);
        if (!r.code) {
            EXPECT_EQ(Count(), 0u);
            EXPECT_EQ(Display.Sounds, std::vector<u16>{REFUSED});
            EXPECT_NE(H().GetState().Mode, GAME_HANDLER_SELECT);
            continue;
        }
        ASSERT_EQ(Count(), 1u);
        EXPECT_EQ(+Last().Code, r.code);
        EXPECT_EQ(+Last().P1, GroupOf(Militia));
        if (r.code == L_COMMAND_GROUP_BIND) {
            EXPECT_EQ(+Last().P2, second);
        } else {
            EXPECT_EQ(+Last().P2, x);
        }
        EXPECT_EQ(H().GetState().Mode, GAME_HANDLER_SELECT);
        EXPECT_EQ(lpMULTIWINDOW->GetMode(), GMW_MODE_UNIT);
    }
}

TEST_F(Handler, AUnitThatIsNoLongerAnOwnSoldierGivesNoOrder) {
    // Attack mode for a soldier whose record then went to another player.
    Choose(Militia);
    lpMULTIWINDOW->AccessCommand(147, GUI_EVENT_LEFT_CLICK, 0);
    lpUNITPOOL->GetPtr(Militia)->Owner = 1;
    Over(ENEMY_X, ENEMY_Y);
    Click();
    EXPECT_EQ(Count(), 0u);
    EXPECT_EQ(H().GetState().Mode, GAME_HANDLER_SELECT);
    lpUNITPOOL->GetPtr(Militia)->Owner = 0;
    // A facing drag whose soldier died meanwhile.
    Choose(Bowman);
    Over(4, 4);
    ZephraOS::MousePressDown(1);
    Frame();
    ASSERT_TRUE(H().IsDragging());
    lpUNITPOOL->GetPtr(Bowman)->Type = L_UNIT_FREE;
    ZephraOS::MousePressUp(1);
    Frame();
    EXPECT_FALSE(H().IsDragging());
    EXPECT_EQ(Count(), 0u);
}

TEST_F(Handler, ADirectSendNeedsAGroupALeaderAndACellOnTheMap) {
    // No unit panel: nothing.
    EXPECT_EQ(H().CheckForDirectSend(4, 4, 1), 1u);
    EXPECT_EQ(Count(), 0u);
    Choose(Militia);
    const u16 group = GroupOf(Militia);
    // The minimap's right and bottom edge pixels lie past the map.
    Display.Sounds.clear();
    H().CheckForDirectSend(SIZE, 5, 1);
    H().CheckForDirectSend(5, SIZE, 1);
    EXPECT_EQ(Count(), 0u);
    EXPECT_EQ(Display.Sounds, (std::vector<u16>{REFUSED, REFUSED}));
    H().CheckForDirectSend(4, 4, 1);
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(+Last().Code, L_COMMAND_GROUP_SEND);
    EXPECT_EQ(+Last().P4, 255u);
    // Without a leader the first member speaks; without any member nothing is sent.
    L_UNIT_GROUP* g = lpUNITGROUPPOOL->GetPtr(group);
    const L_UNIT_GROUP kept = *g;
    g->Leader = 0xFFFF;
    g->Members[0] = 0xFFFF;
    Display.Speech.clear();
    H().CheckForDirectSend(4, 5, 1);
    EXPECT_EQ(Count(), 2u);
    EXPECT_EQ(Display.Speech.size(), 1u);
    for (u16& m : g->Members) m = 0xFFFF;
    H().CheckForDirectSend(4, 6, 1);
    EXPECT_EQ(Count(), 2u);
    *g = kept;
}

}  // namespace
