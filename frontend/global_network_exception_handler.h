// The network error box: a player of the running game has left, is no longer heard, or
// the host is gone. It stands over the picture until the player answers with SPACE (or,
// when the host is gone, F1), while the session goes on being serviced.
#pragma once
#include "framework/zephra-types.h"

class SYS_NET_DPLAY;
struct GFX_VIEW;

extern char* GLOBAL_EXCEPTION_TEXT_STRING;  // the box's text while it is open
extern u32 GLOBAL_EXCEPTION_REMAP_FLAG;     // 1 while the box is open

// kind 0 a player left, 1 one timed out, 2 the host is lost; message is the service's
// system message of length bytes. 1 after SPACE (or at once, for a player no slot holds),
// 0 after F1 on a lost host or when the program is closing.
u32 GLOBAL_NETWORK_EXCEPTION_HANDLER(u8 kind, const u8* message, u32 length, SYS_NET_DPLAY* session);
void GLOBAL_NETWORK_EXCEPTION_DISPLAY(GFX_VIEW* view);
