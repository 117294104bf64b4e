#include "core/sys_net_exchange.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/g_message_pool.h"
#include "core/global_game_data.h"
#include "core/global_prefs.h"
#include "core/l_command_pool.h"
#include "core/main_game.h"
#include "core/text_lib.h"
#include "core/z_main_desktop_multiplayer_struct.h"
#include "framework/zephra-app.h"
#include "framework/zephra-mem.h"
#include "tests/support/display-recorder.h"
#include "tests/support/exchange-node.h"
#include "tests/support/loopback-net.h"
#include "tests/support/message-list.h"
#include "tests/support/display-recorder.h"
#include "tests/support/interface-recorder.h"
#include "tests/support/sample-data.h"
#include "tests/support/scoped-platform.h"
#include "tests/support/scratch-dir.h"
#include "tests/support/world-runner.h"

namespace {

constexpr u32 ROUND = 10;  // milliseconds of the virtual clock per round of passes

// The lobby of a game of three: Aldric hosts in slot 0, Brynja and Cedric play in 1 and 2.
void ThreeInTheLobby(u32 map = 0) {
    Z_MAIN_MULTIPLAYER_DATA = {};
    Z_MAIN_MULTIPLAYER_DATA.SetMapNumber(map);
    const char* names[3] = {"Aldric", "Brynja", "Cedric"};
    for (u8 s = 0; s < 3; s++) {
        Z_MAIN_MULTIPLAYER_SLOT& slot = Z_MAIN_MULTIPLAYER_DATA.Slot[s];
        slot.SetHuman(1);
        slot.SetNetworkId(100 + s);
        std::strcpy(slot.Name, names[s]);
    }
    Z_MAIN_MULTIPLAYER_DATA.Slot[0].SetHost(1);
}

// A package as it travels: the header, then the data.
std::vector<u8> Package(u32 type, u32 number, u8 sender, const std::vector<u8>& data, s32 length = -1) {
    SYS_NET_PACKAGE_HEADER h = {};
    h.Type = type;
    h.Number = number;
    h.Sender = sender;
    h.Length = length < 0 ? (u32)data.size() : (u32)length;
    std::vector<u8> bytes(sizeof h + data.size());
    std::memcpy(bytes.data(), &h, sizeof h);
    if (!data.empty()) std::memcpy(bytes.data() + sizeof h, data.data(), data.size());
    return bytes;
}

// The data of a command package of `count` commands of a player.
std::vector<u8> Commands(u32 count, u8 player) {
    std::vector<u8> d = {(u8)count, (u8)(count >> 8)};
    for (u32 i = 0; i < count; i++) {
        const L_COMMAND_POOL_COMMANDO c = {player, L_COMMAND_SET_ECONOMY, i % 29, 3, 7, 0};
        d.insert(d.end(), (const u8*)&c, (const u8*)&c + sizeof c);
    }
    return d;
}

std::vector<u8> Chat(const std::string& text, std::vector<u32> switches = {1, 1, 1, 1, 1, 1}) {
    std::vector<u8> d((const u8*)switches.data(), (const u8*)switches.data() + 24);
    d.insert(d.end(), text.begin(), text.end());
    d.push_back(0);
    return d;
}

Z_NET_EVENT From(u8 slot, std::vector<u8> bytes) {
    Z_NET_EVENT e;
    e.Slot = slot;
    e.Bytes = std::move(bytes);
    return e;
}

class Exchange : public testing::Test {
protected:
    void SetUp() override {
        DISPLAY_RECORDER::Reset();
        InterfaceRecord = {};
        ThreeInTheLobby();
        // The English texts: the chat's format is text 302.
        OstvalePrefs.Language = LANGUAGE_ENGLISH;
    }
    void TearDown() override { Z_MAIN_MULTIPLAYER_DATA = {}; }

