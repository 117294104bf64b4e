// Sound: numbered sound slots filled from WAV files or images, played through the
// sound platform.
#pragma once
#include "zephra-types.h"

class SoundGeneric;

// One sound slot.
struct ZephraSound {
    u8 Loaded;           // 1 once uploaded to the platform: the slot is valid
    u16 FormatTag;       // 1 PCM, 2 Microsoft ADPCM
    s8 Priority;         // 10, -10 or 0
    u16 Channels;
    u32 SampleRate;
    u16 BlockAlign;
    u32 BytesPerSecond;
    u16 BitsPerSample;
    u32 DataSize;        // bytes of sample data
    u32 DataOffset;      // offset of the samples in the WAV image
    u32 PlayTime;        // milliseconds one play takes
    u32 EndTime;         // clock time at which the current play ends; 0 when not playing
    u32 Loop;
    char* Name;          // owned copy of the file name
    u8* SampleData;      // owned until the upload, which hands it to the platform
};

// PlaySound flags.
enum : u32 {
    ZEPSOUND_LOOP = 1,
    ZEPSOUND_NOLOOP = 2,
    ZEPSOUND_HIGH = 4,
    ZEPSOUND_LOW = 16
};

class ZephraAudio {
public:
    static constexpr u32 MaxSounds = 32;
    static ZephraSound Sound[MaxSounds];
    static u32 SoundActiveStatus;
    static u32 UseSoundStatus;
    static u16 PrimaryChannels;
    static u8 PrimaryBitRate;
    static u32 PrimaryFrequency;
    // The sound platform; the SDL2 one unless a test puts another in its place.
    static SoundGeneric* Platform;

    // Sets the defaults of a program start (the slots must be empty: sound shut down).
    static void ResetDefaults();

    // Slots.
    static void SetSoundMode(u16 channels, u8 bits, u32 rate);
    static bool SoundInit();
    static void SoundShutDown();
    static void SoundActivate();
    static void SoundDeActivate();
    static u32 SoundActive();
    static void SetMaxSounds(u32 n);
    static u32 ValidSound(u32 id);
    static u32 UploadSound(u32 id);
    static u32 PlaySound(u32 id, u32 flags, s32 volume, s32 frequency, s32 pan);
    static void StopSound(u32 id);
    static void StopAllSounds();
    static void FreeAllSounds();
    static void FreeSound(u32 id);
    static u32 SoundStatus(u32 id);
    static u32 SoundLength(u32 id);
    static void WhilePlaying(u32 id);
    static u32 FindFreeSoundID();
    static u32 ValidSoundPriority(u32 id);
    static u32 SetSoundVolume(u32 id, s32 volume);
    static u32 SetSoundFreq(u32 id, s32 frequency);
    static u32 SetSoundPan(u32 id, s32 pan);
    static void SoundUpdate();

    // WAV files and images.
    // Decodes a WAV image of size bytes into slot id; with release 1 the call owns the
    // (tracked) image and frees it on every path.
    static u32 DecodeWAV(u32 id, void* image, u32 size, u32 release);
    static u32 LoadSound(u32 id, const char* name, int* file);
    static u32 LoadWAV(u32 id, int* file);
    // Reads the format and finds the data chunk within the first size bytes (at most 4,096).
    static u32 ParseWAV(const u8* image, u32 size, ZephraSound* slot);
    static void UpdateSoundPlayTime(u32 id);

    // The platform side of the slots.
    static u32 SystemSoundInit();
    static u32 SystemUploadSound(u32 id);
    static u32 SystemPlaySound(u32 id);
    static void SystemStopSound(u32 id);
    static void SystemFreeSound(u32 id);
    static void SystemSoundShutDown();
};
