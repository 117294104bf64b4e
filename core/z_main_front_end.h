// The front end as the program main drives it: built when the front end opens with the
// result of the game that just ended, run one frame at a time until the player has chosen,
// then asked for the choice and deleted. The core never includes the front end: the
// program's entry installs the factory (program/ostvale.cpp), tests install their own.
#pragma once
#include <cstdint>

#include "framework/zephra-types.h"

class Z_MAIN_FRONT_END {
public:
    virtual ~Z_MAIN_FRONT_END() = default;
    // One front-end frame: 0 once the player has chosen a game or to quit.
    virtual u32 Work() = 0;
    // 0 one mission, 1 a saved game, 2 a network game, 3 quit.
    virtual u8 GetGameMode() = 0;
    // The mission number, the save slot or the session object (whose ownership passes to
    // the game).
    virtual uintptr_t GetGameParam() = 0;
    // Frees what the front end owns, but the session object of a network game that starts.
    virtual void Destruct() = 0;
};

// Builds the front end for a result (1 lost, 2 won, anything else the main menu); null
// while none is installed.
extern Z_MAIN_FRONT_END* (*MAIN_NewFrontEnd)(u8 result);