    // The first `count` players of the lobby, each on a machine of its own.
    void Machines(u8 count) {
        Nodes.clear();
        ThreeInTheLobby();
        for (u8 s = count; s < 3; s++) Z_MAIN_MULTIPLAYER_DATA.Slot[s].SetHuman(0);
        for (u8 s = 0; s < count; s++) Nodes.push_back(std::make_unique<ExchangeNode>(Net, s, s == 0));
    }
    ExchangeNode& Node(u8 s) { return *Nodes[s]; }
    // Rounds of passes until every running machine has gone past the tick; `runs` says
    // which machines pass in a round, `before` acts before each pass.
    void RunTo(u32 tick, const std::function<bool(u8 node, u32 round)>& runs = nullptr,
               const std::function<void(ExchangeNode&)>& before = nullptr) {
        for (u32 round = 0; round < 20000; round++) {
            bool done = true;
            for (u8 s = 0; s < Nodes.size(); s++) {
                ExchangeNode& n = *Nodes[(s + round) % Nodes.size()];
                const u8 slot = n.Record.ThisPlayer;
                if (runs && !runs(slot, round)) continue;
                if (n.Record.Tick < tick) done = false;
                if (before) before(n);
                n.Advance();
            }
            if (done) return;
            Platform.os.Advance(ROUND);
        }
        FAIL() << "the machines did not reach tick " << tick;
    }
    // What the machine executed up to the tick.
    static std::vector<ExchangeNode::EXECUTED> Executed(const ExchangeNode& n, u32 upTo) {
        std::vector<ExchangeNode::EXECUTED> log;
        for (const ExchangeNode::EXECUTED& e : n.Log)
            if (e.Tick <= upTo) log.push_back(e);
        return log;
    }

    ScopedHeadlessOS Platform;
    LoopbackNet Net;
    std::vector<std::unique_ptr<ExchangeNode>> Nodes;
};

}  // namespace

// A client's first package, built at tick 1, and the host's first total from it.
TEST_F(Exchange, PackagesAsTheyAreBuiltAndSent) {
    Machines(2);
    Node(1).Order(L_COMMAND_SET_ECONOMY, 2, 3, 4);
    Node(1).Order(L_COMMAND_SET_ALLIANCE, 0, 1);
    ASSERT_TRUE(Node(1).Advance());
    const SYS_NET_PACKAGE_HEADER& slot0 = Node(1).Record.Package[0];
    EXPECT_EQ(+slot0.Type, 19u);
    EXPECT_EQ(+slot0.Number, 1u);
    EXPECT_EQ(+slot0.Sender, 1);
    EXPECT_EQ(+slot0.Length, 2u + 2 * 18);
    EXPECT_EQ(+Node(1).Record.PackageNumber, 2u);
    EXPECT_EQ(Node(1).Queue.LocalCount, 0);
    ASSERT_EQ(Net.Sent.size(), 1u);
    const LoopbackNet::SENT& sent = Net.Sent[0];
    EXPECT_EQ(sent.To, 0);
    EXPECT_EQ(sent.Guaranteed, 1u);
    ASSERT_EQ(sent.Bytes.size(), 56u + 38);
    // The data slot and the reserved bytes travel as 0; the data in this machine's order.
    EXPECT_EQ(std::vector<u8>(sent.Bytes.begin() + 13, sent.Bytes.begin() + 56), std::vector<u8>(43, 0));
    EXPECT_EQ(sent.Bytes[56], 2);
    EXPECT_EQ(sent.Bytes[57], 0);
    EXPECT_EQ(sent.Bytes[58], 1);                       // the player
    EXPECT_EQ(sent.Bytes[59], L_COMMAND_SET_ECONOMY);  // the code
    EXPECT_EQ(sent.Bytes[60], 2);                       // p1, low byte first

    // The host merges the client's commands before its own; its total is numbered 2.
    Node(0).Order(L_COMMAND_SET_ECONOMY, 9, 9, 9);
    ASSERT_TRUE(Node(0).Advance());
    EXPECT_EQ(+Node(0).Record.TotalReady, 1u);
    ASSERT_EQ(Net.Sent.size(), 2u);
    const std::vector<u8>& total = Net.Sent[1].Bytes;
    SYS_NET_PACKAGE_HEADER h;
    std::memcpy(&h, total.data(), 56);
    EXPECT_EQ(+h.Type, 21u);
    EXPECT_EQ(+h.Number, 2u);
    EXPECT_EQ(+h.Sender, 0);
    ASSERT_EQ(total.size(), 56u + 2 + 3 * 18);
    EXPECT_EQ(total[56], 3);
    EXPECT_EQ(total[58], 1);
    EXPECT_EQ(total[58 + 36], 0);
    // The merged package is spent.
    EXPECT_EQ(Node(0).PackageData[2], nullptr);
}

