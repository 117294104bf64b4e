// The front-end desktop: the player chooses a game or to quit.
#pragma once
#include <cstdint>

#include "framework/zephra-types.h"

class TEXT_LIB;

class Z_MAIN_DESKTOP {
public:
    // What the player chooses while the front end's screens do not exist: the first
    // mission (mode 0, parameter the mission number); tests may choose to quit (mode 3).
    static u8 ChosenMode;
    static uintptr_t ChosenParam;

    ~Z_MAIN_DESKTOP() { Destruct(); }
    void Construct(u8 result);
    // Sets the language again and loads the menu texts of that language (the
    // argument is not used).
    void InitializeGameLanguage(u8 language);
    // One front-end frame; 0 once the player has chosen.
    u32 Work();
    u8 GetGameMode();
    uintptr_t GetGameParam();
    void Destruct();

private:
    u8 Result = 0;
    TEXT_LIB* Texts = nullptr;
};
