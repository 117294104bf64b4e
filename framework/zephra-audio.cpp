/*
 * Keeps a fixed table of sounds, loads them from WAV files or memory images and hands their
 * samples to a platform object for playing. ParseWAV fills in a slot's format, LoadWAV or
 * DecodeInto fetches the samples, and UploadSound converts them and sets the Loaded flag that
 * ValidSound tests. While SoundActiveStatus is 0 nothing is loaded or played, so SoundInit must
 * succeed first. Playback is followed by the clock: PlayTime comes from the data size, and EndTime
 * tells whether a sound is still running and when a loop is due again.
 */
#include "framework/zephra-audio.h"

#include <algorithm>
#include <cstring>

#include "framework/platform-sound.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"
#include "framework/zephra-mem.h"
#include "framework/zephra-os.h"
#include "framework/zephra-wav.h"

namespace {

SoundEnvironment HostSound;

// The chunk scan of a WAV header never looks further than this.
constexpr u32 WavScanLimit = 4096;

}  // namespace

ZephraSound ZephraAudio::Sound[MaxSounds];
u32 ZephraAudio::SoundActiveStatus = 0;
u32 ZephraAudio::UseSoundStatus = 0;
u16 ZephraAudio::PrimaryChannels = 2;
u8 ZephraAudio::PrimaryBitRate = 8;
u32 ZephraAudio::PrimaryFrequency = 22050;
// ResetDefaults does not touch this pointer, so another platform object put here stays in use
// across a restart.
SoundGeneric* ZephraAudio::Platform = &HostSound;

// Slots are overwritten, not freed, so loaded sounds have to be released by SoundShutDown
// beforehand.
void ZephraAudio::ResetDefaults() {
    for (ZephraSound& s : Sound) s = ZephraSound{};
    SoundActiveStatus = 0;
    UseSoundStatus = 0;
    PrimaryChannels = 2;
    PrimaryBitRate = 8;
    PrimaryFrequency = 22050;
}

// ---- Slots ----

void ZephraAudio::SetSoundMode(u16 channels, u8 bits, u32 rate) {
    // Zero channels means no sound: Init will then not open it, while sound that is already active
    // is stopped but not closed.
    if (channels == 0) {
        UseSoundStatus = 0;
        if (SoundActiveStatus) StopAllSounds();
    } else {
        UseSoundStatus = 1;
    }
    PrimaryChannels = channels;
    PrimaryBitRate = bits;
    PrimaryFrequency = rate;
}

bool ZephraAudio::SoundInit() {
    if (!SystemSoundInit()) return false;
    // Needed before FreeAllSounds, which returns at once while sound is off.
    SoundActivate();
    FreeAllSounds();
    return true;
}

void ZephraAudio::SoundShutDown() {
    if (!SoundActiveStatus) return;
    StopAllSounds();
    // Freed while still active: freeing does nothing once sound is off.
    FreeAllSounds();
    SoundDeActivate();
    SystemSoundShutDown();
}

void ZephraAudio::SoundActivate() { SoundActiveStatus = 1; }
void ZephraAudio::SoundDeActivate() { SoundActiveStatus = 0; }
u32 ZephraAudio::SoundActive() { return SoundActiveStatus; }
void ZephraAudio::SetMaxSounds(u32) {}

// The range is tested before the table is read, so callers may pass any number, including the
// 0xFFFFFFFF that FindFreeSoundID returns when no slot is free.
u32 ZephraAudio::ValidSound(u32 id) { return id < MaxSounds && Sound[id].Loaded == 1; }

// Leaves SampleData null whether or not the upload worked. A slot whose upload fails is marked as
// not loaded.
u32 ZephraAudio::UploadSound(u32 id) {
    if (id >= MaxSounds) return 0;
    ZephraSound& s = Sound[id];
    u32 result = SystemUploadSound(id);
    s.Loaded = result ? 1 : 0;
    if (result) {
        s.Loop = 0;
        s.Priority = 0;
    }
    ZephraMemory::FreeMemory(s.SampleData);
    s.SampleData = nullptr;
    return result;
}

