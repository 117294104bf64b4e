/*
 * Acts as a network session with nobody else in it: NewSession allocates a small record and hands
 * it out as a SYS_NET_DPLAY pointer, and the single services object turns that pointer back into
 * the record on later calls. A send is counted and answered with 1, a receive finds nothing and
 * gives 0. The counts lie in the global SessionCalls, not in the session.
 */
#include "core/standins_frontend.h"

namespace STANDIN {

SESSION_CALLS SessionCalls;

namespace {

struct SESSION {
    u32 OwnPlayerId = 0;
    u32 Host = 0;
};

// The cast checks nothing, so the pointer must be one that NewSession returned.
SESSION* Of(SYS_NET_DPLAY* session) { return reinterpret_cast<SESSION*>(session); }

class SESSION_SERVICES : public Z_SERVICES {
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

private:
    static u32 Sent() {
        SessionCalls.Sent++;
        return 1;
    }
};

SESSION_SERVICES Services;

}  // namespace

// Call this with no session open: a later DeleteSession would count Open down from 0, which wraps
// to 4294967295.
void ResetSession() { SessionCalls = SESSION_CALLS(); }

SYS_NET_DPLAY* NewSession(u32 ownPlayerId, u32 host) {
    SessionCalls.Open++;
    SESSION* session = new SESSION();
    session->OwnPlayerId = ownPlayerId;
    session->Host = host;
    return reinterpret_cast<SYS_NET_DPLAY*>(session);
}

Z_SERVICES* SessionServices() { return &Services; }

}  // namespace STANDIN
