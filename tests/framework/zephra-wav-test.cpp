/*
 * Tests the way from a WAV image to the samples the mixer plays. The helpers build RIFF images
 * chunk by chunk, including badly formed ones; Decode puts an image into a numbered sound slot,
 * and Heard gives the samples that come out, which are compared with values worked by hand, with
 * OracleBlock or with files made by sox. OracleBlock shares no decoding code with the functions
 * under test, so an error in one of them shows up as a difference. Later tests cover damaged
 * images, ownership of the image memory and loading from disk.
 */
#include "framework/zephra-wav.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/zephra-audio.h"
#include "framework/zephra-file.h"
#include "framework/zephra-mem.h"
#include "tests/support/fixture-files.h"
#include "tests/support/headless-sound-test.h"
#include "tools/ostvale-data/sound-compose.h"

namespace {

// ---- WAV images built chunk by chunk ----

void Put16(std::vector<u8>& v, u32 x) {
    v.push_back((u8)x);
    v.push_back((u8)(x >> 8));
}
void Put32(std::vector<u8>& v, u32 x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

struct Chunk {
    std::string tag;
    std::vector<u8> body;
    bool pad = true;  // an odd body is followed by its pad byte
};

std::vector<u8> Riff(const std::vector<Chunk>& chunks) {
    std::vector<u8> out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const Chunk& c : chunks) {
        out.insert(out.end(), c.tag.begin(), c.tag.end());
        // The size counts the body without its pad byte, so a reader has to step over the pad on
        // its own account.
        Put32(out, (u32)c.body.size());
        out.insert(out.end(), c.body.begin(), c.body.end());
        if (c.pad && (c.body.size() & 1)) out.push_back(0);
    }
    // The outer size leaves out the first 8 bytes, which are the RIFF tag and this field. memcpy
    // keeps the host's byte order, so the builder needs a little-endian machine.
    u32 riff = (u32)out.size() - 8;
    std::memcpy(out.data() + 4, &riff, 4);
    return out;
}

std::vector<u8> PcmFmt(u16 tag, u16 channels, u32 rate, u16 bits, u32 extra = 0) {
    std::vector<u8> f;
    Put16(f, tag);
    Put16(f, channels);
    Put32(f, rate);
    Put32(f, rate * channels * bits / 8);
    Put16(f, channels * bits / 8);
    Put16(f, bits);
    // These bytes lengthen the chunk past its 16 standard ones, so the next chunk can be found
    // only through the size field.
    f.resize(f.size() + extra, 0xEE);
    return f;
}

// Weights of the last and the second last sample in units of 1/256: {512, -256} predicts 2 * s1 -
// s2.
const s16 StandardCoefficients[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};

std::vector<u8> AdpcmFmt(u16 channels, u32 rate, u16 align, u16 samplesPerBlock, u16 count = 7) {
    std::vector<u8> f;
    Put16(f, 2);
    Put16(f, channels);
    Put32(f, rate);
    Put32(f, rate * align / std::max<u32>(samplesPerBlock, 1));
    Put16(f, align);
    Put16(f, 4);
    // 32 bytes follow: 4 for the next two fields and 28 for seven coefficient pairs. Seven pairs
    // are written whatever count says, so a test can announce more than the chunk holds.
    Put16(f, 32);
    Put16(f, samplesPerBlock);
    Put16(f, count);
    for (int i = 0; i < 7; ++i) {
        Put16(f, (u16)StandardCoefficients[i][0]);
        Put16(f, (u16)StandardCoefficients[i][1]);
    }
    return f;
}

std::vector<u8> Bytes(std::initializer_list<int> v) {
    std::vector<u8> out;
    for (int x : v) out.push_back((u8)x);
    return out;
}

// ---- An independent Microsoft ADPCM reference, written from the published description ----

std::vector<s16> OracleBlock(const std::vector<u8>& block, int channels) {
    // Factors for the step size in units of 1/256, indexed by the unsigned code: 0 shrinks the
    // step to 230 / 256, 8 triples it. The function checks nothing: it needs one or two channels,
    // at least 7 bytes for each, and predictor bytes below 7.
    static const int adapt[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};
    auto word = [&](size_t at) { return (s16)(block[at] | block[at + 1] << 8); };
    struct State {
        int c1, c2, delta, s1, s2;
    } st[2];
    for (int c = 0; c < channels; ++c) {
        // Each header field is stored for all channels before the next field begins: the predictor
        // bytes, then 16-bit words for delta, s1 and s2.
        int p = block[c];
        st[c].c1 = StandardCoefficients[p][0];
        st[c].c2 = StandardCoefficients[p][1];
        st[c].delta = word(channels + 2 * c);
        st[c].s1 = word(3 * channels + 2 * c);
        st[c].s2 = word(5 * channels + 2 * c);
    }
    std::vector<s16> out;
    for (int c = 0; c < channels; ++c) out.push_back((s16)st[c].s2);
    for (int c = 0; c < channels; ++c) out.push_back((s16)st[c].s1);
    std::vector<int> nibbles;
    for (size_t i = 7 * channels; i < block.size(); ++i) {
        nibbles.push_back(block[i] >> 4);
        nibbles.push_back(block[i] & 15);
    }
    for (size_t i = 0; i < nibbles.size(); ++i) {
        State& s = st[i % channels];
        int n = nibbles[i];
        int pred = (s.s1 * s.c1 + s.s2 * s.c2) >> 8;
        int v = std::clamp(pred + (n >= 8 ? n - 16 : n) * s.delta, -32768, 32767);
        // delta changes only after this sample has used it. With the factor 768 the product fits
        // an int up to a delta of 2,796,202, so a test block must not apply another code 8 beyond
        // that.
        s.delta = std::max(16, adapt[n] * s.delta >> 8);
        s.s2 = s.s1;
        s.s1 = v;
        out.push_back((s16)v);
    }
    return out;
}

}  // namespace

