/*
 * Feeds hand-built byte images through scratch files into the map element and pattern loaders,
 * then checks both the decoded tables and the tile queries that read them. Each test creates its
 * ScratchDir before writing any file. The element table and lpPATTERN are globals, so each test
 * puts back what it changed before it ends.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/l_mappos.h"
#include "core/x_mapelement.h"
#include "core/x_pattern.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"
#include "tests/support/scratch-dir.h"

namespace {

u32 LoadElements(const std::vector<u8>& bytes) {
    ScratchDir::Write("mapelem.dat", bytes);
    int* f = ZephraFile::FileOpen("mapelem.dat", ZEPFILE_READ);
    u32 result = X_MAPELEMENT_LOAD(f);
    ZephraFile::FileClose(f);
    return result;
}

TEST(XMapElements, LoadReadsLittleEndianAndRefusesHostileFiles) {
    ScratchDir dir;
    std::vector<u8> file(X_MAPELEMENT_FILE_SIZE, 0);
    // Records are 99 bytes, so element 7 starts at byte 693. Its 30 two-byte sprites fill offsets
    // 0 to 59, which makes 30 the largest frame count that fits.
    u8* e7 = &file[7 * 99];
    ZephraEndian::PutWordLSB(e7 + 0, 0x1234);  // first sprite
    ZephraEndian::PutWordLSB(e7 + 60, 30);     // frame count
    ZephraEndian::PutLongLSB(e7 + 62, (u32)-3);
    ZephraEndian::PutLongLSB(e7 + 70, 1);
    e7[94] = 9;
    // Only the top byte is set, so a read that swapped the bytes or kept just the low one would
    // not give this value.
    ZephraEndian::PutLongLSB(e7 + 95, 0x01000000);
    ASSERT_EQ(LoadElements(file), 1u);
    const X_MAPELEMENT_STRUCT* e = X_MAPELEMENT_Get(7);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(u16(e->Animation.Sprite[0]), 0x1234);
    EXPECT_EQ(u16(e->Animation.FrameCount), 30);
    EXPECT_EQ(s32(e->Animation.OffsetX), -3);
    EXPECT_EQ(s32(e->Fellable), 1);
    EXPECT_EQ(e->FelledElement, 9);
    EXPECT_EQ(s32(e->Plantable), 0x01000000);

    int* f = ZephraFile::FileOpen("saved.dat", ZEPFILE_WRITE);
    EXPECT_EQ(X_MAPELEMENT_SAVE(f), 1u);
    ZephraFile::FileClose(f);
    EXPECT_EQ(ScratchDir::Read("saved.dat"), file);

    // A file that is short, or that names more frames than an animation holds, changes nothing.
    std::vector<u8> shortFile(file.begin(), file.end() - 1);
    // Turns the sprite's low byte from 0x34 to 0x99, so a partly applied load would show as
    // 0x1299.
    shortFile[7 * 99] = 0x99;
    EXPECT_EQ(LoadElements(shortFile), 0u);
    std::vector<u8> tooManyFrames = file;
    tooManyFrames[7 * 99] = 0x99;
    // The bad count sits in record 200, after the altered record 7, so a loader that stored
    // records while still checking them would be caught.
    ZephraEndian::PutWordLSB(&tooManyFrames[200 * 99 + 60], 31);
    EXPECT_EQ(LoadElements(tooManyFrames), 0u);
    EXPECT_EQ(u16(X_MAPELEMENT_Get(7)->Animation.Sprite[0]), 0x1234);

    // Element numbers past the table index nothing.
    EXPECT_EQ(X_MAPELEMENT_Get(253), &X_MAPELEMENTS[253]);
    EXPECT_EQ(X_MAPELEMENT_Get(254), nullptr);
    EXPECT_EQ(X_MAPELEMENT_Get(255), nullptr);
    L_MAPPOS tile = {};
    tile.MapElement = 254;
    tile.BuildFlags = L_MAPPOS_BUILD_WALKABLE;
    EXPECT_EQ(tile.IsAnyTree(), 0);
    EXPECT_EQ(tile.IsValidTreeToLumber(), 0);
    EXPECT_EQ(tile.CanPlantTree(), 0u);
    // Clears the shared table so later tests don't see element 7.
    for (X_MAPELEMENT_STRUCT& element : X_MAPELEMENTS) element = X_MAPELEMENT_STRUCT();
}

TEST(XPattern, LoadKeepsTheTableOnAShortFile) {
    ScratchDir dir;
    X_PATTERN pattern;
    pattern.Construct();
    std::vector<u8> file(X_PATTERN_FILE_SIZE, 0);
    // Entries are 6 bytes, so entry 200 starts at byte 1200 and its last byte is Kind.
    file[200 * 6 + 1] = 1;
    file[200 * 6 + 5] = 8;
    ScratchDir::Write("pattern.dat", file);
    int* f = ZephraFile::FileOpen("pattern.dat", ZEPFILE_READ);
    EXPECT_EQ(pattern.Load(f), X_PATTERN_FILE_SIZE);
    ZephraFile::FileClose(f);
    EXPECT_EQ(pattern.Description[200].Kind, 8);

    ScratchDir::Write("short.dat", std::vector<u8>(100, 7));
    f = ZephraFile::FileOpen("short.dat", ZEPFILE_READ);
    // A short read returns the bytes it got, so callers must compare the result with
    // X_PATTERN_FILE_SIZE.
    EXPECT_EQ(pattern.Load(f), 100u);
    ZephraFile::FileClose(f);
    // The short file is all sevens and covers entry 0, so a zero here proves nothing was copied.
    EXPECT_EQ(pattern.Description[0].Walkable, 0);
    EXPECT_EQ(pattern.Description[200].Kind, 8);

    // Planting asks the tile's terrain kind (pattern set 3, index 8 is entry 200).
    lpPATTERN = &pattern;
    L_MAPPOS tile = {};
    tile.Pattern = 200;
    tile.MapElement = X_MAPELEMENT_NONE;
    tile.BuildFlags = L_MAPPOS_BUILD_WALKABLE;
    EXPECT_EQ(tile.CanPlantTree(), 1u);
    tile.Pattern = 199;
    EXPECT_EQ(tile.CanPlantTree(), 1u);  // kind 0
    pattern.Description[199].Kind = 5;
    EXPECT_EQ(tile.CanPlantTree(), 0u);
    // The pattern is a local, so the global pointer must not outlive it.
    lpPATTERN = nullptr;
}

}  // namespace
