#include "core/main_game.h"

#include "core/global_prefs.h"
#include "core/main_game_setting.h"
#include "core/ostvale-main.h"

// Until the world and the in-game interface exist, no game can be built: the
// program runs its intro, its front end and its quit path.

void MAIN_InstallPrefs() {
    OstvalePrefs.HighRes = 1;
    OstvalePrefs.SetLanguage();
}

void MAIN_SetPrefsGameSpeed(u16 speed) { OstvalePrefs.GameSpeed = speed; }
u16 MAIN_PrefsGameSpeed() { return OstvalePrefs.GameSpeed; }

bool MAIN_InitGlobalObjects() {
    GLOBAL_GAME_SETTINGS.Load();
    SetGameSpeed(56);
    return true;
}

void MAIN_RemoveGlobalObjects() { GLOBAL_GAME_SETTINGS.DestructMusic(); }
void MAIN_InitMusic() { GLOBAL_GAME_SETTINGS.InitMusic(); }
bool MAIN_InitializeGame(u8, uintptr_t) { return false; }
u8 MAIN_WorkOnGame() { return 1; }
void MAIN_RedrawInterface() {}
