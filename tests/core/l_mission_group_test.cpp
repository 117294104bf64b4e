#include "core/l_mission.h"

#include <gtest/gtest.h>

#include <utility>

#include "framework/zephra-app.h"
#include "tests/support/group-world.h"

namespace {

using MissionGroups = GroupWorld;

TEST_F(MissionGroups, AGroupStandsInRanksAroundItsLeaderAllFedAlike) {
    const u16 g = L_MISSION::SetGroup(Militia, 0, 20, 20, 2, 3, 7);
    ASSERT_NE(g, L_UNIT_GROUP_NONE);
    const L_UNIT_GROUP* group = Group(g);
    EXPECT_EQ(+group->Count, 7);
    EXPECT_EQ(+group->UnitsPerRow, 3);
    EXPECT_EQ(+group->Direction, 2);
    EXPECT_EQ(+group->QueuedCommand, L_UNIT_GROUP_COMMAND_STOP);
    const L_UNIT* leader = Unit(group->Leader);
    EXPECT_EQ(std::make_pair(leader->x, leader->y), std::make_pair((u8)20, (u8)20));
    const u8 food = Unit(group->Members[0])->FoodCounter;
    EXPECT_GE(food, 104);
    EXPECT_LT(food, 254);
    for (u32 k = 0; k < 7; k++) {
        s32 x, y;
        group->GetFormationPlace(k, x, y);
        EXPECT_EQ(std::make_pair((s32)Unit(group->Members[k])->x, (s32)Unit(group->Members[k])->y), std::make_pair(x, y));
        EXPECT_EQ(+Unit(group->Members[k])->FoodCounter, food);
    }
    EXPECT_EQ(lpUNITGROUPPOOL->Used, 1u);
    EXPECT_EQ(lpUNITGROUPPOOL->CheckMembers(), 1u);
    L_MISSION::SetGroupFood(g);
    for (u32 k = 0; k < 7; k++) EXPECT_EQ(Unit(group->Members[k])->FoodCounter, 250);
}

TEST_F(MissionGroups, ARefusedGroupStillDrawsItsFood) {
    ZephraApp::Randomize(5);
    ZephraApp::RandomValue(150);
    const u32 next = ZephraApp::RandomValue(1000);
    ZephraApp::Randomize(5);
    EXPECT_EQ(L_MISSION::SetGroup(Worker, 0, 20, 20, 0, 3, 5), L_UNIT_GROUP_NONE);
    EXPECT_EQ(ZephraApp::RandomValue(1000), next);
    Add(Militia, 20, 20);
    EXPECT_EQ(L_MISSION::SetGroup(Militia, 0, 21, 20, 0, 3, 5), L_UNIT_GROUP_NONE);  // first place taken
    EXPECT_EQ(L_MISSION::SetGroup(Militia, 0, 300, 20, 0, 3, 5), L_UNIT_GROUP_NONE);  // off the map
    EXPECT_EQ(lpUNITPOOL->Used, 1u);
}

// Places off the map or taken are made good on free tiles nearby; a width of 0 is 1.
TEST_F(MissionGroups, TakenPlacesAreMadeGoodNearbyAndAWidthOf0Is1) {
    for (u8 y = 22; y < 30; y++) Block(5, y);
    const u16 g = L_MISSION::SetGroup(Militia, 0, 5, 20, 0, 0, 10);
    ASSERT_NE(g, L_UNIT_GROUP_NONE);
    EXPECT_EQ(+Group(g)->Count, 10);
    EXPECT_EQ(+Group(g)->UnitsPerRow, 1);
    EXPECT_EQ(lpUNITGROUPPOOL->CheckMembers(), 1u);
    // Down at the map's edge the file runs off the map.
    const u16 edge = L_MISSION::SetGroup(Axeman, 0, 30, 44, 0, 1, 8);
    ASSERT_NE(edge, L_UNIT_GROUP_NONE);
    EXPECT_EQ(+Group(edge)->Count, 8);
}

// With the group pool full a soldier the pool put into another squad leaves it for the
// new group; with no room for units at all the search for free tiles gives up.
TEST_F(MissionGroups, FullPoolsNeitherMixSquadsNorHangTheSearch) {
    const u16 other = Squad(Militia, 0, 2, 2, 3, 3, 0);
    for (u32 i = 0; lpUNITGROUPPOOL->Used < lpUNITGROUPPOOL->Capacity - 1; i++) Add(Bowman, (u8)(i % 40), (u8)(10 + i / 40));
    const u16 g = L_MISSION::SetGroup(Militia, 0, 20, 30, 0, 2, 4);
    ASSERT_NE(g, L_UNIT_GROUP_NONE);
    EXPECT_EQ(+Group(g)->Count, 4);
    EXPECT_EQ(+Group(other)->Count, 3);
    EXPECT_EQ(lpUNITGROUPPOOL->CheckMembers(), 1u);
    // No group left: the set-up does nothing.
    EXPECT_EQ(L_MISSION::SetGroup(Militia, 0, 30, 30, 0, 2, 4), L_UNIT_GROUP_NONE);
    EXPECT_EQ(+Group(other)->Count, 3);
    EXPECT_EQ(lpUNITGROUPPOOL->CheckMembers(), 1u);

    // One unit slot left: the first soldier only.
    u16 dead = Group(g)->Members[0];
    lpUNITPOOL->KillUnit(dead);
    dead = Group(g)->Members[0];
    lpUNITPOOL->KillUnit(dead);
    dead = Group(g)->Members[0];
    lpUNITPOOL->KillUnit(dead);
    dead = Group(g)->Members[0];
    lpUNITPOOL->KillUnit(dead);
    for (u32 i = 0; lpUNITPOOL->Used < lpUNITPOOL->Capacity - 1; i++) lpUNITPOOL->AddUnit(Animal, 0, (u8)(i % 47), (u8)(40 + i % 7));
    const u16 lone = L_MISSION::SetGroup(Militia, 0, 30, 30, 0, 2, 6);
    ASSERT_NE(lone, L_UNIT_GROUP_NONE);
    EXPECT_EQ(+Group(lone)->Count, 1);
}

}  // namespace
