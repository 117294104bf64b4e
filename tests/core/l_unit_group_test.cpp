#include "core/l_unit_group.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "core/l_mapcheck.h"
#include "core/l_order_pool.h"
#include "core/l_unit_group_pool.h"
#include "tests/support/computer-recorder.h"
#include "tests/support/display-recorder.h"
#include "tests/support/group-world.h"


namespace {

constexpr u8 Enemy = 1;

// The direction of a step (dx, dy) of one tile.
u8 DirectionOf(s32 dx, s32 dy) {
    static const s32 DX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static const s32 DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    for (u8 d = 0; d < 8; d++)
        if (DX[d] == dx && DY[d] == dy) return d;
    return 255;
}

using SoldierGroup = GroupWorld;

// Ranks run across the facing direction, each rank one step behind the one before,
// and the leader stands on the anchor in the middle of the first rank.
TEST_F(SoldierGroup, TheFormationStandsInRanksBehindItsLeader) {
    for (u8 d = 0; d < 8; d++) {
        const s32* m = L_UNIT_GROUP_DIRECTION_MATRIX[d];
        EXPECT_EQ(DirectionOf(m[0], m[1]), (d + 2) % 8) << "row of direction " << +d;
        EXPECT_EQ(DirectionOf(m[2], m[3]), (d + 4) % 8) << "rank of direction " << +d;
    }
    const struct {
        u16 Width;
        std::vector<std::pair<s32, s32>> Places;  // facing north from the anchor (20, 20)
    } cases[] = {
        {1, {{20, 20}, {20, 21}, {20, 22}, {20, 23}, {20, 24}, {20, 25}, {20, 26}}},
        {3, {{19, 20}, {20, 20}, {21, 20}, {19, 21}, {20, 21}, {21, 21}, {19, 22}}},
        // Two to one side of the leader, one to the other.
        {4, {{18, 20}, {19, 20}, {20, 20}, {21, 20}, {18, 21}, {19, 21}, {20, 21}}},
    };
    for (const auto& c : cases) {
        const u16 g = Squad(Militia, 0, 2, 2 + c.Width, 7, c.Width, 0);
        L_UNIT_GROUP* group = Group(g);
        group->AnchorX = 20;
        group->AnchorY = 20;
        for (u32 k = 0; k < 7; k++) {
            s32 x, y;
            group->GetFormationPlace(k, x, y);
            EXPECT_EQ(std::make_pair(x, y), c.Places[k]) << "width " << c.Width << " member " << k;
        }
        EXPECT_EQ(+group->Leader, +group->Members[c.Width / 2]);
    }
    // A squad of 7 three wide facing east forms up in ranks of 3, 3 and 1.
    const u16 g = Squad(Militia, 0, 30, 30, 7, 3, 2);
    ASSERT_LE(RunUntilFormed(g), 400u);
    L_UNIT_GROUP* group = Group(g);
    const L_UNIT* leader = Unit(group->Leader);
    EXPECT_EQ(+group->Leader, +group->Members[1]);
    EXPECT_EQ(std::make_pair(leader->x, leader->y), std::make_pair(group->AnchorX, group->AnchorY));
    for (u32 k = 0; k < 7; k++) {
        s32 x, y;
        group->GetFormationPlace(k, x, y);
        EXPECT_EQ(std::make_pair((s32)Unit(group->Members[k])->x, (s32)Unit(group->Members[k])->y), std::make_pair(x, y));
        EXPECT_EQ(+Unit(group->Members[k])->Direction, 2);
    }
}

TEST_F(SoldierGroup, MembersJoinUpTo80AndLeaveCompact) {
    const u16 g = Squad(Militia, 0, 2, 2, 80, 10, 0);
    L_UNIT_GROUP* group = Group(g);
    const u16 spare = Add(Militia, 2, 20);
    EXPECT_EQ(group->AddUnit(spare), 0u);
    const u16 tenth = group->Members[10];
    EXPECT_EQ(group->RemoveUnit(group->Members[9]), 1u);
    EXPECT_EQ(+group->Count, 79);
    EXPECT_EQ(+group->Members[9], tenth);
    EXPECT_EQ(+group->Members[79], L_UNIT_NONE);
    EXPECT_EQ(group->RemoveUnit(spare), 0u);
}

// The width is cut to the count before the leader is chosen: a group left below its
// width keeps no departed leader.
TEST_F(SoldierGroup, ALeaderIsChosenAfterTheWidthIsCut) {
    const u16 g = Squad(Militia, 0, 2, 2, 10, 10, 0);
    L_UNIT_GROUP* group = Group(g);
    EXPECT_EQ(+group->Leader, +group->Members[5]);
    for (u32 k = 0; k < 7; k++) group->RemoveUnit(group->Members[group->Count - 1]);
    group->CalculateNewGroupLeader();
    EXPECT_EQ(+group->UnitsPerRow, 3);
    EXPECT_EQ(+group->Leader, +group->Members[1]);
    EXPECT_EQ(lpUNITGROUPPOOL->CheckMembers(), 0u);  // the removed ones still name the group
    group->UnitsPerRow = 0;
    group->CheckForValidLineAmount();
    EXPECT_EQ(+group->UnitsPerRow, 1);
}

TEST_F(SoldierGroup, TurningTakesTheShorterWayOneStepAtATime) {
    const u16 g = Squad(Militia, 0, 20, 20, 1, 1, 0);
    L_UNIT_GROUP* group = Group(g);
    ASSERT_LE(RunUntilFormed(g), 400u);
    const struct {
        u8 From, To;
        std::vector<u8> Steps;
    } cases[] = {{0, 4, {1, 2, 3, 4}}, {4, 0, {3, 2, 1, 0}}, {0, 7, {7}}, {7, 0, {0}}};
    for (const auto& c : cases) {
        group->Direction = c.From;
        Unit(group->Leader)->Direction = c.From;
        group->RotateToDirection(c.To);
        std::vector<u8> steps;
        for (u32 i = 0; i < 8 && group->TurnTo != L_UNIT_GROUP_NO_DIRECTION; i++) {
            if (!group->WorkOnRotation()) continue;
            steps.push_back(group->Direction);
            Unit(group->Leader)->Direction = group->Direction;  // it stands formed again
        }
        EXPECT_EQ(steps, c.Steps) << +c.From << " to " << +c.To;
    }
}

// What an attack command makes of the tile it names.
TEST_F(SoldierGroup, AnAttackTakesOnlyEnemyHousesAndUnits) {
    GLOBAL_GAME_DATA.Player[0].Alliance[2] = 1;
    const u16 own = AddHouse(WorkshopType, 8, 8, 0);
    const u16 allied = AddHouse(WorkshopType, 16, 8, 2);
    const u16 enemyHouse = AddHouse(WorkshopType, 24, 8, Enemy);
    const u16 enemy = Add(Militia, 30, 30, Enemy);
    const struct {
        const char* Name;
        u8 X, Y;
        u8 Command;
    } cases[] = {
        {"own house", House(own)->x, House(own)->y, L_UNIT_GROUP_COMMAND_IDLE},
        {"allied house", House(allied)->x, House(allied)->y, L_UNIT_GROUP_COMMAND_IDLE},
        {"enemy house", House(enemyHouse)->x, House(enemyHouse)->y, L_UNIT_GROUP_COMMAND_ATTACK_HOUSE},
        {"enemy unit", 30, 30, L_UNIT_GROUP_COMMAND_ATTACK_UNIT},
        {"empty tile", 35, 20, L_UNIT_GROUP_COMMAND_SEND},
        {"off the map", 200, 20, L_UNIT_GROUP_COMMAND_IDLE},
    };
    for (const auto& c : cases) {
        const u16 g = Squad(Militia, 0, 10, 40, 3, 3, 0);
        L_UNIT_GROUP* group = Group(g);
        group->CommandAttack(c.X, c.Y);
        group->WorkOnGroup();
        EXPECT_EQ(+group->Command, c.Command) << c.Name;
        EXPECT_EQ(+group->QueuedCommand, L_UNIT_GROUP_COMMAND_IDLE) << c.Name;
        if (c.Command == L_UNIT_GROUP_COMMAND_ATTACK_UNIT) {
            EXPECT_EQ(+group->Target, enemy);
        } else if (c.Command == L_UNIT_GROUP_COMMAND_ATTACK_HOUSE) {
            EXPECT_EQ(+group->Target, enemyHouse);
        } else if (c.Command == L_UNIT_GROUP_COMMAND_SEND) {
            // An empty tile is marched to, keeping the direction.
            EXPECT_EQ(+group->Send.Direction, 0);
        }
        // The squad goes before the next case.
        const std::vector<u16> members(group->Members, group->Members + group->Count);
        for (u16 u : members) lpUNITPOOL->KillUnit(u);
        EXPECT_FALSE(lpUNITGROUPPOOL->IsGroup(g));
    }
}

TEST_F(SoldierGroup, ASentGroupArrivesFacingTheGivenWayOrStaysWhenNoWayLeads) {
    const u16 g = Squad(Militia, 0, 5, 5, 6, 3, 0);
    ASSERT_LE(RunUntilFormed(g), 400u);
    L_UNIT_GROUP* group = Group(g);
    group->CommandSendTo(30, 30, 2);
    Run(1);
    EXPECT_EQ(+group->Command, L_UNIT_GROUP_COMMAND_SEND);
    ASSERT_LE(RunUntilFormed(g, 1000), 1000u);
    const L_UNIT* leader = Unit(group->Leader);
    EXPECT_EQ(std::make_pair(leader->x, leader->y), std::make_pair((u8)30, (u8)30));
    EXPECT_EQ(+group->Direction, 2);
    EXPECT_EQ(+leader->Direction, 2);
    // Members formed at their places finish their walks.
    Run(2);
    EXPECT_EQ(+lpWAYLISTPOOL->Used, 0u);
    // A ring of water around (40, 40): no way leads there.
    for (s32 y = 37; y <= 43; y++)
        for (s32 x = 37; x <= 43; x++)
            if (std::abs(x - 40) == 3 || std::abs(y - 40) == 3) Block((u8)x, (u8)y);
    // A direction past 7 keeps the group's own on arrival.
    group->CommandSendTo(35, 30, 200);
    EXPECT_EQ(+group->Param[2], 255u);
    group->CommandSendTo(40, 40, 4);
    Run(1);
    EXPECT_EQ(+group->Command, L_UNIT_GROUP_COMMAND_IDLE);
    EXPECT_EQ(std::make_pair(group->AnchorX, group->AnchorY), std::make_pair((u8)30, (u8)30));
    EXPECT_EQ(+lpWAYLISTPOOL->Used, 0u);
}

// A melee group of three ranks sends rank 0 at once and each further rank three of the
// group's turns later, then stops; a group that is not melee does not storm.
TEST_F(SoldierGroup, AStormSendsOneRankEveryThirdTurnThenStops) {
    const u16 g = Squad(Militia, 0, 10, 30, 9, 3, 0);
    ASSERT_LE(RunUntilFormed(g), 400u);
    L_UNIT_GROUP* group = Group(g);
    group->CommandBerserk();
    std::vector<u32> started(9, 0);
    for (u32 turn = 0; turn <= 12; turn++) {
        Run(1);
        for (u32 k = 0; k < 9; k++)
            if (!started[k] && Unit(group->Members[k])->Command == L_UNIT_COMMAND_STORM) started[k] = turn + 1;
        if (turn < 12) {
            EXPECT_EQ(+group->Command, L_UNIT_GROUP_COMMAND_STORM) << "turn " << turn;
        }
    }
    for (u32 k = 0; k < 9; k++) EXPECT_EQ(started[k], 1 + 3 * (k / 3)) << "member " << k;
    EXPECT_EQ(+group->Command, L_UNIT_GROUP_COMMAND_IDLE);
    EXPECT_LE(1u, DisplayRecord.DeathSounds);  // the leader's storm speech

    // A width of 0 sends rank 0 all the same.
    const u16 z = Squad(Militia, 0, 30, 40, 2, 1, 0);
    Group(z)->UnitsPerRow = 0;
    Group(z)->Storm.Rank = 0;
    Group(z)->StartBerserking();
    EXPECT_EQ(+Unit(Group(z)->Members[0])->Command, L_UNIT_COMMAND_STORM);
    Group(z)->UnitsPerRow = 1;

    const u16 p = Squad(Lanceman, 0, 10, 10, 4, 2, 0);
    ASSERT_LE(RunUntilFormed(p), 400u);
    Group(p)->CommandBerserk();
    Group(p)->WorkOnGroup();
    EXPECT_EQ(+Group(p)->Command, L_UNIT_GROUP_COMMAND_IDLE);
    for (u32 k = 0; k < 4; k++) EXPECT_NE(+Unit(Group(p)->Members[k])->Command, L_UNIT_COMMAND_STORM);
}

// Archers spread their first shots over the targets in reach before doubling up, and
// shoot at nothing nearer than 3 or farther than 11 tiles.
TEST_F(SoldierGroup, AVolleyTakesTheTargetsInReachOneByOne) {
    const u16 g = Squad(Bowman, 0, 10, 19, 3, 1, 2);
    L_UNIT_GROUP* group = Group(g);
    // A column of three archers facing east; the enemies 2, 5, 8 and 12 tiles east of it.
    for (u32 k = 0; k < 3; k++) {
        L_UNIT* u = Unit(group->Members[k]);
        Tile(u->x, u->y)->Unit = L_UNIT_NONE;
        u->x = 10, u->y = (u8)(19 + k), u->Direction = 2;
        Tile(u->x, u->y)->Unit = group->Members[k];
    }
    group->CalculateNewGroupLeader();
    u16 enemy[4];
    const u8 at[4] = {12, 15, 18, 22};
    for (u32 e = 0; e < 4; e++) enemy[e] = Add(Militia, at[e], 20, Enemy);
    EXPECT_EQ(group->SearchForEnemies(), 1u);
    const u16 expected[3] = {enemy[1], enemy[2], enemy[1]};
    for (u32 k = 0; k < 3; k++) {
        const L_UNIT* u = Unit(group->Members[k]);
        EXPECT_EQ(+u->Command, L_UNIT_COMMAND_ATTACK_UNIT) << k;
        EXPECT_EQ(+u->Attack.Target, expected[k]) << k;
        EXPECT_EQ(+u->TurnTarget, 2) << k;
        EXPECT_LT(+u->Attack.Delay, 20) << k;
    }
    EXPECT_EQ(lpMISSILEPOOL->Used, 0u);  // the shots come later, from the archers themselves
    // Only what is out of reach is left: nothing to shoot at.
    for (u16 e : {enemy[1], enemy[2]}) {
        u16 n = e;
        lpUNITPOOL->KillUnit(n);
    }
    for (u32 k = 0; k < 3; k++) Unit(group->Members[k])->ResetToNothing();
    EXPECT_EQ(group->SearchForEnemies(), 0u);
}

// In battle the members free to move go for the enemies their comrades fight; one who
// finds no way gives the way list back.
TEST_F(SoldierGroup, InBattleMembersGoForTheFoughtEnemiesOrGiveTheirListBack) {
    const u16 g = Squad(Militia, 0, 10, 12, 6, 6, 0);
    const u16 fighter = Group(g)->Members[0];
    const u16 enemy = Add(Militia, 20, 5, Enemy);
    // The enemy stands in a pocket that only the fighter's tile opens.
    Tile(10, 12)->Unit = L_UNIT_NONE;
    Unit(fighter)->x = 20, Unit(fighter)->y = 6;
    Tile(20, 6)->Unit = fighter;
    for (u8 d = 0; d < 8; d++) {
        static const s32 DX[8] = {0, 1, 1, 1, 0, -1, -1, -1}, DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
        if (d != 4) Block((u8)(20 + DX[d]), (u8)(5 + DY[d]));
    }
    ASSERT_EQ(Unit(fighter)->AttackEnemy(enemy), 1u);
    EXPECT_EQ(+Group(g)->Command, L_UNIT_GROUP_COMMAND_BATTLE);
    EXPECT_EQ(Group(g)->WorkOnBattleMode(), 1u);
    EXPECT_EQ(lpWAYLISTPOOL->Used, 0u);
    for (u32 k = 1; k < 3; k++) EXPECT_EQ(+Unit(Group(g)->Members[k])->Command, L_UNIT_COMMAND_IDLE) << k;
    // With the pocket open on the far side two of six (a third) walk round to the enemy.
    Tile(21, 5)->BuildFlags = Tile(21, 6)->BuildFlags = Open;
    EXPECT_EQ(Group(g)->WorkOnBattleMode(), 1u);
    u32 walking = 0;
    for (u32 k = 0; k < 6; k++) walking += Unit(Group(g)->Members[k])->Command == L_UNIT_COMMAND_WALK;
    EXPECT_EQ(walking, 2u);
    EXPECT_EQ(lpWAYLISTPOOL->Used, 2u);
    // Nobody fights any more: the battle is over.
    Unit(fighter)->ResetToNothing();
    EXPECT_EQ(Group(g)->WorkOnBattleMode(), 0u);
}

TEST_F(SoldierGroup, HalvingSplitsTheLaterHalfOrTheFirstOtherType) {
    const u16 g = Squad(Militia, 0, 2, 2, 5, 5, 0);
    ASSERT_EQ(Group(g)->HalveGroup(), 1u);
    EXPECT_EQ(+Group(g)->Count, 2);
    EXPECT_EQ(+lpUNITGROUPPOOL->GroupCount[0], 2);
    EXPECT_EQ(lpUNITGROUPPOOL->CheckMembers(), 1u);

    // Militia, axemen and horsemen... of one class: militia and axemen mixed.
    const u16 m = Squad({Militia, Militia, Axeman, Militia, Axeman}, 0, 2, 10, 5, 1, 0);
    ASSERT_EQ(Unit(Group(m)->Leader)->Type, Militia);
    ASSERT_EQ(Group(m)->HalveGroup(), 1u);
    EXPECT_EQ(+Group(m)->Count, 3);
    for (u32 k = 0; k < 3; k++) EXPECT_EQ(Unit(Group(m)->Members[k])->Type, Militia);
    EXPECT_EQ(lpUNITGROUPPOOL->CheckMembers(), 1u);

    EXPECT_EQ(Group(Squad(Militia, 0, 20, 45, 1, 1, 0))->HalveGroup(), 0u);  // a group of one
    // With the pool full nothing moves.
    const u16 full = Squad(Militia, 0, 2, 20, 4, 2, 0);
    for (u8 i = 0; lpUNITGROUPPOOL->Used < lpUNITGROUPPOOL->Capacity; i++) Add(Militia, (u8)(i % 40), (u8)(30 + i / 40));
    EXPECT_EQ(Group(full)->HalveGroup(), 0u);
    EXPECT_EQ(+Group(full)->Count, 4);
    EXPECT_EQ(lpUNITGROUPPOOL->CheckMembers(), 1u);
}

TEST_F(SoldierGroup, BindingFillsTheGroupTo80AndFreesAnEmptiedOne) {
    GLOBAL_GAME_DATA.Player[Enemy].Computer = 1;
    int dummy;
    GLOBAL_GAME_LIVE.ComputerPlayer[Enemy] = reinterpret_cast<C_CENTRAL*>(&dummy);
    const u16 a = Squad(Militia, 0, 0, 0, 50, 5, 0);
    const u16 b = Squad(Militia, 0, 0, 5, 50, 5, 0);
    ASSERT_EQ(Group(a)->CommandBind(b), 1u);
    EXPECT_EQ(+Group(a)->Count, 80);
    EXPECT_EQ(+Group(b)->Count, 20);
    EXPECT_EQ(lpUNITGROUPPOOL->CheckMembers(), 1u);
    // Itself, a free slot, another class or owner: refused, nothing changes.
    const u16 archers = Squad(Bowman, 0, 0, 20, 3, 1, 0);
    const u16 enemies = Squad(Militia, Enemy, 0, 25, 3, 1, 0);
    EXPECT_EQ(Group(b)->Bind(b), 0u);
    EXPECT_EQ(Group(b)->Bind(99), 0u);
    EXPECT_EQ(Group(b)->Bind(archers), 0u);
    EXPECT_EQ(Group(b)->Bind(enemies), 0u);
    EXPECT_EQ(+Group(b)->Count, 20);
    // A group taken in whole is freed, and the computer players forget its attacks.
    const u16 c = Squad(Militia, 0, 0, 30, 10, 5, 0);
    ASSERT_EQ(Group(b)->Bind(c), 1u);
    EXPECT_EQ(+Group(b)->Count, 30);
    EXPECT_FALSE(lpUNITGROUPPOOL->IsGroup(c));
    EXPECT_EQ(ComputerCalls.LastLostGroup, c);
    EXPECT_EQ(lpUNITGROUPPOOL->CheckMembers(), 1u);
    GLOBAL_GAME_LIVE.ComputerPlayer[Enemy] = nullptr;
}

TEST_F(SoldierGroup, TheLastMemberToDieTakesTheGroupAndItsAlertsWithIt) {
    const u16 g = Squad(Militia, 0, 5, 5, 3, 3, 0);
    GLOBAL_GAME_DATA.Player[Enemy].Computer = 1;
    int dummy;
    GLOBAL_GAME_LIVE.ComputerPlayer[Enemy] = reinterpret_cast<C_CENTRAL*>(&dummy);
    u16 first = Group(g)->Members[0], leader = Group(g)->Leader;
    lpUNITPOOL->KillUnit(leader);
    EXPECT_EQ(+Group(g)->Count, 2);
    EXPECT_EQ(lpUNITGROUPPOOL->CheckMembers(), 1u);
    lpUNITPOOL->KillUnit(first);
    u16 last = Group(g)->Members[0];
    lpUNITPOOL->KillUnit(last);
    EXPECT_FALSE(lpUNITGROUPPOOL->IsGroup(g));
    EXPECT_EQ(ComputerCalls.LostIrrations, 1u);
    EXPECT_EQ(+lpUNITGROUPPOOL->GroupCount[0], 0);
    GLOBAL_GAME_LIVE.ComputerPlayer[Enemy] = nullptr;
}

TEST_F(SoldierGroup, FoodIsOrderedForMembersAtOrBelow200) {
    const u16 g = Squad(Militia, 0, 5, 5, 3, 3, 0);
    Unit(Group(g)->Members[0])->FoodCounter = 200;
    Unit(Group(g)->Members[1])->FoodCounter = 201;
    Unit(Group(g)->Members[2])->FoodCounter = 20;
    Unit(Group(g)->Members[2])->Soldier.FoodOrdered = 1;
    Group(g)->StartFoodOrdering();
    ASSERT_EQ(lpORDERPOOL->Used, 1u);
    const L_ORDER order = *lpORDERPOOL->GetPtr(0);
    EXPECT_EQ(order.Kind, L_ORDER_KIND_FOOD);
    EXPECT_EQ(+order.Target, Group(g)->Members[0]);
    EXPECT_EQ(+Unit(Group(g)->Members[0])->Soldier.FoodOrdered, 1u);
    EXPECT_EQ(+Unit(Group(g)->Members[1])->Soldier.FoodOrdered, 0u);
}

// Melee soldiers sent against a house take its attack places one each and strike from there.
TEST_F(SoldierGroup, MeleeSoldiersAttackAHouseFromItsPlaces) {
    const u16 house = AddHouse(WorkshopType, 24, 20, Enemy);
    bCoord places[20];
    const u16 n = House(house)->GetPositionsForHouseAttack(places, 20);
    ASSERT_GE(n, 4u);
    for (u32 i = 0; i < n; i++) {
        EXPECT_FALSE(Tile(places[i].x, places[i].y)->IsBuilding());
        EXPECT_LE(std::abs(places[i].x - 24), 3);
    }
    EXPECT_EQ(House(house)->GetPositionsForHouseAttack(places, 2), 2u);
    const u16 g = Squad(Axeman, 0, 10, 30, 4, 2, 0);
    Group(g)->CommandAttack(24, 20);
    std::set<u16> attackers;
    for (u32 t = 0; t < 300 && attackers.size() < 4; t++) {
        Run(1);
        for (u32 k = 0; k < Group(g)->Count; k++)
            if (Unit(Group(g)->Members[k])->Command == L_UNIT_COMMAND_ATTACK_HOUSE) attackers.insert(Group(g)->Members[k]);
    }
    EXPECT_EQ(attackers.size(), 4u);
    for (u16 a : attackers) {
        bool onPlace = false;
        for (u32 i = 0; i < n; i++) onPlace |= places[i].x == Unit(a)->x && places[i].y == Unit(a)->y;
        EXPECT_TRUE(onPlace) << a;
    }
}

}  // namespace