// Starts the sound from its beginning, even if it is already playing. Sound being off or the slot
// being empty counts as success and returns 1, so callers need not check for either.
u32 ZephraAudio::PlaySound(u32 id, u32 flags, s32 volume, s32 frequency, s32 pan) {
    (void)frequency;  // every sound plays at its own rate
    if (!SoundActiveStatus || !ValidSound(id)) return 1;
    // StopSound clears Loop and EndTime, so it has to run before the flags and the new end time
    // are set.
    StopSound(id);
    SetSoundVolume(id, volume);
    SetSoundPan(id, pan);
    ZephraSound& s = Sound[id];
    if (flags & ZEPSOUND_LOOP) s.Loop = 1;
    // Tested second, so ZEPSOUND_NOLOOP wins if both flags are given; in the same way
    // ZEPSOUND_HIGH wins over ZEPSOUND_LOW below.
    if (flags & ZEPSOUND_NOLOOP) s.Loop = 0;
    s.Priority = (flags & ZEPSOUND_HIGH) ? 10 : (flags & ZEPSOUND_LOW) ? -10 : 0;
    if (!SystemPlaySound(id)) return 0;
    s.EndTime = ZephraOS::Time() + s.PlayTime;
    return 1;
}

void ZephraAudio::StopSound(u32 id) {
    if (!SoundActiveStatus || !ValidSound(id)) return;
    SystemStopSound(id);
    Sound[id].Loop = 0;
    Sound[id].EndTime = 0;
}

void ZephraAudio::StopAllSounds() {
    if (!SoundActiveStatus) return;
    for (u32 id = 0; id < MaxSounds; ++id) StopSound(id);
}

void ZephraAudio::FreeAllSounds() {
    if (!SoundActiveStatus) return;
    for (u32 id = 0; id < MaxSounds; ++id) FreeSound(id);
}

void ZephraAudio::FreeSound(u32 id) {
    if (!SoundActiveStatus || !ValidSound(id)) return;
    ZephraSound& s = Sound[id];
    ZephraMemory::FreeMemory(s.Name);
    s.Name = nullptr;
    // Must run while Loaded is still 1, as StopSound turns away a slot that is not valid.
    StopSound(id);
    SystemFreeSound(id);
    s.Loaded = 0;
}

// Returns 0 for a slot that cannot be used, 1 for a sound that is stopped or finished, 2 while it
// plays and 3 for a loop, whose end time is not looked at.
u32 ZephraAudio::SoundStatus(u32 id) {
    if (!SoundActiveStatus || !ValidSound(id)) return 0;
    const ZephraSound& s = Sound[id];
    if (s.Loop) return 3;
    // Subtracting first and reading the result as signed keeps the test right when the clock
    // wraps: an EndTime of 5 at time 0xFFFFFFFB is 10 ms ahead, not far in the past.
    if (s.EndTime == 0 || (s32)(s.EndTime - ZephraOS::Time()) <= 0) return 1;
    return 2;
}

u32 ZephraAudio::SoundLength(u32 id) {
    if (!SoundActiveStatus || !ValidSound(id)) return 0;
    return Sound[id].PlayTime;
}

// Blocks the caller for the time left on the clock; for a loop that is the rest of the current
// pass.
void ZephraAudio::WhilePlaying(u32 id) {
    if (!SoundActiveStatus || !ValidSound(id) || Sound[id].EndTime == 0) return;
    s32 left = (s32)(Sound[id].EndTime - ZephraOS::Time());
    if (left > 0) ZephraOS::Pause((u32)left);
}

