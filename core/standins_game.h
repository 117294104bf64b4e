// Stands in for the game-state parts until they exist: the goals, save games and the
// network game's lock-step exchange.
#pragma once
#include "framework/zephra-types.h"

namespace STANDIN {

struct GAME_CALLS {
    u32 GoalChecks = 0;      // WorkOnAllGoals
    u32 LastSaveTick = 0;    // the tick of the last SaveGame
    u32 Saves = 0;
    u8 LastSaveSlot = 255;
    u32 Loads = 0;           // LoadGame
    u32 GoalResult = 0;      // WorkOnAllGoals' answer: 0 goes on, 2 won, 3 lost
    u32 AlertJumps = 0;      // JumpToIrration
    u32 ChatLines = 0;       // SendNewGameMessage
};

extern GAME_CALLS GameCalls;

// Nothing asked; the goals undecided.
void ResetGame();

u32 WorkOnAllGoals();
// Saving is not there yet: counted, nothing written, 0.
u32 SaveGame(u8 slot);
// Loading a saved game is not there yet: 0, nothing read.
u32 LoadGame(u8 slot);
// The view goes to the last alert: there is none to go to yet.
u32 JumpToIrration();
// A chat line to the players whose flags are set; nobody to send it to yet: 0.
u32 SendNewGameMessage(const char* text, const u32* players);
// Here the queue runs at every tick.
void SYS_NET_Exchange();

}  // namespace STANDIN
