/*
 * Checks how TEXT_LIB loads, looks up and writes back numbered texts, first on the sample
 * libraries and then on small files built byte by byte. Such a file holds a 16-bit entry count, a
 * 32-bit block size, one 16-bit offset per entry and the text block; offset 0xFFFF marks an entry
 * without text. A lookup that finds no text gives nullptr, and a file that fails to load leaves no
 * earlier texts behind.
 */
#include "core/text_lib.h"

#include <gtest/gtest.h>

#include <string>

#include "core/global_prefs.h"
#include "framework/zephra-file.h"
#include "tests/support/sample-data.h"
#include "tests/support/scratch-dir.h"

using namespace std::string_literals;

namespace {

std::string GameLibrary() { return SampleDataRoot() + "/data/misc/text.eng"; }

// Low byte first, so 201 becomes C9 00. The string keeps its zero bytes because it is built from
// characters, not from a C string.
std::string U16(u16 v) { return {(char)(v & 255), (char)(v >> 8)}; }
std::string U32(u32 v) { return U16((u16)v) + U16((u16)(v >> 16)); }

// Goes through a real file in the scratch directory, so the calling test keeps a ScratchDir alive.
// Returns 1 for a loaded library, 0 for a refused one.
u32 ReadLibrary(TEXT_LIB& lib, const std::string& bytes) {
    ScratchDir::Write("lib.eng", bytes);
    int* file = ZephraFile::FileOpen("lib.eng", ZEPFILE_READ);
    u32 result = lib.ReadfromFile(file);
    ZephraFile::FileClose(file);
    return result;
}

}  // namespace

TEST(TextLib, SampleLibraries) {
    TEXT_LIB game(GameLibrary().c_str());
    OstvalePrefs.Language = LANGUAGE_ENGLISH;
    SetMessageConstants();
    EXPECT_STREQ(game.GetString(GT_PAUSE), "Paused");
    EXPECT_STREQ(game.GetString(GT_NETWORK_MESSAGE_RECEIVE), "%s: %s");
    for (u16 id = GT_MESSAGE_SET_ALLIANCE; id <= GT_PAUSE; id++) EXPECT_NE(game.GetString(id), nullptr) << id;
    EXPECT_EQ(game.GetString(163), nullptr);           // no text
    EXPECT_EQ(game.GetString(GT_PAUSE + 1), nullptr);  // beyond the table
    EXPECT_EQ(game.GetString(0xFFFF), nullptr);

    // Number 200 is the program's own credits, in every library.
    TEXT_LIB menu((SampleDataRoot() + "/data/misc/setup.eng").c_str());
    // Compares addresses, not characters: the lookup hands out the NewCredits array itself.
    EXPECT_EQ(game.GetString(200), NewCredits);
    EXPECT_EQ(menu.GetString(200), NewCredits);
    std::string credits = NewCredits;
    EXPECT_LT(credits.size(), sizeof NewCredits);
    EXPECT_NE(credits.find(":|"), std::string::npos);
    EXPECT_NE(credits.find("||"), std::string::npos);
}

TEST(TextLib, WriteBackReproducesTheFile) {
    ScratchDir dir;
    TEXT_LIB game(GameLibrary().c_str());
    int* out = ZephraFile::FileOpen("copy.eng", ZEPFILE_WRITE);
    EXPECT_EQ(game.WriteToFile(out), 1u);
    ZephraFile::FileClose(out);
    // The bytes must match although GetString answers 200 with NewCredits: that replacement may
    // not reach the written file.
    EXPECT_EQ(ScratchDir::Read("copy.eng"), ScratchDir::Read(GameLibrary()));
}

TEST(TextLib, IdsAndOffsetsCheckedAgainstTheBlock) {
    ScratchDir dir;
    TEXT_LIB lib;
    // Entries: "ab", "c" (the block's last text, without NUL), an offset at the
    // block's end, no text.
    ASSERT_EQ(ReadLibrary(lib, U16(4) + U32(4) + U16(0) + U16(3) + U16(4) + U16(0xFFFF) + "ab\0c"s), 1u);
    EXPECT_STREQ(lib.GetString(0), "ab");
    // Offset 3 is the last byte of the 4-byte block, so the terminator has to come from the
    // library. Offset 4 is already outside.
    EXPECT_STREQ(lib.GetString(1), "c");
    EXPECT_EQ(lib.GetString(2), nullptr);
    EXPECT_EQ(lib.GetString(3), nullptr);
    EXPECT_EQ(lib.GetString(4), nullptr);

    // With 201 entries, number 200 is inside the table but has no text; only entry 0 points into
    // the block.
    std::string no200 = U16(201) + U32(2);
    for (int i = 0; i < 201; i++) no200 += U16(i == 0 ? 0 : 0xFFFF);
    ASSERT_EQ(ReadLibrary(lib, no200 + "x\0"s), 1u);
    EXPECT_STREQ(lib.GetString(0), "x");
    EXPECT_EQ(lib.GetString(200), nullptr);  // the credits only where the library has a text

    ASSERT_EQ(ReadLibrary(lib, U16(0) + U32(0)), 1u);
    EXPECT_EQ(lib.GetString(0), nullptr);
}

TEST(TextLib, HostileFilesLeaveTheLibraryEmpty) {
    ScratchDir dir;
    const std::string hostile[] = {
        ""s,
        "\x01\x00\x05"s,                              // short header
        U16(1000) + U32(0) + U16(0) + U16(0),         // offsets beyond the file
        U16(2) + U32(100) + U16(0) + U16(3) + "ab",  // block beyond the file
        U16(1) + U32(0xFFFFFFFF) + U16(0) + "ab",     // block size overflowing any buffer
    };
    for (const std::string& bytes : hostile) {
        TEXT_LIB lib;
        // A good library is loaded first, so the nullptr below proves that the failed read dropped
        // "z".
        ASSERT_EQ(ReadLibrary(lib, U16(1) + U32(2) + U16(0) + "z\0"s), 1u);
        EXPECT_EQ(ReadLibrary(lib, bytes), 0u) << bytes.size();
        EXPECT_EQ(lib.GetString(0), nullptr) << bytes.size();
    }
    TEXT_LIB missing("no-such-library.eng");
    EXPECT_EQ(missing.GetString(0), nullptr);
}
