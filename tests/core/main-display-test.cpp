/*
 * Tests the layer between the game and the display framework: palette conversion and fading, the
 * speed gauge, key input per frame and the paused screen. The fixture starts a screen of the
 * game's size over a simulated system whose clock and pauses the tests control. Results are read
 * back from the palette, from single pixels, or from the global display recorder that notes
 * remaps, printed texts and mouse updates. Speed, overlay and redraw flags are globals, so the
 * tests set them before they draw.
 */
#include "core/main_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/global_game_data.h"
#include "core/global_prefs.h"
#include "core/ostvale-main.h"
#include "core/x_services.h"
#include "framework/zephra-app.h"
#include "framework/zephra-gfx.h"
#include "framework/zephra-os.h"
#include "tests/support/display-recorder.h"
#include "tests/support/gfx-fixture.h"
#include "tests/support/message-list.h"

namespace {

// The glue on an 8-bit render buffer of the game's layout.
class DisplayGlue : public GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        MAIN_SetScreenLayout();
        Start(SCREEN_WIDTH, SCREEN_HEIGHT);
        ZephraOS::ResetState();
        DISPLAY_RECORDER::Reset();
        // Inside a running program, whatever a program before it left.
        ZephraApp::AppContinue = 1;
        // The fade is counted through its pauses of 20 ms; a pause of another length is not a
        // pass.
        os.OnPause = [this](u32 ms) {
            if (ms == 20) FadePasses++;
        };
    }
    // Speed and overlay are globals that outlast the fixture, so the next test would otherwise
    // start with the gauge shown or at another speed.
    void TearDown() override {
        SpeedOverlay = 0;
        SetGameSpeed(40);
        GfxTest::TearDown();
    }
    static PalEntry Shown(u8 i) { return *ZephraGFX::PaletteEntry(i); }
    static u8 At(s32 x, s32 y) { return ZephraGFX::Point8((u16)x, (u16)y); }

    // Starts at 0 in every test, since the test framework makes a new fixture object for each.
    u32 FadePasses = 0;
};

TEST_F(DisplayGlue, GamePalettesAreCompressedIntoTheDarkerRange) {
    // Three bytes an entry in the order red, green, blue; the entries after the first three stay
    // black.
    std::vector<u8> rgb(256 * 3, 0);
    const u8 colours[3][3] = {{255, 255, 255}, {0, 0, 0}, {120, 60, 30}};
    for (u32 i = 0; i < 3; i++)
        for (u32 c = 0; c < 3; c++) rgb[3 * i + c] = colours[i][c];
    // Cleared first, so that the 1 expected below can only come from the call.
    PaletteUpdate = 0;
    SetZephraPalette(rgb.data());
    EXPECT_EQ(PaletteUpdate, 1u);
    // Single-precision divisions: 120 / 1.2 and 30 / 1.2 fall just short of 100 and 25.
    const u8 expected[3][3] = {{224, 202, 224}, {12, 20, 12}, {111, 62, 36}};
    // Red and blue are divided by 1.2, cut to a whole number and raised by 12: 255 / 1.2 = 212.5
    // gives 212 + 12 = 224. Green has a floor of 20 and is squeezed harder, so white ends at 202.
    for (u8 i = 0; i < 3; i++) {
        EXPECT_EQ(Shown(i).red, expected[i][0]) << +i;
        EXPECT_EQ(Shown(i).green, expected[i][1]) << +i;
        EXPECT_EQ(Shown(i).blue, expected[i][2]) << +i;
    }
}

TEST_F(DisplayGlue, AFadeFromFullBrightnessTakes24PassesAndAClearLeavesTheFloor) {
    for (u32 i = 0; i < 256; i++) ZephraGFX::SetPaletteEntry(i, 255, 255, 255);
    FadeZephraPalette();
    EXPECT_EQ(FadePasses, 24u);
    // The fade goes down to true black, below the floor of 12, 20, 12 that the clear then restores
    // in every entry.
    EXPECT_EQ(Shown(7).red + Shown(7).green + Shown(7).blue, 0);
    ClearZephraDisplay();
    for (u32 i = 0; i < 256; i++) {
        ASSERT_EQ(Shown((u8)i).red, 12) << i;
        ASSERT_EQ(Shown((u8)i).green, 20) << i;
        ASSERT_EQ(Shown((u8)i).blue, 12) << i;
    }
    EXPECT_EQ(PaletteUpdate, 0u);
    EXPECT_EQ(At(500, 400), 0);
}

