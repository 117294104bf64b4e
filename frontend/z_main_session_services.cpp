/*
 * Passes the game core's network calls on to the session object and translates between lobby slots
 * and network player ids. It keeps no state of its own: the session comes in with each call, and
 * the seats are read from the shared multiplayer data. A null session gives 0 or does nothing.
 * Disconnect ends the session but leaves the object, which DeleteSession frees, so the pointer
 * must not be used after that.
 */
#include "frontend/z_main_session_services.h"

#include "core/z_main_desktop_multiplayer_struct.h"
#include "framework/zephra-endian.h"
#include "frontend/global_network_exception_handler.h"
#include "frontend/sys_net_dplay.h"

u32 Z_MAIN_SESSION_SERVICES::GetOwnPlayerId(SYS_NET_DPLAY* session) { return session ? session->OwnPlayerId : 0; }

u32 Z_MAIN_SESSION_SERVICES::IsHost(SYS_NET_DPLAY* session) { return session ? session->HostFlag : 0; }

void Z_MAIN_SESSION_SERVICES::DeleteSession(SYS_NET_DPLAY* session) { delete session; }

u32 Z_MAIN_SESSION_SERVICES::SendMessageToServer(SYS_NET_DPLAY* session, const u8* data, u32 length,
                                                 u32 guaranteed) {
    return session ? session->SendMessageToServer(data, length, guaranteed) : 0;
}

u32 Z_MAIN_SESSION_SERVICES::SendMessageToAll(SYS_NET_DPLAY* session, const u8* data, u32 length, u32 guaranteed) {
    // In the game a client reaches its host alone; the host passes on what it must.
    if (session && !session->HostFlag) return session->SendMessageToServer(data, length, guaranteed);
    return session ? session->SendMessageToAll(data, length, guaranteed) : 0;
}

u32 Z_MAIN_SESSION_SERVICES::SendMessageToSlot(SYS_NET_DPLAY* session, u8 slot, const u8* data, u32 length,
                                               u32 guaranteed) {
    // The range test has to stand before the array access, and a network id is asked for only from
    // a slot with a human player.
    if (!session || slot >= Z_MAIN_MULTIPLAYER_SLOTS || !Z_MAIN_MULTIPLAYER_DATA.Slot[slot].Human()) return 0;
    return session->SendMessageToPlayer(data, length, guaranteed, Z_MAIN_MULTIPLAYER_DATA.Slot[slot].NetworkId());
}

// Takes messages until one belongs to a seated player, and returns 1 with that one. At 0 the queue
// has run dry and the event is unchanged, since it is first written after the slot test.
u32 Z_MAIN_SESSION_SERVICES::ReceiveMessage(SYS_NET_DPLAY* session, Z_NET_EVENT& event) {
    if (!session) return 0;
    SYS_NET_DPLAY::GAME_EVENT e;
    while (session->GetMessage(e)) {
        // For a lost host the slot comes from the lobby data, not from the message's player id.
        const u8 slot = e.Kind == ZEPNET_HOST_LOST ? Z_MAIN_MULTIPLAYER_DATA.GetHostSlot()
                                                   : Z_MAIN_MULTIPLAYER_DATA.GetPlayerFromID(e.Player);
        // Somebody the lobby did not seat takes no part in the game.
        if (slot == 255) continue;
        event.Slot = slot;
        // The caller may pass the same event again, so bytes of an earlier package must not stay
        // in it.
        event.Bytes.clear();
        switch (e.Kind) {
            case ZEPNET_PACKAGE:
                event.Kind = Z_NET_PACKAGE;
                event.Bytes = std::move(e.Bytes);
                return 1;
            case ZEPNET_JOINED: event.Kind = Z_NET_JOINED; return 1;
            case ZEPNET_HOST_LOST: {
                // Builds a system message locally, with the type at offset 0, the message number
                // at 4 and the own player id at 48. The handler runs before the event is returned,
                // and the buffer lives only until the end of this case.
                u8 notice[SYS_NET_SYSTEM_MESSAGE_SIZE] = {};
                ZephraEndian::PutLongLSB(notice, SYS_NET_SYSTEM_TYPE);
                ZephraEndian::PutLongLSB(notice + 4, SYS_NET_MESSAGE_HOST_LOST);
                ZephraEndian::PutLongLSB(notice + 48, session->OwnPlayerId);
                GLOBAL_NETWORK_EXCEPTION_HANDLER(SYS_NET_MESSAGE_HOST_LOST, notice, sizeof notice, session);
                event.Kind = Z_NET_LEFT;
                return 1;
            }
            // Kinds without a case of their own are reported as the player having left.
            default: event.Kind = Z_NET_LEFT; return 1;
        }
    }
    return 0;
}

void Z_MAIN_SESSION_SERVICES::Disconnect(SYS_NET_DPLAY* session) {
    if (session) session->DestroySession();
}

void Z_MAIN_SESSION_SERVICES::Expel(SYS_NET_DPLAY* session, u8 slot, const char* why) {
    if (!session || slot >= Z_MAIN_MULTIPLAYER_SLOTS || !Z_MAIN_MULTIPLAYER_DATA.Slot[slot].Human()) return;
    session->Expel(Z_MAIN_MULTIPLAYER_DATA.Slot[slot].NetworkId(), why);
}

void Z_MAIN_SESSION_SERVICES::DropSlot(SYS_NET_DPLAY* session, u8 slot) {
    if (!session || slot >= Z_MAIN_MULTIPLAYER_SLOTS || !Z_MAIN_MULTIPLAYER_DATA.Slot[slot].Human()) return;
    session->DropPlayer(Z_MAIN_MULTIPLAYER_DATA.Slot[slot].NetworkId());
}

u32 Z_MAIN_SESSION_SERVICES::IsConnected(SYS_NET_DPLAY* session, u8 slot) {
    if (!session || slot >= Z_MAIN_MULTIPLAYER_SLOTS || !Z_MAIN_MULTIPLAYER_DATA.Slot[slot].Human()) return 0;
    // Reduces whatever nonzero value the session returns to 1.
    return session->IsPlayerInSession(Z_MAIN_MULTIPLAYER_DATA.Slot[slot].NetworkId()) ? 1 : 0;
}
