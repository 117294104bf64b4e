/*
 * Gives the game its sessions, players, messages and error texts on top of the Net object. Collect
 * moves what Net has received into the Arrived queue; WorkOnMessages hands the lobby's part to a
 * callback, and GetMessage takes single events for the running game. Phase decides which packages
 * are worth keeping, and Waiting tracks what each player has in the queue. Construct comes before
 * any session call, and Destruct releases the lists and texts.
 */
#include "frontend/sys_net_dplay.h"

#include <cstdlib>
#include <cstring>

#include "framework/zephra-endian.h"
#include "framework/zephra-mem.h"
#include "framework/zephra-string.h"
#include "frontend/sys_net_provider.h"

// ErrorLog walks this table until a text that starts with '@', so that entry has to stay last; a
// code not listed gets the unknown-error text.
const SYS_NET_DPLAY_ERROR SYS_NET_DPLAY_ERROR_LIST[] = {
    {ZEPNET_ERR_NO_NETWORK, "The network cannot be used on this computer."},
    {ZEPNET_ERR_PORTS_TAKEN, "All game ports are in use: no session can be opened."},
    {ZEPNET_ERR_NO_ADDRESS, "That address cannot be found."},
    {ZEPNET_ERR_NOT_FOUND, "No session answers there."},
    {ZEPNET_ERR_TIMED_OUT, "The session did not answer in time."},
    {ZEPNET_ERR_FULL, "The session is full."},
    {ZEPNET_ERR_CLOSED, "The game of that session has begun."},
    {ZEPNET_ERR_VERSION, "The session plays another version of the game."},
    {ZEPNET_ERR_LOST, "The connection to the session is lost."},
    {ZEPNET_ERR_NOT_JOINED, "There is no session to take part in."},
    {0, "@"},
};
const char* const SYS_NET_DPLAY_ERROR_NOT_FOUND = "DPlay-Error: Unknown Error.";

namespace {

// The package type of bytes that travel: the header's first word.
u32 TypeOf(const std::vector<u8>& bytes) {
    // Fewer than 4 bytes hold no type word to read, so they are given the system type.
    return bytes.size() >= 4 ? ZephraEndian::GetLongLSB(bytes.data()) : SYS_NET_SYSTEM_TYPE;
}

bool IsGamePackage(u32 type) { return type >= SYS_NET_FIRST_GAME_TYPE && type <= SYS_NET_LAST_GAME_TYPE; }

// The caller owns the copy and releases it with FreeMemory. limit counts characters without the
// terminator, and a null text yields an empty copy, so null is returned only when the allocation
// fails.
char* CopyOf(const char* text, u32 limit) {
    const u32 length = (u32)strnlen(text ? text : "", limit);
    char* copy = (char*)ZephraMemory::AllocMemory(length + 1, 0);
    if (copy && length) ZephraMemory::MemoryCopy(copy, text, (s32)length);
    return copy;
}

}  // namespace

// Only resets the fields. ErrorText is dropped without being freed, so an existing text must be
// released first, as Destruct does.
void SYS_NET_DPLAY::Clear() {
    for (u32& w : TransportWord) w = 0;
    OwnPlayerId = 0;
    SessionCount = PlayerCount = 0;
    HostFlag = ErrorFlag = 0;
    ErrorText = nullptr;
    ErrorCode = LastError = 0;
}