using WavTest = HeadlessSoundTest;

TEST_F(WavTest, ParseFindsTheDataChunkBehindOddLayouts) {
    const std::vector<u8> samples = {1, 2, 3, 4, 5};
    // With this LIST body the data header starts at 12 + 24 + 8 + 4096 = 4140, which the parser is
    // expected not to reach.
    std::vector<u8> far_list(4096, 0);
    struct Case {
        const char* what;
        std::vector<u8> image;
        u32 ok, offset, size;
    } cases[] = {
        {"plain", Riff({{"fmt ", PcmFmt(1, 1, 8000, 8)}, {"data", samples}}), 1, 44, 5},
        {"fmt of 18", Riff({{"fmt ", PcmFmt(1, 1, 8000, 8, 2)}, {"data", samples}}), 1, 46, 5},
        {"fmt of 50", Riff({{"fmt ", PcmFmt(1, 1, 8000, 8, 34)}, {"data", samples}}), 1, 78, 5},
        {"odd chunk with pad",
         Riff({{"fmt ", PcmFmt(1, 1, 8000, 8)}, {"LIST", Bytes({9, 9, 9})}, {"data", samples}}), 1, 56, 5},
        {"two chunks between",
         Riff({{"fmt ", PcmFmt(1, 1, 8000, 8)}, {"fact", Bytes({1, 0, 0, 0})}, {"LIST", Bytes({7})}, {"data", samples}}),
         1, 66, 5},
        {"data header beyond 4096", Riff({{"fmt ", PcmFmt(1, 1, 8000, 8)}, {"LIST", far_list}, {"data", samples}}), 0, 0,
         0},
        {"format tag 3", Riff({{"fmt ", PcmFmt(3, 1, 8000, 32)}, {"data", samples}}), 0, 0, 0},
        {"fmt shorter than its fields", Riff({{"fmt ", Bytes({1, 0, 1, 0, 0x40, 0x1F, 0, 0})}, {"data", samples}}), 0, 0,
         0},
        {"no channels", Riff({{"fmt ", PcmFmt(1, 0, 8000, 8)}, {"data", samples}}), 0, 0, 0},
        {"no data chunk", Riff({{"fmt ", PcmFmt(1, 1, 8000, 8)}, {"LIST", samples}}), 0, 0, 0},
    };
    // The expected offset is that of the first sample: 12 bytes of RIFF header, 24 of fmt chunk
    // and 8 of data header make 44. A LIST body of 3 bytes adds 8 + 3 + 1 = 12, which gives 56.
    for (const Case& c : cases) {
        ZephraSound slot{};
        EXPECT_EQ(ZephraAudio::ParseWAV(c.image.data(), (u32)c.image.size(), &slot), c.ok) << c.what;
        if (!c.ok) continue;
        EXPECT_EQ(slot.DataOffset, c.offset) << c.what;
        EXPECT_EQ(slot.DataSize, c.size) << c.what;
        EXPECT_EQ(slot.SampleRate, 8000u) << c.what;
        EXPECT_EQ(slot.BitsPerSample, 8u) << c.what;
    }
}

