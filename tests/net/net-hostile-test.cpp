// Hostile machines against a network game on this computer, over ENet. The host and a
// correct client are the peer program (tests/peer); the hostile machine is the test itself,
// speaking the session's protocol by hand on loopback addresses, as a broken or malicious
// program would. Whatever it does, the correct client still joins, says hello in the chat,
// takes a seat and plays the game with the host to the end. Every attack is bounded in time
// and traffic and ends by itself.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <thread>

#include "core/sys_net_exchange.h"
#include "core/sys_net_package_header.h"
#include "framework/zephra-net.h"
#include "tests/support/net-peers.h"
#include "tests/support/sample-data.h"
#include "tests/support/scratch-dir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The session's protocol as it travels (framework/zephra-net.cpp).
constexpr u32 PROTOCOL = 0x4F535631;
constexpr u32 REASON_CLOSED = 0x434C4F53;
constexpr u32 REASON_RULES = 0x52554C45;
constexpr u32 REASON_NAME = 0x4E414D45;
constexpr u32 REASON_TAKEN = 0x54414B45;
constexpr u8 FRAME_HELLO = 1, FRAME_WELCOME = 2, FRAME_JOIN = 3, FRAME_ID = 4, FRAME_ROSTER = 5, FRAME_DATA_ALL = 7,
             FRAME_DATA_HOST = 8, FRAME_DATA_PLAYER = 9;
constexpr u32 VERSION_SIZE = 16, NAME_SIZE = 25;
constexpr u32 REPLY_SIZE = 4 + 1 + 4 + 4 + 8 + 1 + 1 + 120;
constexpr u32 TICKS = 60;