u32 SYS_NET_DPLAY::Construct(const SYS_NET_PROVIDER_DATA* provider) {
    Clear();
    // Without provider data the search stays on this computer, which also means that provider is
    // not read below for the address.
    Search = provider ? provider->Search : (u8)ZEPNET_THIS_COMPUTER;
    Address = NetAddress{};
    if (!ZephraNet::Platform) {
        ErrorCode = ZEPNET_ERR_NO_NETWORK;
        ErrorLog();
        return 0;
    }
    if (Search != ZEPNET_ADDRESS) return 1;
    // "name" or "name:port".
    char name[SYS_NET_ADDRESS_SIZE];
    ZephraString::StringCopyZ(name, sizeof name, provider->Address);
    // The last colon separates the port; without one, Address keeps its default port.
    if (char* colon = std::strrchr(name, ':')) {
        char* end = nullptr;
        const long port = std::strtol(colon + 1, &end, 10);
        *colon = 0;
        // The port must use up the rest of the text and lie in 1 to 65535. For "name:", "name:80x"
        // or "name:70000" the name is emptied, which the test below reports as an address that
        // cannot be found.
        if (end == colon + 1 || *end || port < 1 || port > 65535) name[0] = 0;
        Address.Port = (u16)port;
    }
    if (!name[0] || !ZephraNet::Platform->Resolve(name, Address.Host)) {
        ErrorCode = ZEPNET_ERR_NO_ADDRESS;
        ErrorLog();
        return 0;
    }
    return 1;
}

// Closes the connection first, then frees the error text and the lists while their pointers are
// still known; Clear at the end would lose ErrorText.
void SYS_NET_DPLAY::Destruct() {
    Net.Close();
    ZephraMemory::FreeMemory(ErrorText);
    ErrorText = nullptr;
    DeleteAllSessions();
    DeleteAllPlayers();
    Arrived.clear();
    Waiting.clear();
    Phase = PHASE_LOBBY;
    Clear();
}

// Takes over Net's error, records its text and returns 0, so that callers can return its result
// directly.
u32 SYS_NET_DPLAY::Fail() {
    ErrorCode = Net.Error();
    ErrorLog();
    return 0;
}

u32 SYS_NET_DPLAY::CreateSession(const char* sessionName, const char* playerName, u32 maxPlayers, const char* version) {
    // A port is passed on only when the provider named an address; 0 stands for no particular
    // port.
    if (!Net.Create(sessionName, playerName, maxPlayers, version, Search == ZEPNET_ADDRESS ? Address.Port : 0))
        return Fail();
    HostFlag = 1;
    OwnPlayerId = Net.OwnId();
    return 1;
}

// What is found is added to the sessions already listed; DeleteAllSessions empties the list.
u32 SYS_NET_DPLAY::EnumSession(u32, u32) {
    std::vector<ZepNetSessionInfo> found;
    if (!Net.Search(Search, Address, found)) return Fail();
    for (const ZepNetSessionInfo& session : found) AddNewSession(session, session.Name);
    return 1;
}

u32 SYS_NET_DPLAY::AddNewSession(const ZepNetSessionInfo& session, const char* name) {
    char* copy = CopyOf(name, ZEPNET_SESSION_NAME - 1);
    if (!copy) return 0;
    // The node's number is the session's index in Sessions. The vector grows only after the node
    // was added, so that the two stay in step; on failure the copy has no owner yet and is freed
    // here.
    if (!SessionList.AddObject((u32)Sessions.size(), copy)) {
        ZephraMemory::FreeMemory(copy);
        return 0;
    }
    Sessions.push_back(session);
    SessionCount++;
    return 1;
}

// index counts positions in the list, and one past the end gives null. The text still belongs to
// the list.
const char* SYS_NET_DPLAY::GetSessionName(u16 index) const {
    SYS_LIST_NODE* node = SessionList.FirstNode();
    for (u16 i = 0; node && i < index; i++) node = node->Next;
    return node ? (const char*)node->Data : nullptr;
}

// Follows the node's number into Sessions. The pointer refers to the vector's storage, so it holds
// only until a session is added or the list is deleted.
const ZepNetSessionInfo* SYS_NET_DPLAY::GetSessionGuid(u16 index) const {
    SYS_LIST_NODE* node = SessionList.FirstNode();
    for (u16 i = 0; node && i < index; i++) node = node->Next;
    return node && node->Number < Sessions.size() ? &Sessions[node->Number] : nullptr;
}

