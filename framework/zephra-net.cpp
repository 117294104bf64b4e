/*
 * Runs a multiplayer session in which every machine talks to the host alone, and the host passes
 * packages on. A host starts with Create; another machine calls Search if it needs an address,
 * then Join, then AddPlayer, and may send packages only after that. Update takes events from the
 * link and gives them to Handle, which changes the connections and the roster and puts packages
 * and notices into Inbox, where Receive collects them. Search, Join, AddPlayer and Close wait by
 * handling events in the same way, so Inbox and the roster can change during them. The host checks
 * what the others send: frames of a wrong size or out of turn are ignored, and a machine that
 * exceeds its share is disconnected.
 */
#include "zephra-net.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>

#include "zephra-endian.h"
#include "zephra-os.h"

// Must be set before a session is created, searched for or joined; while it is null those calls
// fail with ZEPNET_ERR_NO_NETWORK.
NetGeneric* ZephraNet::Platform = nullptr;
ZEPNET_SETTINGS ZephraNet::Settings;

namespace {

// Sent with every connection request: another value is another protocol.
constexpr u32 PROTOCOL = 0x4F535631;

// Frames between machines, by their first byte. Words are little-endian.
enum : u8 {
    FRAME_HELLO = 1,    // client: its version
    FRAME_WELCOME = 2,  // host: admitted
    FRAME_JOIN = 3,     // client: its player's name
    FRAME_ID = 4,       // host: the player's id
    FRAME_ROSTER = 5,   // host: count, then {id, name} of every player
    FRAME_NOTICE = 6,   // host: a player came or went: kind, id
    FRAME_DATA_ALL = 7,     // reliable flag, sender, target, bytes: to every machine
    FRAME_DATA_HOST = 8,    // to the host
    FRAME_DATA_PLAYER = 9,  // to the player named by target
};
// Kind at 0, reliable flag at 1, sender at 2, target at 6: 1 + 1 + 4 + 4 = 10, and the package's
// bytes follow. SendData writes this layout; HostFrame and ClientFrame read it by these offsets.
constexpr u32 DATA_HEADER = 10;
constexpr u32 ROSTER_ENTRY = 4 + ZEPNET_NAME;

// Why a connection ends, as the other end hears it.
constexpr u32 REASON_LEAVING = 0x4C454156;
// Given for another version text and also for another PROTOCOL, before any version was sent.
constexpr u32 REASON_VERSION = 0x56455253;
constexpr u32 REASON_FULL = 0x46554C4C;
constexpr u32 REASON_CLOSED = 0x434C4F53;
constexpr u32 REASON_SLOW = 0x534C4F57;   // did not say who it is, or add its player, in time
// This reason, REASON_SILENT and REASON_LEAVING have no error of their own: a client that has not
// yet added its player reports them as ZEPNET_ERR_LOST.
constexpr u32 REASON_RULES = 0x52554C45;  // sent more than a machine may
constexpr u32 REASON_SILENT = 0x53494C45;
constexpr u32 REASON_NAME = 0x4E414D45;   // the name may not be a player's
constexpr u32 REASON_TAKEN = 0x54414B45;  // another player has the name

// Datagrams: the magic, then 'Q' protocol nonce, or 'R' protocol nonce session-nonce(8)
// players max name. A session is where its answer came from.
constexpr u32 QUERY_SIZE = 4 + 1 + 4 + 4;
// The fields start at 0 magic, 4 kind, 5 protocol, 9 nonce, 13 session nonce, 21 players, 22 max
// and 23 name. HandleDatagram reads them at these places, so a changed field moves both sides.
constexpr u32 REPLY_SIZE = 4 + 1 + 4 + 4 + 8 + 1 + 1 + ZEPNET_SESSION_NAME;

// Longer text is cut to size - 1 characters, so the result always ends in a zero; null gives an
// empty text.
void CopyBounded(char* to, u32 size, const char* from) {
    std::memset(to, 0, size);
    if (from) std::strncpy(to, from, size - 1);
}

// Lowest byte first, whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
// GetLongLSB reads it back.
void PutLong(std::vector<u8>& out, u32 v) {
    for (u32 i = 0; i < 4; i++) out.push_back((u8)(v >> (8 * i)));
}

// Appends a field of exactly size bytes, filled up with zeros and with at least one at its end.
// The fixed width lets the receiver check a frame by its length alone.
void PutText(std::vector<u8>& out, const char* text, u32 size) {
    const size_t at = out.size();
    out.resize(at + size, 0);
    if (text) std::strncpy((char*)&out[at], text, size - 1);
}

std::vector<u8> Frame(u8 kind) { return std::vector<u8>{kind}; }

// Latin-1 letters in one case: A-Z and the capitals of 0xC0..0xDE (not the sign 0xD7) as
// their small letters.
u8 Folded(u8 c) { return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ? (u8)(c + 32) : c; }

bool SameName(const char* a, const char* b) {
    while (*a && Folded((u8)*a) == Folded((u8)*b)) {
        a++;
        b++;
    }
    // The loop also stops at the end of a, so this last comparison tells "Ann" from "Anna": the
    // end of one against a letter of the other.
    return Folded((u8)*a) == Folded((u8)*b);
}

std::vector<u8> Datagram(u8 kind) {
    std::vector<u8> out(NET_DATAGRAM_MAGIC, NET_DATAGRAM_MAGIC + sizeof NET_DATAGRAM_MAGIC);
    out.push_back(kind);
    PutLong(out, PROTOCOL);
    return out;
}

}  // namespace