void PutLong(std::vector<u8>& out, u32 v) {
    for (u32 i = 0; i < 4; i++) out.push_back((u8)(v >> (8 * i)));
}
u32 GetLong(const u8* p) { return p[0] | p[1] << 8 | p[2] << 16 | (u32)p[3] << 24; }
u32 GetLongMSB(const u8* p) { return (u32)p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
void PutText(std::vector<u8>& out, const std::string& text, u32 size) {
    const size_t at = out.size();
    out.resize(at + size, 0);
    std::memcpy(&out[at], text.data(), std::min<size_t>(text.size(), size - 1));
}

// A lobby package: the type and the length, little-endian, in a 56-byte header; the payload.
std::vector<u8> LobbyPackage(u32 type, const std::vector<u8>& payload = {}) {
    std::vector<u8> p(56, 0);
    std::memcpy(p.data(), &type, 4);
    const u32 length = (u32)payload.size();
    std::memcpy(p.data() + 9, &length, 4);
    p.insert(p.end(), payload.begin(), payload.end());
    return p;
}
std::vector<u8> Chars(const std::string& text) {
    std::vector<u8> out(text.begin(), text.end());
    out.push_back(0);
    return out;
}

// The resident memory of a process, in kB.
u64 Resident(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    u64 value = 0;
    while (in >> key) {
        if (key == "VmRSS:") {
            in >> value;
            return value;
        }
        std::getline(in, key);
    }
    return 0;
}

// A datagram socket of its own on a loopback address, which asks for sessions.
class Asker {
public:
    explicit Asker(u32 address = INADDR_LOOPBACK) {
        Socket = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(address);
        if (Socket >= 0 && bind(Socket, (sockaddr*)&a, sizeof a) != 0) {
            close(Socket);
            Socket = -1;
        }
    }
    ~Asker() {
        if (Socket >= 0) close(Socket);
    }
    Asker(const Asker&) = delete;
    Asker& operator=(const Asker&) = delete;
    bool Usable() const { return Socket >= 0; }
    void Ask(u16 port, u32 times = 1) {
        std::vector<u8> query = {'Z', 'N', 'E', 'T', 'Q'};
        PutLong(query, PROTOCOL);
        PutLong(query, 77);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(port);
        for (u32 i = 0; i < times; i++) sendto(Socket, query.data(), query.size(), 0, (sockaddr*)&to, sizeof to);
    }
    // The names in the answers that come within the time, and the ports they came from.
    std::vector<std::string> Answers(milliseconds wait, std::vector<u16>* ports = nullptr) {
        std::vector<std::string> names;
        const auto until = Clock::now() + wait;
        while (Clock::now() < until) {
            pollfd p{Socket, POLLIN, 0};
            if (poll(&p, 1, 5) <= 0) continue;
            u8 b[512];
            sockaddr_in from{};
            socklen_t size = sizeof from;
            const ssize_t got = recvfrom(Socket, b, sizeof b, 0, (sockaddr*)&from, &size);
            const char* name = (const char*)b + 23;
            if (got != (ssize_t)REPLY_SIZE || b[4] != 'R') continue;
            names.emplace_back(name, strnlen(name, 119));
            if (ports) ports->push_back(ntohs(from.sin_port));
        }
        return names;
    }

private:
    int Socket = -1;
};

// The hostile machine's end of the network: raw ENet, up to eight connections.
class Intruder {
public:
    Intruder() {
        enet_initialize();
        Host = enet_host_create(nullptr, 8, 2, 0, 0);
    }
    ~Intruder() {
        if (Host) enet_host_destroy(Host);
        enet_deinitialize();
    }
    Intruder(const Intruder&) = delete;
    Intruder& operator=(const Intruder&) = delete;

    // A connection with the session's protocol word, made within 5 s; null when not.
    ENetPeer* Connect(u16 port) {
        ENetAddress a{};
        enet_address_set_host(&a, "127.0.0.1");
        a.port = port;
        ENetPeer* peer = Host ? enet_host_connect(Host, &a, 2, PROTOCOL) : nullptr;
        // A connection of its own, whatever an earlier one on this peer met.
        Gone.erase(peer);
        GoneAt.erase(peer);
        const auto until = Clock::now() + seconds(5);
        while (peer && peer->state != ENET_PEER_STATE_CONNECTED && Clock::now() < until) Pump(milliseconds(5));
        return peer && peer->state == ENET_PEER_STATE_CONNECTED ? peer : nullptr;
    }
    void Frame(ENetPeer* peer, const std::vector<u8>& bytes, u32 flags = ENET_PACKET_FLAG_RELIABLE) {
        if (!peer) return;
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
        // Not taken once the connection is gone.
        const u8 channel = flags & ENET_PACKET_FLAG_RELIABLE ? 0 : 1;
        if (packet && enet_peer_send(peer, channel, packet) != 0) enet_packet_destroy(packet);
    }
    // HELLO with the version: true when welcomed within the wait.
    bool Hello(ENetPeer* peer, const std::string& version, seconds wait = seconds(3)) {
        std::vector<u8> hello = {FRAME_HELLO};
        PutText(hello, version, VERSION_SIZE);
        Frame(peer, hello);
        return Await(peer, FRAME_WELCOME, wait) != nullptr;
    }
    // JOIN with the name: the player's id, or 0 when none came within the wait.
    u32 Join(ENetPeer* peer, const std::string& name, seconds wait = seconds(3)) {
        std::vector<u8> join = {FRAME_JOIN};
        PutText(join, name, NAME_SIZE);
        Frame(peer, join);
        const std::vector<u8>* id = Await(peer, FRAME_ID, wait);
        return id && id->size() == 5 ? GetLong(id->data() + 1) : 0;
    }
    ENetPeer* Enter(u16 port, const std::string& version, const std::string& name, u32& id) {
        ENetPeer* peer = Connect(port);
        id = peer && Hello(peer, version) ? Join(peer, name) : 0;
        return id ? peer : nullptr;
    }
    // A package to every machine, to the host or to one player, as a client sends it.
    void Send(ENetPeer* peer, const std::vector<u8>& package, u8 frame = FRAME_DATA_ALL,
              u32 flags = ENET_PACKET_FLAG_RELIABLE, u32 target = 0) {
        std::vector<u8> out = {frame, (u8)(flags & ENET_PACKET_FLAG_RELIABLE ? 1 : 0)};
        PutLong(out, 0);
        PutLong(out, target);
        out.insert(out.end(), package.begin(), package.end());
        Frame(peer, out, flags);
    }
    // Services the connections that long: what comes is kept, who goes is noted.
    void Pump(milliseconds wait) {
        const auto until = Clock::now() + wait;
        do {
            ENetEvent e;
            while (Host && enet_host_service(Host, &e, 1) > 0) {
                if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                    Got.push_back({e.peer, std::vector<u8>(e.packet->data, e.packet->data + e.packet->dataLength)});
                    enet_packet_destroy(e.packet);
                } else if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
                    Gone[e.peer] = e.data;
                    GoneAt[e.peer] = Clock::now();
                }
            }
        } while (Clock::now() < until);
    }
    // The lobby packages that came from the host on a connection since the last call.
    std::vector<std::vector<u8>> Lobby(ENetPeer* peer) {
        std::vector<std::vector<u8>> out;
        for (size_t i = Taken; i < Got.size(); i++)
            if (Got[i].first == peer && Got[i].second.size() >= 10 + 56 && Got[i].second[0] >= FRAME_DATA_ALL)
                out.emplace_back(Got[i].second.begin() + 10, Got[i].second.end());
        Taken = Got.size();
        return out;
    }
    // The names of the last roster the host sent on a connection.
    std::vector<std::string> Roster(ENetPeer* peer) const {
        std::vector<std::string> names;
        for (const auto& [from, b] : Got) {
            if (from != peer || b.size() < 2 || b[0] != FRAME_ROSTER || b.size() != 2 + (4 + NAME_SIZE) * (size_t)b[1])
                continue;
            names.clear();
            for (u32 i = 0; i < b[1]; i++) {
                const char* name = (const char*)&b[2 + (4 + NAME_SIZE) * i + 4];
                names.emplace_back(name, strnlen(name, NAME_SIZE - 1));
            }
        }
        return names;
    }

    ENetHost* Host = nullptr;
    std::vector<std::pair<ENetPeer*, std::vector<u8>>> Got;
    std::map<ENetPeer*, u32> Gone;  // with the reason the host gave
    std::map<ENetPeer*, Clock::time_point> GoneAt;

