// Input events and the fixed ring that queues them.
#pragma once
#include "zephra-types.h"

enum : u32 { ZEP_EVENT_NONE = 0, ZEP_EVENT_PRESS = 1, ZEP_EVENT_RELEASE = 2 };

struct ZepEvent {
    s32 value;  // key index, mouse button or character code
    s32 time;   // held milliseconds for a release, 0 for a press
    u32 type;   // ZEP_EVENT_*
    s16 x;
    s16 y;
};

// Ring of 50 events; a full ring drops new events, an empty one reads as type 0.
struct MessageBuf {
    static constexpr u32 SLOTS = 50;
    u32 WriteIndex;
    u32 ReadIndex;
    ZepEvent Slot[SLOTS];

    void Add(const ZepEvent& e);
    ZepEvent Read();
    ZepEvent Peek() const;
    void Clear();
};

// One platform window message, already converted from the host's event form.
struct ZepOSMessage {
    enum Kind : u8 { NONE, MOUSE_MOVE, MOUSE_DOWN, MOUSE_UP, KEY_DOWN, KEY_UP, TEXT, CLOSE, OTHER };
    u8 kind;
    u8 button;     // MOUSE_DOWN/UP: 0 left, 1 right, 2 middle
    u32 code;      // KEY_DOWN/UP: the platform key code (OSGeneric::OSKeyTranslate)
    s16 x;         // MOUSE_MOVE: window coordinates
    s16 y;
    char text[32]; // TEXT: Latin-1 characters, NUL-terminated
};
