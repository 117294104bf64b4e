// A recorder in place of the network session for tests of the game core: a session alone
// that knows this machine's player id and whether it hosts, counts what it is asked to
// send and receives nothing. Installed by the core's test program, its counts reset
// before every test.
#pragma once
#include "core/z_services.h"
#include "framework/zephra-types.h"

struct SESSION_CALLS {
    u32 Open = 0;  // sessions made and not yet removed by the game
    u32 Sent = 0;  // packages asked to be sent
    u32 Disconnects = 0;
};

inline SESSION_CALLS SessionCalls;

struct RECORDED_SESSION {
    u32 OwnPlayerId = 0;
    u32 Host = 0;
};

// A session as the front end hands it over with game mode 2; the game removes it.
inline SYS_NET_DPLAY* NewRecordedSession(u32 ownPlayerId, u32 host) {
    SessionCalls.Open++;
    return reinterpret_cast<SYS_NET_DPLAY*>(new RECORDED_SESSION{ownPlayerId, host});
}

class SESSION_RECORDER : public Z_SERVICES {
public:
    u32 GetOwnPlayerId(SYS_NET_DPLAY* session) override { return Of(session)->OwnPlayerId; }
    u32 IsHost(SYS_NET_DPLAY* session) override { return Of(session)->Host; }
    void DeleteSession(SYS_NET_DPLAY* session) override {
        delete Of(session);
        SessionCalls.Open--;
    }
    // Nobody else is there: what is sent reaches no one, and that is all it has to do.
    u32 SendMessageToServer(SYS_NET_DPLAY*, const u8*, u32, u32) override { return Sent(); }
    u32 SendMessageToAll(SYS_NET_DPLAY*, const u8*, u32, u32) override { return Sent(); }
    u32 SendMessageToSlot(SYS_NET_DPLAY*, u8, const u8*, u32, u32) override { return Sent(); }
    u32 ReceiveMessage(SYS_NET_DPLAY*, Z_NET_EVENT&) override { return 0; }
    void Disconnect(SYS_NET_DPLAY*) override { SessionCalls.Disconnects++; }
    void Expel(SYS_NET_DPLAY*, u8, const char*) override {}
    void DropSlot(SYS_NET_DPLAY*, u8) override {}
    // Nobody is heard leaving.
    u32 IsConnected(SYS_NET_DPLAY*, u8) override { return 1; }

private:
    static RECORDED_SESSION* Of(SYS_NET_DPLAY* session) { return reinterpret_cast<RECORDED_SESSION*>(session); }
    static u32 Sent() {
        SessionCalls.Sent++;
        return 1;
    }
};
