#include "core/main_game.h"

#include "core/global_game_data.h"
#include "core/l_map.h"
#include "core/main_game_setting.h"
#include "core/ostvale-main.h"

// Until the world and the in-game interface exist, no game can be built: the
// program runs its intro, its front end and its quit path.

bool MAIN_InitGlobalObjects() {
    GLOBAL_GAME_SETTINGS.Load();
    SetGameSpeed(56);
    return true;
}

void MAIN_RemoveGlobalObjects() { GLOBAL_GAME_SETTINGS.DestructMusic(); }
bool MAIN_InitializeGame(u8, uintptr_t) { return false; }
// Until a game can be built there is no world to run.
u8 MAIN_WorkOnGame() { return lpMAP ? (u8)GLOBAL_GAME_DATA.WorkOnGame() : 1; }
void MAIN_RedrawInterface() {}
