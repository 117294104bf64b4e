/*
 * Checks how the graphics layer opens a display, turns the indexed frame in chunky slot 0 into
 * display pixels, and closes again. Most cases run on a fake display and clock from the fixture,
 * which count openings, presents and palette loads, so costs and failures can be set by the test.
 * The SdlDisplay cases repeat the main path through SDL and count texture uploads. State lives in
 * static members of ZephraGFX, so the order matters: screen mode, then GFXInit, then drawing, and
 * a shutdown before the display object goes away.
 */
#include <SDL.h>

#include <cstring>
#include <memory>
#include <vector>

#include "framework/platform-gfx.h"
#include "tests/support/gfx-fixture.h"

using G = ZephraGFX;

// Before GFXInit the mode is only stored, hence no opening is counted. The frame is 8 bits deep
// while the display reports 32, so the System values describe the display and the Render values
// the frame.
TEST_F(GfxTest, ScreenModeBeforeStartOnlyStoresThenStartOpensWithIt) {
    EXPECT_EQ(G::SetScreenMode(40, 30, 8, 2), 1);
    EXPECT_EQ(display.Opens, 0u);
    EXPECT_EQ(G::WindowWidth, 40);
    ASSERT_TRUE(G::GFXInit());
    EXPECT_EQ(display.Opens, 1u);
    EXPECT_EQ(display.Width, 40);
    EXPECT_EQ(display.Height, 30);
    EXPECT_EQ(display.Mode, 2);
    EXPECT_EQ(G::SystemPixelFormat, ZEPPIX_ARGB32);
    EXPECT_EQ(G::SystemBitDepth, 32);
    EXPECT_EQ(G::GFXActive(), 1u);
    EXPECT_EQ(G::ChunkyWidth(0), 40);
    EXPECT_EQ(G::UsedChunky(), 0u);
}

// Mode 0 keeps the window or screen choice, 1 is a window, 2 a screen of its own, and 4 switches
// between 1 and 2. The steps build on each other: the last checks expect the width 32 and depth 15
// set before the refused calls.
TEST_F(GfxTest, ScreenModeOnAnOpenDisplay) {
    Start(32, 24);
    // The same values and mode 0: nothing happens.
    EXPECT_EQ(G::SetScreenMode(32, 24, 8, 0), 1);
    EXPECT_EQ(display.Opens, 1u);
    // Mode 4 toggles a window into a screen of its own, reopening the display.
    EXPECT_EQ(G::SetScreenMode(32, 24, 8, 4), 1);
    EXPECT_EQ(display.Opens, 2u);
    EXPECT_EQ(display.Closes, 1u);
    EXPECT_EQ(G::DisplayMode, 2);
    EXPECT_EQ(G::SetScreenMode(32, 24, 8, 4), 1);
    EXPECT_EQ(G::DisplayMode, 1);
    // Depth 15 keeps 2 bytes per pixel for the render target and the dirty list alike.
    EXPECT_EQ(G::SetScreenMode(32, 24, 15, 0), 1);
    EXPECT_EQ(G::RenderByteDepth, 2);
    EXPECT_EQ(G::Chunky[0].DataSize(), 32u * 24 * 2);
    // The list is optional, because start-up drops it when comparing turns out slower. If it
    // exists, its size must follow the frame: 32 * 24 * 2 = 1536 bytes.
    if (G::DirtyList) {
        EXPECT_EQ(G::DirtyListSize, 32u * 24 * 2);
    }
    // Sizes and depths the drawing cannot serve are refused and change nothing.
    EXPECT_EQ(G::SetScreenMode(0, 24, 8, 0), 0);
    EXPECT_EQ(G::SetScreenMode(32, 24, 24, 0), 0);
    EXPECT_EQ(G::RenderWidth, 32);
    EXPECT_EQ(G::RenderBitDepth, 15);
}

