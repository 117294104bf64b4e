/*
 * Turns host messages into the key, mouse and text state the program reads, and wraps the host's
 * clock, mutex and threads. OSUpdate takes one message at a time from OS, or the one it held back,
 * decides whether this frame may still see it, and passes it to WindowProc, which updates the
 * sampled states and adds to three queues. Callers repeat OSUpdate until it returns false and call
 * NextInputFrame between frames; without that call a held message blocks all input behind it.
 * Everything is static and shared, and the mutex is taken here only around thread registration and
 * release.
 */
#include "framework/zephra-os.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "framework/platform-gfx.h"
#include "framework/platform-os.h"
#include "framework/zephra-app.h"
#include "framework/zephra-gfx.h"

namespace {
OSGeneric DefaultOS;
}

OSGeneric* ZephraOS::OS = &DefaultOS;
char ZephraOS::AppName[50];
char ZephraOS::AppTitle[250];
char ZephraOS::AppPath[256];
u32 ZephraOS::AppActive = 0;
// 0 while the key is up, else the Time() at which it went down, so one value serves as both flag
// and stamp.
u32 ZephraOS::keystate[ZEPKEY_COUNT];
MessageBuf ZephraOS::KeyQueue;
MessageBuf ZephraOS::MouseQueue;
MessageBuf ZephraOS::TextQueue;
u32 ZephraOS::MouseButtonState[5];
u32 ZephraOS::MouseButtonTime[5];
s16 ZephraOS::MouseButtonCount = 3;
s16 ZephraOS::MouseX = 0;
s16 ZephraOS::MouseY = 0;
s16 ZephraOS::MouseSpeedX = 0;
s16 ZephraOS::MouseSpeedY = 0;
// The host clock's reading when thread 0 registered; Time() counts from there.
u32 ZephraOS::TimeCheckReset = 0;
// Meaningful only while MessageHeld is set. There is room for one message because OSUpdate asks
// the host for no other until this one is settled.
ZepOSMessage ZephraOS::HeldMessage;
u32 ZephraOS::MessageHeld = 0;
u8 ZephraOS::FrameKeyChange[ZEPKEY_COUNT];
u8 ZephraOS::FrameButtonChange[5];
u32 ZephraOS::FramePressTaken = 0;
// Follows the key messages taken, apart from keystate, which a consuming KeyState call clears
// while the key is still physically down. It lets AdmitMessage tell an auto-repeat from a new
// press.
u8 ZephraOS::KeyHeld[ZEPKEY_COUNT];
// Slot 0 is the thread whose registration starts the clock; ThreadStart hands out 1 to 4 only.
ZepThread ZephraOS::Thread[5] = {{-1, 0, 0, 0, nullptr}, {-1, 0, 0, 0, nullptr}, {-1, 0, 0, 0, nullptr},
                                 {-1, 0, 0, 0, nullptr}, {-1, 0, 0, 0, nullptr}};
u16 ZephraOS::NewThreadID = 0;
s32 ZepThread::ThreadCount = 0;
s64 ZepThread::CooperativeThread = -1;


namespace {

// Hosts report no text for these keys; the line editor needs them as characters.
struct ControlCharacter {
    u32 key;
    u8 character;
};
constexpr ControlCharacter ControlCharacters[] = {
    {ZEPKEY_BACK, 8}, {ZEPKEY_TAB, 9}, {ZEPKEY_RETURN, 13}, {ZEPKEY_ENTER, 13}, {ZEPKEY_ESCAPE, 27}};

ZepEvent MakeEvent(s32 value, s32 time, u32 type, s16 x, s16 y) {
    ZepEvent e{};
    e.value = value;
    e.time = time;
    e.type = type;
    e.x = x;
    e.y = y;
    return e;
}

}  // namespace