// Allows the space and what follows it, except '~', '|', 0x7F and the range 0x80 to 0xA0, both
// ends included.
bool ZepNetPlainChar(u8 c) { return c >= ' ' && c != '~' && c != '|' && c != 0x7F && (c < 0x80 || c > 0xA0); }

// Cuts spaces at both ends and keeps those inside. False for null, for a name of nothing but
// spaces, for one that leaves no room for the ending zero and for one with a character that is not
// plain; in that last case out already holds the refused name.
bool ZepNetTrimName(const char* name, char (&out)[ZEPNET_NAME]) {
    std::memset(out, 0, sizeof out);
    const char* first = name ? name : "";
    while (*first == ' ') first++;
    size_t length = std::strlen(first);
    while (length && first[length - 1] == ' ') length--;
    if (length == 0 || length >= ZEPNET_NAME) return false;
    std::memcpy(out, first, length);
    return std::all_of(out, out + length, [](char c) { return ZepNetPlainChar((u8)c); });
}

u32 ZepNetSession::Fail(ZEPNET_ERROR error) {
    LastError = error;
    return 0;
}

// Gives a client its link, or keeps the one it has, so that a Join after a Search uses the same
// link. A link that does not open is dropped at once, since the other methods take a link that is
// set for an open one.
bool ZepNetSession::OpenLink() {
    if (Link) return true;
    if (!ZephraNet::Platform) return false;
    Link.reset(ZephraNet::Platform->NewLink());
    if (Link && Link->Open()) return true;
    Link.reset();
    return false;
}

// Handles link events until done() holds or wait milliseconds have passed, and returns whether it
// held. done() is asked before the clock, so a condition that already holds succeeds even with a
// wait of 0.
template <class F>
bool ZepNetSession::WaitFor(u32 wait, F done) {
    const u32 start = ZephraOS::Time();
    // Bounded in passes too, should the clock stand still.
    for (u32 pass = 0; pass < 4 * wait + 64; pass++) {
        if (done()) return true;
        const u32 spent = ZephraOS::Time() - start;
        if (spent >= wait || !Link) return false;
        NetLinkEvent event;
        // Slices of at most 5 ms bring done() and the clock up again soon. spent is below wait
        // here, so the subtraction cannot wrap.
        if (Link->Service(event, std::min<u32>(wait - spent, 5))) Handle(event);
    }
    return done();
}

// Drops the link and all state of the session without telling the other end; Close does that
// first. LastError is left as it is, and Refused is cleared, so callers copy the error before they
// come here.
void ZepNetSession::Reset() {
    Link.reset();
    Hosting = Open = Lost = false;
    Own = MaxPlayers = 0;
    NextId = ZEPNET_HOST_ID + 1;
    Roster.clear();
    Connections.clear();
    Inbox.clear();
    Waiting.clear();
    Replies = 0;
    RepliesTo.clear();
    Relayed.clear();
    HostPeer = 0;
    Connected = Welcomed = false;
    Refused = ZEPNET_OK;
    Found = nullptr;
}

// Ends any earlier session, then listens on the first free port of ZEPNET_PORTS in a row, counted
// from port or, when that is 0, from the game port in Settings. The host is the first player in
// the roster and takes one of the maxPlayers places.
u32 ZepNetSession::Create(const char* sessionName, const char* playerName, u32 maxPlayers, const char* version,
                          u16 port) {
    Close();
    LastError = ZEPNET_OK;
    if (!ZephraNet::Platform) return Fail(ZEPNET_ERR_NO_NETWORK);
    ZepNetPlayer host;
    host.Id = ZEPNET_HOST_ID;
    if (!ZepNetTrimName(playerName, host.Name)) return Fail(ZEPNET_ERR_NAME);
    maxPlayers = std::clamp<u32>(maxPlayers, 1, ZEPNET_MAX_PLAYERS);
    // A spare peer, so that one more machine hears why it cannot come.
    bool listening = false;
    for (u32 p = 0; p < ZEPNET_PORTS && !listening; p++) {
        Link.reset(ZephraNet::Platform->NewLink());
        listening = Link && Link->Listen((u16)((port ? port : ZephraNet::Settings.GamePort) + p), maxPlayers + 1);
    }
    if (!listening) {
        Link.reset();
        return Fail(ZEPNET_ERR_PORTS_TAKEN);
    }
    Hosting = Open = true;
    Own = ZEPNET_HOST_ID;
    MaxPlayers = maxPlayers;
    std::random_device seed;
    // Names this session in its answers to searches, so that Search lists it once even when it
    // answers more than once.
    Nonce = (u64)seed() << 32 | seed();
    CopyBounded(SessionName, sizeof SessionName, sessionName);
    CopyBounded(Version, sizeof Version, version);
    Roster.push_back(host);
    return 1;
}

