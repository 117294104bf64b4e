// The program's session object: the one place through which the multiplayer screens and a
// running network game reach a network session (framework/zephra-net.h). It keeps the local
// bookkeeping (the sessions found, the players of the session, this machine's player id,
// whether it hosts, the last error) and queues what arrives, in arrival order: the lobby
// takes its packages and the service's notices (WorkOnMessages), the game its own
// (GetMessage), each leaving the other's waiting.
//
// What has no reader now is dropped as it arrives: the game's packages while the lobby is
// open, the lobby's once the game has taken the session; between the two (the host's start
// and transfer) both wait. What waits is bounded by sender (ZepNetShare): a machine that
// sends more than its share is disconnected by the host.
//
// A package arrives as its sender sent it; its sender is the connection it came on
// (GetLastSenderId while WorkOnMessages delivers it), never a word inside it. Notices of the
// service reach the lobby as system messages: a block of SYS_NET_SYSTEM_MESSAGE_SIZE bytes,
// type 0xFFFFFFFF, the kind, a text ending within its 40 bytes and the player's id. A
// package of another machine that calls itself one is dropped.
#pragma once
#include <deque>
#include <map>
#include <vector>

#include "core/sys_list.h"
#include "framework/zephra-net.h"
#include "framework/zephra-types.h"

struct SYS_NET_PROVIDER_DATA;

// The kinds of system messages.
enum : u32 {
    SYS_NET_MESSAGE_LEFT = 0,
    SYS_NET_MESSAGE_TIMED_OUT = 1,
    SYS_NET_MESSAGE_HOST_LOST = 2,
    SYS_NET_MESSAGE_JOINED = 3,
};
constexpr u32 SYS_NET_SYSTEM_TYPE = 0xFFFFFFFF;
constexpr u32 SYS_NET_SYSTEM_MESSAGE_SIZE = 52;
constexpr u32 SYS_NET_SYSTEM_TEXT = 40;
constexpr u32 SYS_NET_PACKAGE_HEADER_SIZE = 56;
// Package types of the lobby, and of the running game.
constexpr u32 SYS_NET_LAST_LOBBY_TYPE = 18;
constexpr u32 SYS_NET_FIRST_GAME_TYPE = 19;
constexpr u32 SYS_NET_LAST_GAME_TYPE = 21;

struct SYS_NET_DPLAY_ERROR {
    u32 Code;
    char Text[300];
};
// The texts of the service's errors, ended by a record whose text begins with '@'.
extern const SYS_NET_DPLAY_ERROR SYS_NET_DPLAY_ERROR_LIST[];
extern const char* const SYS_NET_DPLAY_ERROR_NOT_FOUND;

class SYS_NET_DPLAY {
public:
    // What the game takes: a package of its own, or a player who came or went.
    struct GAME_EVENT {
        u8 Kind;  // ZEPNET_PACKAGE, ZEPNET_JOINED, ZEPNET_LEFT, ZEPNET_TIMED_OUT or ZEPNET_HOST_LOST
        u32 Player;
        std::vector<u8> Bytes;
    };

    SYS_NET_DPLAY() { Clear(); }
    ~SYS_NET_DPLAY() { Destruct(); }
    SYS_NET_DPLAY(const SYS_NET_DPLAY&) = delete;
    SYS_NET_DPLAY& operator=(const SYS_NET_DPLAY&) = delete;

    // Set up for the provider; 0 with an error text when the provider cannot be used.
    u32 Construct(const SYS_NET_PROVIDER_DATA* provider);
    // Leaves or closes the session (what is queued is sent first), frees the texts and
    // empties both lists.
    void Destruct();
    void Clear();