TEST_F(WavTest, PcmEightAndSixteenBitReachTheMixerUnchanged) {
    // 8-bit: unsigned in the file, 128 is silence; an odd count has a pad byte, and a
    // chunk follows the data.
    std::vector<u8> image = Riff({{"fmt ", PcmFmt(1, 1, 11025, 8)},
                                  {"LIST", Bytes({1, 2, 3})},
                                  {"data", Bytes({128, 255, 0, 129, 127})},
                                  {"cue ", Bytes({0, 0, 0, 0})}});
    ASSERT_EQ(Decode(3, image), 1u);
    EXPECT_EQ(ZephraAudio::Sound[3].DataSize, 5u);
    // A byte b is heard as (b - 128) * 256, so 255 becomes 32512. The sixth sample lies past the
    // end and is silent.
    EXPECT_EQ(Heard(3, 6), (std::vector<s16>{0, 127 * 256, -128 * 256, 256, -256, 0}));

    // 16-bit little-endian: the bytes 34 12 are 0x1234.
    image = Riff({{"fmt ", PcmFmt(1, 1, 22050, 16)}, {"data", Bytes({0x34, 0x12, 0x00, 0x80, 0xFF, 0x7F, 0xFE, 0xFF})}});
    ASSERT_EQ(Decode(4, image), 1u);
    EXPECT_EQ(Heard(4, 5), (std::vector<s16>{0x1234, -32768, 32767, -2, 0}));
}

TEST_F(WavTest, StereoIsHeardAsOneChannelForTheRightTime) {
    std::vector<u8> image =
        Riff({{"fmt ", PcmFmt(1, 2, 8000, 16)}, {"data", Bytes({0x00, 0x01, 0x00, 0x03, 0x10, 0x00, 0x30, 0x00})}});
    ASSERT_EQ(Decode(1, image), 1u);
    // The exact time is 0.25 ms, and the fraction is dropped.
    EXPECT_EQ(ZephraAudio::SoundLength(1), 0u);  // 8 bytes at 32,000 bytes per second
    EXPECT_EQ(Heard(1, 3), (std::vector<s16>{0x200, 0x20, 0}));
}

