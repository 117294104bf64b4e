// The session services the game core reaches a network game's session through
// (core/z_services.h), over the front end's session object. A machine is named by the
// lobby slot its player sits in; a package of a player no slot holds is dropped. The host
// gone, the client's player is told in the network error box before its game ends.
#pragma once
#include "core/z_services.h"

class Z_MAIN_SESSION_SERVICES : public Z_SERVICES {
public:
    u32 GetOwnPlayerId(SYS_NET_DPLAY* session) override;
    u32 IsHost(SYS_NET_DPLAY* session) override;
    void DeleteSession(SYS_NET_DPLAY* session) override;
    u32 SendMessageToServer(SYS_NET_DPLAY* session, const u8* data, u32 length, u32 guaranteed) override;
    u32 SendMessageToAll(SYS_NET_DPLAY* session, const u8* data, u32 length, u32 guaranteed) override;
    u32 SendMessageToSlot(SYS_NET_DPLAY* session, u8 slot, const u8* data, u32 length, u32 guaranteed) override;
    u32 ReceiveMessage(SYS_NET_DPLAY* session, Z_NET_EVENT& event) override;
    void Disconnect(SYS_NET_DPLAY* session) override;
    void Expel(SYS_NET_DPLAY* session, u8 slot, const char* why) override;
    void DropSlot(SYS_NET_DPLAY* session, u8 slot) override;
    u32 IsConnected(SYS_NET_DPLAY* session, u8 slot) override;
};
