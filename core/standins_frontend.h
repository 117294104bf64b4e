// Stands in for the network session until the front end exists: the least form of the
// session services (core/z_services.h), a session alone that knows this machine's player
// id and whether it hosts, counts what it is asked to send and receives nothing.
#pragma once
#include "core/z_services.h"
#include "framework/zephra-types.h"

namespace STANDIN {

struct SESSION_CALLS {
    u32 Open = 0;  // sessions made and not yet removed by the game
    u32 Sent = 0;  // packages asked to be sent
    u32 Disconnects = 0;
};

extern SESSION_CALLS SessionCalls;

void ResetSession();
// A session as the front end hands it over with game mode 2; the game removes it.
SYS_NET_DPLAY* NewSession(u32 ownPlayerId, u32 host);

// The least form of the session services.
Z_SERVICES* SessionServices();

}  // namespace STANDIN
