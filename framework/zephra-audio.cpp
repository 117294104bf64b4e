#include "framework/zephra-audio.h"

u16 ZephraAudio::SoundChannels = 0;
u8 ZephraAudio::SoundBits = 0;
u32 ZephraAudio::SoundRate = 0;
u32 ZephraAudio::SoundActive = 0;

void ZephraAudio::ResetDefaults() {
    SoundChannels = 0;
    SoundBits = 0;
    SoundRate = 0;
    SoundActive = 0;
}

void ZephraAudio::SetSoundMode(u16 channels, u8 bits, u32 rate) {
    SoundChannels = channels;
    SoundBits = bits;
    SoundRate = rate;
}

bool ZephraAudio::SoundInit() {
    SoundActive = 1;
    return true;
}

void ZephraAudio::SoundUpdate() {}

void ZephraAudio::SoundShutDown() { SoundActive = 0; }
