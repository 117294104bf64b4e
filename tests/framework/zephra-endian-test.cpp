/*
 * Checks the byte-order functions of ZephraEndian in three places: values in memory, values
 * converted in place, and values moved through ZephraFile handles. The memory tests include
 * unaligned addresses. The file tests share a fixture with one small binary file, which they fill
 * beforehand or write themselves, and then read in the order in which the values lie in it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"
#include "tests/support/scratch-dir.h"

namespace {

using E = ZephraEndian;

TEST(EndianTest, GetAndPutAtAnyAlignment) {
    u8 raw[12];
    for (u32 offset = 0; offset < 4; offset++) {
        // Four neighbouring offsets cover each alignment of a 4-byte value, so a plain u32 load
        // through p would be misaligned on three of the four passes.
        u8* p = raw + offset;
        std::memcpy(p, "\x01\x02\x03\x04", 4);
        EXPECT_EQ(E::GetWordMSB(p), 0x0102);
        EXPECT_EQ(E::GetWordLSB(p), 0x0201);
        EXPECT_EQ(E::GetLongMSB(p), 0x01020304u);
        EXPECT_EQ(E::GetLongLSB(p), 0x04030201u);

        E::PutLongMSB(p, 0xA1B2C3D4u);
        EXPECT_EQ(std::memcmp(p, "\xA1\xB2\xC3\xD4", 4), 0);
        E::PutLongLSB(p, 0xA1B2C3D4u);
        EXPECT_EQ(std::memcmp(p, "\xD4\xC3\xB2\xA1", 4), 0);
        E::PutWordMSB(p, 0xBEEF);
        EXPECT_EQ(std::memcmp(p, "\xBE\xEF", 2), 0);
        E::PutWordLSB(p, 0xBEEF);
        EXPECT_EQ(std::memcmp(p, "\xEF\xBE", 2), 0);
    }
}

TEST(EndianTest, ConvertTurnsFileOrderIntoHostOrderAndBack) {
    u8 raw[9] = {0, 0x11, 0x22, 0x33, 0x44, 0, 0, 0, 0};
    u8* p = raw + 1;  // unaligned
    // After the call a memcpy into a u32 must yield the value that the bytes spell in file order,
    // whatever the host's own order is. A swap undoes itself, so the second call brings the file
    // order back.
    E::ConvertLongLSB(p);
    u32 v;
    std::memcpy(&v, p, 4);
    EXPECT_EQ(v, 0x44332211u);
    E::ConvertLongLSB(p);
    EXPECT_EQ(std::memcmp(p, "\x11\x22\x33\x44", 4), 0);

    E::ConvertLongMSB(p);
    std::memcpy(&v, p, 4);
    EXPECT_EQ(v, 0x11223344u);
    E::ConvertLongMSB(p);
    EXPECT_EQ(std::memcmp(p, "\x11\x22\x33\x44", 4), 0);

    u16 w;
    E::ConvertWordLSB(p);
    std::memcpy(&w, p, 2);
    EXPECT_EQ(w, 0x2211);
    E::ConvertWordLSB(p);
    E::ConvertWordMSB(p);
    std::memcpy(&w, p, 2);
    EXPECT_EQ(w, 0x1122);

    u8 bytes[4] = {0x00, 0x00, 0x80, 0x3F};  // 1.0f in file order
    f32 f;
    std::memcpy(&f, bytes, 4);
    ZepEndianFix(f);
    EXPECT_EQ(f, 1.0f);
    u8 sixteen[2] = {0xFE, 0xFF};
    s16 s;
    std::memcpy(&s, sixteen, 2);
    // ZepEndianFix changes the variable itself and takes its bytes as little-endian: FE FF is
    // 0xFFFE, which is -2 as an s16.
    ZepEndianFix(s);
    EXPECT_EQ(s, -2);
    u8 thirtytwo[4] = {0xFE, 0xFF, 0xFF, 0xFF};
    s32 l;
    std::memcpy(&l, thirtytwo, 4);
    ZepEndianFix(l);
    EXPECT_EQ(l, -2);
}

// A fresh folder with one file, removed afterwards.
class EndianFileTest : public testing::Test {
protected:
    void WriteBytes(const std::vector<u8>& bytes) { ScratchDir::Write(path, bytes); }
    std::vector<u8> ReadBytes() { return ScratchDir::Read(path); }

    ScratchDir dir;
    std::string path = "values.bin";
};

TEST_F(EndianFileTest, ReadsBothOrders) {
    // Each pattern is stored twice, so both orders read equal bytes and only the order can change
    // the value. Four reads use up all 12 bytes, and the fifth gets 0.
    WriteBytes({1, 2, 3, 4, 1, 2, 3, 4, 0xAA, 0xBB, 0xAA, 0xBB});
    int* h = ZephraFile::FileOpen(path.c_str(), ZEPFILE_READ);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(E::FileReadLongLSB(h), 0x04030201u);
    EXPECT_EQ(E::FileReadLongMSB(h), 0x01020304u);
    EXPECT_EQ(E::FileReadWordLSB(h), 0xBBAA);
    EXPECT_EQ(E::FileReadWordMSB(h), 0xAABB);
    EXPECT_EQ(E::FileReadWordMSB(h), 0);  // at the end
    ZephraFile::FileClose(h);
}

TEST_F(EndianFileTest, MissingBytesReadAsZero) {
    WriteBytes({0x12, 0x34, 0x56});
    int* h = ZephraFile::FileOpen(path.c_str(), ZEPFILE_READ);
    ASSERT_NE(h, nullptr);
    // A missing byte counts as 0 at its place in the file, which makes it the lowest one here.
    // Read little-endian below, the same three bytes leave the highest one 0.
    EXPECT_EQ(E::FileReadLongMSB(h), 0x12345600u);
    ZephraFile::FileClose(h);
    h = ZephraFile::FileOpen(path.c_str(), ZEPFILE_READ);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(E::FileReadLongLSB(h), 0x00563412u);
    EXPECT_EQ(E::FileReadWordLSB(h), 0);
    ZephraFile::FileClose(h);
}

TEST_F(EndianFileTest, WritesAndArraysRoundTrip) {
    const u16 words[3] = {0x0102, 0xFFFE, 0};
    const u32 longs[2] = {0x01020304u, 0xCAFEBABEu};
    int* h = ZephraFile::FileOpen(path.c_str(), ZEPFILE_WRITE);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(E::FileWriteWordMSB(h, 0x1234), 2);
    EXPECT_EQ(E::FileWriteWordLSB(h, 0x1234), 2);
    EXPECT_EQ(E::FileWriteLongMSB(h, 0x12345678u), 4);
    EXPECT_EQ(E::FileWriteLongLSB(h, 0x12345678u), 4);
    E::FileWriteWordArrayLSB(h, words, 3);
    E::FileWriteWordArrayMSB(h, words, 3);
    E::FileWriteLongArrayLSB(h, longs, 2);
    E::FileWriteLongArrayMSB(h, longs, 2);
    EXPECT_TRUE(ZephraFile::FileClose(h));

    std::vector<u8> bytes = ReadBytes();
    ASSERT_EQ(bytes.size(), 2u + 2 + 4 + 4 + 6 + 6 + 8 + 8);
    const std::vector<u8> head = {0x12, 0x34, 0x34, 0x12, 0x12, 0x34, 0x56, 0x78, 0x78, 0x56, 0x34, 0x12,
                                  0x02, 0x01, 0xFE, 0xFF, 0, 0, 0x01, 0x02, 0xFF, 0xFE, 0, 0};
    EXPECT_EQ(std::vector<u8>(bytes.begin(), bytes.begin() + 24), head);

    h = ZephraFile::FileOpen(path.c_str(), ZEPFILE_READ);
    ASSERT_NE(h, nullptr);
    u8 skip[12];
    // Steps over the four single values, 2 + 2 + 4 + 4 bytes. The array reads then have to follow
    // the order of the array writes, as nothing in the file marks where one ends.
    ZephraFile::FileRead(h, skip, 12, 0);
    u16 w[3];
    E::FileReadWordArrayLSB(h, w, 3);
    EXPECT_EQ(std::vector<u16>(w, w + 3), std::vector<u16>(words, words + 3));
    E::FileReadWordArrayMSB(h, w, 3);
    EXPECT_EQ(std::vector<u16>(w, w + 3), std::vector<u16>(words, words + 3));
    u32 l[2];
    E::FileReadLongArrayLSB(h, l, 2);
    EXPECT_EQ(std::vector<u32>(l, l + 2), std::vector<u32>(longs, longs + 2));
    E::FileReadLongArrayMSB(h, l, 2);
    EXPECT_EQ(std::vector<u32>(l, l + 2), std::vector<u32>(longs, longs + 2));
    // Past the end every element reads as 0.
    E::FileReadLongArrayMSB(h, l, 2);
    // The array still held the values of the read before, so zeros prove that the call overwrites
    // it even when no byte is left.
    EXPECT_EQ(l[0], 0u);
    EXPECT_EQ(l[1], 0u);
    ZephraFile::FileClose(h);
}

}  // namespace
