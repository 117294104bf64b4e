#include "framework/zephra-net.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "framework/zephra-os.h"
#include "tests/support/loopback-link.h"
#include "tests/support/scoped-platform.h"

namespace {

constexpr const char* VERSION = "1.0";

// Sessions over the in-process network, on the headless clock, with the default game port.
class NetSession : public testing::Test {
protected:
    ScopedHeadlessOS os;
    LoopbackNetwork net;
    NetGeneric* savedPlatform = nullptr;
    ZEPNET_SETTINGS savedSettings;

    // Serviced whenever a machine waits, as machines of their own would be meanwhile.
    std::vector<ZepNetSession*> others;

    void SetUp() override {
        savedPlatform = ZephraNet::Platform;
        savedSettings = ZephraNet::Settings;
        ZephraNet::Platform = &net;
        ZephraNet::Settings = ZEPNET_SETTINGS();
        os.os.OnPause = [this](u32) {
            for (ZepNetSession* s : others) s->Update();
        };
    }
    void TearDown() override {
        ZephraNet::Platform = savedPlatform;
        ZephraNet::Settings = savedSettings;
    }

    static std::vector<ZepNetSessionInfo> Search(ZepNetSession& s, u8 kind = ZEPNET_THIS_COMPUTER) {
        std::vector<ZepNetSessionInfo> found;
        EXPECT_EQ(s.Search(kind, NetAddress{}, found), 1u);
        return found;
    }
    // A client of the first session found on this computer.
    static bool Enter(ZepNetSession& client, const char* name, const char* version = VERSION) {
        std::vector<ZepNetSessionInfo> found = Search(client);
        return !found.empty() && client.Join(found[0], version) && client.AddPlayer(name);
    }
    static void Pump(std::initializer_list<ZepNetSession*> sessions) {
        for (int round = 0; round < 4; round++)
            for (ZepNetSession* s : sessions) s->Update();
    }
    static std::vector<ZepNetEvent> Events(ZepNetSession& s) {
        std::vector<ZepNetEvent> out;
        ZepNetEvent e;
        while (s.Receive(e)) out.push_back(e);
        return out;
    }
    static std::vector<u8> Bytes(const char* text) { return std::vector<u8>(text, text + std::strlen(text) + 1); }
};

TEST_F(NetSession, PlayersMeetInAStarWithIdsFromTheHostAndOneRosterEverywhere) {
    ZepNetSession host, anna, bert;
    others = {&host};
    ASSERT_EQ(host.Create("Hall(V1.0)", "Host", 6, VERSION), 1u);
    EXPECT_EQ(host.OwnId(), ZEPNET_HOST_ID);
    std::vector<ZepNetSessionInfo> found = Search(anna);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_STREQ(found[0].Name, "Hall(V1.0)");
    EXPECT_EQ(found[0].Address, (NetAddress{NET_THIS_COMPUTER, ZephraNet::Settings.GamePort}));
    EXPECT_EQ(found[0].Players, 1);
    EXPECT_EQ(found[0].MaxPlayers, 6);
    ASSERT_TRUE(anna.Join(found[0], VERSION));
    ASSERT_TRUE(anna.AddPlayer("Anna"));
    ASSERT_TRUE(Enter(bert, "Bert"));
    Pump({&host, &anna, &bert});
    EXPECT_EQ(anna.OwnId(), 2u);
    EXPECT_EQ(bert.OwnId(), 3u);
    EXPECT_FALSE(anna.IsHost());
    for (ZepNetSession* s : {&host, &anna, &bert}) {
        ASSERT_EQ(s->Players().size(), 3u);
        EXPECT_STREQ(s->PlayerName(1), "Host");
        EXPECT_STREQ(s->PlayerName(2), "Anna");
        EXPECT_STREQ(s->PlayerName(3), "Bert");
    }
    // The host heard both come, Anna heard Bert come.
    std::vector<ZepNetEvent> heard = Events(host);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].Kind, ZEPNET_JOINED);
    EXPECT_EQ(heard[1].Player, 3u);
    heard = Events(anna);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].Kind, ZEPNET_JOINED);
    EXPECT_EQ(heard[0].Player, 3u);
    EXPECT_TRUE(Events(bert).empty());

    // Anna's line to all reaches the host and Bert once each, in order, named by her connection.
    for (const char* line : {"one", "two"}) {
        std::vector<u8> b = Bytes(line);
        EXPECT_EQ(anna.Send(ZEPNET_ALL, b.data(), (u32)b.size(), true), 1u);
    }
    std::vector<u8> toBert = Bytes("for Bert"), toHost = Bytes("for the host");
    anna.Send(3, toBert.data(), (u32)toBert.size(), true);
    anna.Send(ZEPNET_HOST_ID, toHost.data(), (u32)toHost.size(), false);
    Pump({&host, &anna, &bert});
    auto texts = [](const std::vector<ZepNetEvent>& events) {
        std::vector<std::string> out;
        for (const ZepNetEvent& e : events) {
            EXPECT_EQ(e.Kind, ZEPNET_PACKAGE);
            EXPECT_EQ(e.Player, 2u);
            out.push_back((const char*)e.Bytes.data());
        }
        return out;
    };
    EXPECT_EQ(texts(Events(host)), (std::vector<std::string>{"one", "two", "for the host"}));
    EXPECT_EQ(texts(Events(bert)), (std::vector<std::string>{"one", "two", "for Bert"}));
    EXPECT_TRUE(Events(anna).empty());
}

