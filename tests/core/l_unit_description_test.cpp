/*
 * Loads the sample unit.dat into two global tables, a general one and one with a record per unit
 * type, and checks them against the raw bytes of the file, against values the rules need and
 * against damaged copies that must be refused. The tables are shared state, so each test that
 * reads them begins with its own load of the sample. Expected values come from byte offsets worked
 * out here, apart from the loader. The last two tests need no file and check the sine table and a
 * sound set's frame lookup.
 */
#include "core/l_unit_description.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"
#include "tests/support/sample-data.h"
#include "tests/support/scratch-dir.h"

namespace {

// The general block comes first in the file: 27 wares in 8 directions at 70 bytes each make 27 * 8
// * 70 = 15120 bytes, and the type records start there.
constexpr u32 GENERAL = 15120;
// Bytes from one type's record to the next: type 5 starts at 15120 + 5 * 7898 = 54610.
constexpr u32 RECORD = 7898;

std::string SamplePath() { return SampleDataRoot() + "/data/defines/unit.dat"; }

// A file that does not open gives 0, the same answer as a refused load.
u32 LoadFile(const std::string& path) {
    int* file = ZephraFile::FileOpen(path.c_str(), ZEPFILE_READ);
    if (!file) return 0;
    u32 result = L_UNIT_DESCRIPTION_LOAD(file);
    ZephraFile::FileClose(file);
    return result;
}

// The file offset of a type's animation (row, direction).
u32 AnimationAt(u32 type, u32 row, u32 dir) { return GENERAL + type * RECORD + 22 + (row * 8 + dir) * 70; }

// A copy of both tables, to see whether a load changed them.
struct Tables {
    // Both copies are taken when the object is made, so make it after the load whose result is to
    // be kept.
    std::unique_ptr<L_UNIT_GENERAL_DESCRIPTION_STRUCT> General{
        new L_UNIT_GENERAL_DESCRIPTION_STRUCT(L_UNIT_GENERAL_DESCRIPTION)};
    std::vector<u8> Types{(const u8*)L_UNIT_DESCRIPTION, (const u8*)L_UNIT_DESCRIPTION + sizeof(L_UNIT_DESCRIPTION)};
    bool Unchanged() const {
        return std::memcmp(General.get(), &L_UNIT_GENERAL_DESCRIPTION, sizeof(L_UNIT_GENERAL_DESCRIPTION)) == 0 &&
               std::memcmp(Types.data(), L_UNIT_DESCRIPTION, Types.size()) == 0;
    }
};

TEST(UnitDescription, SampleFileLoadsAndSavesBackByteForByte) {
    const std::vector<u8> sample = ScratchDir::Read(SamplePath());
    ASSERT_EQ(sample.size(), L_UNIT_DESCRIPTION_FILE_SIZE);
    ASSERT_EQ(LoadFile(SamplePath()), 1u);
    // Fields land where the file has them.
    EXPECT_EQ((u16)L_UNIT_DESCRIPTION[5].Defence, ZephraEndian::GetWordLSB(&sample[GENERAL + 5 * RECORD + 8]));
    EXPECT_EQ((u16)L_UNIT_DESCRIPTION[0].StepPerTick, 12);
    // Row 1 is the attack cycle and the frame count is the word 60 bytes into an animation: 15120
    // + 17 * 7898 + 22 + 8 * 70 + 60 = 150028.
    EXPECT_EQ((u16)L_UNIT_DESCRIPTION[17].Animation[1][0].FrameCount,
              ZephraEndian::GetWordLSB(&sample[AnimationAt(17, 1, 0) + 60]));
    // The last animation of the general block starts at (26 * 8 + 7) * 70 = 15050 and ends at
    // 15120, so a wrong stride anywhere before it would show here.
    EXPECT_EQ((u16)L_UNIT_GENERAL_DESCRIPTION.CarriedWare[26][7].Sprite[0],
              ZephraEndian::GetWordLSB(&sample[(26 * 8 + 7) * 70]));

    ScratchDir dir;
    int* out = ZephraFile::FileOpen("unit.dat", ZEPFILE_WRITE);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(L_UNIT_DESCRIPTION_SAVE(out), 1u);
    ZephraFile::FileClose(out);
    EXPECT_EQ(ScratchDir::Read("unit.dat"), sample);
}

// What the rules rely on beyond the loader's checks.
TEST(UnitDescription, SampleDataKeepsTheRulesConstraints) {
    ASSERT_EQ(LoadFile(SamplePath()), 1u);
    for (u32 t = 0; t < L_UNIT_TYPE_COUNT; t++) {
        SCOPED_TRACE(t);
        const L_UNIT_DESCRIPTION_STRUCT& d = L_UNIT_DESCRIPTION[t];
        const u32 cycle = d.Animation[1][0].FrameCount;
        if (t == 17 || t == 18) {
            // The drawing sound frame lies inside the cycle and is no blow frame.
            const u32 sound = t == 17 ? 14 : 19;
            EXPECT_GT(cycle, sound);
            EXPECT_NE(d.BlowFrame, sound);
            EXPECT_NE(d.BlowFrame, cycle - 1);
        } else if (t >= L_UNIT_TYPE_FIRST_SOLDIER && t < L_UNIT_TYPE_FIRST_ANIMAL) {
            EXPECT_NE(d.BlowFrame, 4);  // the frame of the fight noise
            EXPECT_NE(d.BlowFrame, cycle - 1);
            // The division drops the fraction, so an attack below the defence gives 0: 50 / 60 is
            // 0, 60 / 50 is 1. The loader refuses a defence of 0.
            EXPECT_GT(d.Attack / d.Defence, 0);
        }
        if (t >= L_UNIT_TYPE_FIRST_ANIMAL) {
            EXPECT_LE(d.AnimalKind, 3);
        } else {
            EXPECT_GE((u16)d.MaxHitPoints, 1);
        }
        // Every walking animation holds the standing frames 0..7 of the display.
        for (u32 dir = 0; dir < L_UNIT_DIRECTIONS; dir++) EXPECT_GE((u16)d.Animation[0][dir].FrameCount, 8);
    }
}

// Soldiers fight as they are named: the mounted are the fastest, lances and pikes have
// their bonus against the mounted, swords outfight axes and axes militia.
TEST(UnitDescription, SampleSoldiersFightAsNamed) {
    ASSERT_EQ(LoadFile(SamplePath()), 1u);
    const L_UNIT_DESCRIPTION_STRUCT* d = L_UNIT_DESCRIPTION;
    for (u32 t = L_UNIT_TYPE_FIRST_SOLDIER; t < L_UNIT_TYPE_FIRST_ANIMAL; t++) {
        SCOPED_TRACE(t);
        // Types 21 and 22 are not compared with each other, nor are 19 and 20, so the two of a
        // pair may be equal.
        const bool mounted = t == 21 || t == 22, polearm = t == 19 || t == 20;
        if (!mounted) {
            EXPECT_GT(+d[21].StepPerTick, +d[t].StepPerTick);
        }
        if (!polearm) {
            EXPECT_GT(+d[19].AttackBonusMounted, +d[t].AttackBonusMounted);
        }
    }
    EXPECT_LT(+d[14].Attack, +d[15].Attack);
    EXPECT_LT(+d[15].Attack, +d[16].Attack);
}

struct Hostile {
    const char* name;
    void (*Damage)(std::vector<u8>& file);
};

// Overwrites two bytes in place, low byte first; both must lie inside the file.
void PutWord(std::vector<u8>& f, u32 at, u16 v) { ZephraEndian::PutWordLSB(&f[at], v); }

TEST(UnitDescription, BadFilesAreRefusedAndLeaveTheTables) {
    // Each case breaks one rule and leaves the rest of the file good, so a refusal points to that
    // rule. The last one copies the low byte of the frame count into the blow frame: with n frames
    // numbered 0 to n - 1, frame n is the first one outside.
    const Hostile cases[] = {
        {"empty", [](std::vector<u8>& f) { f.clear(); }},
        {"one byte short", [](std::vector<u8>& f) { f.pop_back(); }},
        {"one byte long", [](std::vector<u8>& f) { f.push_back(0); }},
        {"carried ware without frames", [](std::vector<u8>& f) { PutWord(f, 3 * 70 + 60, 0); }},
        {"frame count past the 30 frames", [](std::vector<u8>& f) { PutWord(f, AnimationAt(20, 13, 7) + 60, 31); }},
        {"dying without frames", [](std::vector<u8>& f) { PutWord(f, AnimationAt(34, 3, 2) + 60, 0); }},
        {"attack cycle without frames", [](std::vector<u8>& f) { PutWord(f, AnimationAt(14, 1, 0) + 60, 0); }},
        {"defence 0", [](std::vector<u8>& f) { PutWord(f, GENERAL + 5 * RECORD + 8, 0); }},
        {"step per tick 1", [](std::vector<u8>& f) { PutWord(f, GENERAL + 30 * RECORD + 10, 1); }},
        {"blow frame outside the attack cycle",
         [](std::vector<u8>& f) { f[GENERAL + 17 * RECORD + 17] = f[AnimationAt(17, 1, 0) + 60]; }},
    };
    ASSERT_EQ(LoadFile(SamplePath()), 1u);
    // Taken after the good load and used for all cases, since a refused load must not change the
    // tables for the next one either.
    const Tables before;
    const std::vector<u8> sample = ScratchDir::Read(SamplePath());
    ScratchDir dir;
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that damage does not add up.
        std::vector<u8> bytes = sample;
        c.Damage(bytes);
        ScratchDir::Write("bad.dat", bytes);
        EXPECT_EQ(LoadFile("bad.dat"), 0u);
        EXPECT_TRUE(before.Unchanged());
    }
    EXPECT_EQ(L_UNIT_DESCRIPTION_LOAD(nullptr), 0u);
}

