/*
 * Checks that soldiers and their groups stay in step when a soldier leaves a house or dies. The
 * tests build units and squads with the GroupWorld helpers, call the unit pool and then read the
 * result from the group pool. A soldier added alone has a group of his own, so binding merges two
 * groups and a death can end one.
 */
#include <gtest/gtest.h>

#include "tests/support/group-world.h"

namespace {

constexpr u8 Enemy = 1;

using SoldierNotices = GroupWorld;

// A soldier who has stepped out of a house takes in a group of his class standing
// within 3 tiles.
TEST_F(SoldierNotices, ASoldierOutOfAHouseBindsAGroupWithinThreeTiles) {
    const struct {
        u8 Distance;
        u8 Type;
        u8 Command;
        bool Binds;
    } cases[] = {
        {3, Militia, L_UNIT_COMMAND_IDLE, true},      {4, Militia, L_UNIT_COMMAND_IDLE, false},
        {2, Bowman, L_UNIT_COMMAND_IDLE, false},      {2, Axeman, L_UNIT_COMMAND_WALK, true},
        {2, Militia, L_UNIT_COMMAND_DOOR, false},     {2, Militia, L_UNIT_COMMAND_WORK, false},
    };
    for (const auto& c : cases) {
        const u16 out = Add(Militia, 20, 20);
        // The squad stands 2 rows north as well, so the first row binds at offsets 3 and 2: the
        // larger offset counts, not the sum of 5.
        const u16 squad = Squad(c.Type, 0, (u8)(20 + c.Distance), 18, 1, 1, 0);
        const u16 near = Group(squad)->Members[0];
        Unit(near)->Command = c.Command;
        // Read before the search, because his own group has to be the one that survives and grows
        // to 2.
        const u16 g = GroupOf(out);
        EXPECT_EQ(lpUNITPOOL->SearchSoldierToBind(out), c.Binds ? 1u : 0u) << +c.Distance << " " << +c.Type;
        EXPECT_EQ(+Group(g)->Count, c.Binds ? 2 : 1) << +c.Distance << " " << +c.Type;
        EXPECT_EQ(lpUNITGROUPPOOL->IsGroup(squad), !c.Binds);
        Unit(near)->Command = L_UNIT_COMMAND_IDLE;
        for (u16 u : {out, near}) lpUNITPOOL->KillUnit(u);
        EXPECT_EQ(lpUNITGROUPPOOL->Used, 0u);
    }
    // His own comrade beside him is no group to take in.
    const u16 g = Squad(Militia, 0, 10, 10, 2, 2, 0);
    EXPECT_EQ(lpUNITPOOL->SearchSoldierToBind(Group(g)->Members[0]), 0u);
    EXPECT_EQ(+Group(g)->Count, 2);
    EXPECT_EQ(lpUNITGROUPPOOL->CheckMembers(), 1u);
}

// A soldier's death reaches his group, the soldiers and groups attacking him.
TEST_F(SoldierNotices, ADeadSoldierIsLetGoOfByEveryoneBoundToHim) {
    const u16 victim = Add(Militia, 20, 20, Enemy);
    const u16 g = Squad(Axeman, 0, 10, 30, 4, 2, 0);
    Group(g)->CommandAttack(20, 20);
    Group(g)->WorkOnGroup();
    ASSERT_EQ(+Group(g)->Command, L_UNIT_GROUP_COMMAND_ATTACK_UNIT);
    const u16 attacker = Add(Horseman, 21, 20);
    ASSERT_EQ(Unit(attacker)->AttackEnemy(victim), 1u);
    const u16 own = GroupOf(victim);
    // KillUnit overwrites its argument with L_UNIT_NONE, so it gets a copy.
    u16 dead = victim;
    lpUNITPOOL->KillUnit(dead);
    EXPECT_EQ(dead, L_UNIT_NONE);
    EXPECT_FALSE(lpUNITGROUPPOOL->IsGroup(own));
    EXPECT_EQ(+Unit(attacker)->Command, L_UNIT_COMMAND_IDLE);
    // The stop is only queued here; the group has not worked since the death.
    EXPECT_EQ(+Group(g)->QueuedCommand, L_UNIT_GROUP_COMMAND_STOP);
    EXPECT_EQ(+Tile(20, 20)->Unit, L_UNIT_NONE);
    EXPECT_EQ(lpUNITGROUPPOOL->CheckMembers(), 1u);
}

}  // namespace
