/*
 * Checks the buffered files of ZephraFile: reading, writing, seeking, lines and strings, paths,
 * bad handles, failed writes, shutdown and copying. FileOpen and MemoryOpen hand out int* handles,
 * which count in FileListUsed until they are closed; MemoryOpen writes into a vector instead of a
 * file. Small reads and writes go through a buffer, normally of 1024 bytes, so many sizes in the
 * tests lie just around 1024. The fixture compares the counts of open files and memory blocks
 * before and after each test, which makes a forgotten close a failure.
 */
#include "framework/zephra-file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/zep-md5.h"
#include "framework/zephra-mem.h"
#include "tests/support/scratch-dir.h"

namespace {

// Each test runs in a fresh folder and must close every file it opened.
class BufferedFile : public testing::Test {
protected:
    void SetUp() override {
        FilesAtStart = ZephraFile::FileListUsed;
        BlocksAtStart = ZephraMemory::MallocsUsed;
    }
    void TearDown() override {
        // ReadPatternsRebuildTheFile changes the buffer size, which is static and would carry over
        // into the next tests.
        ZephraFile::SetFileBufferSize(1024);
        EXPECT_EQ(ZephraFile::FileListUsed, FilesAtStart);
        EXPECT_EQ(ZephraMemory::MallocsUsed, BlocksAtStart);
    }
    ScratchDir Dir;
    u32 FilesAtStart = 0;
    u32 BlocksAtStart = 0;
};

std::vector<u8> Pattern(u32 n) {
    std::vector<u8> bytes(n);
    // The seed is fixed, so a shorter pattern is the start of a longer one.
    // CollectedWritesAreTheConcatenation relies on that.
    u32 x = 1;
    for (auto& b : bytes) {
        x = x * 1103515245u + 12345u;
        b = (u8)(x >> 16);
    }
    return bytes;
}

TEST_F(BufferedFile, SmallReadsStopAtTheEnd) {
    ScratchDir::Write("ten.bin", Pattern(10));
    int* f = ZephraFile::FileOpen("ten.bin", ZEPFILE_READ);
    ASSERT_NE(f, nullptr);
    u8 two[2];
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(ZephraFile::FileEOF(f));
        EXPECT_EQ(ZephraFile::FileRead(f, two, 2, 0), 2);
    }
    // FileEOF turns true as soon as the last byte has been delivered, while feof needs a read that
    // fails first. Loops on FileEOF therefore need no extra read.
    EXPECT_TRUE(ZephraFile::FileEOF(f));
    EXPECT_EQ(ZephraFile::FileRead(f, two, 2, 0), 0);
    EXPECT_EQ(ZephraFile::FilePoss(f), 10);
    EXPECT_TRUE(ZephraFile::FileClose(f));
}

TEST_F(BufferedFile, ShortTailDeliversOnlyWhatIsThere) {
    ScratchDir::Write("six.bin", std::vector<u8>{1, 2, 3, 4, 0xAA, 0xBB});
    int* f = ZephraFile::FileOpen("six.bin", ZEPFILE_READ);
    u8 four[4] = {};
    EXPECT_EQ(ZephraFile::FileRead(f, four, 4, 0), 4);
    EXPECT_EQ(ZephraFile::FileRead(f, four, 4, 0), 2);
    EXPECT_EQ(ZephraFile::FilePoss(f), 6);
    ZephraFile::FileSeek(f, 4, 0);
    // Only AA BB are left. The two missing bytes count as 0 at the low end, and FileReadByte at
    // the end gives 0 as well, so a 0 alone does not tell data from the end.
    EXPECT_EQ(ZephraFile::FileReadLong(f), 0xAABB0000u);
    EXPECT_EQ(ZephraFile::FileReadByte(f), 0);
    ZephraFile::FileClose(f);
}

