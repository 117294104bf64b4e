// Network sessions of a few machines, in a star around the machine that created the session
// (the host). The host listens on the first free of eight game ports, answers searches while
// its session is open and not full (a few times a second per address at most), admits
// machines of its own version, gives each player an id (1 for itself, then 2, 3, ..., never
// given twice) and shares the roster; every package of a client travels through the host,
// which names its sender by the connection it came on and passes it on. A client reaches
// the host alone. A player's name is plain (ZepNetTrimName) and no other player's, compared
// without case: a machine that asks for another is refused and hears why.
//
// No machine can hold the host: a connection that does not say who it is, or add its
// player, in time is closed; only players hold places; what waits, and what the host passes
// on, is bounded by sender, and a player that sends more is expelled.
//
// Nothing runs behind the caller's back: the link is serviced inside Update and inside the
// waits of Search, Join and AddPlayer, on the caller's thread, and what arrives queues up as
// events in arrival order, which Receive hands out.
#pragma once
#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "platform-net.h"
#include "zephra-types.h"

constexpr u32 ZEPNET_NAME = 25;  // a player's name: at most 24 characters and the terminating 0
constexpr u32 ZEPNET_SESSION_NAME = 120;
constexpr u32 ZEPNET_VERSION = 16;
constexpr u32 ZEPNET_PORTS = 8;
constexpr u32 ZEPNET_MAX_PLAYERS = 8;
constexpr u32 ZEPNET_HOST_ID = 1;
constexpr u32 ZEPNET_ALL = 0;  // Send's target: every other machine
// Events kept at most; what comes beyond them while nobody takes them is dropped.
constexpr u32 ZEPNET_MAX_WAITING = 4096;
// The most bytes one Send carries: a link's largest packet less the frame's own header.
constexpr u32 ZEPNET_MAX_PACKAGE = NET_MAX_PACKET - 10;
// What one sender may have waiting, packages and bytes, until they are taken. A machine
// that sends more is disconnected by the host (why goes to the log); the others never
// notice.
struct ZepNetShare {
    u32 Packages = 0;
    u32 Bytes = 0;
    static constexpr u32 MAX_PACKAGES = 256;
    static constexpr u32 MAX_BYTES = 64 * ZEPNET_MAX_PACKAGE;
    // Whether one more of that size stays within the share.
    bool Fits(u32 size) const { return Packages < MAX_PACKAGES && Bytes + size <= MAX_BYTES; }
    void Add(u32 size) {
        Packages++;
        Bytes += size;
    }
    void Remove(u32 size) {
        Packages -= Packages ? 1 : 0;
        Bytes -= std::min(Bytes, size);
    }
};
// A package the host passes on from one client to another counts against its sender's share
// as one waiting in the host does, for this long after it was passed on, in milliseconds.
constexpr u32 ZEPNET_RELAY_HOLD = 1000;
// A session answers searches at most this often each second: from one address, and in all.
constexpr u32 ZEPNET_REPLIES_PER_ADDRESS = 4;
constexpr u32 ZEPNET_REPLIES = 64;

// Times in milliseconds; tests shorten them.
struct ZEPNET_SETTINGS {
    u16 GamePort = 28960;      // the first of the eight game ports
    u32 PeerTimeout = 10000;   // a machine silent this long is gone
    u32 SearchWait = 200;      // a search collects answers this long
    u32 ConnectWait = 3000;    // a join waits this long for the host's answer
    u32 CloseWait = 300;       // a closing end sends what is left this long
    u32 HelloWait = 5000;      // a connection says who it is within this long, or is closed
    u32 JoinWait = 5000;       // a machine admitted adds its player within this long, or is closed
};

enum ZEPNET_ERROR : u32 {
    ZEPNET_OK = 0,
    ZEPNET_ERR_NO_NETWORK,    // the network cannot be used
    ZEPNET_ERR_PORTS_TAKEN,   // all eight game ports are in use
    ZEPNET_ERR_NO_ADDRESS,    // the address cannot be found
    ZEPNET_ERR_NOT_FOUND,     // no host answered there
    ZEPNET_ERR_TIMED_OUT,     // the host did not answer in time
    ZEPNET_ERR_FULL,          // the session has no free seat
    ZEPNET_ERR_CLOSED,        // the session takes nobody more
    ZEPNET_ERR_VERSION,       // the host plays another version
    ZEPNET_ERR_LOST,          // the connection to the host was lost
    ZEPNET_ERR_NOT_JOINED,    // the operation needs a joined session
    ZEPNET_ERR_NAME,          // the name is empty, too long or holds a character a name may not
    ZEPNET_ERR_NAME_TAKEN,    // another player of the session has that name
};

