#include <gtest/gtest.h>

#include "core/g_services.h"
#include "core/global_game_data.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_order_pool.h"
#include "core/main_game_setting.h"
#include "core/ostvale-main.h"
#include "core/sys_net_exchange.h"
#include "core/z_main_desktop_multiplayer_struct.h"
#include "core/z_services.h"
#include "framework/zephra-file.h"
#include "framework/zephra-os.h"
#include "tests/support/computer-recorder.h"
#include "tests/support/sample-data.h"
#include "tests/support/session-recorder.h"
#include "tests/support/interface-recorder.h"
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
        GLOBAL_GAME_DATA_STRUCT& game = GLOBAL_GAME_DATA;
        Z_MAIN_MULTIPLAYER_DATA = {};
        Z_MAIN_MULTIPLAYER_DATA.Slot[0].SetHuman(1);
        Z_MAIN_MULTIPLAYER_DATA.Slot[0].SetHost(host);
        if (GLOBAL_GAME_LIVE.Session) lpZSERVICES->DeleteSession(GLOBAL_GAME_LIVE.Session);
        GLOBAL_GAME_LIVE.Session = NewRecordedSession(100, host);
        game.GameType = 2;
        game.ThisPlayer = 0;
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
