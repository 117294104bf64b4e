// The framework's graphics service: display state and start-up, palettes and
// colour conversion, blitting and drawing, the frame conversion, the pixel-buffer
// table, fonts, pictures and movies. All members are static.
#pragma once
#include "chunky-object.h"
#include "zep-col.h"
#include "zep-font.h"
#include "zep-rect.h"
#include "zephra-types.h"

class DisplayGeneric;

enum : s32 { ZEP_REFRESH_NO_WAIT = 0x6666, ZEP_REFRESH_END = 0x7777 };

// Blit flags (BlitArea takes the same values as its mode).
enum : s16 {
    ZEPBLIT_OPAQUE = 1,
    ZEPBLIT_SILHOUETTE = 2,
    ZEPBLIT_SHADE = 4,
    ZEPBLIT_TRANSLUCENT = 8,
    ZEPBLIT_TINT = 16,
    ZEPBLIT_ALPHA = 64
};

// Pixel-format codes of the display (the CyberGraphX numbering).
enum : u8 {
    ZEPPIX_LUT8 = 0, ZEPPIX_RGB15 = 1, ZEPPIX_BGR15 = 2, ZEPPIX_RGB15PC = 3, ZEPPIX_BGR15PC = 4,
    ZEPPIX_RGB16 = 5, ZEPPIX_BGR16 = 6, ZEPPIX_RGB16PC = 7, ZEPPIX_BGR16PC = 8, ZEPPIX_RGB24 = 9,
    ZEPPIX_BGR24 = 10, ZEPPIX_ARGB32 = 11, ZEPPIX_BGRA32 = 12, ZEPPIX_RGBA32 = 13
};

class ZephraGFX {
public:
    // ---- Display state and start-up ----
    static DisplayGeneric* Display;  // the platform binding, set before start-up

    // Frame pacing: the minimum length of a frame in ms, or one of the two codes.
    static s32 CallBackTime;
    static u16 FPSLimit;

    static u16 RenderWidth;
    static u16 RenderHeight;
    static u8 RenderBitDepth;
    static u8 RenderByteDepth;
    static u16 WindowWidth;
    static u16 WindowHeight;
    static s16 WindowX;
    static s16 WindowY;
    static s16 ScreenWidth;
    static s16 ScreenHeight;
    static u8 DisplayMode;  // 1 window, 2 a screen of its own
    static u32 DisplayOpenBefore;
    static u32 GFXActiveState;
    static u32 ShowPointer;
    static u32 OpenGL;
    static u32 Display2D;

    static u8 SystemBitDepth;
    static u8 SystemByteDepth;
    static u8 SystemRedBits;
    static u8 SystemGreenBits;
    static u8 SystemBlueBits;
    static u8 SystemPixelFormat;
    static u32 SystemFlippedVideoRam;

    // The render target as last converted; null when every frame is converted whole.
    static u8* DirtyList;
    static u32 DirtyListSize;
    static u32 ForceNoDirty;

    // The defaults of a new program.
    static void ResetDefaults();

    static void SetAppRefresh(u16 fps);
    static s32 SetScreenMode(u16 width, u16 height, u8 depth, u8 mode);
    static bool GFXInit();
    static s32 InitDisplay();
    static void GFXShutDown();
    static void SetRenderDepth(u8 depth);
    static void SetDisplayMode(u8 flags);
    static void SetMaxFonts(u32 n);
    static void HideMousePointer();
    static void ShowMousePointer();
    static void GFXActivate();
    static void GFXDeActivate();
    static u32 GFXActive();
    static void InitDirtyList();
    static void FreeDirtyList();
    static void WindowBounds();

    // Platform half, through Display.
    static s32 GFXOSInit();
    static s32 OSInitDisplay();
    static void CloseDisplay();
    static void ReleaseDisplay();
    static void RedrawDisplay();
    static void OSshowpalette();

    // ---- Palettes and colour conversion ----
    static PalEntry PalTable[256];
    static PalEntry BackUpPal[256];
    static PalEntry CheckTable[256];
    static f32 Brightness;
    static void* PalLookup;  // 256 u16 or 256 u32 display pixels
    static u32 PalLookupSize;
    static u8* CloseTable;   // 32 x 32 x 32 nearest-index cube
    static u8* TransTable;   // 256 x 256 half-and-half mix table
    static ZepCol COLOUR_WHITE;
    static ZepCol COLOUR_BLACK;
    static ZepCol COLOUR_RED;
    static ZepCol COLOUR_GREEN;
    static ZepCol COLOUR_BLUE;
    static ZepCol COLOUR_ZERO;
    static u16 TransparentMask16;

