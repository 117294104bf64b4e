#include <gtest/gtest.h>

#include <vector>

#include "tests/support/unit-world.h"


class UnitRecord : public UnitWorld {};

TEST_F(UnitRecord, TurningTakesTheShorterWayOneStepPerCall) {
    struct Case {
        u8 from, to;
        std::vector<u8> steps;  // the direction after TurnToDir, then after each WorkOnRotation
    } cases[] = {
        {0, 4, {1, 2, 3, 4}},
        {4, 0, {3, 2, 1, 0}},
        {7, 0, {0}},
        {0, 7, {7}},
        {1, 6, {0, 7, 6}},
        {2, 2, {2}},
    };
    for (const Case& c : cases) {
        L_UNIT* u = Unit(Add(Worker, 3, 3));
        u->Direction = c.from;
        u32 done = u->TurnToDir(c.to);
        for (size_t i = 0; i < c.steps.size(); i++) {
            EXPECT_EQ(+u->Direction, c.steps[i]) << (int)c.from << "->" << (int)c.to << " call " << i;
            EXPECT_EQ(done, i + 1 == c.steps.size() ? 1u : 0u);
            if (i + 1 < c.steps.size()) done = u->WorkOnRotation();
        }
        EXPECT_EQ(+u->TurnTarget, 255);
        u16 n = (u16)(u - Unit(0));
        lpUNITPOOL->RemoveUnit(n);
    }
}

TEST_F(UnitRecord, GotoPrefersStreetsAndAFailedSearchLeavesTheWalk) {
    // A street that bends through row 2 from (2, 5) to (8, 5); the straight way is shorter.
    for (u8 x = 2; x <= 8; x++) Tile(x, 2)->Street = 1;
    for (u8 y = 2; y <= 5; y++) {
        Tile(2, y)->Street = 1;
        Tile(8, y)->Street = 1;
    }
    L_UNIT* u = Unit(Add(Worker, 2, 5));
    ASSERT_EQ(+u->Goto(8, 5, 1, 0), 1u);
    EXPECT_EQ(+u->Command, L_UNIT_COMMAND_WALK);
    EXPECT_EQ(+u->Walk.DestX, 8);
    EXPECT_EQ(+u->Walk.DestY, 5);
    EXPECT_EQ(+lpWAYLISTPOOL->GetPtr(u->Walk.Waylist)->GetPreviewDirection(1), 0);  // north, along the street

    // Walled in: no way, and the walk under way stays as it was.
    for (u8 d = 0; d < 8; d++) {
        L_CURSOR c = Cursor;
        c.SetPosition(15, 15);
        c.Move(d);
        Block(c.x, c.y);
    }
    EXPECT_EQ(+u->Goto(15, 15, 0, 0), 0u);
    EXPECT_EQ(+u->Goto(20, 20, 1, 0), 1u);
    EXPECT_NE(+u->Walk.Waylist, L_UNIT_NONE);
    EXPECT_EQ(+lpWAYLISTPOOL->Used, 1u);  // the old list went back
    Block(21, 21);
    EXPECT_EQ(+u->Goto(21, 21, 1, 0), 0u);  // an unwalkable destination
    EXPECT_EQ(+u->Walk.DestX, 20);
    EXPECT_EQ(+lpWAYLISTPOOL->Used, 1u);
}

TEST_F(UnitRecord, ResetToNothingGivesBackWhatTheUnitHeld) {
    // A walking unit's way list.
    L_UNIT* walker = Unit(Add(Worker, 2, 2));
    ASSERT_EQ(+walker->Goto(9, 9, 1, 0), 1u);
    walker->SetMind(L_UNIT_MIND_GOING_HOME, 10);
    walker->ResetToNothing();
    EXPECT_EQ(+lpWAYLISTPOOL->Used, 0u);
    EXPECT_EQ(+walker->Command, L_UNIT_COMMAND_IDLE);
    EXPECT_EQ(+walker->Mind, L_UNIT_MIND_NONE);

    // A builder walking to a marking gives it up, so that it is built after all.
    u16 marking = lpMARKINGPOOL->AddMarking(0, 9, 9, L_MAPPOS_MARKING_ROAD, 0);
    ASSERT_NE(marking, L_MARKING_NONE);
    L_UNIT* builder = Unit(Add(L_UNIT_TYPE_BUILDER, 3, 3));
    ASSERT_EQ(+builder->Goto(9, 9, 1, 0), 1u);
    builder->Builder.Job = marking;
    builder->Mode = L_UNIT_MODE_TO_MARKING;
    lpMARKINGPOOL->GetPtr(marking)->Flags |= L_MARKING_TAKEN;
    builder->Builder.JobKind = L_UNIT_JOB_LEVELLING;
    builder->SetMind(L_UNIT_MIND_HUNGRY_WALKING, 10);
    builder->ResetToNothing();
    EXPECT_EQ(lpMARKINGPOOL->GetPtr(marking)->Flags & L_MARKING_TAKEN, 0);
    EXPECT_EQ(+builder->Builder.Job, L_UNIT_NONE);
    EXPECT_EQ(+builder->Builder.JobKind, L_UNIT_JOB_NONE);
    EXPECT_EQ(+builder->Mind, L_UNIT_MIND_HUNGRY_WALKING);  // the hungry walker's bubble stays

    // A serf's order is reported lost, so that the ware is sent again.
    const u16 store = AddHouse(StorehouseType, 16, 16);
    const u16 order = lpORDERPOOL->CreatePositionOrder(9, 9, 0, 1);
    L_ORDER* o = lpORDERPOOL->GetPtr(order);
    o->State = L_ORDER_STATE_ASSIGNED;
    o->Source = store;
    o->Age = 30;
    L_UNIT* serf = Unit(Add(L_UNIT_TYPE_SERF, 4, 4));
    serf->Serf.Order = order;
    serf->Serf.Ware = 4;
    serf->ResetToNothing();
    EXPECT_EQ(o->State, L_ORDER_STATE_WAITING);
    EXPECT_EQ(+o->Age, 0);
    EXPECT_EQ(+serf->Serf.Order, L_UNIT_NONE);
    EXPECT_EQ(+serf->Serf.Ware, 255);
    EXPECT_EQ(+lpWAYLISTPOOL->Used, 0u);
}

