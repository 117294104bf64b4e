/*
 * Defines the global game record with the objects kept beside it, and resets them between games.
 * ClearAllData only overwrites pointers, so whatever they own must be released beforehand. The
 * remaining functions are small guarded lookups that check player numbers, map positions or free
 * goal slots before touching the arrays behind them.
 */
#include "core/global_game_data.h"

#include "core/l_economy.h"
#include "core/c_services.h"
#include "core/l_map.h"
#include "core/x_pattern.h"
#include "core/x_services.h"

GLOBAL_GAME_DATA_STRUCT GLOBAL_GAME_DATA;
GLOBAL_GAME_OBJECTS GLOBAL_GAME_LIVE;
GLOBAL_PLAYER_IRRATION_STRUCT GLOBAL_PLAYER_IRRATION;
TEXT_LIB* lpNAME_LIBRARY = nullptr;
BOB_RESOURCE* lpGUIBOBRESOURCE = nullptr;
GFX_BOB* lpMOUSE_BOB[GLOBAL_MOUSE_BOBS] = {};

void GLOBAL_GAME_DATA_STRUCT::ClearAllData() {
    FrameClock = 0;
    AnimationStep = 0;
    LoadClock = 0;
    AnimationTimer = 0;
    LogicTimer = 0;
    MinimapTimer = 0;
    Redraw = 1;
    MinimapRedraw = 1;
    for (u32 p = 0; p < GLOBAL_PLAYER_COUNT; p++) {
        PlayerShades[p][0] = 255;
        PlayerMapColor[p] = 255;
    }
    TacticMission = 0;
    NetworkThread = 0;
    ClearPointerSlots();
    // Forgotten, not freed: releasing the owned objects comes before the reset.
    GLOBAL_GAME_LIVE = {};
    for (GFX_BOB*& shape : lpMOUSE_BOB) shape = nullptr;
    lpPATTERN = nullptr;
    lpNAME_LIBRARY = nullptr;
    for (u32 p = 0; p < GLOBAL_PLAYER_COUNT; p++) {
        GLOBAL_PLAYER_DATA_STRUCT& player = Player[p];
        player.TakesPart = 0;
        player.Computer = 0;
        player.StartX = 0;
        player.StartY = 0;
        // Each player starts allied with himself alone: for p = 2 only Alliance[2] becomes 1.
        for (u32 q = 0; q < GLOBAL_PLAYER_COUNT; q++) player.Alliance[q] = q == p;
        for (GLOBAL_PLAYER_MISSION_STRUCT& goal : player.Goal) goal.Type = 255;
        L_ECONOMY::ResetAll(player.WareDistribution);
    }
}

void GLOBAL_GAME_DATA_STRUCT::ClearPointerSlots() {
    SessionSlot = 0;
    for (SYS_NET_PACKAGE_HEADER& package : Package) package.DataSlot = 0;
    for (GLOBAL_PLAYER_DATA_STRUCT& player : Player) player.ComputerPlayerSlot = 0;
}

void GLOBAL_GAME_DATA_STRUCT::PlayPositionSample(u16 sound, u8 x, u8 y) {
    if (!lpMAP || !lpMAP->CheckValidPosition(x, y)) return;
    // Explored holds one bit per player, so player 3 tests mask 8. The & 7 keeps the shift within
    // those eight bits.
    if (lpMAP->GetMapPos(x, y)->Explored & (1u << (ThisPlayer & 7))) lpXSERVICES->Play2DObject(sound, x, y);
}

C_CENTRAL* GLOBAL_ComputerPlayerPresent(u8 player) {
    // The range test comes first because it guards both arrays indexed by player.
    if (player >= GLOBAL_PLAYER_COUNT || !GLOBAL_GAME_DATA.Player[player].Computer || !lpCSERVICES) return nullptr;
    return GLOBAL_GAME_LIVE.ComputerPlayer[player];
}

u32 GLOBAL_PLAYER_DATA_STRUCT::AddNewMissionGoal(const GLOBAL_PLAYER_MISSION_STRUCT* goal) {
    // Slots run from 0 to 9, so the 255 for a full list cannot be mistaken for one.
    for (u32 k = 0; k < GLOBAL_GOAL_COUNT; k++) {
        if (Goal[k].Type != 255) continue;
        Goal[k] = *goal;
        return k;
    }
    return 255;
}