TEST_F(NetSession, AJoinIsRefusedForAnotherVersionAFullOrAClosedSessionAndSaysWhy) {
    struct Case {
        const char* Name;
        u32 MaxPlayers;
        bool Close;
        const char* Version;
        ZEPNET_ERROR Error;
    } cases[] = {{"version", 6, false, "0.9", ZEPNET_ERR_VERSION},
                 {"full", 2, false, VERSION, ZEPNET_ERR_FULL},
                 {"closed", 6, true, VERSION, ZEPNET_ERR_CLOSED}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ZepNetSession host, first, late;
        others = {&host};
        ASSERT_TRUE(host.Create("S", "Host", c.MaxPlayers, VERSION));
        ASSERT_TRUE(Enter(first, "First"));
        std::vector<ZepNetSessionInfo> found = Search(late);
        // A full or closed session is not offered; it is refused when asked all the same.
        EXPECT_EQ(found.size(), c.MaxPlayers == 2 ? 0u : 1u);
        if (c.Close) host.CloseJoining();
        ZepNetSessionInfo where;
        where.Address = {NET_THIS_COMPUTER, ZephraNet::Settings.GamePort};
        EXPECT_EQ(late.Join(where, c.Version), 0u);
        EXPECT_EQ(late.Error(), c.Error);
        EXPECT_FALSE(late.InSession());
        Pump({&host, &first});
        EXPECT_EQ(host.Players().size(), 2u);
        others.clear();
    }
}

// A name is taken trimmed, plain and unlike every other player's in any case of Latin-1;
// a machine that asks for another is refused and hears why.
TEST_F(NetSession, ANameIsPlainAndNoOtherPlayersAndARefusalSaysWhy) {
    ZepNetSession host;
    others = {&host};
    EXPECT_EQ(host.Create("S", "  ", 6, VERSION), 0u);
    EXPECT_EQ(host.Error(), ZEPNET_ERR_NAME);
    ASSERT_TRUE(host.Create("S", "J\xF6rg", 6, VERSION));
    ZepNetSession anna;
    ASSERT_TRUE(Enter(anna, "  Anna "));
    Pump({&host, &anna});
    EXPECT_STREQ(host.PlayerName(anna.OwnId()), "Anna");
    const struct {
        const char* Name;
        ZEPNET_ERROR Error;
    } cases[] = {
        {"anna", ZEPNET_ERR_NAME_TAKEN},     {"J\xD6RG", ZEPNET_ERR_NAME_TAKEN}, {" ANNA", ZEPNET_ERR_NAME_TAKEN},
        {"", ZEPNET_ERR_NAME},               {"An|na", ZEPNET_ERR_NAME},        {"~A~n~n~a", ZEPNET_ERR_NAME},
        {"Anna\n", ZEPNET_ERR_NAME},         {"Anna\x7F", ZEPNET_ERR_NAME},     {"Anna\x9B", ZEPNET_ERR_NAME},
        {"Anna\xA0", ZEPNET_ERR_NAME},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Name));
        // A second apart: the host answers searches from one address only a few times a second.
        os.os.Advance(1000);
        ZepNetSession late;
        EXPECT_FALSE(Enter(late, c.Name));
        EXPECT_EQ(late.Error(), c.Error);
        EXPECT_FALSE(late.InSession());
    }
    Pump({&host, &anna});
    EXPECT_EQ(host.Players().size(), 2u);
    os.os.Advance(1000);
    ZepNetSession annaB;
    EXPECT_TRUE(Enter(annaB, "Anna B."));
    others.clear();
}