// Puts the state back to its starting values but leaves the installed OS alone. KeyHeld is cleared
// here separately because NextInputFrame must leave it standing from frame to frame.
void ZephraOS::ResetState() {
    AppName[0] = 0;
    AppTitle[0] = 0;
    AppPath[0] = 0;
    AppActive = 0;
    InitKeyStates();
    InitKeyQueue();
    InitMouseQueue();
    InitTextQueue();
    for (int i = 0; i < 5; ++i) {
        MouseButtonState[i] = 0;
        MouseButtonTime[i] = 0;
        Thread[i] = ZepThread{-1, 0, 0, 0, nullptr};
    }
    MouseButtonCount = 3;
    MouseX = MouseY = MouseSpeedX = MouseSpeedY = 0;
    TimeCheckReset = 0;
    HeldMessage = ZepOSMessage{};
    MessageHeld = 0;
    for (u8& held : KeyHeld) held = 0;
    NextInputFrame();
    NewThreadID = 0;
    ZepThread::ThreadCount = 0;
    ZepThread::CooperativeThread = -1;
}

u32 ZephraOS::KeyTranslate(u32 code) {
    // The table is indexed by key and holds host codes, so this searches it backwards: where two
    // keys share a code, the higher key wins. Entries without a code hold NoKeyCode, which is
    // refused so that it cannot match them.
    const u32* table = OS->OSKeyTranslate();
    for (s32 i = ZEPKEY_COUNT - 1; i >= 0; --i)
        if (table[i] == code && code != OSGeneric::NoKeyCode) return (u32)i;
    return ZEPKEY_UNKNOWN;
}

// An auto-repeat queues another press but keeps the first stamp, so the release reports the whole
// hold: down at 1000, repeats, up at 1250 gives a release with time 250.
void ZephraOS::KeyPressDown(u32 code) {
    u32 key = KeyTranslate(code);
    if (key >= ZEPKEY_COUNT) return;
    // A state of 0 means up, so a key that goes down at clock reading 0 is stamped 1.
    if (keystate[key] == 0) keystate[key] = Time() ? Time() : 1;
    KeyQueue.Add(MakeEvent((s32)key, 0, ZEP_EVENT_PRESS, 0, 0));
}

void ZephraOS::KeyPressUp(u32 code) {
    u32 key = KeyTranslate(code);
    // A key already up, or whose state was consumed, queues no release.
    if (key >= ZEPKEY_COUNT || keystate[key] == 0) return;
    KeyQueue.Add(MakeEvent((s32)key, (s32)(Time() - keystate[key]), ZEP_EVENT_RELEASE, 0, 0));
    keystate[key] = 0;
}

void ZephraOS::MousePressDown(u8 button) {
    if (button > 4) return;
    if (!MouseButtonState[button]) {
        MouseButtonState[button] = 1;
        MouseButtonTime[button] = Time();
        // The count grows when a higher button proves to exist: button 4 raises it to 5.
        if (MouseButtonCount < button + 1) MouseButtonCount = (s16)(button + 1);
    }
    // The position is the one the last move left, so a host has to report the move before the
    // click.
    MouseQueue.Add(MakeEvent(button, 0, ZEP_EVENT_PRESS, MouseX, MouseY));
}

void ZephraOS::MousePressUp(u8 button) {
    if (button > 4 || !MouseButtonState[button]) return;
    MouseButtonState[button] = 0;
    MouseQueue.Add(MakeEvent(button, (s32)(Time() - MouseButtonTime[button]), ZEP_EVENT_RELEASE, MouseX, MouseY));
}