TEST_F(BufferedFile, ReadPatternsRebuildTheFile) {
    struct Case {
        const char* name;
        u32 fileSize;
        s32 buffer;
        std::vector<s32> pieces;
        u8 flags;
    };
    // The pieces repeat in turn until the end of the file. In the mixed case 1 + 1023 uses up a
    // 1024-byte buffer exactly, 1024 asks for a whole one and 1025 for one byte more, and the
    // small pieces after them shift the next round to another offset.
    const std::vector<Case> cases = {
        {"one direct read", 1500, 1024, {1500}, 0},
        {"pieces of 7 across refills", 3000, 1024, {7}, 0},
        {"mixed sizes around the buffer", 5000, 1024, {1, 1023, 1024, 1025, 3, 2}, 0},
        {"direct flag", 3000, 1024, {7, 100}, 1},
        {"no buffer", 3000, 0, {7, 1}, 0},
        {"odd buffer", 3000, 100, {99, 100, 101, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<u8> bytes = Pattern(c.fileSize);
        ScratchDir::Write("pattern.bin", bytes);
        ZephraFile::SetFileBufferSize(c.buffer);
        int* f = ZephraFile::FileOpen("pattern.bin", ZEPFILE_READ);
        ASSERT_NE(f, nullptr);
        std::vector<u8> got(c.fileSize + 2000);
        s32 total = 0;
        for (size_t i = 0; !ZephraFile::FileEOF(f); ++i) {
            s32 want = c.pieces[i % c.pieces.size()];
            s32 n = ZephraFile::FileRead(f, got.data() + total, want, c.flags);
            // ASSERT leaves the test on a wrong count. Without it, a read that returned 0 before
            // the end would keep the loop going forever.
            ASSERT_EQ(n, std::min<s32>(want, (s32)c.fileSize - total));
            total += n;
            ASSERT_EQ(ZephraFile::FilePoss(f), total);
        }
        got.resize((size_t)total);
        EXPECT_EQ(got, bytes);
        ZephraFile::FileClose(f);
    }
}

TEST_F(BufferedFile, SeeksMoveWithinTheFile) {
    std::vector<u8> bytes(100);
    for (u8 i = 0; i < 100; ++i) bytes[i] = i;
    ScratchDir::Write("hundred.bin", bytes);
    int* f = ZephraFile::FileOpen("hundred.bin", ZEPFILE_READ);
    u8 ten[10];
    ASSERT_EQ(ZephraFile::FileRead(f, ten, 10, 0), 10);
    struct Step {
        s32 offset;
        u8 whence;
        s32 position;
    };
    // Each seek is followed by one byte read; a clamped position at the end reads 0.
    const Step steps[] = {
        {-1, 1, 9},  {0, 0, 0},  {50, 0, 50}, {5, 1, 56},  {-5, 2, 95},
        {-200, 1, 0}, {500, 0, 100}, {10, 2, 100}, {-1, 2, 99}, {-1000, 2, 0},
    };
    // The steps build on each other: the seek to 50 and one byte read give 51, and 5 from there is
    // 56. That is the caller's position, even if the buffer has already read further ahead. Whence
    // is 0 for the start, 1 for the current position and 2 for the end, and targets outside the
    // file are clamped to 0 or 100.
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.offset << " from " << (int)s.whence);
        ZephraFile::FileSeek(f, s.offset, s.whence);
        EXPECT_EQ(ZephraFile::FilePoss(f), s.position);
        EXPECT_EQ(ZephraFile::FileReadByte(f), s.position < 100 ? s.position : 0);
    }
    ZephraFile::FileRewind(f);
    EXPECT_EQ(ZephraFile::FilePoss(f), 0);
    EXPECT_EQ(ZephraFile::FileReadByte(f), 0);
    EXPECT_EQ(ZephraFile::FileReadByte(f), 1);
    ZephraFile::FileClose(f);
}

