#include <gtest/gtest.h>

#include <string>

#include "core/g_message_pool.h"
#include "core/g_services.h"
#include "core/global_game_data.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_order_pool.h"
#include "core/main_display.h"
#include "core/main_game_setting.h"
#include "core/ostvale-main.h"
#include "core/sys_net_exchange.h"
#include "core/text_lib.h"
#include "core/z_main_desktop_multiplayer_struct.h"
#include "core/z_services.h"
#include "framework/zephra-file.h"
#include "framework/zephra-os.h"
#include "tests/support/computer-recorder.h"
#include "tests/support/sample-data.h"
#include "tests/support/session-recorder.h"
#include "tests/support/display-recorder.h"
#include "tests/support/interface-recorder.h"
#include "tests/support/loopback-net.h"
#include "tests/support/world-runner.h"

namespace {

// A new world on the sample map; frames are run by hand on the virtual clock.
class Frame : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(World.Build());
        World.Os.Now = 100000;
    }
    void TearDown() override {
        GLOBAL_GAME_SETTINGS.AutoSave = 0;
        GLOBAL_SERVER_QUIT = GLOBAL_SERVER_IS_FINISHED = 0;
        Z_MAIN_MULTIPLAYER_DATA = {};
        for (C_CENTRAL*& c : GLOBAL_GAME_LIVE.ComputerPlayer) c = nullptr;
    }
    u32 RunFrame(u32 advance) {
        World.Os.Advance(advance);
        return GLOBAL_GAME_DATA.WorkOnGame();
    }
    // Runs ticks one frame each until the tick counter reaches `tick`.
    void TickTo(u32 tick) {
        while (GLOBAL_GAME_DATA.Tick < tick) ASSERT_EQ(RunFrame(OSTVALE_LOGIC_SYNC), 0u);
    }
    // This machine in a network game of its own, as the host or as a client, with its
    // next exchange six ticks away; the host exchanges with nobody and runs on.
    static void AloneInANetworkGame(bool host) {
        Z_MAIN_MULTIPLAYER_DATA = {};
        Z_MAIN_MULTIPLAYER_DATA.Slot[0].SetHuman(1);
        Z_MAIN_MULTIPLAYER_DATA.Slot[0].SetHost(host);
        if (GLOBAL_GAME_LIVE.Session) lpZSERVICES->DeleteSession(GLOBAL_GAME_LIVE.Session);
        GLOBAL_GAME_LIVE.Session = NewRecordedSession(100, host);
        StartExchange(0, host);
    }
    // The game as the player in slot `own` of a network game, its next exchange six ticks away.
    static void StartExchange(u8 own, bool host) {
        GLOBAL_GAME_DATA_STRUCT& game = GLOBAL_GAME_DATA;
        game.GameType = 2;
        game.ThisPlayer = own;
        game.ExchangeRole = host ? 0 : 2;
        game.NextExchangeTick = game.Tick + 6;
        game.PackageNumber = 1;
        game.SendNext = !host;
        game.TotalReady = 0;
        GLOBAL_StartNetExchange();
    }
    // Whether the autosave has written slot 9's file since the last call.
    static bool Autosaved() {
        const bool saved = ZephraFile::FileExists("data/save/game009.sav", 0);
        ZephraFile::FileDelete("data/save/game009.sav");
        return saved;
    }

    WorldRunner World{SampleDataRoot()};
};

}  // namespace

TEST_F(Frame, TicksComeOncePerPeriodOfTheGameSpeed) {
    const struct {
        u16 speed;
        u32 period;
    } cases[] = {{40, 62}, {26, 96}, {56, 44}};
    for (auto c : cases) {
        SetGameSpeed(c.speed);
        ASSERT_EQ(OSTVALE_LOGIC_SYNC, c.period);
        RunFrame(1000);  // a tick now
        const u32 tick = GLOBAL_GAME_DATA.Tick;
        for (u32 ms = 1; ms < c.period; ms++) RunFrame(1);
        EXPECT_EQ(+GLOBAL_GAME_DATA.Tick, tick) << c.speed;
        RunFrame(1);
        EXPECT_EQ(+GLOBAL_GAME_DATA.Tick, tick + 1) << c.speed;
    }
    SetGameSpeed(WorldRunner::Speed);
}

TEST_F(Frame, ALateFrameRunsOneTick) {
    RunFrame(1000);
    const u32 tick = GLOBAL_GAME_DATA.Tick;
    RunFrame(10 * OSTVALE_LOGIC_SYNC);
    EXPECT_EQ(+GLOBAL_GAME_DATA.Tick, tick + 1);
    RunFrame(OSTVALE_LOGIC_SYNC - 1);
    EXPECT_EQ(+GLOBAL_GAME_DATA.Tick, tick + 1);
    EXPECT_EQ(InterfaceRecord.DesktopWorks, 3u);
}

