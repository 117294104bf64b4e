// The sound library's entries: keywords, description, and the entry record read and written.
#include "display/sys_sound_library_object.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"
#include "tests/support/scratch-dir.h"

namespace {

// Entries are compared by their saved bytes, which covers sound, keywords and description at once.
// EXPECT is used because ASSERT would need a function returning void.
std::vector<u8> Saved(const SYS_SOUND_LIBRARY_OBJECT& entry) {
    std::vector<u8> bytes;
    int* file = ZephraFile::MemoryOpen(bytes);
    EXPECT_EQ(entry.Save(file), 1u);
    EXPECT_TRUE(ZephraFile::FileClose(file));
    return bytes;
}

// An entry record: volume 70 on wave 3, the keywords (the rest free), the description's bytes.
std::vector<u8> Record(const std::vector<u16>& keywords, const std::string& description, bool terminated = true) {
    // 26 bytes stand before the twelve keywords of two bytes each, so the description starts at
    // byte 50. Volume is at byte 4 and the wave at 24, low byte first.
    std::vector<u8> b(26 + 24, 0);
    ZephraEndian::PutLongLSB(&b[4], 70);
    ZephraEndian::PutWordLSB(&b[24], 3);
    for (u32 i = 0; i < SYS_SOUND_LIBRARY_KEYWORDS; i++)
        ZephraEndian::PutWordLSB(&b[26 + 2 * i], i < keywords.size() ? keywords[i] : SYS_SOUND_LIBRARY_NO_KEYWORD);
    b.insert(b.end(), description.begin(), description.end());
    // Without the 0 the description runs on into whatever follows, or to the end of the file.
    if (terminated) b.push_back(0);
    return b;
}

// Each test gets its own Dir, made before it writes a file. ReadAll takes entries in sequence from
// one open file, so each read must leave the position at the start of the next entry.
class SoundLibrary : public ::testing::Test {
protected:
    ScratchDir Dir;
    // The entries read one after the other from a file of these bytes, as many as read whole.
    static std::vector<std::string> ReadAll(const std::vector<u8>& bytes, u32 count) {
        ScratchDir::Write("library.dat", bytes);
        int* file = ZephraFile::FileOpen("library.dat", ZEPFILE_READ);
        EXPECT_NE(file, nullptr);
        std::vector<std::string> read;
        for (u32 i = 0; i < count; i++) {
            SYS_SOUND_LIBRARY_OBJECT entry;
            // A refused entry ends the list, so the result may be shorter than count.
            if (!entry.ReadFromFile(file)) break;
            read.push_back(entry.Description ? entry.Description : "");
        }
        ZephraFile::FileClose(file);
        return read;
    }
};

// AddKeyword returns 1 only when it stores the keyword. A full table, a duplicate and the free
// mark each give 0, and a removal opens its place for the next keyword.
TEST_F(SoundLibrary, KeywordsAreKeptOnceEachInTwelvePlaces) {
    SYS_SOUND_LIBRARY_OBJECT entry;
    EXPECT_EQ(entry.HasAnyKeyword(), 0u);
    for (u16 k = 1; k <= SYS_SOUND_LIBRARY_KEYWORDS; k++) EXPECT_EQ(entry.AddKeyword(k), 1u) << k;
    EXPECT_EQ(entry.AddKeyword(13), 0u);  // full
    EXPECT_EQ(entry.AddKeyword(5), 0u);   // there already
    EXPECT_EQ(entry.HasAnyKeyword(), 1u);
    entry.RemoveKeyword(5);
    EXPECT_EQ(entry.HasKeyword(5), 0u);
    EXPECT_EQ(entry.AddKeyword(SYS_SOUND_LIBRARY_NO_KEYWORD), 0u);  // the mark of a free place
    EXPECT_EQ(entry.HasKeyword(SYS_SOUND_LIBRARY_NO_KEYWORD), 0u);
    EXPECT_EQ(entry.AddKeyword(13), 1u);
    EXPECT_EQ(entry.Keyword[4], 13u);  // in the place 5 left
    // 5 is gone by now, so this also removes a keyword that is absent, which changes nothing.
    for (u16 k = 1; k <= 13; k++) entry.RemoveKeyword(k);
    EXPECT_EQ(entry.HasAnyKeyword(), 0u);

    // A table read from a file may hold a keyword twice: one removal frees only its first place.
    ScratchDir::Write("twice.dat", Record({5, 5, 7}, ""));
    int* file = ZephraFile::FileOpen("twice.dat", ZEPFILE_READ);
    ASSERT_EQ(entry.ReadFromFile(file), 1u);
    ZephraFile::FileClose(file);
    // Places 0 and 1 both hold 5; with place 0 freed, 5 is still found and adding it is refused. 8
    // then takes place 0, ahead of the free ones from place 3 on.
    entry.RemoveKeyword(5);
    EXPECT_EQ(entry.Keyword[0], SYS_SOUND_LIBRARY_NO_KEYWORD);
    EXPECT_EQ(entry.HasKeyword(5), 1u);
    EXPECT_EQ(entry.AddKeyword(5), 0u);
    EXPECT_EQ(entry.AddKeyword(8), 1u);
    EXPECT_EQ(entry.Keyword[0], 8u);
}

TEST_F(SoundLibrary, AnEntryIsSavedLoadedAndCopiedAlike) {
    SYS_SOUND_LIBRARY_OBJECT entry;
    entry.Sound.Volume = 70;
    entry.Sound.RandomVolume = 1;
    entry.Sound.RandomSpread = 5;
    entry.Sound.Wave = 3;
    entry.AddKeyword(40);
    entry.AddKeyword(2);
    entry.SetDescription("A hammer on the anvil");
    const std::vector<u8> bytes = Saved(entry);
    // 50 fixed bytes, then 21 characters and their 0.
    ASSERT_EQ(bytes.size(), 50u + 22u);

    ScratchDir::Write("entry.dat", bytes);
    SYS_SOUND_LIBRARY_OBJECT loaded;
    loaded.SetDescription("old");
    loaded.AddKeyword(9);
    int* file = ZephraFile::FileOpen("entry.dat", ZEPFILE_READ);
    ASSERT_EQ(loaded.Load(file), 1u);
    ZephraFile::FileClose(file);
    EXPECT_EQ(Saved(loaded), bytes);
    EXPECT_STREQ(loaded.Description, "A hammer on the anvil");
    EXPECT_EQ(loaded.HasKeyword(9), 0u);
    EXPECT_EQ(std::memcmp(&loaded.Sound, &entry.Sound, sizeof entry.Sound), 0);

    // Copies own their descriptions.
    SYS_SOUND_LIBRARY_OBJECT copy(entry);
    EXPECT_NE(copy.Description, entry.Description);
    EXPECT_EQ(Saved(copy), bytes);
    SYS_SOUND_LIBRARY_OBJECT target;
    entry.CopyTo(&target);
    // Changing the source after the copy must not reach target; an empty text is stored as null.
    entry.SetDescription("");
    EXPECT_EQ(entry.Description, nullptr);
    EXPECT_EQ(Saved(target), bytes);
    SYS_SOUND_LIBRARY_OBJECT empty;
    empty.CopyTo(&target);
    EXPECT_EQ(target.Description, nullptr);
    EXPECT_EQ(target.HasAnyKeyword(), 0u);
}

TEST_F(SoundLibrary, ADescriptionIsKeptToFourHundredNinetyNineCharacters) {
    const std::string longText(600, 'x');
    SYS_SOUND_LIBRARY_OBJECT entry;
    entry.SetDescription(longText.c_str());
    // The object keeps the whole text; the limit applies when it is saved or read.
    EXPECT_EQ(std::strlen(entry.Description), 600u);
    // Saved as far as a reader keeps it.
    const std::vector<u8> bytes = Saved(entry);
    EXPECT_EQ(bytes.size(), 50u + 499u + 1u);
    // A longer one in a file is cut, and the entry after it still read.
    std::vector<u8> file = Record({}, longText);
    const std::vector<u8> next = Record({1}, "next");
    file.insert(file.end(), next.begin(), next.end());
    // The reader must pass over all 600 characters and the 0 while keeping 499, or the next entry
    // would begin inside the text. The third read finds no entry and ends the list.
    EXPECT_EQ(ReadAll(file, 3), (std::vector<std::string>{std::string(499, 'x'), "next"}));
    EXPECT_EQ(ReadAll(Record({}, std::string(499, 'y')), 1), (std::vector<std::string>{std::string(499, 'y')}));
}

TEST_F(SoundLibrary, HostileEntriesAreRefusedAndLeaveTheEntryAsItWas) {
    const std::vector<u8> whole = Record({4}, "ok");
    const std::vector<std::vector<u8>> bad = {
        {},
        std::vector<u8>(whole.begin(), whole.begin() + 49),  // cut in the keywords
        Record({4}, "no end", false),                         // the description runs to the end of the file
        Record({4}, std::string(5000, 'z'), false),
    };
    for (size_t i = 0; i < bad.size(); i++) {
        ScratchDir::Write("bad.dat", bad[i]);
        SYS_SOUND_LIBRARY_OBJECT entry;
        // Old contents tell the two readers apart: a failed ReadFromFile keeps them, a failed Load
        // clears them.
        entry.AddKeyword(77);
        entry.SetDescription("kept");
        int* file = ZephraFile::FileOpen("bad.dat", ZEPFILE_READ);
        EXPECT_EQ(entry.ReadFromFile(file), 0u) << i;
        EXPECT_STREQ(entry.Description, "kept") << i;
        EXPECT_EQ(entry.HasKeyword(77), 1u) << i;
        // The first attempt may have moved the position, so the file is rewound for Load to meet
        // the same bytes. The check allows for an open that gave no file; both reads must still
        // return 0.
        if (file) ZephraFile::FileSeek(file, 0, 0);
        EXPECT_EQ(entry.Load(file), 0u) << i;
        EXPECT_EQ(entry.Description, nullptr) << i;
        EXPECT_EQ(entry.HasAnyKeyword(), 0u) << i;
        if (file) ZephraFile::FileClose(file);
    }
    // The uncut record is accepted, so the refusals come from the damage.
    EXPECT_EQ(ReadAll(whole, 1), (std::vector<std::string>{"ok"}));
}

}  // namespace
