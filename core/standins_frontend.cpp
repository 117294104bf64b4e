#include "core/standins_frontend.h"

namespace STANDIN {

SESSION_CALLS SessionCalls;

namespace {

class SESSION_SERVICES : public Z_SERVICES {
public:
    u32 GetOwnPlayerId(SYS_NET_DPLAY* session) override { return session->OwnPlayerId; }
    u32 IsHost(SYS_NET_DPLAY* session) override { return session->Host; }
    void DeleteSession(SYS_NET_DPLAY* session) override {
        delete session;
        SessionCalls.Open--;
    }
};

SESSION_SERVICES Services;

}  // namespace

void ResetSession() { SessionCalls = SESSION_CALLS(); }

SYS_NET_DPLAY* NewSession(u32 ownPlayerId, u32 host) {
    SessionCalls.Open++;
    SYS_NET_DPLAY* session = new SYS_NET_DPLAY();
    session->OwnPlayerId = ownPlayerId;
    session->Host = host;
    return session;
}

Z_SERVICES* SessionServices() { return &Services; }

}  // namespace STANDIN
