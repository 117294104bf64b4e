/*
 * Tests how the player's settings are read from and written to setup.cfg, a text file with one key
 * and value a line. Most tests write a text into a scratch folder, load it into a new settings
 * object and compare fields, or save the object and compare the file's bytes. A new object already
 * holds the defaults, so a key that is missing or not accepted shows as a default value. Saving
 * goes through a second file, setup.cfg.new, which the last test makes fail.
 */
#include "core/main_game_setting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/sample-data.h"
#include "tests/support/scratch-dir.h"

namespace {

// What a new settings object writes. The number lines have a space before the line break and the
// name line has none, which matters because files are compared byte for byte.
const std::string DefaultFile =
    "!MOUSE_SPEED 2 \r\n!SOUND_VOLUME 65520 \r\n!MIDI_VOLUME 49140 \r\n!CD_VOLUME 26208 \r\n"
    "!MUSIC_TYPE 2 \r\n!PALETTE 1 \r\n!AUTOSAVE 0 \r\n!SCROLLING 0 \r\n!PLAYER_NAME NoName\r\n";

std::string Text(const std::string& path) {
    std::vector<u8> bytes = ScratchDir::Read(path);
    return std::string(bytes.begin(), bytes.end());
}

MAIN_GAME_SETTING_STRUCT Loaded(const std::string& text) {
    ScratchDir::Write("setup.cfg", text);
    MAIN_GAME_SETTING_STRUCT s;
    s.Load();
    return s;
}

// Reads at most 44 characters, so a name without its ending zero cannot run on.
std::string Name(const MAIN_GAME_SETTING_STRUCT& s) { return std::string(s.PlayerName, strnlen(s.PlayerName, 44)); }

}  // namespace

TEST(Settings, MissingFileKeepsTheValuesAndDefaultsRewriteInOrder) {
    ScratchDir dir;
    MAIN_GAME_SETTING_STRUCT s;
    // There is no file yet, so the save that follows shows that loading left the defaults alone.
    s.Load();
    ASSERT_TRUE(s.Save());  // the defaults, in the file's order
    EXPECT_EQ(Text("setup.cfg"), DefaultFile);

    // An empty name writes no line, and loading that file keeps the name held.
    s.PlayerName[0] = 0;
    ASSERT_TRUE(s.Save());
    // The name is the last line, so cutting the text at its key leaves all the others.
    std::string without = DefaultFile.substr(0, DefaultFile.find("!PLAYER_NAME"));
    EXPECT_EQ(Text("setup.cfg"), without);
    MAIN_GAME_SETTING_STRUCT held;
    // A name other than the default, to tell a kept name from one that was reset.
    std::strcpy(held.PlayerName, "Keeper");
    held.Load();
    EXPECT_EQ(Name(held), "Keeper");
}

TEST(Settings, SampleFileReadsAndRewritesByteForByte) {
    ScratchDir dir;
    // Serves both as the input and as the expected output: unchanged settings must give back the
    // same bytes, spaces and line breaks included.
    std::string sample = Text(SampleDataRoot() + "/setup.cfg");
    MAIN_GAME_SETTING_STRUCT s = Loaded(sample);
    EXPECT_EQ((u32)s.Palette, 3u);
    EXPECT_EQ((u32)s.SoundVolume, 39312u);
    EXPECT_EQ((u32)s.AutoSave, 1u);
    EXPECT_EQ(Name(s), "Wenna Stillbrook");
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(Text("setup.cfg"), sample);
}

