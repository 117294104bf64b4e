// The machines of a network game as processes on this computer: the peer program
// (tests/peer) started once per machine, each in a folder of its own under the current one,
// all on one port range and session name of their own; their logs read back. Every wait
// is bounded in time.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/zephra-types.h"


struct NetPeer {
    std::string Name;
    pid_t Pid = -1;
    std::filesystem::path Log;  // and beside it NAME.err, its standard error
    int Status = -1;
};

// A log: the checksum of each tick, and how the peer ended.
struct PeerLog {
    std::map<u32, std::string> Sums;  // at each exchange tick
    std::map<u32, u64> Began, Ended;  // when the frame of that tick began and ended, in µs
    std::string End;
    std::string Box;  // the network error box's text, when one came up
    int Player = -1;
    double GameAt = 0, EndAt = 0;  // seconds from the peer's start to its game, and to its end
    std::map<std::string, std::string> Allies;  // "alliesP": whom player P is allied with
    std::vector<std::string> Chat;  // the lobby's chat each time it changed
    std::vector<std::string> Messages;  // the game's messages as they came
};

inline PeerLog ReadPeerLog(const std::filesystem::path& path) {
    PeerLog log;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first, second;
        words >> first >> second;
        // "game P after S s", "end HOW after S s".
        auto after = [&words]() {
            std::string word;
            double seconds = 0;
            return words >> word >> seconds && word == "after" ? seconds : 0.0;
        };
        if (first == "end") {
            log.End = second;
            log.EndAt = after();
        } else if (first == "box")
            log.Box = line.substr(4);
        else if (first == "chat")
            log.Chat.push_back(line.size() > 5 ? line.substr(5) : "");
        else if (first == "message")
            log.Messages.push_back(line.size() > 8 ? line.substr(8) : "");
        else if (first == "game") {
            log.Player = std::stoi(second);
            log.GameAt = after();
        }
        else if (first.rfind("allies", 0) == 0)
            log.Allies[first] = second;
        else if (!first.empty() && std::isdigit((unsigned char)first[0]) && !second.empty()) {
            const u32 tick = (u32)std::stoul(first);
            log.Sums[tick] = second;
            u64 began = 0, ended = 0;
            if (words >> began >> ended) {
                log.Began[tick] = began;
                log.Ended[tick] = ended;
            }
        }
    }
    return log;
}

class NetPeers {
public:
    std::vector<NetPeer> Peers;
    u16 Port = 0;
    std::string Session;
    std::string Program, Data;

    NetPeers(std::string program, std::string data) : Program(std::move(program)), Data(std::move(data)) {
        // A port range and a session name of this process's own, so games played at the
        // same time meet only their own machines.
        Port = (u16)(31000 + (getpid() % 400) * 8 * 4);
        Session = "Peers" + std::to_string(getpid());
    }
    ~NetPeers() { KillAll(); }
    NetPeers(const NetPeers&) = delete;
    NetPeers& operator=(const NetPeers&) = delete;

    void KillAll() {
        for (NetPeer& p : Peers)
            if (p.Pid > 0 && p.Status == -1) {
                kill(p.Pid, SIGKILL);
                waitpid(p.Pid, &p.Status, 0);
            }
    }
    NetPeer& Start(const std::string& name, std::vector<std::string> extra) {
        const std::filesystem::path dir = std::filesystem::current_path() / name;
        NetPeer p;
        p.Name = name;
        p.Log = dir.string() + ".log";
        std::vector<std::string> args = {Program, "--data",  Data,    "--dir",  dir.string(), "--port",
                                         std::to_string(Port), "--session", Session, "--name", name,
                                         "--log",   p.Log.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        p.Pid = fork();
        if (p.Pid == 0) {
            // What the peer says of itself (why it failed, whom its session sent away) is kept.
            if (!std::freopen((dir.string() + ".err").c_str(), "w", stderr)) std::_Exit(126);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            std::_Exit(127);
        }
        Peers.push_back(p);
        return Peers.back();
    }
    // Waits for every peer to end, at most that long; false when one is still running.
    bool WaitAll(std::chrono::seconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        for (NetPeer& p : Peers) {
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
    static bool EndedWell(const NetPeer& p) { return WIFEXITED(p.Status) && WEXITSTATUS(p.Status) == 0; }
    static bool Killed(const NetPeer& p) { return WIFSIGNALED(p.Status) && WTERMSIG(p.Status) == SIGKILL; }

    // Arguments every peer of Play gets, and those of the peers named.
    std::vector<std::string> ForAll;
    std::map<std::string, std::vector<std::string>> ForOne;

    // A game of that many players on the map, each client started after the host; the
    // peers named die at the tick given.
    void Play(u32 players, u32 map, u32 ticks, const std::map<std::string, std::string>& dieAt = {}) {
        auto with = [&](const std::string& name, std::vector<std::string> args) {
            args.push_back("--ticks");
            args.push_back(std::to_string(ticks));
            if (dieAt.count(name)) {
                args.push_back("--die-at");
                args.push_back(dieAt.at(name));
            }
            args.insert(args.end(), ForAll.begin(), ForAll.end());
            if (ForOne.count(name)) args.insert(args.end(), ForOne.at(name).begin(), ForOne.at(name).end());
            Start(name, args);
        };
        with("Host", {"--host", std::to_string(players), "--map", std::to_string(map)});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (u32 i = 1; i < players; i++) with("Client" + std::to_string(i), {});
    }
    // The first tick at which two logs differ, 0 when they agree wherever both hold one;
    // counts the ticks compared.
    static u32 FirstDifference(const PeerLog& a, const PeerLog& b, u32& compared) {
        compared = 0;
        for (const auto& [tick, sum] : a.Sums) {
            auto other = b.Sums.find(tick);
            if (other == b.Sums.end()) continue;
            compared++;
            if (other->second != sum) return tick;
        }
        return 0;
    }
};