TEST_F(WavTest, PlayTime) {
    struct Case {
        u32 data, bytesPerSecond, bits, rate, ms;
    } cases[] = {
        {44100, 22050, 16, 11025, 2000},
        {44100, 0, 16, 11025, 2000},         // from bits and rate
        {44100, 0, 0, 11025, 0},             // nothing to divide by
        {44100, 0, 16, 0, 0},
        {10000000, 44100, 16, 22050, 226757},  // past 4.29 MB the product needs 64 bits
    };
    // The time is DataSize * 1000 / BytesPerSecond. A byte rate of 0 is replaced by 16 / 8 * 11025
    // = 22050 in the second row; where this gives 0 as well, the time is 0.
    for (const Case& c : cases) {
        ZephraSound& s = ZephraAudio::Sound[5];
        s.DataSize = c.data;
        s.BytesPerSecond = c.bytesPerSecond;
        s.BitsPerSample = (u16)c.bits;
        s.SampleRate = c.rate;
        ZephraAudio::UpdateSoundPlayTime(5);
        EXPECT_EQ(s.PlayTime, c.ms) << c.data << " " << c.bytesPerSecond;
    }
}

TEST(MsAdpcm, SampleCounts) {
    MSADPCMFormat f{};
    f.Channels = 1;
    f.BlockAlign = 256;
    f.SamplesPerBlock = 500;
    // The 7 header bytes of a mono block carry two samples and each further byte two codes: (256 -
    // 7) * 2 + 2 = 500.
    EXPECT_EQ(MSADPCM_SamplesInBlock(1, 256), 500u);
    EXPECT_EQ(MSADPCM_CalcDecompressedSamples(1024, f), 2000u);
    // Four full blocks give 2000 samples, and the remaining 100 bytes give (100 - 7) * 2 + 2 =
    // 188.
    EXPECT_EQ(MSADPCM_CalcDecompressedSamples(1124, f), 2188u);
    EXPECT_EQ(MSADPCM_CalcDecompressedSamples(1030, f), 2000u);  // a rest shorter than a header
    EXPECT_EQ(MSADPCM_SamplesInBlock(2, 13), 0u);
    // The count is per channel: 14 stereo bytes are header alone.
    EXPECT_EQ(MSADPCM_SamplesInBlock(2, 14), 2u);
    f.BlockAlign = 0;
    EXPECT_EQ(MSADPCM_CalcDecompressedSamples(1024, f), 0u);
}

TEST(MsAdpcm, ProcessSampleStep) {
    // The coefficients {256, 0} predict the previous sample unchanged, so each result is that
    // sample plus the signed code times delta.
    MSADPCMChannel st{16, {256, 0}};
    // Code 8 is -8 steps of the old delta; the delta grows by 768 / 256.
    EXPECT_EQ(MSADPCM_ProcessSample(8, st, 1000, 0), 1000 - 128);
    EXPECT_EQ(st.Delta, 48);
    // The delta never drops below 16, and the sample stays within 16 bits.
    st = {20, {256, 0}};
    EXPECT_EQ(MSADPCM_ProcessSample(0, st, 32767, 0), 32767);
    // 230 * 20 / 256 = 17.97 is cut to 17. From 17 the same factor gives 15.27, where the minimum
    // of 16 applies.
    EXPECT_EQ(st.Delta, 17);
    EXPECT_EQ(MSADPCM_ProcessSample(7, st, 32767, 0), 32767);
    st = {17, {256, 0}};
    EXPECT_EQ(MSADPCM_ProcessSample(1, st, 0, 0), 17);
    EXPECT_EQ(st.Delta, 16);
    // Large steps keep growing until a 32-bit step could not hold them.
    st = {2654127, {256, 0}};
    EXPECT_EQ(MSADPCM_ProcessSample(8, st, 0, 0), -32768);
    EXPECT_EQ(st.Delta, 7962381);
    MSADPCM_ProcessSample(8, st, 0, 0);
    // 768 * 7962381 is about 6.1 billion, so the product needs 64 bits before it is divided by
    // 256.
    EXPECT_EQ(st.Delta, 23887143);
    st = {1000000000, {256, 0}};
    EXPECT_EQ(MSADPCM_ProcessSample(7, st, 0, 0), 32767);
    // 614 * 1000000000 / 256 is about 2.4 billion and is limited to INT32_MAX. The sample's own
    // product, 7 * 1000000000, also exceeds 32 bits before it is clamped.
    EXPECT_EQ(st.Delta, INT32_MAX);
    MSADPCM_ProcessSample(8, st, 0, 0);
    EXPECT_EQ(st.Delta, INT32_MAX);
}

