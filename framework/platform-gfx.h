// The framework's display binding: a window that shows the finished frame.
#pragma once
#include "zephra-types.h"

struct SDL_Window;

class DisplayGeneric {
public:
    virtual ~DisplayGeneric() = default;
    virtual bool Open(u16 width, u16 height, const char* title) = 0;
    virtual void Close() = 0;
    virtual void Present() = 0;
    virtual void ShowPointer(bool) {}
    virtual void SetTitle(const char*) {}
};

class DisplayEnvironment : public DisplayGeneric {
public:
    bool Open(u16 width, u16 height, const char* title) override;
    void Close() override;
    void Present() override;
    void ShowPointer(bool show) override;
    void SetTitle(const char* title) override;

private:
    SDL_Window* Window = nullptr;
};