// Mode 1 takes x and y as a relative movement, any other mode as a position. Both arrive in window
// pixels and are scaled to render pixels first: with a window 1280 wide and a render width of 640,
// x = 300 becomes 150.
void ZephraOS::UpdateMouse(s16 x, s16 y, u8 mode, bool average) {
    if (ZephraGFX::WindowWidth != ZephraGFX::RenderWidth && ZephraGFX::RenderWidth != 0) {
        f32 scale = (f32)ZephraGFX::WindowWidth / (f32)ZephraGFX::RenderWidth;
        if (scale > 0) x = (s16)((f32)x / scale);
    }
    if (ZephraGFX::WindowHeight != ZephraGFX::RenderHeight && ZephraGFX::RenderHeight != 0) {
        f32 scale = (f32)ZephraGFX::WindowHeight / (f32)ZephraGFX::RenderHeight;
        if (scale > 0) y = (s16)((f32)y / scale);
    }
    if (mode == 1) {
        MouseSpeedX = x;
        MouseX = (s16)(MouseX + x);
        MouseSpeedY = y;
        MouseY = (s16)(MouseY + y);
    } else {
        // Averaging goes halfway from the old position to the new: from 50 to 100 gives 75 and a
        // speed of 25.
        if (average) {
            x = (s16)((x + MouseX) >> 1);
            y = (s16)((y + MouseY) >> 1);
        }
        MouseSpeedX = (s16)(x - MouseX);
        MouseSpeedY = (s16)(y - MouseY);
        MouseX = x;
        MouseY = y;
    }
    // The position is kept within 0 to size - 1, or at 0 while there is no render size. The speed
    // keeps the movement from before this limit.
    s16 maxX = (s16)(ZephraGFX::RenderWidth ? ZephraGFX::RenderWidth - 1 : 0);
    s16 maxY = (s16)(ZephraGFX::RenderHeight ? ZephraGFX::RenderHeight - 1 : 0);
    if (MouseX < 0) MouseX = 0;
    if (MouseX > maxX) MouseX = maxX;
    if (MouseY < 0) MouseY = 0;
    if (MouseY > maxY) MouseY = maxY;
}

void ZephraOS::AddTextKey(u8 c) { TextQueue.Add(MakeEvent(c, 0, ZEP_EVENT_PRESS, 0, 0)); }

bool ZephraOS::KeyState(u32 key, bool consume) {
    if (key >= ZEPKEY_COUNT) return false;
    bool down = keystate[key] != 0;
    // Consuming makes the key read as up until its next down message, auto-repeats included, and
    // the coming release then queues nothing.
    if (consume) keystate[key] = 0;
    return down;
}

bool ZephraOS::MouseState(u8 button, bool consume) {
    if (button > 4) return false;
    bool down = MouseButtonState[button] != 0;
    if (consume) {
        MouseButtonState[button] = 0;
        MouseButtonTime[button] = 0;
    }
    return down;
}

void ZephraOS::InitKeyStates() {
    for (u32& k : keystate) k = 0;
}

ZepEvent ZephraOS::GetQueuedKey() { return KeyQueue.Read(); }
ZepEvent ZephraOS::GetQueuedMouse() { return MouseQueue.Read(); }
ZepEvent ZephraOS::PeekQueuedKey() { return KeyQueue.Peek(); }
ZepEvent ZephraOS::PeekQueuedMouse() { return MouseQueue.Peek(); }
u8 ZephraOS::GetTextKey() { return (u8)TextQueue.Read().value; }
u8 ZephraOS::PeekTextKey() { return (u8)TextQueue.Peek().value; }
void ZephraOS::InitKeyQueue() { KeyQueue.Clear(); }
void ZephraOS::InitMouseQueue() { MouseQueue.Clear(); }
void ZephraOS::InitTextQueue() { TextQueue.Clear(); }

// Queues a complete keystroke, with a nominal hold of 1 ms, without touching keystate: readers of
// the queue see it, KeyState does not.
void ZephraOS::AddQueuedKey(u32 key) {
    KeyQueue.Add(MakeEvent((s32)key, 0, ZEP_EVENT_PRESS, 0, 0));
    KeyQueue.Add(MakeEvent((s32)key, 1, ZEP_EVENT_RELEASE, 0, 0));
}

