/*
 * Checks how the installed speech archives decide the language, and with it the paths and text
 * ids, and how speech and missions are read out of archives. One test runs on the sample data; the
 * others write archives built by the helpers at the relative paths the game uses. OstvalePrefs is
 * global and keeps its paths and mission index between tests, so each test calls SetLanguage after
 * its files are in place and before it looks anything up.
 */
#include "core/global_prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/zephra-file.h"
#include "framework/zephra-mem.h"
#include "tests/support/sample-data.h"
#include "tests/support/scratch-dir.h"

using namespace std::string_literals;

namespace {

// Most significant byte first: 283 gives 00 00 01 1B. The braces build the string from a list of
// characters, so zero bytes are kept.
std::string U32BE(u32 v) { return {(char)(v >> 24), (char)(v >> 16), (char)(v >> 8), (char)v}; }

struct Entry {
    std::string name;
    std::string bytes;
};

// Lays out the entry count, then size, offset and NUL-ended name for each entry, then all data.
// Offsets count from the start of the data: for a = "AAAA" and b = "BB" the index takes 4 + 2 * 10
// = 24 bytes, b has offset 4, and its bytes lie at 28 and 29 of a 30-byte file.
std::string Archive(const std::vector<Entry>& entries) {
    std::string index = U32BE((u32)entries.size()), data;
    for (const Entry& e : entries) {
        // The offset is the data gathered so far, so this must run before the entry's own bytes
        // are appended.
        index += U32BE((u32)e.bytes.size()) + U32BE((u32)data.size()) + e.name + '\0';
        data += e.bytes;
    }
    return index + data;
}

// Takes over the block and frees it. The length is known only to the allocator, so it is read
// before the block goes.
std::string Loaded(u8* block) {
    std::string bytes(reinterpret_cast<char*>(block), ZephraMemory::MemorySize(block));
    ZephraMemory::FreeMemory(block);
    return bytes;
}

void Put(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ScratchDir::Write(path, bytes);
}

// Works in the current folder: chdir into the sample data and back.
struct InSampleData {
    // Member initializers run before the constructor's body, so this still sees the folder to
    // return to.
    std::filesystem::path previous = std::filesystem::current_path();
    InSampleData() { std::filesystem::current_path(SampleDataRoot()); }
    ~InSampleData() { std::filesystem::current_path(previous); }
};

}  // namespace

TEST(Archives, SampleArchives) {
    InSampleData here;
    OstvalePrefs.SetLanguage();
    EXPECT_EQ(OstvalePrefs.Language, LANGUAGE_ENGLISH);
    // The text ids are set by the language: the English base is 283, and GT_PAUSE lies 21 after
    // it.
    EXPECT_EQ(GT_MESSAGE_SET_ALLIANCE, 283);
    EXPECT_EQ(GT_PAUSE, 304);

    // Names are passed in writable arrays because the lookup lower-cases them in place; for
    // missions it also turns slashes into backslashes.
    char intro[] = "INTRO.WAV";
    std::string wav = Loaded(OstvaleLoadSpeech(intro));
    EXPECT_STREQ(intro, "intro.wav");
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 4), "WAVE");

    char mission[] = "Data/Mission/MISSION1.dat";
    EXPECT_EQ(OstvaleMissionExists(mission), 1u);
    EXPECT_STREQ(mission, "data\\mission\\mission1.dat");
    std::string script = Loaded(OstvaleLoadMission(mission));
    // The loader hands out the script still scrambled. XOR with the same byte undoes it.
    for (char& c : script) c = (char)(c ^ MISSION_SCRIPT_SCRAMBLE);
    EXPECT_EQ(script.substr(0, 8), "!SET_MAP");

    // Opens the archive at the entry's first byte, still scrambled; the caller closes it.
    int* file = OstvaleOpenMission(mission);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ZephraFile::FileReadByte(file) ^ MISSION_SCRIPT_SCRAMBLE, '!');
    ZephraFile::FileClose(file);

    char missing[] = "data/mission/mission99.dat";
    EXPECT_EQ(OstvaleLoadMission(missing), nullptr);
    EXPECT_EQ(OstvaleOpenMission(missing), nullptr);
    EXPECT_EQ(OstvaleMissionExists(missing), 0u);
}