// Nothing is reserved: the same id is returned again until a sound has been loaded into it.
u32 ZephraAudio::FindFreeSoundID() {
    // Only slots with a channel of their own can ever be loaded.
    for (u32 id = 0; id < std::min(MaxSounds, SoundGeneric::channels); ++id)
        if (Sound[id].Loaded == 0) return id;
    return 0xFFFFFFFFu;
}

u32 ZephraAudio::ValidSoundPriority(u32) { return 1; }

u32 ZephraAudio::SetSoundVolume(u32 id, s32 volume) {
    if (!SoundActiveStatus || !ValidSound(id)) return 0;
    Platform->SetSoundVolume(id, volume);
    return 1;
}

u32 ZephraAudio::SetSoundFreq(u32 id, s32 frequency) {
    if (!SoundActiveStatus || !ValidSound(id)) return 0;
    Platform->SetSoundFrequency(id, frequency);
    return 1;
}

u32 ZephraAudio::SetSoundPan(u32 id, s32 pan) {
    if (!SoundActiveStatus || !ValidSound(id)) return 0;
    Platform->SetSoundPan(id, pan);
    return 1;
}

// Loops are driven from here, not by the platform. The main loop calls this before each frame, and
// a looping sound whose end time has passed is played again. ZEPSOUND_LOOP has to be passed each
// time, because the StopSound inside PlaySound clears Loop.
void ZephraAudio::SoundUpdate() {
    if (!SoundActiveStatus) return;
    for (u32 id = 0; id < MaxSounds; ++id) {
        const ZephraSound& s = Sound[id];
        if (ValidSound(id) && s.Loop && (s32)(s.EndTime - ZephraOS::Time()) < 0)
            PlaySound(id, ZEPSOUND_LOOP, 100, 0, 0);
    }
}

// ---- WAV files and images ----

u32 ZephraAudio::ParseWAV(const u8* image, u32 size, ZephraSound* slot) {
    // Keeps the scan inside both the image and WavScanLimit. At least 36 bytes are needed because
    // the last fixed field, the bits per sample, takes two bytes at offset 34.
    const u32 limit = std::min(size, WavScanLimit);
    // The fmt chunk is taken to be the first chunk, its fields at fixed offsets.
    if (!image || limit < 36) return 0;
    const u32 fmt_length = ZephraEndian::GetLongLSB(image + 16);
    const u16 tag = ZephraEndian::GetWordLSB(image + 20);
    const u16 channels = ZephraEndian::GetWordLSB(image + 22);
    // Tag 1 is PCM and tag 2 is Microsoft ADPCM; other encodings are refused.
    if (fmt_length < 16 || (tag != 1 && tag != 2) || channels == 0) return 0;
    // The fmt body starts at 20, so with a length of 16 the next chunk header is at 36. The
    // position has 64 bits so that a huge chunk length ends the scan instead of wrapping back into
    // the image.
    for (u64 pos = 20 + (u64)fmt_length + (fmt_length & 1); pos + 8 <= limit;) {
        const u32 length = ZephraEndian::GetLongLSB(image + pos + 4);
        if (std::memcmp(image + pos, "data", 4) == 0) {
            // The slot is written only once the data chunk is found, so a failed parse leaves it
            // as it was. The length is taken from the header as claimed; DecodeInto and LoadWAV
            // compare it with the real size for PCM.
            slot->FormatTag = tag;
            slot->Channels = channels;
            slot->SampleRate = ZephraEndian::GetLongLSB(image + 24);
            slot->BytesPerSecond = ZephraEndian::GetLongLSB(image + 28);
            slot->BlockAlign = ZephraEndian::GetWordLSB(image + 32);
            slot->BitsPerSample = ZephraEndian::GetWordLSB(image + 34);
            slot->DataOffset = (u32)pos + 8;
            slot->DataSize = length;
            return 1;
        }
        // Odd chunk bodies are followed by a pad byte.
        pos += 8 + (u64)length + (length & 1);
    }
    return 0;
}

