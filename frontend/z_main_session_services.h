// The session services the game core reaches a network game's session through
// (core/z_services.h), over the front end's session object.
#pragma once
#include "core/z_services.h"

class Z_MAIN_SESSION_SERVICES : public Z_SERVICES {
public:
    u32 GetOwnPlayerId(SYS_NET_DPLAY* session) override;
    u32 IsHost(SYS_NET_DPLAY* session) override;
    void DeleteSession(SYS_NET_DPLAY* session) override;
};