TEST_F(NetSession, LeavingAndFallingSilentAreHeardAndTheHostsLastPackagesArriveBeforeItGoes) {
    ZepNetSession host, anna, bert, carl;
    others = {&host};
    ASSERT_TRUE(host.Create("S", "Host", 6, VERSION));
    ASSERT_TRUE(Enter(anna, "Anna"));
    const u16 bertsPort = net.NextOutPort;
    ASSERT_TRUE(Enter(bert, "Bert"));
    ASSERT_TRUE(Enter(carl, "Carl"));
    Pump({&host, &anna, &bert, &carl});
    for (ZepNetSession* s : {&host, &anna, &bert, &carl}) Events(*s);

    anna.Close();
    net.Silence(bertsPort);
    Pump({&host, &carl});
    std::vector<ZepNetEvent> heard = Events(host);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].Kind, ZEPNET_LEFT);
    EXPECT_EQ(heard[0].Player, 2u);
    EXPECT_EQ(heard[1].Kind, ZEPNET_TIMED_OUT);
    EXPECT_EQ(heard[1].Player, 3u);
    heard = Events(carl);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].Kind, ZEPNET_LEFT);
    EXPECT_EQ(heard[1].Kind, ZEPNET_TIMED_OUT);
    // Who went is named, here as on the host.
    EXPECT_STREQ((const char*)heard[0].Bytes.data(), "Anna");
    EXPECT_STREQ((const char*)heard[1].Bytes.data(), "Bert");
    EXPECT_EQ(carl.Players().size(), 2u);
    EXPECT_FALSE(carl.HasPlayer(2));

    std::vector<u8> last = Bytes("the host leaves");
    host.Send(ZEPNET_ALL, last.data(), (u32)last.size(), true);
    others.clear();
    host.Close();
    Pump({&carl});
    heard = Events(carl);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].Kind, ZEPNET_PACKAGE);
    EXPECT_EQ(heard[1].Kind, ZEPNET_HOST_LOST);
    EXPECT_EQ(heard[1].Player, carl.OwnId());
    EXPECT_FALSE(carl.InSession());
    EXPECT_EQ(carl.Send(ZEPNET_ALL, last.data(), (u32)last.size(), true), 0u);
}

