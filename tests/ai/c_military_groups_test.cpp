// The military planner's work on the player's own groups and barracks, and its choice of
// an enemy and a destination, against small worlds on the meadow.
#include <gtest/gtest.h>

#include <set>
#include <iterator>
#include <utility>
#include <vector>

#include "ai/c_military.h"
#include "core/l_house.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_mission.h"
#include "core/l_statistic.h"
#include "core/l_unit.h"
#include "core/l_unit_group.h"
#include "core/l_unit_group_pool.h"
#include "core/l_unit_pool.h"
#include "tests/support/computer-world.h"

namespace {

constexpr u8 MILITIA = 14, BOWMAN = 17;

class MilitaryGroups : public ComputerWorld {
protected:
    C_MILITARY& Planner() { return *Computer->Military; }
    u16 Group(u8 type, u8 player, u16 x, u16 y, u8 perRow, u16 count) {
        const u16 g = L_MISSION::SetGroup(type, player, x, y, 4, perRow, count);
        EXPECT_NE(g, L_UNIT_GROUP_NONE);
        return g;
    }
    static L_UNIT_GROUP* G(u16 g) { return lpUNITGROUPPOOL->GetPtr(g); }
};

// A group is widened when it has fewer units per row than its class should and members
// enough for one more; not while it fights.
TEST_F(MilitaryGroups, RowsWidenToTheClassWidthWhenTheMembersAllow) {
    const u16 narrow = Group(MILITIA, AI, 40, 40, 2, 6);
    Group(MILITIA, AI, 60, 40, 1, 2);  // two cannot fill a row of three
    Group(MILITIA, AI, 40, 60, 3, 6);  // wide enough
    const u16 fighting = Group(MILITIA, AI, 60, 60, 2, 6);
    G(fighting)->Command = 8;
    Planner().WorkOnGroupActions();
    const auto lines = Queued(L_COMMAND_GROUP_ADD_LINE);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(+lines[0].P1, narrow);
}

// The first lone soldier of a class joins a group of his class that is not full yet; one
// lone group per class and turn.
TEST_F(MilitaryGroups, ALoneSoldierJoinsAGroupOfHisClassThatHasRoom) {
    const u16 lone = Group(MILITIA, AI, 40, 40, 1, 1);
    Group(BOWMAN, AI, 50, 40, 3, 6);
    const u16 militia = Group(MILITIA, AI, 60, 40, 3, 6);
    Group(MILITIA, AI, 40, 60, 1, 1);
    Planner().WorkOnGroupBinding();
    const auto binds = Queued(L_COMMAND_GROUP_BIND);
    ASSERT_EQ(binds.size(), 1u);
    EXPECT_EQ(+binds[0].P1, lone);
    EXPECT_EQ(+binds[0].P2, militia);
    // A full group takes nobody.
    lpCOMMANDPOOL->Clear();
    for (u8 c = 0; c < 4; c++) Computer->Character.TroopSize[c] = 1;
    Planner().WorkOnGroupBinding();
    EXPECT_TRUE(Queued(L_COMMAND_GROUP_BIND).empty());
}

// A soldier at the start position is sent for food at 39, not at 40, one per group.
TEST_F(MilitaryGroups, TheFirstHungrySoldierOfAGroupIsSentForFood) {
    const u16 g = Group(MILITIA, AI, 50, 50, 3, 3);
    for (u32 m = 0; m < 3; m++) lpUNITPOOL->GetPtr(G(g)->Members[m])->FoodCounter = 40;
    Planner().SearchHungryUnits();
    EXPECT_TRUE(Queued(L_COMMAND_GROUP_FOOD).empty());
    for (u32 m = 1; m < 3; m++) lpUNITPOOL->GetPtr(G(g)->Members[m])->FoodCounter = 39;
    Planner().SearchHungryUnits();
    const auto food = Queued(L_COMMAND_GROUP_FOOD);
    ASSERT_EQ(food.size(), 1u);
    EXPECT_EQ(+food[0].P1, G(g)->Members[1]);
}

// Food for a group far from the start position is long on its way: a soldier there is
// sent for it while his counter is still at 39 and his distance from the start.
TEST_F(MilitaryGroups, FarFromTheStartASoldierIsSentForFoodSooner) {
    struct Case {
        u16 X, Y;
        u32 Distance;
        u8 Food;
        bool Ordered;
    };
    const Case cases[] = {
        {8, 7, 60, 80, true},    {7, 8, 60, 99, true},   {9, 6, 60, 100, false},
        {79, 50, 20, 80, false}, {50, 79, 20, 59, true}, {21, 50, 20, 39, true},
    };
    std::vector<u16> soldiers;
    for (const Case& c : cases) {
        const u16 g = Group(MILITIA, AI, c.X, c.Y, 1, 1);
        ASSERT_NE(g, L_UNIT_GROUP_NONE);
        L_UNIT* u = lpUNITPOOL->GetPtr(G(g)->Members[0]);
        ASSERT_EQ(L_MAP_Distance(u->x, u->y, 50, 50), c.Distance);
        u->FoodCounter = c.Food;
        soldiers.push_back(G(g)->Members[0]);
    }
    Planner().SearchHungryUnits();
    std::set<u32> sent;
    for (const auto& food : Queued(L_COMMAND_GROUP_FOOD)) sent.insert(+food.P1);
    for (u32 i = 0; i < std::size(cases); i++)
        EXPECT_EQ(sent.count(soldiers[i]) == 1, cases[i].Ordered)
            << "at " << cases[i].Distance << " tiles with food " << +cases[i].Food;
}

// With only axes in store the barracks passes over the other classes to militia in one
// turn; a refused command leaves the rotation where the next turn tries that class again.
TEST_F(MilitaryGroups, TheBarracksTrainsTheFirstClassItCanArm) {
    Planner().CheckBarracksForUnitTraining();  // no barracks: nothing
    EXPECT_TRUE(Queued(L_COMMAND_TRAIN_UNIT).empty());
    const u16 b = World.PlaceHouse(L_HOUSE_TYPE_BARRACKS, AI, 30, 30);
    ASSERT_NE(b, L_HOUSE_NONE);
    L_HOUSE* barracks = lpHOUSEPOOL->GetPtr(b);
    barracks->Armament[20 - 16] = 1;
    barracks->Recruits = 2;
    Planner().CheckBarracksForUnitTraining();
    EXPECT_EQ(+Planner().RecruitsWaiting, 2);
    const auto train = Queued(L_COMMAND_TRAIN_UNIT);
    ASSERT_EQ(train.size(), 1u);
    EXPECT_EQ(+train[0].P1, b);
    EXPECT_EQ(+train[0].P2, MILITIA);
    EXPECT_EQ(+Planner().BarracksRotation, 0);
    FillQueue();
    Planner().CheckBarracksForUnitTraining();
    EXPECT_EQ(+Planner().BarracksRotation, 3);
}

// The nearest enemy by start position that still has houses or groups; allies and
// players with nothing left are passed over. The destination is the nearest of its
// groups and houses within range of the own start.
TEST_F(MilitaryGroups, TheNearestEnemyWithAnythingLeftAndItsNearestTarget) {
    GLOBAL_GAME_DATA.Player[0].StartX = 20;
    GLOBAL_GAME_DATA.Player[0].StartY = 50;
    EXPECT_EQ(+Planner().GetNearestEnemy(), 255);  // player 0 has nothing
    const u16 house = World.PlaceHouse(L_HOUSE_TYPE_STOREHOUSE, 0, 14, 44);
    ASSERT_NE(house, L_HOUSE_NONE);
    EXPECT_EQ(+Planner().GetNearestEnemy(), 0);
    GLOBAL_GAME_DATA.Player[AI].Alliance[0] = 1;
    EXPECT_EQ(+Planner().GetNearestEnemy(), 255);
    GLOBAL_GAME_DATA.Player[AI].Alliance[0] = 0;

    const u16 g = Group(MILITIA, 0, 40, 50, 3, 3);
    const L_UNIT* leader = lpUNITPOOL->GetPtr(G(g)->Leader);
    const L_HOUSE* h = lpHOUSEPOOL->GetPtr(house);
    u8 x = 0, y = 0;
    // Groups only: the group's leader.
    ASSERT_EQ(Planner().GetAttackDestination(0, x, y, 0, 1, 200), 1u);
    EXPECT_EQ(x, leader->x);
    EXPECT_EQ(y, leader->y);
    // Houses too: the group stays the nearer.
    ASSERT_EQ(Planner().GetAttackDestination(0, x, y, 1, 1, 200), 1u);
    EXPECT_EQ(x, leader->x);
    // Houses only: the storehouse.
    ASSERT_EQ(Planner().GetAttackDestination(0, x, y, 1, 0, 200), 1u);
    EXPECT_EQ(x, h->x);
    EXPECT_EQ(y, h->y);
    // Nothing within the range.
    EXPECT_EQ(Planner().GetAttackDestination(0, x, y, 1, 1, 5), 0u);
}

// Half of seven groups (the default share) are posted around the town, each at a point of
// its own; a position the mission gives for bowmen takes only bowmen.
TEST_F(MilitaryGroups, TownDefencePostsItsShareOfTheGroups) {
    GLOBAL_GAME_DATA.Player[0].StartX = 90;
    GLOBAL_GAME_DATA.Player[0].StartY = 50;
    for (u16 i = 0; i < 7; i++) Group(MILITIA, AI, (u16)(30 + 6 * i), 70, 3, 3);
    Planner().UpdateTroups();
    Planner().WorkOnTownDefense();
    const auto sent = Queued(L_COMMAND_GROUP_SEND);
    ASSERT_EQ(sent.size(), 3u);
    std::set<std::pair<u32, u32>> points;
    for (const auto& c : sent) {
        EXPECT_EQ(+c.P4, 2) << "facing the enemy in the east";
        points.insert({+c.P2, +c.P3});
    }
    EXPECT_EQ(points.size(), 3u);
    u32 defending = 0;
    for (const C_MILITARY_TROUP_STRUCT& t : Planner().Troops)
        defending += t.Group != C_MILITARY_FREE && t.State == C_MILITARY_TROOP_DEFENDING;
    EXPECT_EQ(defending, 3u);

    lpCOMMANDPOOL->Clear();
    Planner().UpdateTroups();  // the posted troops are idle again
    Planner().AddTownDefensePosition(45, 45, 6, 2, 14, 1);
    Planner().WorkOnTownDefense();
    EXPECT_TRUE(Queued(L_COMMAND_GROUP_SEND).empty()) << "no bowmen to post";
    const u16 bowmen = Group(BOWMAN, AI, 60, 30, 3, 3);
    Planner().UpdateTroups();
    Planner().WorkOnTownDefense();
    const auto posted = Queued(L_COMMAND_GROUP_SEND);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(+posted[0].P1, bowmen);
    EXPECT_EQ(+posted[0].P2, 45);
    EXPECT_EQ(+posted[0].P3, 45);
    EXPECT_EQ(+posted[0].P4, 6);
}

}  // namespace
