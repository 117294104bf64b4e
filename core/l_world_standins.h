// The world objects that are not in the program yet: orders, stores, markings, soldier
// groups, missiles, statistics and the terrain changer, and the tick's calls into the
// unit jobs, the computer players, the goals, save games, sound and the in-game
// desktop that are still missing. Each keeps its place in the world's order of
// creation, saving and ticking, and does the least its callers rely on: it holds
// nothing, saves and loads nothing (its block will follow in place when it is filled
// in), and its tick job does nothing. Each is named after the object or operation it
// stands for, so that it is replaced by the real one where it is.
#pragma once
#include "framework/zephra-types.h"

// A pool without records: created with its capacity, saved as no bytes at all.
class WORLD_STANDIN_POOL {
public:
    u32 Capacity = 0;

    void Construct(u32 capacity) { Capacity = capacity; }
    void Destruct() { Capacity = 0; }
    u32 Save(int*) { return 1; }
    u32 Load(int*) { return 1; }
};

class L_ORDER_POOL : public WORLD_STANDIN_POOL {
public:
    static constexpr u32 GameCapacity = 3000;
};
class L_STOCK_POOL : public WORLD_STANDIN_POOL {
public:
    static constexpr u32 GameCapacity = 60;
};
class L_MARKING_POOL : public WORLD_STANDIN_POOL {
public:
    static constexpr u32 GameCapacity = 800;
};
class L_UNIT_GROUP_POOL : public WORLD_STANDIN_POOL {
public:
    static constexpr u32 GameCapacity = 100;
    void WorkOnGroups() {}
};
class L_MISSILE_POOL : public WORLD_STANDIN_POOL {
public:
    static constexpr u32 GameCapacity = 200;
    void WorkOnAllMissiles() {}
};
class L_STATISTIC : public WORLD_STANDIN_POOL {
public:
    static constexpr u32 Players = 8;
};
// Terrain changes: the tick's plant growth.
class L_MAPMODIFY {
public:
    void CheckForGrowing(u32) {}
};

extern L_ORDER_POOL* lpORDERPOOL;
extern L_STOCK_POOL* lpSTOCKPOOL;
extern L_MARKING_POOL* lpMARKINGPOOL;
extern L_UNIT_GROUP_POOL* lpUNITGROUPPOOL;
extern L_MISSILE_POOL* lpMISSILEPOOL;
extern L_STATISTIC* lpSTATISTIC;
extern L_MAPMODIFY* lpMAPMODIFY;

// What the tick and the frame asked of the stand-ins below, for the callers' checks.
struct WORLD_STANDIN_CALLS {
    u32 SoundUpdates = 0;
    u32 OrderUpdates = 0;    // L_UNIT_POOL::UpdateOrders
    u32 ComputerThinks = 0;  // C_CENTRAL::WorkOnAI
    u32 GoalChecks = 0;      // WorkOnAllGoals
    u32 LastSaveTick = 0;    // the tick of the last SaveGame
    u32 Saves = 0;
    u8 LastSaveSlot = 255;
    u32 DesktopWorks = 0;    // GGUI_DESKTOP::Work
    u32 Displays = 0;        // MAIN_DisplayAll
    u32 GamesDestroyed = 0;  // MAIN_DestroyGame
    // Answers.
    u32 GoalResult = 0;      // 0 goes on, 2 won, 3 lost
    u32 DesktopResult = 1;   // 0: the player left the game
};
extern WORLD_STANDIN_CALLS WORLD_STANDINS;
// Nothing asked; the goals undecided and the desktop going on.
void WORLD_STANDIN_Reset();

void WORLD_STANDIN_X_SOUND_POOL_Update();
// The network game's lock-step exchange: here the queue runs at every tick.
void WORLD_STANDIN_SYS_NET_Exchange();
void WORLD_STANDIN_L_UNIT_POOL_UpdateOrders();
void WORLD_STANDIN_C_CENTRAL_WorkOnAI(u8 player);
u32 WORLD_STANDIN_WorkOnAllGoals();
void WORLD_STANDIN_SaveGame(u8 slot);
u32 WORLD_STANDIN_GGUI_DESKTOP_Work();
void WORLD_STANDIN_MAIN_DisplayAll();
void WORLD_STANDIN_MAIN_DestroyGame();
// The display palette's colour cycles: 1 when one rotated.
u32 WORLD_STANDIN_GFX_PALETTE_UpdateAllColorCycles();