TEST_F(NetSession, HostsTakeTheNextOfEightPortsAndASearchFindsEachOnce) {
    std::vector<std::unique_ptr<ZepNetSession>> hosts;
    for (u32 i = 0; i < ZEPNET_PORTS; i++) {
        hosts.push_back(std::make_unique<ZepNetSession>());
        ASSERT_EQ(hosts.back()->Create(("S" + std::to_string(i)).c_str(), "Host", 6, VERSION), 1u);
    }
    for (auto& h : hosts) others.push_back(h.get());
    ZepNetSession ninth;
    EXPECT_EQ(ninth.Create("S8", "Host", 6, VERSION), 0u);
    EXPECT_EQ(ninth.Error(), ZEPNET_ERR_PORTS_TAKEN);
    ZepNetSession client;
    std::vector<ZepNetSessionInfo> found = Search(client, ZEPNET_LOCAL_NETWORK);
    ASSERT_EQ(found.size(), ZEPNET_PORTS);
    for (u32 i = 0; i < ZEPNET_PORTS; i++) EXPECT_EQ(found[i].Address.Port, ZephraNet::Settings.GamePort + i);
    // One address and port asks one host; a search waits no longer than its wait.
    const u32 before = ZephraOS::Time();
    found.clear();
    ASSERT_EQ(client.Search(ZEPNET_ADDRESS, NetAddress{NET_THIS_COMPUTER, (u16)(ZephraNet::Settings.GamePort + 3)}, found), 1u);
    EXPECT_LE(ZephraOS::Time() - before, ZephraNet::Settings.SearchWait + 5);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_STREQ(found[0].Name, "S3");
}

TEST_F(NetSession, WhatAPeerSendsOutsideTheProtocolIsDroppedAndItsClaimsAreNotTaken) {
    ZepNetSession host, anna;
    others = {&host};
    ASSERT_TRUE(host.Create("S", "Host", 6, VERSION));
    ASSERT_TRUE(Enter(anna, "Anna"));
    Pump({&host, &anna});
    Events(host);
    others.clear();
    // A raw machine that connects with another protocol is turned away; one that connects
    // rightly sends frames it has no right to, and some of every length.
    std::unique_ptr<NetLink> raw(net.NewLink());
    ASSERT_TRUE(raw->Open());
    const NetAddress where{NET_THIS_COMPUTER, ZephraNet::Settings.GamePort};
    const u32 wrong = raw->Connect(where, 12345);
    Pump({&host});
    NetLinkEvent e;
    bool refused = false;
    while (raw->Service(e, 0)) refused = refused || (e.Kind == NET_LINK_DISCONNECTED && e.Peer == wrong);
    EXPECT_TRUE(refused);
    EXPECT_EQ(host.Players().size(), 2u);

    // Anna's frames with a forged sender are named by her connection.
    std::vector<std::vector<u8>> frames = {
        {},
        {7},
        {7, 1, 9, 9, 9, 9},
        {5, 1, 2, 0, 0, 0},               // a roster from a client
        {4, 9, 0, 0, 0},                  // an id from a client
        {3, 'x'},                         // a short join
        {7, 1, 1, 0, 0, 0, 0, 0, 0, 0, 'h', 'i', 0},  // to all, claiming to be the host
    };
    u32 sent = 0;
    net.OnPacket = [&](LoopbackNetwork::PACKET& p) {
        if (p.ToPort == ZephraNet::Settings.GamePort && sent < frames.size()) *p.Bytes = frames[sent++];
    };
    for (size_t i = 0; i < frames.size(); i++) {
        u8 any = 0;
        anna.Send(ZEPNET_HOST_ID, &any, 1, true);
    }
    net.OnPacket = nullptr;
    Pump({&host});
    std::vector<ZepNetEvent> heard = Events(host);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].Player, anna.OwnId());
    EXPECT_STREQ((const char*)heard[0].Bytes.data(), "hi");
    EXPECT_EQ(host.Players().size(), 2u);
    EXPECT_STREQ(host.PlayerName(2), "Anna");
}

