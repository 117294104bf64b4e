// The framework's display binding: a window that shows the finished frame.
// The frame is converted into a host frame buffer that keeps its contents
// between frames, so the dirty-list conversion can skip unchanged pixels.
#pragma once
#include <vector>

#include "zephra-types.h"

struct PalEntry;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

class DisplayGeneric {
public:
    virtual ~DisplayGeneric() = default;

    // Platform set-up before the first opening.
    virtual bool InitSystem() { return true; }
    // Opens a window (mode 1) or a screen of its own (other modes) that shows a
    // frame of width x height. May set mode to 1 when it falls back to a window.
    // False when nothing could be opened.
    virtual bool Open(u16 width, u16 height, u8& mode, bool showPointer, const char* title) = 0;
    // Closes what Open made; harmless when closed.
    virtual void Close() = 0;
    // Pixel-format code of the frame buffer (ZEPPIX_...).
    virtual u8 PixelFormat() const = 0;
    // The frame buffer and its row step in bytes; null while closed.
    virtual u8* FrameBuffer(s32& bytesPerRow) = 0;
    // Shows the frame buffer.
    virtual void Present() = 0;
    // Loads all 256 entries into the hardware palette of an 8-bit display.
    virtual void LoadPalette(const PalEntry* palette) { (void)palette; }
    virtual void SetTitle(const char*) {}
};

// SDL2: a screen of its own is the desktop in full screen with the frame scaled to
// fit it, falling back to a window; a window is scaled to fit the desktop. The
// 32-bit XRGB frame buffer of the frame's size goes into a streaming texture
// whenever it changed since the last Present; no vsync.
class DisplayEnvironment : public DisplayGeneric {
public:
    u32 Uploads = 0;  // frames uploaded into the texture

    ~DisplayEnvironment() override { Close(); }
    bool InitSystem() override;
    bool Open(u16 width, u16 height, u8& mode, bool showPointer, const char* title) override;
    void Close() override;
    u8 PixelFormat() const override;
    u8* FrameBuffer(s32& bytesPerRow) override;
    void Present() override;
    void SetTitle(const char* title) override;
    bool FullScreen() const;

protected:
    // Makes the window, its renderer and its texture; on failure leaves nothing made.
    virtual bool OpenWindow(u16 width, u16 height, bool fullScreen, const char* title);

private:
    SDL_Window* Window = nullptr;
    SDL_Renderer* Renderer = nullptr;
    SDL_Texture* Texture = nullptr;
    std::vector<u32> Pixels;
    std::vector<u32> Uploaded;  // the frame last uploaded
    s32 Pitch = 0;
    u16 Height = 0;
    bool VideoStarted = false;

    void DestroyWindow();
};
