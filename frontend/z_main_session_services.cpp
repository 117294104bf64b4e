#include "frontend/z_main_session_services.h"

#include "frontend/sys_net_dplay.h"

u32 Z_MAIN_SESSION_SERVICES::GetOwnPlayerId(SYS_NET_DPLAY* session) { return session ? session->OwnPlayerId : 0; }

u32 Z_MAIN_SESSION_SERVICES::IsHost(SYS_NET_DPLAY* session) { return session ? session->HostFlag : 0; }

void Z_MAIN_SESSION_SERVICES::DeleteSession(SYS_NET_DPLAY* session) { delete session; }
