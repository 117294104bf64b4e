/*
 * Checks which fields ClearAllData resets and which it leaves to the code that starts or loads a
 * game, then how player numbers are bounded. The record is first filled with a pattern, so a field
 * that was left alone shows it afterwards. The live pointers sit outside the record in
 * GLOBAL_GAME_LIVE, yet the same call must clear them.
 */
#include "core/global_game_data.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(GlobalGameData, ClearAllDataResetsWhatANewGameStartsFrom) {
    // Packed fields are read through copies: gtest takes its values by reference.
    static GLOBAL_GAME_DATA_STRUCT d;
    // 0xAB differs from the reset values 0, 1 and 255, so a skipped field cannot pass for a reset
    // one.
    std::memset(&d, 0xAB, sizeof(d));
    // The address of d serves only as a non-null value. The reset must drop these pointers without
    // following or freeing them.
    GLOBAL_GAME_LIVE.Session = (SYS_NET_DPLAY*)&d;
    GLOBAL_GAME_LIVE.PackageData[11] = (u8*)&d;
    GLOBAL_GAME_LIVE.ComputerPlayer[7] = (C_CENTRAL*)&d;
    d.ClearAllData();

    for (u32 v : {d.FrameClock, d.AnimationStep, d.LoadClock, d.AnimationTimer, d.LogicTimer, d.MinimapTimer,
                  d.TacticMission, d.SessionSlot, d.NetworkThread})
        EXPECT_EQ(v, 0u);
    EXPECT_EQ(d.Redraw, 1);
    EXPECT_EQ(d.MinimapRedraw, 1);
    for (u32 p = 0; p < 8; p++) {
        EXPECT_EQ(d.PlayerShades[p][0], 255);
        // Only the first shade of a player's row is reset; the next one keeps the pattern.
        EXPECT_EQ(d.PlayerShades[p][1], 0xAB);
        EXPECT_EQ(d.PlayerMapColor[p], 255);
    }
    for (const SYS_NET_PACKAGE_HEADER& package : d.Package) {
        // Clearing the slot is enough here; the rest of the package header, such as its type,
        // stays.
        EXPECT_EQ((u32)package.DataSlot, 0u);
        EXPECT_EQ((u32)package.Type, 0xABABABABu);
    }
    for (u32 p = 0; p < 8; p++) {
        const GLOBAL_PLAYER_DATA_STRUCT& player = d.Player[p];
        EXPECT_EQ((u32)player.TakesPart, 0u);
        EXPECT_EQ((u32)player.Computer, 0u);
        EXPECT_EQ((u32)player.ComputerPlayerSlot, 0u);
        EXPECT_EQ((u32)player.ExchangeWord, 0xABABABABu);
        EXPECT_EQ(player.StartX, 0);
        EXPECT_EQ(player.StartY, 0);
        // Each player starts allied with himself alone: player 3's row is 0 0 0 1 0 0 0 0.
        for (u32 q = 0; q < 8; q++) EXPECT_EQ((u32)player.Alliance[q], q == p ? 1u : 0u);
        // 255 marks a goal slot as free.
        for (const GLOBAL_PLAYER_MISSION_STRUCT& goal : player.Goal) EXPECT_EQ(goal.Type, 255);
        // The ware distribution of the game before is gone: the defaults again.
        EXPECT_EQ(player.WareDistribution[0][0], 5);
        EXPECT_EQ(player.WareDistribution[2][5], 4);
        EXPECT_EQ(player.WareDistribution[28][26], 5);
    }
    EXPECT_EQ(GLOBAL_GAME_LIVE.Session, nullptr);
    EXPECT_EQ(GLOBAL_GAME_LIVE.PackageData[11], nullptr);
    EXPECT_EQ(GLOBAL_GAME_LIVE.ComputerPlayer[7], nullptr);

    // What a new game or a load sets for itself stays.
    for (u32 v : {d.Tick, d.NextExchangeTick, d.PackageNumber, d.NetUnusedWord, d.NetWordA, d.TotalReady,
                  d.SendNext, d.NetWordB, d.TimeOut, d.NetWordC, d.NetTickWord})
        EXPECT_EQ(v, 0xABABABABu);
    for (u8 v : {d.ViewX, d.ViewY, d.PlayerAmount, d.ThisPlayer, d.GameType, d.SchoolSelection,
                 d.StoreSelection, d.MissionNumber})
        EXPECT_EQ(v, 0xAB);
    EXPECT_EQ((u16)d.ResultCounter[0], 0xABAB);
    EXPECT_EQ((u16)d.ExchangeRole, 0xABAB);
}

TEST(GlobalGameData, PlayerNumbersOutsideTheSlotsPickPlayerZero) {
    static GLOBAL_GAME_DATA_STRUCT d;
    EXPECT_EQ(&d.GetPlayer(7), &d.Player[7]);
    // Addresses are compared, as equal contents would not prove which slot was picked. 7 is the
    // last slot; 8 and 255 both fall back to player 0, so a write through such a number changes
    // player 0.
    EXPECT_EQ(&d.GetPlayer(8), &d.Player[0]);
    EXPECT_EQ(&d.GetPlayer(255), &d.Player[0]);
    d.SetThisPlayer(3);
    d.SetPlayerAmount(6);
    EXPECT_EQ(d.ThisPlayer, 3);
    EXPECT_EQ(d.PlayerAmount, 6);
}

}  // namespace