void ZephraOS::AddQueuedMouse(u8 button, s16 x, s16 y) {
    MouseQueue.Add(MakeEvent(button, 0, ZEP_EVENT_PRESS, x, y));
    MouseQueue.Add(MakeEvent(button, 1, ZEP_EVENT_RELEASE, x, y));
}

// Applies the waiting characters to buf, which must be terminated and have room for maxlen
// characters plus the 0. Returns true once the queue is empty and editing goes on, false at
// Return; what was typed after Return stays queued for the next reader. Tab, Escape and characters
// beyond maxlen are taken and discarded.
bool ZephraOS::TextInput(char* buf, s16 maxlen) {
    for (;;) {
        ZepEvent e = TextQueue.Read();
        if (e.type == ZEP_EVENT_NONE) return true;
        u8 c = (u8)e.value;
        size_t len = std::strlen(buf);
        // Printable characters only: byte 127 is no character.
        if (c >= 32 && c != 127) {
            if ((s32)len < maxlen) {
                buf[len] = (char)c;
                buf[len + 1] = 0;
            }
        } else if (c == 8) {
            if (len > 0) buf[len - 1] = 0;
        } else if (c == 13) {
            return false;
        }
    }
}

// Unsigned subtraction keeps the result right when the host's clock wraps past its largest value.
u32 ZephraOS::Time() { return OS->Time() - TimeCheckReset; }

u32 ZephraOS::SecTime() { return Time() / 1000; }

void ZephraOS::Pause(u32 ms) {
    // A longer wait is skipped altogether, not shortened.
    if (ms > 299999) return;
    OS->Pause(ms);
}

bool ZephraOS::OSInit() {
    AppActive = 1;
    MouseButtonCount = 2;
    return true;
}

namespace {

// TAKE delivers the message now, HOLD keeps it for the next frame, DROP discards it.
enum class Admission { TAKE, HOLD, DROP };

// Sampled states would lose a change that is undone before the interface looks: such a message
// waits for the next frame, and everything behind it with it, so the order stays. A press is
// the last change a frame takes, so the interface sees it with the keys and buttons as they
// were when it came: a Shift let go right after its letter still counts for the letter.
Admission AdmitMessage(const ZepOSMessage& m) {
    switch (m.kind) {
        case ZepOSMessage::KEY_DOWN:
        case ZepOSMessage::KEY_UP: {
            const u32 key = ZephraOS::KeyTranslate(m.code);
            if (key >= ZEPKEY_COUNT) return Admission::TAKE;
            const bool repeat = m.kind == ZepOSMessage::KEY_DOWN && ZephraOS::KeyHeld[key];
            // One press closes the frame to further key and button changes, of whatever key or
            // button. With A down, A up and B down in one batch, the first frame takes A down, the
            // second takes A up and B down together, since a release does not close the frame.
            const bool blocked = ZephraOS::FrameKeyChange[key] != 0 || ZephraOS::FramePressTaken;
            if (!blocked) return Admission::TAKE;
            // A repeat carries no change that could be lost, so it is dropped; holding it would
            // stall everything behind it for a frame.
            return repeat ? Admission::DROP : Admission::HOLD;
        }
        case ZepOSMessage::MOUSE_DOWN:
        case ZepOSMessage::MOUSE_UP:
            if (m.button > 4) return Admission::TAKE;
            return ZephraOS::FrameButtonChange[m.button] || ZephraOS::FramePressTaken ? Admission::HOLD : Admission::TAKE;
        case ZepOSMessage::MOUSE_MOVE:
            // A click is seen where it was made.
            for (u8 changed : ZephraOS::FrameButtonChange)
                if (changed) return Admission::HOLD;
            return Admission::TAKE;
        default:
            return Admission::TAKE;
    }
}

// Must run for each message taken, before the next is judged. The kind is stored as the mark of a
// change and tested against 0, so key and button kinds have to be nonzero.
void NoteTaken(const ZepOSMessage& m) {
    switch (m.kind) {
        case ZepOSMessage::KEY_DOWN:
        case ZepOSMessage::KEY_UP: {
            const u32 key = ZephraOS::KeyTranslate(m.code);
            if (key >= ZEPKEY_COUNT) return;
            ZephraOS::FrameKeyChange[key] = m.kind;
            ZephraOS::KeyHeld[key] = m.kind == ZepOSMessage::KEY_DOWN;
            if (m.kind == ZepOSMessage::KEY_DOWN) ZephraOS::FramePressTaken = 1;
            return;
        }
        case ZepOSMessage::MOUSE_DOWN:
        case ZepOSMessage::MOUSE_UP:
            if (m.button > 4) return;
            ZephraOS::FrameButtonChange[m.button] = m.kind;
            if (m.kind == ZepOSMessage::MOUSE_DOWN) ZephraOS::FramePressTaken = 1;
            return;
        default:
            return;
    }
}

}  // namespace