// Sends the question, then gathers answers for the whole search wait; success with nothing added
// to found means that nobody answered. Sessions are added behind what found already holds. Not for
// a host or a machine that has its player.
u32 ZepNetSession::Search(u8 kind, const NetAddress& address, std::vector<ZepNetSessionInfo>& found) {
    LastError = ZEPNET_OK;
    if (Hosting || Own) return Fail(ZEPNET_ERR_NOT_JOINED);
    if (!OpenLink()) return Fail(ZEPNET_ERR_NO_NETWORK);
    std::random_device seed;
    // A new number for each search: answers to an earlier one carry another nonce and are passed
    // over.
    QueryNonce = seed();
    std::vector<u8> query = Datagram('Q');
    PutLong(query, QueryNonce);
    NetAddress to = address;
    if (kind == ZEPNET_THIS_COMPUTER) to = {NET_THIS_COMPUTER, 0};
    if (kind == ZEPNET_LOCAL_NETWORK) to = {NET_BROADCAST, 0};
    // Only an address with its own port is asked directly. Port 0, which the two fixed kinds set,
    // asks each of the ports on which Create may have ended up.
    if (to.Port) {
        Link->SendDatagram(to, query.data(), (u32)query.size());
    } else {
        for (u32 p = 0; p < ZEPNET_PORTS; p++) {
            to.Port = (u16)(ZephraNet::Settings.GamePort + p);
            Link->SendDatagram(to, query.data(), (u32)query.size());
        }
    }
    Found = &found;
    WaitFor(ZephraNet::Settings.SearchWait, [] { return false; });
    // The list is the caller's and may be gone after the return, so a late answer must not reach
    // it.
    Found = nullptr;
    QueryNonce = 0;
    return 1;
}

// Connects, sends the version and waits for the host's welcome, with the full connect wait for
// each of the two steps. The machine has no player and no place in the session until AddPlayer
// succeeds.
u32 ZepNetSession::Join(const ZepNetSessionInfo& session, const char* version) {
    LastError = ZEPNET_OK;
    if (Hosting || Own) return Fail(ZEPNET_ERR_NOT_JOINED);
    if (!OpenLink()) return Fail(ZEPNET_ERR_NO_NETWORK);
    Connections.clear();
    Connected = Welcomed = false;
    Refused = ZEPNET_OK;
    CopyBounded(Version, sizeof Version, version);
    HostPeer = Link->Connect(session.Address, PROTOCOL);
    if (!HostPeer) return Fail(ZEPNET_ERR_NOT_FOUND);
    const u32 wait = ZephraNet::Settings.ConnectWait;
    // A refusal ends the wait as well, with WaitFor returning true, so Refused has to be tested
    // again after it.
    if (!WaitFor(wait, [this] { return Connected || Refused; }) || Refused) {
        const ZEPNET_ERROR error = Refused ? Refused : ZEPNET_ERR_TIMED_OUT;
        Reset();
        return Fail(error);
    }
    std::vector<u8> hello = Frame(FRAME_HELLO);
    PutText(hello, Version, ZEPNET_VERSION);
    Link->Send(HostPeer, hello.data(), (u32)hello.size(), true);
    if (!WaitFor(wait, [this] { return Welcomed || Refused; }) || Refused) {
        const ZEPNET_ERROR error = Refused ? Refused : ZEPNET_ERR_TIMED_OUT;
        Reset();
        return Fail(error);
    }
    return 1;
}

