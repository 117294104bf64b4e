#include "core/main_game.h"

#include "core/ostvale-main.h"

// Until the world, the settings and the in-game interface exist, no game can be
// built: the program runs its intro, its front end and its quit path.
namespace {
u16 PrefsGameSpeed = 28;
}

void MAIN_InstallPrefs() {}
void MAIN_SetPrefsGameSpeed(u16 speed) { PrefsGameSpeed = speed; }
u16 MAIN_PrefsGameSpeed() { return PrefsGameSpeed; }

bool MAIN_InitGlobalObjects() {
    SetGameSpeed(56);
    return true;
}

void MAIN_RemoveGlobalObjects() {}
void MAIN_InitMusic() {}
bool MAIN_InitializeGame(u8, uintptr_t) { return false; }
u8 MAIN_WorkOnGame() { return 1; }
void MAIN_RedrawInterface() {}