void ZephraAudio::UpdateSoundPlayTime(u32 id) {
    if (id >= MaxSounds) return;
    ZephraSound& s = Sound[id];
    // In 32 bits the product would overflow for data above 4,294,967 bytes. As an example, 44100
    // bytes at 22050 bytes per second give 2000 ms.
    const u64 scaled = (u64)s.DataSize * 1000;
    u64 ms = 0;
    if (s.BytesPerSecond)
        ms = scaled / s.BytesPerSecond;
    else if (s.BitsPerSample / 8 && s.SampleRate)
        ms = scaled / (s.BitsPerSample / 8) / s.SampleRate;
    s.PlayTime = (u32)std::min<u64>(ms, UINT32_MAX);
}

namespace {

// Decodes the ADPCM data of a parsed image into the slot's sample buffer as 16-bit PCM.
u32 DecodeAdpcm(ZephraSound& s, const u8* image, u32 size) {
    const u8* fmt = GetChunk(image, size, "fmt ");
    const u8* data = GetChunk(image, size, "data");
    if (!fmt || !data) return 0;
    const u32 fmt_length = ZephraEndian::GetLongLSB(fmt + 4);
    // The coefficient count at offset 20 ends at byte 22, and each coefficient pair takes 4 bytes
    // more, so 7 pairs need a fmt body of 50 bytes.
    if (fmt_length < 22) return 0;
    const u8* f = fmt + 8;
    MSADPCMFormat format{};
    format.FormatTag = ZephraEndian::GetWordLSB(f);
    format.Channels = ZephraEndian::GetWordLSB(f + 2);
    format.SampleRate = ZephraEndian::GetLongLSB(f + 4);
    format.BytesPerSecond = ZephraEndian::GetLongLSB(f + 8);
    format.BlockAlign = ZephraEndian::GetWordLSB(f + 12);
    format.BitsPerSample = ZephraEndian::GetWordLSB(f + 14);
    format.ExtraSize = ZephraEndian::GetWordLSB(f + 16);
    format.SamplesPerBlock = ZephraEndian::GetWordLSB(f + 18);
    // Held to the size of the coefficients array, which the loop below fills by this count.
    format.CoefficientCount = (u16)std::min<u32>(ZephraEndian::GetWordLSB(f + 20), MSADPCMMaxCoefficients);
    if (fmt_length < 22 + 4u * format.CoefficientCount) return 0;
    // Each ADPCM block opens with 7 bytes of header per channel, so a smaller block could not hold
    // even that.
    if (format.Channels == 0 || format.Channels > MSADPCMMaxChannels || format.BlockAlign < 7u * format.Channels)
        return 0;
    // A block never yields more samples than its bytes hold, whatever the header claims.
    format.SamplesPerBlock =
        (u16)std::min<u32>(format.SamplesPerBlock, MSADPCM_SamplesInBlock(format.Channels, format.BlockAlign));
    MSADPCMCoefficient coefficients[MSADPCMMaxCoefficients] = {};
    for (u32 i = 0; i < format.CoefficientCount; ++i) {
        coefficients[i].Coef1 = (s16)ZephraEndian::GetWordLSB(f + 22 + 4 * i);
        coefficients[i].Coef2 = (s16)ZephraEndian::GetWordLSB(f + 24 + 4 * i);
    }
    const u32 data_length = ZephraEndian::GetLongLSB(data + 4);
    // Two bytes for each sample of each channel. The 64-bit product lets the next line refuse a
    // size that would be cut short by the cast to u32.
    const u64 decoded = (u64)MSADPCM_CalcDecompressedSamples(data_length, format) * format.Channels * 2;
    if (decoded == 0 || decoded > UINT32_MAX) return 0;
    s.SampleData = (u8*)ZephraMemory::AllocMemory((u32)decoded, ZEPMEM_PERSISTENT);
    if (!s.SampleData) return 0;
    MSADPCM_Decode(data + 8, data_length, s.SampleData, (u32)decoded, format, coefficients);
    // From here the slot describes the decoded PCM, since the play time and the upload are worked
    // out from these fields. Stereo at 22050 Hz gets a BlockAlign of 4 and 88200 bytes per second.
    s.BlockAlign = (u16)(2 * format.Channels);
    s.BytesPerSecond = s.BlockAlign * s.SampleRate;
    s.BitsPerSample = 16;
    s.DataSize = (u32)decoded;
    return 1;
}

// Replaces the sound in slot id by one from a WAV image in memory. With sound off it returns 1 and
// leaves the slot alone, so a silent program does not see a failed load.
u32 DecodeInto(u32 id, const u8* image, u32 size) {
    if (id >= ZephraAudio::MaxSounds) return 0;
    if (!ZephraAudio::SoundActiveStatus) return 1;
    ZephraAudio::FreeSound(id);
    ZephraSound& s = ZephraAudio::Sound[id];
    if (!ZephraAudio::ParseWAV(image, size, &s)) return 0;
    if (s.FormatTag == 1) {
        // Added in 64 bits, so that a huge claimed length cannot wrap to a small sum and pass.
        if ((u64)s.DataOffset + s.DataSize > size) return 0;
        s.SampleData = (u8*)ZephraMemory::AllocMemory(s.DataSize, ZEPMEM_PERSISTENT);
        if (!s.SampleData) return 0;
        std::memcpy(s.SampleData, image + s.DataOffset, s.DataSize);
    } else if (!DecodeAdpcm(s, image, size)) {
        return 0;
    }
    ZephraAudio::UpdateSoundPlayTime(id);
    return ZephraAudio::UploadSound(id);
}

}  // namespace

