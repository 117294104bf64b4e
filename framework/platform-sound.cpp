/*
 * Keeps the channel table and mixes it into stereo output, on SDL's audio thread when a device is
 * open. Control calls change a channel between Lock and Unlock, and Mix advances its position and
 * clears Playing at the end. Lock holds the callback off, so Mix takes no lock of its own.
 */
#include "framework/platform-sound.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "framework/zephra-mem.h"

void SoundGeneric::Upload(u32 channel, u8* buffer, u32 frames, u8 bits, u32 rate) {
    if (channel >= channels) return;
    Lock();
    u8* old = Channel[channel].Buffer;
    // Replaces the whole entry, so the channel is stopped until Play. The buffer must not be the
    // one already held, since that is freed below.
    Channel[channel] = SoundChannel{buffer, frames, bits, rate, 0, 0};
    Unlock();
    ZephraMemory::FreeMemory(old);
}

void SoundGeneric::Play(u32 channel) {
    if (channel >= channels) return;
    Lock();
    Channel[channel].Position = 0;
    // A channel without a sample stays silent.
    Channel[channel].Playing = Channel[channel].Buffer != nullptr;
    Unlock();
}

void SoundGeneric::Stop(u32 channel) {
    if (channel >= channels) return;
    Lock();
    Channel[channel].Playing = 0;
    Unlock();
}

void SoundGeneric::Free(u32 channel) {
    if (channel >= channels) return;
    // Detached under the lock, released outside it: the mixer never reads a freed buffer.
    Lock();
    u8* old = Channel[channel].Buffer;
    Channel[channel] = SoundChannel{};
    Unlock();
    ZephraMemory::FreeMemory(old);
}

bool SoundGeneric::Playing(u32 channel) {
    if (channel >= channels) return false;
    Lock();
    bool playing = Channel[channel].Playing != 0;
    Unlock();
    return playing;
}

void SoundGeneric::Mix(s16* output, u32 frames) {
    // Cleared first because channels are added onto it, and silence remains when none plays.
    std::memset(output, 0, (size_t)frames * 2 * sizeof(s16));
    if (OutputRate == 0) return;
    for (SoundChannel& ch : Channel) {
        if (!ch.Playing) continue;
        // Nearest-sample resampling: each output frame takes the source sample it falls on.
        const u64 step = ((u64)ch.Rate << 16) / OutputRate;
        // Step is in 1/65536 samples: a rate of 22050 at 44100 output gives 32768, so each source
        // sample is used twice.
        for (u32 i = 0; i < frames; ++i) {
            u64 index = ch.Position >> 16;
            // Tested before reading, so an empty sample ends at once.
            if (index >= ch.Frames) {
                ch.Playing = 0;
                break;
            }
            s32 v;
            if (ch.Bits == 8) {
                // Scales 8 bits to the 16-bit range: -128 becomes -32768 and 127 becomes 32512.
                v = (s32)(s8)ch.Buffer[index] * 256;
            } else {
                s16 s;
                std::memcpy(&s, ch.Buffer + 2 * index, 2);
                v = s;
            }
            // Centred at full volume: the same sample on both sides.
            s32 left = std::clamp<s32>(output[2 * i] + v, -32768, 32767);
            // The limit applies after each channel: 30000 plus 10000 is held at 32767 before the
            // next is added.
            output[2 * i] = output[2 * i + 1] = (s16)left;
            ch.Position += step;
        }
    }
}

namespace {

void MixCallback(void* user, Uint8* stream, int length) {
    // A stereo frame is 4 bytes, so 4096 bytes are 1024 frames.
    static_cast<SoundGeneric*>(user)->Mix(reinterpret_cast<s16*>(stream), (u32)length / 4);
}

}  // namespace

bool SoundEnvironment::Open() {
    if (Device) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = MixCallback;
    want.userdata = this;
    // SDL converts to whatever the host device takes, so the mixer's format is fixed.
    Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (Device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Set while the device is still paused, before the callback can need it.
    OutputRate = (u32)have.freq;
    SDL_PauseAudioDevice(Device, 0);
    return true;
}

void SoundEnvironment::Close() {
    if (!Device) return;
    // Closing ends the callback before the subsystem goes. Samples stay in their channels.
    SDL_CloseAudioDevice(Device);
    Device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundEnvironment::Lock() {
    // Without a device no callback runs, so channels can be filled before Open.
    if (Device) SDL_LockAudioDevice(Device);
}

void SoundEnvironment::Unlock() {
    if (Device) SDL_UnlockAudioDevice(Device);
}