// Connections that do not say who they are, or do not add their player, in time are closed
// and free their place; only players hold places, and the session once closed takes nobody.
TEST_F(NetSession, SilentConnectionsAreClosedInTimeAndOnlyPlayersHoldPlaces) {
    ZepNetSession host;
    others = {&host};
    ZephraNet::Settings.JoinWait = 4 * ZephraNet::Settings.HelloWait;
    ASSERT_TRUE(host.Create("S", "Host", 3, VERSION));
    const NetAddress where{NET_THIS_COMPUTER, ZephraNet::Settings.GamePort};
    // The host takes one connection more than it has places: here all of them are silent.
    std::vector<std::unique_ptr<NetLink>> silent;
    for (int i = 0; i < 2; i++) {
        silent.emplace_back(net.NewLink());
        ASSERT_TRUE(silent.back()->Open());
        silent.back()->Connect(where, 0x4F535631);
    }
    ZepNetSession welcomed, waiting;
    std::vector<ZepNetSessionInfo> found = Search(welcomed);
    ASSERT_EQ(found.size(), 1u);
    ASSERT_TRUE(welcomed.Join(found[0], VERSION));
    ASSERT_TRUE(waiting.Join(found[0], VERSION));
    ZepNetSession player;
    EXPECT_FALSE(Enter(player, "Late"));
    EXPECT_EQ(host.Players().size(), 1u);

    os.os.Advance(ZephraNet::Settings.HelloWait);
    Pump({&host});
    // The silent two are gone; the welcomed ones have a little longer, but hold no place.
    NetLinkEvent e;
    for (auto& link : silent) {
        bool closed = false;
        while (link->Service(e, 0)) closed = closed || e.Kind == NET_LINK_DISCONNECTED;
        EXPECT_TRUE(closed);
    }
    ASSERT_TRUE(Enter(player, "Anna"));
    ZepNetSession bert;
    ASSERT_TRUE(Enter(bert, "Bert"));
    EXPECT_EQ(welcomed.AddPlayer("Carl"), 0u);
    EXPECT_EQ(welcomed.Error(), ZEPNET_ERR_FULL);

    // Welcomed before the session closed, a machine that joins after is refused as a late one is.
    others = {&host};
    bert.Close();
    Pump({&host});
    host.CloseJoining();
    EXPECT_EQ(waiting.AddPlayer("Dora"), 0u);
    EXPECT_EQ(waiting.Error(), ZEPNET_ERR_CLOSED);
    Pump({&host, &player});
    EXPECT_EQ(host.Players().size(), 2u);
    EXPECT_TRUE(player.InSession());

    // One that never adds its player is closed once its time is over.
    ZepNetSession idle;
    host.Close();
    ASSERT_TRUE(host.Create("S", "Host", 3, VERSION));
    found = Search(idle);
    ASSERT_EQ(found.size(), 1u);
    ASSERT_TRUE(idle.Join(found[0], VERSION));
    os.os.Advance(ZephraNet::Settings.JoinWait);
    Pump({&host, &idle});
    EXPECT_EQ(idle.AddPlayer("Emil"), 0u);
    EXPECT_EQ(idle.Error(), ZEPNET_ERR_TIMED_OUT);
    others.clear();
}

