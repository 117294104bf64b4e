/*
 * Answers goal checks, saves, loads, alert jumps and chat lines by counting them in GameCalls;
 * only the network exchange does work, on the command pool.
 */
#include "core/standins_game.h"

#include "core/global_game_data.h"
#include "core/l_command_pool.h"

namespace STANDIN {

GAME_CALLS GameCalls;

void ResetGame() { GameCalls = GAME_CALLS(); }

u32 WorkOnAllGoals() {
    GameCalls.GoalChecks++;
    return GameCalls.GoalResult;
}

u32 SaveGame(u8 slot) {
    GameCalls.Saves++;
    GameCalls.LastSaveSlot = slot;
    GameCalls.LastSaveTick = GLOBAL_GAME_DATA.Tick;
    return 0;
}

u32 LoadGame(u8) {
    GameCalls.Loads++;
    return 0;
}

u32 JumpToIrration() {
    GameCalls.AlertJumps++;
    return 0;
}

u32 SendNewGameMessage(const char*, const u32*) {
    GameCalls.ChatLines++;
    return 0;
}

// The pool is used without a null test, so it must exist before the first exchange.
void SYS_NET_Exchange() { lpCOMMANDPOOL->WorkOnAllCommands(); }

}  // namespace STANDIN
