/*
 * Checks random numbers, distances and hit zones against values worked out by other means.
 * RandomTest compares the float generator with an integer model draw by draw, then lets
 * ForceNextUni fix the next draw, so the scaling in RandomValue, RRand and Rand can be compared
 * with a product that is rounded once. The generator, its stack and the zone table are static
 * state of ZephraApp, so the fixtures bring them to a known start before each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/zephra-app.h"

namespace {

// The same generator in integers: every value is a count of 2^-24 steps.
class IntegerRanmar {
public:
    // Splits the two seeds into four small numbers and fills each table entry from its highest bit
    // down. For ij = 666 and kl = 31334 they start as i = 5, j = 137, k = 8 and l = 69. m has to
    // be computed before i, j and k move on.
    IntegerRanmar(s32 ij, s32 kl) {
        s32 i = (ij / 177) % 177 + 2, j = ij % 177 + 2, k = (kl / 169) % 178 + 1, l = kl % 169;
        for (s32& entry : u) {
            entry = 0;
            for (int bit = 23; bit >= 0; bit--) {
                s32 m = (((i * j) % 179) * k) % 179;
                i = j;
                j = k;
                k = m;
                l = (53 * l + 1) % 169;
                if ((l * m) % 64 >= 32) entry |= 1 << bit;
            }
        }
    }

    // Subtracts two table entries modulo 2^24 and stores the difference before c is taken off, so
    // c never enters the table. c runs modulo 16777213: the first call makes it 362436 - 7654321 +
    // 16777213 = 9485328. Each operand is below its modulus, so one addition is enough to correct
    // a negative result.
    s32 Next() {
        s32 uni = u[i97] - u[j97];
        if (uni < 0) uni += One;
        u[i97] = uni;
        i97 = i97 == 0 ? 96 : i97 - 1;
        j97 = j97 == 0 ? 96 : j97 - 1;
        c -= 7654321;
        if (c < 0) c += 16777213;
        uni -= c;
        return uni < 0 ? uni + One : uni;
    }

    static constexpr s32 One = 1 << 24;

private:
    s32 u[97];
    s32 c = 362436;
    s32 i97 = 96;
    s32 j97 = 32;
};

// Exact for generator values: a multiple of 2^-24 below 1 becomes a whole number that an f32 holds
// without rounding.
s32 Scaled(f32 uni) { return (s32)(uni * 16777216.0f); }

// The generator's next draw becomes exactly k / 2^24.
void ForceNextUni(s32 k) {
    // The draw subtracts u[1] = 0 from u[0] = k / 2^24, and c equal to cd makes the correction 0.
    // k must lie in 0..2^24 - 1. A draw moves the indices and c on, so call this again before each
    // draw to be forced.
    ZepRandom& r = ZephraApp::Random;
    r.u[0] = (f32)k / 16777216.0f;
    r.u[1] = 0.0f;
    r.i97 = 0;
    r.j97 = 1;
    r.c = r.cd;
}

class RandomTest : public testing::Test {
protected:
    void SetUp() override {
        ZephraApp::RandomStackPos = 0;
        ZephraApp::Randomize(666);
    }
    void TearDown() override { ZephraApp::RandomStackPos = 0; }
};

TEST_F(RandomTest, GeneratorMatchesIntegerModel) {
    // Folded seed -> the seed pair the model is built from.
    struct Case {
        s32 seed;
        s32 folded;
    };
    // Seeds outside 0..32000 are moved into it in steps of 32000: -64001 + 3 * 32000 is 31999.
    // 64000 stops at 32000 and -32000 at 0, so both ends are seeds of their own.
    for (Case c : {Case{666, 666}, Case{0, 0}, Case{32000, 32000}, Case{-1, 31999}, Case{32001, 1},
                   Case{-64001, 31999}, Case{64000, 32000}, Case{-2147483647 - 1, 4352}, Case{-32000, 0},
                   Case{2147483647, 27647}}) {
        ZepRandom r;
        r.Seed(c.seed);
        IntegerRanmar model(c.folded, 32000 - c.folded);
        for (int n = 0; n < 10000; n++) {
            s32 expected = model.Next();
            f32 uni = r.RanMar();
            ASSERT_EQ(Scaled(uni), expected) << "seed " << c.seed << " draw " << n;
            ASSERT_LT(uni, 1.0f);
        }
    }
}

TEST_F(RandomTest, SeedsZeroAndFullRangeDiffer) {
    ZepRandom a, b;
    a.Seed(0);
    b.Seed(32000);
    bool differ = false;
    for (int n = 0; n < 97; n++) differ |= a.u[n] != b.u[n];
    EXPECT_TRUE(differ);
}

TEST_F(RandomTest, PublishedRanmarCheck) {
    ZepRandom r;
    r.SeedPair(1802, 9373);
    for (int n = 0; n < 20000; n++) r.RanMar();
    for (s32 expected : {6533892, 14220222, 7275067, 6172232, 8354498, 10633180}) {
        EXPECT_EQ(Scaled(r.RanMar()), expected);
    }
}

TEST_F(RandomTest, GoldenSequenceAfterSeed666) {
    std::vector<u32> values;
    // The three loops draw from one stream, so reordering or lengthening one of them changes the
    // values expected from the later ones.
    for (int n = 0; n < 12; n++) values.push_back(ZephraApp::RandomValue(100));
    std::vector<s32> ranged;
    for (int n = 0; n < 6; n++) ranged.push_back(ZephraApp::RRand(-50, 50));
    std::vector<s32> plain;
    for (int n = 0; n < 6; n++) plain.push_back(ZephraApp::Rand());
    EXPECT_EQ(values, (std::vector<u32>{51, 17, 51, 26, 94, 32, 76, 53, 46, 38, 95, 98}));
    EXPECT_EQ(ranged, (std::vector<s32>{2, -8, 35, -3, -12, 24}));
    EXPECT_EQ(plain, (std::vector<s32>{16221, 11378, 4384, 7530, 31087, 2303}));
}

TEST_F(RandomTest, RandomValueIsTheSinglePrecisionProduct) {
    for (u32 n : {1u, 2u, 3u, 7u, 33u, 100u, 65536u, 16777217u, 4294967295u}) {
        f32 range = (f32)n;
        for (s32 k = 0; k < IntegerRanmar::One; k += n <= 100 ? 1 : 97) {
            ForceNextUni(k);
            // The exact product in double, rounded once to single precision.
            f32 product = (f32)((f64)k / 16777216.0 * (f64)range);
            // The product's factors have at most 24 significant bits each, so it is exact in an
            // f64 and only the cast to f32 rounds. For n = 3 and k = 8388608 it is 1.5, which
            // gives 1.
            u32 expected = product >= range ? n - 1 : (u32)product;
            u32 v = ZephraApp::RandomValue(n);
            ASSERT_EQ(v, expected) << "n " << n << " k " << k;
            ASSERT_LT(v, n);
        }
    }
}

TEST_F(RandomTest, RandomValueEdges) {
    for (int n = 0; n < 1000; n++) EXPECT_EQ(ZephraApp::RandomValue(1), 0u);
    // n = 0 keeps the generator's answer n - 1.
    EXPECT_EQ(ZephraApp::RandomValue(0), 0xFFFFFFFFu);
    // (f32)n rounds up to 2^32 here; the largest draw still converts in range.
    ForceNextUni(IntegerRanmar::One - 1);
    EXPECT_EQ(ZephraApp::RandomValue(0xFFFFFFFFu), 4294967040u);
}

TEST_F(RandomTest, RRandRoundsOnce) {
    struct Range {
        s32 lo, hi;
    };
    for (Range r : {Range{0, 9}, Range{5, 5}, Range{-5, 5}, Range{1, 100}, Range{-1000, 1000}, Range{0, 65535},
                    Range{100000, 1100000}, Range{0, 1 << 30}}) {
        f32 span = (f32)(r.hi - r.lo) + 1.0f;
        // 2^24 - 1 is a multiple of 7, so the largest draw is among those tried.
        for (s32 k = 0; k < IntegerRanmar::One; k += 7) {
            ForceNextUni(k);
            f32 sum = (f32)((f64)span * ((f64)k / 16777216.0) + (f64)(f32)r.lo);
            // The sum can round up past hi: for 100000..1100000 the largest draw gives about
            // 1100000.94, which is 1100001 in single precision and is cut to hi. The cast drops
            // the fraction towards zero, so -2.25 becomes -2.
            s32 expected = sum > (f32)r.hi ? r.hi : (s32)sum;
            s32 v = ZephraApp::RRand(r.lo, r.hi);
            ASSERT_EQ(v, expected) << r.lo << ".." << r.hi << " k " << k;
            ASSERT_GE(v, r.lo);
            ASSERT_LE(v, r.hi);
        }
    }
}

TEST_F(RandomTest, RRandExtremesStayInRange) {
    for (s32 k : {0, IntegerRanmar::One / 2, IntegerRanmar::One - 1}) {
        ForceNextUni(k);
        s32 v = ZephraApp::RRand(-2147483647 - 1, 2147483647);
        EXPECT_LE(v, 2147483647);
        // The first RRand used up the forced draw. As an f32, 2147483647 becomes 2^31, one more
        // than an s32 holds, yet the result must still be 2147483647.
        ForceNextUni(k);
        EXPECT_EQ(ZephraApp::RRand(2147483647, 2147483647), 2147483647);
    }
    for (int n = 0; n < 1000; n++) EXPECT_EQ(ZephraApp::RRand(5, 5), 5);
}

TEST_F(RandomTest, RandIsTheSinglePrecisionProduct) {
    for (s32 k = 0; k < IntegerRanmar::One; k += 3) {
        ForceNextUni(k);
        s32 expected = (s32)(f32)((f64)k / 16777216.0 * 32767.0);
        ASSERT_EQ(ZephraApp::Rand(), expected) << k;
    }
    // The largest product is 32767 - 32767 / 2^24, about 32766.998, so 32767 is never returned.
    ForceNextUni(IntegerRanmar::One - 1);
    EXPECT_EQ(ZephraApp::Rand(), 32766);
}

TEST_F(RandomTest, PushAndPopRestoreTheState) {
    ZephraApp::RandomPush();
    std::vector<u32> first;
    for (int n = 0; n < 5; n++) first.push_back(ZephraApp::RandomValue(1000));
    ZephraApp::RandomPop();
    std::vector<u32> again;
    for (int n = 0; n < 5; n++) again.push_back(ZephraApp::RandomValue(1000));
    EXPECT_EQ(first, again);
    EXPECT_EQ(ZephraApp::RandomStackPos, 0);
}

TEST_F(RandomTest, StackHoldsFourStates) {
    // Pop on an empty stack changes nothing.
    ZepRandom before = ZephraApp::Random;
    ZephraApp::RandomPop();
    EXPECT_EQ(ZephraApp::Random.i97, before.i97);
    EXPECT_EQ(ZephraApp::RandomStackPos, 0);

    u32 marks[5];
    for (int n = 0; n < 5; n++) {
        ZephraApp::RandomPush();
        ZepRandom copy = ZephraApp::Random;
        // The mark comes from a copy, which leaves the live state equal to the pushed one; the
        // Rand call below then moves it on, so each push saves a different state.
        marks[n] = (u32)Scaled(copy.RanMar());
        ZephraApp::Rand();
    }
    EXPECT_EQ(ZephraApp::RandomStackPos, 4);
    // The fifth push was refused: the newest saved state is the fourth.
    for (int n = 3; n >= 0; n--) {
        ZephraApp::RandomPop();
        EXPECT_EQ((u32)Scaled(ZephraApp::Random.RanMar()), marks[n]);
    }
    EXPECT_EQ(ZephraApp::RandomStackPos, 0);
}

TEST(DistanceTest, Table) {
    struct Case {
        s32 x1, y1, x2, y2;
        u32 octagon, exact;
    };
    // For the offsets (100, 0) and (100, 100) the estimate is 97 and 136, while the true lengths
    // are 100 and 141.4; the exact form drops the fraction. The last row's difference, 4294967295,
    // fits only an unsigned value, and the limit below keeps it away from DistanceExact.
    for (Case c : {Case{0, 0, 100, 0, 97, 100}, Case{0, 0, 100, 100, 136, 141}, Case{0, 0, 3, 4, 5, 5},
                   Case{0, 0, 0, 0, 0, 0}, Case{-50, -50, 50, 50, 136, 141}, Case{-10, 7, -10, 7, 0, 0},
                   Case{-2147483647 - 1, 0, 2147483647, 0, 4127195137u, 4294967295u}}) {
        EXPECT_EQ(ZephraApp::Distance(c.x1, c.y1, c.x2, c.y2), c.octagon) << c.x1 << "," << c.y1;
        EXPECT_EQ(ZephraApp::Distance(c.x2, c.y2, c.x1, c.y1), c.octagon);
        EXPECT_EQ(ZephraApp::Distance(c.y1, c.x1, c.y2, c.x2), c.octagon);
        if (c.exact <= 65535u) {
            EXPECT_EQ(ZephraApp::DistanceExact(c.x1, c.y1, c.x2, c.y2), c.exact);
            EXPECT_EQ(ZephraApp::DistanceExact(c.x2, c.y2, c.x1, c.y1), c.exact);
        }
    }
}

TEST(DistanceTest, OctagonStaysNearTheEuclideanDistance) {
    for (s32 dx = 0; dx <= 400; dx += 3) {
        for (s32 dy = 0; dy <= 400; dy += 7) {
            f64 truth = std::sqrt((f64)dx * dx + (f64)dy * dy);
            f64 estimate = ZephraApp::Distance(0, 0, dx, dy);
            EXPECT_NEAR(estimate, truth, truth * 0.05 + 1.0) << dx << "," << dy;
        }
    }
}

class ZoneTest : public testing::Test {
protected:
    void SetUp() override {
        // The old table has to go first, because SetMaxZones has no effect while one exists.
        ZephraApp::FreeZones();
        ZephraApp::SetMaxZones(200);
        ASSERT_TRUE(ZephraApp::CreateZones());
        ZephraApp::InitZones();
    }
    void TearDown() override {
        ZephraApp::FreeZones();
        ZephraApp::SetMaxZones(200);
    }
};

TEST_F(ZoneTest, EdgesAreInclusive) {
    ZephraApp::AddZone(4, 10, 10, 5, 5);
    EXPECT_TRUE(ZephraApp::ZoneHit(4, 10, 10));
    EXPECT_TRUE(ZephraApp::ZoneHit(4, 15, 15));
    EXPECT_FALSE(ZephraApp::ZoneHit(4, 16, 10));
    EXPECT_FALSE(ZephraApp::ZoneHit(4, 9, 12));
    EXPECT_FALSE(ZephraApp::ZoneHit(5, 12, 12));
    ZephraApp::ZoneFree(4);
    EXPECT_FALSE(ZephraApp::ZoneHit(4, 12, 12));
}

TEST_F(ZoneTest, FindLowestOrHighest) {
    ZephraApp::AddZone(3, 0, 0, 20, 20);
    ZephraApp::AddZone(7, 10, 10, 20, 20);
    ZephraApp::AddZone(9, 100, 100, 1, 1);
    // Mode 1 returns the highest matching id, 0 and 2 the lowest. Zone 3 covers 0..20 and zone 7
    // covers 10..30, so (15, 15) lies in both and (25, 25) in zone 7 alone.
    EXPECT_EQ(ZephraApp::ZoneFind(15, 15, 0), 3);
    EXPECT_EQ(ZephraApp::ZoneFind(15, 15, 2), 3);
    EXPECT_EQ(ZephraApp::ZoneFind(15, 15, 1), 7);
    EXPECT_EQ(ZephraApp::ZoneFind(25, 25, 0), 7);
    EXPECT_EQ(ZephraApp::ZoneFind(50, 50, 1), -1);
    ZephraApp::InitZones();
    EXPECT_EQ(ZephraApp::ZoneFind(15, 15, 0), -1);
}

TEST_F(ZoneTest, IdsBeyondTheTableAreIgnored) {
    ZephraApp::AddZone(199, 0, 0, 10, 10);
    ZephraApp::AddZone(200, 0, 0, 10, 10);
    ZephraApp::ZoneFree(200);
    EXPECT_TRUE(ZephraApp::ZoneHit(199, 5, 5));
    EXPECT_FALSE(ZephraApp::ZoneHit(200, 5, 5));
    EXPECT_EQ(ZephraApp::ZoneFind(5, 5, 1), 199);
    // Negative corners: the point arguments are unsigned, so only 0.. can hit.
    ZephraApp::AddZone(0, -5, -5, 10, 10);
    EXPECT_TRUE(ZephraApp::ZoneHit(0, 0, 5));
}

TEST_F(ZoneTest, TableSizeIsFixedOnceCreated) {
    ZephraApp::SetMaxZones(10);
    EXPECT_EQ(ZephraApp::MaxZones, 200u);
    ZephraApp::FreeZones();
    ZephraApp::SetMaxZones(0);
    // Creating a table of size 0 succeeds, and even id 0 is then out of range.
    EXPECT_TRUE(ZephraApp::CreateZones());
    ZephraApp::AddZone(0, 0, 0, 10, 10);
    EXPECT_EQ(ZephraApp::ZoneFind(1, 1, 0), -1);
    EXPECT_FALSE(ZephraApp::ZoneHit(0, 1, 1));
}

}  // namespace
