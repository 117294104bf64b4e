/*
 * Builds whole games the way the program does, as missions, from saved games or as network games,
 * runs some of them for a number of ticks and takes them down again. Recorders stand in for
 * display, interface, computer players and sessions, so the tests can count what a game made and
 * what it released. The usual path is to build, inspect the globals, remove all data and check
 * that nothing is left. Game, lobby and records are global, so one game must be removed before the
 * next is built.
 */
#include "core/main_game.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/bob_resource.h"
#include "core/endian_convert.h"
#include "core/gfx_bob.h"
#include "core/g_message_pool.h"
#include "core/g_services.h"
#include "core/global_game_data.h"
#include "core/global_prefs.h"
#include "core/l_globals.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_unit_pool.h"
#include "core/ostvale-main.h"
#include "core/text_lib.h"
#include "core/x_pattern.h"
#include "core/z_main_desktop_multiplayer_struct.h"
#include "framework/zephra-file.h"
#include "framework/zephra-mem.h"
#include "tests/support/computer-recorder.h"
#include "tests/support/display-recorder.h"
#include "tests/support/exchange-node.h"
#include "tests/support/loopback-net.h"
#include "tests/support/sample-data.h"
#include "tests/support/session-recorder.h"
#include "tests/support/scratch-dir.h"
#include "tests/support/interface-recorder.h"
#include "tests/support/world-runner.h"

namespace {


// A game built by the game's own start, in a folder of its own over the sample set.
class GameBuild : public testing::Test {
protected:
    // The records and the lobby are global; counts from an earlier test would spoil the checks
    // here.
    void SetUp() override {
        InterfaceRecord = {};
        DISPLAY_RECORDER::Reset();
        MAIN_SetScreenLayout();
        Z_MAIN_MULTIPLAYER_DATA = {};
    }
    void TearDown() override {
        // The game goes first, because its release is itself noted in the records cleared below.
        GLOBAL_GAME_DATA.RemoveAllData();
        Z_MAIN_MULTIPLAYER_DATA = {};
        InterfaceRecord = {};
        DISPLAY_RECORDER::Reset();
    }

    // Everything a game made is released: no pointer left, no block left over.
    void ExpectNothingLeft(u32 blocksBefore) {
        EXPECT_EQ(ZephraMemory::MallocsUsed, blocksBefore);
        EXPECT_EQ(lpMAP, nullptr);
        EXPECT_EQ(lpNAME_LIBRARY, nullptr);
        EXPECT_EQ(lpGUIBOBRESOURCE, nullptr);
        EXPECT_EQ(lpMESSAGEPOOL, nullptr);
        EXPECT_EQ(lpPATTERN, nullptr);
        EXPECT_EQ(lpMOUSE_BOB[0], nullptr);
        EXPECT_EQ(GLOBAL_GAME_LIVE.Session, nullptr);
        for (C_CENTRAL* c : GLOBAL_GAME_LIVE.ComputerPlayer) EXPECT_EQ(c, nullptr);
        EXPECT_EQ(DisplayRecord.Display + DisplayRecord.MapOverview + DisplayRecord.MapDisplay + DisplayRecord.BobDisplay,
                  0u);
        // A released font shows as an empty name in its place.
        for (const std::string& font : DisplayRecord.Font) EXPECT_TRUE(font.empty());
        EXPECT_EQ(InterfaceRecord.Desktop + InterfaceRecord.Handler, 0u);
        EXPECT_EQ(ComputerCalls.Made, 0u);
        EXPECT_EQ(SessionCalls.Open, 0u);
    }

    // The build of a failing game, with what it said on stderr.
    std::string FailedBuild(u8 mode, uintptr_t param) {
        // Capturing starts before the build, as the message is written during it.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(World.BuildGame(mode, param));
        return testing::internal::GetCapturedStderr();
    }