TEST_F(UnitRecord, CanAttackUnitRefusesWhatMayNotBeHit) {
    GLOBAL_GAME_DATA.Player[0].Alliance[2] = 1;
    struct Case {
        u8 type, owner, command;
        u32 expected;
    } cases[] = {
        {Worker, 1, L_UNIT_COMMAND_IDLE, 1},
        {Militia, 1, L_UNIT_COMMAND_WALK, 1},
        {Animal, 1, L_UNIT_COMMAND_WALK, 0},
        {Worker, 1, L_UNIT_COMMAND_DOOR, 0},
        {Worker, 1, L_UNIT_COMMAND_DIE, 0},
        {Worker, 1, L_UNIT_COMMAND_VISIT, 0},
        {Worker, 1, L_UNIT_COMMAND_STAY, 0},
        {Worker, 0, L_UNIT_COMMAND_IDLE, 0},
        {Worker, 2, L_UNIT_COMMAND_IDLE, 0},
    };
    for (const Case& c : cases) {
        L_UNIT u{};
        u.Type = c.type;
        u.Owner = c.owner;
        u.Command = c.command;
        EXPECT_EQ(u.CanAttackUnit(0), c.expected) << (int)c.type << " " << (int)c.owner << " " << (int)c.command;
    }
}

TEST_F(UnitRecord, AnIdleSoldierAttacksAnEnemyBesideIt) {
    u16 soldier = Add(Militia, 5, 5, 0);
    u16 far = Add(Worker, 8, 5, 1);
    EXPECT_EQ(+Unit(soldier)->AttackEnemy(far), 0u);  // not a neighbour
    EXPECT_EQ(+Unit(soldier)->CheckForEnemyUnits(), L_UNIT_NONE);
    u16 enemy = Add(Worker, 6, 6, 1);
    Add(Worker, 5, 6, 0);  // an own unit south is passed over
    EXPECT_EQ(+Unit(soldier)->CheckForEnemyUnits(), enemy);
    ASSERT_EQ(+Unit(soldier)->AttackEnemy(enemy), 1u);
    EXPECT_EQ(+Unit(soldier)->Command, L_UNIT_COMMAND_ATTACK_UNIT);
    EXPECT_EQ(+Unit(soldier)->Attack.Target, enemy);
    EXPECT_LT(+Unit(soldier)->Attack.Delay, 4);
    // Facing south-west on creation, it turns towards the south-east.
    EXPECT_EQ(+Unit(soldier)->Direction, 4);
    EXPECT_EQ(+Unit(soldier)->TurnTarget, 3);
}

TEST_F(UnitRecord, NextFreePositionWalksRingsAroundThePlace) {
    // The whole 3 x 3 ring and the 5 x 5 ring up to the north-west corner are blocked.
    for (u8 y = 8; y <= 12; y++) {
        for (u8 x = 8; x <= 12; x++) Block(x, y);
    }
    Tile(8, 12)->BuildFlags = Open;  // the corner that the second ring reaches last
    Tile(8, 11)->BuildFlags = Open;  // ... and first
    L_UNIT u{};
    u8 x = 10, y = 10;
    ASSERT_EQ(u.SearchNextFreePosition(x, y), 1u);
    EXPECT_EQ(x, 8);
    EXPECT_EQ(y, 11);

    // A place in the map's corner: steps off the map are skipped.
    for (u8 yy = 0; yy <= 6; yy++) {
        for (u8 xx = 0; xx <= 6; xx++) Block(xx, yy);
    }
    x = 0, y = 0;
    EXPECT_EQ(u.SearchNextFreePosition(x, y), 1u);
    EXPECT_TRUE(x > 6 || y > 6);
}

TEST_F(UnitRecord, DyingPlaysTheDeathAndCountsItsFrames) {
    L_UNIT* u = Unit(Add(Worker, 4, 4));
    ASSERT_EQ(+u->Goto(9, 4, 1, 0), 1u);
    u->StartDying();
    EXPECT_EQ(+u->Command, L_UNIT_COMMAND_DIE);
    EXPECT_EQ(+u->Dying.FramesLeft, DyingFrames - 1);
    EXPECT_EQ(+lpWAYLISTPOOL->Used, 0u);
    EXPECT_EQ(DisplayRecord.DeathSounds, 1u);

    // A row without frames ends at once.
    L_UNIT_DESCRIPTION[Worker].Animation[3][u->Direction].FrameCount = 0;
    L_UNIT* v = Unit(Add(Worker, 6, 6));
    v->StartDying();
    EXPECT_EQ(+v->Dying.FramesLeft, 0);
}
