// Display state, the start and stop order of graphics, the dirty list, and the
// calls into the platform binding.
#include "framework/zephra-gfx.h"

#include <cstring>

#include "framework/platform-gfx.h"
#include "framework/zephra-mem.h"
#include "framework/zephra-os.h"

// Holds the display state and takes graphics from start to stop. GFXInit makes the buffer and font
// tables, then InitDisplay opens the platform display, activates graphics and builds slot 0, the
// render target that RedrawDisplay converts into the display's frame memory. SetScreenMode goes
// through the same InitDisplay when it has to reopen the display. The dirty list is kept only if
// timed redraws show that it does not slow conversion down. Display must be set before GFXInit,
// which otherwise fails.
DisplayGeneric* ZephraGFX::Display = nullptr;
s32 ZephraGFX::CallBackTime = 15;
u16 ZephraGFX::FPSLimit = 65;
u16 ZephraGFX::RenderWidth = 320;
u16 ZephraGFX::RenderHeight = 240;
u8 ZephraGFX::RenderBitDepth = 8;
u8 ZephraGFX::RenderByteDepth = 1;
u16 ZephraGFX::WindowWidth = 320;
u16 ZephraGFX::WindowHeight = 240;
s16 ZephraGFX::WindowX = 0;
s16 ZephraGFX::WindowY = 0;
s16 ZephraGFX::ScreenWidth = 0;
s16 ZephraGFX::ScreenHeight = 0;
u8 ZephraGFX::DisplayMode = 1;
u32 ZephraGFX::DisplayOpenBefore = 0;
u32 ZephraGFX::GFXActiveState = 0;
u32 ZephraGFX::ShowPointer = 1;
u32 ZephraGFX::OpenGL = 0;
u32 ZephraGFX::Display2D = 1;
u8 ZephraGFX::SystemBitDepth = 16;
u8 ZephraGFX::SystemByteDepth = 2;
u8 ZephraGFX::SystemRedBits = 5;
u8 ZephraGFX::SystemGreenBits = 6;
u8 ZephraGFX::SystemBlueBits = 5;
u8 ZephraGFX::SystemPixelFormat = 0;
u32 ZephraGFX::SystemFlippedVideoRam = 0;
u8* ZephraGFX::DirtyList = nullptr;
u32 ZephraGFX::DirtyListSize = 0;
u32 ZephraGFX::ForceNoDirty = 1;
u32 ZephraGFX::MaxChunkies = 500;
ChunkyObject* ZephraGFX::Chunky = nullptr;
u32 ZephraGFX::TargetChunkyID = 0;
ChunkyObject* ZephraGFX::pTargetChunky = nullptr;
u32 ZephraGFX::MaxFonts = 1;
ZepFont* ZephraGFX::Font = nullptr;
u32 ZephraGFX::UsedFont = 0;

void ZephraGFX::ResetDefaults() {
    CallBackTime = 15;
    FPSLimit = 65;
    RenderWidth = WindowWidth = 320;
    RenderHeight = WindowHeight = 240;
    RenderBitDepth = 8;
    RenderByteDepth = 1;
    WindowX = WindowY = 0;
    ScreenWidth = ScreenHeight = 0;
    DisplayMode = 1;
    DisplayOpenBefore = 0;
    GFXActiveState = 0;
    ShowPointer = 1;
    OpenGL = 0;
    Display2D = 1;
    SystemBitDepth = 16;
    SystemByteDepth = 2;
    SystemRedBits = 5;
    SystemGreenBits = 6;
    SystemBlueBits = 5;
    SystemPixelFormat = 0;
    SystemFlippedVideoRam = 0;
    // The conversion functions and the mask must agree with the 5-6-5 bit counts set above, so
    // change them together.
    Make16BitPixel = MakePixel565;
    Get16BitRGB = GetRGBFrom565;
    Make32BitFrom16 = Make32BitFrom565;
    TransparentMask16 = 0x7BEF;
    ForceNoDirty = 1;
    MaxChunkies = 500;
    TargetChunkyID = 0;
    MaxFonts = 1;
    UsedFont = 0;
    ChunkyObject::ColourKey = ZepCol();
    InitColour();
}

// Turns a frame rate into a minimum frame time. The two refresh codes are stored unchanged in
// CallBackTime with no limit, and 0 selects the slowest pace of 2000 ms.
void ZephraGFX::SetAppRefresh(u16 fps) {
    if (fps == ZEP_REFRESH_NO_WAIT || fps == ZEP_REFRESH_END) {
        CallBackTime = fps;
        FPSLimit = 0;
    } else if (fps == 0) {
        CallBackTime = 2000;
        FPSLimit = 2;
    } else {
        FPSLimit = fps;
        // Whole-number division: 60 gives 15 ms and 50 gives 19 ms, slightly less than the full
        // frame time. Rates above 950 give 0.
        CallBackTime = 950 / fps;
    }
}