// Asks the host for a place under this name and waits for the id. The host alone judges the name;
// when it refuses, or no id comes in time, the connection is given up and Join is needed again.
u32 ZepNetSession::AddPlayer(const char* name) {
    LastError = ZEPNET_OK;
    if (Hosting || !Welcomed || Own) return Fail(ZEPNET_ERR_NOT_JOINED);
    std::vector<u8> join = Frame(FRAME_JOIN);
    PutText(join, name, ZEPNET_NAME);
    Link->Send(HostPeer, join.data(), (u32)join.size(), true);
    if (!WaitFor(ZephraNet::Settings.ConnectWait, [this] { return Own != 0 || Refused || Lost; }) || !Own) {
        const ZEPNET_ERROR error = Refused ? Refused : Lost ? ZEPNET_ERR_LOST : ZEPNET_ERR_TIMED_OUT;
        Reset();
        return Fail(error);
    }
    return 1;
}

// New machines are refused from now on and searches get no answer; players already in the session
// stay.
void ZepNetSession::CloseJoining() {
    if (Hosting) Open = false;
}

void ZepNetSession::Update(u32 wait) {
    if (!Link) return;
    Expire();
    ReleaseRelayed();
    NetLinkEvent event;
    // What came meanwhile, but never more than the link holds now and a bound.
    for (u32 taken = 0; taken < ZEPNET_MAX_WAITING && Link->Service(event, taken ? 0 : wait); taken++) {
        Handle(event);
        if (!Link) return;
    }
}

// Hands out the oldest event; 0 when there is none. A package's size goes back to its sender's
// share here, so a host that stops calling this ends up expelling players whose packages pile up.
u32 ZepNetSession::Receive(ZepNetEvent& event) {
    if (Inbox.empty()) return 0;
    event = std::move(Inbox.front());
    Inbox.pop_front();
    if (event.Kind == ZEPNET_PACKAGE) {
        auto share = Waiting.find(event.Player);
        if (share != Waiting.end()) {
            share->second.Remove((u32)event.Bytes.size());
            if (!share->second.Packages) Waiting.erase(share);
        }
    }
    return 1;
}

// A client sends everything to the host and marks in the frame whom it is for; the host sends
// straight to the player. To everyone, the host's result is 1 whatever the single sends gave.
// Nobody gets a package for all back from itself.
u32 ZepNetSession::Send(u32 to, const u8* data, u32 length, bool reliable) {
    if (!Link || !InSession() || length > ZEPNET_MAX_PACKAGE) return 0;
    if (!Hosting) {
        if (HostPeer == 0 || !Connected) return 0;
        const u8 frame = to == ZEPNET_ALL ? FRAME_DATA_ALL : to == ZEPNET_HOST_ID ? FRAME_DATA_HOST : FRAME_DATA_PLAYER;
        return SendData(HostPeer, frame, Own, to, data, length, reliable);
    }
    if (to != ZEPNET_ALL) {
        CONNECTION* c = ConnectionWithId(to);
        return c && SendData(c->Peer, FRAME_DATA_PLAYER, Own, to, data, length, reliable);
    }
    for (const CONNECTION& c : Connections)
        if (c.Id) SendData(c.Peer, FRAME_DATA_ALL, Own, ZEPNET_ALL, data, length, reliable);
    return 1;
}

// Says goodbye and waits a short while for it to arrive, then clears everything, including events
// not yet received. Without a link only the clearing is left, so it may be called at any time.
void ZepNetSession::Close() {
    if (Link) {
        if (Hosting) {
            for (const CONNECTION& c : Connections) Link->Disconnect(c.Peer, REASON_LEAVING);
        } else if (HostPeer) {
            Link->Disconnect(HostPeer, REASON_LEAVING);
        }
        Link->Flush();
        // The others hear it: wait until they acknowledged, or for the close wait.
        auto done = [this] { return Hosting ? Connections.empty() : !Connected; };
        if (!Connections.empty() || Connected) WaitFor(ZephraNet::Settings.CloseWait, done);
    }
    Reset();
}

// 0 when one more player may come, otherwise the reason to refuse. With MaxPlayers 4, the host and
// two named players make 3 and a further one may come; with three it is 4 and REASON_FULL. An
// expelled player's place is free at once.
u32 ZepNetSession::Admission() const {
    if (!Open) return REASON_CLOSED;
    // Only a machine that has added its player holds a place.
    u32 players = 1;  // the host's
    for (const CONNECTION& c : Connections) players += c.Id && !c.Expelled ? 1 : 0;
    return players >= MaxPlayers ? REASON_FULL : 0;
}

// Ends the connection to a player that is given up as silent. A client can drop only the host, as
// it has no connection to the others.
void ZepNetSession::Drop(u32 id) {
    if (!Link) return;
    u32 peer = 0;
    if (!Hosting) {
        if (id != ZEPNET_HOST_ID) return;
        peer = HostPeer;
    } else if (const CONNECTION* c = ConnectionWithId(id)) {
        peer = c->Peer;
    }
    if (!peer) return;
    Link->Disconnect(peer, REASON_SILENT);
    // Heard at once: what the link tells of this peer later finds nobody.
    Disconnected(peer, REASON_SILENT);
}

