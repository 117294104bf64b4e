// Display state: render size, window size, frame pacing and the display's life cycle.
#pragma once
#include "zephra-types.h"

class DisplayGeneric;

enum : s32 { ZEP_REFRESH_NO_WAIT = 0x6666, ZEP_REFRESH_END = 0x7777 };

class ZephraGFX {
public:
    static DisplayGeneric* Display;

    // Frame pacing: the minimum length of a frame in ms, or one of the two codes.
    static s32 CallBackTime;
    static u16 FPSLimit;

    static u16 RenderWidth;
    static u16 RenderHeight;
    static u8 RenderDepth;
    static u8 ScreenModeFlags;
    static u16 WindowWidth;
    static u16 WindowHeight;
    static u32 PointerVisible;
    static u32 DisplayOpen;

    // The defaults of a new program.
    static void ResetDefaults();

    static void SetAppRefresh(u16 fps);
    static void SetScreenMode(u16 width, u16 height, u8 depth, u8 mode);
    static bool GFXInit();
    static void GFXShutDown();
    static void RedrawDisplay();
    static void HideMousePointer();
    static void ShowMousePointer();
};