TEST(UnitDescription, SinusTableIsTheTruncatedSineTimesNine) {
    L_UNIT_GENERAL_CREATE_SINUS_TABLE();
    // 64 steps make half a wave, and the fraction is cut off, not rounded: entry 16 is 0.707 * 9 =
    // 6.36, stored as 6.
    for (u32 i = 0; i < L_UNIT_SINUS_ENTRIES; i++) {
        EXPECT_EQ(L_UNIT_GENERAL_MOVEMENT_SINUS_TABLE[i], (u16)std::trunc(std::sin(i * 3.1415926535 / 64) * 9)) << i;
    }
    EXPECT_EQ(L_UNIT_GENERAL_MOVEMENT_SINUS_TABLE[32], 9);
    EXPECT_EQ(L_UNIT_GENERAL_MOVEMENT_SINUS_TABLE[63], 0);
}

TEST(SoundSet, FrameFindsTheFirstBoundSoundBeforeTheEndOfTheList) {
    X_SOUND_SET set;
    // 255 means no sound; a new set has nothing bound, not even to frame 0.
    EXPECT_EQ(set.CheckForValidFrame(0), 255);
    set.Sound[0] = 3;
    set.Frame[0] = 100;
    set.Sound[1] = 4;
    set.Frame[1] = 100;
    set.Sound[2] = 5;
    set.Frame[2] = 200;
    set.Frame[3] = 0xFFFF;
    set.Sound[4] = 6;
    set.Frame[4] = 300;  // after the end of the list
    EXPECT_EQ(set.CheckForValidFrame(100), 3);
    EXPECT_EQ(set.CheckForValidFrame(200), 5);
    EXPECT_EQ(set.CheckForValidFrame(300), 255);
    EXPECT_EQ(set.CheckForValidFrame(0xFFFF), 255);
    // Filling every entry overwrites the end mark 0xFFFF, so now only the size of the array ends
    // the search. Frame 21 is 10 + 11 and lies in entry 11.
    for (u32 i = 0; i < X_SOUND_SET_ENTRIES; i++) {
        set.Sound[i] = (u8)i;
        set.Frame[i] = (u16)(10 + i);
    }
    EXPECT_EQ(set.CheckForValidFrame(21), 11);  // the twelfth entry still counts
}

}  // namespace