private:
    size_t Taken = 0;
    // A frame that comes from now on.
    const std::vector<u8>* Await(ENetPeer* peer, u8 frame, seconds wait) {
        const auto until = Clock::now() + wait;
        for (size_t seen = Got.size(); Clock::now() < until && !Gone.count(peer);) {
            for (; seen < Got.size(); seen++)
                if (Got[seen].first == peer && !Got[seen].second.empty() && Got[seen].second[0] == frame)
                    return &Got[seen].second;
            Pump(milliseconds(5));
        }
        return nullptr;
    }
};

// What an attack knows and finds.
struct ATTACK_RUN {
    u16 Port = 0;
    std::string Version;
    pid_t Host = -1;
    fs::path HostLog;
    std::atomic<bool> Stop{false};
    Intruder Machine;
    std::map<std::string, u64> Found;  // the figures the attack measured
    bool HostInGame() const {
        std::ifstream in(HostLog);
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("game ", 0) == 0) return true;
        return false;
    }
};

// Mallory enters and is given an id; her peer is kept under key, her id under "id".
void EnterKept(ATTACK_RUN& run, const char* key) {
    u32 id = 0;
    run.Found[key] = (u64)(uintptr_t)run.Machine.Enter(run.Port, run.Version, "Mallory", id);
    run.Found["id"] = id;
    ASSERT_NE(id, 0u);
}

// Lobby lines said to the host again and again while the attack lasts, each round a tenth
// of a second apart.
void SayOver(ATTACK_RUN& run, std::initializer_list<const char*> said) {
    ENetPeer* p = &run.Machine.Host->peers[0];
    for (u32 i = 0; i < 200 && !run.Stop; i++) {
        for (const char* line : said) run.Machine.Send(p, LobbyPackage(0, Chars(line)));
        run.Machine.Pump(milliseconds(100));
    }
}

struct ATTACK {
    const char* Name;
    u32 Players;  // the host waits for so many seats: the client's, and the intruder's when it plays
    u32 Map;
    std::vector<std::string> HostArgs;
    std::function<void(ATTACK_RUN&)> Before;  // before the client starts
    std::function<void(ATTACK_RUN&)> During;  // on a thread of its own while the client plays, until Stop
    std::function<void(ATTACK_RUN&, const PeerLog& host, const PeerLog& client)> Check;
};

// A type-19 package with no commands, numbered.
std::vector<u8> Commands(u32 number, u8 sender) {
    SYS_NET_PACKAGE_HEADER h{};
    h.Type = 19;
    h.Number = number;
    h.Sender = sender;
    h.Length = 2;
    std::vector<u8> p((const u8*)&h, (const u8*)&h + sizeof h);
    p.push_back(0);
    p.push_back(0);
    return p;
}

bool Shows(const PeerLog& log, const std::string& text) {
    for (const std::string& chat : log.Chat)
        if (chat.find(text) != std::string::npos) return true;
    return false;
}

// Connections that never say who they are (or, saying it, never add a player) until the
// host closes them; how long that took.
void HeldConnections(ATTACK_RUN& run, bool hello) {
    std::vector<ENetPeer*> held;
    for (int i = 0; i < 7; i++)
        if (ENetPeer* p = run.Machine.Connect(run.Port)) held.push_back(p);
    run.Found["held"] = held.size();
    u32 welcomed = 0;
    if (hello)
        for (ENetPeer* p : held) welcomed += run.Machine.Hello(p, run.Version);
    run.Found["welcomed"] = welcomed;
    const auto start = Clock::now();
    while (run.Machine.Gone.size() < held.size() && Clock::now() - start < seconds(20))
        run.Machine.Pump(milliseconds(20));
    u64 longest = 0;
    for (ENetPeer* p : held) {
        if (!run.Machine.GoneAt.count(p)) continue;
        const auto took = std::chrono::duration_cast<milliseconds>(run.Machine.GoneAt[p] - start);
        longest = std::max<u64>(longest, (u64)took.count());
    }
    run.Found["closed"] = run.Machine.Gone.size();
    run.Found["after_ms"] = longest;
}