TEST_F(WavTest, AdpcmBlockDecodesToKnownSamples) {
    // Predictor 1 (512, -256), delta 16, sample 1 = 100, sample 2 = 50, codes 8 F 7 0.
    const std::vector<u8> block = Bytes({1, 16, 0, 100, 0, 50, 0, 0x8F, 0x70});
    // The prediction 2 * 100 - 50 = 150 minus 8 * 16 gives 22, and delta becomes 48. Then 2 * 22 -
    // 100 = -56, and F means -1, so -104 follows and delta becomes 43. -230 + 7 * 43 gives 71, and
    // code 0 leaves the bare prediction 2 * 71 + 104 = 246.
    const std::vector<s16> by_hand = {50, 100, 22, -104, 71, 246};
    ASSERT_EQ(OracleBlock(block, 1), by_hand);
    ASSERT_EQ(Decode(2, Riff({{"fmt ", AdpcmFmt(1, 8000, 9, 6)}, {"data", block}})), 1u);
    // The slot describes the decoded sound, not the file: 6 samples of 2 bytes, played at 8000 per
    // second.
    EXPECT_EQ(ZephraAudio::Sound[2].DataSize, 12u);
    EXPECT_EQ(ZephraAudio::Sound[2].BitsPerSample, 16u);
    EXPECT_EQ(ZephraAudio::Sound[2].BytesPerSecond, 16000u);
    EXPECT_EQ(Heard(2, 6), by_hand);
}

TEST_F(WavTest, AdpcmBlocksAgreeWithTheReference) {
    // Two full mono blocks and a short third one, with every code and several
    // predictors in use; mostly small codes, as an encoder makes them, keep the step size sane.
    const u8 small[7] = {0, 1, 2, 3, 13, 14, 15};
    // Every fourth code steps through 0 to 15; the others come from the small list.
    auto code = [&](int i) { return i % 4 == 0 ? (u8)(i / 4 % 16) : small[i * 5 % 7]; };
    std::vector<u8> data;
    std::vector<s16> expected;
    for (int b = 0; b < 3; ++b) {
        // The predictors are 0, 3 and 6. The last two bytes make s2 negative, 0xF830 = -2000 in
        // the first block, which tests the sign extension. With 57 code bytes a block has 64 bytes
        // and 116 samples; the short one has 27 bytes and 42 samples.
        std::vector<u8> block = {(u8)(b * 3 % 7), (u8)(20 + b), 0, (u8)(b * 40), 1, 0x30, (u8)(0xF8 + b)};
        for (int i = 0; i < (b < 2 ? 57 : 20); ++i) block.push_back((u8)(code(2 * i + b) << 4 | code(2 * i + 1 + b)));
        std::vector<s16> o = OracleBlock(block, 1);
        expected.insert(expected.end(), o.begin(), o.end());
        data.insert(data.end(), block.begin(), block.end());
    }
    ASSERT_EQ(Decode(6, Riff({{"fmt ", AdpcmFmt(1, 8000, 64, 116)}, {"data", data}})), 1u);
    EXPECT_EQ(ZephraAudio::Sound[6].DataSize, expected.size() * 2);
    EXPECT_EQ(Heard(6, (u32)expected.size()), expected);

    // Stereo: the header fields alternate by channel, the codes go left, right, left...
    const std::vector<u8> stereo = Bytes({0, 1, 16, 0, 32, 0, 10, 0, 20, 0, 5, 0, 6, 0, 0x12, 0x9F});
    std::vector<s16> o = OracleBlock(stereo, 2);
    ASSERT_EQ(o.size(), 8u);
    EXPECT_EQ(o[0], 5);
    EXPECT_EQ(o[1], 6);
    EXPECT_EQ(o[2], 10);
    EXPECT_EQ(o[3], 20);
    std::vector<u8> out(16);
    MSADPCMCoefficient coefficients[7];
    for (int i = 0; i < 7; ++i) coefficients[i] = {StandardCoefficients[i][0], StandardCoefficients[i][1]};
    // Two code bytes hold two samples per channel; with the two from the header that makes 4 per
    // channel, or 16 bytes of output.
    MSADPCM_BlockExpand(2, 7, coefficients, stereo.data(), out.data(), 4);
    for (size_t i = 0; i < o.size(); ++i) EXPECT_EQ((s16)(out[2 * i] | out[2 * i + 1] << 8), o[i]) << i;
}