// A refused full screen is no failure of the start: the stored mode changes from 2 to 1 and the
// display is opened again as a window.
TEST_F(GfxTest, FullScreenThatCannotOpenFallsBackToAWindow) {
    display.FailFullScreen = true;
    ASSERT_EQ(G::SetScreenMode(16, 16, 8, 2), 1);
    ASSERT_TRUE(G::GFXInit());
    EXPECT_EQ(G::DisplayMode, 1);
    EXPECT_EQ(display.Mode, 1);
}

// Covers both ways to have no display, one that refuses to open and none set at all. Each must
// leave graphics inactive.
TEST_F(GfxTest, StartFailsWithoutADisplay) {
    display.FailOpen = true;
    EXPECT_FALSE(G::GFXInit());
    EXPECT_EQ(G::GFXActive(), 0u);
    G::Display = nullptr;
    EXPECT_FALSE(G::GFXInit());
}

// Hiding and showing only store the wish. The pointer changes when a display is opened, which mode
// 4 forces here.
TEST_F(GfxTest, PointerStateTakesEffectAtTheNextOpening) {
    G::HideMousePointer();
    Start(16, 16);
    EXPECT_FALSE(display.PointerShown);
    G::ShowMousePointer();
    EXPECT_FALSE(display.PointerShown);
    G::SetScreenMode(16, 16, 8, 4);
    EXPECT_TRUE(display.PointerShown);
}

// The second call finds graphics already inactive and still waits, so the fake clock moves by 2 *
// 200 = 400 ms.
TEST_F(GfxTest, DeActivateAlwaysWaits200ms) {
    const u32 before = os.Now;
    G::GFXDeActivate();
    G::GFXDeActivate();
    EXPECT_EQ(os.Now - before, 400u);
}

// The expected counts agree with fonts taking 256 chunky slots apiece: two would need 512 of the
// 500 slots, so one remains, and in a table of 256 even one would cover slot 0, the render target.
// The limit holds for requests made before the start as well as after it.
TEST_F(GfxTest, FontTableNeverReachesTheRenderTarget) {
    G::SetMaxFonts(2);
    Start(16, 16);
    EXPECT_EQ(G::MaxFonts, 1u);
    G::SetMaxFonts(3);
    EXPECT_EQ(G::MaxFonts, 1u);
    G::GFXShutDown();
    EXPECT_EQ(G::Font, nullptr);
    G::SetMaxChunkies(256);
    G::SetMaxFonts(1);
    ASSERT_TRUE(G::GFXInit());
    EXPECT_EQ(G::MaxFonts, 0u);
    EXPECT_EQ(G::Font, nullptr);
}

// The dirty-list measurement on a fake clock: each present costs what the test says.
struct DirtyCase {
    // Milliseconds the fake clock advances for one present, without and with the dirty list.
    u32 fullCost, dirtyCost;
    bool kept;
    u32 presents;  // made by the start-up: measurement plus the first frame
};

class DirtyMeasure : public GfxTest, public testing::WithParamInterface<DirtyCase> {};

TEST_P(DirtyMeasure, KeepsTheListOnlyWhenComparingIsNotSlower) {
    const DirtyCase c = GetParam();
    // The price depends on whether the list exists at that present, so the same callback serves
    // both halves of the measurement.
    display.OnPresent = [&] { os.Advance(G::DirtyList ? c.dirtyCost : c.fullCost); };
    Start(32, 16);
    // Equal costs keep the list, as the cases 0/0 and 500/500 show. It goes only when the compared
    // presents are dearer, as with 20 ms against 5.
    EXPECT_EQ(G::DirtyList != nullptr, c.kept);
    EXPECT_EQ(display.Presents, c.presents);
    // The ceiling is 30 full presents, 1, 30 compared ones and 1 more, which keeps the start-up
    // short even when the clock does not move.
    EXPECT_LE(display.Presents, 62u);
    if (c.kept) {
        EXPECT_EQ(G::DirtyListSize, 32u * 16);
    }
}