// A machine asks for the name: the reason the host closed its connection with, or 0 when it
// was let in (it leaves again).
u32 Refusal(ATTACK_RUN& run, const std::string& name) {
    Intruder& m = run.Machine;
    // A refusal is awaited long: a host under the sanitizers on a loaded machine is slow to
    // answer, and a refusal it sends ends the wait.
    ENetPeer* p = m.Connect(run.Port);
    if (!p || !m.Hello(p, run.Version, seconds(10))) return 1;
    if (m.Join(p, name, seconds(10))) {
        enet_peer_disconnect(p, 0);
        m.Pump(milliseconds(200));
        return 0;
    }
    for (u32 i = 0; i < 500 && !m.Gone.count(p); i++) m.Pump(milliseconds(20));
    return m.Gone.count(p) ? m.Gone[p] : 1;
}

// Asks for a seat as a client does until a package of the type (the record 2, the start
// record 5) shows it there; false when none does in time. A choice of its own seat frees
// it: it asks again only when a second has passed unseated.
bool AwaitSeat(ATTACK_RUN& run, ENetPeer* p, u32 id, u8 slot, u32 type, Clock::time_point until) {
    std::vector<u8> choice;
    PutLong(choice, id);
    choice.insert(choice.end(), {slot, 0, 0, 0});
    run.Machine.Send(p, LobbyPackage(3));
    bool seated = false;
    auto asked = Clock::now() - seconds(10);
    while (!run.Stop && Clock::now() < until) {
        run.Machine.Pump(milliseconds(50));
        for (const std::vector<u8>& package : run.Machine.Lobby(p)) {
            const u32 got = GetLong(package.data());
            if ((got != 2 && got != 5) || package.size() != 56 + 403) continue;
            const u8* seat = package.data() + 56 + 66 * slot;
            seated = GetLongMSB(seat) == 1 && GetLongMSB(seat + 53) == id;
            if (got == type && seated) return true;
        }
        if (!seated && Clock::now() - asked > seconds(1)) {
            run.Machine.Send(p, LobbyPackage(4, choice));
            asked = Clock::now();
        }
    }
    return false;
}

bool Heard(const PeerLog& log, const std::string& message) {
    return std::find(log.Messages.begin(), log.Messages.end(), message) != log.Messages.end();
}

// A seated machine that vanished: the host let it go and started with the others, waited
// for it no more in the game, and its screen, as the others', says who went.
void CheckLetGo(ATTACK_RUN& run, const PeerLog& host, const PeerLog& client) {
    EXPECT_EQ(run.Found["seated"], 1u);
    EXPECT_LT(host.EndAt - host.GameAt, SYS_NET_TIMING().Notice / 1000.0) << "the host's game waited";
    EXPECT_TRUE(Heard(host, "Mallory has left the game."));
    EXPECT_TRUE(Heard(client, "Mallory has left the game."));
}

// Names a host refuses: empty, blank, with a control byte, a byte the fonts do not draw or
// a mark of the chat.
const char* const NO_NAMES[] = {"",          "   ",        "Line\nbreak", "Carriage\rreturn", "Esc\x1b[2J", "\x01\x02",
                                "Del\x7f",   "C1\x85",     "Nbsp\xa0",    "~H~o~s~t",        "Pipe|line",   "Tilde~"};

