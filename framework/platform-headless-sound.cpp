/*
 * Counts opens and closes and notes each start before the shared mixer checks it, so an
 * out-of-range channel is recorded but plays nothing.
 */
#include "framework/platform-headless-sound.h"

bool HeadlessSound::Open() {
    ++Opens;
    if (FailOpen) return false;
    IsOpen = true;
    return true;
}

void HeadlessSound::Close() {
    ++Closes;
    IsOpen = false;
}

void HeadlessSound::Play(u32 channel) {
    Played.push_back(channel);
    SoundGeneric::Play(channel);
}

std::vector<s16> HeadlessSound::MixFrames(u32 frames) {
    std::vector<s16> out((size_t)frames * 2);
    Mix(out.data(), frames);
    return out;
}
