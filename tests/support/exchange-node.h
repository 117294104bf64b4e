// A machine of a network game reduced to its exchange: a state record, package buffers
// and a command queue of its own over the loopback session, whose exchange ticks write
// down the commands they would execute. Its ticks are stepped by the test, one pass of
// the exchange at a time, so that several machines take turns in one program.
#pragma once
#include <cstring>
#include <vector>

#include "core/global_game_data.h"
#include "core/l_command_pool.h"
#include "core/sys_net_exchange.h"
#include "core/z_main_desktop_multiplayer_struct.h"
#include "framework/zephra-mem.h"
#include "tests/support/loopback-net.h"

class ExchangeNode {
public:
    struct EXECUTED {
        u32 Tick;
        L_COMMAND_POOL_COMMANDO Command;
        bool operator==(const EXECUTED& o) const {
            return Tick == o.Tick && std::memcmp(&Command, &o.Command, sizeof Command) == 0;
        }
    };

    // The machine in a lobby slot, as the game's start sets it up, its first exchange six
    // ticks after `tick`; the players taking part are the lobby's human ones.
    ExchangeNode(LoopbackNet& net, u8 slot, bool host, u32 tick = 0) : Net(net) {
        Record.Tick = tick;
        Record.ThisPlayer = slot;
        Record.PlayerAmount = Z_MAIN_MULTIPLAYER_SLOTS;
        Record.GameType = 2;
        for (u8 p = 0; p < Z_MAIN_MULTIPLAYER_SLOTS; p++)
            Record.Player[p].TakesPart = Z_MAIN_MULTIPLAYER_DATA.Slot[p].Human();
        Record.NextExchangeTick = tick + 6;
        Record.PackageNumber = 1;
        Record.SendNext = !host;
        Record.ExchangeRole = host ? 0 : 2;
        Exchange.Queue = &Queue;
        Exchange.Transport = &net;
        Exchange.Session = net.Join(slot, host);
        Exchange.Execute = [this] {
            for (u32 i = 0; i < Queue.Count; i++) Log.push_back({Record.Tick, Queue.Command[i]});
            Queue.Count = 0;
        };
        Exchange.Start();
    }
    ~ExchangeNode() {
        Net.DeleteSession(Exchange.Session);
        for (u8*& data : PackageData) {
            ZephraMemory::FreeMemory(data);
            data = nullptr;
        }
    }
    ExchangeNode(const ExchangeNode&) = delete;
    ExchangeNode& operator=(const ExchangeNode&) = delete;

    // A command of this machine's player for its next package.
    void Order(u8 code, u32 p1, u32 p2 = 0, u32 p3 = 0, u32 p4 = 0, u8 player = 255) {
        Queue.Local[Queue.LocalCount++] = {player == 255 ? Record.ThisPlayer : player, code, p1, p2, p3, p4};
    }
    // The tick the next pass works on.
    u32 NextTick() const { return InTick ? Record.Tick : Record.Tick + 1; }
    bool Waiting() const { return InTick; }
    // One pass of the exchange; the next tick begins when the last went through. True
    // when this pass let a tick go on.
    bool Advance() {
        if (!InTick) {
            Record.Tick++;
            Exchange.Begin();
            InTick = true;
        }
        if (!Exchange.Step()) return false;
        InTick = false;
        return true;
    }

    GLOBAL_GAME_DATA_STRUCT Record = {};
    u8* PackageData[GLOBAL_PACKAGE_SLOTS] = {};
    L_COMMAND_POOL Queue;
    u32 Quit = 0;
    u32 Finished = 0;
    SYS_NET_EXCHANGE Exchange{Record, PackageData, Quit, Finished};
    std::vector<EXECUTED> Log;

private:
    LoopbackNet& Net;
    bool InTick = false;
};