INSTANTIATE_TEST_SUITE_P(Costs, DirtyMeasure,
                         testing::Values(DirtyCase{0, 0, true, 62},      // frozen clock: no division by zero
                                         DirtyCase{5, 20, false, 52},    // 30 full, 1, 20 compared, 1
                                         DirtyCase{20, 5, true, 52},     // 20 full (400 ms), 1, 30 compared, 1
                                         DirtyCase{500, 500, true, 6})); // two each, then 1 and 1

// Drawing calls after a shutdown must find no render target and return quietly. The present count
// is taken after the shutdown, so presents made earlier don't disturb the comparison.
TEST_F(GfxTest, AfterShutDownRedrawAndPaletteDoNothing) {
    Start(16, 16);
    G::GFXShutDown();
    const u32 presents = display.Presents;
    G::SetPaletteEntry(3, 9, 9, 9);
    G::ShowPalette(true);
    G::RedrawDisplay();
    G::BoxFill(0, 0, 5, 5, G::COLOUR_WHITE, 2, 50);
    EXPECT_EQ(display.Presents, presents);
    EXPECT_FALSE(display.IsOpen);
    EXPECT_EQ(G::ValidChunky(0), 0u);
}

// The depth change doubles the bytes of a frame. A list left at the old size would be too short
// for the comparison in RedrawDisplay.
TEST_F(GfxTest, RenderDepthChangeKeepsTheDirtyListInStepWithTheFrame) {
    Start(32, 16);
    G::SetRenderDepth(16);
    EXPECT_EQ(G::RenderByteDepth, 2);
    EXPECT_EQ(G::Chunky[0].ByteDepth(), 2);
    if (G::DirtyList) {
        EXPECT_EQ(G::DirtyListSize, G::Chunky[0].DataSize());
    }
    G::ClearChunky(0, ZepCol::FromPixel(0xFFFF), 0);
    G::RedrawDisplay();
    // The last pixel of the frame shows that the conversion reaches its end. 0xFFFF unpacks to 31
    // << 3 = 0xF8, 63 << 2 = 0xFC and 0xF8.
    EXPECT_EQ(display.Pixel32(31, 15), 0xF8FCF8u);
}

// Slot 0 can be replaced by a buffer that doesn't match the 32 x 16 display. The redraw then still
// presents, but converts nothing, so the pixel stays 0 instead of showing index 7.
TEST_F(GfxTest, ARenderTargetOfAnotherSizeIsNotShown) {
    Start(32, 16);
    G::InitChunky(0, 64, 64, 8);
    G::ClearChunky(0, ZepCol::FromIndex(7), 0);
    const u32 presents = display.Presents;
    G::RedrawDisplay();  // presented unchanged, without reading past the frame buffer
    EXPECT_EQ(display.Presents, presents + 1);
    EXPECT_EQ(display.Pixel32(0, 0), 0u);
}

TEST_F(GfxTest, RedrawShowsTheFrameThroughThePalette) {
    Start(8, 4);
    RampPalette();
    for (u32 i = 0; i < 32; ++i) G::Chunky[0].PixelData()[i] = (u8)(i * 8);
    G::RedrawDisplay();
    for (u32 i = 0; i < 32; ++i) {
        const u32 v = i * 8;
        // The ramp gives index v the colour (v, 255 - v, v / 2). For i = 1 the index is 8 and the
        // pixel 0x08F704.
        EXPECT_EQ(display.Pixel32((u16)(i % 8), (u16)(i / 8)), (v << 16) | ((255 - v) << 8) | (v / 2)) << i;
    }
    // A palette change shows at the next frame although no index changed.
    G::SetPaletteEntry(8, 1, 2, 3);
    G::ShowPalette(false);
    G::RedrawDisplay();
    // Pixel (1, 0) holds index 8, the entry just changed. Comparing indices alone would miss it,
    // so ShowPalette has to make the next frame convert in full.
    EXPECT_EQ(display.Pixel32(1, 0), 0x010203u);
}