TEST_F(Frame, AnimationAndMinimapTimers) {
    RunFrame(1000);
    GLOBAL_GAME_DATA.Redraw = GLOBAL_GAME_DATA.MinimapRedraw = 0;
    const u32 step = GLOBAL_GAME_DATA.AnimationStep;
    RunFrame(OSTVALE_MAP_SYNC);
    EXPECT_EQ(GLOBAL_GAME_DATA.MinimapRedraw, 0);
    RunFrame(1);
    EXPECT_EQ(GLOBAL_GAME_DATA.MinimapRedraw, 1);
    EXPECT_EQ(GLOBAL_GAME_DATA.Redraw, 0);
    RunFrame(OSTVALE_BOB_SYNC - OSTVALE_MAP_SYNC);
    EXPECT_EQ(GLOBAL_GAME_DATA.AnimationStep, step + 1);
    EXPECT_EQ(GLOBAL_GAME_DATA.Redraw, 1);
}

TEST_F(Frame, JobsFollowTheTickSchedule) {
    GLOBAL_GAME_DATA.Player[1].Computer = 1;
    int dummy = 0;
    GLOBAL_GAME_LIVE.ComputerPlayer[1] = reinterpret_cast<C_CENTRAL*>(&dummy);
    // A goal met from tick 21 on is seen only where the goals are evaluated: mod 100 = 20.
    GLOBAL_PLAYER_MISSION_STRUCT soon = {};
    soon.Type = 2;
    soon.Tick = 21;
    const u32 slot = GLOBAL_GAME_DATA.Player[0].AddNewMissionGoal(&soon);
    // A waiting order and an idle serf: the serf is sent at tick mod 10 = 5.
    const u16 store = World.PlaceHouse(L_HOUSE_TYPE_STOREHOUSE, 0);
    const u16 sawmill = World.PlaceHouse(0, 0);
    ASSERT_NE(store, L_HOUSE_NONE);
    ASSERT_NE(sawmill, L_HOUSE_NONE);
    ASSERT_EQ(World.PlaceUnits(0, 1, {L_UNIT_TYPE_SERF}), 1u);
    const u16 order = lpORDERPOOL->CreateWareOrder(store, sawmill, 0);
    TickTo(4);
    EXPECT_EQ(lpORDERPOOL->GetPtr(order)->State, L_ORDER_STATE_WAITING);
    TickTo(5);
    EXPECT_EQ(lpORDERPOOL->GetPtr(order)->State, L_ORDER_STATE_ASSIGNED);
    TickTo(100);
    EXPECT_EQ(DisplayRecord.SoundUpdates, 100u);
    EXPECT_EQ(ComputerCalls.Thinks, 10u);     // mod 10 = 3
    EXPECT_EQ(+GLOBAL_GAME_DATA.Player[0].Goal[slot].Type, 2);
    TickTo(120);
    EXPECT_EQ(+GLOBAL_GAME_DATA.Player[0].Goal[slot].Type, 255);
    AloneInANetworkGame(true);  // network games leave the computer players out
    TickTo(200);
    EXPECT_EQ(ComputerCalls.Thinks, 12u);
    GLOBAL_GAME_DATA.GameType = 0;
}

TEST_F(Frame, AutosaveEvery12600TicksFrom2520) {
    GLOBAL_GAME_SETTINGS.AutoSave = 1;
    const struct {
        u32 tick;
        bool saves;
    } cases[] = {{2520, true},   {5040, false},  {7560, false}, {10080, false},
                 {12600, false}, {15120, true}, {27720, true}};
    for (auto c : cases) {
        GLOBAL_GAME_DATA.Tick = c.tick - 1;
        RunFrame(OSTVALE_LOGIC_SYNC);
        ASSERT_EQ(+GLOBAL_GAME_DATA.Tick, c.tick);
        EXPECT_EQ(Autosaved(), c.saves) << c.tick;
    }
    // Off, and on a network client: none; on a network host, and for any value but 0: saved.
    const struct {
        u32 autosave;
        u8 type;
        u16 role;
        bool saves;
    } who[] = {{0, 0, 0, false}, {1, 2, 2, false}, {1, 2, 0, true}, {2, 0, 0, true}};
    // Two players with houses: a network game is not decided at the goals' tick.
    GLOBAL_GAME_DATA.Player[1].TakesPart = 1;
    ASSERT_GT(World.PlaceHouses(0, 1, 6, 6), 0u);
    ASSERT_GT(World.PlaceHouses(1, 1, 50, 50), 0u);
    for (auto c : who) {
        GLOBAL_GAME_SETTINGS.AutoSave = c.autosave;
        GLOBAL_GAME_DATA.Tick = 2519;
        GLOBAL_GAME_DATA.GameType = 0;
        if (c.type == 2) AloneInANetworkGame(c.role == 0);
        RunFrame(OSTVALE_LOGIC_SYNC);
        // A network game saves into the network slot's file.
        const bool network = ZephraFile::FileDelete("data/save/gamem009.sav");
        EXPECT_EQ(Autosaved() || network, c.saves) << +c.type << " " << c.role;
    }
    GLOBAL_GAME_DATA.GameType = 0;
}

