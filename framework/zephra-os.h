// Input state and queues, the millisecond clock, window messages, threads and mutex.
#pragma once
#include "zep-event.h"
#include "zephra-types.h"

class OSGeneric;

// Framework key indexes named by the game and the interface.
enum : u32 {
    ZEPKEY_LBUTTON = 0, ZEPKEY_RBUTTON = 1, ZEPKEY_BACK = 4, ZEPKEY_TAB = 5, ZEPKEY_RETURN = 7,
    ZEPKEY_SHIFT = 8, ZEPKEY_ESCAPE = 13, ZEPKEY_SPACE = 14, ZEPKEY_END = 17, ZEPKEY_HOME = 18,
    ZEPKEY_LEFT = 19, ZEPKEY_UP = 20, ZEPKEY_RIGHT = 21, ZEPKEY_DOWN = 22, ZEPKEY_INSERT = 24,
    ZEPKEY_DELETE = 25, ZEPKEY_0 = 27, ZEPKEY_A = 37, ZEPKEY_NUMPAD0 = 66, ZEPKEY_ADD = 77,
    ZEPKEY_ENTER = 78, ZEPKEY_SUBTRACT = 79, ZEPKEY_F1 = 82, ZEPKEY_F11 = 92, ZEPKEY_F12 = 93,
    ZEPKEY_LSHIFT = 108, ZEPKEY_RSHIFT = 109, ZEPKEY_MINUS = 114, ZEPKEY_EQUALS = 115,
    ZEPKEY_COUNT = 126, ZEPKEY_NONE = 126, ZEPKEY_UNKNOWN = 127
};

struct ZepThread {
    s64 OSThread;  // opaque id of the platform thread, -1 in a free slot
    u32 Used;
    u32 Running;
    u32 KeepRunning;
    void (*Function)();

    static s32 ThreadCount;
    static s64 CooperativeThread;
};

class ZephraOS {
public:
    static OSGeneric* OS;

    static char AppName[50];
    static char AppTitle[250];
    static char AppPath[256];
    static u32 AppActive;

    // Input (all written by the message dispatch on the main thread).
    static u32 keystate[ZEPKEY_COUNT];
    static MessageBuf KeyQueue;
    static MessageBuf MouseQueue;
    static MessageBuf TextQueue;
    static u32 MouseButtonState[5];
    static u32 MouseButtonTime[5];
    static s16 MouseButtonCount;
    static s16 MouseX;
    static s16 MouseY;
    static s16 MouseSpeedX;
    static s16 MouseSpeedY;

    static u32 TimeCheckReset;

    // Messages held back for the next input frame (OSUpdate).
    static ZepOSMessage HeldMessage;
    static u32 MessageHeld;
    static u8 FrameKeyChange[ZEPKEY_COUNT];  // 0 untouched, else the message kind taken this frame
    static u8 FrameButtonChange[5];
    static u32 FramePressTaken;
    static u8 KeyHeld[ZEPKEY_COUNT];  // down as the platform reported it, whatever the polls consumed

    static ZepThread Thread[5];
    static u16 NewThreadID;

    // Empties the input state, as building the global object did.
    static void ResetState();

    // Entry operations of the input.
    static void KeyPressDown(u32 code);
    static void KeyPressUp(u32 code);
    static void MousePressDown(u8 button);
    static void MousePressUp(u8 button);
    static void UpdateMouse(s16 x, s16 y, u8 mode, bool average);
    static void AddTextKey(u8 c);
    // The highest key index whose platform code (OSGeneric::OSKeyTranslate) is code; ZEPKEY_UNKNOWN for none.
    static u32 KeyTranslate(u32 code);

    static bool KeyState(u32 key, bool consume);
    static bool MouseState(u8 button, bool consume);
    static s16 MouseButtons() { return MouseButtonCount; }
    static void InitKeyStates();

    static ZepEvent GetQueuedKey();
    static ZepEvent GetQueuedMouse();
    static ZepEvent PeekQueuedKey();
    static ZepEvent PeekQueuedMouse();
    static u8 GetTextKey();
    static u8 PeekTextKey();
    static void InitKeyQueue();
    static void InitMouseQueue();
    static void InitTextQueue();
    static void AddQueuedKey(u32 key);
    static void AddQueuedMouse(u8 button, s16 x, s16 y);
    static bool TextInput(char* buf, s16 maxlen);

    // Clock.
    static u32 Time();
    static u32 SecTime();
    static void Pause(u32 ms);

    // Platform.
    static bool OSInit();
    // Takes one window message; false when none is pending or the next one must wait for the
    // next input frame. Within one frame a key or button changes once and a press is the last
    // key or button change taken, so a press and release between two frames reach the interface
    // as two states, in order, and every press with the other keys as they were at its time; a
    // repeat that cannot be taken is dropped (the key is already seen down).
    static bool OSUpdate();
    // The interface has read this frame's input: what was held back may come now.
    static void NextInputFrame();
    static void WindowProc(const ZepOSMessage& message);
    static void SetAppTitle(const char* title, const char* name);
    static void SetWindowTitle(const char* title);
    static bool OpenURL(const char* url);
    static void FailRequester(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // Threads and mutex: single-threaded, kept for the framework's callers.
    static void MutexInit();
    static void MutexLock();
    static void MutexUnLock();
    // Holds the mutex for the lifetime of the object.
    struct ScopedLock {
        ScopedLock() { MutexLock(); }
        ~ScopedLock() { MutexUnLock(); }
        ScopedLock(const ScopedLock&) = delete;
        ScopedLock& operator=(const ScopedLock&) = delete;
    };
    static void ThreadRegister(u16 id);
    static void ThreadRelease(u16 id);
    static bool ThreadStart(u16 id, void (*function)(), const char* name);
    static void ThreadEnd(s16 id);
    static s16 GetZephraThreadID();
    static s64 GetOSThreadID();
    static void RelaxThread(s32 mode, const char* name);
};