TEST_F(GfxTest, TheFrameBufferKeepsWhatTheDirtyListSkips) {
    display.OnPresent = [&] { os.Advance(1); };  // comparing and converting cost the same
    Start(16, 8);
    ASSERT_NE(G::DirtyList, nullptr);
    RampPalette();
    for (u32 i = 0; i < 128; ++i) G::ChunkyAddress(0)[i] = (u8)(i * 3);
    G::RedrawDisplay();
    // Pixel 77 held 231 and now holds 200, so the second redraw has one difference to find and 127
    // pixels it may skip.
    G::ChunkyAddress(0)[77] = 200;
    G::RedrawDisplay();
    ASSERT_EQ(G::ForceNoDirty, 0u);
    std::vector<u8> full(display.Pixels.size());
    // Converts the whole frame afresh into a separate buffer. A pixel wrongly skipped by the
    // redraws would differ from it.
    G::DumpChunkyBuffer8(G::Chunky[0], full.data(), display.RowBytes(), false);
    EXPECT_EQ(display.Pixels, full);
}

// The palette goes to the display at the opening and again when a changed one is published, and
// the frame buffer then receives the bare index.
TEST_F(GfxTest, AnEightBitScreenOfItsOwnReceivesThePalette) {
    display.Format = ZEPPIX_LUT8;
    ASSERT_EQ(G::SetScreenMode(16, 8, 8, 2), 1);
    ASSERT_TRUE(G::GFXInit());
    EXPECT_EQ(display.PaletteLoads, 1u);
    G::SetPaletteEntry(5, 50, 60, 70);
    G::ShowPalette(false);
    G::ShowPalette(false);  // nothing changed since
    EXPECT_EQ(display.PaletteLoads, 2u);
    EXPECT_EQ(display.LastPalette[5].green, 60);
    G::Chunky[0].PixelData()[3] = 5;
    G::RedrawDisplay();
    EXPECT_EQ(display.Pixels[3], 5);
    // A window never loads the palette.
    G::SetScreenMode(16, 8, 8, 1);
    G::ShowPalette(true);
    EXPECT_EQ(display.PaletteLoads, 2u);
}

// The SDL layer itself, on SDL's dummy video driver.
class SdlDisplay : public testing::Test {
protected:
    ScopedHeadlessOS platform;
    std::unique_ptr<DisplayEnvironment> display;

    // Starts graphics on the display, after shutting down the one before.
    DisplayEnvironment& Start(std::unique_ptr<DisplayEnvironment> next, u8 mode) {
        // The old display must be shut down while its object still exists, since assigning the new
        // one destroys it.
        Stop();
        display = std::move(next);
        ZephraOS::AppActive = 1;
        G::Display = display.get();
        EXPECT_EQ(G::SetScreenMode(64, 32, 8, mode), 1);
        EXPECT_TRUE(G::GFXInit()) << SDL_GetError();
        return *display;
    }
    // Also runs before the first start and after a test's own shutdown, so a repeated GFXShutDown
    // must do no harm. G::Display is cleared before the object is destroyed, so that it never
    // points to a dead display.
    void Stop() {
        G::GFXShutDown();
        G::Display = nullptr;
        display.reset();
        ZephraGFX::ResetDefaults();
    }
    void TearDown() override { Stop(); }
};