TEST_F(DisplayGlue, TheSpeedGaugeGrowsWithTheSpeedAndGoesAfterEightSeconds) {
    // Grey everywhere but one green and one red for the gauge's search to find.
    for (u32 i = 0; i < 256; i++) ZephraGFX::SetPaletteEntry(i, 128, 128, 128);
    ZephraGFX::SetPaletteEntry(10, 40, 230, 20);
    ZephraGFX::SetPaletteEntry(20, 255, 40, 40);
    // The lower left pixel of the gauge; column k starts 6 * k pixels to the right, five pixels
    // wide with a gap of one.
    const s32 left = MAPDISPLAY_X + 5, bottom = MAPDISPLAY_Y + 25;
    const struct {
        u16 speed;
        s32 columns;
        s32 tallest;
        s32 red;  // red columns at the right
    } cases[] = {{26, 1, 3, 0}, {40, 8, 10, 0}, {56, 16, 18, 4}};
    // The three cases fit (speed - 24) / 2 columns: 26 gives 1, 40 gives 8 and 56 gives 16. Column
    // k is k + 3 pixels tall, so the tallest is two more than the number of columns.
    for (const auto& c : cases) {
        ZephraGFX::ClearChunky(0, ZepCol::FromIndex(0), 0);
        SetGameSpeed(c.speed);
        SpeedOverlay = 1;
        // The gauge's age counts from this time, so it is renewed with every case.
        SpeedOverlayTime = os.Now;
        DrawOverlays();
        for (s32 k = 0; k < 16; k++) {
            const s32 x = left + 6 * k;
            // Red takes the rightmost columns: at speed 56, 16 - 4 = 12, so columns 0 to 11 are
            // green and 12 to 15 red. Places past the last column keep the cleared colour 0.
            const u8 colour = k < c.columns ? (k >= c.columns - c.red ? 20 : 10) : 0;
            EXPECT_EQ(At(x, bottom), colour) << c.speed << " column " << k;
            EXPECT_EQ(At(x + 4, bottom), colour) << c.speed << " column " << k;
            EXPECT_EQ(At(x + 5, bottom), 0) << c.speed << " gap " << k;
            if (k < c.columns) {
                EXPECT_EQ(At(x, bottom - (2 + k)), colour) << c.speed << " top of " << k;
                EXPECT_EQ(At(x, bottom - (3 + k)), 0) << c.speed << " above " << k;
            }
        }
        EXPECT_EQ(At(left + 6 * (c.columns - 1), bottom - c.tallest + 1), c.red ? 20 : 10) << c.speed;
    }
    // At exactly 8000 ms the gauge still stands; one millisecond more and the drawing itself
    // switches the flag off.
    os.Advance(8000);
    DrawOverlays();
    EXPECT_EQ(SpeedOverlay, 1u);
    os.Advance(1);
    DrawOverlays();
    EXPECT_EQ(SpeedOverlay, 0u);
}

TEST_F(DisplayGlue, EveryQueuedKeyCostsAFrame) {
    // Two keys pressed and released between two frames.
    for (u32 key : {(u32)ZEPKEY_A, (u32)ZEPKEY_SPACE}) {
        ZephraOS::AddQueuedKey(key);
    }
    std::vector<u32> keys;
    for (u32 frame = 0; frame < 5; frame++) {
        MAIN_UpdateInput();
        keys.push_back(MAIN_GetAccessKey());
    }
    // The first frame reports nothing although both keys are already queued, and an empty frame
    // parts the two keys. This way neither press is lost or merged with the other. The mouse is
    // updated once a frame, key or no key.
    EXPECT_EQ(keys, (std::vector<u32>{0, ZEPKEY_A, 0, ZEPKEY_SPACE, 0}));
    EXPECT_EQ(DisplayRecord.MouseUpdates, 5u);
}

TEST_F(DisplayGlue, APausedFrameIsDarkenedOnlyWhenSomethingWasDrawn) {
    MessageList texts;
    lpXSERVICES->CreateDisplay(1);
    GLOBAL_GAME_DATA_STRUCT& game = GLOBAL_GAME_DATA;
    // With neither flag set nothing is drawn, so the pause must not darken again a picture that is
    // already dark.
    game.Redraw = game.MinimapRedraw = 0;
    MAIN_DisplayPause(nullptr);
    EXPECT_EQ(DisplayRecord.Remaps, 0u);
    EXPECT_TRUE(DisplayRecord.Printed.empty());
    game.Redraw = 1;
    MAIN_DisplayPause(nullptr);
    EXPECT_EQ(DisplayRecord.Remaps, 1u);
    // The unary plus hands the check a plain value instead of a reference to the field.
    EXPECT_EQ(+DisplayRecord.LastRemapArea.right, 1024);
    EXPECT_EQ(+DisplayRecord.LastRemapArea.bottom, 768);
    EXPECT_EQ(DisplayRecord.LastRemapTable, lpXSERVICES->PauseRemap());
    EXPECT_EQ(DisplayRecord.Printed, std::vector<std::string>{"Paused"});
    // The landscape took the redraw; the next paused frame leaves the screen alone.
    MAIN_DisplayPause(nullptr);
    EXPECT_EQ(DisplayRecord.Remaps, 1u);
    // Without its text the pause is still darkened, and nothing is printed.
    texts.TextsMissing(true);
    // The minimap's flag alone is enough to bring on the darkening.
    game.MinimapRedraw = 1;
    MAIN_DisplayPause(nullptr);
    EXPECT_EQ(DisplayRecord.Remaps, 2u);
    // Still the one "Paused" from the earlier frame.
    EXPECT_EQ(DisplayRecord.Printed.size(), 1u);
    lpXSERVICES->DeleteDisplay();
}

}  // namespace