// Each case loads one text and looks at one field. In the CD_VOLUME case the search for a number
// runs over the line break and the next line's key to the 4, so the volume becomes 4. Several
// range cases would change if cut to the field before the check: 258 in a byte is 2, and 65536 in
// 16 bits is 0, yet both must give the default.
TEST(Settings, Lines) {
    using Field = std::function<u32(const MAIN_GAME_SETTING_STRUCT&)>;
    // These readers bring fields of different types to u32 for one table; an AutoSave of -1
    // therefore shows as 0xFFFFFFFF.
    const Field palette = [](const MAIN_GAME_SETTING_STRUCT& s) { return (u32)s.Palette; };
    const Field sound = [](const MAIN_GAME_SETTING_STRUCT& s) { return (u32)s.SoundVolume; };
    const Field cd = [](const MAIN_GAME_SETTING_STRUCT& s) { return (u32)s.CDVolume; };
    const Field mouse = [](const MAIN_GAME_SETTING_STRUCT& s) { return (u32)s.MouseSpeed; };
    const Field music = [](const MAIN_GAME_SETTING_STRUCT& s) { return (u32)s.MusicType; };
    const Field autosave = [](const MAIN_GAME_SETTING_STRUCT& s) { return (u32)s.AutoSave; };
    const Field scrolling = [](const MAIN_GAME_SETTING_STRUCT& s) { return (u32)s.Scrolling; };
    struct Case {
        std::string text;
        Field field;
        u32 value;
    } cases[] = {
        {"!SOUND_VOLUME 100\r\n", sound, 100},
        {"!sound_volume 100\r\n", sound, 65520},  // keys match in exact case only
        {"!SOUND_VOLUMEX 100\r\n", sound, 65520},
        {"!CD_VOLUME\r\nwithout value\r\n!PALETTE 4\r\n", cd, 4},  // takes the next number further on
        {"!SCREEN_MODE 3 \r\n!PALETTE 4 \r\n", palette, 4},       // matched, its value not read
        {"  ;!PALETTE\t5", palette, 5},
        {"!MUSIC_TYPE 0 \r\n", music, 0},
        {"!MOUSE_SPEED 9 \r\n", mouse, 9},
        {"!SCROLLING 1 \r\n", scrolling, 1},
        // Out of range: the default.
        {"!PALETTE 258 \r\n", palette, 1},
        {"!PALETTE 6 \r\n", palette, 1},
        {"!PALETTE -1 \r\n", palette, 1},
        {"!SOUND_VOLUME 65536 \r\n", sound, 65520},
        {"!SOUND_VOLUME -5 \r\n", sound, 65520},
        {"!MUSIC_TYPE 300 \r\n", music, 2},
        {"!MOUSE_SPEED 70000 \r\n", mouse, 2},
        // Any value but 0 is on.
        {"!AUTOSAVE 2 \r\n", autosave, 2},
        {"!AUTOSAVE -1 \r\n", autosave, 0xFFFFFFFFu},
        {"!SCROLLING 7 \r\n", scrolling, 7},
        // A key longer than any buffer is cut, and the next line still reads.
        {"!" + std::string(1000, 'P') + " 7\r\n!PALETTE 4\r\n", palette, 4},
    };
    ScratchDir dir;
    for (const Case& c : cases) EXPECT_EQ(c.field(Loaded(c.text)), c.value) << c.text;
}

// A name is cut after 24 characters, spaces counted: "Anna Maria of the Long V" is exactly 24. The
// end of the file closes a name as well as a line break does.
TEST(Settings, PlayerName) {
    struct Case {
        std::string text;
        std::string name;
    } cases[] = {
        {"!PLAYER_NAME Baker\r\n", "Baker"},
        {"!PLAYER_NAME 42 Baker\r\n", "Baker"},  // the name starts at the first letter
        {"!PLAYER_NAME Anna Maria of the Long Valley\r\n", "Anna Maria of the Long V"},
        {"!PLAYER_NAME " + std::string(1000, 'x') + "\r\n!PALETTE 2", std::string(24, 'x')},
        {"!PLAYER_NAME Baker", "Baker"},  // the file ends with the name
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        MAIN_GAME_SETTING_STRUCT s = Loaded(c.text);
        EXPECT_EQ(Name(s), c.name) << c.text;
        // Checked apart from the text, because the reader above would accept a zero further on.
        EXPECT_EQ(s.PlayerName[24], 0) << c.text;
    }
}

TEST(Settings, AFailedWriteKeepsTheOldFile) {
    // Every write to this Linux device fails for lack of space, so the test has no meaning on
    // systems without it.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    ScratchDir dir;
    ScratchDir::Write("setup.cfg", DefaultFile);
    MAIN_GAME_SETTING_STRUCT s;
    // Differs from the 1 in the old file, so the two versions can be told apart.
    s.Palette = 4;
    // The file being written lands on a full disk.
    std::filesystem::create_symlink("/dev/full", "setup.cfg.new");
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(Text("setup.cfg"), DefaultFile);
    // Looks at the link itself without following it to the device: the failed save must clear the
    // name away.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("setup.cfg.new")));
    // With room, the new settings replace the old.
    ASSERT_TRUE(s.Save());
    EXPECT_NE(Text("setup.cfg").find("!PALETTE 4 \r\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("setup.cfg.new"));
}
