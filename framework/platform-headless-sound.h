// The headless sound platform: no device; it records what it is asked to play and
// mixes only when a test asks for output.
#pragma once
#include <vector>

#include "platform-sound.h"

class HeadlessSound : public SoundGeneric {
public:
    bool FailOpen = false;  // Open refuses, as a host without audio would
    bool IsOpen = false;
    u32 Opens = 0;
    u32 Closes = 0;
    std::vector<u32> Played;  // the channel of every start, in order

    bool Open() override;
    void Close() override;
    void Play(u32 channel) override;

    // The next frames of interleaved stereo output.
    std::vector<s16> MixFrames(u32 frames);
};