TEST_F(BufferedFile, CollectedWritesAreTheConcatenation) {
    // The sizes bring the 1024-byte buffer to exactly full, one short of full or past it, in one
    // write or in several. A sequence may be shorter than the one before, 1025 bytes after 3073,
    // so opening out.bin for writing has to empty it.
    const std::vector<std::vector<s32>> sequences = {
        {1, 1023, 1024, 1025},
        {1024, 1},
        {1023, 1},
        {1, 1022, 1, 1},
        {1025, 1, 2000, 1023, 1024, 5},
    };
    for (const auto& sizes : sequences) {
        std::vector<u8> expected;
        int* f = ZephraFile::FileOpen("out.bin", ZEPFILE_WRITE);
        ASSERT_NE(f, nullptr);
        s32 written = 0;
        for (s32 size : sizes) {
            // Cuts the part that is already written off a longer pattern, so the pieces continue
            // one stream and a lost or doubled piece shows.
            std::vector<u8> piece = Pattern((u32)size + (u32)expected.size());
            piece.erase(piece.begin(), piece.begin() + (s32)expected.size());
            EXPECT_EQ(ZephraFile::FileWrite(f, piece.data(), size), size);
            expected.insert(expected.end(), piece.begin(), piece.end());
            written += size;
            EXPECT_EQ(ZephraFile::FilePoss(f), written);
            EXPECT_EQ(ZephraFile::FileSize(f), 0);
        }
        EXPECT_FALSE(ZephraFile::FileError(f));
        EXPECT_TRUE(ZephraFile::FileClose(f));
        EXPECT_EQ(ScratchDir::Read("out.bin"), expected);
    }
}

TEST_F(BufferedFile, ValuesAreWrittenAndReadBigEndian) {
    int* f = ZephraFile::FileOpen("values.bin", ZEPFILE_WRITE);
    EXPECT_EQ(ZephraFile::FileWriteLong(f, 0x01020304u), 4);
    EXPECT_EQ(ZephraFile::FileWriteWord(f, 0x0506), 2);
    EXPECT_EQ(ZephraFile::FileWriteByte(f, 7), 1);
    ZephraFile::FileClose(f);
    EXPECT_EQ(ScratchDir::Read("values.bin"), (std::vector<u8>{1, 2, 3, 4, 5, 6, 7}));
    f = ZephraFile::FileOpen("values.bin", ZEPFILE_READ);
    EXPECT_EQ(ZephraFile::FileReadLong(f), 0x01020304u);
    EXPECT_EQ(ZephraFile::FileReadWord(f), 0x0506);
    EXPECT_EQ(ZephraFile::FileReadByte(f), 7);
    ZephraFile::FileClose(f);
}

TEST_F(BufferedFile, SeekingAWrittenFileWritesTheWaitingBytesFirst) {
    int* f = ZephraFile::FileOpen("seek.bin", ZEPFILE_WRITE);
    ZephraFile::FileWrite(f, "abc", 3);
    // The three bytes can still be waiting in the buffer here. They belong at offset 0, so they
    // have to go out before the position moves, and the X then replaces only the first of them.
    ZephraFile::FileSeek(f, 0, 0);
    ZephraFile::FileWrite(f, "X", 1);
    EXPECT_TRUE(ZephraFile::FileClose(f));
    EXPECT_EQ(ScratchDir::Read("seek.bin"), (std::vector<u8>{'X', 'b', 'c'}));
}

// A writer that patches its header once the body is written, on disk and in memory.
TEST_F(BufferedFile, AWrittenFileSeeksWithinWhatWasWritten) {
    const std::vector<u8> body = Pattern(3000);
    std::vector<u8> expected = {0, 0, 0x0B, 0xB8};
    expected.insert(expected.end(), body.begin(), body.end());
    expected.push_back('!');
    std::vector<u8> memory;
    for (int* f : {ZephraFile::FileOpen("patched.bin", ZEPFILE_WRITE), ZephraFile::MemoryOpen(memory)}) {
        ASSERT_NE(f, nullptr);
        ZephraFile::FileWriteLong(f, 0);
        ZephraFile::FileWrite(f, body.data(), 1000);
        // Header and first part, 1004 bytes, fit a 1024-byte buffer, but these 2000 do not, so the
        // header patch below has to reach back behind data that was too long to collect.
        ZephraFile::FileWrite(f, body.data() + 1000, 2000);
        ZephraFile::FileSeek(f, 0, 0);
        EXPECT_EQ(ZephraFile::FileWriteLong(f, (u32)body.size()), 4);
        // No further than the end of what was written, from wherever it is counted.
        ZephraFile::FileSeek(f, 5000, 0);
        // The header patch left the position at 4, yet the limit is the farthest byte written, 4 +
        // 3000.
        EXPECT_EQ(ZephraFile::FilePoss(f), 3004);
        ZephraFile::FileSeek(f, -10, 2);
        EXPECT_EQ(ZephraFile::FilePoss(f), 2994);
        ZephraFile::FileSeek(f, 0, 2);
        ZephraFile::FileWriteByte(f, '!');
        EXPECT_TRUE(ZephraFile::FileClose(f));
    }
    EXPECT_EQ(ScratchDir::Read("patched.bin"), expected);
    EXPECT_EQ(memory, expected);

    // "abcdef" with its third byte patched.
    int* f = ZephraFile::FileOpen("six.bin", ZEPFILE_WRITE);
    ZephraFile::FileWrite(f, "abcdef", 6);
    ZephraFile::FileSeek(f, 2, 0);
    ZephraFile::FileWrite(f, "X", 1);
    EXPECT_TRUE(ZephraFile::FileClose(f));
    EXPECT_EQ(ScratchDir::Read("six.bin"), (std::vector<u8>{'a', 'b', 'X', 'd', 'e', 'f'}));
}