bool ZephraGFX::GFXInit() {
    if (!Chunky) Chunky = new ChunkyObject[MaxChunkies]();
    // Each font takes 256 slots at the top of the table; none may reach slot 0.
    if (!Font && MaxFonts != 0) {
        // Slot 0 is left out of the count because it is the render target. With 500 slots, 499 /
        // 256 allows one font; two fonts need at least 513 slots.
        const u32 fit = MaxChunkies > 0 ? (MaxChunkies - 1) / 256 : 0;
        if (MaxFonts > fit) MaxFonts = fit;
        if (MaxFonts != 0) Font = new ZepFont[MaxFonts]();
        UsedFont = 0;
    }
    if (!GFXOSInit()) return false;
    return InitDisplay() != 0;
}

s32 ZephraGFX::InitDisplay() {
    if (!OSInitDisplay()) return 0;
    DisplayOpenBefore = 1;
    // Must come before SetRenderDepth, whose dirty-list timing calls RedrawDisplay; while graphics
    // are inactive that returns at once and nothing real would be timed.
    GFXActivate();
    SetRenderDepth(RenderBitDepth);
    ShowPalette(true);
    ClearChunky(0, COLOUR_ZERO, 0);
    RedrawDisplay();
    return 1;
}

void ZephraGFX::GFXShutDown() {
    FreeXScaleTable();
    FreeYScaleTable();
    // Deactivating first makes RedrawDisplay return early, so no frame is drawn into a display
    // that is being closed.
    GFXDeActivate();
    CloseDisplay();
    ReleaseDisplay();
    FreeDirtyList();
    delete[] Font;
    // A null pointer lets a later GFXInit build the font table again.
    Font = nullptr;
    FreeAllChunkies();
    // The palette tables go too, so nothing of graphics outlives its shut-down.
    if (PalLookup) ZephraMemory::FreeMemory(PalLookup);
    PalLookup = nullptr;
    PalLookupSize = 0;
    if (CloseTable) ZephraMemory::FreeMemory(CloseTable);
    CloseTable = nullptr;
    if (TransTable) ZephraMemory::FreeMemory(TransTable);
    TransTable = nullptr;
}

void ZephraGFX::SetRenderDepth(u8 depth) {
    RenderBitDepth = depth;
    // The bytes per pixel always follow the bits, so the dirty list fits slot 0.
    RenderByteDepth = (u8)((depth + 1) / 8);
    UpdatePaletteTables(nullptr);
    // Slot 0 is rebuilt only if it is missing or its size or storage depth differs. Depths 15 and
    // 16 both take two bytes, so switching between them keeps the buffer.
    if (!ValidChunky(0) || Chunky[0].Width() != RenderWidth || Chunky[0].Height() != RenderHeight ||
        Chunky[0].BitDepth() != RenderByteDepth * 8)
        InitChunky(0, RenderWidth, RenderHeight, RenderBitDepth);
    UseChunky(0);
    InitDirtyList();
}

// Returns 0 for a size or depth it cannot use, leaving the state untouched. Mode 0 keeps the
// current display mode and 4 toggles between window and own screen. Before the first opening it
// only records the settings and returns 1.
s32 ZephraGFX::SetScreenMode(u16 width, u16 height, u8 depth, u8 mode) {
    // The drawing loops know 8-bit palette frames and 16-bit pixel frames only.
    if (width == 0 || height == 0 || (depth != 8 && depth != 15 && depth != 16)) return 0;
    if (DisplayOpenBefore && width == RenderWidth && height == RenderHeight && depth == RenderBitDepth &&
        (mode == 0 || mode == DisplayMode))
        return 1;
    // An open display is closed before the new one opens (releasing is harmless when closed).
    const bool reopen = DisplayOpenBefore && Chunky;
    if (GFXActive()) GFXDeActivate();
    if (reopen) {
        CloseDisplay();
        ReleaseDisplay();
    }
    if (mode == 4)
        DisplayMode = DisplayMode == 2 ? 1 : 2;
    else if (mode != 0)
        DisplayMode = mode;
    RenderWidth = WindowWidth = width;
    RenderHeight = WindowHeight = height;
    RenderBitDepth = depth;
    RenderByteDepth = (u8)((depth + 1) / 8);
    // Centres the window when the screen is larger: a 1024-pixel screen and a width of 320 give
    // 352. Otherwise the old position stays.
    if (ScreenWidth > (s16)width) WindowX = (s16)((ScreenWidth - (s16)width) >> 1);
    if (ScreenHeight > (s16)height) WindowY = (s16)((ScreenHeight - (s16)height) >> 1);
    return reopen ? InitDisplay() : 1;
}

void ZephraGFX::SetDisplayMode(u8 flags) {
    OpenGL = (flags & 2) ? 1 : 0;
    Display2D = (flags & 1) ? 1 : 0;
}

void ZephraGFX::SetMaxFonts(u32 n) {
    // The existing table was sized from MaxFonts, so the count is frozen until the table is gone.
    if (!Font) MaxFonts = n;
}

void ZephraGFX::HideMousePointer() { ShowPointer = 0; }

void ZephraGFX::ShowMousePointer() { ShowPointer = 1; }

void ZephraGFX::GFXActivate() { GFXActiveState = 1; }

