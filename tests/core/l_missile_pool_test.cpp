#include "core/l_missile_pool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"
#include "tests/support/display-recorder.h"
#include "tests/support/group-world.h"
#include "tests/support/scratch-dir.h"


namespace {

constexpr u8 Tower = L_MISSILE_TOWER_STONE;

class Missiles : public GroupWorld {
protected:
    L_MISSILE* Missile(u16 n) { return lpMISSILEPOOL->GetPtr(n); }
};

TEST_F(Missiles, AShotTakesItsStepsAndDirectionFromTheDistance) {
    const struct {
        const char* Name;
        u8 Tx, Ty;
        u16 Steps;  // 0: no missile
        u8 Direction;
    } cases[] = {
        {"3 tiles east", 8, 5, 3, 2}, {"the neighbour", 6, 5, 1, 2},     {"the diagonal neighbour", 6, 6, 2, 3},
        {"north", 5, 2, 3, 0},        {"west", 1, 5, 4, 6},              {"the same tile", 5, 5, 0, 0},
        {"off the map", 47, 5, 0, 0}, {"south-west", 0, 10, 10, 5},
    };
    for (const auto& c : cases) {
        const u16 n = lpMISSILEPOOL->AddMissile(5, 5, c.Tx, c.Ty, Bowman, 1);
        if (c.Steps == 0) {
            EXPECT_EQ(n, 0xFFFF) << c.Name;
            continue;
        }
        ASSERT_NE(n, 0xFFFF) << c.Name;
        EXPECT_EQ(+Missile(n)->Steps, +c.Steps) << c.Name;
        EXPECT_EQ(+Missile(n)->Direction, c.Direction) << c.Name;
        EXPECT_EQ(+Missile(n)->Step, 1) << c.Name;  // the first step is flown at once
        u16 k = n;
        lpMISSILEPOOL->RemoveMissile(k);
    }
    EXPECT_EQ(lpMISSILEPOOL->Used, 0u);
}

// Flights of 3 and 10 steps on flat ground: every step's position, with the arc, and frame.
TEST_F(Missiles, FlightsFollowTheirArcStepByStep) {
    struct Point {
        s32 X, Y;
        u8 Frame;
    };
    const struct {
        u8 Tx, Ty;
        std::vector<Point> Path;
    } cases[] = {
        {8, 5, {{260, 195, 1}, {300, 195, 2}, {340, 209, 3}}},
        {10, 10, {{240, 202, 0}, {260, 210, 0}, {280, 221, 1}, {300, 233, 1}, {320, 247, 2},
                  {340, 273, 2}, {360, 301, 3}, {380, 330, 3}, {400, 361, 4}, {420, 407, 4}}},
    };
    for (const auto& c : cases) {
        const u16 n = lpMISSILEPOOL->AddMissile(5, 5, c.Tx, c.Ty, Bowman, 1);
        ASSERT_NE(n, 0xFFFF);
        for (u32 s = 0; s < c.Path.size(); s++) {
            ASSERT_TRUE(lpMISSILEPOOL->InUse(Missile(n)));
            EXPECT_EQ(+Missile(n)->x, c.Path[s].X) << "step " << s + 1;
            EXPECT_EQ(+Missile(n)->y, c.Path[s].Y) << "step " << s + 1;
            EXPECT_EQ(+Missile(n)->Frame, c.Path[s].Frame) << "step " << s + 1;
            lpMISSILEPOOL->WorkOnAllMissiles();
        }
        // It lands in the tick after its last step, and is gone.
        EXPECT_FALSE(lpMISSILEPOOL->InUse(Missile(n)));
    }
    EXPECT_EQ(L_MISSILE_SQUAREROOTS[0], 102u);
    EXPECT_EQ(L_MISSILE_SQUAREROOTS[255], 1638u);
    EXPECT_EQ(L_MISSILE_SQUAREROOTS[511], 102u);
}

TEST_F(Missiles, TheArrivalSoundPlaysFiveStepsBeforeTheEnd) {
    const u16 near = lpMISSILEPOOL->AddMissile(5, 5, 10, 5, Bowman, 1);  // 5 steps
    ASSERT_EQ(+Missile(near)->Steps, 5);
    const u32 before = DisplayRecord.SoundsPlayed;
    for (u32 t = 0; t < 6; t++) lpMISSILEPOOL->WorkOnAllMissiles();
    EXPECT_EQ(DisplayRecord.SoundsPlayed, before);
    // Heard where this machine's player has looked.
    lpMAP->GetMapPos(15, 15)->Explored |= (u8)(1 << GLOBAL_GAME_DATA.ThisPlayer);
    const u16 far = lpMISSILEPOOL->AddMissile(5, 5, 15, 15, Bowman, 1);
    for (u32 t = 0; lpMISSILEPOOL->InUse(Missile(far)); t++) {
        const u32 remaining = Missile(far)->Steps - Missile(far)->Step;
        const u32 sounds = DisplayRecord.SoundsPlayed;
        lpMISSILEPOOL->WorkOnAllMissiles();
        EXPECT_EQ(DisplayRecord.SoundsPlayed - sounds, remaining == 5 ? 1u : 0u) << "remaining " << remaining;
    }
}

// An arrow costs a hit point at most, a stone kills; a house on the target tile takes
// the hit even with a unit standing there.
TEST_F(Missiles, ArrivalsHitHousesAndPersonsButNoAnimals) {
    L_UNIT_DESCRIPTION[Bowman].Attack = 600;  // 600 / 5 = 120 of 60: every arrow hits
    GLOBAL_GAME_DATA.Tick = 21;               // no healing in the ticks that follow
    const u16 soldier = Add(Militia, 20, 20, 0);
    Unit(soldier)->HitPoints = 2;
    lpMISSILEPOOL->AddMissile(10, 20, 20, 20, Bowman, 1);
    Tick(12);
    EXPECT_EQ(+Unit(soldier)->HitPoints, 1);
    EXPECT_NE(+Unit(soldier)->Command, L_UNIT_COMMAND_DIE);
    lpMISSILEPOOL->AddMissile(10, 20, 20, 20, Bowman, 1);
    Tick(12);
    EXPECT_EQ(+Unit(soldier)->Command, L_UNIT_COMMAND_DIE);
    EXPECT_EQ(GLOBAL_GAME_DATA.ResultCounter[0], 1);  // a unit of this machine's player lost

    const u16 strong = Add(Militia, 25, 25, 0);
    Unit(strong)->HitPoints = 9;
    lpMISSILEPOOL->AddMissile(25, 35, 25, 25, Tower, 1);
    const u16 deer = Add(Animal, 30, 30, 0);
    lpMISSILEPOOL->AddMissile(30, 40, 30, 30, Tower, 1);
    Tick(12);
    EXPECT_EQ(+Unit(strong)->Command, L_UNIT_COMMAND_DIE);
    EXPECT_NE(+Unit(deer)->Command, L_UNIT_COMMAND_DIE);

    const u16 house = AddHouse(WorkshopType, 40, 10, 0);
    House(house)->HitPoints = 2;
    lpMISSILEPOOL->AddMissile(30, 10, 40, 10, Bowman, 1);
    Tick(12);
    EXPECT_EQ(+House(house)->HitPoints, 1);
    GLOBAL_GAME_DATA.ThisPlayer = 1;
    lpMISSILEPOOL->AddMissile(30, 10, 40, 10, Bowman, 1);
    Tick(12);
    EXPECT_FALSE(lpHOUSEPOOL->InUse(House(house)));
    EXPECT_EQ(GLOBAL_GAME_DATA.ResultCounter[3], 1);  // this machine's player destroyed it
    EXPECT_EQ(lpMISSILEPOOL->Used, 0u);
}

// The direction of a shot comes from atan2 and is truncated to whole degrees, so a
// library that rounded atan2 differently could tip a shot near a whole degree into
// another direction. No shot on a 256 x 256 map comes within a millionth of a degree of
// a whole degree where the two sides of the truncation give different directions; the
// exact multiples of 45 degrees sit on whole degrees, and their sides agree.
TEST(MissileDirection, NoShotOnTheMapLiesOnAnOctantBoundary) {
    auto direction = [](f64 degrees) {
        s32 angle = ((s32)degrees + 90) % 360;
        if (angle < 0) angle += 360;
        return ((angle + 22) % 360) / 45;
    };
    u32 diagonals = 0;
    for (s32 tx = -255; tx <= 255; tx++) {
        const s32 dx = 40 * tx;
        for (s32 dy = -255 * 40 - 300; dy <= 255 * 40 + 300; dy++) {
            if (dy == 0) continue;
            const f64 degrees = std::atan2((f64)dy, (f64)dx) * 1000 / 3.1415926535 * 180 / 1000;
            const f64 whole = std::round(degrees);
            if (std::abs(degrees - whole) > 1e-6) continue;
            ASSERT_EQ(direction(whole - 1e-6), direction(whole + 1e-6)) << dx << ", " << dy;
            EXPECT_EQ(+L_MISSILE_Direction(dx, dy), direction(whole)) << dx << ", " << dy;
            if (dx == 0 || std::abs(dx) == std::abs(dy)) diagonals++;
        }
    }
    // Straight north and south, and the four diagonals.
    EXPECT_EQ(diagonals, 2u * (255 * 40 + 300) + 4u * 255);
}

class MissileFile : public Missiles {
protected:
    std::vector<u8> Save() {
        std::vector<u8> bytes;
        int* f = ZephraFile::MemoryOpen(bytes);
        EXPECT_EQ(lpMISSILEPOOL->Save(f), 1u);
        ZephraFile::FileClose(f);
        return bytes;
    }
    u32 Load(const std::vector<u8>& bytes) {
        ScratchDir::Write("missiles.bin", bytes);
        int* f = ZephraFile::FileOpen("missiles.bin", ZEPFILE_READ);
        const u32 ok = lpMISSILEPOOL->Load(f);
        ZephraFile::FileClose(f);
        return ok;
    }
    std::vector<u8> Records() const {
        return std::vector<u8>(lpMISSILEPOOL->Data, lpMISSILEPOOL->Data + lpMISSILEPOOL->Capacity * sizeof(L_MISSILE));
    }
    ScratchDir scratch;
};

TEST_F(MissileFile, FlyingMissilesLoadAndFlyOnAlike) {
    lpMISSILEPOOL->AddMissile(5, 5, 15, 15, Bowman, 1);
    lpMISSILEPOOL->AddMissile(20, 5, 10, 5, Tower, 0);
    lpMISSILEPOOL->WorkOnAllMissiles();
    const std::vector<u8> saved = Save();
    ASSERT_EQ(saved.size(), L_POOL::HeaderSize + 200 * sizeof(L_MISSILE));
    EXPECT_EQ((s32)ZephraEndian::GetLongLSB(&saved[L_POOL::HeaderSize + 18]), 400);  // dx
    std::vector<std::vector<u8>> straight;
    for (u32 t = 0; t < 12; t++) {
        lpMISSILEPOOL->WorkOnAllMissiles();
        straight.push_back(Records());
    }
    for (u32& h : L_MISSILE_SQUAREROOTS) h = 0;
    ASSERT_EQ(Load(saved), 1u);
    for (u32 t = 0; t < 12; t++) {
        lpMISSILEPOOL->WorkOnAllMissiles();
        EXPECT_EQ(Records(), straight[t]) << "tick " << t;
    }
}

TEST_F(MissileFile, MissilesThatCouldNotFlyAreRefused) {
    lpMISSILEPOOL->AddMissile(5, 5, 15, 15, Bowman, 1);
    const std::vector<u8> good = Save();
    const std::vector<u8> records = Records();
    const u32 at = L_POOL::HeaderSize;
    const struct {
        const char* What;
        u32 Offset;
        std::vector<u8> Bytes;
    } cases[] = {
        {"no steps", at + 32, {0, 0}},         {"past its last step", at + 30, {30, 0}},
        {"an unknown kind", at + 1, {30}},     {"a target off the map", at + 26, {47}},
        {"player 8", at + 0, {8}},             {"direction 8", at + 29, {8}},
        {"capacity 199", 0, {199, 0, 0, 0}},   {"record size 35", 16, {35, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        std::vector<u8> bytes = good;
        for (u32 i = 0; i < c.Bytes.size(); i++) bytes[c.Offset + i] = c.Bytes[i];
        EXPECT_EQ(Load(bytes), 0u) << c.What;
        EXPECT_EQ(Records(), records) << c.What;
    }
}

}  // namespace
