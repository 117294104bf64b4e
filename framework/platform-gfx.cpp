#include "framework/platform-gfx.h"

#include <SDL.h>

#include "framework/zephra-gfx.h"

bool DisplayEnvironment::InitSystem() {
    if (!VideoStarted && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    VideoStarted = true;
    return true;
}

bool DisplayEnvironment::Open(u16 width, u16 height, u8& mode, bool showPointer, const char* title) {
    Close();
    if (!InitSystem()) return false;
    bool opened = mode != 1 && OpenWindow(width, height, true, title);
    if (!opened) {
        opened = OpenWindow(width, height, false, title);
        if (opened) mode = 1;
    }
    if (!opened) {
        Close();
        return false;
    }
    Pixels.assign((size_t)width * height, 0);
    Uploaded.clear();
    Pitch = width * 4;
    Height = height;
    SDL_ShowCursor(showPointer ? SDL_ENABLE : SDL_DISABLE);
    SDL_StartTextInput();
    return true;
}

bool DisplayEnvironment::OpenWindow(u16 width, u16 height, bool fullScreen, const char* title) {
    int w = width, h = height;
    Uint32 flags = SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_DisplayMode desktop;
    if (fullScreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
        // Made at the desktop's size, the window covers it even where no window manager makes it full screen.
        w = desktop.w;
        h = desktop.h;
    } else if (!fullScreen) {
        // A window of the frame's size, scaled down by quarters while the desktop is smaller.
        flags = SDL_WINDOW_RESIZABLE;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            while ((w > usable.w || h > usable.h) && w > 4 && h > 4) {
                w = w * 3 / 4;
                h = h * 3 / 4;
            }
        }
    }
    Window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (Window) Renderer = SDL_CreateRenderer(Window, -1, 0);  // no vsync: the framework paces frames
    if (!Renderer) Renderer = Window ? SDL_CreateRenderer(Window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (Renderer) {
        // Pointer positions arrive in frame coordinates, whatever the scale.
        SDL_RenderSetLogicalSize(Renderer, width, height);
        Texture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    }
    if (!Texture) DestroyWindow();
    return Texture != nullptr;
}

void DisplayEnvironment::DestroyWindow() {
    if (Texture) SDL_DestroyTexture(Texture);
    if (Renderer) SDL_DestroyRenderer(Renderer);
    if (Window) SDL_DestroyWindow(Window);
    Texture = nullptr;
    Renderer = nullptr;
    Window = nullptr;
}

void DisplayEnvironment::Close() {
    if (Window) SDL_StopTextInput();
    DestroyWindow();
    Pixels.clear();
    Uploaded.clear();
    Pitch = 0;
    Height = 0;
    if (VideoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    VideoStarted = false;
}

bool DisplayEnvironment::FullScreen() const {
    return Window && (SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// Native 32-bit 0x00RRGGBB, which is SDL's RGB888.
u8 DisplayEnvironment::PixelFormat() const { return ZEPPIX_ARGB32; }

u8* DisplayEnvironment::FrameBuffer(s32& bytesPerRow) {
    bytesPerRow = Pitch;
    return Pixels.empty() ? nullptr : (u8*)Pixels.data();
}

void DisplayEnvironment::Present() {
    if (!Texture) return;
    // A movie shows each of its frames in many passes; an unchanged frame is not uploaded again.
    if (Uploaded != Pixels) {
        SDL_UpdateTexture(Texture, nullptr, Pixels.data(), Pitch);
        Uploaded = Pixels;
        ++Uploads;
    }
    SDL_RenderClear(Renderer);
    SDL_RenderCopy(Renderer, Texture, nullptr, nullptr);
    SDL_RenderPresent(Renderer);
}

void DisplayEnvironment::SetTitle(const char* title) {
    if (Window) SDL_SetWindowTitle(Window, title);
}