TEST_F(BufferedFile, AMemoryFileStartsEmptyAndIsNoFileToRead) {
    std::vector<u8> memory = {1, 2, 3};
    // MemoryOpen clears the vector and writes into it, so the vector has to outlive the handle. A
    // second open on it is refused and leaves the first handle working.
    int* f = ZephraFile::MemoryOpen(memory);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(memory.empty());
    EXPECT_EQ(ZephraFile::MemoryOpen(memory), nullptr);  // one file per vector
    u8 byte;
    EXPECT_EQ(ZephraFile::FileRead(f, &byte, 1, 0), 0);
    EXPECT_EQ(ZephraFile::FileWriteString(f, "%s %d", "tick", 7), 6);
    EXPECT_TRUE(ZephraFile::FileClose(f));
    EXPECT_EQ(std::string(memory.begin(), memory.end()), "tick 7");
}

TEST_F(BufferedFile, UpdateModeWritesWhereTheCallerStands) {
    ScratchDir::Write("update.bin", "abcdef");
    int* f = ZephraFile::FileOpen("update.bin", ZEPFILE_READWRITE);
    ASSERT_NE(f, nullptr);
    u8 two[2];
    EXPECT_EQ(ZephraFile::FileRead(f, two, 2, 0), 2);
    // Reading ahead may have moved the file on disk to its end during the 2-byte read. The write
    // still belongs at offset 2 and the next read at 4, which is the e.
    EXPECT_EQ(ZephraFile::FileWrite(f, "XY", 2), 2);
    EXPECT_EQ(ZephraFile::FileReadByte(f), 'e');
    EXPECT_TRUE(ZephraFile::FileClose(f));
    EXPECT_EQ(ScratchDir::Read("update.bin"), (std::vector<u8>{'a', 'b', 'X', 'Y', 'e', 'f'}));
}

