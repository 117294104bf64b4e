#include "core/standins_frontend.h"

namespace STANDIN {

SESSION_CALLS SessionCalls;

namespace {

struct SESSION {
    u32 OwnPlayerId = 0;
    u32 Host = 0;
};

SESSION* Of(SYS_NET_DPLAY* session) { return reinterpret_cast<SESSION*>(session); }

class SESSION_SERVICES : public Z_SERVICES {
public:
    u32 GetOwnPlayerId(SYS_NET_DPLAY* session) override { return Of(session)->OwnPlayerId; }
    u32 IsHost(SYS_NET_DPLAY* session) override { return Of(session)->Host; }
    void DeleteSession(SYS_NET_DPLAY* session) override {
        delete Of(session);
        SessionCalls.Open--;
    }
};

SESSION_SERVICES Services;

}  // namespace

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