// True means one message was delivered and more may follow; false means that this frame gets no
// more, because the host has none, the next has to wait, or the program is ending.
bool ZephraOS::OSUpdate() {
    if (!ZephraApp::AppContinue) return false;
    for (;;) {
        ZepOSMessage message{};
        if (MessageHeld) {
            message = HeldMessage;
        } else if (!OS->NextMessage(message)) {
            return false;
        }
        const Admission admission = AdmitMessage(message);
        if (admission == Admission::HOLD) {
            // A message held already is judged again on each call and simply stored back while it
            // is still blocked.
            HeldMessage = message;
            MessageHeld = 1;
            return false;
        }
        MessageHeld = 0;
        if (admission == Admission::DROP) continue;
        NoteTaken(message);
        WindowProc(message);
        return true;
    }
}

void ZephraOS::NextInputFrame() {
    for (u8& change : FrameKeyChange) change = 0;
    for (u8& change : FrameButtonChange) change = 0;
    FramePressTaken = 0;
}

void ZephraOS::WindowProc(const ZepOSMessage& message) {
    switch (message.kind) {
        case ZepOSMessage::MOUSE_MOVE:
            UpdateMouse(message.x, message.y, 0, false);
            break;
        case ZepOSMessage::MOUSE_DOWN:
            MousePressDown(message.button);
            break;
        case ZepOSMessage::MOUSE_UP:
            MousePressUp(message.button);
            break;
        case ZepOSMessage::KEY_DOWN: {
            KeyPressDown(message.code);
            const u32 key = KeyTranslate(message.code);
            // Runs on auto-repeats too, so a held Backspace keeps deleting in TextInput.
            for (const ControlCharacter& cc : ControlCharacters)
                if (cc.key == key) AddTextKey(cc.character);
            break;
        }
        case ZepOSMessage::KEY_UP:
            KeyPressUp(message.code);
            break;
        case ZepOSMessage::TEXT:
            // The text ends at a 0 or at the end of the array, so a full array needs no
            // terminator. Each byte becomes one character.
            for (size_t i = 0; i < sizeof message.text && message.text[i]; ++i) AddTextKey((u8)message.text[i]);
            break;
        case ZepOSMessage::CLOSE:
            // Only the run flag: shut-down follows the current pass, never under a running frame.
            ZephraApp::AppContinue = 0;
            break;
        default:
            break;
    }
}

void ZephraOS::SetAppTitle(const char* title, const char* name) {
    // Text that does not fit with its terminator leaves the old one in place; nothing is cut
    // short. Null leaves that string unchanged.
    if (title && std::strlen(title) < sizeof AppTitle) std::strcpy(AppTitle, title);
    if (name && std::strlen(name) < sizeof AppName) std::strcpy(AppName, name);
}

