/*
 * Queues input events first in, first out. A slot's type shows whether it is taken, so no count is
 * kept: Read empties the slot it returns, which is how Add tells a full ring from an empty one
 * when both indexes meet.
 */
#include "framework/zep-event.h"

void MessageBuf::Add(const ZepEvent& e) {
    if (e.type == ZEP_EVENT_NONE) return;
    if (Slot[WriteIndex].type != ZEP_EVENT_NONE) return;  // full: 50 unread events
    Slot[WriteIndex] = e;
    WriteIndex = (WriteIndex + 1) % SLOTS;
}

ZepEvent MessageBuf::Read() {
    ZepEvent e = Slot[ReadIndex];
    if (e.type != ZEP_EVENT_NONE) {
        Slot[ReadIndex] = ZepEvent{};
        ReadIndex = (ReadIndex + 1) % SLOTS;
    }
    return e;
}

ZepEvent MessageBuf::Peek() const { return Slot[ReadIndex]; }

void MessageBuf::Clear() {
    for (ZepEvent& e : Slot) e = ZepEvent{};
    WriteIndex = 0;
    ReadIndex = 0;
}
