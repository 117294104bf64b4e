/*
 * Defines the world's pool pointers, null at start, and answers the calls of the tick and the
 * frame, for the most part by counting them in WORLD_STANDINS. Two calls do real work: the network
 * exchange runs the command queue, and destroying a game destructs the world's globals. The goal
 * check and the desktop return whatever answer was put into WORLD_STANDINS beforehand.
 */
#include "core/l_world_standins.h"

#include "core/global_game_data.h"
#include "core/l_command_pool.h"
#include "core/l_globals.h"

L_ORDER_POOL* lpORDERPOOL = nullptr;
L_STOCK_POOL* lpSTOCKPOOL = nullptr;
L_MARKING_POOL* lpMARKINGPOOL = nullptr;
L_UNIT_GROUP_POOL* lpUNITGROUPPOOL = nullptr;
L_MISSILE_POOL* lpMISSILEPOOL = nullptr;
L_STATISTIC* lpSTATISTIC = nullptr;
L_MAPMODIFY* lpMAPMODIFY = nullptr;

WORLD_STANDIN_CALLS WORLD_STANDINS;

// A fresh value brings back the member initialisers, not plain zeros: LastSaveSlot returns to 255
// and DesktopResult to 1.
void WORLD_STANDIN_Reset() { WORLD_STANDINS = WORLD_STANDIN_CALLS{}; }

void WORLD_STANDIN_X_SOUND_POOL_Update() { WORLD_STANDINS.SoundUpdates++; }
void WORLD_STANDIN_SYS_NET_Exchange() { lpCOMMANDPOOL->WorkOnAllCommands(); }
void WORLD_STANDIN_L_UNIT_POOL_UpdateOrders() { WORLD_STANDINS.OrderUpdates++; }
void WORLD_STANDIN_C_CENTRAL_WorkOnAI(u8) { WORLD_STANDINS.ComputerThinks++; }

u32 WORLD_STANDIN_WorkOnAllGoals() {
    WORLD_STANDINS.GoalChecks++;
    return WORLD_STANDINS.GoalResult;
}

void WORLD_STANDIN_SaveGame(u8 slot) {
    WORLD_STANDINS.Saves++;
    WORLD_STANDINS.LastSaveSlot = slot;
    WORLD_STANDINS.LastSaveTick = GLOBAL_GAME_DATA.Tick;
}

u32 WORLD_STANDIN_GGUI_DESKTOP_Work() {
    WORLD_STANDINS.DesktopWorks++;
    return WORLD_STANDINS.DesktopResult;
}

void WORLD_STANDIN_MAIN_DisplayAll() { WORLD_STANDINS.Displays++; }

// Removing a game takes its world with it.
void WORLD_STANDIN_MAIN_DestroyGame() {
    WORLD_STANDINS.GamesDestroyed++;
    L_GLOBALS_DestructAll();
}

u32 WORLD_STANDIN_GFX_PALETTE_UpdateAllColorCycles() { return 0; }
