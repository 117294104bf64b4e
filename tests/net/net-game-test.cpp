// Network games between processes on this computer, over ENet: the peer program (the
// game's own program, scripted) started once per machine, each in a folder of its own
// with a port of its own; the worlds' checksums of every tick compared between the logs.
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/sample-data.h"
#include "tests/support/scratch-dir.h"

namespace {

namespace fs = std::filesystem;

struct Peer {
    std::string Name;
    pid_t Pid = -1;
    fs::path Log;
    int Status = -1;
};

// A log: the checksum of each tick, and how the peer ended.
struct PeerLog {
    std::map<u32, std::string> Sums;
    std::string End;
    std::string Box;  // the network error box's text, when one came up
    int Player = -1;
    std::map<std::string, std::string> Allies;  // "alliesP": whom player P is allied with
};

PeerLog Read(const fs::path& path) {
    PeerLog log;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first, second;
        words >> first >> second;
        if (first == "end")
            log.End = second;
        else if (first == "box")
            log.Box = line.substr(4);
        else if (first == "game")
            log.Player = std::stoi(second);
        else if (first.rfind("allies", 0) == 0)
            log.Allies[first] = second;
        else if (!first.empty() && std::isdigit((unsigned char)first[0]) && !second.empty())
            log.Sums[(u32)std::stoul(first)] = second;
    }
    return log;
}

class NetGame : public testing::Test {
protected:
    ScratchDir scratch;
    std::vector<Peer> peers;
    u16 port = 0;
    std::string session;

    void SetUp() override {
        // A port range and a session name of this test's own, so tests running at the
        // same time meet only their own machines.
        port = (u16)(31000 + (getpid() % 400) * 8 * 4);
        session = "Peers" + std::to_string(getpid());
    }
    void TearDown() override {
        for (Peer& p : peers)
            if (p.Pid > 0 && p.Status == -1) {
                kill(p.Pid, SIGKILL);
                waitpid(p.Pid, &p.Status, 0);
            }
    }

    Peer& Start(const std::string& name, std::vector<std::string> extra) {
        const fs::path dir = fs::current_path() / name;
        Peer p;
        p.Name = name;
        p.Log = dir.string() + ".log";
        std::vector<std::string> args = {OSTVALE_PEER, "--data",    SampleDataRoot(), "--dir",  dir.string(),
                                         "--port",     std::to_string(port), "--session", session, "--name", name,
                                         "--log",      p.Log.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        p.Pid = fork();
        if (p.Pid == 0) {
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            std::_Exit(127);
        }
        peers.push_back(p);
        return peers.back();
    }
    // Waits for every peer to end, at most that long; false when one is still running.
    bool WaitAll(std::chrono::seconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        for (Peer& p : peers) {
            while (p.Status == -1) {
                const pid_t r = waitpid(p.Pid, &p.Status, WNOHANG);
                if (r == p.Pid) break;
                p.Status = -1;
                if (std::chrono::steady_clock::now() > until) return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        return true;
    }
    static bool EndedWell(const Peer& p) { return WIFEXITED(p.Status) && WEXITSTATUS(p.Status) == 0; }
    static bool Killed(const Peer& p) { return WIFSIGNALED(p.Status) && WTERMSIG(p.Status) == SIGKILL; }

    // Every tick two logs both hold has the same checksum; the ticks compared.
    static u32 Agree(const PeerLog& a, const PeerLog& b, const std::string& names) {
        u32 compared = 0;
        for (const auto& [tick, sum] : a.Sums) {
            auto other = b.Sums.find(tick);
            if (other == b.Sums.end()) continue;
            compared++;
            if (other->second != sum) {
                ADD_FAILURE() << names << " differ at tick " << tick;
                return compared;
            }
        }
        return compared;
    }

    // A game of that many players on the map, each client started after the host.
    void Play(u32 players, u32 map, u32 ticks, const std::map<std::string, std::string>& dieAt = {}) {
        auto with = [&](const std::string& name, std::vector<std::string> args) {
            args.push_back("--ticks");
            args.push_back(std::to_string(ticks));
            if (dieAt.count(name)) {
                args.push_back("--die-at");
                args.push_back(dieAt.at(name));
            }
            Start(name, args);
        };
        with("Host", {"--host", std::to_string(players), "--map", std::to_string(map)});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (u32 i = 1; i < players; i++) with("Client" + std::to_string(i), {});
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

// A machine that speaks ENet but not the session's protocol: whatever it sends to the host,
// before and during the game, is dropped and the game goes on.
TEST_F(NetGame, ARawPeersMalformedPackagesAreDropped) {
    Play(2, 0, 240);
    ASSERT_EQ(enet_initialize(), 0);
    ENetHost* raw = enet_host_create(nullptr, 1, 2, 0, 0);
    ASSERT_NE(raw, nullptr);
    std::mt19937 random(7);
    u32 sent = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    ENetPeer* peer = nullptr;
    for (u32 round = 0; std::chrono::steady_clock::now() < until && round < 400; round++) {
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
    EXPECT_GE(Agree(host, client, "Host and Client1"), 240u / 3 - 1);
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

}  // namespace
