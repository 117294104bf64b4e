// The header in front of every network package, and the record of a package slot.
#pragma once
#include <cstddef>

#include "framework/zephra-types.h"

#pragma pack(push, 1)
struct SYS_NET_PACKAGE_HEADER {
    u32 Type;      // 0xFFFFFFFF empty; 0..18 lobby; 19 client commands; 20 chat; 21 total commands
    u32 Number;    // the sender's package number when it built the package
    u8 Sender;     // player slot of the machine that built it
    u32 Length;    // data bytes after the header
    u32 DataSlot;  // always 0: the data buffer lives beside the header, never in it
    u8 Reserved[39];
};
#pragma pack(pop)

static_assert(sizeof(SYS_NET_PACKAGE_HEADER) == 56);
static_assert(offsetof(SYS_NET_PACKAGE_HEADER, Sender) == 8);
static_assert(offsetof(SYS_NET_PACKAGE_HEADER, Length) == 9);
static_assert(offsetof(SYS_NET_PACKAGE_HEADER, DataSlot) == 13);
