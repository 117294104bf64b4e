// What the game core asks of the network session of a network game. The front end makes
// the session and hands it over with game mode 2; from then on the game state owns it as
// a SYS_NET_DPLAY pointer it never looks inside (GLOBAL_GAME_LIVE.Session) and removes it
// when the game ends. The lobby's agreement arrives separately, in the lobby record
// (core/z_main_desktop_multiplayer_struct.h).
//
// lpZSERVICES starts as the least form of core/standins_frontend, a session that knows its
// own player id and whether it hosts. The front end implements these services and the
// program's entry (program/ostvale.cpp) installs them; tests install recorders.
#pragma once
#include "framework/zephra-types.h"

class SYS_NET_DPLAY;

class Z_SERVICES {
public:
    virtual ~Z_SERVICES() = default;

    // This machine's player id in the session.
    virtual u32 GetOwnPlayerId(SYS_NET_DPLAY* session) = 0;
    // 1 on the machine that hosts the session.
    virtual u32 IsHost(SYS_NET_DPLAY* session) = 0;
    // Closes the session and frees it with its lists.
    virtual void DeleteSession(SYS_NET_DPLAY* session) = 0;
};

extern Z_SERVICES* lpZSERVICES;
