/*
 * Stands in for the menu: Construct registers the desktop and loads its texts, Work reports a
 * finished choice on its first call, and the getters return the static choice.
 */
#include "core/z_main_desktop.h"

#include "core/global_prefs.h"
#include "core/main_display.h"
#include "core/ostvale-main.h"
#include "core/text_lib.h"
#include "framework/zephra-string.h"

u8 Z_MAIN_DESKTOP::ChosenMode = GAME_MODE_MISSION;
uintptr_t Z_MAIN_DESKTOP::ChosenParam = 1;

// Until the front end's screens exist, the choice is made at once.
void Z_MAIN_DESKTOP::Construct(u8 result) {
    Result = result;
    lpMAINDESKTOP = this;
    InitializeGameLanguage(OstvalePrefs.Language);
}

void Z_MAIN_DESKTOP::InitializeGameLanguage(u8) {
    OstvalePrefs.SetLanguage();
    // Texts is null on the first call; later calls replace the previous language's texts.
    delete Texts;
    char path[64];
    ZephraString::StringPrint(path, sizeof path, "data/misc/setup.%s", OstvalePrefs.LanguageCode);
    Texts = new TEXT_LIB(path);
}

u32 Z_MAIN_DESKTOP::Work() {
    MAIN_UpdateInput();
    return 0;
}

u8 Z_MAIN_DESKTOP::GetGameMode() { return ChosenMode; }
uintptr_t Z_MAIN_DESKTOP::GetGameParam() { return ChosenParam; }
void Z_MAIN_DESKTOP::Destruct() {
    delete Texts;
    // The destructor calls Destruct again after an explicit call; null makes that second delete
    // harmless.
    Texts = nullptr;
    Result = 0;
}
