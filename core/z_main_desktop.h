// The front-end desktop: the player chooses a game or to quit.
#pragma once
#include <cstdint>

#include "framework/zephra-types.h"

class Z_MAIN_DESKTOP {
public:
    void Construct(u8 result);
    // One front-end frame; 0 once the player has chosen.
    u32 Work();
    u8 GetGameMode();
    uintptr_t GetGameParam();
    void Destruct();

private:
    u8 Result = 0;
};