void ZephraGFX::GFXDeActivate() {
    GFXActiveState = 0;
    ZephraOS::Pause(200);
}

u32 ZephraGFX::GFXActive() { return GFXActiveState; }

// Redraws as long as fewer than 30 were made and either 400 ms have not passed
// or fewer than 2 were made; gives the rate in frames per second.
static f32 MeasureRedraws(bool invertDirty) {
    const u32 t0 = ZephraOS::Time();
    u32 n = 0;
    while (n <= 29 && (ZephraOS::Time() - t0 < 400 || n <= 1)) {
        if (invertDirty) {
            // Flipping every ninth byte makes the list differ from slot 0 at those places, so the
            // timing includes pixels that need converting again.
            for (u32 i = 0; i < ZephraGFX::DirtyListSize; i += 9) ZephraGFX::DirtyList[i] = (u8)~ZephraGFX::DirtyList[i];
        }
        ZephraGFX::RedrawDisplay();
        ++n;
    }
    // A clock that did not move counts as 1 ms, so the rate stays finite.
    u32 elapsed = ZephraOS::Time() - t0;
    if (elapsed == 0) elapsed = 1;
    return (f32)n / ((f32)elapsed / 1000.0f);
}

void ZephraGFX::InitDirtyList() {
    // Freed first so that the first rate measures conversion of whole frames, without a list.
    FreeDirtyList();
    const f32 rate1 = MeasureRedraws(false);
    // The list mirrors slot 0 exactly; without a render target there is nothing to mirror.
    if (!ValidChunky(0)) return;
    DirtyListSize = Chunky[0].DataSize();
    DirtyList = (u8*)ZephraMemory::AllocMemory(DirtyListSize, ZEPMEM_PERSISTENT);
    if (!DirtyList) {
        // The size must drop to 0 with the null pointer, because MeasureRedraws walks the list by
        // its size alone.
        DirtyListSize = 0;
        return;
    }
    ForceNoDirty = 1;
    RedrawDisplay();
    const f32 rate2 = MeasureRedraws(true);
    // A tie keeps the list; only a strictly faster whole-frame rate discards it.
    if (rate1 > rate2)
        FreeDirtyList();
    else
        ForceNoDirty = 1;
}

void ZephraGFX::FreeDirtyList() {
    if (DirtyList) ZephraMemory::FreeMemory(DirtyList);
    DirtyList = nullptr;
    DirtyListSize = 0;
}

// Moves the window onto the screen first and shrinks it only if it still does not fit. ScreenWidth
// and ScreenHeight must be known by then, as a screen size of 0 shrinks the window to 0.
void ZephraGFX::WindowBounds() {
    if (WindowX < 0) WindowX = 0;
    if (WindowY < 0) WindowY = 0;
    if (WindowX + WindowWidth > ScreenWidth) WindowX = (s16)(ScreenWidth - WindowWidth);
    if (WindowY + WindowHeight > ScreenHeight) WindowY = (s16)(ScreenHeight - WindowHeight);
    // A window larger than the screen has just gone negative. At 800 wide on a 640 screen, x
    // becomes -160, then 0 here, and the width is cut to 640 below.
    if (WindowX < 0) WindowX = 0;
    if (WindowY < 0) WindowY = 0;
    if (WindowX + WindowWidth > ScreenWidth) WindowWidth = (u16)(ScreenWidth - WindowX);
    if (WindowY + WindowHeight > ScreenHeight) WindowHeight = (u16)(ScreenHeight - WindowY);
}

s32 ZephraGFX::GFXOSInit() { return Display && Display->InitSystem() ? 1 : 0; }

s32 ZephraGFX::OSInitDisplay() {
    if (!Display) return 0;
    u8 mode = DisplayMode;
    if (!Display->Open(RenderWidth, RenderHeight, mode, ShowPointer != 0, ZephraOS::AppTitle)) return 0;
    // Stored only after a successful opening, so a failure leaves DisplayMode as it was.
    DisplayMode = mode;
    const u8 code = Display->PixelFormat();
    // Codes above 13 lie outside the known formats and are treated as RGB16.
    SetPixelFormat(code <= ZEPPIX_RGBA32 ? code : (u8)ZEPPIX_RGB16);
    return 1;
}

void ZephraGFX::CloseDisplay() {}

void ZephraGFX::ReleaseDisplay() {
    if (Display) Display->Close();
}

void ZephraGFX::RedrawDisplay() {
    if (!GFXActive() || !ZephraOS::AppActive || !Display) return;
    s32 bytesPerRow = 0;
    u8* frame = Display->FrameBuffer(bytesPerRow);
    // A row must hold the full render width, 640 bytes for 320 pixels of two bytes; with a shorter
    // one the frame is skipped and not presented.
    if (!frame || bytesPerRow < (s32)RenderWidth * SystemByteDepth) return;
    DumpChunkyBuffer(0, frame, bytesPerRow);
    Display->Present();
}

void ZephraGFX::OSshowpalette() {
    if (Display) Display->LoadPalette(PalTable);
}