// A null session returns 0 without setting an error.
u32 SYS_NET_DPLAY::JoinSession(const ZepNetSessionInfo* session, const char* version) {
    if (!session) return 0;
    return Net.Join(*session, version) ? 1 : Fail();
}

// Used by a machine that has joined: the id is known only after AddPlayer succeeded, and clearing
// HostFlag makes SendMessageToServer usable.
u32 SYS_NET_DPLAY::CreatePlayer(const char* name, void*, void*, u32, u32) {
    if (!Net.AddPlayer(name)) return Fail();
    OwnPlayerId = Net.OwnId();
    HostFlag = 0;
    return 1;
}

u32 SYS_NET_DPLAY::DisableJoining() {
    if (!HostFlag) return 0;
    Net.CloseJoining();
    // From PHASE_STARTING on, Collect keeps game packages, which may come before this machine has
    // entered the game, and still accepts lobby packages. A later call does not take PHASE_GAME
    // back.
    if (Phase == PHASE_LOBBY) Phase = PHASE_STARTING;
    return 1;
}

u32 SYS_NET_DPLAY::EnumPlayers() {
    // Brings the player list of Net up to date before it is read.
    Collect();
    if (!Net.InSession()) {
        // Net's own reason comes first; without one, the machine was simply not in a session.
        ErrorCode = Net.Error() ? Net.Error() : ZEPNET_ERR_NOT_JOINED;
        ErrorLog();
        return 0;
    }
    for (const ZepNetPlayer& p : Net.Players()) AddNewPlayer(p.Id, p.Name);
    return 1;
}

u32 SYS_NET_DPLAY::AddNewPlayer(u32 id, const char* name) {
    char* copy = CopyOf(name, ZEPNET_NAME - 1);
    if (!copy) return 0;
    // Here the node's number is the player's id, not an index; IsPlayerInList relies on that.
    if (!PlayerList.AddObject(id, copy)) {
        ZephraMemory::FreeMemory(copy);
        return 0;
    }
    PlayerCount++;
    return 1;
}

const char* SYS_NET_DPLAY::GetPlayerName(u16 index) const {
    SYS_LIST_NODE* node = PlayerList.FirstNode();
    for (u16 i = 0; node && i < index; i++) node = node->Next;
    return node ? (const char*)node->Data : nullptr;
}

u32 SYS_NET_DPLAY::IsPlayerInList(u32 id) const {
    for (SYS_LIST_NODE* node = PlayerList.FirstNode(); node; node = node->Next)
        if (node->Number == id) return 1;
    return 0;
}

// On success the caller owns the copy in name. For an unknown id name is left untouched.
u32 SYS_NET_DPLAY::GetRealPlayerName(u32 id, char*& name) const {
    const char* known = Net.PlayerName(id);
    if (!known) return 0;
    name = CopyOf(known, ZEPNET_NAME - 1);
    return name ? 1 : 0;
}

void SYS_NET_DPLAY::DeleteAllSessions() {
    // The texts are freed while the nodes can still be walked; after RemoveAllObjects they could
    // no longer be reached.
    for (SYS_LIST_NODE* node = SessionList.FirstNode(); node; node = node->Next) ZephraMemory::FreeMemory(node->Data);
    SessionList.RemoveAllObjects();
    Sessions.clear();
    SessionCount = 0;
}

void SYS_NET_DPLAY::DeleteAllPlayers() {
    for (SYS_LIST_NODE* node = PlayerList.FirstNode(); node; node = node->Next) ZephraMemory::FreeMemory(node->Data);
    PlayerList.RemoveAllObjects();
    PlayerCount = 0;
}