TEST_F(SdlDisplay, OpensConvertsPresentsAndCloses) {
    DisplayEnvironment& sdl = Start(std::make_unique<DisplayEnvironment>(), 2);
    EXPECT_TRUE(sdl.FullScreen());
    EXPECT_EQ(G::DisplayMode, 2);
    EXPECT_EQ(G::SystemPixelFormat, ZEPPIX_ARGB32);
    G::SetPaletteEntry(1, 10, 20, 30);
    G::ShowPalette(false);
    G::ClearChunky(0, ZepCol::FromIndex(1), 0);
    G::RedrawDisplay();
    s32 pitch = 0;
    const u8* frame = sdl.FrameBuffer(pitch);
    ASSERT_NE(frame, nullptr);
    EXPECT_GE(pitch, 64 * 4);
    u32 last;
    // Rows may be padded, so the offset of the last pixel uses the pitch and not 64 * 4. Copying
    // the bytes avoids reading them through a pointer of another type.
    std::memcpy(&last, frame + 31 * pitch + 63 * 4, 4);
    EXPECT_EQ(last, 0x0A141Eu);
    G::GFXShutDown();
    // The fixture still owns the object after the shutdown, so it can be asked whether its buffer
    // is gone.
    EXPECT_EQ(sdl.FrameBuffer(pitch), nullptr);
    EXPECT_FALSE(sdl.FullScreen());
}

TEST_F(SdlDisplay, FullScreenThatCannotOpenFallsBackToAWindow) {
    // Refuses full screen alone and passes window requests on to SDL, so the fallback opens a real
    // window.
    struct NoFullScreen : DisplayEnvironment {
        bool OpenWindow(u16 width, u16 height, bool fullScreen, const char* title) override {
            return !fullScreen && DisplayEnvironment::OpenWindow(width, height, fullScreen, title);
        }
    };
    DisplayEnvironment& sdl = Start(std::make_unique<NoFullScreen>(), 2);
    EXPECT_EQ(G::DisplayMode, 1);
    EXPECT_FALSE(sdl.FullScreen());
    G::ClearChunky(0, G::COLOUR_WHITE, 0);
    G::RedrawDisplay();
    s32 pitch = 0;
    EXPECT_NE(sdl.FrameBuffer(pitch), nullptr);
    // A window asked for is a window.
    EXPECT_FALSE(Start(std::make_unique<DisplayEnvironment>(), 1).FullScreen());
}

TEST_F(SdlDisplay, AFrameIsUploadedOnlyWhenAPixelChanged) {
    DisplayEnvironment& sdl = Start(std::make_unique<DisplayEnvironment>(), 1);
    G::SetPaletteEntry(9, 1, 2, 3);
    // Entry 200 gets the colour of entry 0, so changing a pixel from 0 to 200 alters the frame but
    // not the picture.
    G::SetPaletteEntry(200, G::PalTable[0].red, G::PalTable[0].green, G::PalTable[0].blue);
    G::ShowPalette(false);
    G::RedrawDisplay();
    // Start-up presents an amount of frames that depends on timing, so later checks count from
    // here.
    const u32 uploads = sdl.Uploads;
    EXPECT_GE(uploads, 1u);
    for (int i = 0; i < 5; ++i) G::RedrawDisplay();
    EXPECT_EQ(sdl.Uploads, uploads);
    // One pixel of the frame. An index of the same colour changes nothing shown.
    G::ChunkyAddress(0)[0] = 200;
    G::RedrawDisplay();
    EXPECT_EQ(sdl.Uploads, uploads);
    G::ChunkyAddress(0)[64 * 31 + 63] = 9;
    G::RedrawDisplay();
    G::RedrawDisplay();
    EXPECT_EQ(sdl.Uploads, uploads + 1);
    // A palette change shows although no index changed.
    G::SetPaletteEntry(9, 200, 100, 50);
    G::ShowPalette(false);
    G::RedrawDisplay();
    EXPECT_EQ(sdl.Uploads, uploads + 2);
    // A new opening uploads its first frame.
    G::SetScreenMode(64, 32, 8, 4);
    // Read after the reopening, which has already uploaded its first frame. The redraw that
    // follows changes nothing and adds no upload.
    const u32 reopened = sdl.Uploads;
    G::RedrawDisplay();
    EXPECT_EQ(sdl.Uploads, reopened);
    EXPECT_GT(reopened, uploads + 2);
}
