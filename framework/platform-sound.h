// The framework's sound platform: sixteen channels that each play one mono sample
// at its own rate, full volume and centred, mixed into the host's audio stream.
#pragma once
#include "zephra-types.h"

// One channel: the sample it owns and where playing has got to.
struct SoundChannel {
    u8* Buffer;     // signed 8-bit or host-order 16-bit samples (a tracked block), owned
    u32 Frames;     // samples in Buffer
    u8 Bits;        // 8 or 16
    u32 Rate;       // samples per second
    u32 Playing;    // 1 from a start until the end of the sample or a stop
    u64 Position;   // in 1/65536 samples
};

// The portable part: the channel table and the mixer. A platform whose mixer runs on
// another thread guards the table through Lock and Unlock.
class SoundGeneric {
public:
    static constexpr u32 channels = 16;
    // Rate of the mixed output, set by Open.
    u32 OutputRate = 44100;

    virtual ~SoundGeneric() = default;
    virtual bool Open() = 0;
    virtual void Close() = 0;

    // Takes the buffer over; a buffer the channel still held is released.
    virtual void Upload(u32 channel, u8* buffer, u32 frames, u8 bits, u32 rate);
    // Starts the channel's sample from its beginning, cutting what it played.
    virtual void Play(u32 channel);
    virtual void Stop(u32 channel);
    // Stops the channel and releases its sample.
    virtual void Free(u32 channel);
    bool Playing(u32 channel);

    // Adds nothing on this platform: every sound plays at full volume, centred, at its own rate.
    virtual void SetSoundVolume(u32, s32) {}
    virtual void SetSoundFrequency(u32, s32) {}
    virtual void SetSoundPan(u32, s32) {}

    // Mixes frames of interleaved stereo 16-bit output (left, right) from every
    // playing channel, each resampled to the output rate, summed and limited.
    void Mix(s16* output, u32 frames);

protected:
    virtual void Lock() {}
    virtual void Unlock() {}

    SoundChannel Channel[channels] = {};
};

// SDL2: one audio device whose callback thread runs the mixer.
class SoundEnvironment : public SoundGeneric {
public:
    bool Open() override;
    void Close() override;

protected:
    void Lock() override;
    void Unlock() override;

private:
    u32 Device = 0;  // SDL audio device id, 0 when closed
};
