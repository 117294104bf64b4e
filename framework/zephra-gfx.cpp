#include "framework/zephra-gfx.h"

#include "framework/platform-gfx.h"
#include "framework/zephra-os.h"

DisplayGeneric* ZephraGFX::Display = nullptr;
s32 ZephraGFX::CallBackTime = 15;
u16 ZephraGFX::FPSLimit = 65;
u16 ZephraGFX::RenderWidth = 640;
u16 ZephraGFX::RenderHeight = 480;
u8 ZephraGFX::RenderDepth = 8;
u8 ZephraGFX::ScreenModeFlags = 0;
u16 ZephraGFX::WindowWidth = 640;
u16 ZephraGFX::WindowHeight = 480;
u32 ZephraGFX::PointerVisible = 1;
u32 ZephraGFX::DisplayOpen = 0;

void ZephraGFX::ResetDefaults() {
    CallBackTime = 15;
    FPSLimit = 65;
    RenderWidth = WindowWidth = 640;
    RenderHeight = WindowHeight = 480;
    RenderDepth = 8;
    ScreenModeFlags = 0;
    PointerVisible = 1;
    DisplayOpen = 0;
}

void ZephraGFX::SetAppRefresh(u16 fps) {
    if (fps == ZEP_REFRESH_NO_WAIT || fps == ZEP_REFRESH_END) {
        CallBackTime = fps;
        FPSLimit = 0;
    } else if (fps == 0) {
        CallBackTime = 2000;
        FPSLimit = 2;
    } else {
        FPSLimit = fps;
        CallBackTime = 950 / fps;
    }
}

void ZephraGFX::SetScreenMode(u16 width, u16 height, u8 depth, u8 mode) {
    RenderWidth = WindowWidth = width;
    RenderHeight = WindowHeight = height;
    RenderDepth = depth;
    ScreenModeFlags = mode;
}

bool ZephraGFX::GFXInit() {
    if (!Display || !Display->Open(RenderWidth, RenderHeight, ZephraOS::AppTitle)) return false;
    Display->ShowPointer(PointerVisible != 0);
    DisplayOpen = 1;
    return true;
}

void ZephraGFX::GFXShutDown() {
    if (!DisplayOpen) return;
    Display->Close();
    DisplayOpen = 0;
}

void ZephraGFX::RedrawDisplay() {
    if (DisplayOpen && ZephraOS::AppActive) Display->Present();
}

void ZephraGFX::HideMousePointer() {
    PointerVisible = 0;
    if (DisplayOpen) Display->ShowPointer(false);
}

void ZephraGFX::ShowMousePointer() {
    PointerVisible = 1;
    if (DisplayOpen) Display->ShowPointer(true);
}