// Whether a character may stand in a player's name or a chat line: printable Latin-1 (no
// control byte, no byte of 0x80..0x9F, no no-break space) and neither of the marks the
// fonts read in a text, '~' (the next glyph in its second colour) and '|' (a new line).
bool ZepNetPlainChar(u8 c);
// The name a session knows a player by, from the name it asks for: trimmed of blanks at
// both ends into out. True when 1 to ZEPNET_NAME - 1 characters are left, every one plain.
bool ZepNetTrimName(const char* name, char (&out)[ZEPNET_NAME]);

enum ZEPNET_SEARCH : u8 {
    ZEPNET_THIS_COMPUTER = 0,  // the eight game ports of 127.0.0.1
    ZEPNET_LOCAL_NETWORK = 1,  // the eight game ports, broadcast
    ZEPNET_ADDRESS = 2,        // one address, on its port or the eight game ports
};

// A session found: where it is and what it calls itself.
struct ZepNetSessionInfo {
    NetAddress Address;
    u64 Nonce = 0;  // drawn by its host: tells sessions on one address apart
    char Name[ZEPNET_SESSION_NAME] = {};
    u8 Players = 0;
    u8 MaxPlayers = 0;
    bool SameSession(const ZepNetSessionInfo& o) const { return Nonce == o.Nonce && Address == o.Address; }
};

struct ZepNetPlayer {
    u32 Id = 0;
    char Name[ZEPNET_NAME] = {};
};

// The events of a player who came or went carry its name with the terminating 0.
enum : u8 {
    ZEPNET_PACKAGE = 0,    // the bytes another machine sent; Player is its sender
    ZEPNET_JOINED = 1,     // Player has joined
    ZEPNET_LEFT = 2,       // Player has left
    ZEPNET_TIMED_OUT = 3,  // Player was silent too long and is gone
    ZEPNET_HOST_LOST = 4,  // the host is gone: the session is over; Player is this machine's id
};

struct ZepNetEvent {
    u8 Kind = ZEPNET_PACKAGE;
    u32 Player = 0;
    std::vector<u8> Bytes;
};

class ZephraNet {
public:
    // The network the sessions use, installed by the program's entry; null: none.
    static NetGeneric* Platform;
    static ZEPNET_SETTINGS Settings;
};

class ZepNetSession {
public:
    ZepNetSession() = default;
    ~ZepNetSession() { Close(); }
    ZepNetSession(const ZepNetSession&) = delete;
    ZepNetSession& operator=(const ZepNetSession&) = delete;

    // A new session hosted here, its player the host (id 1), on the first free of eight
    // ports from port (0: the game port): 1, or 0 with the error.
    u32 Create(const char* sessionName, const char* playerName, u32 maxPlayers, const char* version, u16 port = 0);
    // The open sessions that answer within the search wait, each once; 0 with the error
    // when the search cannot be made. An address whose port is 0 is asked on the eight
    // game ports.
    u32 Search(u8 kind, const NetAddress& address, std::vector<ZepNetSessionInfo>& found);
    // Connects to a session found and is admitted: 1, or 0 with the error.
    u32 Join(const ZepNetSessionInfo& session, const char* version);
    // This machine's player in the session joined: 1 with its id, or 0 with the error.
    u32 AddPlayer(const char* name);
    // The host takes nobody more.
    void CloseJoining();

    // Services the link, waiting up to wait ms for the first event.
    void Update(u32 wait = 0);
    // The next event: 1, or 0 when none waits.
    u32 Receive(ZepNetEvent& event);
    // Bytes to one player, or to every other machine (ZEPNET_ALL); reliable ones arrive,
    // in order. 0 when there is nobody to reach.
    u32 Send(u32 to, const u8* data, u32 length, bool reliable);
    // Leaves the session, or ends it on the host: what is queued is sent first, and the
    // others hear it; afterwards the object is as new.
    void Close();
    // A machine that kept its link but said nothing for too long is let go as one that is no
    // longer heard: on the host the player's connection is cut and everybody hears it; on a
    // client the host (ZEPNET_HOST_ID) is left and counts as lost.
    void Drop(u32 id);