// With release set the image is freed even if decoding failed, so the caller must not use it
// afterwards. The slot never points into the image, because its samples are copied or decoded into
// a buffer of their own.
u32 ZephraAudio::DecodeWAV(u32 id, void* image, u32 size, u32 release) {
    u32 result = DecodeInto(id, (const u8*)image, size);
    if (release) ZephraMemory::FreeMemory(image);
    return result;
}

// Reads PCM samples into SampleData but does not upload them; LoadSound does that next. The slot
// is not yet valid when this returns.
u32 ZephraAudio::LoadWAV(u32 id, int* file) {
    if (!SoundActiveStatus || id >= MaxSounds) return 0;
    ZephraSound& s = Sound[id];
    // The WAV may lie inside a larger file, as its offsets count from the current position: a
    // start of 1000 and a DataOffset of 44 seek to 1044.
    const s32 start = ZephraFile::FilePoss(file);
    u8 header[WavScanLimit];
    const s32 got = ZephraFile::FileRead(file, header, (s32)sizeof header, 0);
    ZephraMemory::FreeMemory(s.SampleData);
    s.SampleData = nullptr;
    // Only PCM is read from files.
    if (start < 0 || got <= 0 || !ParseWAV(header, (u32)got, &s) || s.FormatTag != 1) return 0;
    // Tested before the allocation, so a file shorter than its header claims fails without asking
    // for memory.
    if ((s64)start + s.DataOffset + s.DataSize > (s64)ZephraFile::FileSize(file)) return 0;
    s.SampleData = (u8*)ZephraMemory::AllocMemory(s.DataSize, ZEPMEM_PERSISTENT);
    if (!s.SampleData) return 0;
    ZephraFile::FileSeek(file, start + (s32)s.DataOffset, 0);
    if (ZephraFile::FileRead(file, s.SampleData, (s32)s.DataSize, 0) != (s32)s.DataSize) {
        ZephraMemory::FreeMemory(s.SampleData);
        s.SampleData = nullptr;
        return 0;
    }
    UpdateSoundPlayTime(id);
    return 1;
}