// Empties Net's queue into Arrived. Notices such as a player leaving are kept in every phase and
// beyond the queue limit; only packages are filtered and counted against their sender.
void SYS_NET_DPLAY::Collect() {
    Net.Update();
    ZepNetEvent e;
    while (Net.Receive(e)) {
        if (e.Kind == ZEPNET_PACKAGE) {
            const u32 type = TypeOf(e.Bytes);
            const bool game = IsGamePackage(type);
            // Too short for a header, beyond the types there are, calling itself a notice
            // of the service, or with nobody to read it now: dropped.
            if (e.Bytes.size() < SYS_NET_PACKAGE_HEADER_SIZE || type > SYS_NET_LAST_GAME_TYPE ||
                (game && Phase == PHASE_LOBBY) || (!game && Phase == PHASE_GAME) ||
                Arrived.size() >= ZEPNET_MAX_WAITING) {
                Dropped++;
                continue;
            }
            ZepNetShare& share = Waiting[e.Player];
            // A player who has more waiting than the share allows loses this package and is
            // expelled, so one sender cannot fill the queue for all.
            if (!share.Fits((u32)e.Bytes.size())) {
                Dropped++;
                Net.Expel(e.Player, "it has more packages waiting than a machine may");
                continue;
            }
            share.Add((u32)e.Bytes.size());
        }
        Arrived.push_back({e.Kind, e.Player, std::move(e.Bytes)});
    }
}

// Undoes the count made in Collect. It has to run for each entry that leaves Arrived and before
// its Bytes are moved away, because the size is read here. Notices were not counted; a player with
// nothing left is removed from the map.
void SYS_NET_DPLAY::Taken(const ARRIVED& a) {
    if (a.Kind != ZEPNET_PACKAGE) return;
    auto share = Waiting.find(a.Player);
    if (share == Waiting.end()) return;
    share->second.Remove((u32)a.Bytes.size());
    if (!share->second.Packages) Waiting.erase(share);
}

// Delivers lobby packages as they came and turns notices into system messages for the same
// callback. Game packages stay in Arrived, in their order, for GetMessage.
u32 SYS_NET_DPLAY::WorkOnMessages(void (*callback)(u8* data, u32 length)) {
    Collect();
    // The lobby's share is taken out first: a handler may send, and may come back here.
    std::vector<ARRIVED> lobby;
    for (auto it = Arrived.begin(); it != Arrived.end();) {
        if (it->Kind == ZEPNET_PACKAGE && IsGamePackage(TypeOf(it->Bytes))) {
            ++it;
            continue;
        }
        Taken(*it);
        lobby.push_back(std::move(*it));
        it = Arrived.erase(it);
    }
    for (ARRIVED& a : lobby) {
        if (a.Kind == ZEPNET_PACKAGE) {
            // Names the sender for the duration of the callback; for notices it is 0.
            LastSender = a.Player;
            if (callback) callback(a.Bytes.data(), (u32)a.Bytes.size());
            continue;
        }
        u8 message[SYS_NET_SYSTEM_MESSAGE_SIZE] = {};
        // The values for a lost host are the default, which any kind not named in the switch
        // keeps.
        u32 kind = SYS_NET_MESSAGE_HOST_LOST;
        const char* format = "The connection to the host is lost.";
        switch (a.Kind) {
            case ZEPNET_LEFT:
                kind = SYS_NET_MESSAGE_LEFT;
                format = "%s has left.";
                break;
            case ZEPNET_TIMED_OUT:
                kind = SYS_NET_MESSAGE_TIMED_OUT;
                format = "%s is no longer heard.";
                break;
            case ZEPNET_JOINED:
                kind = SYS_NET_MESSAGE_JOINED;
                format = "%s has joined.";
                break;
            default: break;
        }
        char name[ZEPNET_NAME] = {};
        // At most ZEPNET_NAME - 1 bytes go into the zeroed buffer, so the name is terminated.
        if (!a.Bytes.empty()) std::memcpy(name, a.Bytes.data(), std::min<size_t>(a.Bytes.size(), ZEPNET_NAME - 1));
        // The layout is the type at 0, the kind at 4, the text from 8 and the player's id at 48,
        // all numbers little-endian. The network error box reads the id from the same offset.
        ZephraEndian::PutLongLSB(message, SYS_NET_SYSTEM_TYPE);
        ZephraEndian::PutLongLSB(message + 4, kind);
        ZephraString::StringPrint((char*)message + 8, SYS_NET_SYSTEM_TEXT, format, name);
        ZephraEndian::PutLongLSB(message + 48, a.Player);
        LastSender = 0;
        if (callback) callback(message, sizeof message);
    }
    LastSender = 0;
    return 1;
}