const ATTACK ATTACKS[] = {
    {"GamePackagesInTheLobby", 2, 0, {},
     [](ATTACK_RUN& run) {
         u32 id = 0;
         ENetPeer* p = run.Machine.Enter(run.Port, run.Version, "Mallory", id);
         ASSERT_NE(p, nullptr);
         for (u32 i = 0; i < 5000; i++) {
             run.Machine.Send(p, LobbyPackage(19));
             if (i % 100 == 99) run.Machine.Pump(milliseconds(2));
         }
         run.Machine.Pump(milliseconds(200));
     },
     [](ATTACK_RUN& run) {
         u32 id = 0;
         ENetPeer* p = run.Machine.Enter(run.Port, run.Version, "Mallet", id);
         for (u32 i = 0; p && i < 20000 && !run.Stop; i++) {
             run.Machine.Send(p, LobbyPackage(19 + i % 3));
             if (i % 50 == 49) run.Machine.Pump(milliseconds(10));
         }
     },
     nullptr},
    {"PackagesOfAMegabyte", 2, 0, {},
     [](ATTACK_RUN& run) {
         run.Found["before_kB"] = Resident(run.Host);
         u32 id = 0;
         ENetPeer* p = run.Machine.Enter(run.Port, run.Version, "Mallory", id);
         ASSERT_NE(p, nullptr);
         // Game packages, which a lobby would keep for the game.
         const std::vector<u8> big = LobbyPackage(19, std::vector<u8>((1 << 20) - 56, 0x13));
         for (u32 i = 0; i < 300; i++) {
             // Most in unreliable fragments, which need no answer; a few reliably.
             const u32 flags = i % 30 ? ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT : ENET_PACKET_FLAG_RELIABLE;
             run.Machine.Send(p, big, FRAME_DATA_ALL, flags);
             run.Machine.Pump(milliseconds(10));
         }
         run.Machine.Pump(milliseconds(1000));
         run.Found["after_kB"] = Resident(run.Host);
         enet_peer_disconnect(p, 0);
         run.Machine.Pump(milliseconds(1000));
         run.Found["gone_kB"] = Resident(run.Host);
     },
     nullptr,
     [](ATTACK_RUN& run, const PeerLog&, const PeerLog&) {
         const u64 before = run.Found["before_kB"];
         ASSERT_GT(before, 0u);
         EXPECT_LE(run.Found["after_kB"], before + 8 * 1024);
         EXPECT_LE(run.Found["gone_kB"], before + 8 * 1024);
     }},
    // With the session's own deadlines, five seconds of the host's clock.
    {"SevenSilentConnections", 2, 0, {"--hello-wait", "5000", "--join-wait", "5000"},
     [](ATTACK_RUN& run) { HeldConnections(run, false); }, nullptr,
     [](ATTACK_RUN& run, const PeerLog&, const PeerLog&) {
         // (The peer's clock runs ahead of the real one by what it pauses: its five
         // seconds pass sooner here.)
         EXPECT_EQ(run.Found["held"], 7u) << "the host takes a connection beyond its six places";
         EXPECT_EQ(run.Found["closed"], 7u);
         EXPECT_LE(run.Found["after_ms"], 15000u);
     }},
    {"SevenConnectionsThatNeverJoin", 2, 0, {"--hello-wait", "5000", "--join-wait", "5000"},
     [](ATTACK_RUN& run) { HeldConnections(run, true); }, nullptr,
     [](ATTACK_RUN& run, const PeerLog&, const PeerLog&) {
         EXPECT_EQ(run.Found["welcomed"], 7u) << "only players hold places";
         EXPECT_EQ(run.Found["closed"], 7u);
         EXPECT_LE(run.Found["after_ms"], 15000u);
     }},
    // The host plays on long enough for the late JOIN to reach it in its game.
    {"AJoinAfterTheStart", 2, 0, {"--ticks", "900"},
     [](ATTACK_RUN& run) {
         ENetPeer* p = run.Machine.Connect(run.Port);
         ASSERT_NE(p, nullptr);
         ASSERT_TRUE(run.Machine.Hello(p, run.Version));
         run.Found["peer"] = (u64)(uintptr_t)p;
     },
     [](ATTACK_RUN& run) {
         ENetPeer* p = (ENetPeer*)(uintptr_t)run.Found["peer"];
         const auto until = Clock::now() + seconds(60);
         while (!run.Stop && !run.HostInGame() && Clock::now() < until) run.Machine.Pump(milliseconds(20));
         run.Found["started"] = run.HostInGame();
         run.Found["id"] = run.Machine.Join(p, "Mallory");
         for (u32 i = 0; i < 100 && !run.Machine.Gone.count(p); i++) run.Machine.Pump(milliseconds(50));
         run.Found["refused"] = run.Machine.Gone.count(p) ? run.Machine.Gone[p] : 0;
     },
     [](ATTACK_RUN& run, const PeerLog&, const PeerLog&) {
         EXPECT_EQ(run.Found["started"], 1u);
         EXPECT_EQ(run.Found["id"], 0u);
         EXPECT_EQ(run.Found["refused"], REASON_CLOSED);
     }},
    {"ForgedChatNames", 2, 0, {},
     [](ATTACK_RUN& run) {
         u32 id = 0;
         ASSERT_NE(run.Machine.Enter(run.Port, run.Version, "Mallory", id), nullptr);
     },
     [](ATTACK_RUN& run) {
         SayOver(run, {"~H~o~s~t~: the game is off", "Client1 was shown the door.", "~M~a~l~l~o~r~y~: hi"});
     },
     [](ATTACK_RUN&, const PeerLog& host, const PeerLog& client) {
         for (const PeerLog* log : {&host, &client}) {
             EXPECT_FALSE(Shows(*log, "the game is off"));
             EXPECT_FALSE(Shows(*log, "was shown the door"));
         }
         EXPECT_TRUE(Shows(host, "~M~a~l~l~o~r~y~: hi")) << "its own name it may use";
     }},
    {"SearchesFromForgedAddresses", 2, 0, {},
     [](ATTACK_RUN& run) {
         run.Machine.Pump(milliseconds(1100));  // a second of its own
         Asker one;
         one.Ask(run.Port, 200);
         run.Found["one_address"] = one.Answers(milliseconds(400)).size();
         std::vector<std::unique_ptr<Asker>> many;
         for (u32 a = 2; a < 102; a++) {
             many.push_back(std::make_unique<Asker>(INADDR_LOOPBACK + a));
             if (many.back()->Usable()) many.back()->Ask(run.Port, 4);
         }
         u64 answered = 0;
         for (auto& asker : many) answered += asker->Usable() ? asker->Answers(milliseconds(5)).size() : 0;
         run.Found["many_addresses"] = answered;
     },
     nullptr,
     [](ATTACK_RUN& run, const PeerLog&, const PeerLog&) {
         // Within one second, or two when the burst fell across the turn of one.
         EXPECT_GE(run.Found["one_address"], 1u);
         EXPECT_LE(run.Found["one_address"], 8u);
         EXPECT_LE(run.Found["many_addresses"], 128u);
     }},
    {"CommandsFarAheadOfTheirTurn", 3, 1, {},
     [](ATTACK_RUN& run) {
         u32 id = 0;
         ASSERT_NE(run.Machine.Enter(run.Port, run.Version, "Mallory", id), nullptr);
         run.Found["id"] = id;
     },
     [](ATTACK_RUN& run) {
         // It plays the lobby as a client does: asks for seat 2, acknowledges the start.
         ENetPeer* p = &run.Machine.Host->peers[0];
         const auto until = Clock::now() + seconds(90);
         run.Found["seated"] = AwaitSeat(run, p, (u32)run.Found["id"], 2, 5, until);
         if (!run.Found["seated"]) return;
         run.Machine.Send(p, LobbyPackage(6, {2}));
         // In the game: packages 2..80, never 1.
         for (u32 number = 2; number <= 80; number++) run.Machine.Send(p, Commands(number, 2), FRAME_DATA_HOST);
         while (!run.Stop && !run.Machine.Gone.count(p) && Clock::now() < until) run.Machine.Pump(milliseconds(20));
         run.Found["expelled"] = run.Machine.Gone.count(p) ? run.Machine.Gone[p] : 0;
     },
     [](ATTACK_RUN& run, const PeerLog&, const PeerLog&) {
         EXPECT_EQ(run.Found["seated"], 1u);
         EXPECT_EQ(run.Found["expelled"], REASON_RULES);
     }},
    // Lines in its own name that break into a second line, mark another name or carry a
    // control byte: no machine shows them; a plain line it may say.
    {"ChatLinesThatBreakOrMark", 2, 0, {},
     [](ATTACK_RUN& run) {
         u32 id = 0;
         ASSERT_NE(run.Machine.Enter(run.Port, run.Version, "Probe", id), nullptr);
     },
     [](ATTACK_RUN& run) {
         SayOver(run, {"~P~r~o~b~e~: ok|~H~o~s~t~: you are kicked", "~P~r~o~b~e~: ~H~o~s~t~: you are out",
                       "~P~r~o~b~e~: ok\x1b[2J the game is off", "~P~r~o~b~e~: hi"});
     },
     [](ATTACK_RUN&, const PeerLog& host, const PeerLog& client) {
         for (const PeerLog* log : {&host, &client}) {
             EXPECT_FALSE(Shows(*log, "you are kicked"));
             EXPECT_FALSE(Shows(*log, "you are out"));
             EXPECT_FALSE(Shows(*log, "the game is off"));
         }
         EXPECT_TRUE(Shows(host, "~P~r~o~b~e~: hi"));
     }},
    // Another player's name, as it stands or in another case: the host's before the client
    // comes, the client's once the roster names it. The host waits for the watcher's seat,
    // which it takes after that and leaves once the game starts.
    {"TakenNames", 3, 1, {},
     [](ATTACK_RUN& run) {
         for (const char* name : {"Host", "hOST", " host  "}) run.Found[std::string("refused ") + name] = Refusal(run, name);
         EnterKept(run, "watcher");
     },
     [](ATTACK_RUN& run) {
         ENetPeer* watcher = (ENetPeer*)(uintptr_t)run.Found["watcher"];
         const auto until = Clock::now() + seconds(60);
         auto listed = [&] {
             const std::vector<std::string> names = run.Machine.Roster(watcher);
             return std::find(names.begin(), names.end(), "Client1") != names.end();
         };
         while (!run.Stop && !listed() && Clock::now() < until) run.Machine.Pump(milliseconds(20));
         run.Found["refused cLIENT1"] = listed() ? Refusal(run, "cLIENT1") : 0;
         if (!AwaitSeat(run, watcher, (u32)run.Found["id"], 2, 5, until)) return;
         run.Machine.Send(watcher, LobbyPackage(6, {2}));
         enet_peer_disconnect_later(watcher, 0);
         run.Machine.Pump(milliseconds(500));
     },
     [](ATTACK_RUN& run, const PeerLog&, const PeerLog&) {
         for (const char* name : {"Host", "hOST", " host  ", "cLIENT1"})
             EXPECT_EQ(run.Found[std::string("refused ") + name], REASON_TAKEN) << name;
     }},
    {"NamesThatAreNoNames", 2, 0, {},
     [](ATTACK_RUN& run) {
         for (size_t i = 0; i < std::size(NO_NAMES); i++) run.Found["refused " + std::to_string(i)] = Refusal(run, NO_NAMES[i]);
         // Latin-1 the fonts draw is a name.
         run.Found["refused Latin-1"] = Refusal(run, "J\xF6rg \xC6thelric");
     },
     nullptr,
     [](ATTACK_RUN& run, const PeerLog&, const PeerLog&) {
         for (size_t i = 0; i < std::size(NO_NAMES); i++)
             EXPECT_EQ(run.Found["refused " + std::to_string(i)], REASON_NAME) << testing::PrintToString(NO_NAMES[i]);
         EXPECT_EQ(run.Found["refused Latin-1"], 0u);
     }},
    // Seated, it vanishes (its link is not closed, nothing more is said) before the host
    // starts; the link would not find it gone before the game.
    {"ASeatedMachineVanishesBeforeTheStart", 3, 1, {"--peer-timeout", "60000"},
     [](ATTACK_RUN& run) {
         u32 id = 0;
         ENetPeer* p = run.Machine.Enter(run.Port, run.Version, "Mallory", id);
         ASSERT_NE(p, nullptr);
         run.Found["seated"] = AwaitSeat(run, p, id, 2, 2, Clock::now() + seconds(30));
         enet_peer_reset(p);
     },
     nullptr, CheckLetGo},
    // Seated, it takes the start record and vanishes without acknowledging it.
    {"ASeatedMachineVanishesAfterTheStartRecord", 3, 1, {},
     [](ATTACK_RUN& run) {
         EnterKept(run, "peer");
     },
     [](ATTACK_RUN& run) {
         ENetPeer* p = (ENetPeer*)(uintptr_t)run.Found["peer"];
         run.Found["seated"] = AwaitSeat(run, p, (u32)run.Found["id"], 2, 5, Clock::now() + seconds(90));
         enet_peer_reset(p);
     },
     CheckLetGo},
    // Packages of the largest size to another player, as fast as the link takes them: the
    // host passes on no more than the sender's share in any hold time, expels it and says
    // why. A loaded machine's link may take the flood slower than a share a hold time, so
    // the bound counts the hold times the flood lasted until it was expelled.
    {"ARelayFlood", 2, 0, {},
     [](ATTACK_RUN& run) {
         Intruder& m = run.Machine;
         u32 mallory = 0, mallet = 0;
         ENetPeer* from = m.Enter(run.Port, run.Version, "Mallory", mallory);
         ENetPeer* to = m.Enter(run.Port, run.Version, "Mallet", mallet);
         ASSERT_NE(from, nullptr);
         ASSERT_NE(to, nullptr);
         const std::vector<u8> big(10 * 1024 - 10, 0x5A);
         u64 sent = 0;
         const auto start = Clock::now();
         const auto until = start + seconds(3);
         while (Clock::now() < until && !m.Gone.count(from)) {
             // As fast as the link takes them, not faster: what waits in it stays small.
             while (enet_list_size(&from->outgoingCommands) < 32) {
                 m.Send(from, big, FRAME_DATA_PLAYER, ENET_PACKET_FLAG_RELIABLE, mallet);
                 sent += big.size();
             }
             m.Pump(milliseconds(1));
         }
         m.Pump(milliseconds(500));
         u64 passed = 0;
         for (const auto& [peer, bytes] : m.Got)
             if (peer == to && bytes.size() > 10 && bytes[0] == FRAME_DATA_PLAYER) passed += bytes.size() - 10;
         run.Found["sent_kB"] = sent / 1024;
         run.Found["passed_on_kB"] = passed / 1024;
         run.Found["expelled"] = m.Gone.count(from) ? m.Gone[from] : 0;
         const auto end = m.GoneAt.count(from) ? m.GoneAt[from] : Clock::now();
         run.Found["flood_ms"] = (u32)std::chrono::duration_cast<milliseconds>(end - start).count();
     },
     nullptr,
     [](ATTACK_RUN& run, const PeerLog&, const PeerLog&) {
         EXPECT_EQ(run.Found["expelled"], REASON_RULES);
         const u32 holds = 1 + run.Found["flood_ms"] / ZEPNET_RELAY_HOLD;
         EXPECT_LE(run.Found["passed_on_kB"] * 1024, (u64)holds * ZepNetShare::MAX_BYTES);
         std::ifstream err(fs::path(run.HostLog).replace_extension(".err"));
         const std::string said((std::istreambuf_iterator<char>(err)), {});
         EXPECT_NE(said.find("is disconnected: it has more passed on to others than a machine may"), std::string::npos)
             << said;
     }},
};