    static u16 (*Make16BitPixel)(u8 r, u8 g, u8 b);
    static void (*Get16BitRGB)(u16 pixel, u8& r, u8& g, u8& b);
    static u32 (*Make32BitFrom16)(u16 pixel);
    // Tint and blend of 16-bit pixels, chosen and prepared by Prepare16BitBlend.
    static u16 (*Do16BitTint)(u16 p);
    static u16 (*Do16BitBlend2)(u16 a, u16 b);
    static void (*Do16BitRasterBlend2)(u16* dst, const u16* src, u32 n);
    static void (*Do16BitRasterBlend2Cookie)(u16* dst, const u16* src, u32 n, u16 key);
    static void (*Do16BitRasterTint)(u16* dst, u32 n);
    static void (*Do16BitRasterTintCookie)(u16* dst, const u16* src, u32 n, u16 key);

    static void InitColour();
    static PalEntry* PaletteEntry(u8 i);
    static u8 PaletteEntryRed(u8 i);
    static u8 PaletteEntryGreen(u8 i);
    static u8 PaletteEntryBlue(u8 i);
    static void SetPaletteEntry(u32 i, u32 r, u32 g, u32 b);
    static void SetPaletteEntryRed(u8 i, u8 v);
    static void SetPaletteEntryGreen(u8 i, u8 v);
    static void SetPaletteEntryBlue(u8 i, u8 v);
    static void PaletteClear(PalEntry* pal, u8 first, u16 count);
    static void PaletteCopy(PalEntry* dst, const PalEntry* src, u8 first, u16 count);
    static void BackUpPalette();
    static void RestorePalette();
    static void SetBrightnessLevel(f32 level);
    static void ShowPalette(bool force);
    // changes: one flag per entry, or null for all.
    static void UpdatePaletteTables(const u8* changes);
    static s32 AllocatePaletteLookup();
    static void SetColour(ZepCol& c, u32 r, u32 g, u32 b, u8 mode);
    static ZepCol Colour(u32 r, u32 g, u32 b, u8 mode);
    static u8 Make8BitPixel(u8 r, u8 g, u8 b, u8 mode);
    static u32 PaletteDifference(const PalEntry* a, const PalEntry* b);
    static u32 Make32BitPixel(u8 r, u8 g, u8 b);
    static void SetColourKey(u32 r, u32 g, u32 b);
    static void SetColourKey(const ZepCol& c);
    static ZepCol GetColourKey();
    static void SetPixelFormat(u8 code);
    static void SetPixelFormat(u16 redBits, u16 greenBits, u16 blueBits, u16 depth);
    static void Prepare16BitBlend(u16 colour, s16 percent);
    // The mix table: read from a file, or computed from the palette with the
    // given colour-search mode when name is null or cannot be read.
    static void LoadTransTable(const char* name, u8 mode);
    static void SaveTransTable(const char* name);

    // ---- Blitting, drawing and frame conversion ----
    static u16* xscaletable;
    static u16* yscaletable;
    static u32 xscaletable_size;
    static u32 yscaletable_size;
    static s32 last_x_scale;
    static f32 last_x_ratio;
    static s32 last_y_scale;
    static f32 last_y_ratio;