    u32 OwnId() const { return Own; }
    u32 IsHost() const { return Hosting; }
    // Joined (or hosting) and not lost.
    bool InSession() const { return Own != 0 && !Lost; }
    const std::vector<ZepNetPlayer>& Players() const { return Roster; }
    bool HasPlayer(u32 id) const;
    const char* PlayerName(u32 id) const;
    ZEPNET_ERROR Error() const { return LastError; }
    // Events dropped because nobody took them, or because their sender was over its share.
    u32 Overflow() const { return Dropped; }
    // Host: ends the connection of a player who broke the rules (why goes to the log);
    // nothing more of it is taken, and the others hear it went.
    void Expel(u32 id, const char* why);

private:
    struct CONNECTION {
        u32 Peer = 0;
        u32 Id = 0;          // 0 until its player joined
        bool Welcomed = false;
        bool Expelled = false;  // on its way out: nothing more of it is taken
        u32 Since = 0;       // when it connected, or was welcomed
    };

    std::unique_ptr<NetLink> Link;
    bool Hosting = false;
    bool Open = false;       // joinable
    bool Lost = false;
    u32 Own = 0;
    u32 MaxPlayers = 0;
    u32 NextId = ZEPNET_HOST_ID + 1;
    u64 Nonce = 0;
    char SessionName[ZEPNET_SESSION_NAME] = {};
    char Version[ZEPNET_VERSION] = {};
    std::vector<ZepNetPlayer> Roster;
    std::vector<CONNECTION> Connections;  // host: one per client; client: the host's
    std::deque<ZepNetEvent> Inbox;
    std::map<u32, ZepNetShare> Waiting;  // of the packages in the inbox, by sender
    ZEPNET_ERROR LastError = ZEPNET_OK;
    u32 Dropped = 0;
    // The search answers of the current second: in all and by address.
    u32 RepliesSince = 0;
    u32 Replies = 0;
    std::map<u32, u32> RepliesTo;
    // A client on its way in.
    u32 HostPeer = 0;
    bool Connected = false;
    bool Welcomed = false;
    ZEPNET_ERROR Refused = ZEPNET_OK;
    // What the host passed on for a client, held against its share until it is let go.
    struct RELAYED {
        u32 Player;
        u32 Size;
        u32 At;
    };
    std::deque<RELAYED> Relayed;
    // A search under way.
    u32 QueryNonce = 0;
    std::vector<ZepNetSessionInfo>* Found = nullptr;

    u32 Fail(ZEPNET_ERROR error);
    bool OpenLink();
    // Services the link until done() or the wait is over; false on time-out.
    template <class F>
    bool WaitFor(u32 wait, F done);
    void Handle(NetLinkEvent& event);
    void HandleDatagram(const NetLinkEvent& event);
    void HandleFrame(u32 peer, const std::vector<u8>& bytes);
    void HostFrame(CONNECTION& from, const std::vector<u8>& bytes);
    void ClientFrame(const std::vector<u8>& bytes);
    void Connect(u32 peer, u32 data);
    void Disconnected(u32 peer, u32 reason);
    // false when the inbox is full and the event dropped.
    bool Queue(u8 kind, u32 player, std::vector<u8> bytes = {});
    // 0 when one more player may join, else the reason it is refused.
    u32 Admission() const;
    // A package of a player for the inbox: within the sender's share, or it is dropped and
    // the sender, when the host hears it directly, expelled.
    void QueuePackage(u32 player, std::vector<u8> bytes);
    // A package of a client for another player: within the sender's share it is held
    // against it for the relay hold and may go on; else the sender is expelled.
    bool MayRelay(u32 player, u32 size);
    // Lets go of what was passed on longer ago than the relay hold.
    void ReleaseRelayed();
    // Whether a player of the session has that name, compared without case.
    bool NameTaken(const char* name) const;
    // Closes the connections that did not say who they are, or add a player, in time.
    void Expire();
    // Whether a search from that address may still be answered in this second.
    bool MayReply(const NetAddress& from);
    // A player came or went: the event with its name.
    void QueueNamed(u8 kind, u32 player, const char* name);
    CONNECTION* ConnectionOf(u32 peer);
    CONNECTION* ConnectionWithId(u32 id);
    // The host tells the clients, but one, of a player who came or went.
    void Notice(u8 kind, u32 player, u32 except);
    void SendRoster();
    bool SendData(u32 peer, u8 frame, u32 sender, u32 target, const u8* data, u32 length, bool reliable);
    void Reset();
};
