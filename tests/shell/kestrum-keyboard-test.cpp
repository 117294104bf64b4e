/*
 * Clicks keys of the shell's on-screen keyboard and checks the characters queued, the sounds
 * played, the pending shift and the pixels drawn. KeyAt works out a key's place from the widths
 * that MakeStringAndWidth reports, Press puts the mouse there and runs OnScreenKeyboard with a
 * click, and Typed reads the queued characters back. The shift lives in the global Kestrum, so one
 * press carries it over to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/zephra-audio.h"
#include "framework/zephra-gfx.h"
#include "framework/zephra-os.h"
#include "shell/kestrum.h"
#include "tests/support/shell-fixture.h"

namespace {

// A screen tall enough for the four rows of keys below y = 230.
class Keyboard : public ShellFixture {
protected:
    void SetUp() override {
        StartShell(240, 320);
        LoadShellArt();
        LoadClicks();
        Kestrum.KeyboardShown = 1;
    }

    struct Place {
        s32 x, y, width;
    };
    // Where a key lies: the row's keys side by side, 2 pixels apart, centred, rows 19 pixels apart from 230.
    static Place KeyAt(int column, int row) {
        char label[4];
        // Starting at -2 cancels the gap counted before the first key. Widths 15, 15 and 39 put
        // the keys at 0, 17 and 34 and give a total of 73, so on a 240 pixel screen the row starts
        // at (240 - 73) / 2 = 83.
        s32 total = -2, x = 0, width = 0;
        for (int c = 0; c < (int)KestrumClass::KeyColumns; ++c) {
            const s32 w = Kestrum.MakeStringAndWidth(label, c, row);
            // A width of 0 means there is no key in this column; it must not add a gap, or the
            // whole row would shift.
            if (!w) continue;
            if (c == column) {
                x = total + 2;
                width = w;
            }
            total += w + 2;
        }
        return {(Kestrum.ScreenWidth - total) / 2 + x, 230 + 19 * row, width};
    }
    static void Press(int column, int row, bool keep_shift = false) {
        const Place p = KeyAt(column, row);
        // The mouse goes to the middle of the key's width and 8 pixels below its top, well inside
        // the 19 pixel row.
        ZephraOS::MouseX = (s16)(p.x + p.width / 2);
        ZephraOS::MouseY = (s16)(p.y + 8);
        Kestrum.OnScreenKeyboard(1, keep_shift);
    }
    static std::string Typed() {
        std::string out;
        // Reading empties the queue, so each check sees only what was typed since the last one.
        for (u8 c; (c = ZephraOS::GetTextKey()) != 0;) out += (char)c;
        return out;
    }
};

}  // namespace

TEST_F(Keyboard, LabelsAndWidths) {
    struct Case {
        int column, row;
        const char* label;
        s32 width;  // -1: the label's font width plus 6, held within 15..39
    };
    const Case cases[] = {
        {12, 0, "<<", -1}, {11, 2, "OK", -1}, {0, 3, "Sh", -1}, {8, 3, " ", 39}, {0, 1, "Q", -1}, {7, 1, "I", 15},
        {10, 1, "(", 15},  {13, 0, "", 0},    {14, 0, "", 0},   {0, 4, "", 0},   {-1, 0, "", 0},
    };
    for (const Case& c : cases) {
        // Filled beforehand, so that an expected empty label shows the call really wrote one.
        char label[4] = "xx";
        const s32 width = Kestrum.MakeStringAndWidth(label, c.column, c.row);
        EXPECT_STREQ(label, c.label) << c.column << "," << c.row;
        EXPECT_EQ(width, c.width < 0 ? std::clamp(ZephraGFX::FontWidth(c.label, 0) + 6, 15, 39) : c.width)
            << c.column << "," << c.row;
        EXPECT_GE(width, c.label[0] ? 15 : 0);
    }
    // Small labels keep the width of the capital.
    char label[4];
    const s32 capital = Kestrum.MakeStringAndWidth(label, 0, 2);
    // Only letters turn small: "A" becomes "a", while "OK" stays as it is.
    Kestrum.CapitalKeyLabels = 0;
    EXPECT_EQ(Kestrum.MakeStringAndWidth(label, 0, 2), capital);
    EXPECT_STREQ(label, "a");
    Kestrum.MakeStringAndWidth(label, 11, 2);
    EXPECT_STREQ(label, "OK");
}

TEST_F(Keyboard, OkThenAAndBTypeACapitalAThenASmallB) {
    Kestrum.ShiftPending = 0;
    // OK queues the carriage return and leaves a shift pending; the A uses it up, so the B comes
    // out small.
    Press(11, 2);
    Press(0, 2);
    Press(5, 3);
    EXPECT_EQ(Typed(), "\rAb");
    // Keeping the shift types capitals throughout.
    Press(0, 2, true);
    Press(5, 3, true);
    EXPECT_EQ(Typed(), "AB");
}

TEST_F(Keyboard, ShiftTwiceLeavesItAsItWas) {
    for (u32 before : {0u, 1u}) {
        Kestrum.ShiftPending = before;
        Press(0, 3);
        // Starting from 0 the first click gives 1 and the second 0; starting from 1 it runs the
        // other way round.
        EXPECT_EQ(Kestrum.ShiftPending, 1 - before);
        Press(0, 3);
        EXPECT_EQ(Kestrum.ShiftPending, before);
    }
    EXPECT_EQ(Typed(), "");
}

TEST_F(Keyboard, EachKindOfKeyQueuesItsCharacterAndPlaysItsSound) {
    struct Case {
        int column, row;
        const char* typed;
        u32 sound;
        u32 shift_after;
    };
    const Case cases[] = {
        {12, 0, "\b", KESTRUM_SOUND_DELETE, 0}, {11, 2, "\r", KESTRUM_SOUND_OK, 1}, {0, 3, "", KESTRUM_SOUND_SHIFT, 1},
        {8, 3, " ", KESTRUM_SOUND_SPACE, 1},    {3, 0, "4", KESTRUM_SOUND_KEY, 0},  {12, 1, "'", KESTRUM_SOUND_KEY, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.column << "," << c.row);
        // Sounds and shift are reset for each key, so the statuses and the shift checked below
        // come from this press alone.
        ZephraAudio::StopAllSounds();
        Kestrum.ShiftPending = 0;
        Press(c.column, c.row);
        EXPECT_EQ(Typed(), c.typed);
        EXPECT_EQ(Kestrum.ShiftPending, c.shift_after);
        for (u32 k = 0; k < KestrumClass::SoundCount; ++k)
            EXPECT_EQ(ZephraAudio::SoundStatus(1 + k), k == c.sound ? 2u : 1u) << "sound " << k;
    }
}

TEST_F(Keyboard, KeysAreDrawnFromTheKeyTilesAndTheClickedOneSinks) {
    Kestrum.SetupTitleScreen(0);
    Kestrum.FadeLevel = 0;
    Kestrum.Update();
    Press(4, 1);  // t
    const Place pressed = KeyAt(4, 1), other = KeyAt(2, 1);
    // The tile's 16-bit pixels lie row by row, tw to a row, so index 9 * tw + 1 is column 1 of row
    // 9.
    const u16* tile = (const u16*)ZephraGFX::ChunkyAddress(KEYS);
    const s32 tw = ZephraGFX::ChunkyWidth(KEYS);
    // The left piece's bevel, two pixels lower and further right on the key just clicked.
    EXPECT_EQ(Pixel(other.x + 1, other.y + 9), tile[9 * tw + 1]);
    EXPECT_EQ(Pixel(pressed.x + 1 + 2, pressed.y + 9 + 2), tile[9 * tw + 1]);
    EXPECT_EQ(Typed(), "T");
    SaveFrame("shell-keyboard");
    // Hidden, it neither draws nor types.
    Kestrum.KeyboardShown = 0;
    // The frame is drawn again without the keys; otherwise the pixels of the earlier frame would
    // still match the tile.
    Kestrum.Update();
    Press(4, 1);
    EXPECT_EQ(Typed(), "");
    EXPECT_NE(Pixel(other.x + 1, other.y + 9), tile[9 * tw + 1]);
}
