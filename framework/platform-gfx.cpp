#include "framework/platform-gfx.h"

#include <SDL.h>

bool DisplayEnvironment::Open(u16 width, u16 height, const char* title) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // A window of the render size, scaled down when the desktop is smaller.
    int w = width, h = height;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        while (w > usable.w || h > usable.h) {
            w = w * 3 / 4;
            h = h * 3 / 4;
        }
    }
    Window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
    if (!Window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_StartTextInput();
    return true;
}

void DisplayEnvironment::Close() {
    if (!Window) return;
    SDL_StopTextInput();
    SDL_DestroyWindow(Window);
    Window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void DisplayEnvironment::Present() {
    if (!Window) return;
    SDL_Surface* surface = SDL_GetWindowSurface(Window);
    if (!surface) return;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(Window);
}

void DisplayEnvironment::ShowPointer(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

void DisplayEnvironment::SetTitle(const char* title) {
    if (Window) SDL_SetWindowTitle(Window, title);
}