// Three machines, packages late by up to three ticks and overtaking each other, one
// client slower than the others: every machine executes the same commands at the same
// exchange ticks, each command once, at an exchange tick after it was given.
TEST_F(Exchange, ThreeMachinesExecuteTheSameCommandsAtTheSameTicks) {
    const struct {
        const char* what;
        std::function<u32(u32, u8, u8)> delay;
        u8 slow;  // the machine that passes only every third round; 255 none
    } cases[] = {
        {"without delay", nullptr, 255},
        {"0 to 3 ticks late", [](u32 n, u8 from, u8 to) { return ROUND * ((n * 7 + from * 3 + to) % 4); }, 255},
        {"every other package overtaken", [](u32 n, u8, u8) { return n % 2 ? 0 : 3 * ROUND; }, 255},
        {"a slow client", [](u32 n, u8, u8) { return ROUND * (n % 3); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Net.Delay = c.delay;
        Machines(3);
        struct ORDERED {
            u8 Machine;
            u32 Tick;
        };
        std::vector<ORDERED> ordered;
        auto give = [&](ExchangeNode& n) {
            const u32 t = n.NextTick();
            if (n.Waiting() || t > 90 || (t * 5 + n.Record.ThisPlayer) % 7 > 1) return;
            n.Order(L_COMMAND_SET_ECONOMY, t % 29, n.Record.ThisPlayer, t & 0xFF);
            ordered.push_back({n.Record.ThisPlayer, t});
        };
        RunTo(120, [&](u8 slot, u32 round) { return slot != c.slow || round % 3 == 0; }, give);
        const auto host = Executed(Node(0), 110);
        EXPECT_EQ(Executed(Node(1), 110), host);
        EXPECT_EQ(Executed(Node(2), 110), host);
        ASSERT_EQ(host.size(), ordered.size());
        for (const ORDERED& o : ordered) {
            u32 found = 0;
            for (const ExchangeNode::EXECUTED& e : host) {
                if (e.Command.Player != o.Machine || e.Command.P1 != o.Tick % 29 || e.Command.P3 != (o.Tick & 0xFF))
                    continue;
                found++;
                EXPECT_GE(+e.Tick, +o.Tick);
                EXPECT_EQ(e.Tick % 3, 0u);
            }
            EXPECT_EQ(found, 1u) << "machine " << +o.Machine << " tick " << o.Tick;
        }
        for (u8 s = 0; s < 3; s++) EXPECT_EQ(Node(s).Exchange.Dropped, 0u);
    }
}

// A chat line goes to the players chosen, through the host, and is shown with the
// sender's lobby name.
TEST_F(Exchange, ChatReachesThePlayersChosen) {
    MessageList texts;
    Machines(3);
    const u32 toCedric[6] = {0, 0, 1, 0, 0, 0};
    ASSERT_EQ(Node(1).Exchange.SendNewGameMessage("0123456789", toCedric), 1u);
    ASSERT_EQ(Net.Sent.size(), 1u);
    EXPECT_EQ(Net.Sent[0].Bytes.size(), 56u + 35);
    EXPECT_EQ(Net.Sent[0].To, 0);
    EXPECT_EQ(Net.Sent[0].Guaranteed, 0u);
    EXPECT_EQ(Node(1).PackageData[11], nullptr);
    // While the outgoing chat slot holds a package nothing is sent.
    Node(1).Record.Package[11].Type = 20;
    Node(1).PackageData[11] = (u8*)ZephraMemory::AllocMemory(8, 0);
    EXPECT_EQ(Node(1).Exchange.SendNewGameMessage("again", toCedric), 0u);
    EXPECT_EQ(Net.Sent.size(), 1u);

    for (u8 s = 0; s < 3; s++) Node(s).Advance();
    Node(2).Advance();
    char* text = nullptr;
    EXPECT_EQ(Node(0).Exchange.CheckForReceivedGameMessageAndRemove(text), 0u);
    ASSERT_EQ(Node(2).Exchange.CheckForReceivedGameMessageAndRemove(text), 1u);
    EXPECT_STREQ(text, "Brynja: 0123456789");
    ZephraMemory::FreeMemory(text);
    EXPECT_EQ(Node(2).Exchange.CheckForReceivedGameMessageAndRemove(text), 0u);

    // The host's own line to both clients.
    const u32 toAll[6] = {1, 1, 1, 1, 1, 1};
    ASSERT_EQ(Node(0).Exchange.SendNewGameMessage("To the ford!", toAll), 1u);
    for (u8 s = 1; s < 3; s++) {
        Node(s).Advance();
        ASSERT_EQ(Node(s).Exchange.CheckForReceivedGameMessageAndRemove(text), 1u);
        EXPECT_STREQ(text, "Aldric: To the ford!");
        ZephraMemory::FreeMemory(text);
    }

    // A line the host passes on whose switch for this machine's player is off is not shown.
    Net.Deliver(2, From(0, Package(20, 0, 1, Chat("not for you", {1, 1, 0, 1, 1, 1}))));
    Node(2).Advance();
    EXPECT_EQ(Node(2).Exchange.CheckForReceivedGameMessageAndRemove(text), 0u);

    // Waiting chat takes the four slots in turn.
    for (u32 i = 0; i < 6; i++) Net.Deliver(2, From(0, Package(20, 0, 1, Chat("line " + std::to_string(i)))));
    Node(2).Advance();
    for (u32 i = 0; i < 6; i++) {
        if (i == 4) Node(2).Advance();
        ASSERT_EQ(Node(2).Exchange.CheckForReceivedGameMessageAndRemove(text), 1u) << i;
        EXPECT_EQ(std::string(text), "Brynja: line " + std::to_string(i));
        ZephraMemory::FreeMemory(text);
    }
}

// The chat format is a game text: only its first two places are filled, and the shown
// text stays inside its buffer.
TEST_F(Exchange, TheChatFormatIsFilledWithinItsBuffer) {
    ScratchDir dir;
    SetMessageConstants();
    const std::string format = "%s%%n said %d: %s and %s %x" + std::string(300, '.');
    std::vector<u8> lib;
    const u16 count = (u16)(GT_NETWORK_MESSAGE_RECEIVE + 1);
    auto put16 = [&](u32 v) { lib.insert(lib.end(), {(u8)v, (u8)(v >> 8)}); };
    put16(count);
    const u32 block = (u32)format.size() + 1;
    lib.insert(lib.end(), {(u8)block, (u8)(block >> 8), 0, 0});
    for (u16 i = 0; i < count; i++) put16(i == GT_NETWORK_MESSAGE_RECEIVE ? 0 : 0xFFFF);
    lib.insert(lib.end(), format.begin(), format.end());
    lib.push_back(0);
    ScratchDir::Write("text.lib", lib);
    TEXT_LIB texts("text.lib");
    lpNAME_LIBRARY = &texts;
    Machines(2);
    const std::string line(198, 'w');
    Net.Deliver(1, From(0, Package(20, 0, 0, Chat(line))));
    Node(1).Advance();
    char* text = nullptr;
    ASSERT_EQ(Node(1).Exchange.CheckForReceivedGameMessageAndRemove(text), 1u);
    const std::string shown = text;
    ZephraMemory::FreeMemory(text);
    lpNAME_LIBRARY = nullptr;
    const std::string expected = "Aldric%%n said %d: " + line + " and %s %x";
    EXPECT_EQ(shown, (expected + std::string(300, '.')).substr(0, 24 + 198 + 1 + 176 - 1));
}

// What peers send is checked before it is taken; a bad package is dropped and counted.
// Packages ahead of their turn wait in a window of 64 per machine; the package awaited
// always has room. A machine that runs further ahead than the window is expelled, and the
// host goes on without it.
TEST_F(Exchange, TheAwaitedPackageAlwaysGetsInAndAMachineBeyondTheWindowIsExpelled) {
    Machines(2);
    auto host = [](u8 node, u32) { return node == 0; };
    for (u32 number = 2; number <= 65; number++) Net.Deliver(0, From(1, Package(19, number, 1, Commands(0, 1))));
    Net.Deliver(0, From(1, Package(19, 1, 1, Commands(1, 1))));
    RunTo(7, host);
    EXPECT_EQ(Node(0).Exchange.Dropped, 0u);
    EXPECT_TRUE(Net.Expelled.empty());
    ASSERT_EQ(Node(0).Log.size(), 1u) << "the total of package 1 ran at the first exchange";
    EXPECT_EQ(+Node(0).Log[0].Command.Player, 1);

    // Packages 2 and 3 have run; 4..65 wait, so 66 and 67 fit and 68 does not.
    RunTo(13, host);
    for (u32 number = 66; number <= 70; number++) Net.Deliver(0, From(1, Package(19, number, 1, Commands(0, 1))));
    RunTo(40, host);
    EXPECT_EQ(Net.Expelled, std::vector<u8>{1});
    EXPECT_GE(Node(0).Record.Tick, 40u) << "the host goes on alone";
}

TEST_F(Exchange, MalformedPackagesAreDropped) {
    Machines(2);
    const struct {
        const char* what;
        u8 to;
        u8 from;
        std::vector<u8> bytes;
    } cases[] = {
        {"shorter than its header", 0, 1, std::vector<u8>(10, 0)},
        {"a length word that does not match", 0, 1, Package(19, 1, 1, Commands(1, 1), 40)},
        {"101 commands from a client", 0, 1, Package(19, 1, 1, Commands(101, 1))},
        {"a count that does not match", 0, 1, [] { auto d = Commands(2, 1); d[0] = 3; return Package(19, 1, 1, d); }()},
        {"commands sent to a client", 1, 0, Package(19, 1, 0, Commands(1, 0))},
        {"a total from a client", 0, 1, Package(21, 2, 1, Commands(1, 1))},
        {"501 commands in a total", 1, 0, Package(21, 2, 0, Commands(501, 0))},
        {"a total from another client", 1, 2, Package(21, 2, 0, Commands(1, 0))},
        {"chat without its end", 0, 1, [] { auto d = Chat("hello"); d.back() = 'x'; return Package(20, 0, 1, d); }()},
        {"chat of 10 bytes", 0, 1, Package(20, 0, 1, std::vector<u8>(10, 0))},
        {"chat of 224 bytes", 0, 1, Package(20, 0, 1, Chat(std::string(199, 'a')))},
        {"chat naming sender 7", 1, 0, Package(20, 0, 7, Chat("hello"))},
        {"chat that breaks into a line of the host's", 0, 1, Package(20, 0, 1, Chat("ok|Aldric: you are out"))},
        {"chat that marks a name", 0, 1, Package(20, 0, 1, Chat("~A~l~d~r~i~c"))},
        {"chat with a control byte", 0, 1, Package(20, 0, 1, Chat("ok\rAldric: out"))},
        {"a lobby message", 0, 1, Package(5, 0, 1, {1, 2, 3})},
        {"from slot 9", 0, 9, Package(19, 1, 1, Commands(1, 1))},
        {"a package number before the first", 0, 1, Package(19, 0, 1, Commands(1, 1))},
    };
    for (const auto& c : cases) {
        ExchangeNode& n = Node(c.to);
        const u32 before = n.Exchange.Dropped;
        Net.Deliver(c.to, From(c.from, c.bytes));
        n.Advance();
        EXPECT_EQ(n.Exchange.Dropped, before + 1) << c.what;
    }
    // A package from the client in slot 1 is player 1's whatever its header says, and its
    // command for another player goes.
    Machines(1);
    Z_MAIN_MULTIPLAYER_DATA.Slot[1].SetHuman(1);
    Node(0).Record.Player[1].TakesPart = 1;
    std::vector<u8> mixed = Commands(2, 1);
    mixed[2 + 18] = 2;
    Net.Deliver(0, From(1, Package(19, 1, 2, mixed)));
    RunTo(8);
    EXPECT_EQ(Node(0).Exchange.Dropped, 1u);
    ASSERT_EQ(Node(0).Log.size(), 1u);
    EXPECT_EQ(+Node(0).Log[0].Command.Player, 1);
    EXPECT_EQ(+Node(0).Log[0].Tick, 6u);
}

// A client that leaves is no longer waited for; the others go on alike, and its player's
// records stay as they were.
TEST_F(Exchange, AClientLeavingIsNotWaitedFor) {
    Machines(3);
    auto give = [](ExchangeNode& n) {
        if (!n.Waiting() && n.NextTick() % 4 == 0) n.Order(L_COMMAND_SET_ECONOMY, n.NextTick() % 29, 0, 1);
    };
    RunTo(30, nullptr, give);
    Net.Leave(2);
    RunTo(60, [](u8 slot, u32) { return slot != 2; }, give);
    EXPECT_GE(+Node(0).Record.Tick, 60u);
    EXPECT_EQ(Executed(Node(1), 57), Executed(Node(0), 57));
    EXPECT_GT(Executed(Node(0), 57).size(), Executed(Node(0), 30).size());
    EXPECT_EQ(+Node(0).Record.Player[2].TakesPart, 1u);
}

// A seat whose machine left while the game was starting (one the host let go unanswered)
// is not waited for from the first exchange on: the host goes on with the others at once.
TEST_F(Exchange, ASeatGoneBeforeTheStartIsNotWaitedFor) {
    Nodes.clear();
    ThreeInTheLobby();
    Nodes.push_back(std::make_unique<ExchangeNode>(Net, 1, false));
    Nodes.push_back(std::make_unique<ExchangeNode>(Net, 2, false));
    Net.Leave(2);
    Nodes.insert(Nodes.begin(), std::make_unique<ExchangeNode>(Net, 0, true));
    const u32 start = Platform.os.Now;
    RunTo(30, [](u8 slot, u32) { return slot != 2; });
    EXPECT_LT(Platform.os.Now - start, SYS_NET_TIMES.Notice);
    EXPECT_EQ(Executed(Node(1), 27), Executed(Node(0), 27));
}

// A host that has finished stops exchanging and leaves; its clients' games end.
TEST_F(Exchange, AFinishedHostEndsItsClientsGames) {
    Machines(3);
    RunTo(20);
    Node(0).Quit = 1;
    RunTo(30);
    EXPECT_EQ(Node(0).Finished, 1u);
    EXPECT_EQ(+Node(0).Record.NextExchangeTick, 0u);
    EXPECT_TRUE(Node(1).Exchange.Over());
    EXPECT_TRUE(Node(2).Exchange.Over());
    EXPECT_FALSE(Node(0).Exchange.Over());
}

namespace {

// A network game built by the game's start on this machine, with the other machines of
// the lobby as exchange nodes taking their turns while it waits.
class NetworkGame : public testing::Test {
protected:
    void SetUp() override {
        DISPLAY_RECORDER::Reset();
        InterfaceRecord = {};
        ThreeInTheLobby(2);
        World.Os.OnPause = [this](u32) { Others(); };
    }
    void TearDown() override {
        GLOBAL_GAME_DATA.RemoveAllData();
        World.Os.OnPause = nullptr;
        Nodes.clear();
        Z_MAIN_MULTIPLAYER_DATA = {};
    }
    void Others() {
        for (auto& n : Nodes) n->Advance();
    }
    // Frames of the game, one tick each, the other machines passing once per frame;
    // false when the game ended. `check` runs after every frame.
    bool Frames(u32 tick, const std::function<void()>& check = nullptr) {
        while (GLOBAL_GAME_DATA.Tick < tick) {
            World.Os.Advance(OSTVALE_LOGIC_SYNC);
            Others();
            if (GLOBAL_GAME_DATA.WorkOnGame() != 0) return false;
            if (check) check();
        }
        return true;
    }

    WorldRunner World{SampleDataRoot()};
    LoopbackNet Net;
    ScopedSessionServices Session{&Net};
    std::vector<std::unique_ptr<ExchangeNode>> Nodes;
};

}  // namespace

// This machine hosts: the commands of both clients and its own run in its world at the
// exchange tick the clients run them; their chat is shown with its sound.
TEST_F(NetworkGame, TheHostsWorldRunsTheCommandsAtTheClientsTicks) {
    ASSERT_TRUE(World.BuildGame(GAME_MODE_NETWORK, (uintptr_t)Net.Join(0, true)));
    for (u8 s = 1; s < 3; s++) Nodes.push_back(std::make_unique<ExchangeNode>(Net, s, false));
    GLOBAL_PLAYER_DATA_STRUCT* players = GLOBAL_GAME_DATA.Player;
    ASSERT_EQ(+players[1].TakesPart, 1u);
    ASSERT_EQ(+players[2].TakesPart, 1u);
    ExchangeNode& brynja = *Nodes[0];
    ASSERT_TRUE(Frames(10));
    brynja.Order(L_COMMAND_SET_ECONOMY, 3, 5, 9);
    ASSERT_EQ(lpCOMMANDPOOL->AddNewCommand(0, L_COMMAND_SET_ECONOMY, 4, 6, 8, 0), 1u);
    const u32 toHost[6] = {1, 0, 0, 0, 0, 0};
    ASSERT_EQ(brynja.Exchange.SendNewGameMessage("Well met", toHost), 1u);
    const u32 sounds = DisplayRecord.SoundsPlayed;
    ASSERT_TRUE(Frames(40, [&] {
        const u32 tick = GLOBAL_GAME_DATA.Tick;
        u32 ran = 0;
        for (const ExchangeNode::EXECUTED& e : brynja.Log) ran = e.Tick <= tick ? e.Tick : ran;
        if (!ran) {
            ASSERT_EQ(+players[1].WareDistribution[3][5], 5) << tick;
        }
    }));
    ASSERT_EQ(brynja.Log.size(), 2u);
    EXPECT_EQ(Nodes[1]->Log, brynja.Log);
    EXPECT_EQ(+players[1].WareDistribution[3][5], 9);
    EXPECT_EQ(+players[0].WareDistribution[4][6], 8);
    bool shown = false;
    for (u16 i = 0; i < lpMESSAGEPOOL->Capacity; i++) {
        const char* t = lpMESSAGEPOOL->GetText(i);
        if (t && std::string(t) == "Brynja: Well met")
            shown = lpMESSAGEPOOL->GetPtr(i)->Kind == G_MESSAGE_CHAT_RECEIVED;
    }
    EXPECT_TRUE(shown);
    EXPECT_GT(DisplayRecord.SoundsPlayed, sounds);
    EXPECT_EQ(GLOBAL_NET_EXCHANGE.Dropped, 0u);
}

// A client whose host says nothing waits at the exchange tick while its frames go on, sets
// the time-out flag after the notice time, and a closed window ends the program's frames as
// in any game.
TEST_F(NetworkGame, AClientWaitingForItsHostGoesOnFramingUntilTheWindowCloses) {
    ASSERT_TRUE(World.BuildGame(GAME_MODE_NETWORK, (uintptr_t)Net.Join(1, false)));
    const u32 start = World.Os.Now;
    World.Os.PushClose(start + 7000);
    u32 frames = 0;
    // As the program's loop runs them.
    while (ZephraApp::AppContinue && frames < 1000) {
        while (ZephraOS::OSUpdate()) {
        }
        World.Os.Advance(OSTVALE_LOGIC_SYNC);
        ASSERT_EQ(GLOBAL_GAME_DATA.WorkOnGame(), 0u);
        frames++;
    }
    EXPECT_EQ(ZephraApp::AppContinue, 0);
    EXPECT_GE(World.Os.Now, start + 7000);
    EXPECT_EQ(GLOBAL_GAME_DATA.Tick + 1, +GLOBAL_GAME_DATA.NextExchangeTick) << "the exchange tick waits";
    EXPECT_EQ(+GLOBAL_GAME_DATA.TimeOut, 1u);
    EXPECT_EQ(GLOBAL_NET_EXCHANGE.WaitedFor(), 1u << Z_MAIN_MULTIPLAYER_DATA.GetHostSlot());
}

// A client whose host leaves ends its game at once.
TEST_F(NetworkGame, AClientWhoseHostLeavesEndsItsGame) {
    Nodes.push_back(std::make_unique<ExchangeNode>(Net, 0, true));
    ASSERT_TRUE(World.BuildGame(GAME_MODE_NETWORK, (uintptr_t)Net.Join(1, false)));
    Nodes.push_back(std::make_unique<ExchangeNode>(Net, 2, false));
    ASSERT_TRUE(Frames(20));
    Nodes[0]->Quit = 1;
    EXPECT_FALSE(Frames(40));
    EXPECT_LT(+GLOBAL_GAME_DATA.Tick, 40u);
    EXPECT_EQ(lpMAP, nullptr);
    EXPECT_EQ(Nodes[0]->Finished, 1u);
}