// A file passed in is read from its current position and left open, and name then serves only as
// the slot's label. Without one, the file called name is opened and closed here.
u32 ZephraAudio::LoadSound(u32 id, const char* name, int* file) {
    if (id >= MaxSounds) return 0;
    if (!SoundActiveStatus) return 1;
    if (!name && !file) return 0;
    FreeSound(id);
    ZephraSound& s = Sound[id];
    if (name) {
        const u32 length = (u32)std::strlen(name) + 1;
        s.Name = (char*)ZephraMemory::AllocMemory(length, 0);
        if (s.Name) std::memcpy(s.Name, name, length);
    }
    int* own = file ? nullptr : ZephraFile::FileOpen(name, ZEPFILE_READ);
    u32 result = 0;
    if (file || own) result = LoadWAV(id, file ? file : own) && UploadSound(id);
    if (own) ZephraFile::FileClose(own);
    if (!result) {
        // A slot that did not load keeps nothing, not even its name.
        ZephraMemory::FreeMemory(s.Name);
        s.Name = nullptr;
    }
    return result;
}

// ---- The platform side ----

u32 ZephraAudio::SystemSoundInit() { return Platform && Platform->Open(); }

u32 ZephraAudio::SystemUploadSound(u32 id) {
    if (id >= SoundGeneric::channels) return 0;
    ZephraSound& s = Sound[id];
    const u32 bytes = s.BitsPerSample == 8 ? 1 : s.BitsPerSample == 16 ? 2 : 0;
    if (!bytes || !s.SampleData || s.Channels == 0) return 0;
    // Every sound plays as one channel: frames of several channels are averaged, in
    // place; 8-bit samples become signed, 16-bit ones host-order.
    const u32 channels = s.Channels;
    // Bytes at the end that do not fill a whole frame are dropped: 10 bytes of 16-bit stereo make
    // 2 frames.
    const u32 frames = s.DataSize / (bytes * channels);
    u8* data = s.SampleData;
    // Working in place is possible because result i never lands beyond its source frame at i *
    // channels, and the frame is summed before it is overwritten. An 8-bit stereo frame of 148 and
    // 138 becomes 20 and 10, which average to 15.
    for (u32 i = 0; i < frames; ++i) {
        s32 sum = 0;
        for (u32 c = 0; c < channels; ++c) {
            const u32 at = i * channels + c;
            sum += bytes == 1 ? (s32)data[at] - 128 : (s16)ZephraEndian::GetWordLSB(data + 2 * at);
        }
        const s32 v = sum / (s32)channels;
        if (bytes == 1) {
            data[i] = (u8)(s8)v;
        } else {
            const s16 h = (s16)v;
            std::memcpy(data + 2 * i, &h, 2);
        }
    }
    Platform->Upload(id, data, frames, (u8)s.BitsPerSample, s.SampleRate);
    // The buffer has been passed to the platform, and UploadSound frees whatever this pointer
    // still holds, so it has to be null by then.
    s.SampleData = nullptr;
    return 1;
}

u32 ZephraAudio::SystemPlaySound(u32 id) {
    if (id >= SoundGeneric::channels) return 0;
    Platform->Play(id);
    return 1;
}

// StopAllSounds and FreeAllSounds walk all MaxSounds slots, so the id is checked against the
// platform's own channel count here.
void ZephraAudio::SystemStopSound(u32 id) {
    if (id < SoundGeneric::channels) Platform->Stop(id);
}

void ZephraAudio::SystemFreeSound(u32 id) {
    if (id < SoundGeneric::channels) Platform->Free(id);
}

void ZephraAudio::SystemSoundShutDown() {
    // Short sounds may end before the device closes.
    ZephraOS::Pause(1000);
    // Calls the platform directly, because SoundShutDown has already turned sound off and
    // StopSound would do nothing.
    for (u32 id = 0; id < SoundGeneric::channels; ++id) Platform->Stop(id);
    Platform->Close();
}
