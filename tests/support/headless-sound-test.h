// Fixture for sound tests: sound started on the headless platform with its virtual
// clock, shut down again afterwards.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "framework/platform-headless-sound.h"
#include "framework/platform-headless.h"
#include "framework/zephra-app.h"
#include "framework/zephra-audio.h"
#include "framework/zephra-os.h"

class HeadlessSoundTest : public testing::Test {
protected:
    // The headless platform with its channel table open to the test.
    struct InspectedSound : HeadlessSound {
        bool Holds(u32 channel) const { return Channel[channel].Buffer != nullptr; }
    };

    HeadlessOS os;
    InspectedSound sound;
    SoundGeneric* saved = nullptr;
    OSGeneric* saved_os = nullptr;

    void SetUp() override {
        ZephraApp::ResetStatics();
        saved_os = ZephraOS::OS;
        ZephraOS::OS = &os;
        saved = ZephraAudio::Platform;
        ZephraAudio::Platform = &sound;
        ASSERT_TRUE(ZephraAudio::SoundInit());
    }
    void TearDown() override {
        ZephraAudio::SoundShutDown();
        ZephraAudio::Platform = saved;
        ZephraOS::OS = saved_os;
    }

    u32 Decode(u32 id, std::vector<u8> image) { return ZephraAudio::DecodeWAV(id, image.data(), (u32)image.size(), 0); }

    // The left side of the next frames of output (the right side is the same).
    std::vector<s16> Left(u32 frames) {
        std::vector<s16> mixed = sound.MixFrames(frames), left;
        for (u32 i = 0; i < frames; ++i) {
            EXPECT_EQ(mixed[2 * i], mixed[2 * i + 1]) << "frame " << i;
            left.push_back(mixed[2 * i]);
        }
        return left;
    }

    // What a slot plays at the sample's own rate.
    std::vector<s16> Heard(u32 id, u32 frames) {
        sound.OutputRate = ZephraAudio::Sound[id].SampleRate;
        ZephraAudio::PlaySound(id, 0, 100, 0, 0);
        return Left(frames);
    }
};