bool ZepNetSession::HasPlayer(u32 id) const {
    return std::any_of(Roster.begin(), Roster.end(), [id](const ZepNetPlayer& p) { return p.Id == id; });
}

// The text lies in Roster, so it is good only until the roster changes; null for an unknown id.
const char* ZepNetSession::PlayerName(u32 id) const {
    for (const ZepNetPlayer& p : Roster)
        if (p.Id == id) return p.Name;
    return nullptr;
}

// The name travels with its ending zero, so the event can be read as text; a null name becomes a
// single zero byte.
void ZepNetSession::QueueNamed(u8 kind, u32 player, const char* name) {
    const char* n = name ? name : "";
    Queue(kind, player, std::vector<u8>(n, n + std::strlen(n) + 1));
}

bool ZepNetSession::Queue(u8 kind, u32 player, std::vector<u8> bytes) {
    if (Inbox.size() >= ZEPNET_MAX_WAITING) {
        Dropped++;
        return false;
    }
    ZepNetEvent event;
    event.Kind = kind;
    event.Player = player;
    event.Bytes = std::move(bytes);
    Inbox.push_back(std::move(event));
    return true;
}

// Each sender has its own share of the queue, so that one machine cannot fill it for the others.
// On the host the sender is expelled when its share is used up; a client only drops the package.
void ZepNetSession::QueuePackage(u32 player, std::vector<u8> bytes) {
    ZepNetShare& share = Waiting[player];
    const u32 size = (u32)bytes.size();
    if (!share.Fits(size)) {
        Dropped++;
        if (Hosting) Expel(player, "it has more packages waiting than a machine may");
        return;
    }
    // Charged only when the event was really queued: Receive gives back just what it takes out.
    if (Queue(ZEPNET_PACKAGE, player, std::move(bytes))) share.Add(size);
}

// Packages passed on never enter Inbox, so nothing would give their size back. They are charged to
// the sender's same share and released by time instead, after ZEPNET_RELAY_HOLD.
bool ZepNetSession::MayRelay(u32 player, u32 size) {
    ReleaseRelayed();
    ZepNetShare& share = Waiting[player];
    if (!share.Fits(size)) {
        Dropped++;
        Expel(player, "it has more passed on to others than a machine may");
        return false;
    }
    share.Add(size);
    Relayed.push_back({player, size, ZephraOS::Time()});
    return true;
}

void ZepNetSession::ReleaseRelayed() {
    const u32 now = ZephraOS::Time();
    // Entries are added in order of time, so the first one that is still too young ends the
    // search.
    while (!Relayed.empty() && now - Relayed.front().At >= ZEPNET_RELAY_HOLD) {
        auto share = Waiting.find(Relayed.front().Player);
        if (share != Waiting.end()) {
            share->second.Remove(Relayed.front().Size);
            if (!share->second.Packages) Waiting.erase(share);
        }
        Relayed.pop_front();
    }
}

bool ZepNetSession::NameTaken(const char* name) const {
    return std::any_of(Roster.begin(), Roster.end(), [name](const ZepNetPlayer& p) { return SameName(p.Name, name); });
}

// Host only. The connection stays in Connections, with its frames ignored, until the link reports
// its end; Disconnected then takes the player from the roster and tells the others.
void ZepNetSession::Expel(u32 id, const char* why) {
    CONNECTION* c = Hosting ? ConnectionWithId(id) : nullptr;
    if (!c || c->Expelled) return;
    std::fprintf(stderr, "ostvale: network: player %u is disconnected: %s\n", id, why ? why : "");
    c->Expelled = true;
    Link->Disconnect(c->Peer, REASON_RULES);
}

void ZepNetSession::Expire() {
    if (!Hosting) return;
    const u32 now = ZephraOS::Time();
    for (CONNECTION& c : Connections) {
        // Two waits in turn: first for the version, then, from the welcome on, for the name. A
        // connection that has its player no longer expires here.
        const u32 wait = c.Welcomed ? ZephraNet::Settings.JoinWait : ZephraNet::Settings.HelloWait;
        if (c.Id || c.Expelled || now - c.Since < wait) continue;
        std::fprintf(stderr, "ostvale: network: connection %u is closed: it did not %s in time\n", c.Peer,
                     c.Welcomed ? "add its player" : "say who it is");
        c.Expelled = true;
        Link->Disconnect(c.Peer, REASON_SLOW);
    }
}