TEST_F(BufferedFile, ReadLineEndsAtEveryLineEndPair) {
    struct Case {
        const char* name;
        std::string text;
        s32 max;
        std::vector<std::pair<bool, std::string>> lines;  // the last entry is the end of the file
    };
    // A CR or LF ends the line, and one more CR or LF directly behind it is swallowed too, so LF
    // LF is a single end. In CR LF CR LF the second pair is an empty line and returns false, just
    // like the end of the file, so false alone must not end a reading loop. A line longer than max
    // - 1 characters is continued by the next call. In the last three cases the CR is byte 1024,
    // so the byte after it comes from a new read-ahead and must be kept if it is text.
    const std::vector<Case> cases = {
        {"LF LF", "ab\n\ncd", 80, {{true, "ab"}, {true, "cd"}, {false, ""}}},
        {"CR LF CR LF", "ab\r\n\r\ncd", 80, {{true, "ab"}, {false, ""}, {true, "cd"}, {false, ""}}},
        {"CR CR", "ab\r\rcd\r", 80, {{true, "ab"}, {true, "cd"}, {false, ""}}},
        {"LF CR", "ab\n\rcd", 80, {{true, "ab"}, {true, "cd"}, {false, ""}}},
        {"no end at the end", "ab", 80, {{true, "ab"}, {false, ""}}},
        {"longer than max", "abcdefg\nh", 4, {{true, "abc"}, {true, "def"}, {true, "g"}, {true, "h"}, {false, ""}}},
        {"across the read-ahead", std::string(1023, 'x') + "\r\nyz", 2000,
         {{true, std::string(1023, 'x')}, {true, "yz"}, {false, ""}}},
        {"looked-ahead byte from a new read-ahead", std::string(1023, 'x') + "\ry\n", 2000,
         {{true, std::string(1023, 'x')}, {true, "y"}, {false, ""}}},
        {"looked-ahead last byte of the file", std::string(1023, 'x') + "\rc", 2000,
         {{true, std::string(1023, 'x')}, {true, "c"}, {false, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir::Write("lines.txt", c.text);
        int* f = ZephraFile::FileOpen("lines.txt", ZEPFILE_READ);
        std::vector<char> buf((size_t)c.max);
        for (const auto& [result, line] : c.lines) {
            EXPECT_EQ(ZephraFile::FileReadLine(f, buf.data(), c.max), result);
            EXPECT_EQ(std::string(buf.data()), line);
        }
        ZephraFile::FileClose(f);
    }
}

TEST_F(BufferedFile, ReadStringStopsAtTheTerminator) {
    ScratchDir::Write("strings.bin", std::string("hello\0abcdefg\0", 14));
    int* f = ZephraFile::FileOpen("strings.bin", ZEPFILE_READ);
    char buf[8] = "unset";
    // A max of 0 or less leaves no room for the terminator: buf stays as it is and nothing is
    // read, as hello still comes next.
    EXPECT_FALSE(ZephraFile::FileReadString(f, buf, 0));
    EXPECT_FALSE(ZephraFile::FileReadLine(f, buf, -1));
    EXPECT_STREQ(buf, "unset");
    EXPECT_TRUE(ZephraFile::FileReadString(f, buf, 8));
    EXPECT_STREQ(buf, "hello");
    // A full buffer drops the byte after what it holds.
    EXPECT_TRUE(ZephraFile::FileReadString(f, buf, 4));
    EXPECT_STREQ(buf, "abc");
    EXPECT_TRUE(ZephraFile::FileReadString(f, buf, 8));
    EXPECT_STREQ(buf, "efg");
    // All 14 bytes are used up: 6 for hello, 4 for abc and the dropped d, 4 for efg. The call
    // still returns true with an empty string, so the result does not reveal the end of the file.
    EXPECT_TRUE(ZephraFile::FileReadString(f, buf, 8));
    EXPECT_STREQ(buf, "");
    ZephraFile::FileClose(f);
}

TEST_F(BufferedFile, WriteStringFormatsAndCutsLongText) {
    int* f = ZephraFile::FileOpen("text.txt", ZEPFILE_WRITE);
    EXPECT_EQ(ZephraFile::FileWriteString(f, "!%s %d\n", "MOUSE_SPEED", 2), 15);
    std::string huge(12000, 'z');
    EXPECT_EQ(ZephraFile::FileWriteString(f, "%s", huge.c_str()), 9999);
    ZephraFile::FileClose(f);
    std::vector<u8> text = ScratchDir::Read("text.txt");
    ASSERT_EQ(text.size(), 15u + 9999);
    EXPECT_EQ(std::string(text.begin(), text.begin() + 15), "!MOUSE_SPEED 2\n");
}

TEST_F(BufferedFile, MissingAndOverlongPathsOpenNothing) {
    u32 used = ZephraFile::FileListUsed;
    EXPECT_EQ(ZephraFile::FileOpen("missing.bin", ZEPFILE_READ), nullptr);
    EXPECT_FALSE(ZephraFile::FileExists("missing.bin", 0));
    std::string longName(300, 'a');
    EXPECT_EQ(ZephraFile::FileOpen(longName.c_str(), ZEPFILE_WRITE), nullptr);
    // A path that is too long must be refused and not shortened, or a file named by its first 255
    // characters would appear.
    EXPECT_FALSE(std::filesystem::exists(longName.substr(0, 255)));
    EXPECT_FALSE(ZephraFile::FileExists(longName.c_str(), 0));
    EXPECT_EQ(ZephraFile::FileListUsed, used);
}

TEST_F(BufferedFile, BackslashesSeparateFoldersToo) {
    ASSERT_TRUE(ZephraFile::MakeDir("sub"));
    ASSERT_TRUE(ZephraFile::MakeDir("sub/dir"));
    ScratchDir::Write("sub/dir/file.bin", "content");
    EXPECT_TRUE(ZephraFile::FileExists("sub\\dir\\file.bin", 0));
    int* f = ZephraFile::FileOpen("sub\\dir\\file.bin", ZEPFILE_READ);
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(ZephraFile::ValidFile(f)->Path, "sub/dir/file.bin");
    EXPECT_EQ(ZephraFile::FileSize(f), 7);
    ZephraFile::FileClose(f);
    EXPECT_TRUE(ZephraFile::FileDelete("sub\\dir\\file.bin"));
    EXPECT_FALSE(std::filesystem::exists("sub/dir/file.bin"));
    EXPECT_FALSE(ZephraFile::FileDelete("sub/dir/file.bin"));
}

TEST_F(BufferedFile, BadHandlesAreIgnored) {
    ScratchDir::Write("real.bin", "abc");
    int* real = ZephraFile::FileOpen("real.bin", ZEPFILE_READ);
    u32 used = ZephraFile::FileListUsed;
    int local = 0;
    // Neither pointer came from FileOpen. FileEOF answers true for them, so a loop that reads to
    // the end stops at once, and FilePoss answers -1, which no real position can be.
    for (int* bad : {(int*)nullptr, &local}) {
        EXPECT_FALSE(ZephraFile::FileClose(bad));
        EXPECT_EQ(ZephraFile::ValidFile(bad), nullptr);
        EXPECT_EQ(ZephraFile::FilePoss(bad), -1);
        EXPECT_EQ(ZephraFile::FileSize(bad), 0);
        EXPECT_TRUE(ZephraFile::FileEOF(bad));
        u8 b = 0;
        EXPECT_EQ(ZephraFile::FileRead(bad, &b, 1, 0), 0);
        EXPECT_EQ(ZephraFile::FileWrite(bad, &b, 1), 0);
        ZephraFile::FileSeek(bad, 1, 0);
    }
    EXPECT_EQ(ZephraFile::FileListUsed, used);
    EXPECT_TRUE(ZephraFile::FileClose(real));
    EXPECT_FALSE(ZephraFile::FileClose(real));
}

TEST_F(BufferedFile, AReadFileTakesNoWrites) {
    ScratchDir::Write("read.bin", "abc");
    int* f = ZephraFile::FileOpen("read.bin", ZEPFILE_READ);
    EXPECT_EQ(ZephraFile::FileWrite(f, "x", 1), 0);
    EXPECT_EQ(ZephraFile::FileWriteString(f, "x"), 0);
    EXPECT_TRUE(ZephraFile::FileClose(f));
    EXPECT_EQ(ScratchDir::Read("read.bin"), (std::vector<u8>{'a', 'b', 'c'}));
}

TEST_F(BufferedFile, FailedWritesAreReported) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    std::vector<u8> bytes = Pattern(2000);
    int* direct = ZephraFile::FileOpen("/dev/full", ZEPFILE_WRITE);
    ASSERT_NE(direct, nullptr);
    // 2000 bytes exceed the 1024-byte buffer and reach the device during FileWrite, where
    // /dev/full answers with a disk-full error.
    EXPECT_LT(ZephraFile::FileWrite(direct, bytes.data(), 2000), 2000);
    EXPECT_TRUE(ZephraFile::FileError(direct));
    EXPECT_FALSE(ZephraFile::FileClose(direct));

    // Collected bytes fail only when they are written out at the close.
    int* collected = ZephraFile::FileOpen("/dev/full", ZEPFILE_WRITE);
    EXPECT_EQ(ZephraFile::FileWrite(collected, bytes.data(), 10), 10);
    EXPECT_FALSE(ZephraFile::FileError(collected));
    // The count from FileWrite is thus no proof that the bytes arrived, and the result of
    // FileClose has to be checked. The handle and its memory are released even when it is false,
    // which TearDown verifies.
    EXPECT_FALSE(ZephraFile::FileClose(collected));
}

TEST_F(BufferedFile, ShutDownClosesAllButUnbufferedFiles) {
    ScratchDir::Write("in.bin", "abc");
    int* in = ZephraFile::FileOpen("in.bin", ZEPFILE_READ);
    int* out = ZephraFile::FileOpen("out.bin", ZEPFILE_WRITE);
    int* raw = ZephraFile::FileOpen("raw.bin", ZEPFILE_UNBUFFERED);
    ASSERT_TRUE(in && out && raw);
    EXPECT_EQ(ZephraFile::ValidFile(raw)->Buffer, nullptr);
    u16 counted = ZephraFile::fopen_count;
    ZephraFile::FileWrite(out, "waiting", 7);
    ZephraFile::FileWrite(raw, "raw", 3);
    // Closing in and out writes the 7 waiting bytes and takes 2 off fopen_count. The unbuffered
    // file stays open and usable, and its owner still has to close it.
    ZephraFile::FileSystemShutDown();
    EXPECT_EQ(ZephraFile::ValidFile(in), nullptr);
    EXPECT_EQ(ZephraFile::ValidFile(out), nullptr);
    EXPECT_NE(ZephraFile::ValidFile(raw), nullptr);
    EXPECT_EQ(ZephraFile::fopen_count, counted - 2);
    EXPECT_EQ(ScratchDir::Read("out.bin").size(), 7u);
    EXPECT_TRUE(ZephraFile::FileClose(raw));
    EXPECT_EQ(ScratchDir::Read("raw.bin").size(), 3u);
}

TEST_F(BufferedFile, AFullTableRefusesTheNextOpen) {
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    if (limit.rlim_max < 1100) GTEST_SKIP() << "too few file descriptors";
    rlimit raised = limit;
    // The table has to fill up before the process runs out of descriptors, so the soft limit goes
    // to at least 1100: 1000 for the slots and 100 for what else is open. A process may raise it
    // as far as the hard limit.
    raised.rlim_cur = std::max<rlim_t>(limit.rlim_cur, 1100);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &raised), 0);

    ScratchDir::Write("many.bin", "x");
    std::vector<int*> open;
    while (int* f = ZephraFile::FileOpen("many.bin", ZEPFILE_READ)) open.push_back(f);
    EXPECT_EQ(ZephraFile::FileListUsed, ZephraFile::FileListSize);
    EXPECT_EQ(ZephraFile::FileListSize, 1000u);
    for (int* f : open) ZephraFile::FileClose(f);
    setrlimit(RLIMIT_NOFILE, &limit);
}

