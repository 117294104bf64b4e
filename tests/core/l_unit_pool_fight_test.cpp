/*
 * Tests how the unit pool carries out fighting and the wandering of animals. The fights run on
 * short, uniform attack cycles written into the shared unit descriptions, so a blow or shot falls
 * on a known frame. Some tests set a unit's command, target and frame by hand and call the pool's
 * work function once; others give the order and let ticks run. Both fixtures build their own
 * settings on top of the base world, and the animal one also lends its own pattern table to the
 * global pointer, which must be put back afterwards.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/l_missile_pool.h"
#include "core/x_pattern.h"
#include "tests/support/computer-recorder.h"
#include "tests/support/group-world.h"


namespace {

constexpr u8 Enemy = 1;
constexpr u8 Knight = 22;

class Fights : public GroupWorld {
protected:
    void SetUp() override {
        GroupWorld::SetUp();
        // Attack cycles of 8 frames with the blow at frame 5; archers' of 22 with the shot at 9.
        for (L_UNIT_DESCRIPTION_STRUCT& d : L_UNIT_DESCRIPTION) {
            d.Animation[1][0].FrameCount = 8;
            d.BlowFrame = 5;
        }
        // Has to follow the loop over all types, which would otherwise put the archers back to 8
        // and 5.
        for (u8 t : {Bowman, (u8)L_UNIT_TYPE_CROSSBOWMAN}) {
            L_UNIT_DESCRIPTION[t].Animation[1][0].FrameCount = 22;
            L_UNIT_DESCRIPTION[t].BlowFrame = 9;
        }
        GLOBAL_GAME_DATA.Tick = 21;  // no healing for a while
    }

    // A soldier of the player at (x, y) facing d.
    u16 Soldier(u8 type, u8 x, u8 y, u8 d, u8 player) {
        const u16 u = Add(type, x, y, player);
        // Directions run from 0 to 7 in eighths of a turn: 0 faces smaller y (north), 2 faces
        // larger x (east), 1 the diagonal between them.
        Unit(u)->Direction = d;
        return u;
    }
};

// attack (+ bonus against mounted) x (5 - k for k up to 3) / defence, k the defender's
// direction less the attacker's.
TEST_F(Fights, TheHitChanceGrowsFromTheFrontToTheBackAndAgainstMounted) {
    L_UNIT_DESCRIPTION[Lanceman].Attack = 30;
    L_UNIT_DESCRIPTION[Lanceman].AttackBonusMounted = 20;
    L_UNIT_DESCRIPTION[Militia].Defence = 10;
    L_UNIT_DESCRIPTION[Horseman].Defence = 10;
    const u16 a = Soldier(Lanceman, 10, 10, 2, 0);
    const u16 foot = Soldier(Militia, 11, 10, 0, Enemy);
    const u16 mounted = Soldier(Horseman, 10, 11, 0, Enemy);
    // On foot the attack is 30: 30 x 5 / 10 = 15 from behind, 30 x 2 / 10 = 6 at k = 3. From k = 4
    // on the factor stays 1, giving 3, so k = 7 gains nothing although it is only one eighth off
    // the attacker's direction.
    const u32 onFoot[8] = {15, 12, 9, 6, 3, 3, 3, 3};
    // The bonus is added before multiplying: (30 + 20) x 5 / 10 = 25, down to 50 x 1 / 10 = 5.
    const u32 onHorse[8] = {25, 20, 15, 10, 5, 5, 5, 5};
    for (u8 k = 0; k < 8; k++) {
        // The attacker faces 2, so 2 + k makes the difference exactly k; the mask wraps it, k = 6
        // giving direction 0.
        Unit(foot)->Direction = (u8)((2 + k) & 7);
        Unit(mounted)->Direction = (u8)((2 + k) & 7);
        EXPECT_EQ(Unit(a)->HitChance(*Unit(foot)), onFoot[k]) << +k;
        EXPECT_EQ(Unit(a)->HitChance(*Unit(mounted)), onHorse[k]) << +k;
    }
}

TEST_F(Fights, ABlowAtOneHitPointKillsOnceAndADyingManIsNotHitAgain) {
    L_UNIT_DESCRIPTION[Axeman].Attack = 500;  // every blow hits
    const u16 attacker = Soldier(Axeman, 10, 10, 2, 0);
    const u16 victim = Soldier(Militia, 11, 10, 2, Enemy);  // his back to the attacker
    Unit(victim)->HitPoints = 2;
    ASSERT_EQ(Unit(attacker)->AttackEnemy(victim), 1u);
    GLOBAL_GAME_DATA.Player[Enemy].Computer = 1;
    int dummy;
    GLOBAL_GAME_LIVE.ComputerPlayer[Enemy] = reinterpret_cast<C_CENTRAL*>(&dummy);
    u32 hits = 0;
    u16 hitPoints = Unit(victim)->HitPoints;
    for (u32 t = 0; t < 60 && lpUNITPOOL->InUse(Unit(victim)); t++) {
        Run(1);
        // InUse is asked again because the tick just run may have freed the victim. Were he hit
        // once more while dying, his hit points would change again and hits would reach 2.
        if (lpUNITPOOL->InUse(Unit(victim)) && Unit(victim)->HitPoints != hitPoints) {
            hits++;
            hitPoints = Unit(victim)->HitPoints;
        }
    }
    EXPECT_EQ(hits, 1u);  // 2 to 1; the next blow kills
    EXPECT_FALSE(lpUNITPOOL->InUse(Unit(victim)));
    EXPECT_EQ(GLOBAL_GAME_DATA.ResultCounter[1], 1);  // one enemy killed, counted once
    EXPECT_GE(ComputerCalls.Irrations, 2u);           // every blow told the attacked computer player
    EXPECT_EQ(ComputerCalls.LastIrrationGroup, GroupOf(attacker));
    EXPECT_EQ(+Unit(attacker)->Command, L_UNIT_COMMAND_IDLE);
    // The global pointer leads to a local of this test, so it must be cleared before that goes out
    // of scope.
    GLOBAL_GAME_LIVE.ComputerPlayer[Enemy] = nullptr;
}

// A bowman shoots at 3 to 11 tiles; nearer or farther he gives up, and facing another
// way than the shot he turns first and draws again.
TEST_F(Fights, ABowmanShootsOnlyWithinReachAndTurnsToHisShot) {
    // Both ends of the reach, each with the first distance beyond it.
    const struct {
        u8 Distance;
        bool Shoots;
    } cases[] = {{2, false}, {3, true}, {11, true}, {12, false}};
    for (const auto& c : cases) {
        const u16 archer = Soldier(Bowman, 5, 20, 2, 0);
        const u16 target = Soldier(Militia, (u8)(5 + c.Distance), 20, 0, Enemy);
        L_UNIT* u = Unit(archer);
        u->Command = L_UNIT_COMMAND_ATTACK_UNIT;
        u->Attack.Target = target;
        u->Attack.Delay = 0;
        // Frame 9 is the archers' shot frame, so the single call below decides at once whether a
        // missile flies.
        u->StepCounter = 9;
        lpUNITPOOL->WorkOnAttackingUnit(archer, u);
        EXPECT_EQ(lpMISSILEPOOL->Used, c.Shoots ? 1u : 0u) << +c.Distance;
        EXPECT_EQ(+u->Command, c.Shoots ? L_UNIT_COMMAND_ATTACK_UNIT : L_UNIT_COMMAND_IDLE) << +c.Distance;
        for (u16 m = 0; m < lpMISSILEPOOL->Capacity; m++) {
            // A copy, so the loop index stays intact whatever RemoveMissile does to its argument.
            u16 k = m;
            if (lpMISSILEPOOL->InUse(lpMISSILEPOOL->GetElementPtr(m))) lpMISSILEPOOL->RemoveMissile(k);
        }
        // The next case puts its archer on the same tile and counts missiles from 0, so units and
        // missiles both have to go.
        for (u16 n : {archer, target}) lpUNITPOOL->KillUnit(n);
    }
    // Facing north, shooting east: the shot is taken back and the frame repeated.
    const u16 archer = Soldier(Bowman, 5, 20, 0, 0);
    Soldier(Militia, 10, 20, 0, Enemy);
    L_UNIT* u = Unit(archer);
    u->Command = L_UNIT_COMMAND_ATTACK_UNIT;
    u->Attack.Target = Tile(10, 20)->Unit;
    u->Attack.Delay = 0;
    u->StepCounter = 9;
    lpUNITPOOL->WorkOnAttackingUnit(archer, u);
    EXPECT_EQ(lpMISSILEPOOL->Used, 0u);
    // Were the counter to move on past 9, the shot of this cycle would be lost while he turns.
    EXPECT_EQ(+u->StepCounter, 9);
    EXPECT_EQ(+u->TurnTarget, 2);
    Run(3);  // the turn; then the shot
    EXPECT_EQ(+u->Direction, 2);
    EXPECT_EQ(lpMISSILEPOOL->Used, 1u);
}

// Archers aim at the footprint of a house, counted from its door tile.
TEST_F(Fights, ArchersHitTheFootprintOfAHouse) {
    L_HOUSE_DESCRIPTION[WorkshopType].EntranceDx = 1;
    const u16 house = AddHouse(WorkshopType, 30, 20, Enemy);
    const u16 archer = Soldier(Bowman, 30, 28, 0, 0);
    L_UNIT* u = Unit(archer);
    u->AttackHouse(house);
    u->Attack.Delay = 0;
    std::set<std::pair<u8, u8>> aimed;
    for (u32 shot = 0; shot < 40; shot++) {
        u->StepCounter = 9;
        lpUNITPOOL->WorkOnHouseAttackingUnit(archer, u);
        for (u16 m = 0; m < lpMISSILEPOOL->Capacity; m++) {
            L_MISSILE* missile = lpMISSILEPOOL->GetPtr(m);
            // Each missile is noted for its target and removed at once, so the next round sees
            // only its own shot.
            if (!lpMISSILEPOOL->InUse(missile)) continue;
            aimed.insert({missile->TargetX, missile->TargetY});
            u16 k = m;
            lpMISSILEPOOL->RemoveMissile(k);
        }
        // A shot aimed off to the side may have started a turn instead. Facing north with no turn
        // pending, each round starts alike.
        u->Direction = 0;
        u->TurnTarget = 255;
    }
    // Shows that the aim varies, and that the loop below has tiles to check.
    EXPECT_GE(aimed.size(), 2u);
    for (const auto& [x, y] : aimed) {
        EXPECT_TRUE(Tile(x, y)->IsBuilding()) << +x << ", " << +y;
        EXPECT_EQ(lpMAP->SearchForNextBuilding(x, y), house) << +x << ", " << +y;
    }
}

TEST_F(Fights, BlowsAtAHouseTakeTwoHitPointsUntilItFalls) {
    const u16 house = AddHouse(WorkshopType, 30, 20, Enemy);
    // An odd number, so the last blow finds less than it takes: 5, 3, 1, then the house falls.
    // That is three blows in three cycles of 8 ticks.
    House(house)->HitPoints = 5;
    u8 fx, fy;
    Front(house, fx, fy);
    const u16 attacker = Soldier(Axeman, fx, fy, 0, 0);
    Unit(attacker)->AttackHouse(house, 0);
    Run(8);
    EXPECT_EQ(+House(house)->HitPoints, 3);
    Run(16);
    EXPECT_FALSE(lpHOUSEPOOL->InUse(House(house)));
    EXPECT_EQ(GLOBAL_GAME_DATA.ResultCounter[3], 1);  // an enemy house destroyed
    EXPECT_EQ(+Unit(attacker)->Command, L_UNIT_COMMAND_IDLE);
}

TEST_F(Fights, AStormRunsStraightUntilAnObstacleOrAnEnemy) {
    const u16 s = Soldier(Militia, 10, 30, 0, 0);
    L_UNIT* u = Unit(s);
    u->Command = L_UNIT_COMMAND_STORM;
    // More steps than the way allows: from y 30 he could reach 20, but the block at 25 stops him
    // after 4.
    u->Storm.StepsLeft = 10;
    u->Storm.Running = 0;
    Block(10, 25);
    Run(60);
    EXPECT_EQ(+u->Command, L_UNIT_COMMAND_IDLE);
    EXPECT_EQ(u->y, 26);  // stopped before the blocked tile
    // A diagonal the tile does not allow ends the storm where it stands.
    u->Direction = 1;
    // Walkable, but without the flags that would let a unit leave it diagonally.
    Tile(u->x, u->y)->BuildFlags = L_MAPPOS_BUILD_WALKABLE;
    u->Command = L_UNIT_COMMAND_STORM;
    // Steps are left over, so it is the tile that ends the storm and not a used-up count.
    u->Storm.StepsLeft = 4;
    Run(1);
    EXPECT_EQ(+u->Command, L_UNIT_COMMAND_IDLE);
    EXPECT_EQ(u->y, 26);
    // An enemy met on the way is attacked.
    Tile(u->x, u->y)->BuildFlags = Open;
    const u16 enemy = Soldier(Militia, 12, 22, 0, Enemy);
    u->Direction = 0;
    // He is moved by hand to a column without the block. The enemy is 8 tiles ahead, within the 12
    // steps given.
    u->x = 12, u->y = 30;
    u->Command = L_UNIT_COMMAND_STORM;
    u->Storm.StepsLeft = 12;
    // Writing x and y does not touch the tile map, so the old tile is freed and the new one taken
    // here.
    Tile(10, 26)->Unit = L_UNIT_NONE;
    Tile(12, 30)->Unit = s;
    // Stops at the first change of command, before the fight that follows can end and change it
    // again.
    for (u32 t = 0; t < 80 && u->Command == L_UNIT_COMMAND_STORM; t++) Run(1);
    EXPECT_EQ(+u->Command, L_UNIT_COMMAND_ATTACK_UNIT);
    EXPECT_EQ(+u->Attack.Target, enemy);
}

class Animals : public GroupWorld {
protected:
    static constexpr u8 Water = 7, Highland = 8;
    void SetUp() override {
        GroupWorld::SetUp();
        Saved = lpPATTERN;
        Pattern.Construct();
        Pattern.Description[Water].Kind = 5;
        Pattern.Description[Highland].Kind = 1;
        lpPATTERN = &Pattern;
        for (u8 t = 24; t <= 34; t++) L_UNIT_DESCRIPTION[t].AnimalKind = 2;
        // After the loop, which covers 29 too: this one type is the water animal, the others of 24
        // to 34 live on land.
        L_UNIT_DESCRIPTION[29].AnimalKind = 1;
    }
    void TearDown() override {
        // The table belongs to this fixture and dies with it, so the global pointer must not keep
        // leading there.
        lpPATTERN = Saved;
        GroupWorld::TearDown();
    }
    X_PATTERN Pattern;
    X_PATTERN* Saved = nullptr;
};

TEST_F(Animals, LandAnimalsWanderTheLowlandsAndGoWhenEnclosed) {
    const u16 deer = Add(Animal, 20, 20);
    const L_UNIT* d = Unit(deer);
    std::set<std::pair<u8, u8>> visited;
    for (u32 t = 0; t < 300; t++) {
        Run(1);
        visited.insert({d->x, d->y});
    }
    EXPECT_GT(visited.size(), 5u);
    // Water all around: the next choice finds nothing, and the animal is gone.
    const u16 hare = Add(25, 5, 5);
    // Closes the eight neighbours and leaves the animal's own tile open.
    for (s32 y = 4; y <= 6; y++)
        for (s32 x = 4; x <= 6; x++)
            if (x != 5 || y != 5) Block((u8)x, (u8)y);
    Run(1);
    EXPECT_FALSE(lpUNITPOOL->InUse(Unit(hare)));
    EXPECT_EQ(+Tile(5, 5)->Unit, L_UNIT_NONE);
}

TEST_F(Animals, AWaterAnimalKeepsToWater) {
    for (s32 y = 30; y <= 34; y++)
        for (s32 x = 30; x <= 34; x++) Tile((u8)x, (u8)y)->Pattern = Water;
    // Placed in the middle of a 5 by 5 pool, it has room to move and can reach the edge, where a
    // wrong step would show.
    const u16 duck = Add(29, 32, 32);
    for (u32 t = 0; t < 300; t++) {
        Run(1);
        EXPECT_EQ(Tile(Unit(duck)->x, Unit(duck)->y)->Pattern, Water) << t;
    }
}

TEST_F(Animals, TheSameSeedGivesTheSameWalk) {
    auto walk = [&]() {
        std::vector<std::pair<u8, u8>> path;
        const u16 deer = Add(Animal, 20, 20);
        for (u32 t = 0; t < 200; t++) {
            Run(1);
            path.push_back({Unit(deer)->x, Unit(deer)->y});
        }
        u16 n = deer;
        // Frees the starting tile and takes the first animal out of the world, so that the second
        // walk begins under the same conditions.
        lpUNITPOOL->RemoveUnit(n);
        return path;
    };
    ZephraApp::Randomize(7);
    const auto first = walk();
    ZephraApp::Randomize(7);
    // The second walk runs here, after the seed is set again. The game tick is not set back, so
    // the path has to follow from the seed alone.
    EXPECT_EQ(walk(), first);
}

}  // namespace
