// Network games between processes on this computer, over ENet: the peer program (the
// game's own program, scripted) started once per machine, each in a folder of its own
// with a port of its own; the worlds' checksums of every tick compared between the logs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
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
        else if (first == "game")
            log.Player = std::stoi(second);
        else if (first.rfind("allies", 0) == 0)
            log.Allies[first] = second;
        else if (!first.empty() && !second.empty())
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

}  // namespace