TEST(Archives, LanguageFromTheSpeechArchivesPresent) {
    // Each case lists the speech archives present and what must follow. Spanish wins over German
    // when both exist, and only German has a mission archive of its own; French and Spanish read
    // the English one.
    struct Case {
        std::vector<std::string> present;
        u8 language;
        std::string code, missions, font, sprites;
        u16 base;
    } cases[] = {
        {{}, LANGUAGE_ENGLISH, "eng", "data/missions-eng.dat", "data/gfx/fonts/game.fnt", "data/gfx/res/guih.rx", 283},
        {{"ger"}, LANGUAGE_GERMAN, "ger", "data/missions-ger.dat", "data/gfx/fonts.ger/game.fnt",
         "data/gfx/res.ger/guih.rx", 281},
        {{"fre"}, LANGUAGE_FRENCH, "fre", "data/missions-eng.dat", "data/gfx/fonts.fre/game.fnt",
         "data/gfx/res.fre/guih.rx", 281},
        {{"ger", "spa"}, LANGUAGE_SPANISH, "spa", "data/missions-eng.dat", "data/gfx/fonts.spa/game.fnt",
         "data/gfx/res.spa/guih.rx", 281},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        // An archive without entries, four zero bytes, is enough: its presence alone selects the
        // language.
        for (const std::string& code : c.present) Put("data/sfx/speech-" + code + ".wav", Archive({}));
        OstvalePrefs.SetLanguage();
        EXPECT_EQ(OstvalePrefs.Language, c.language);
        EXPECT_STREQ(OstvalePrefs.LanguageCode, c.code.c_str());
        EXPECT_EQ(OstvalePrefs.SpeechPath, "data/sfx/speech-" + c.code + ".wav");
        EXPECT_EQ(OstvalePrefs.MissionPath, c.missions);
        EXPECT_EQ(OstvalePrefs.FontPath[0], c.font);
        EXPECT_EQ(OstvalePrefs.GuiResPath, c.sprites);
        EXPECT_EQ(GT_MESSAGE_SET_ALLIANCE, c.base);
        EXPECT_EQ(GT_PAUSE, c.base + 21);
    }
    // The preferences still hold the last case, Spanish.
    EXPECT_STREQ(OstvalePrefs.FontPath[9], "data/gfx/fonts.spa/briefing.fnt");
    EXPECT_STREQ(OstvalePrefs.MainResPath, "data/gfx/res.spa/guimainh.rx");
}

TEST(Archives, EntryNamesMatchExactlyAfterLowerCasing) {
    ScratchDir dir;
    Put("data/missions-eng.dat",
              Archive({{"data\\maps\\map1.map", "first"}, {"Data\\Mixed.dat", "mixed"}, {"empty", ""}}));
    OstvalePrefs.SetLanguage();
    // The entry with capitals is counted although no lookup reaches it: the name asked for is
    // lower-cased, the stored one is not.
    EXPECT_EQ(OstvalePrefs.MissionCount, 3u);
    char map[] = "DATA/maps/Map1.MAP";
    EXPECT_EQ(Loaded(OstvaleLoadMission(map)), "first");
    char mixed[] = "Data\\Mixed.dat";  // a stored name with capitals is never found
    EXPECT_EQ(OstvaleMissionExists(mixed), 0u);
    char empty[] = "empty";
    EXPECT_EQ(OstvaleMissionExists(empty), 1u);
    // An empty entry exists but loads as null, so null alone does not mean that the name is
    // missing.
    EXPECT_EQ(OstvaleLoadMission(empty), nullptr);
}

TEST(Archives, HostileArchivesAreRefusedAndTheIndexKept) {
    const std::string good = Archive({{"a", "AAAA"}, {"b", "BB"}});
    // The s suffix keeps the NULs inside the literals, which a plain C string would end at.
    const std::string hostile[] = {
        ""s,
        "\0\0"s,
        U32BE(101) + "a\0"s,                                // more entries than the index holds
        U32BE(3) + U32BE(1) + U32BE(0) + "a\0"s + "x",      // the index ends early
        U32BE(1) + U32BE(1) + U32BE(0) + "abc",             // a name without its NUL
        U32BE(1) + U32BE(1) + U32BE(0) + std::string(256, 'n') + '\0' + "x",  // a name too long
        U32BE(1) + U32BE(5) + U32BE(0) + "a\0"s + "1234",   // data beyond the file
        U32BE(1) + U32BE(1) + U32BE(0xFFFFFFFF) + "a\0"s + "1",  // an offset beyond the file
        good.substr(0, good.size() - 1),                    // truncated data
    };
    for (const std::string& bytes : hostile) {
        ScratchDir dir;
        // The good index is loaded first, so that a refused reload has something to keep.
        Put("data/missions-eng.dat", good);
        OstvalePrefs.SetLanguage();
        ASSERT_EQ(OstvalePrefs.MissionCount, 2u);
        Put("data/missions-eng.dat", bytes);
        EXPECT_EQ(OstvalePrefs.OstvaleLoadArchiveIndexes(), 0u) << bytes.size();
        EXPECT_EQ(OstvalePrefs.MissionCount, 2u) << bytes.size();
        // The index held no longer matches the file: a lookup reads nothing beyond it.
        char b[] = "b";
        u8* data = OstvaleLoadMission(b);
        // By the kept index b ends at byte 30. Shorter files give null; only the one with the
        // 256-letter name, 270 bytes long, still yields two bytes.
        EXPECT_EQ(data == nullptr, bytes.size() < good.size()) << bytes.size();
        ZephraMemory::FreeMemory(data);
    }
    ScratchDir none;
    EXPECT_EQ(OstvalePrefs.OstvaleLoadArchiveIndexes(), 0u);  // no mission archive
    char a[] = "a";
    EXPECT_EQ(OstvaleLoadMission(a), nullptr);
}
