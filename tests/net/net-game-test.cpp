// Network games between processes on this computer, over ENet: the peer program (the
// game's own program, scripted) started once per machine, each in a folder of its own
// with a port of its own; the worlds' checksums at every exchange compared between the logs.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <set>

#include "tests/support/net-peers.h"
#include "tests/support/sample-data.h"
#include "tests/support/scratch-dir.h"

namespace {

namespace fs = std::filesystem;
using Peer = NetPeer;

PeerLog Read(const fs::path& path) { return ReadPeerLog(path); }

class NetGame : public testing::Test {
protected:
    ScratchDir scratch;
    NetPeers net{OSTVALE_PEER, SampleDataRoot()};
    std::vector<NetPeer>& peers = net.Peers;
    u16& port = net.Port;
    std::string& session = net.Session;

    NetPeer& Start(const std::string& name, std::vector<std::string> extra) { return net.Start(name, extra); }
    bool WaitAll(std::chrono::seconds limit) { return net.WaitAll(limit); }
    static bool EndedWell(const NetPeer& p) { return NetPeers::EndedWell(p); }
    static bool Killed(const NetPeer& p) { return NetPeers::Killed(p); }
    void Play(u32 players, u32 map, u32 ticks, const std::map<std::string, std::string>& dieAt = {}) {
        net.Play(players, map, ticks, dieAt);
    }
    // Every tick two logs both hold has the same checksum; the ticks compared.
    static u32 Agree(const PeerLog& a, const PeerLog& b, const std::string& names) {
        u32 compared = 0;
        const u32 tick = NetPeers::FirstDifference(a, b, compared);
        EXPECT_EQ(tick, 0u) << names << " differ at this tick";
        return compared;
    }
};

TEST_F(NetGame, ThreePlayersStayInLockStep) {
    Play(3, 1, 240);
    ASSERT_TRUE(WaitAll(std::chrono::seconds(240)));
    PeerLog host = Read(peers[0].Log);
    std::set<int> players;
    for (const Peer& p : peers) {
        EXPECT_TRUE(EndedWell(p)) << p.Name << " status " << p.Status;
        const PeerLog log = Read(p.Log);
        EXPECT_EQ(log.End, "ticks") << p.Name;
        EXPECT_GE(log.Sums.size(), 240u / 3 - 1) << p.Name;
        players.insert(log.Player);
        if (&p != &peers[0]) {
            EXPECT_GE(Agree(host, log, "Host and " + p.Name), 240u / 3 - 1);
        }
    }
    EXPECT_EQ(players.size(), 3u) << "each machine plays a player of its own";
    // Each machine's commands for its own player took effect on the host.
    for (int player : players) EXPECT_NE(host.Allies["allies" + std::to_string(player)], "0") << player;
}

TEST_F(NetGame, SixPlayersStayInLockStepAndTheHostGoesOnWithoutAKilledClient) {
    Play(6, 2, 300, {{"Client3", "120"}});
    ASSERT_TRUE(WaitAll(std::chrono::seconds(300)));
    PeerLog host = Read(peers[0].Log);
    for (const Peer& p : peers) {
        const PeerLog log = Read(p.Log);
        if (p.Name == "Client3") {
            EXPECT_TRUE(Killed(p)) << p.Status;
            EXPECT_GE(Agree(host, log, "Host and " + p.Name), 120u / 3 - 2);
            continue;
        }
        EXPECT_TRUE(EndedWell(p)) << p.Name << " status " << p.Status;
        EXPECT_EQ(log.End, "ticks") << p.Name;
        if (&p != &peers[0]) {
            EXPECT_GE(Agree(host, log, "Host and " + p.Name), 300u / 3 - 1) << p.Name;
        }
    }
}

TEST_F(NetGame, TheClientsEndCleanlyWhenTheHostIsKilled) {
    Play(3, 1, 300, {{"Host", "120"}});
    ASSERT_TRUE(WaitAll(std::chrono::seconds(120)));
    EXPECT_TRUE(Killed(peers[0]));
    const PeerLog host = Read(peers[0].Log);
    for (size_t i = 1; i < peers.size(); i++) {
        const PeerLog log = Read(peers[i].Log);
        EXPECT_TRUE(EndedWell(peers[i])) << peers[i].Name << " status " << peers[i].Status;
        EXPECT_EQ(log.End, "game") << peers[i].Name << ": its game ends, as the box said";
        EXPECT_FALSE(log.Box.empty()) << peers[i].Name;
        EXPECT_GE(Agree(host, log, "Host and " + peers[i].Name), 120u / 3 - 2);
        EXPECT_LT(log.Sums.rbegin()->first, 300u);
    }
}

// A client that keeps its link alive but sends nothing from tick 90 on for longer than
// the wait limit: the host waits that long, then lets it go as one gone, and the others go
// on in lock-step; the silent one, heard again, finds its game over.
TEST_F(NetGame, ASilentClientIsLetGoAfterTheLimitAndTheOthersGoOnAlike) {
    net.ForAll = {"--wait-limit", "2000"};
    net.ForOne["Client2"] = {"--silent-at", "90", "--silent-for", "6000"};
    Play(3, 1, 300);
    ASSERT_TRUE(WaitAll(std::chrono::seconds(180)));
    const PeerLog host = Read(peers[0].Log), client = Read(peers[1].Log), silent = Read(peers[2].Log);
    for (const Peer& p : peers) EXPECT_TRUE(EndedWell(p)) << p.Name << " status " << p.Status;
    EXPECT_EQ(host.End, "ticks");
    EXPECT_EQ(client.End, "ticks");
    EXPECT_GE(Agree(host, client, "Host and Client1"), 300u / 3 - 1);
    EXPECT_EQ(silent.End, "game") << "its game ends, as the box said";
    EXPECT_FALSE(silent.Box.empty());
    EXPECT_GE(Agree(host, silent, "Host and Client2"), 90u / 3 - 1);
    // The host waited, once, for no less than the limit: by the game's clock, which counts
    // whole milliseconds, while the log counts microseconds.
    u64 longest = 0;
    for (auto t = host.Ended.begin(); std::next(t) != host.Ended.end(); ++t)
        longest = std::max(longest, std::next(t)->second - t->second);
    EXPECT_GE(longest, 2000u * 1000 - 1000);
}

// A host that keeps its links alive but sends nothing for longer than the wait limit: each
// client ends its game through the network error box, as when the host is killed.
TEST_F(NetGame, ASilentHostEndsEachClientsGameThroughTheErrorBox) {
    net.ForAll = {"--wait-limit", "2000"};
    net.ForOne["Host"] = {"--silent-at", "90", "--silent-for", "5000"};
    Play(3, 1, 300);
    ASSERT_TRUE(WaitAll(std::chrono::seconds(180)));
    const PeerLog host = Read(peers[0].Log);
    EXPECT_TRUE(EndedWell(peers[0])) << peers[0].Status;
    for (size_t i = 1; i < peers.size(); i++) {
        const PeerLog log = Read(peers[i].Log);
        EXPECT_TRUE(EndedWell(peers[i])) << peers[i].Name << " status " << peers[i].Status;
        EXPECT_EQ(log.End, "game") << peers[i].Name;
        EXPECT_FALSE(log.Box.empty()) << peers[i].Name;
        EXPECT_GE(Agree(host, log, "Host and " + peers[i].Name), 90u / 3 - 2);
        ASSERT_FALSE(log.Sums.empty());
        EXPECT_LT(log.Sums.rbegin()->first, 300u);
    }
}

// A machine that speaks ENet but not the session's protocol: whatever it sends to the host,
// before and during the game, is dropped and the game goes on.
TEST_F(NetGame, ARawPeersMalformedPackagesAreDropped) {
    Play(2, 0, 2400);
    ASSERT_EQ(enet_initialize(), 0);
    ENetHost* raw = enet_host_create(nullptr, 1, 2, 0, 0);
    ASSERT_NE(raw, nullptr);
    std::mt19937 random(7);
    u32 sent = 0;
    // Until it has sent a few hundred, as long as the host's session takes to open.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    ENetPeer* peer = nullptr;
    for (u32 round = 0; std::chrono::steady_clock::now() < until && sent < 300 && round < 20000; round++) {
        if (!peer) {
            ENetAddress address{};
            enet_address_set_host(&address, "127.0.0.1");
            address.port = port;
            // Now and then with the session's own greeting, so that it is let in and
            // heard; else with a wrong one, and refused.
            peer = enet_host_connect(raw, &address, 2, round % 4 ? 0x4F535631u : (u32)random());
        }
        ENetEvent e;
        while (peer && enet_host_service(raw, &e, 20) > 0) {
            if (e.type == ENET_EVENT_TYPE_DISCONNECT) peer = nullptr;
            if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
        }
        if (!peer || peer->state != ENET_PEER_STATE_CONNECTED) continue;
        std::vector<u8> bytes(random() % 300);
        for (u8& b : bytes) b = (u8)random();
        if (bytes.size() >= 4 && round % 3 == 0) bytes[0] = (u8)(19 + random() % 3);  // a game package's type
        enet_peer_send(peer, (u8)(random() % 2),
                       enet_packet_create(bytes.data(), bytes.size(), round % 2 ? ENET_PACKET_FLAG_RELIABLE : 0));
        sent++;
    }
    enet_host_destroy(raw);
    enet_deinitialize();
    EXPECT_GT(sent, 0u);
    ASSERT_TRUE(WaitAll(std::chrono::seconds(120)));
    const PeerLog host = Read(peers[0].Log), client = Read(peers[1].Log);
    for (const Peer& p : peers) EXPECT_TRUE(EndedWell(p)) << p.Name << " status " << p.Status;
    EXPECT_EQ(host.End, "ticks");
    EXPECT_EQ(client.End, "ticks");
    EXPECT_GE(Agree(host, client, "Host and Client1"), 2400u / 3 - 1);
}

// A network game saved by its host, then resumed: the host's save travels to the client,
// which writes the same temp.sav, and both go on alike from the saved tick.
TEST_F(NetGame, ASavedGameIsTransferredAndResumedAlike) {
    // The first game saves at tick 60 and ends at 90.
    Start("Host", {"--host", "2", "--map", "0", "--ticks", "90", "--save-at", "60"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Start("Client1", {"--ticks", "90"});
    ASSERT_TRUE(WaitAll(std::chrono::seconds(120)));
    ASSERT_TRUE(fs::exists("Host/data/save/gamem000.sav"));
    peers.clear();
    session += "b";
    Start("Host", {"--host", "2", "--map", "50", "--ticks", "150"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Start("Resumer", {"--ticks", "150"});
    ASSERT_TRUE(WaitAll(std::chrono::seconds(120)));
    const PeerLog host = Read(peers[0].Log), client = Read(peers[1].Log);
    for (const Peer& p : peers) EXPECT_TRUE(EndedWell(p)) << p.Name << " status " << p.Status;
    EXPECT_EQ(host.End, "ticks");
    EXPECT_EQ(client.End, "ticks");
    const auto read = [](const char* path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    };
    const std::vector<char> sent = read("Host/data/save/temp.sav");
    EXPECT_FALSE(sent.empty());
    EXPECT_EQ(read("Resumer/data/save/temp.sav"), sent);
    ASSERT_FALSE(host.Sums.empty());
    EXPECT_GE(host.Sums.begin()->first, 60u) << "the game goes on from the saved tick";
    EXPECT_GE(Agree(host, client, "Host and Resumer"), (150u - 66) / 3);
}

// Six machines in lock-step for a long game, every exchange compared: with a client
// killed halfway, the others go on to the end; with the host killed halfway, the clients
// end their games cleanly.
TEST_F(NetGame, SixMachinesPlayALongGameWithoutADesyncAndAClientKilledHalfway) {
    constexpr u32 TICKS = OSTVALE_LONG_GAME_TICKS;
    Play(6, 2, TICKS, {{"Client2", std::to_string(TICKS / 2)}});
    ASSERT_TRUE(WaitAll(std::chrono::seconds(580)));
    PeerLog host = Read(peers[0].Log);
    EXPECT_EQ(host.End, "ticks");
    for (size_t i = 1; i < peers.size(); i++) {
        const PeerLog log = Read(peers[i].Log);
        const bool killed = peers[i].Name == "Client2";
        EXPECT_TRUE(killed ? Killed(peers[i]) : EndedWell(peers[i])) << peers[i].Name << " " << peers[i].Status;
        EXPECT_GE(Agree(host, log, "Host and " + peers[i].Name), (killed ? TICKS / 2 : TICKS) / 3 - 2) << peers[i].Name;
    }
}

TEST_F(NetGame, SixMachinesPlayALongGameWithoutADesyncAndTheHostKilledHalfway) {
    constexpr u32 TICKS = OSTVALE_LONG_GAME_TICKS;
    Play(6, 2, TICKS, {{"Host", std::to_string(TICKS / 2)}});
    ASSERT_TRUE(WaitAll(std::chrono::seconds(580)));
    EXPECT_TRUE(Killed(peers[0]));
    PeerLog host = Read(peers[0].Log);
    for (size_t i = 1; i < peers.size(); i++) {
        const PeerLog log = Read(peers[i].Log);
        EXPECT_TRUE(EndedWell(peers[i])) << peers[i].Name << " " << peers[i].Status;
        EXPECT_EQ(log.End, "game") << peers[i].Name;
        EXPECT_GE(Agree(host, log, "Host and " + peers[i].Name), TICKS / 2 / 3 - 2) << peers[i].Name;
    }
}

}  // namespace