    // A network game's lobby: human players in the given slots, the first of them hosting.
    static void SetLobby(u32 map, std::vector<u8> humans) {
        Z_MAIN_MULTIPLAYER_DATA = {};
        Z_MAIN_MULTIPLAYER_DATA.SetMapNumber(map);
        for (u8 s : humans) {
            Z_MAIN_MULTIPLAYER_DATA.Slot[s].SetHuman(1);
            // The id is 100 plus the slot, the same rule as for this machine's session, and that
            // is how the game finds its own player.
            Z_MAIN_MULTIPLAYER_DATA.Slot[s].SetNetworkId(100 + s);
        }
        Z_MAIN_MULTIPLAYER_DATA.Slot[humans[0]].SetHost(1);
    }
    // The lobby, and this machine's session in `own`.
    SYS_NET_DPLAY* Lobby(u32 map, std::vector<u8> humans, u8 own) {
        SetLobby(map, humans);
        return NewRecordedSession(100 + own, 0);
    }

    // Made before SetUp and destroyed after TearDown, so it is still there while the game is
    // removed.
    WorldRunner World{SampleDataRoot()};
};

TEST_F(GameBuild, TheSampleMissionsBuildAndRun) {
    const struct {
        u8 mission;
        u32 houses;   // at least
        u32 players;  // taking part
        bool computer;
    } cases[] = {{0, 1, 1, false}, {1, 2, 2, false}, {2, 8, 2, true},
                 {3, 1, 2, true},  {4, 1, 2, true},  {5, 1, 1, false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(World.BuildGame(GAME_MODE_MISSION, c.mission)) << +c.mission;
        EXPECT_EQ(+GLOBAL_GAME_DATA.MissionNumber, +c.mission);
        EXPECT_EQ(lpMAP->Width, 96u);
        EXPECT_GE(lpHOUSEPOOL->Used, c.houses) << +c.mission;
        EXPECT_GT(lpUNITPOOL->Used, 0u) << +c.mission;
        u32 players = 0;
        // TakesPart counts as 0 or 1, so the sum is the number of players.
        for (const GLOBAL_PLAYER_DATA_STRUCT& p : GLOBAL_GAME_DATA.Player) players += p.TakesPart;
        EXPECT_EQ(players, c.players) << +c.mission;
        EXPECT_EQ(GLOBAL_GAME_LIVE.ComputerPlayer[1] != nullptr, c.computer) << +c.mission;
        EXPECT_EQ(InterfaceRecord.PanelMode, 0);
        EXPECT_EQ(InterfaceRecord.PanelPlayer, +GLOBAL_GAME_DATA.ThisPlayer);
        // A build alone could hide broken data, so each mission also has to run for a while.
        ASSERT_TRUE(World.RunTo(300)) << +c.mission;
        GLOBAL_GAME_DATA.RemoveAllData();
    }
}

// Network play and saved games depend on the same start giving the same world. After 2000 ticks
// the checksums of two separate runs must agree.
TEST_F(GameBuild, TwoRunsOfAMissionGiveOneWorld) {
    std::string first;
    for (u32 run = 0; run < 2; run++) {
        WorldRunner world(SampleDataRoot());
        ASSERT_TRUE(world.BuildGame(GAME_MODE_MISSION, 1));
        world.WalkPeriod = 50;
        ASSERT_TRUE(world.RunTo(2000));
        const std::string checksum = WorldRunner::Checksum();
        // Two empty checksums would be equal and prove nothing.
        ASSERT_FALSE(checksum.empty());
        // The first round compares the checksum with itself; the second makes the real comparison.
        if (run == 0) first = checksum;
        EXPECT_EQ(checksum, first);
    }
}

TEST_F(GameBuild, TheGameIsBuiltInItsOrderAndRemovedWhole) {
    const u32 blocks = ZephraMemory::MallocsUsed;
    // The second round shows that a game can be built on what the removal of the first left
    // behind.
    for (u32 round = 0; round < 2; round++) {
        ASSERT_TRUE(World.BuildGame(GAME_MODE_MISSION, 1));
        EXPECT_EQ(DisplayRecord.Display, 1u);
        // The minimap is 140 - 12 = 128 pixels wide.
        EXPECT_EQ(+DisplayRecord.MapOverviewScreen.left, 12);
        EXPECT_EQ(+DisplayRecord.MapOverviewScreen.right, 140);
        EXPECT_EQ(DisplayRecord.Cursor.Width, 20);
        EXPECT_EQ(DisplayRecord.Cursor.Height, 19);
        // The map begins at 224, where the panel of the desktop ends, and has the cursor's size of
        // 20 by 19.
        EXPECT_EQ(+DisplayRecord.MapDisplayArea.left, 224);
        EXPECT_EQ(DisplayRecord.MapDisplayArea.Width(), 20);
        EXPECT_EQ(DisplayRecord.MapDisplayArea.Height(), 19);
        EXPECT_EQ(DisplayRecord.Font[X_FONT_NORMAL], "data/gfx/fonts/game.fnt");
        EXPECT_EQ(DisplayRecord.Font[X_FONT_LARGE], "data/gfx/fonts/antiqua.fnt");
        EXPECT_EQ(DisplayRecord.Font[X_FONT_METAL], "data/gfx/fonts/metal.fnt");
        EXPECT_EQ(DisplayRecord.MouseShape, lpMOUSE_BOB[0]);
        // The pointer shapes belong to the interface resource and are not copies: both sides give
        // the same address, so the shapes live only as long as that resource.
        EXPECT_EQ(lpMOUSE_BOB[8], lpGUIBOBRESOURCE->GetBob(8));
        EXPECT_EQ(lpMESSAGEPOOL->Capacity, G_MESSAGE_POOL_CAPACITY);
        EXPECT_EQ(+InterfaceRecord.DesktopArea.right, 1024);
        EXPECT_EQ(InterfaceRecord.Handler, 1u);
        EXPECT_EQ(+GLOBAL_GAME_DATA.StoreSelection, 14);
        // The mission centred the view on its town.
        EXPECT_EQ(+DisplayRecord.Cursor.X, 30 - 10);
        EXPECT_EQ(+DisplayRecord.Cursor.Y, 50 - 9);
        GLOBAL_GAME_DATA.RemoveAllData();
        ExpectNothingLeft(blocks);
    }
    // Removing with no game built must be harmless; TearDown counts on this after tests that
    // removed their game.
    GLOBAL_GAME_DATA.RemoveAllData();
    ExpectNothingLeft(blocks);
}

TEST_F(GameBuild, TheHotAreasOfTheDesktop) {
    ASSERT_TRUE(World.BuildGame(GAME_MODE_MISSION, 1));
    const std::vector<DESKTOP_ELEMENT>& e = InterfaceRecord.Elements;
    // Panel, minimap, map, the space key and nine mouse areas make 13. The checks go by position,
    // so the order of creation matters.
    ASSERT_EQ(e.size(), 13u);
    EXPECT_EQ(e[0].Kind, ELEMENT_PANEL);
    EXPECT_EQ(+e[0].Area.left, 0);
    EXPECT_EQ(+e[0].Area.top, 368);
    EXPECT_EQ(e[0].Area.Width(), 224);
    EXPECT_EQ(e[0].Area.Height(), 448);
    EXPECT_EQ(e[1].Kind, ELEMENT_MINIMAP);
    EXPECT_EQ(e[1].Id, 1);
    EXPECT_EQ(e[2].Kind, ELEMENT_MAP);
    EXPECT_EQ(e[2].Id, 2);
    EXPECT_EQ(e[3].Id, 6);
    EXPECT_EQ(e[3].Key, (u32)ZEPKEY_SPACE);
    // No width, so the mouse cannot hit it and the element answers to its key alone.
    EXPECT_EQ(e[3].Area.Width(), 0);
    EXPECT_EQ(e[3].State, 0);
    const struct {
        u16 command;
        s32 x, y, w, h;
    } areas[] = {{19, 0, 5, 5, 745},     {20, 1006, 5, 13, 748},  {21, 5, 0, 1001, 5},
                 {22, 5, 750, 1001, 13}, {23, 0, 0, 5, 5},        {24, 1006, 0, 18, 5},
                 {25, 0, 750, 5, 18},    {26, 1006, 750, 18, 18}, {18, 5, 5, 1001, 745}};
    for (u32 i = 0; i < 9; i++) {
        // The first four elements were checked above, so the areas start at index 4.
        const DESKTOP_ELEMENT& b = e[4 + i];
        EXPECT_EQ(b.Kind, ELEMENT_VIRTUAL_BUTTON);
        EXPECT_EQ(b.Id, areas[i].command);
        EXPECT_EQ(+b.Area.left, areas[i].x) << b.Id;
        EXPECT_EQ(+b.Area.top, areas[i].y) << b.Id;
        EXPECT_EQ(b.Area.Width(), areas[i].w) << b.Id;
        EXPECT_EQ(b.Area.Height(), areas[i].h) << b.Id;
        EXPECT_EQ(b.Key, G_SERVICES::NoKey);
        EXPECT_EQ(b.State, G_SERVICES::HotArea);
    }
}

TEST_F(GameBuild, TheGlobalObjectsOutliveAGame) {
    MAIN_InitGlobalObjects();
    EXPECT_EQ(DisplayRecord.MiceMade, 1u);
    EXPECT_EQ(+DisplayRecord.MouseArea.right, 1024);
    EXPECT_EQ(DisplayRecord.SoundBank, "data/sfx/sounds.dat");
    EXPECT_EQ(DisplayRecord.HearingDistance, 60u);
    // A copy from before the game, to show that neither building nor destroying one touches the
    // settings.
    const MAIN_GAME_SETTING_STRUCT settings = GLOBAL_GAME_SETTINGS;
    ASSERT_TRUE(World.BuildGame(GAME_MODE_MISSION, 0));
    MAIN_DestroyGame();
    // Still 1: the game used the mouse and sound pool that were there and made no others.
    EXPECT_EQ(DisplayRecord.MiceMade, 1u);
    EXPECT_EQ(DisplayRecord.SoundPoolsMade, 1u);
    EXPECT_EQ(DisplayRecord.SoundPool, 1u);
    EXPECT_EQ(std::memcmp(&settings, &GLOBAL_GAME_SETTINGS, sizeof settings), 0);
    // The sound pool ends here and not with the game.
    MAIN_RemoveGlobalObjects();
    EXPECT_EQ(DisplayRecord.SoundPool, 0u);
}

TEST_F(GameBuild, WhatCannotBeHadFailsTheBuildAndLeavesNothing) {
    // Counted before any session is made. The tests do not release the sessions they hand over, so
    // a failed build has to do that too.
    const u32 blocks = ZephraMemory::MallocsUsed;
    // A missing script, a saved game that cannot be loaded, and the network games'
    // scripts and saves: map 49 asks for its script, map 50 for the host's save.
    EXPECT_NE(FailedBuild(GAME_MODE_MISSION, 7).find("mission7.dat is missing"), std::string::npos);
    ExpectNothingLeft(blocks);
    EXPECT_NE(FailedBuild(GAME_MODE_LOAD, 3).find("saved game of slot 3"), std::string::npos);
    ExpectNothingLeft(blocks);
    std::string said = FailedBuild(GAME_MODE_NETWORK, (uintptr_t)Lobby(49, {0, 1}, 1));
    EXPECT_NE(said.find("mmission49.dat is missing"), std::string::npos);
    ExpectNothingLeft(blocks);
    said = FailedBuild(GAME_MODE_NETWORK, (uintptr_t)Lobby(50, {0, 1}, 1));
    EXPECT_NE(said.find("temp.sav is missing"), std::string::npos);
    // A game resumed from the host's save must not ask for a script at all.
    EXPECT_EQ(said.find("mmission"), std::string::npos);
    ExpectNothingLeft(blocks);
    // This machine's player in no lobby slot.
    said = FailedBuild(GAME_MODE_NETWORK, (uintptr_t)Lobby(0, {0, 1}, 4));
    EXPECT_NE(said.find("lobby"), std::string::npos);
    ExpectNothingLeft(blocks);
    // Each failure said one line.
    EXPECT_EQ(said.find('\n'), said.size() - 1);
}

// Tries two resources: one that does not exist, and one that can be read but lacks shapes. Both
// must stop the build with a message that names the path.
TEST_F(GameBuild, TheInterfaceSpritesAreRequired) {
    const u32 blocks = ZephraMemory::MallocsUsed;
    // A resource with the pointer shapes but without the rules' shapes.
    BOB_RESOURCE pointers;
    pointers.Construct(GLOBAL_MOUSE_BOBS);
    GFX_BOB shape;
    // One byte for each pixel of the 2 by 2 shape; its look does not matter, only that every
    // pointer number is filled.
    const u8 pixels[4] = {1, 1, 1, 1};
    shape.Construct(2, 2, pixels);
    for (u32 i = 0; i < GLOBAL_MOUSE_BOBS; i++) pointers.AddBob(i, &shape);
    int* f = ZephraFile::FileOpen("data/save/pointers.rx", ZEPFILE_WRITE);
    ASSERT_TRUE(pointers.WriteToFile(f));
    ZephraFile::FileClose(f);
    // Released after the file is written, since the resource was filled from this shape.
    shape.Destruct();
    pointers.Destruct();
    const u32 kept = ZephraMemory::MallocsUsed;
    for (const char* path : {"data/gfx/res/none.rx", "data/save/pointers.rx"}) {
        // The game is started directly here, not through World, so the path can be replaced
        // between choosing the language and building.
        std::memset((void*)&GLOBAL_GAME_DATA, 0, sizeof(GLOBAL_GAME_DATA));
        MAIN_SetScreenLayout();
        OstvalePrefs.SetLanguage();
        // Must follow SetLanguage, which sets the path anew; the call after the loop uses that to
        // restore it.
        std::strcpy(OstvalePrefs.GuiResPath, path);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(MAIN_InitializeGame(GAME_MODE_MISSION, 1));
        EXPECT_NE(testing::internal::GetCapturedStderr().find(path), std::string::npos);
        ExpectNothingLeft(kept);
    }
    OstvalePrefs.SetLanguage();
    // Making the file left no blocks of its own, so the count used in the loop was a true
    // baseline.
    EXPECT_EQ(kept, blocks);
}

// The host's save of a network game as the front end receives it: the state record, the
// blocks of its computer players, the world.
TEST_F(GameBuild, ANetworkGameResumesFromTheHostsSave) {
    // Mission 2 has a computer player in slot 1, so the save contains a block for one.
    ASSERT_TRUE(World.BuildGame(GAME_MODE_MISSION, 2));
    ASSERT_TRUE(World.RunTo(130));
    const u32 houses = lpHOUSEPOOL->Used, units = lpUNITPOOL->Used;
    // A copy, so the planted addresses and the change of byte order do not reach the running game.
    GLOBAL_GAME_DATA_STRUCT saved = GLOBAL_GAME_DATA;
    // Addresses a host once kept there are never read.
    saved.Player[0].ComputerPlayerSlot = 0x12345678;
    saved.SessionSlot = 0x87654321;
    EndianConvert_GLOBAL_GAME_DATA_STRUCT(&saved);
    int* f = ZephraFile::FileOpen("data/save/temp.sav", ZEPFILE_WRITE);
    ASSERT_NE(f, nullptr);
    // The record goes first, then the computer player, then the world; loading reads them in the
    // same order.
    ASSERT_EQ(ZephraFile::FileWrite(f, &saved, sizeof saved), (s32)sizeof saved);
    ASSERT_TRUE(lpCSERVICES->Save(GLOBAL_GAME_LIVE.ComputerPlayer[1], f));
    ASSERT_TRUE(L_GLOBALS_SaveAll(f));
    ASSERT_TRUE(ZephraFile::FileClose(f));
    GLOBAL_GAME_DATA.RemoveAllData();

    {
        // This machine is a client in slot 3; the host in slot 0 resumes the same save.
        LoopbackNet net;
        const ScopedSessionServices loopback(&net);
        // Sets up the lobby alone, because this session comes from the loopback net and not from
        // the recorder.
        SetLobby(52, {0, 2, 3});
        ExchangeNode host(net, 0, true, 130);
        GLOBAL_GAME_DATA_STRUCT hosts = saved;
        // The saved record is in the file's byte order. A second conversion turns it back, and
        // working on a copy keeps the original ready for the last part.
        EndianConvert_GLOBAL_GAME_DATA_STRUCT(&hosts);
        std::memcpy((void*)host.Record.Player, (const void*)hosts.Player, sizeof hosts.Player);
        // Client and host share one thread, so the host moves on whenever the client pauses.
        // Without this the client would wait for an answer that cannot come.
        World.Os.OnPause = [&](u32) { host.Advance(); };
        // The client's tick waits for the host's total frame by frame.
        World.AfterTick = [&] { host.Advance(); };
        ASSERT_TRUE(World.BuildGame(GAME_MODE_NETWORK, (uintptr_t)net.Join(3, false)));
        EXPECT_EQ(+GLOBAL_GAME_DATA.Tick, 130u);
        // Exchanges are six ticks apart: 130 + 6 = 136, and after the run past that tick the next
        // is 142.
        EXPECT_EQ(+GLOBAL_GAME_DATA.NextExchangeTick, 136u);
        EXPECT_EQ(+GLOBAL_GAME_DATA.ThisPlayer, 3);
        EXPECT_EQ(+GLOBAL_GAME_DATA.MissionNumber, 53);
        EXPECT_EQ(+GLOBAL_GAME_DATA.PlayerAmount, 2);
        EXPECT_EQ(+GLOBAL_GAME_DATA.ExchangeRole, 2);
        EXPECT_EQ(+GLOBAL_GAME_DATA.SendNext, 1u);
        EXPECT_EQ(+GLOBAL_GAME_DATA.NetworkThread, 1u);
        // The planted addresses are gone; the live objects are held elsewhere and made anew.
        EXPECT_EQ(+GLOBAL_GAME_DATA.Player[0].ComputerPlayerSlot, 0u);
        EXPECT_EQ(+GLOBAL_GAME_DATA.SessionSlot, 0u);
        EXPECT_NE(GLOBAL_GAME_LIVE.ComputerPlayer[1], nullptr);
        EXPECT_EQ(GLOBAL_GAME_LIVE.ComputerPlayer[0], nullptr);
        EXPECT_EQ(lpHOUSEPOOL->Used, houses);
        EXPECT_EQ(lpUNITPOOL->Used, units);
        // The alliance and chat messages, in this order.
        ASSERT_EQ(lpMESSAGEPOOL->Used, 2u);
        EXPECT_EQ(+lpMESSAGEPOOL->GetPtr(0)->Kind, G_MESSAGE_ALLIANCES);
        EXPECT_EQ(+lpMESSAGEPOOL->GetPtr(1)->Kind, G_MESSAGE_CHAT_WRITE);
        EXPECT_STREQ(lpMESSAGEPOOL->GetText(1), "Write a message");
        ASSERT_TRUE(World.RunTo(140));
        // The game executed the host's totals at its exchange ticks.
        EXPECT_EQ(+GLOBAL_GAME_DATA.NextExchangeTick, 142u);
        // The game goes while the net and host still exist. The hooks refer to the local host, so
        // they are cleared before it leaves scope.
        GLOBAL_GAME_DATA.RemoveAllData();
        World.Os.OnPause = nullptr;
        World.AfterTick = nullptr;
    }

    // A goal of the save that points past the players fails the build.
    GLOBAL_GAME_DATA.RemoveAllData();
    // Back to the machine's byte order for the edits, then once more to the file's.
    EndianConvert_GLOBAL_GAME_DATA_STRUCT(&saved);
    saved.Player[1].Goal[0].Type = 3;
    saved.Player[1].Goal[0].Owner = 1;
    saved.Player[1].Goal[0].Index = 9;
    EndianConvert_GLOBAL_GAME_DATA_STRUCT(&saved);
    std::vector<u8> file = ScratchDir::Read("data/save/temp.sav");
    // The record stands at the start of the file, so this replaces it and leaves the computer
    // player and the world as they were.
    std::memcpy(file.data(), &saved, sizeof saved);
    ScratchDir::Write("data/save/temp.sav", file);
    const u32 blocks = ZephraMemory::MallocsUsed;
    // The message must speak of goals, which shows that the build got as far as checking them and
    // did not fail earlier.
    EXPECT_NE(FailedBuild(GAME_MODE_NETWORK, (uintptr_t)Lobby(52, {0, 3}, 3)).find("goals"), std::string::npos);
    ExpectNothingLeft(blocks);
}

}  // namespace
