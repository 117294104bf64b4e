/*
 * Checks a 256-entry palette: the nearest-colour search, rotating colour ranges, colour changes
 * and the file record. The tests lean on a grey ramp whose entry index equals its three channel
 * values, so an expected colour can be read as an index and the reverse. Cycles and colour changes
 * stay in the palette object and affect later calls on it, so the order of calls within a test
 * matters. The record test saves a palette, edits the saved bytes and loads them back through
 * scratch files.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/gfx_bob.h"
#include "display/gfx_palette.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"
#include "tests/support/scratch-dir.h"

namespace {

// Entry i is (i, i, i).
GFX_PALETTE GreyRamp() {
    GFX_PALETTE p;
    for (u32 i = 0; i < 256; i++) p.SetRGB((u8)i, (u8)i, (u8)i, (u8)i);
    return p;
}

TEST(GfxPalette, FindBestColorSkipsCyclesAndTheEnds) {
    GFX_PALETTE p = GreyRamp();
    EXPECT_EQ(p.FindBestColor(100, 100, 100), 100);
    EXPECT_EQ(p.FindBestColor(0, 0, 0), 1);      // never 0
    EXPECT_EQ(p.FindBestColor(255, 255, 255), 254);  // nor 255
    // Two entries at the same distance: the lower one.
    p.SetRGB(50, 10, 10, 10);
    p.SetRGB(60, 10, 10, 10);
    EXPECT_EQ(p.FindBestColor(10, 10, 10), 10);
    // With entry 10 now black, entries 50 and 60 are both exact matches and the lower one wins.
    p.SetRGB(10, 0, 0, 0);
    EXPECT_EQ(p.FindBestColor(10, 10, 10), 50);
    // A cycle (240, 8) keeps the search off 240..248, the entry after it included.
    ASSERT_EQ(p.CreateColorCycling(240, 8, 0), 0);
    EXPECT_EQ(p.CheckColorForCycling(248), 1u);
    EXPECT_EQ(p.CheckColorForCycling(249), 0u);
    EXPECT_EQ(p.CheckColorForCycling(239), 0u);
    // 244 lies inside the skipped range; 239 and 249 are both 5 away, so the lower index is
    // expected.
    EXPECT_EQ(p.FindBestColor(244, 244, 244), 239);
    EXPECT_EQ(p.FindBestColor(249, 249, 249), 249);
    // Nothing left to choose: 0.
    GFX_PALETTE all = GreyRamp();
    // The range 1..254 covers every entry the search could return.
    all.CreateColorCycling(1, 254, 0);
    EXPECT_EQ(all.FindBestColor(30, 40, 50), 0);
}

TEST(GfxPalette, CyclesRotateByTheirDelay) {
    GFX_PALETTE p = GreyRamp();
    // The return value is the slot index; all eight slots are filled here, so the next call is
    // refused.
    for (u16 i = 0; i < 8; i++) ASSERT_EQ(p.CreateColorCycling((u16)(10 * i + 1), 3, 1), i);
    EXPECT_EQ(p.CreateColorCycling(200, 3, 0), GFX_PALETTE_NO_CYCLE);
    GFX_PALETTE q = GreyRamp();
    // 250 + 6 would take in entry 255; the refusal must also leave CycleCount as it was.
    EXPECT_EQ(q.CreateColorCycling(250, 6, 0), GFX_PALETTE_NO_CYCLE);
    EXPECT_EQ(q.CycleCount, 0);

    ASSERT_EQ(q.CreateColorCycling(240, 8, 0), 0);
    EXPECT_EQ(q.UpdateAllColorCycles(), 1u);
    // Colours move up one entry and the last wraps to the first. Entry 248 stays put, although the
    // search avoids it.
    EXPECT_EQ(q.Entry[240].Red, 247);
    EXPECT_EQ(q.Entry[241].Red, 240);
    EXPECT_EQ(q.Entry[247].Red, 246);
    EXPECT_EQ(q.Entry[248].Red, 248);

    // Delay 2: on the first update and then on every third.
    GFX_PALETTE slow = GreyRamp();
    slow.CreateColorCycling(100, 2, 2);
    std::vector<u32> rotated;
    for (u32 call = 1; call <= 7; call++)
        if (slow.UpdateAllColorCycles()) rotated.push_back(call);
    EXPECT_EQ(rotated, (std::vector<u32>{1, 4, 7}));
    // A range of one entry, or a cycle not in use, changes nothing.
    GFX_PALETTE one = GreyRamp();
    one.CreateColorCycling(30, 1, 0);
    one.UpdateAllColorCycles();
    // Only slot 0 was created, so slot 5 is the unused one.
    one.UpdateColorCycling(5);
    EXPECT_EQ(one.Entry[30].Red, 30);
}

TEST(GfxPalette, ColourChangesLeaveTheEndsAlone) {
    GFX_PALETTE p = GreyRamp();
    GFX_PALETTE black;
    // The second argument is a percentage: 100 goes a quarter of the way to 0, giving 75. At 200
    // the result stops at 0.
    p.MorphPalette(&black, 25);
    EXPECT_EQ(p.Entry[100].Red, 75);
    EXPECT_EQ(p.Entry[255].Red, 255);
    p.MorphPalette(&black, 200);
    EXPECT_EQ(p.Entry[100].Red, 0);
    EXPECT_EQ(p.Entry[255].Red, 255);

    GFX_PALETTE b = GreyRamp();
    b.ChangeBrightness(-20);
    EXPECT_EQ(b.Entry[10].Green, 0);
    EXPECT_EQ(b.Entry[100].Green, 80);
    EXPECT_EQ(b.Entry[0].Green, 0);
    b.ChangeBrightness(300);
    EXPECT_EQ(b.Entry[100].Green, 255);
    EXPECT_EQ(b.Entry[0].Green, 0);

    GFX_PALETTE c = GreyRamp();
    c.ChangeContrast(0);
    EXPECT_EQ(c.Entry[200].Blue, 200);
    c.ChangeContrast(20);
    // A channel moves away from 127 by d * (d / 20) in whole-number division, d being its distance
    // from 127. For 200, d is 73 and the step 73 * 3 = 219, held at 255.
    EXPECT_EQ(c.Entry[200].Blue, 255);  // 73 * (73 / 20) past the top
    EXPECT_EQ(c.Entry[137].Blue, 137);  // 10 / 20 is 0
    EXPECT_EQ(c.Entry[87].Blue, 87 - 40 * 2);

    // A bob drawn for one palette, in another: every pixel to its nearest colour, 0 too.
    GFX_PALETTE inverted;
    for (u32 i = 0; i < 256; i++) inverted.SetRGB((u8)i, (u8)(255 - i), (u8)(255 - i), (u8)(255 - i));
    const u8 pixels[3] = {0, 100, 254};
    GFX_BOB bob;
    bob.Construct(3, 1, pixels);
    GreyRamp().RemapBob(&bob, &inverted);
    // Black sits exactly at inverted entry 255, which the search skips, so 254 with grey 1 is
    // next.
    EXPECT_EQ(bob.GetColor(0, 0), 254);
    EXPECT_EQ(bob.GetColor(1, 0), 155);
    EXPECT_EQ(bob.GetColor(2, 0), 1);
    bob.Destruct();
}

TEST(GfxPalette, RecordRoundTripAndHostileRecords) {
    ScratchDir dir;
    GFX_PALETTE p = GreyRamp();
    p.CreateColorCycling(224, 5, 0);
    p.CreateColorCycling(237, 3, 2);
    int* out = ZephraFile::FileOpen("pal.rec", ZEPFILE_WRITE);
    ASSERT_EQ(p.WriteToFile(out), 1u);
    ZephraFile::FileClose(out);
    std::vector<u8> record = ScratchDir::Read("pal.rec");
    // 256 colours of 3 bytes make 768, eight cycle slots of 8 bytes bring it to 832, and a
    // two-byte cycle count ends the record.
    ASSERT_EQ(record.size(), 834u);
    EXPECT_EQ(record[768 + 8 + 2], 3);  // the second cycle's count
    EXPECT_EQ(record[832], 2);

    auto load = [](const std::vector<u8>& bytes, GFX_PALETTE& into) {
        ScratchDir::Write("in.rec", bytes);
        int* f = ZephraFile::FileOpen("in.rec", ZEPFILE_READ);
        u32 r = into.Load(f);
        ZephraFile::FileClose(f);
        return r;
    };
    GFX_PALETTE q;
    ASSERT_EQ(load(record, q), 1u);
    EXPECT_EQ(q.Entry[77].Green, 77);
    EXPECT_EQ(q.CycleCount, 2);
    EXPECT_EQ(q.Cycle[1].First, 237);

    // A record naming 300 cycles and a range past the table is bounded by the table.
    std::vector<u8> hostile = record;
    ZephraEndian::PutWordLSB(&hostile[832], 300);
    ZephraEndian::PutWordLSB(&hostile[768 + 16], 250);
    ZephraEndian::PutWordLSB(&hostile[768 + 18], 60000);
    ZephraEndian::PutWordLSB(&hostile[768 + 24], 9000);
    ASSERT_EQ(load(hostile, q), 1u);
    EXPECT_EQ(q.CycleCount, 8);
    // The start of 250 is kept and the count of 60000 is cut to 6.
    EXPECT_EQ(q.Cycle[2].First + q.Cycle[2].Count, 256);
    for (const GFX_COLOR_CYCLE& c : q.Cycle) EXPECT_LE(c.First + c.Count, 256);
    // Rotation is where an unbounded range would reach past the table, so the loaded cycles are
    // also run.
    for (u32 i = 0; i < 20; i++) q.UpdateAllColorCycles();
    // A short record fails.
    EXPECT_EQ(load(std::vector<u8>(record.begin(), record.end() - 1), q), 0u);
}

}  // namespace