    static void Blit(u32 id, s32 x, s32 y, s16 flags, ZepCol colour, s16 percent);
    static void BlitArea(u32 id, s32 sx, s32 sy, s32 w, s32 h, s32 dx, s32 dy, u8 mode, ZepCol colour,
                         s16 percent);
    static void BlitScale(u32 id, const ZepRect& source, const ZepRect& destination, u8 flags);
    static s32 UpdateScaleTables(s32 width, s32 height, f32 xRatio, f32 yRatio);
    static void FreeXScaleTable();
    static void FreeYScaleTable();
    static void BoxFill(s16 x1, s16 y1, s16 x2, s16 y2, const ZepCol& colour, u8 mode, s16 percent);
    static void Line(s16 x1, s16 y1, s16 x2, s16 y2, const ZepCol& colour, u8 mode);
    static void Box(s16 x1, s16 y1, s16 x2, s16 y2, const ZepCol& colour, u8 mode);
    static void DrawCircle(s32 cx, s32 cy, u16 rx, u16 ry, const ZepCol& colour);
    static void Plot(u16 x, u16 y, const ZepCol& colour);
    static ZepCol Point(u16 x, u16 y);
    static void Plot8(u16 x, u16 y, u8 index);
    static u8 Point8(u16 x, u16 y);
    static s32 CalcShapeClip(u32 id, ZepRect& rect);
    static void ChunkyFlip8(ChunkyObject& buffer, u8 flags);
    // Scales the whole of src into the rectangle dst of the current target.
    static void ChunkyScale8(const ChunkyObject& src, const ZepRect& dst, u8 flags);
    static void ChunkyScale16(const ChunkyObject& src, const ZepRect& dst, u8 flags);
    static void DumpChunkyBuffer8(const ChunkyObject& source, u8* destination, s32 bytesPerRow, bool useDirty);
    static void DumpChunkyBuffer16(const ChunkyObject& source, u8* destination, s32 bytesPerRow, bool useDirty);
    static void DumpChunkyBufferPDA(const ChunkyObject& source, u16* destination, s32 xStep, s32 yStep);

    // ---- Pixel buffers ----
    static u32 MaxChunkies;
    static ChunkyObject* Chunky;
    static u32 TargetChunkyID;
    static ChunkyObject* pTargetChunky;

    static void SetMaxChunkies(u32 n);
    static u32 ValidChunky(u32 id);
    static u8* ChunkyAddress(u32 id);
    static u16 ChunkyWidth(u32 id);
    static u16 ChunkyHeight(u32 id);
    static u8 ChunkyBitDepth(u32 id);
    static s32 InitChunky(u32 id, u16 width, u16 height, u8 bits);
    static void FreeChunky(u32 id);
    static void FreeAllChunkies();
    static s32 UseChunky(u32 id);
    static u32 UsedChunky();
    static void ClearChunky(u32 id, const ZepCol& colour, u32 lines);
    static void ChunkyCopy(u32 source, u32 destination, u32 lines);
    static s32 GrabChunky(u32 destination, u32 source, s32 x, s32 y, s32 width, s32 height, u8 flags,
                          u16 softness, ZepCol colour);
    static void ChunkyScale(u32 source, u32 destination, s32 width, s32 height, u8 flags);
    static s16 ChunkyScaledWidth(u32 id, s32 height);
    static s16 ChunkyScaledHeight(u32 id, s32 width);
    static void ChunkyFlip(u32 id, u8 flags);
    static void ChunkyTint(u32 id, ZepCol colour, s16 percent);
    static void DumpChunkyBuffer(u32 source, u8* destination, s32 bytesPerRow);

    // ---- Fonts (the table is made by GFXInit and destroyed by GFXShutDown) ----
    static u32 MaxFonts;
    static ZepFont* Font;
    static u32 UsedFont;

    static void UseFont(u32 n);
    static void GrabFont(u32 source, u16 x, u16 y, u16 cellWidth, u16 cellHeight, u16 cellsPerRow, u8 first,
                         u8 last, u8 grabFlags, u16 softness, ZepCol colour);
    static void FontPrint(u16 x, u16 y, const char* text, u8 flags, ZepCol colour, s16 percent);
    // A text wider than 65535 pixels measures 65535.
    static u16 FontWidth(const char* text, u8 flags);
    static u16 FontHeight();

    // ---- Pictures and movies ----
    static s32 LoadChunky(u32 id, const char* name, u8 flags);
    static s32 SaveChunky(u32 id, const char* name, u8 format, s8 level);
    static s32 MovieOpen(u32 id, const char* name, s32 sound);
    static s32 MovieUpdate(u8 flags);
    static void MovieClose();

private:
    static u8 ChangeList[256];
    // 16-bit blend state of Prepare16BitBlend.
    static u16 SourcePixel;
    static u16 SourceMod;
    static u16 DestMod;
    static u16 TintRed;
    static u16 TintGreen;
    static u16 TintBlue;
    friend struct Blend16;
};

// 1 when pixel (x, y) of the given rows is not the colour key.
u32 FastPoint8(s32 x, s32 y, const u8* pixels, s32 width);
u32 FastPoint16(s32 x, s32 y, const u16* pixels, s32 width);