TEST_F(Frame, DecidedGoalsEndTheGameBeforeTheDesktop) {
    // Without a required goal the mission is won at the first evaluation.
    GLOBAL_GAME_DATA.Player[0].Goal[0].Type = 255;
    GLOBAL_GAME_DATA.Tick = 19;
    const u32 works = InterfaceRecord.DesktopWorks;
    EXPECT_EQ(RunFrame(OSTVALE_LOGIC_SYNC), 2u);
    EXPECT_EQ(InterfaceRecord.DesktopWorks, works);
    EXPECT_EQ(lpMAP, nullptr);
}

TEST_F(Frame, ANetworkHostAsksToQuitInstead) {
    // The host has neither houses nor soldiers: its network game is lost.
    GLOBAL_GAME_DATA.Tick = 19;
    AloneInANetworkGame(true);
    EXPECT_EQ(RunFrame(OSTVALE_LOGIC_SYNC), 0u);
    EXPECT_EQ(GLOBAL_SERVER_QUIT, 1u);
    EXPECT_NE(lpMAP, nullptr);
    GLOBAL_SERVER_IS_FINISHED = 1;
    GLOBAL_GAME_DATA.Tick = 119;
    EXPECT_EQ(RunFrame(OSTVALE_LOGIC_SYNC), 1u);
    GLOBAL_GAME_DATA.GameType = 0;
}

TEST_F(Frame, LeavingTheGameDestroysIt) {
    SYS_RECT screen;
    screen.Assign(0, 0, 1024, 768);
    lpGSERVICES->CreateDesktop(screen);
    InterfaceRecord.EndFlag = 1;
    EXPECT_EQ(RunFrame(1), 1u);
    EXPECT_EQ(InterfaceRecord.DesktopsRemoved, 1u);
    EXPECT_EQ(lpMAP, nullptr);
}

TEST_F(Frame, F12PausesARunningGameOutsideNetworkGames) {
    for (u8 type : {2, 0}) {
        GLOBAL_GAME_DATA.GameType = type;
        GLOBAL_GAME_DATA.MinimapRedraw = 0;
        ZephraOS::AddQueuedKey(ZEPKEY_F12);
        RunFrame(1);  // the press
        RunFrame(1);  // the release
        EXPECT_EQ(MAIN_PAUSE_FLAG, type == 2 ? 0u : 1u) << +type;
        if (type == 0) {
            EXPECT_EQ(GLOBAL_GAME_DATA.MinimapRedraw, 1);
        }
    }
    MAIN_PAUSE_FLAG = 0;
}

namespace {

// This machine and one other in a network game over the in-process session: the other
// keeps its place but never says a word.
class SilentMachine : public Frame {
protected:
    LoopbackNet net;
    ScopedSessionServices services{&net};
    SYS_NET_TIMING kept = SYS_NET_TIMES;

    void SetUp() override {
        Frame::SetUp();
        // The game's text library, which the game frees when it ends.
        lpNAME_LIBRARY = new TEXT_LIB((SampleDataRoot() + "/data/misc/text.eng").c_str());
    }
    void TearDown() override {
        delete lpNAME_LIBRARY;
        lpNAME_LIBRARY = nullptr;
        SYS_NET_TIMES = kept;
        GLOBAL_GAME_LIVE.Session = nullptr;
        GLOBAL_NET_EXCHANGE.Session = nullptr;
        GLOBAL_GAME_DATA.GameType = 0;
        Frame::TearDown();
    }
    // The game in lobby slot `own`, the silent machine in the other of slots 0 and 1.
    void Play(bool host) {
        const u8 own = host ? 0 : 1;
        Z_MAIN_MULTIPLAYER_DATA = {};
        for (u8 s = 0; s < 2; s++) {
            Z_MAIN_MULTIPLAYER_DATA.Slot[s].SetHuman(1);
            Z_MAIN_MULTIPLAYER_DATA.Slot[s].SetHost(s == 0);
            Z_MAIN_MULTIPLAYER_DATA.Slot[s].SetName(s == 0 ? "Aldric" : "Brynja");
        }
        GLOBAL_GAME_LIVE.Session = net.Join(own, host);
        net.Join((u8)(1 - own), !host);
        GLOBAL_GAME_DATA.Player[0].TakesPart = GLOBAL_GAME_DATA.Player[1].TakesPart = 1;
        StartExchange(own, host);
    }
    // Frames of 100 ms until the clock has moved on that far; the last frame's result.
    u32 FramesFor(u32 ms) {
        u32 result = 0;
        for (u32 t = 0; t < ms && result == 0; t += 100) result = RunFrame(100);
        return result;
    }
    static bool Listed(const std::string& text) {
        for (u16 i = 0; i < G_MESSAGE_POOL_CAPACITY; i++)
            if (const char* t = lpMESSAGEPOOL->GetText(i); t && text == t) return true;
        return false;
    }
};

}  // namespace

