// Stands in for the network session until the front end exists: the least form of the
// session services (core/z_services.h), a session that knows this machine's player id
// and whether it hosts. The session object itself is the front end's; the least form
// hands out sessions of its own behind the same pointer, which only it looks into.
#pragma once
#include "core/z_services.h"
#include "framework/zephra-types.h"

namespace STANDIN {

struct SESSION_CALLS {
    u32 Open = 0;  // sessions made and not yet removed by the game
};

extern SESSION_CALLS SessionCalls;

void ResetSession();
// A session as the front end hands it over with game mode 2; the game removes it.
SYS_NET_DPLAY* NewSession(u32 ownPlayerId, u32 host);

// The least form of the session services.
Z_SERVICES* SessionServices();

}  // namespace STANDIN