// Counts in windows of 1000 ms, in all and per host address; the port is left out, so other ports
// of the same machine share its count. The total is tested first, so no new address is stored once
// it is reached.
bool ZepNetSession::MayReply(const NetAddress& from) {
    const u32 now = ZephraOS::Time();
    if (now - RepliesSince >= 1000) {
        RepliesSince = now;
        Replies = 0;
        RepliesTo.clear();
    }
    if (Replies >= ZEPNET_REPLIES) return false;
    u32& toThem = RepliesTo[from.Host];
    if (toThem >= ZEPNET_REPLIES_PER_ADDRESS) return false;
    toThem++;
    Replies++;
    return true;
}

ZepNetSession::CONNECTION* ZepNetSession::ConnectionOf(u32 peer) {
    for (CONNECTION& c : Connections)
        if (c.Peer == peer) return &c;
    return nullptr;
}

// Id 0 means that no player was added yet, so asking for 0 finds nobody.
ZepNetSession::CONNECTION* ZepNetSession::ConnectionWithId(u32 id) {
    for (CONNECTION& c : Connections)
        if (c.Id && c.Id == id) return &c;
    return nullptr;
}

bool ZepNetSession::SendData(u32 peer, u8 frame, u32 sender, u32 target, const u8* data, u32 length, bool reliable) {
    std::vector<u8> out;
    out.reserve(DATA_HEADER + length);
    out.push_back(frame);
    out.push_back(reliable ? 1 : 0);
    PutLong(out, sender);
    PutLong(out, target);
    if (length) out.insert(out.end(), data, data + length);
    // On its way at once, not at the next service of the link.
    const bool sent = Link->Send(peer, out.data(), (u32)out.size(), reliable);
    Link->Flush();
    return sent;
}

// Tells all players but except; 0 leaves out nobody, as a connection with a player has another id.
void ZepNetSession::Notice(u8 kind, u32 player, u32 except) {
    std::vector<u8> notice = Frame(FRAME_NOTICE);
    notice.push_back(kind);
    PutLong(notice, player);
    for (const CONNECTION& c : Connections)
        if (c.Id && c.Id != except) Link->Send(c.Peer, notice.data(), (u32)notice.size(), true);
}

void ZepNetSession::SendRoster() {
    std::vector<u8> roster = Frame(FRAME_ROSTER);
    roster.push_back((u8)Roster.size());
    for (const ZepNetPlayer& p : Roster) {
        PutLong(roster, p.Id);
        PutText(roster, p.Name, ZEPNET_NAME);
    }
    for (const CONNECTION& c : Connections)
        if (c.Id) Link->Send(c.Peer, roster.data(), (u32)roster.size(), true);
}

void ZepNetSession::Handle(NetLinkEvent& event) {
    switch (event.Kind) {
        case NET_LINK_DATAGRAM: HandleDatagram(event); break;
        case NET_LINK_CONNECTED: Connect(event.Peer, event.Data); break;
        case NET_LINK_DISCONNECTED: Disconnected(event.Peer, event.Data); break;
        case NET_LINK_RECEIVED: HandleFrame(event.Peer, event.Bytes); break;
        default: break;
    }
}

void ZepNetSession::HandleDatagram(const NetLinkEvent& event) {
    const std::vector<u8>& b = event.Bytes;
    if (b.size() < QUERY_SIZE || ZephraEndian::GetLongLSB(&b[5]) != PROTOCOL) return;
    const u32 nonce = ZephraEndian::GetLongLSB(&b[9]);
    // A session that is closed or full gives no answer, so searches list only those that can be
    // joined.
    if (b[4] == 'Q' && b.size() == QUERY_SIZE && Hosting && Open && Roster.size() < MaxPlayers) {
        // A search's source address may be another's: never answered more often than a bound.
        if (!MayReply(event.From)) return;
        std::vector<u8> reply = Datagram('R');
        PutLong(reply, nonce);
        PutLong(reply, (u32)Nonce);
        PutLong(reply, (u32)(Nonce >> 32));
        reply.push_back((u8)Roster.size());
        reply.push_back((u8)MaxPlayers);
        PutText(reply, SessionName, ZEPNET_SESSION_NAME);
        Link->SendDatagram(event.From, reply.data(), (u32)reply.size());
        return;
    }
    // Taken only while a Search is waiting, and only with the nonce it sent out.
    if (b[4] != 'R' || b.size() != REPLY_SIZE || !Found || nonce != QueryNonce || QueryNonce == 0) return;
    ZepNetSessionInfo info;
    // The answer carries no address: the session is reached where the datagram came from.
    info.Address = event.From;
    info.Nonce = ZephraEndian::GetLongLSB(&b[13]) | (u64)ZephraEndian::GetLongLSB(&b[17]) << 32;
    info.Players = b[21];
    info.MaxPlayers = b[22];
    std::memcpy(info.Name, &b[23], ZEPNET_SESSION_NAME);
    info.Name[ZEPNET_SESSION_NAME - 1] = 0;
    for (const ZepNetSessionInfo& known : *Found)
        if (known.Nonce == info.Nonce) return;
    Found->push_back(info);
}