// The host waits at its first exchange tick for a client that says nothing; the frame goes
// on meanwhile. After the notice time the screen names the client; after the limit the
// client is let go as one gone, the message list says so, and the game goes on.
TEST_F(SilentMachine, TheHostNamesASilentClientAndGoesOnWithoutItAfterTheLimit) {
    SYS_NET_TIMES.Limit = 5000;
    Play(true);
    const u32 waitsAt = GLOBAL_GAME_DATA.NextExchangeTick - 1;
    TickTo(waitsAt);
    const u32 works = InterfaceRecord.DesktopWorks;
    EXPECT_EQ(FramesFor(SYS_NET_TIMES.Notice - 200), 0u);
    EXPECT_EQ(+GLOBAL_GAME_DATA.Tick, waitsAt);
    EXPECT_GT(InterfaceRecord.DesktopWorks, works + 20) << "every frame goes on while the tick waits";
    EXPECT_EQ(+GLOBAL_GAME_DATA.TimeOut, 0u);
    EXPECT_EQ(GLOBAL_NET_EXCHANGE.WaitedFor(), 0u);
    EXPECT_EQ(FramesFor(400), 0u);
    EXPECT_EQ(+GLOBAL_GAME_DATA.TimeOut, 1u);
    EXPECT_EQ(GLOBAL_NET_EXCHANGE.WaitedFor(), 1u << 1);
    DisplayRecord.Printed.clear();
    MAIN_DisplayAll(nullptr);
    EXPECT_EQ(DisplayRecord.Printed.back(), "Waiting for word from Brynja.");
    EXPECT_TRUE(net.Drops.empty());
    EXPECT_EQ(+GLOBAL_GAME_DATA.Tick, waitsAt);
    // At the limit.
    EXPECT_EQ(FramesFor(SYS_NET_TIMES.Limit - SYS_NET_TIMES.Notice), 0u);
    EXPECT_EQ(net.Drops, (std::vector<std::pair<u8, u8>>{{0, 1}}));
    EXPECT_TRUE(Listed("Brynja has left the game."));
    EXPECT_EQ(+GLOBAL_GAME_DATA.TimeOut, 0u);
    EXPECT_EQ(GLOBAL_NET_EXCHANGE.WaitedFor(), 0u);
    // The host goes on alone, an exchange every third tick.
    TickTo(waitsAt + 10);
    EXPECT_EQ(net.Drops.size(), 1u);
}

// A client whose host says nothing ends its game at twice the limit.
TEST_F(SilentMachine, AClientEndsItsGameWhenItsHostIsSilentForTheLimit) {
    SYS_NET_TIMES.Limit = 4000;
    Play(false);
    const u32 waitsAt = GLOBAL_GAME_DATA.NextExchangeTick - 1;
    TickTo(waitsAt);
    EXPECT_EQ(FramesFor(SYS_NET_TIMES.Notice + 200), 0u);
    EXPECT_EQ(GLOBAL_NET_EXCHANGE.WaitedFor(), 1u << 0);
    DisplayRecord.Printed.clear();
    MAIN_DisplayAll(nullptr);
    EXPECT_EQ(DisplayRecord.Printed.back(), "Waiting for word from Aldric.");
    // The host may be waiting the limit for a silent client of its own.
    EXPECT_EQ(FramesFor(SYS_NET_TIMES.Limit - SYS_NET_TIMES.Notice), 0u);
    EXPECT_TRUE(net.Drops.empty());
    EXPECT_EQ(FramesFor(SYS_NET_TIMES.Limit), 1u) << "the game ends";
    EXPECT_EQ(net.Drops, (std::vector<std::pair<u8, u8>>{{1, 0}}));
    EXPECT_EQ(lpMAP, nullptr);
}