    u32 CreateSession(const char* sessionName, const char* playerName, u32 maxPlayers, const char* version);
    // Refills the session list with the sessions that answer; 0 on failure.
    u32 EnumSession(u32, u32);
    u32 AddNewSession(const ZepNetSessionInfo& session, const char* name);
    // The name or the identifier of entry index; null past the end.
    const char* GetSessionName(u16 index) const;
    const ZepNetSessionInfo* GetSessionGuid(u16 index) const;
    u32 JoinSession(const ZepNetSessionInfo* session, const char* version);
    // The local player in the joined session: own player id set, host flag 0.
    u32 CreatePlayer(const char* name, void*, void*, u32, u32);
    // Host only: the session takes nobody more; the game's packages that come from now on
    // wait for the game.
    u32 DisableJoining();
    // Leaves the session (RemoveThisPlayer): the others hear it at once.
    void DestroySession() { RemoveThisPlayer(); }
    void RemoveThisPlayer() { RemovePlayer(OwnPlayerId); }
    // Only this machine's own player can be removed from here: it leaves.
    void RemovePlayer(u32 id);
    // A player (on a client: the host) silent too long is let go as one no longer heard.
    void DropPlayer(u32 id) { Net.Drop(id); }

    // Refills the player list from the session's roster; 0 when not in a session.
    u32 EnumPlayers();
    u32 AddNewPlayer(u32 id, const char* name);
    const char* GetPlayerName(u16 index) const;
    u32 IsPlayerInList(u32 id) const;
    // A new block (ZephraMemory) with the player's name, which the caller frees; 0 when the
    // session knows no such player.
    u32 GetRealPlayerName(u32 id, char*& name) const;
    void DeleteAllSessions();
    void DeleteAllPlayers();

    // Delivers the lobby's packages and the system messages received since the last call,
    // in arrival order, one callback each; the game's packages wait.
    u32 WorkOnMessages(void (*callback)(u8* data, u32 length));
    // The sender of the package being delivered.
    u32 GetLastSenderId() const { return LastSender; }
    // Keeps the session alive while nothing is taken: what arrives waits.
    void Service() { Collect(); }
    // The next of what the game takes; the lobby's packages met on the way, and those that
    // come from now on, are dropped. 0 when nothing waits.
    u32 GetMessage(GAME_EVENT& event);
    // Host: ends the connection of a player who broke the rules; the others hear it went.
    void Expel(u32 id, const char* why) { Net.Expel(id, why); }
    // To every other machine, to the host, to one player. Command packages always travel
    // reliably, as guaranteed ones do.
    u32 SendMessageToAll(const u8* data, u32 length, u32 guaranteed);
    u32 SendMessageToServer(const u8* data, u32 length, u32 guaranteed);
    u32 SendMessageToPlayer(const u8* data, u32 length, u32 guaranteed, u32 playerId);

    // The text of the error code, or the unknown error's.
    void ErrorLog();
    // A copy of the text; an empty text leaves none.
    void SetNewErrorString(const char* text);

    // Whether the session still stands (a client's host has not gone).
    bool InSession() const { return Net.InSession(); }
    // Whether the player is in the session now.
    bool IsPlayerInSession(u32 id) const { return Net.HasPlayer(id); }
    // The service's last error code.
    u32 GetErrorCode() const { return ErrorCode; }
    // Packages of other machines dropped as not the lobby's, not the game's or forged.
    u32 GetDropped() const { return Dropped; }

    u32 TransportWord[3];
    u32 OwnPlayerId;
    u16 SessionCount;
    u16 PlayerCount;
    SYS_LIST SessionList;  // number: index in the session records; data: the name (owned)
    SYS_LIST PlayerList;   // number: the player id; data: the name (owned)
    u32 HostFlag;
    u32 ErrorFlag;
    char* ErrorText;
    u32 ErrorCode;
    u32 LastError;

private:
    struct ARRIVED {
        u8 Kind;
        u32 Player;
        std::vector<u8> Bytes;
    };

    // Who reads the packages that arrive: the lobby, both (the host's start), the game.
    enum PHASE : u8 { PHASE_LOBBY, PHASE_STARTING, PHASE_GAME };

    ZepNetSession Net;
    PHASE Phase = PHASE_LOBBY;
    std::map<u32, ZepNetShare> Waiting;  // of the packages in Arrived, by sender
    u8 Search = 0;
    NetAddress Address;
    std::vector<ZepNetSessionInfo> Sessions;
    std::deque<ARRIVED> Arrived;
    u32 LastSender = 0;
    u32 Dropped = 0;

    // Takes what the session received into the queue.
    void Collect();
    // Out of the queue: its sender's share is freed.
    void Taken(const ARRIVED& a);
    u32 Fail();
    u32 Send(u32 to, const u8* data, u32 length, u32 guaranteed);
};
