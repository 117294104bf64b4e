/*
 * Holds injected messages in a queue and releases them against the virtual clock, which Pause and
 * Advance move. The typed Push helpers fill in a zeroed message and end in Push.
 */
#include "framework/platform-headless.h"

#include <cstring>

bool HeadlessOS::OpenSystem() {
    ++Opens;
    return !FailOpen;
}

void HeadlessOS::CloseSystem() { ++Closes; }

bool HeadlessOS::NextMessage(ZepOSMessage& message) {
    // The signed difference survives a wrap of the clock: a time of 0xFFFFFFF0 with Now at 0x10
    // gives 32, so it is due. Only the front is tested, so an early message waits behind a later
    // one queued before it.
    if (Queue.empty() || (s32)(Now - Queue.front().at) < 0) return false;
    message = Queue.front().message;
    Queue.pop_front();
    ++MessagesTaken;
    return true;
}

void HeadlessOS::Pause(u32 ms) {
    if (OnPause) OnPause(ms);
    Now += ms;
}

void HeadlessOS::Push(const ZepOSMessage& message, u32 at) { Queue.push_back({at, message}); }

void HeadlessOS::PushKey(u32 key, bool down, u32 at) {
    ZepOSMessage m{};
    m.kind = down ? ZepOSMessage::KEY_DOWN : ZepOSMessage::KEY_UP;
    m.code = key;
    Push(m, at);
}

void HeadlessOS::PushText(const char* latin1, u32 at) {
    ZepOSMessage m{};
    m.kind = ZepOSMessage::TEXT;
    std::strncpy(m.text, latin1, sizeof m.text - 1);
    Push(m, at);
}

void HeadlessOS::PushMouseMove(s16 x, s16 y, u32 at) {
    ZepOSMessage m{};
    m.kind = ZepOSMessage::MOUSE_MOVE;
    m.x = x;
    m.y = y;
    Push(m, at);
}

void HeadlessOS::PushMouseButton(u8 button, bool down, u32 at) {
    ZepOSMessage m{};
    m.kind = down ? ZepOSMessage::MOUSE_DOWN : ZepOSMessage::MOUSE_UP;
    m.button = button;
    Push(m, at);
}

void HeadlessOS::PushClose(u32 at) {
    ZepOSMessage m{};
    m.kind = ZepOSMessage::CLOSE;
    Push(m, at);
}
