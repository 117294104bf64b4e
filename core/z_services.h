// What the game core asks of the network session of a network game. The front end makes
// the session and hands it over with game mode 2; from then on the game state owns it as
// a SYS_NET_DPLAY pointer it never looks inside (GLOBAL_GAME_LIVE.Session) and removes it
// when the game ends. The lobby's agreement arrives separately, in the lobby record
// (core/z_main_desktop_multiplayer_struct.h).
//
// While the game runs the session carries its packages (core/sys_net_exchange.h): the
// machines form a star around the host, so a client reaches the host alone and the host
// every client. A machine is named by its lobby slot (0..5), as the session layer knows
// its connection; what a package says of its sender is never taken for it.
//
// The front end implements these services and the program's entry (program/ostvale.cpp)
// installs them; until then lpZSERVICES is null and no session exists to ask. Tests
// install recorders and an in-process loopback.
#pragma once
#include <vector>

#include "framework/zephra-types.h"

class SYS_NET_DPLAY;

enum Z_NET_EVENT_KIND : u8 {
    Z_NET_PACKAGE = 0,  // a package from the machine in the slot: header and data
    Z_NET_JOINED = 1,   // the machine in the slot is connected
    Z_NET_LEFT = 2,     // the machine in the slot is gone
};

struct Z_NET_EVENT {
    u8 Kind = Z_NET_PACKAGE;
    u8 Slot = 0;
    std::vector<u8> Bytes;
};

class Z_SERVICES {
public:
    virtual ~Z_SERVICES() = default;

    // This machine's player id in the session.
    virtual u32 GetOwnPlayerId(SYS_NET_DPLAY* session) = 0;
    // 1 on the machine that hosts the session.
    virtual u32 IsHost(SYS_NET_DPLAY* session) = 0;
    // Closes the session and frees it with its lists.
    virtual void DeleteSession(SYS_NET_DPLAY* session) = 0;

    // A package (its bytes as they travel) to the host, to every machine this one reaches,
    // or to the machine in one lobby slot; guaranteed packages arrive. 0 when not sent.
    virtual u32 SendMessageToServer(SYS_NET_DPLAY* session, const u8* data, u32 length, u32 guaranteed) = 0;
    virtual u32 SendMessageToAll(SYS_NET_DPLAY* session, const u8* data, u32 length, u32 guaranteed) = 0;
    virtual u32 SendMessageToSlot(SYS_NET_DPLAY* session, u8 slot, const u8* data, u32 length, u32 guaranteed) = 0;
    // Takes the next event that has arrived; 0 when none waits. Events of one machine
    // come in the order it sent them only where the session layer keeps it.
    virtual u32 ReceiveMessage(SYS_NET_DPLAY* session, Z_NET_EVENT& event) = 0;
    // Ends this machine's connections: the others hear that it left. The session stays
    // until DeleteSession.
    virtual void Disconnect(SYS_NET_DPLAY* session) = 0;
    // Host: ends the connection of the machine in a slot, which broke the rules (why goes
    // to the log); it is heard as gone, here and by the others.
    virtual void Expel(SYS_NET_DPLAY* session, u8 slot, const char* why) = 0;
    // The machine in the slot (on a client only the host's) has been silent too long: its
    // connection is cut, and ReceiveMessage tells of it as of a machine gone.
    virtual void DropSlot(SYS_NET_DPLAY* session, u8 slot) = 0;
    // 1 while the machine in the slot is in the session: the lobby seated it, and it has
    // not gone since.
    virtual u32 IsConnected(SYS_NET_DPLAY* session, u8 slot) = 0;
};

extern Z_SERVICES* lpZSERVICES;