void ZepNetSession::Connect(u32 peer, u32 data) {
    if (!Hosting) {
        if (peer == HostPeer) {
            Connected = true;
            Link->SetTimeout(peer, ZephraNet::Settings.PeerTimeout);
        }
        return;
    }
    if (data != PROTOCOL) {
        // Not entered in Connections, so Disconnected later finds nothing to do for this peer.
        Link->Disconnect(peer, REASON_VERSION);
        return;
    }
    CONNECTION c;
    c.Peer = peer;
    c.Since = ZephraOS::Time();
    Connections.push_back(c);
    Link->SetTimeout(peer, ZephraNet::Settings.PeerTimeout);
}

void ZepNetSession::Disconnected(u32 peer, u32 reason) {
    if (!Hosting) {
        if (peer != HostPeer) return;
        const bool joined = Own != 0;
        Connected = false;
        HostPeer = 0;
        // Before the player has its id, the reason becomes Refused, which ends the waits in Join
        // and AddPlayer. After that, the loss is reported once, as a ZEPNET_HOST_LOST event.
        if (!Welcomed || !joined) {
            Refused = reason == REASON_VERSION ? ZEPNET_ERR_VERSION
                      : reason == REASON_FULL  ? ZEPNET_ERR_FULL
                      : reason == REASON_CLOSED ? ZEPNET_ERR_CLOSED
                      : reason == REASON_SLOW   ? ZEPNET_ERR_TIMED_OUT
                      : reason == REASON_NAME   ? ZEPNET_ERR_NAME
                      : reason == REASON_TAKEN  ? ZEPNET_ERR_NAME_TAKEN
                                                : ZEPNET_ERR_LOST;
        }
        if (joined && !Lost) {
            Lost = true;
            LastError = ZEPNET_ERR_LOST;
            Queue(ZEPNET_HOST_LOST, Own);
        }
        return;
    }
    auto it = std::find_if(Connections.begin(), Connections.end(), [peer](const CONNECTION& c) { return c.Peer == peer; });
    if (it == Connections.end()) return;
    const u32 id = it->Id;
    // Taken out first, so that the notice and the new roster are not sent to the one who left.
    Connections.erase(it);
    if (!id) return;
    // The others hear who went while their roster still names it.
    const u8 kind = reason == REASON_LEAVING ? (u8)ZEPNET_LEFT : (u8)ZEPNET_TIMED_OUT;
    Notice(kind, id, 0);
    QueueNamed(kind, id, PlayerName(id));
    Roster.erase(std::remove_if(Roster.begin(), Roster.end(), [id](const ZepNetPlayer& p) { return p.Id == id; }),
                 Roster.end());
    SendRoster();
}

void ZepNetSession::HandleFrame(u32 peer, const std::vector<u8>& bytes) {
    if (bytes.empty()) return;
    if (!Hosting) {
        if (peer == HostPeer) ClientFrame(bytes);
        return;
    }
    if (CONNECTION* from = ConnectionOf(peer); from && !from->Expelled) HostFrame(*from, bytes);
}