TEST_F(WavTest, AdpcmAsSoxWritesItDecodesAsSoxDecodesIt) {
    // The last block of each file is filled up, and decoded whole, by both.
    const struct {
        const char* wav;
        const char* samples;
        u16 channels;
    } files[] = {{"sox-mono-adpcm.wav", "sox-mono-adpcm.raw", 1}, {"sox-stereo-adpcm.wav", "sox-stereo-adpcm.raw", 2}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.wav);
        const std::vector<u8> wav = ReadFixture(f.wav), raw = ReadFixture(f.samples);
        ASSERT_FALSE(wav.empty());
        ASSERT_FALSE(raw.empty());
        ASSERT_EQ(Decode(3, wav), 1u);
        EXPECT_EQ(ZephraAudio::Sound[3].DataSize, raw.size());
        // Channels are heard averaged into one.
        std::vector<s16> expected;
        for (size_t i = 0; i + 2 * f.channels <= raw.size(); i += 2 * f.channels) {
            s32 sum = 0;
            for (u32 c = 0; c < f.channels; ++c) sum += (s16)(raw[i + 2 * c] | raw[i + 2 * c + 1] << 8);
            expected.push_back((s16)(sum / f.channels));
        }
        EXPECT_EQ(Heard(3, (u32)expected.size()), expected);
    }
}

TEST_F(WavTest, LargeAdpcmStepsDecodeAsSoxDecodesThem) {
    // Five codes of 8 grow the step from 32,767 to 7,962,381; codes of 0 let it shrink
    // until codes of 1 and 15 show its size in the samples.
    std::vector<u8> codes(5, 8);
    codes.resize(55, 0);
    for (int i = 0; i < 5; ++i) codes.insert(codes.end(), {1, 15});
    codes.push_back(0);
    std::vector<u8> block = Bytes({0, 0xFF, 0x7F, 0, 0, 0, 0});
    for (size_t i = 0; i < codes.size(); i += 2) block.push_back((u8)(codes[i] << 4 | codes[i + 1]));
    const u16 samples = (u16)(codes.size() + 2);
    ASSERT_EQ(Decode(4, Riff({{"fmt ", AdpcmFmt(1, 8000, (u16)block.size(), samples)}, {"data", block}})), 1u);
    const std::vector<s16> heard = Heard(4, samples);
    EXPECT_EQ(heard, OracleBlock(block, 1));
    // The last samples as sox decodes this block.
    const std::vector<s16> sox = {-32768, 4849, -28947, 1416, -25863, -1355, -23373, -3592, -21363, -5397, -19741, -19741};
    // From -32768 a step of 37,617 leads to 4849. The step then shrinks to 37,617 * 230 / 256 =
    // 33,796 and leads to -28947. The closing code 0 repeats -19741.
    EXPECT_EQ(std::vector<s16>(heard.end() - 12, heard.end()), sox);
}

