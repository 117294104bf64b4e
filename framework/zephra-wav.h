// RIFF WAVE chunks and the Microsoft ADPCM decoder behind the sound slots.
#pragma once
#include "zephra-types.h"

// The fmt chunk body of a Microsoft ADPCM file, as far as the decoder needs it.
struct MSADPCMFormat {
    u16 FormatTag;
    u16 Channels;
    u32 SampleRate;
    u32 BytesPerSecond;
    u16 BlockAlign;
    u16 BitsPerSample;
    u16 ExtraSize;
    u16 SamplesPerBlock;
    u16 CoefficientCount;
};

struct MSADPCMCoefficient {
    s16 Coef1;
    s16 Coef2;
};

// Decoding state of one channel within a block.
struct MSADPCMChannel {
    s32 Delta;
    MSADPCMCoefficient Coef;
};

// A predictor index is one byte, so this many pairs cover every index a block can name.
constexpr u32 MSADPCMMaxCoefficients = 256;
// Mono and stereo: the layouts Microsoft ADPCM files come in.
constexpr u32 MSADPCMMaxChannels = 2;

extern const s32 MSADPCM_StepTable[16];

// The chunk header ({tag, length}) of the first chunk with that tag in a WAV image of
// size bytes, or null; the whole chunk body lies within the image.
const u8* GetChunk(const u8* image, u32 size, const char* tag);

// Samples per channel of size bytes of data.
u32 MSADPCM_CalcDecompressedSamples(u32 size, const MSADPCMFormat& format);
u32 MSADPCM_SamplesInBlock(u32 channels, u32 bytes);
// Decodes size bytes into at most capacity bytes of 16-bit little-endian samples;
// returns the bytes written. The coefficient table holds MSADPCMMaxCoefficients pairs.
u32 MSADPCM_Decode(const u8* data, u32 size, u8* output, u32 capacity, const MSADPCMFormat& format,
                   const MSADPCMCoefficient* coefficients);
// Expands one block holding at least 7 x channels header bytes and the codes of
// samples frames (1..MSADPCMMaxChannels channels); writes samples x channels
// interleaved 16-bit little-endian samples. The coefficient table holds at least
// min(coefficientCount, 256) pairs and one when the count is 0.
void MSADPCM_BlockExpand(u32 channels, u32 coefficientCount, const MSADPCMCoefficient* coefficients,
                         const u8* block, u8* output, u32 samples);
// The next sample of a channel from one 4-bit code; s1 is the last sample, s2 the one before.
s16 MSADPCM_ProcessSample(u8 code, MSADPCMChannel& state, s16 s1, s16 s2);