class NetHostile : public testing::TestWithParam<ATTACK> {
protected:
    ScratchDir scratch;
    NetPeers net{OSTVALE_PEER, SampleDataRoot()};

    // The version the session plays, from its name "NAME(VVERSION)" as a search finds it,
    // within 30 s of the host's start, and the port it answers on: the host takes the next
    // of its ports when another game on this machine holds the first. Empty when it never
    // answers.
    std::string AwaitSession(u16& port) {
        Asker asker;
        const auto until = Clock::now() + seconds(30);
        while (Clock::now() < until) {
            for (u32 p = 0; p < ZEPNET_PORTS; p++) asker.Ask((u16)(net.Port + p));
            std::vector<u16> from;
            const std::vector<std::string> names = asker.Answers(milliseconds(250), &from);
            for (size_t k = 0; k < names.size(); k++) {
                const std::string& name = names[k];
                const size_t v = name.rfind("(V");
                if (name.rfind(net.Session, 0) == 0 && v != std::string::npos && name.back() == ')') {
                    port = from[k];
                    return name.substr(v + 2, name.size() - v - 3);
                }
            }
        }
        return "";
    }
};

TEST_P(NetHostile, ACorrectClientStillJoinsChatsAndPlays) {
    const ATTACK& attack = GetParam();
    std::vector<std::string> args = {"--host", std::to_string(attack.Players), "--map", std::to_string(attack.Map),
                                     "--ticks", std::to_string(TICKS)};
    args.insert(args.end(), attack.HostArgs.begin(), attack.HostArgs.end());
    net.Start("Host", args);
    ATTACK_RUN run;
    run.Host = net.Peers[0].Pid;
    run.HostLog = net.Peers[0].Log;
    run.Version = AwaitSession(run.Port);
    ASSERT_FALSE(run.Version.empty()) << "the host's session never answered";
    std::this_thread::sleep_for(milliseconds(500));
    if (attack.Before) attack.Before(run);
    ASSERT_FALSE(HasFatalFailure());
    std::thread during([&] {
        if (attack.During) attack.During(run);
    });
    net.Start("Client1", {"--chat", "hello", "--ticks", std::to_string(TICKS)});
    const bool ended = net.WaitAll(seconds(180));
    run.Stop = true;
    during.join();
    ASSERT_TRUE(ended);
    const PeerLog host = ReadPeerLog(net.Peers[0].Log), client = ReadPeerLog(net.Peers[1].Log);
    for (const NetPeer& p : net.Peers) EXPECT_TRUE(NetPeers::EndedWell(p)) << p.Name << " status " << p.Status;
    EXPECT_EQ(host.End, "ticks");
    EXPECT_EQ(client.End, "ticks");
    EXPECT_GE(client.Player, 0) << "the client has a seat";
    EXPECT_TRUE(Shows(host, "~C~l~i~e~n~t~1~: hello")) << "the client's chat reached the host";
    u32 compared = 0;
    EXPECT_EQ(NetPeers::FirstDifference(host, client, compared), 0u);
    EXPECT_GE(compared, TICKS / 3 - 2);
    if (attack.Check) attack.Check(run, host, client);
    for (const auto& [what, figure] : run.Found) {
        RecordProperty(what, std::to_string(figure));
        std::printf("%s %s: %llu\n", attack.Name, what.c_str(), (unsigned long long)figure);
    }
}

void PrintTo(const ATTACK& attack, std::ostream* out) { *out << attack.Name; }

INSTANTIATE_TEST_SUITE_P(Attacks, NetHostile, testing::ValuesIn(ATTACKS),
                         [](const testing::TestParamInfo<ATTACK>& info) { return std::string(info.param.Name); });

}  // namespace