TEST_F(WavTest, HostileImagesFailCleanly) {
    const std::vector<u8> block = Bytes({1, 16, 0, 100, 0, 50, 0, 0x8F, 0x70});
    auto with_fmt_length = [](std::vector<u8> image, u32 length) {
        std::memcpy(image.data() + 16, &length, 4);
        return image;
    };
    // The size field of the data chunk lies at 40 behind a 16-byte fmt body and at 74 behind the
    // 50-byte ADPCM one.
    auto with_data_length = [](std::vector<u8> image, size_t at, u32 length) {
        std::memcpy(image.data() + at, &length, 4);
        return image;
    };
    const std::vector<u8> pcm = Riff({{"fmt ", PcmFmt(1, 1, 8000, 16)}, {"data", Bytes({1, 2, 3, 4})}});
    const std::vector<u8> adpcm = Riff({{"fmt ", AdpcmFmt(1, 8000, 9, 6)}, {"data", block}});
    struct Case {
        const char* what;
        std::vector<u8> image;
    } cases[] = {
        {"data longer than the image", with_data_length(pcm, 40, 5)},
        {"data length near 4 GB", with_data_length(pcm, 40, 0xFFFFFFF0u)},
        {"fmt length near 4 GB", with_fmt_length(pcm, 0xFFFFFFF8u)},
        {"24-bit samples", Riff({{"fmt ", PcmFmt(1, 1, 8000, 24)}, {"data", Bytes({1, 2, 3})}})},
        {"empty data", Riff({{"fmt ", PcmFmt(1, 1, 8000, 8)}, {"data", {}}})},
        {"adpcm block align 0", Riff({{"fmt ", AdpcmFmt(1, 8000, 0, 6)}, {"data", block}})},
        {"adpcm block align below its header", Riff({{"fmt ", AdpcmFmt(2, 8000, 13, 6)}, {"data", block}})},
        {"adpcm three channels", Riff({{"fmt ", AdpcmFmt(3, 8000, 30, 6)}, {"data", block}})},
        {"adpcm more coefficients than the chunk", Riff({{"fmt ", AdpcmFmt(1, 8000, 9, 6, 300)}, {"data", block}})},
        {"adpcm data shorter than a header", Riff({{"fmt ", AdpcmFmt(1, 8000, 9, 6)}, {"data", Bytes({1, 2, 3})}})},
        {"adpcm data chunk past the image", with_data_length(adpcm, 74, 1000)},
    };
    // Two of these lengths would wrap in a 32-bit sum: 44 + 0xFFFFFFF0 is 28, which lies inside
    // the image, and 20 + 0xFFFFFFF8 is 12, which leads back to the same fmt chunk.
    for (const Case& c : cases) {
        EXPECT_EQ(Decode(7, c.image), 0u) << c.what;
        EXPECT_EQ(ZephraAudio::ValidSound(7), 0u) << c.what;
    }

    // Every cut of a good image either fails or loads no more than it holds; the
    // image is handed over and released on every path.
    const struct {
        const std::vector<u8>& image;
        size_t needed;  // the last chunk's pad byte is not needed
    } cuts[] = {{pcm, pcm.size()}, {adpcm, adpcm.size() - 1}};
    const u32 blocks = ZephraMemory::MallocsUsed;
    for (const auto& cut : cuts) {
        for (size_t n = 0; n <= cut.image.size(); ++n) {
            // An empty cut still asks for one byte, so there is a real block to hand over.
            void* copy = ZephraMemory::AllocMemory((u32)std::max<size_t>(n, 1), 0);
            ASSERT_NE(copy, nullptr);
            std::memcpy(copy, cut.image.data(), n);
            // The last argument of 1 gives copy away, so the test must not free it, whatever the
            // result.
            EXPECT_EQ(ZephraAudio::DecodeWAV(7, copy, (u32)n, 1), n >= cut.needed ? 1u : 0u) << n;
        }
    }
    ZephraAudio::FreeSound(7);
    EXPECT_EQ(ZephraMemory::MallocsUsed, blocks);
    EXPECT_EQ(ZephraAudio::DecodeWAV(7, nullptr, 0, 0), 0u);
    // The last argument is 0 here because the memory belongs to the vector. The slot number is one
    // past the end of the table.
    EXPECT_EQ(ZephraAudio::DecodeWAV(ZephraAudio::MaxSounds, (void*)pcm.data(), (u32)pcm.size(), 0), 0u);
}