// What waits for a machine to take it is bounded by sender: one that sends more than its
// share is expelled and the others go on; a package larger than a link carries is not sent.
TEST_F(NetSession, ASenderOverItsShareIsExpelledAndTheOthersGoOn) {
    ZepNetSession host, anna, bert, carl;
    others = {&host};
    ASSERT_TRUE(host.Create("S", "Host", 6, VERSION));
    ASSERT_TRUE(Enter(anna, "Anna"));
    ASSERT_TRUE(Enter(bert, "Bert"));
    ASSERT_TRUE(Enter(carl, "Carl"));
    Pump({&host, &anna, &bert, &carl});
    for (ZepNetSession* s : {&host, &anna, &bert, &carl}) Events(*s);
    others.clear();

    std::vector<u8> big(ZEPNET_MAX_PACKAGE + 1, 7);
    EXPECT_EQ(anna.Send(ZEPNET_HOST_ID, big.data(), (u32)big.size(), true), 0u);
    big.pop_back();
    EXPECT_EQ(anna.Send(ZEPNET_HOST_ID, big.data(), (u32)big.size(), true), 1u);
    Pump({&host});
    ASSERT_EQ(Events(host).size(), 1u);

    // Nobody takes anything on the host meanwhile: Anna sends too many packages, Carl too
    // many bytes, Bert a few.
    const std::vector<u8> small(100, 1);
    for (u32 i = 0; i < 2 * ZepNetShare::MAX_PACKAGES; i++) anna.Send(ZEPNET_HOST_ID, small.data(), 100, true);
    for (u32 i = 0; i < 10; i++) bert.Send(ZEPNET_HOST_ID, small.data(), 100, true);
    for (u32 i = 0; i < 2 * ZepNetShare::MAX_BYTES / ZEPNET_MAX_PACKAGE; i++)
        carl.Send(ZEPNET_HOST_ID, big.data(), (u32)big.size(), true);
    Pump({&host, &anna, &bert, &carl});
    std::map<u32, u32> packages, bytes;
    std::vector<std::pair<u8, u32>> gone;
    for (const ZepNetEvent& e : Events(host)) {
        if (e.Kind != ZEPNET_PACKAGE) {
            gone.emplace_back(e.Kind, e.Player);
            continue;
        }
        packages[e.Player]++;
        bytes[e.Player] += (u32)e.Bytes.size();
    }
    EXPECT_EQ(packages[anna.OwnId()], ZepNetShare::MAX_PACKAGES);
    EXPECT_EQ(packages[bert.OwnId()], 10u);
    EXPECT_LE(bytes[4], ZepNetShare::MAX_BYTES);
    EXPECT_GE(bytes[4], ZepNetShare::MAX_BYTES - ZEPNET_MAX_PACKAGE);
    EXPECT_EQ(gone, (std::vector<std::pair<u8, u32>>{{ZEPNET_TIMED_OUT, 2}, {ZEPNET_TIMED_OUT, 4}}));
    EXPECT_FALSE(anna.InSession());
    EXPECT_FALSE(carl.InSession());
    EXPECT_TRUE(bert.InSession());
    EXPECT_EQ(host.Players().size(), 2u);
    EXPECT_EQ(bert.Players().size(), 2u);
}

// What the host passes on from one client to another counts against the sender's share for
// the relay hold: one that has more passed on is expelled, and the one it aimed at got no
// more than a share; paced within the share, everything passes.
TEST_F(NetSession, WhatTheHostPassesOnCountsAgainstItsSendersShare) {
    ZepNetSession host, anna, bert;
    others = {&host};
    ASSERT_TRUE(host.Create("S", "Host", 6, VERSION));
    ASSERT_TRUE(Enter(anna, "Anna"));
    ASSERT_TRUE(Enter(bert, "Bert"));
    Pump({&host, &anna, &bert});
    for (ZepNetSession* s : {&host, &anna, &bert}) Events(*s);
    others.clear();
    const std::vector<u8> big(ZEPNET_MAX_PACKAGE, 9);
    const u32 fit = ZepNetShare::MAX_BYTES / ZEPNET_MAX_PACKAGE;
    auto passedOn = [&](u32 packages) {
        u32 got = 0;
        for (u32 i = 0; i < packages; i++) {
            anna.Send(bert.OwnId(), big.data(), (u32)big.size(), true);
            // Every machine takes what comes at once: only the host's hold bounds it.
            Pump({&anna, &host, &bert});
            Events(host);
            for (const ZepNetEvent& e : Events(bert)) got += e.Kind == ZEPNET_PACKAGE;
        }
        return got;
    };
    EXPECT_EQ(passedOn(fit), fit);
    os.os.Advance(ZEPNET_RELAY_HOLD);
    EXPECT_EQ(passedOn(fit), fit) << "the hold is over";
    EXPECT_TRUE(anna.InSession());
    EXPECT_EQ(passedOn(fit), 0u);
    EXPECT_FALSE(anna.InSession());
    EXPECT_TRUE(bert.InSession());
    EXPECT_EQ(host.Players().size(), 2u);
}

