/*
 * A single sprite record is read from and written to files, and bobs are also filled straight from
 * memory or from another bob. The records come from the data tool's SpriteRecord, so GFX_BOB has
 * to agree with it byte for byte. One bob is often reused for several reads, which shows that a
 * failed or empty read leaves no pixels from before.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/gfx_bob.h"
#include "framework/zephra-file.h"
#include "tests/support/abort-expect.h"
#include "tests/support/scratch-dir.h"
#include "tools/ostvale-data/byte-image.h"
#include "tools/ostvale-data/sprite-files.h"

namespace {

SpriteImage Sample() {
    SpriteImage s(3, 2, -20, -35);
    // Two rows of three: 1, 0, 2 above 3, 4, 0.
    s.Pixels = {1, 0, 2, 3, 4, 0};
    return s;
}

// Keeps the record open for as long as the object lives. A ScratchDir must be declared before it,
// so that the file is closed before that object is destroyed.
struct OpenFile {
    int* File;
    explicit OpenFile(const std::vector<u8>& bytes) {
        ScratchDir::Write("record.bin", bytes);
        File = ZephraFile::FileOpen("record.bin", ZEPFILE_READ);
    }
    ~OpenFile() { ZephraFile::FileClose(File); }
};

TEST(GfxBobRecord, WritesAndReadsTheToolsRecord) {
    ScratchDir dir;
    const std::vector<u8> record = SpriteRecord(Sample());
    OpenFile in(record);
    GFX_BOB bob;
    ASSERT_EQ(bob.ReadfromFile(in.File), 1u);
    EXPECT_EQ(bob.Width, 3);
    EXPECT_EQ(bob.Height, 2);
    EXPECT_EQ(bob.GetHotShot().x, -20);
    EXPECT_EQ(bob.GetHotShot().y, -35);
    EXPECT_EQ(bob.GetColor(2, 0), 2);
    // Column 3 is outside the width and gives 0; without a bounds check it would give 3, the first
    // pixel of the next row.
    EXPECT_EQ(bob.GetColor(3, 0), 0);

    int* out = ZephraFile::FileOpen("copy.bin", ZEPFILE_WRITE);
    EXPECT_EQ(bob.WriteToFile(out), 1u);
    ZephraFile::FileClose(out);
    EXPECT_EQ(ScratchDir::Read("copy.bin"), record);
    bob.Destruct();

    // An empty bob writes nothing; a record of width 0 reads as one.
    out = ZephraFile::FileOpen("empty.bin", ZEPFILE_WRITE);
    EXPECT_EQ(bob.WriteToFile(out), 0u);
    ZephraFile::FileClose(out);
    EXPECT_TRUE(ScratchDir::Read("empty.bin").empty());
    SpriteImage flat(0, 5);
    ByteImage two;
    two.Append(SpriteRecord(flat));
    // The normal record behind the empty one is read correctly only if the first read took exactly
    // its own bytes, in spite of the height of 5.
    two.Append(record);
    OpenFile both(two.Bytes);
    EXPECT_EQ(bob.ReadfromFile(both.File), 1u);
    EXPECT_EQ(bob.Pixels, nullptr);
    EXPECT_EQ(bob.Width, 0);
    EXPECT_EQ(bob.ReadfromFile(both.File), 1u);
    EXPECT_EQ(bob.Width, 3);
    bob.Destruct();
}

TEST(GfxBobRecord, ShortOrRefusedRecordsFailAndKeepTheFileInLine) {
    ScratchDir dir;
    const std::vector<u8> record = SpriteRecord(Sample());
    GFX_BOB bob;
    {
        OpenFile in(std::vector<u8>(record.begin(), record.begin() + 11));
        EXPECT_EQ(bob.ReadfromFile(in.File), 0u);
        EXPECT_EQ(bob.Pixels, nullptr);
    }
    {
        // Pixels past the end of the file.
        OpenFile in(std::vector<u8>(record.begin(), record.end() - 1));
        EXPECT_EQ(bob.ReadfromFile(in.File), 0u);
        EXPECT_EQ(bob.Pixels, nullptr);
        // The width is 0 too, so nobody takes the bob for a sprite with pixels.
        EXPECT_EQ(bob.Width, 0);
    }
    {
        // A record too large for the caller is skipped whole, so that the next one is read.
        ByteImage two;
        two.Append(record);
        two.Append(record);
        OpenFile in(two.Bytes);
        // The second argument is the largest number of pixels accepted: 3 x 2 = 6 is refused at 5
        // and read at 6.
        EXPECT_EQ(bob.ReadfromFile(in.File, 5), 0u);
        EXPECT_EQ(bob.Pixels, nullptr);
        EXPECT_EQ(ZephraFile::FilePoss(in.File), (s32)record.size());
        EXPECT_EQ(bob.ReadfromFile(in.File, 6), 1u);
        EXPECT_EQ(bob.GetColor(0, 1), 3);
    }
    {
        // A huge record in a small file asks for no memory.
        SpriteImage head(0, 0);
        std::vector<u8> huge = SpriteRecord(head);
        // The record now claims far more pixels than the 100 bytes added after it.
        huge[0] = huge[1] = huge[2] = huge[3] = 0xFF;
        huge.resize(huge.size() + 100, 7);
        OpenFile in(huge);
        EXPECT_EQ(bob.ReadfromFile(in.File), 0u);
        EXPECT_EQ(bob.Pixels, nullptr);
    }
    bob.Destruct();
}

TEST(GfxBobRecord, ConstructAndGrab) {
    const u8 pixels[5] = {1, 2, 3, 4, 5};
    GFX_BOB bob;
    bob.Construct(0, 5, pixels);
    EXPECT_EQ(bob.Pixels, nullptr);
    // The height passed was 5, but with a width of 0 both the pixels and the height are cleared.
    EXPECT_EQ(bob.Height, 0);

    // A 4 x 3 source; grabbed 2 x 2 from (1, 1), then from a place reaching outside.
    const u8 rows[12] = {0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23};
    GFX_BOB source;
    source.Construct(4, 3, rows);
    // Without source pixels the bob still gets its 2 x 2 buffer, which the grabs below fill.
    bob.Construct(2, 2, nullptr);
    bob.GrabFromBob(&source, 1, 1);
    EXPECT_EQ(std::vector<u8>(bob.Pixels, bob.Pixels + 4), (std::vector<u8>{11, 12, 21, 22}));
    // Grab takes the address of the top left pixel and the length of a source row: from index 2 it
    // copies 2 and 3, then 12 and 13 from four further on.
    bob.Grab(rows + 2, 4);
    EXPECT_EQ(std::vector<u8>(bob.Pixels, bob.Pixels + 4), (std::vector<u8>{2, 3, 12, 13}));
    bob.GrabFromBob(&source, 3, 2);
    EXPECT_ABORTS(1);
    // Only (3, 2), holding 23, lies inside the source. The other three pixels keep their values
    // from the grab before, and the overreach counts as one abort.
    EXPECT_EQ(std::vector<u8>(bob.Pixels, bob.Pixels + 4), (std::vector<u8>{23, 3, 12, 13}));
    bob.Destruct();
    source.Destruct();
}

}  // namespace
