/*
 * Checks how the computer player's military planner picks defence points, answers alerts and
 * starts attacks. The tests place groups, let UpdateTroups enter them in the planner's troop list,
 * call one planning step and read the commands it queued along with the troop, alert and attack
 * records. The commands are not carried out unless the world runs, which only the last test needs,
 * so elsewhere a group that was sent still stands where it was placed.
 */
#include "ai/c_military.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/l_mission.h"
#include "core/l_unit.h"
#include "core/l_unit_group.h"
#include "core/l_unit_group_pool.h"
#include "core/l_unit_pool.h"
#include "tests/support/computer-world.h"

namespace {

class Military : public ComputerWorld {
protected:
    C_MILITARY& Planner() { return *Computer->Military; }
    static const L_UNIT* Leader(u16 group) { return lpUNITPOOL->GetPtr(lpUNITGROUPPOOL->GetPtr(group)->Leader); }
    // Finds the planner's own record of a group, so a test can change the troop's state through
    // the pointer. Null means that the planner does not list the group.
    C_MILITARY_TROUP_STRUCT* Troop(u16 group) {
        for (C_MILITARY_TROUP_STRUCT& t : Planner().Troops)
            if (t.Group == group) return &t;
        return nullptr;
    }
};

TEST_F(Military, AnEnemyDueEastGetsTheEastRingFirst) {
    GLOBAL_GAME_DATA.Player[0].StartX = 80;
    GLOBAL_GAME_DATA.Player[0].StartY = 50;
    C_MILITARY_DEFENSE_POSITION_STRUCT list[7];
    // The edge facing the enemy comes first: its middle (58, 50), its two corners, then the points
    // halfway between, (43 + 50) / 2 = 46 and (50 + 58) / 2 = 54. The last two lie on the
    // adjoining edges, at column 54.
    ASSERT_EQ(Planner().GetTownDefensePositions(list, 7), 7);
    // The influence area 49..52 grown by 6: edges 43 and 58.
    const u8 expected[7][2] = {{58, 50}, {58, 43}, {58, 58}, {58, 46}, {58, 54}, {54, 58}, {54, 43}};
    for (u32 i = 0; i < 7; i++) {
        EXPECT_EQ(+list[i].X, expected[i][0]) << i;
        EXPECT_EQ(+list[i].Y, expected[i][1]) << i;
        EXPECT_EQ(+list[i].Direction, 2) << i;
        EXPECT_EQ(+list[i].GroupType, 4) << i;
    }
    // A position given by the mission keeps a radius of at least 12; the 21st is ignored.
    for (u32 i = 0; i < 21; i++) Planner().AddTownDefensePosition(40, 40, 0, 1, 5, 1);
    EXPECT_EQ(+Planner().DefenseCount, 20);
    EXPECT_EQ(+Planner().Defense[0].Radius, 12);
    EXPECT_EQ(Planner().GetTownDefensePositions(list, 7), 7);
    EXPECT_EQ(+list[0].X, 40);
}

TEST_F(Military, TheBearingIsTheSameInEveryPrecision) {
    for (s32 dy = -255; dy <= 255; dy++) {
        for (s32 dx = -255; dx <= 255; dx++) {
            s32 b;
            if (dy == 0) {
                b = dx >= 0 ? 90 : 270;
            } else {
                // The angle is cut to whole degrees before 90 is added, and the remainder can be
                // negative: dx = -1, dy = -1 gives -135 + 90 = -45, raised to 315. Adding 22
                // centres the eight sectors of 45 degrees, so that is (315 + 22) / 45 = 7.
                b = ((s32)(std::atan2((long double)dy, (long double)dx) * 180.0L / 3.141592653589793238462643L) + 90) % 360;
                if (b < 0) b += 360;
            }
            ASSERT_EQ(C_MILITARY_Bearing(dx, dy), ((b + 22) % 360) / 45) << dx << "," << dy;
        }
    }
}

// A mounted enemy group of 9 and two troops: pikemen 12 away, militia 4 away.
class Alerts : public Military {
protected:
    void SetUp() override {
        Military::SetUp();
        Enemy = L_MISSION::SetGroup(21, 0, 60, 60, 2, 3, 9);
        Pikemen = L_MISSION::SetGroup(19, AI, 77, 60, 6, 3, 6);
        Militia = L_MISSION::SetGroup(14, AI, 54, 60, 6, 3, 6);
        ASSERT_NE(Enemy, L_UNIT_GROUP_NONE);
        ASSERT_NE(Pikemen, L_UNIT_GROUP_NONE);
        ASSERT_NE(Militia, L_UNIT_GROUP_NONE);
        Planner().UpdateTroups();
        ASSERT_NE(Troop(Pikemen), nullptr);
        ASSERT_NE(Troop(Militia), nullptr);
        // The tests read the alert in slot 0, so no entry left from the set-up may occupy it.
        for (C_MILITARY_IRRATION_STRUCT& a : Planner().Alerts) a.Group = C_MILITARY_FREE;
        AX = Leader(Enemy)->x;
        AY = Leader(Enemy)->y;
        lpCOMMANDPOOL->Clear();
    }
    // The test's own reckoning of the order in which troops are chosen: distance divided by how
    // well the class suits the enemy's class, the smallest first. This is why the pikemen, placed
    // farther away, go before the militia.
    u32 Weight(u16 group, u8 enemyClass) const {
        const L_UNIT* l = Leader(group);
        return L_MAP_Distance(l->x, l->y, AX, AY) * 100 /
               C_MILITARY_GROUP_TYPE_FACTORS[lpUNITGROUPPOOL->GetPtr(group)->SoldierClass][enemyClass];
    }
    u16 Enemy = 0, Pikemen = 0, Militia = 0;
    u8 AX = 0, AY = 0;
};

TEST_F(Alerts, TheNearestByWeightIsSentUntilTheThresholdIsPassed) {
    EXPECT_EQ(Weight(Pikemen, 3), 24u);
    EXPECT_EQ(Weight(Militia, 3), 80u);
    // Three reports of the same group build up one alert; its size stays at the 9 soldiers and is
    // not added up.
    for (u32 i = 0; i < 3; i++) Planner().AddNewIrration(Enemy, AX, AY);
    const C_MILITARY_IRRATION_STRUCT& alert = Planner().Alerts[0];
    EXPECT_EQ(alert.GetImportance(), 2);
    EXPECT_EQ(+alert.Size, 9);
    Planner().WorkOnAllIrrations();
    const std::vector<L_COMMAND_POOL_COMMANDO> sent = Queued(L_COMMAND_GROUP_SEND);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(+sent[0].P1, Pikemen);
    EXPECT_EQ(+sent[1].P1, Militia);
    EXPECT_EQ(+sent[0].P4, 255u);  // the direction is kept
    // Each group brings 6 soldiers. After the pikemen the sum is still below the limit of 22, so
    // the militia follows and makes it 12.
    EXPECT_EQ(+alert.Sent, 12);
    EXPECT_EQ(+Troop(Pikemen)->State, C_MILITARY_TROOP_ALERT);
    EXPECT_EQ(+Troop(Militia)->Committed, 6);
    // With 22 sent (9 x 250 / 100) it is not answered again.
    Troop(Pikemen)->State = Troop(Militia)->State = C_MILITARY_TROOP_IDLE;
    // Both troops are idle again, so only the number already sent can hold them back.
    Planner().Alerts[0].Sent = 22;
    lpCOMMANDPOOL->Clear();
    Planner().WorkOnAllIrrations();
    EXPECT_TRUE(Queued(L_COMMAND_GROUP_SEND).empty());
}

TEST_F(Alerts, ARefusedCommandCommitsNothing) {
    Planner().AddNewIrration(Enemy, AX, AY);
    Planner().AddNewIrration(Enemy, AX, AY);
    FillQueue();
    Planner().WorkOnAllIrrations();
    // Sent and the troop's state may change only once the queue has taken the command; otherwise
    // the planner would count on soldiers who never left.
    EXPECT_EQ(+Planner().Alerts[0].Sent, 0);
    EXPECT_EQ(+Troop(Pikemen)->State, C_MILITARY_TROOP_IDLE);
    EXPECT_EQ(+Troop(Militia)->State, C_MILITARY_TROOP_IDLE);

    // A scripted attack is spent only once a group left.
    C_MILITARY_ATTACK_STRUCT& attack = Planner().Attacks[0];
    attack = {1, 6000, 30, 30, {1, 0, 0, 0}, 6, 3, 200};
    GLOBAL_GAME_DATA.Tick = 6000;
    // The queue is still full here, so the attack is due but cannot start. It keeps its type 1 and
    // is tried again later, while 255 marks it as spent.
    Planner().WorkOnAttacking();
    EXPECT_EQ(+attack.Type, 1);
    EXPECT_EQ(+Troop(Militia)->State, C_MILITARY_TROOP_IDLE);
    lpCOMMANDPOOL->Clear();
    GLOBAL_GAME_DATA.Tick = 5999;
    Planner().WorkOnAttacking();
    EXPECT_TRUE(Queued(L_COMMAND_GROUP_ATTACK).empty());
    GLOBAL_GAME_DATA.Tick = 6000;
    Planner().WorkOnAttacking();
    const std::vector<L_COMMAND_POOL_COMMANDO> attacks = Queued(L_COMMAND_GROUP_ATTACK);
    ASSERT_EQ(attacks.size(), 1u);
    EXPECT_EQ(+attacks[0].P1, Militia);
    EXPECT_EQ(+attacks[0].P2, 30u);
    EXPECT_EQ(+attack.Type, 255);
    EXPECT_EQ(+Troop(Militia)->State, C_MILITARY_TROOP_ATTACKING);
}

TEST_F(Alerts, AnAlertOnAGroupThatIsGoneIsDropped) {
    Planner().AddNewIrration(Enemy, AX, AY);
    Planner().AddNewIrration(Enemy, AX, AY);
    u16 gone = Enemy;
    // The alert was made while the group existed and still holds its number, so the planner has to
    // look the group up again before it sends anyone.
    lpUNITGROUPPOOL->RemoveGroup(gone);
    Planner().WorkOnAllIrrations();
    EXPECT_EQ(+Planner().Alerts[0].Group, C_MILITARY_FREE);
    EXPECT_TRUE(Queued(L_COMMAND_GROUP_SEND).empty());
}

// Serfs walking after a group on the march seldom catch it up: a group sets out on an
// attack only with food for the way to the enemy, and waits at home to be fed first.
TEST_F(Alerts, AGroupHungryForTheMarchWaitsToBeFedBeforeItAttacks) {
    GLOBAL_GAME_DATA.Player[0].StartX = 30;
    GLOBAL_GAME_DATA.Player[0].StartY = 60;
    C_MILITARY_ATTACK_STRUCT& attack = Planner().Attacks[0];
    attack = {1, 6000, 30, 30, {1, 0, 0, 0}, 6, 3, 200};
    GLOBAL_GAME_DATA.Tick = 6000;
    const L_UNIT_GROUP* g = lpUNITGROUPPOOL->GetPtr(Militia);
    auto feed = [&](u8 food) {
        for (u32 k = 0; k < g->Count; k++) lpUNITPOOL->GetPtr(g->Members[k])->FoodCounter = food;
    };
    const L_UNIT* last = lpUNITPOOL->GetPtr(g->Members[g->Count - 1]);
    const u8 march = (u8)L_MAP_Distance(last->x, last->y, 30, 60);
    feed(250);
    // One soldier short of food holds back the whole group, even the last in the list. Food of
    // exactly L_UNIT_HUNGRY plus the way is still too little, as he would arrive hungry.
    lpUNITPOOL->GetPtr(g->Members[g->Count - 1])->FoodCounter = (u8)(L_UNIT_HUNGRY + march);
    Planner().WorkOnAttacking();
    EXPECT_TRUE(Queued(L_COMMAND_GROUP_ATTACK).empty());
    EXPECT_EQ(+attack.Type, 1);
    EXPECT_EQ(+Troop(Militia)->State, C_MILITARY_TROOP_IDLE);
    feed(250);
    Planner().WorkOnAttacking();
    ASSERT_EQ(Queued(L_COMMAND_GROUP_ATTACK).size(), 1u);
    EXPECT_EQ(+Troop(Militia)->State, C_MILITARY_TROOP_ATTACKING);
}

// A house the lord has built since on a guarded point leaves no way onto it: the group is
// sent beside it, the nearest tile that can be walked on, and sets out.
TEST_F(Alerts, AGroupIsPostedBesideAHouseBuiltOnItsPoint) {
    Planner().AddTownDefensePosition(70, 40, 2, L_UNIT_GROUP_CLASS_MELEE, 14, 1);
    for (u8 y = 39; y <= 41; y++)
        for (u8 x = 69; x <= 71; x++) lpMAP->GetMapPos(x, y)->BuildFlags = 0;
    Planner().WorkOnTownDefense();
    const std::vector<L_COMMAND_POOL_COMMANDO> sent = Queued(L_COMMAND_GROUP_SEND);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(+sent[0].P1, Militia);
    // The closed block covers the point and the ring around it, so the search ends two tiles out,
    // at the upper left corner: 70 - 2 = 68 and 40 - 2 = 38.
    EXPECT_EQ(+sent[0].P2, 68u);
    EXPECT_EQ(+sent[0].P3, 38u);
    // Running the world shows that the group accepts the tile: its anchor moves there.
    ASSERT_TRUE(World.RunTo(GLOBAL_GAME_DATA.Tick + 20));
    EXPECT_EQ(+lpUNITGROUPPOOL->GetPtr(Militia)->AnchorX, 68);
    EXPECT_EQ(+lpUNITGROUPPOOL->GetPtr(Militia)->AnchorY, 38);
}

}  // namespace
