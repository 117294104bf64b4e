/*
 * Sprite files are built in memory, written to a scratch directory and loaded into a BOB_RESOURCE,
 * by name through its constructor or from an open handle through ReadfromFile. The layout under
 * test is a four-byte count, one presence byte per slot, then a record for each present slot in
 * slot order. Writing the loaded resource out again and comparing it with the tool's bytes holds
 * both sides to that layout. Damaged files show which slots and sprites are left after a failed
 * read.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/bob_resource.h"
#include "core/gfx_bob.h"
#include "framework/zephra-file.h"
#include "tests/support/scratch-dir.h"
#include "tools/ostvale-data/byte-image.h"
#include "tools/ostvale-data/sprite-files.h"

namespace {

// The hot spot lies half the size left and the full size up: size 3 gives -1 and -3, as the
// division rounds toward zero.
SpriteImage Square(u8 colour, u16 size) {
    SpriteImage s(size, size, -(s32)size / 2, -(s32)size);
    for (u8& p : s.Pixels) p = colour;
    return s;
}

TEST(BobResource, ReadsPresentSlotsAndWritesThemBack) {
    ScratchDir dir;
    // Presence bytes 1, 0, 5: any non-zero byte is a sprite.
    ByteImage file;
    file.U32LE(3);
    file.Bytes.insert(file.Bytes.end(), {1, 0, 5});
    // Slot 1 has no record, so the second record in the file belongs to slot 2.
    file.Append(SpriteRecord(Square(7, 2)));
    file.Append(SpriteRecord(Square(9, 3)));
    ScratchDir::Write("three.rx", file.Bytes);
    BOB_RESOURCE resource("three.rx");
    ASSERT_EQ(resource.GetCount(), 3u);
    ASSERT_NE(resource.GetBob(0), nullptr);
    EXPECT_EQ(resource.GetBob(0)->GetColor(1, 1), 7);
    EXPECT_EQ(resource.GetBob(1), nullptr);
    ASSERT_NE(resource.GetBob(2), nullptr);
    EXPECT_EQ(resource.GetBob(2)->Width, 3);
    EXPECT_EQ(resource.GetBob(2)->HotY, -3);
    // An index equal to the count gives null, just as an empty slot does.
    EXPECT_EQ(resource.GetBob(3), nullptr);

    // What the tool writes, the resource writes back byte for byte.
    SpriteResourceImage tool(5);
    tool.Set(1, Square(3, 4));
    tool.Set(4, Square(4, 1));
    ScratchDir::Write("tool.rx", tool.Bytes());
    BOB_RESOURCE read("tool.rx");
    int* out = ZephraFile::FileOpen("again.rx", ZEPFILE_WRITE);
    ASSERT_EQ(read.WriteToFile(out), 1u);
    ZephraFile::FileClose(out);
    const std::vector<u8> again = ScratchDir::Read("again.rx");
    EXPECT_EQ(again, tool.Bytes());
    // Offset 9 holds 4, a side of the 4 x 4 sprite in slot 1; its colour is 3, so the two can't be
    // mixed up.
    EXPECT_EQ(again[4 + 5], 4);  // the first record follows the count and the presence bytes

    // A copy goes into a free slot only.
    GFX_BOB* shape = read.GetBob(1);
    // Slot 1 is filled and 5 is one past the last index, so both are refused; slot 0 is free.
    EXPECT_EQ(read.AddBob(1, shape), 0u);
    EXPECT_EQ(read.AddBob(5, shape), 0u);
    ASSERT_EQ(read.AddBob(0, shape), 1u);
    EXPECT_NE(read.GetBob(0)->Pixels, shape->Pixels);
    EXPECT_EQ(read.GetBob(0)->HotX, shape->HotX);
}

TEST(BobResource, HostileFilesFailCleanly) {
    ScratchDir dir;
    auto load = [](const std::vector<u8>& bytes, BOB_RESOURCE& r) {
        ScratchDir::Write("hostile.rx", bytes);
        int* f = ZephraFile::FileOpen("hostile.rx", ZEPFILE_READ);
        u32 result = r.ReadfromFile(f);
        ZephraFile::FileClose(f);
        return result;
    };
    SpriteResourceImage tool(4);
    for (u32 i = 0; i < 4; i++) tool.Set(i, Square((u8)(i + 1), 3));
    const std::vector<u8> good = tool.Bytes();
    // One resource goes through all the cases, so each load must also replace what the one before
    // left: "no slots" has to clear the four slots of "last sprite cut".
    BOB_RESOURCE r;
    struct Case {
        const char* what;
        std::vector<u8> bytes;
        // A bad count leaves no slots at all, while a record that fails later leaves the slots and
        // the sprites read before it.
        u32 result, count, kept;
    };
    std::vector<u8> bigCount = good;
    // The low two bytes turn the count of 4 into 65535, more presence bytes than the file holds.
    bigCount[0] = 0xFF;
    bigCount[1] = 0xFF;
    std::vector<u8> hugeCount = good;
    for (u32 i = 0; i < 4; i++) hugeCount[i] = 0xFF;
    std::vector<u8> cut(good.begin(), good.end() - 5);  // the last sprite's pixels are short
    std::vector<u8> zero = {0, 0, 0, 0};
    const Case cases[] = {
        {"short count", {3, 0}, 0, 0, 0},
        {"count past the file", bigCount, 0, 0, 0},
        {"count of 2^32 - 1", hugeCount, 0, 0, 0},
        {"last sprite cut", cut, 0, 4, 3},
        {"no slots", zero, 1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(load(c.bytes, r), c.result) << c.what;
        EXPECT_EQ(r.GetCount(), c.count) << c.what;
        u32 kept = 0;
        for (u32 i = 0; i < r.GetCount(); i++) kept += r.GetBob(i) != nullptr;
        EXPECT_EQ(kept, c.kept) << c.what;
    }
    // The constructor returns no result, so a file that can't be opened shows only as an empty
    // resource.
    BOB_RESOURCE missing("no-such.rx");
    EXPECT_EQ(missing.GetCount(), 0u);
    EXPECT_EQ(missing.GetBob(0), nullptr);

    // A filled slot holding an empty sprite stops the writing.
    ByteImage emptySprite;
    emptySprite.U32LE(1);
    emptySprite.Bytes.push_back(1);
    emptySprite.Append(SpriteRecord(SpriteImage(0, 0)));
    // The load succeeds because a 0 x 0 record is valid; writing then fails, since a bob without
    // pixels returns 0 from its own WriteToFile.
    ASSERT_EQ(load(emptySprite.Bytes, r), 1u);
    int* out = ZephraFile::FileOpen("out.rx", ZEPFILE_WRITE);
    EXPECT_EQ(r.WriteToFile(out), 0u);
    ZephraFile::FileClose(out);
}

}  // namespace