// The first call switches to PHASE_GAME, after which Collect drops lobby packages; Destruct sets
// the lobby phase again. Returns 1 with one event, or 0 when nothing waits.
u32 SYS_NET_DPLAY::GetMessage(GAME_EVENT& event) {
    Phase = PHASE_GAME;
    Collect();
    while (!Arrived.empty()) {
        ARRIVED a = std::move(Arrived.front());
        Arrived.pop_front();
        Taken(a);
        // Lobby packages queued before the switch are passed over here, after their share was
        // given back.
        if (a.Kind == ZEPNET_PACKAGE && !IsGamePackage(TypeOf(a.Bytes))) continue;
        event.Kind = a.Kind;
        event.Player = a.Player;
        event.Bytes = std::move(a.Bytes);
        return 1;
    }
    return 0;
}

u32 SYS_NET_DPLAY::Send(u32 to, const u8* data, u32 length, u32 guaranteed) {
    if (!data || length < 4) return 0;
    const u32 type = ZephraEndian::GetLongLSB(data);
    // Packages of the first and the last game type are sent guaranteed whatever the caller asked
    // for.
    const bool commands = type == SYS_NET_FIRST_GAME_TYPE || type == SYS_NET_LAST_GAME_TYPE;
    return Net.Send(to, data, length, guaranteed || commands);
}

u32 SYS_NET_DPLAY::SendMessageToAll(const u8* data, u32 length, u32 guaranteed) {
    return Send(ZEPNET_ALL, data, length, guaranteed);
}

u32 SYS_NET_DPLAY::SendMessageToServer(const u8* data, u32 length, u32 guaranteed) {
    // The host has no server above it, so nothing is sent there and the result is 0.
    return HostFlag ? 0 : Send(ZEPNET_HOST_ID, data, length, guaranteed);
}

void SYS_NET_DPLAY::RemovePlayer(u32 id) {
    // Only this machine's own id ends the connection; other ids do nothing. 0 is excluded because
    // OwnPlayerId is 0 before a session.
    if (id && id == OwnPlayerId) Net.Close();
}

u32 SYS_NET_DPLAY::SendMessageToPlayer(const u8* data, u32 length, u32 guaranteed, u32 playerId) {
    // The id that addresses everybody is refused here; SendMessageToAll is the way for that.
    return playerId == ZEPNET_ALL ? 0 : Send(playerId, data, length, guaranteed);
}

void SYS_NET_DPLAY::ErrorLog() {
    LastError = ErrorCode;
    const char* text = SYS_NET_DPLAY_ERROR_NOT_FOUND;
    for (const SYS_NET_DPLAY_ERROR* e = SYS_NET_DPLAY_ERROR_LIST; e->Text[0] != '@'; e++)
        if (e->Code == ErrorCode) {
            text = e->Text;
            break;
        }
    SetNewErrorString(text);
}

// The old text is freed first, so text must not point to ErrorText itself. A null or empty text
// removes the message but leaves ErrorFlag as it was; longer texts are cut to 299 characters.
void SYS_NET_DPLAY::SetNewErrorString(const char* text) {
    ZephraMemory::FreeMemory(ErrorText);
    ErrorText = nullptr;
    if (!text || !*text) return;
    ErrorText = CopyOf(text, 299);
    if (ErrorText) ErrorFlag = 1;
}
