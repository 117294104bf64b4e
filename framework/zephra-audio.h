// Sound: the sound mode chosen by the game and the sound slots' life cycle.
#pragma once
#include "zephra-types.h"

class ZephraAudio {
public:
    static u16 SoundChannels;
    static u8 SoundBits;
    static u32 SoundRate;
    static u32 SoundActive;

    static void ResetDefaults();
    static void SetSoundMode(u16 channels, u8 bits, u32 rate);
    static bool SoundInit();
    static void SoundUpdate();
    static void SoundShutDown();
};