void ZephraOS::SetWindowTitle(const char* title) {
    if (!title || std::strlen(title) >= sizeof AppTitle) return;
    std::strcpy(AppTitle, title);
    // Without a display the title is still kept in AppTitle.
    if (ZephraGFX::Display) ZephraGFX::Display->SetTitle(AppTitle);
}

bool ZephraOS::OpenURL(const char* url) { return OS->SystemOpenURL(url); }

void ZephraOS::FailRequester(const char* format, ...) {
    char text[352];
    va_list args;
    va_start(args, format);
    // Longer messages are cut to 351 characters and the terminator.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    OS->FailRequester(text);
}

void ZephraOS::MutexInit() {
    if (OS->MutexInit()) OS->MutexReady = 1;
}

void ZephraOS::MutexLock() {
    // Until MutexInit has succeeded, locking and unlocking do nothing, so registration also works
    // before there is a mutex.
    if (!OS->MutexReady) return;
    OS->MutexLock();
    ++OS->LockDepth;
}

void ZephraOS::MutexUnLock() {
    if (!OS->MutexReady) return;
    OS->MutexUnLock();
    --OS->LockDepth;
}

// Called on the thread being registered, since it records the caller's own host id.
void ZephraOS::ThreadRegister(u16 id) {
    if (id > 4) return;
    MutexLock();
    Thread[id].OSThread = GetOSThreadID();
    Thread[id].Used = 1;
    Thread[id].Running = 1;
    ++ZepThread::ThreadCount;
    OS->ThreadRegister(id);
    // Registering thread 0 restarts Time() at 0.
    if (id == 0) TimeCheckReset = OS->Time();
    MutexUnLock();
}

void ZephraOS::ThreadRelease(u16 id) {
    if (id > 4) return;
    MutexLock();
    OS->ThreadRelease(id);
    // A thread that leaves while it is the cooperative one gives that role up, so the role does
    // not stay with a thread that is gone.
    if (ZepThread::CooperativeThread == GetOSThreadID()) ZepThread::CooperativeThread = -1;
    Thread[id].Running = 0;
    Thread[id].Used = 0;
    --ZepThread::ThreadCount;
    MutexUnLock();
}

bool ZephraOS::ThreadStart(u16 id, void (*function)(), const char* name) {
    (void)name;
    if (id < 1 || id > 4 || Thread[id].Used) return false;
    // The mutex has to exist before a second thread does, as lock calls are empty until then.
    if (!OS->MutexReady) MutexInit();
    // The slot and NewThreadID are filled in before the host call because the new thread may run
    // before that call returns. A failed start empties the slot so that it can be used again.
    Thread[id] = ZepThread{-1, 1, 0, 1, function};
    NewThreadID = id;
    s64 os_thread = OS->ThreadStart(id);
    if (os_thread < 0) {
        Thread[id] = ZepThread{-1, 0, 0, 0, nullptr};
        return false;
    }
    Thread[id].OSThread = os_thread;
    return true;
}

// A negative id means the calling thread; thread 0 and unregistered callers are left alone. A
// thread ending itself only has its flags cleared and must return from its function by itself,
// while for another thread the host is called as well.
void ZephraOS::ThreadEnd(s16 id) {
    if (id < 0) id = GetZephraThreadID();
    if (id <= 0 || id > 4 || !Thread[id].Running) return;
    Thread[id].KeepRunning = 0;
    if (id != GetZephraThreadID()) OS->ThreadEnd((u16)id);
    Thread[id].Running = 0;
}

s16 ZephraOS::GetZephraThreadID() {
    s64 self = GetOSThreadID();
    for (s16 i = 0; i < 5; ++i)
        if (Thread[i].Used && Thread[i].OSThread == self) return i;
    return -1;
}

s64 ZephraOS::GetOSThreadID() { return OS->CurrentThread(); }

// With the one registered thread there is nobody to yield to.
void ZephraOS::RelaxThread(s32, const char*) { OS->RelaxThread(); }
