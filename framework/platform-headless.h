// The headless platform: a virtual clock that only moves when told, injected
// window messages whose key codes are the framework's own key indexes, and a
// display that records what it was asked to show.
#pragma once
#include <deque>
#include <functional>
#include <vector>

#include "platform-gfx.h"
#include "platform-os.h"
#include "zep-col.h"

class HeadlessOS : public OSGeneric {
public:
    u32 Now = 0;              // the virtual platform clock in milliseconds
    bool FailOpen = false;    // OpenSystem refuses, as a missing system would
    u32 Opens = 0;
    u32 Closes = 0;
    u32 MessagesTaken = 0;
    // Called from every Pause before the clock moves (a test can act during a nested wait).
    std::function<void(u32 ms)> OnPause;

    bool OpenSystem() override;
    void CloseSystem() override;
    bool NextMessage(ZepOSMessage& message) override;
    u32 Time() override { return Now; }
    void Pause(u32 ms) override;

    void Advance(u32 ms) { Now += ms; }

    // Messages are delivered in order once the clock has reached their time.
    void Push(const ZepOSMessage& message, u32 at = 0);
    void PushKey(u32 key, bool down, u32 at = 0);  // a framework key index
    void PushText(const char* latin1, u32 at = 0);
    void PushMouseMove(s16 x, s16 y, u32 at = 0);
    void PushMouseButton(u8 button, bool down, u32 at = 0);
    void PushClose(u32 at = 0);
    size_t Pending() const { return Queue.size(); }

private:
    struct Timed {
        u32 at;
        ZepOSMessage message;
    };
    std::deque<Timed> Queue;
};

// Converts into an inspectable buffer in the pixel format a test chooses, never
// shows anything, and counts what it was asked to do.
class HeadlessDisplay : public DisplayGeneric {
public:
    bool FailOpen = false;
    bool FailFullScreen = false;  // a screen of its own cannot be had: falls back to a window
    bool IsOpen = false;
    u16 Width = 0;
    u16 Height = 0;
    u8 Mode = 0;                  // the mode it was opened in
    bool PointerShown = true;
    u8 Format = 11;               // pixel-format code reported at opening
    s32 Pitch = 0;                // bytes per row; 0 gives the frame's row size
    u32 Opens = 0;
    u32 Closes = 0;
    u32 Presents = 0;
    u32 PaletteLoads = 0;
    PalEntry LastPalette[256];
    std::vector<u8> Pixels;       // the frame buffer, filled with Fill at opening
    u8 Fill = 0;
    std::function<void()> OnPresent;

    bool Open(u16 width, u16 height, u8& mode, bool showPointer, const char* title) override;
    void Close() override;
    u8 PixelFormat() const override { return Format; }
    u8* FrameBuffer(s32& bytesPerRow) override;
    void Present() override;
    void LoadPalette(const PalEntry* palette) override;

    // Bytes per row of the buffer at this opening.
    s32 RowBytes() const;
    // Pixel (x, y) of a 32-bit buffer.
    u32 Pixel32(u16 x, u16 y) const;
};