TEST_F(BufferedFile, CopyAndDigestSeeTheWholeFile) {
    std::vector<u8> bytes = Pattern(70000);
    ScratchDir::Write("source.bin", bytes);
    EXPECT_TRUE(ZephraFile::FileCopy("source.bin", "copy.bin"));
    EXPECT_EQ(ScratchDir::Read("copy.bin"), bytes);
    EXPECT_FALSE(ZephraFile::FileCopy("missing.bin", "nothing.bin"));
    EXPECT_FALSE(std::filesystem::exists("nothing.bin"));

    std::vector<u8> large = Pattern(250000);
    ScratchDir::Write("large.bin", large);
    ZepMD5 fromFile;
    ZepMD5 direct;
    EXPECT_TRUE(ZephraFile::FileValidate("large.bin", fromFile));
    direct.Update(large.data(), (u32)large.size());
    // FileValidate only feeds the file into the digest and leaves Finalize to the caller, so both
    // sides are finished here before their 16 bytes are compared.
    fromFile.Finalize();
    direct.Finalize();
    EXPECT_EQ(0, std::memcmp(fromFile.GetDigest(), direct.GetDigest(), 16));
    ZepMD5 unused;
    EXPECT_FALSE(ZephraFile::FileValidate("missing.bin", unused));
}

}  // namespace