// A search's source address may be forged: the session answers each address at most a few
// times a second, however often it is asked.
TEST_F(NetSession, SearchAnswersAreBoundedInRate) {
    ZepNetSession host;
    ASSERT_TRUE(host.Create("S", "Host", 6, VERSION));
    std::unique_ptr<NetLink> asker(net.NewLink());
    ASSERT_TRUE(asker->Open());
    std::vector<u8> query(NET_DATAGRAM_MAGIC, NET_DATAGRAM_MAGIC + 4);
    query.insert(query.end(), {'Q', 0x31, 0x56, 0x53, 0x4F, 1, 2, 3, 4});
    auto answers = [&](u32 asked) {
        for (u32 i = 0; i < asked; i++)
            asker->SendDatagram({NET_THIS_COMPUTER, ZephraNet::Settings.GamePort}, query.data(), (u32)query.size());
        Pump({&host});
        u32 got = 0;
        NetLinkEvent e;
        while (asker->Service(e, 0)) got += e.Kind == NET_LINK_DATAGRAM && e.Bytes.size() > 4 && e.Bytes[4] == 'R';
        return got;
    };
    EXPECT_EQ(answers(50), ZEPNET_REPLIES_PER_ADDRESS);
    os.os.Advance(500);
    EXPECT_EQ(answers(50), 0u);
    os.os.Advance(500);
    EXPECT_EQ(answers(1), 1u);
}

// The same meeting over the machine's own UDP sockets, on real time.
class RealTimeOS : public OSGeneric {
public:
    u32 Time() override {
        using namespace std::chrono;
        return (u32)duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    void Pause(u32 ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

TEST(NetSessionOverENet, AHostAndAClientMeetOnThisComputerAndExchangePackages) {
    RealTimeOS clock;
    OSGeneric* savedOS = ZephraOS::OS;
    ZephraOS::OS = &clock;
    NetEnvironment enet;
    NetGeneric* savedPlatform = ZephraNet::Platform;
    const ZEPNET_SETTINGS savedSettings = ZephraNet::Settings;
    ZephraNet::Platform = &enet;
    // Ports of this process alone, as far as can be.
    ZephraNet::Settings.GamePort = (u16)(20000 + (::getpid() % 4000) * 8);
    {
        ZepNetSession host, client;
        const std::string name = "Hall " + std::to_string(::getpid());
        ASSERT_TRUE(host.Create(name.c_str(), "Host", 6, VERSION));
        // The host on a thread of its own, as on a machine of its own: it answers the
        // client's line and writes down what it heard.
        std::atomic<bool> stop = false;
        std::vector<ZepNetEvent> heard;
        std::thread hostSide([&] {
            for (int i = 0; i < 2000 && !stop; i++) {
                host.Update(5);
                ZepNetEvent e;
                while (host.Receive(e)) {
                    if (e.Kind == ZEPNET_PACKAGE) host.Send(e.Player, e.Bytes.data(), 2, true);
                    heard.push_back(e);
                }
            }
        });
        std::vector<ZepNetSessionInfo> found;
        EXPECT_TRUE(client.Search(ZEPNET_THIS_COMPUTER, NetAddress{}, found));
        std::erase_if(found, [&](const ZepNetSessionInfo& s) { return name != s.Name; });
        ASSERT_EQ(found.size(), 1u);
        ASSERT_TRUE(client.Join(found[0], VERSION) && client.AddPlayer("Guest"));
        EXPECT_EQ(client.OwnId(), 2u);
        std::vector<u8> hello = {1, 2, 3};
        client.Send(ZEPNET_ALL, hello.data(), 3, true);
        ZepNetEvent e;
        bool got = false;
        for (int i = 0; i < 400 && !got; i++) {
            client.Update(5);
            got = client.Receive(e) && e.Kind == ZEPNET_PACKAGE;
        }
        client.Close();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stop = true;
        hostSide.join();
        ASSERT_TRUE(got);
        EXPECT_EQ(e.Bytes, (std::vector<u8>{1, 2}));
        EXPECT_EQ(e.Player, 1u);
        ASSERT_EQ(heard.size(), 3u);
        EXPECT_EQ(heard[0].Kind, ZEPNET_JOINED);
        EXPECT_EQ(heard[1].Bytes, hello);
        EXPECT_EQ(heard[1].Player, 2u);
        EXPECT_EQ(heard[2].Kind, ZEPNET_LEFT);
    }
    ZephraNet::Platform = savedPlatform;
    ZephraNet::Settings = savedSettings;
    ZephraOS::OS = savedOS;
}

}  // namespace