// A connection goes through HELLO, JOIN and then data. Welcomed and Id record how far it is, and a
// frame that comes too early or a second time is ignored.
void ZepNetSession::HostFrame(CONNECTION& from, const std::vector<u8>& b) {
    switch (b[0]) {
        case FRAME_HELLO: {
            if (b.size() != 1 + ZEPNET_VERSION || from.Welcomed) return;
            char version[ZEPNET_VERSION];
            std::memcpy(version, &b[1], ZEPNET_VERSION);
            version[ZEPNET_VERSION - 1] = 0;
            u32 reason = 0;
            // The version is compared before the places, so a machine with another version hears
            // that reason even when the session is full.
            if (std::strcmp(version, Version) != 0)
                reason = REASON_VERSION;
            else
                reason = Admission();
            if (reason) {
                Link->Disconnect(from.Peer, reason);
                return;
            }
            from.Welcomed = true;
            // Starts the second wait of Expire, the one for the player's name.
            from.Since = ZephraOS::Time();
            std::vector<u8> welcome = Frame(FRAME_WELCOME);
            Link->Send(from.Peer, welcome.data(), (u32)welcome.size(), true);
            return;
        }
        case FRAME_JOIN: {
            if (b.size() != 1 + ZEPNET_NAME || !from.Welcomed || from.Id) return;
            char asked[ZEPNET_NAME];
            std::memcpy(asked, &b[1], ZEPNET_NAME);
            asked[ZEPNET_NAME - 1] = 0;
            ZepNetPlayer player;
            // Welcomed before the session closed or filled, it is refused as a late HELLO is;
            // a name that is not plain, or another player's, is refused too.
            u32 reason = Admission();
            if (!reason && !ZepNetTrimName(asked, player.Name)) reason = REASON_NAME;
            // Compares the trimmed name, so " Ann " is refused when "ann" is already there.
            if (!reason && NameTaken(player.Name)) reason = REASON_TAKEN;
            if (reason) {
                from.Expelled = true;
                Link->Disconnect(from.Peer, reason);
                return;
            }
            // The number only goes up, so an id is not given to a second player within a session.
            player.Id = NextId++;
            from.Id = player.Id;
            Roster.push_back(player);
            std::vector<u8> id = Frame(FRAME_ID);
            PutLong(id, player.Id);
            Link->Send(from.Peer, id.data(), (u32)id.size(), true);
            // The order matters to the receivers: the newcomer has its id before anything else,
            // and the others have the new name in their roster when the notice makes them look it
            // up.
            SendRoster();
            Notice(ZEPNET_JOINED, player.Id, player.Id);
            QueueNamed(ZEPNET_JOINED, player.Id, player.Name);
            return;
        }
        case FRAME_DATA_ALL:
        case FRAME_DATA_HOST:
        case FRAME_DATA_PLAYER: {
            // The sender written in the frame is not used: from.Id, known from the connection,
            // goes on in its place, so a machine cannot send under another player's id.
            if (b.size() < DATA_HEADER || !from.Id) return;
            const bool reliable = b[1] != 0;
            const u32 target = ZephraEndian::GetLongLSB(&b[6]);
            const u8* data = b.data() + DATA_HEADER;
            const u32 length = (u32)b.size() - DATA_HEADER;
            if (b[0] == FRAME_DATA_ALL) {
                // Passed on to the others here, then queued below for the host's own player too.
                for (const CONNECTION& c : Connections)
                    if (c.Id && c.Id != from.Id) SendData(c.Peer, FRAME_DATA_ALL, from.Id, ZEPNET_ALL, data, length, reliable);
            } else if (b[0] == FRAME_DATA_PLAYER && target != Own) {
                // Charged before the target is looked up, so packages to an id that nobody has
                // count as well.
                if (!MayRelay(from.Id, length)) return;
                if (CONNECTION* to = ConnectionWithId(target))
                    if (to->Id != from.Id) SendData(to->Peer, FRAME_DATA_PLAYER, from.Id, target, data, length, reliable);
                return;
            }
            QueuePackage(from.Id, std::vector<u8>(data, data + length));
            return;
        }
        default: return;
    }
}

void ZepNetSession::ClientFrame(const std::vector<u8>& b) {
    switch (b[0]) {
        case FRAME_WELCOME:
            if (b.size() == 1) Welcomed = true;
            return;
        case FRAME_ID:
            // Only the first id after the welcome counts; from then on notices and packages are
            // accepted.
            if (b.size() == 5 && Welcomed && !Own) Own = ZephraEndian::GetLongLSB(&b[1]);
            return;
        case FRAME_ROSTER: {
            // The length must match the count exactly, so for 3 players 2 + 3 * ROSTER_ENTRY
            // bytes. The old roster is cleared only after this test and survives a bad frame.
            if (b.size() < 2 || b.size() != 2 + ROSTER_ENTRY * (size_t)b[1] || b[1] > ZEPNET_MAX_PLAYERS) return;
            Roster.clear();
            for (u32 i = 0; i < b[1]; i++) {
                ZepNetPlayer p;
                const u8* at = &b[2 + ROSTER_ENTRY * i];
                p.Id = ZephraEndian::GetLongLSB(at);
                std::memcpy(p.Name, at + 4, ZEPNET_NAME);
                p.Name[ZEPNET_NAME - 1] = 0;
                Roster.push_back(p);
            }
            return;
        }
        case FRAME_NOTICE:
            // The kind goes into the event unchanged, so only the three notices are let through,
            // and not, say, a package.
            if (b.size() == 6 && Own && (b[1] == ZEPNET_JOINED || b[1] == ZEPNET_LEFT || b[1] == ZEPNET_TIMED_OUT)) {
                const u32 id = ZephraEndian::GetLongLSB(&b[2]);
                QueueNamed(b[1], id, PlayerName(id));
            }
            return;
        case FRAME_DATA_ALL:
        case FRAME_DATA_HOST:
        case FRAME_DATA_PLAYER:
            if (b.size() < DATA_HEADER || !Own) return;
            // Here the sender is read from the frame, since all frames come through the host,
            // which has filled it in.
            QueuePackage(ZephraEndian::GetLongLSB(&b[2]), std::vector<u8>(b.begin() + DATA_HEADER, b.end()));
            return;
        default: return;
    }
}
