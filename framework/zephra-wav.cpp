/*
 * Finds chunks in a RIFF WAVE image held in memory and expands Microsoft ADPCM data to interleaved
 * 16-bit samples. MSADPCM_Decode cuts the data into blocks, MSADPCM_BlockExpand loads the channel
 * states from a block's header, and MSADPCM_ProcessSample turns each 4-bit code into a sample
 * while adapting the step. No decoding state outlives a block, so each block can be expanded on
 * its own.
 */
#include "framework/zephra-wav.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "framework/zephra-endian.h"

// Factors for the next step in 1/256, indexed by the unsigned code: 230 shrinks the step and 768
// triples it. Codes 8 to 15 stand for -8 to -1, so the largest magnitudes sit in the middle.
const s32 MSADPCM_StepTable[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};

const u8* GetChunk(const u8* image, u32 size, const char* tag) {
    if (!image || size < 12) return nullptr;
    u32 riff = ZephraEndian::GetLongLSB(image + 4);
    if (riff <= 8) return nullptr;
    // The size in the RIFF header counts from byte 8. The sum is taken in 64 bits so that it
    // cannot wrap, and is limited to the bytes present.
    const u64 end = std::min<u64>((u64)riff + 8, size);
    // Chunk bodies of odd length are followed by a pad byte.
    for (u64 pos = 12; pos + 8 <= end;) {
        const u8* chunk = image + pos;
        u32 length = ZephraEndian::GetLongLSB(chunk + 4);
        if (std::memcmp(chunk, tag, 4) == 0) return pos + 8 + length <= size ? chunk : nullptr;
        // A body of 5 bytes advances by 8 + 5 + 1 = 14; the 64-bit length keeps a huge value from
        // wrapping pos back into the image.
        pos += 8 + (u64)length + (length & 1);
    }
    return nullptr;
}

// Each channel's 7 header bytes already carry two samples, and each later byte carries two codes
// shared among the channels. Mono with 256 bytes gives 249 * 2 + 2 = 500; less than a full header
// gives 0.
u32 MSADPCM_SamplesInBlock(u32 channels, u32 bytes) {
    if (channels == 0 || bytes < 7 * channels) return 0;
    return (bytes - 7 * channels) * 2 / channels + 2;
}

u32 MSADPCM_CalcDecompressedSamples(u32 size, const MSADPCMFormat& format) {
    if (format.BlockAlign == 0) return 0;
    u32 blocks = size / format.BlockAlign;
    u32 rest = size - blocks * format.BlockAlign;
    u64 samples = (u64)blocks * format.SamplesPerBlock;
    // A short last block counts only if its header is complete, and never for more than a full
    // block.
    if (rest >= 7u * format.Channels)
        samples += std::min<u32>(MSADPCM_SamplesInBlock(format.Channels, rest), format.SamplesPerBlock);
    return (u32)std::min<u64>(samples, UINT32_MAX);
}

// Coefficients have 8 fraction bits. With s1 = 100, s2 = 50, the pair 512 and -256, step 16 and
// code 15 (-1), the prediction is 150 and the sample 134. The old step is used for the sample; the
// next would be 14 and is raised to 16.
s16 MSADPCM_ProcessSample(u8 code, MSADPCMChannel& state, s16 s1, s16 s2) {
    s64 predicted = ((s64)s1 * state.Coef.Coef1 + (s64)s2 * state.Coef.Coef2) >> 8;
    s32 signed_code = code >= 8 ? code - 16 : code;
    s64 sample = predicted + (s64)signed_code * state.Delta;
    // In 64 bits the step grows as far as a 32-bit step can hold; only there is it capped.
    const s64 delta = ((s64)MSADPCM_StepTable[code & 15] * state.Delta) >> 8;
    state.Delta = (s32)std::clamp<s64>(delta, 16, INT_MAX);
    return (s16)std::clamp<s64>(sample, -32768, 32767);
}

void MSADPCM_BlockExpand(u32 channels, u32 coefficientCount, const MSADPCMCoefficient* coefficients,
                         const u8* block, u8* output, u32 samples) {
    MSADPCMChannel state[MSADPCMMaxChannels];
    s16 s1[MSADPCMMaxChannels], s2[MSADPCMMaxChannels];
    // The header holds each field once per channel: predictor, delta, sample 1, sample 2.
    for (u32 c = 0; c < channels; ++c) {
        u8 predictor = block[c];
        // An index beyond the table falls back to the first pair.
        state[c].Coef = coefficients[predictor < coefficientCount ? predictor : 0];
        state[c].Delta = (s16)ZephraEndian::GetWordLSB(block + channels + 2 * c);
        s1[c] = (s16)ZephraEndian::GetWordLSB(block + 3 * channels + 2 * c);
        s2[c] = (s16)ZephraEndian::GetWordLSB(block + 5 * channels + 2 * c);
    }
    const u8* codes = block + 7 * channels;
    u8* out = output;
    auto put = [&out](s16 v) {
        ZephraEndian::PutWordLSB(out, (u16)v);
        out += 2;
    };
    // Sample 2 is the older one, so it is written first.
    if (samples >= 1)
        for (u32 c = 0; c < channels; ++c) put(s2[c]);
    if (samples >= 2)
        for (u32 c = 0; c < channels; ++c) put(s1[c]);
    // Codes run high nibble first and go to the channels in turn.
    const u32 count = samples >= 2 ? (samples - 2) * channels : 0;
    for (u32 i = 0; i < count; ++i) {
        u32 c = i % channels;
        // In stereo the high nibble thus belongs to channel 0 and the low one to channel 1.
        u8 code = (i & 1) ? codes[i / 2] & 15 : codes[i / 2] >> 4;
        s16 v = MSADPCM_ProcessSample(code, state[c], s1[c], s2[c]);
        s2[c] = s1[c];
        s1[c] = v;
        put(v);
    }
}

u32 MSADPCM_Decode(const u8* data, u32 size, u8* output, u32 capacity, const MSADPCMFormat& format,
                   const MSADPCMCoefficient* coefficients) {
    if (format.Channels == 0 || format.Channels > MSADPCMMaxChannels) return 0;
    const u32 frame = 2u * format.Channels;
    u32 written = 0;
    for (u32 pos = 0; pos < size;) {
        u32 bytes = std::min<u32>(format.BlockAlign, size - pos);
        u32 samples = std::min<u32>(MSADPCM_SamplesInBlock(format.Channels, bytes), format.SamplesPerBlock);
        // Only whole frames are written: a capacity of 1001 bytes in stereo yields at most 250
        // frames, or 1000 bytes.
        samples = std::min<u32>(samples, (capacity - written) / frame);
        // Also ends the loop when BlockAlign is 0 or the remainder is too short for a header,
        // where pos would not advance usefully.
        if (samples == 0) break;
        MSADPCM_BlockExpand(format.Channels, format.CoefficientCount, coefficients, data + pos, output + written,
                            samples);
        written += samples * frame;
        pos += bytes;
    }
    return written;
}