TEST_F(WavTest, LoadSoundReadsPcmFilesOnly) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("ostvale-wav-" + std::to_string(getpid()));
    fs::create_directories(dir);
    auto write = [&](const char* name, const std::vector<u8>& bytes) {
        std::ofstream(dir / name, std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
        return (dir / name).string();
    };
    std::vector<s16> samples = {100, -200, 300, -400, 500};
    const std::string good = write("good.wav", MakePcmWav(samples, 11025, 16));
    std::vector<u8> cut = MakePcmWav(samples, 11025, 16);
    // The header still promises five samples, but the last one is missing.
    cut.resize(cut.size() - 2);
    const std::string short_file = write("short.wav", cut);
    const std::string adpcm =
        write("adpcm.wav", Riff({{"fmt ", AdpcmFmt(1, 8000, 9, 6)}, {"data", Bytes({1, 16, 0, 100, 0, 50, 0, 0, 0})}}));

    EXPECT_EQ(ZephraAudio::LoadSound(8, good.c_str(), nullptr), 1u);
    EXPECT_STREQ(ZephraAudio::Sound[8].Name, good.c_str());
    EXPECT_EQ(Heard(8, 6), (std::vector<s16>{100, -200, 300, -400, 500, 0}));
    EXPECT_EQ(ZephraAudio::LoadSound(9, short_file.c_str(), nullptr), 0u);
    // Decode accepts this format from memory, but LoadSound refuses it. None of the three failures
    // may leave a name or data in slot 9.
    EXPECT_EQ(ZephraAudio::LoadSound(9, adpcm.c_str(), nullptr), 0u);
    EXPECT_EQ(ZephraAudio::LoadSound(9, (dir / "missing.wav").string().c_str(), nullptr), 0u);
    EXPECT_EQ(ZephraAudio::ValidSound(9), 0u);
    EXPECT_EQ(ZephraAudio::Sound[9].Name, nullptr);

    // From an open file positioned at the WAV's start, which need not be the file's start.
    std::vector<u8> wrapped = {'x', 'y', 'z'};
    std::vector<u8> wav = MakePcmWav(samples, 11025, 8);
    wrapped.insert(wrapped.end(), wav.begin(), wav.end());
    const std::string inner = write("inner.bin", wrapped);
    int* file = ZephraFile::FileOpen(inner.c_str(), ZEPFILE_READ);
    ASSERT_NE(file, nullptr);
    ZephraFile::FileSeek(file, 3, 0);
    // The bytes come from the file's current position, so the WAV's own offsets count from byte 3.
    // The test still owns the file afterwards and closes it itself.
    EXPECT_EQ(ZephraAudio::LoadSound(10, "inner", file), 1u);
    ZephraFile::FileClose(file);
    EXPECT_EQ(ZephraAudio::Sound[10].DataSize, 5u);
    fs::remove_all(dir);
}

TEST_F(WavTest, IntroThemeIsTheSameTuneEveryTime) {
    std::vector<s16> theme = ComposeIntroTheme(22050, 3000);
    ASSERT_EQ(theme.size(), 66150u);
    EXPECT_EQ(theme, ComposeIntroTheme(22050, 3000));
    s32 peak = 0;
    for (s16 v : theme) peak = std::max<s32>(peak, std::abs(v));
    EXPECT_GT(peak, 8000);
    ASSERT_EQ(Decode(0, MakePcmWav(theme, 22050, 16)), 1u);
    // 132,300 bytes at 44,100 per second last 3000 ms; the 8-bit form halves both numbers.
    EXPECT_EQ(ZephraAudio::SoundLength(0), 3000u);
    ASSERT_EQ(Decode(1, MakePcmWav(theme, 22050, 8)), 1u);
    EXPECT_EQ(ZephraAudio::SoundLength(1), 3000u);
}
