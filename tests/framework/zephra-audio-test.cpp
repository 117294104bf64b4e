/*
 * Tests the sound slots on a headless device with a hand-driven clock, then on SDL's dummy driver,
 * then through an application's start and end. A slot is filled by decoding a WAV, after which it
 * can be played, stopped or freed. Its status follows from the clock, but a loop starts again only
 * when SoundUpdate is called. The device is reached through a static pointer, so a test that swaps
 * it has to put the old one back.
 */
#include "framework/zephra-audio.h"

#include <gtest/gtest.h>

#include "tests/support/scoped-platform.h"

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "framework/platform-sound.h"
#include "tests/support/headless-app.h"
#include "tests/support/headless-sound-test.h"
#include "tools/ostvale-data/sound-compose.h"

namespace {

// A 16-bit sound of the given samples; 1,000 samples at 2,000 Hz play for 500 ms.
std::vector<u8> Wav16(const std::vector<s16>& samples, u32 rate) { return MakePcmWav(samples, rate, 16); }

std::vector<u8> HalfSecond() { return Wav16(std::vector<s16>(1000, 1000), 2000); }

}  // namespace

using SoundSlots = HeadlessSoundTest;

TEST_F(SoundSlots, PlayFlagsSetLoopAndPriority) {
    ASSERT_EQ(Decode(2, HalfSecond()), 1u);
    // Flag 1 loops, but 3 does not, so bit 2 cancels the loop. Bit 4 gives priority 10 and bit 16
    // gives -10; with both set, as in 20, bit 4 wins. The cases share one slot, so each play must
    // also clear what the one before it set.
    struct Case {
        u32 flags, loop;
        s8 priority;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {3, 0, 0}, {4, 0, 10}, {16, 0, -10}, {20, 0, 10}, {17, 1, -10}};
    for (const Case& c : cases) {
        EXPECT_EQ(ZephraAudio::PlaySound(2, c.flags, 100, 0, 0), 1u);
        EXPECT_EQ(ZephraAudio::Sound[2].Loop, c.loop) << c.flags;
        EXPECT_EQ(ZephraAudio::Sound[2].Priority, c.priority) << c.flags;
    }
}

// Status 0 is an empty slot or an id past the table, 1 loaded but idle, 2 playing once and 3
// looping. The play begun at 100 ends at 600: at 599 it still reads 2, at 600 it reads 1.
TEST_F(SoundSlots, StatusFollowsTheClock) {
    ASSERT_EQ(Decode(1, HalfSecond()), 1u);
    EXPECT_EQ(ZephraAudio::SoundLength(1), 500u);
    EXPECT_EQ(ZephraAudio::SoundStatus(1), 1u);  // loaded, never started
    os.Advance(100);
    ZephraAudio::PlaySound(1, 0, 100, 0, 0);
    os.Advance(499);
    EXPECT_EQ(ZephraAudio::SoundStatus(1), 2u);
    os.Advance(1);
    EXPECT_EQ(ZephraAudio::SoundStatus(1), 1u);  // exactly at the end time
    ZephraAudio::PlaySound(1, ZEPSOUND_LOOP, 100, 0, 0);
    EXPECT_EQ(ZephraAudio::SoundStatus(1), 3u);
    ZephraAudio::StopSound(1);
    EXPECT_EQ(ZephraAudio::SoundStatus(1), 1u);
    EXPECT_EQ(ZephraAudio::SoundStatus(2), 0u);  // empty slot
    EXPECT_EQ(ZephraAudio::SoundStatus(ZephraAudio::MaxSounds), 0u);

    // WhilePlaying waits out the rest of the play.
    ZephraAudio::PlaySound(1, 0, 100, 0, 0);
    // This play starts at 600 and ends at 1100. After 200 ms, WhilePlaying has 300 left to wait.
    os.Advance(200);
    ZephraAudio::WhilePlaying(1);
    EXPECT_EQ(os.Now, 1100u);
}

TEST_F(SoundSlots, LoopRestartsOnceItsPlayTimeHasPassed) {
    ASSERT_EQ(Decode(3, HalfSecond()), 1u);
    os.Advance(100);
    ZephraAudio::PlaySound(3, ZEPSOUND_LOOP, 100, 0, 0);
    // Exactly at the end time, 600, the loop is not yet restarted; the clock must have passed it.
    // The restart at 601 sets the next end to 601 + 500 = 1101.
    os.Advance(500);
    ZephraAudio::SoundUpdate();
    EXPECT_EQ(sound.Played, (std::vector<u32>{3}));
    os.Advance(1);
    ZephraAudio::SoundUpdate();
    EXPECT_EQ(sound.Played, (std::vector<u32>{3, 3}));
    EXPECT_EQ(ZephraAudio::Sound[3].EndTime, 1101u);
    EXPECT_EQ(ZephraAudio::SoundStatus(3), 3u);

    // Stopping ends the loop for good.
    ZephraAudio::StopSound(3);
    os.Advance(2000);
    ZephraAudio::SoundUpdate();
    EXPECT_EQ(sound.Played.size(), 2u);

    // Flag 0 on a looping slot plays it once more without looping.
    ZephraAudio::PlaySound(3, ZEPSOUND_LOOP, 100, 0, 0);
    ZephraAudio::PlaySound(3, 0, 100, 0, 0);
    // The four plays are the two from before and the two calls just made. The update adds none,
    // although the end time has passed, because flag 0 cleared the loop.
    os.Advance(600);
    ZephraAudio::SoundUpdate();
    EXPECT_EQ(sound.Played.size(), 4u);
}

TEST_F(SoundSlots, ReplayStartsFromTheBeginning) {
    ASSERT_EQ(Decode(4, Wav16({10, 20, 30, 40, 50}, 8000)), 1u);
    EXPECT_EQ(Heard(4, 3), (std::vector<s16>{10, 20, 30}));
    EXPECT_EQ(Heard(4, 3), (std::vector<s16>{10, 20, 30}));
    // Reading on without a new play continues after the third sample and gives silence once the
    // sound has run out.
    EXPECT_EQ(Left(3), (std::vector<s16>{40, 50, 0}));
}

TEST_F(SoundSlots, SoundModeOffStopsSoundsButKeepsThem) {
    ASSERT_EQ(Decode(0, HalfSecond()), 1u);
    ASSERT_EQ(Decode(5, HalfSecond()), 1u);
    ZephraAudio::PlaySound(0, ZEPSOUND_LOOP, 100, 0, 0);
    ZephraAudio::PlaySound(5, 0, 100, 0, 0);
    // Zero channels turns sound off. Even the looping slot falls back to status 1, but the decoded
    // sounds stay loaded.
    ZephraAudio::SetSoundMode(0, 16, 22050);
    EXPECT_EQ(ZephraAudio::UseSoundStatus, 0u);
    for (u32 id : {0u, 5u}) {
        EXPECT_EQ(ZephraAudio::SoundStatus(id), 1u) << id;
        EXPECT_EQ(ZephraAudio::ValidSound(id), 1u) << id;
        EXPECT_FALSE(sound.Playing(id)) << id;
    }
    ZephraAudio::SetSoundMode(2, 16, 22050);
    EXPECT_EQ(ZephraAudio::UseSoundStatus, 1u);
}

TEST_F(SoundSlots, OnlySixteenSlotsHaveAChannel) {
    const std::vector<u8> wav = HalfSecond();
    for (u32 id = 0; id < ZephraAudio::MaxSounds; ++id) {
        EXPECT_EQ(Decode(id, wav), id < 16 ? 1u : 0u) << id;
        EXPECT_EQ(ZephraAudio::ValidSound(id), id < 16 ? 1u : 0u) << id;
    }
    // Slots from 16 on cannot be filled, so with the first 16 taken the search answers 0xFFFFFFFF,
    // meaning none.
    EXPECT_EQ(ZephraAudio::FindFreeSoundID(), 0xFFFFFFFFu);
    ZephraAudio::FreeSound(5);
    EXPECT_EQ(ZephraAudio::FindFreeSoundID(), 5u);
    ZephraAudio::PlaySound(15, 0, 100, 0, 0);
    EXPECT_EQ(sound.Played, (std::vector<u32>{15}));
}

TEST_F(SoundSlots, FreeWhilePlayingGoesSilent) {
    ASSERT_EQ(Decode(6, Wav16(std::vector<s16>(100, 500), 8000)), 1u);
    EXPECT_EQ(Heard(6, 2), (std::vector<s16>{500, 500}));
    ZephraAudio::FreeSound(6);
    EXPECT_EQ(ZephraAudio::ValidSound(6), 0u);
    EXPECT_FALSE(sound.Holds(6));
    EXPECT_EQ(Left(2), (std::vector<s16>{0, 0}));
    // An empty slot ignores everything.
    EXPECT_EQ(ZephraAudio::PlaySound(6, 0, 100, 0, 0), 1u);
    // The call on the empty slot reports success but never reaches the device: the one play
    // recorded is the earlier one.
    EXPECT_EQ(sound.Played.size(), 1u);
    EXPECT_EQ(ZephraAudio::SetSoundVolume(6, 50), 0u);
}

TEST_F(SoundSlots, TwoOverlappingSoundsAreSummed) {
    sound.OutputRate = 22050;
    // Half the output rate: every sample is heard twice.
    ASSERT_EQ(Decode(0, Wav16({1000, 2000, 3000, 4000}, 11025)), 1u);
    // 8-bit at the output rate: unsigned in the file, 256 times louder per step.
    ASSERT_EQ(Decode(1, MakePcmWav({10 * 256, 20 * 256, -30 * 256}, 22050, 8)), 1u);
    ZephraAudio::PlaySound(0, 0, 100, 0, 0);
    EXPECT_EQ(Left(2), (std::vector<s16>{1000, 1000}));
    ZephraAudio::PlaySound(1, 0, 100, 0, 0);
    // Sound 0 goes on from its second sample, doubled, while sound 1 starts. The 8-bit steps 10,
    // 20 and -30 count as 2560, 5120 and -7680, and last for three outputs.
    EXPECT_EQ(Left(8), (std::vector<s16>{2000 + 2560, 2000 + 5120, 3000 - 7680, 3000, 4000, 4000, 0, 0}));
    EXPECT_FALSE(sound.Playing(0));
    EXPECT_FALSE(sound.Playing(1));
}

TEST_F(SoundSlots, FullScaleChannelsAreLimitedNotWrapped) {
    sound.OutputRate = 8000;
    for (u32 id = 0; id < 16; ++id) {
        ASSERT_EQ(Decode(id, Wav16({32767, -32768, 100}, 8000)), 1u);
        ZephraAudio::PlaySound(id, 0, 100, 0, 0);
    }
    // Sixteen channels at 32767 add up to far more than 16 bits hold, so the sum is clamped at
    // both ends. The third sample, 16 * 100 = 1600, shows that channels are added at full strength
    // and not scaled down.
    EXPECT_EQ(Left(3), (std::vector<s16>{32767, -32768, 1600}));
    // Volume, pan and frequency are accepted and change nothing.
    EXPECT_EQ(ZephraAudio::SetSoundVolume(0, 10), 1u);
    EXPECT_EQ(ZephraAudio::SetSoundPan(0, -100), 1u);
    EXPECT_EQ(ZephraAudio::SetSoundFreq(0, 44100), 1u);
    ZephraAudio::PlaySound(0, 0, 10, 44100, -100);
    EXPECT_EQ(Left(1), (std::vector<s16>{32767}));
}

TEST_F(SoundSlots, ShutDownWaitsASecondAndReleasesEverything) {
    ASSERT_EQ(Decode(0, HalfSecond()), 1u);
    ASSERT_EQ(Decode(9, HalfSecond()), 1u);
    ZephraAudio::PlaySound(9, ZEPSOUND_LOOP, 100, 0, 0);
    const u32 before = os.Now;
    ZephraAudio::SoundShutDown();
    // The wait runs on the test's clock, so it costs no real second.
    EXPECT_GE(os.Now - before, 1000u);
    EXPECT_EQ(sound.Closes, 1u);
    EXPECT_EQ(ZephraAudio::SoundActive(), 0u);
    for (u32 id = 0; id < 16; ++id) {
        EXPECT_EQ(ZephraAudio::ValidSound(id), 0u) << id;
        EXPECT_FALSE(sound.Holds(id)) << id;
    }
}

// With no device, loading reports success even for a missing file, so a caller does not take a
// silent host for a load error. ValidSound still tells that nothing is held.
TEST(SoundOff, LoadsSucceedAndPlaysDoNothing) {
    ScopedHeadlessOS platform;
    HeadlessSound sound;
    sound.FailOpen = true;
    ZephraApp::ResetStatics();
    SoundGeneric* saved = ZephraAudio::Platform;
    ZephraAudio::Platform = &sound;
    EXPECT_FALSE(ZephraAudio::SoundInit());
    EXPECT_EQ(ZephraAudio::SoundActive(), 0u);
    std::vector<u8> wav = HalfSecond();
    EXPECT_EQ(ZephraAudio::DecodeWAV(0, wav.data(), (u32)wav.size(), 0), 1u);
    EXPECT_EQ(ZephraAudio::LoadSound(1, "missing.wav", nullptr), 1u);
    EXPECT_EQ(ZephraAudio::ValidSound(0), 0u);
    EXPECT_EQ(ZephraAudio::PlaySound(0, 0, 100, 0, 0), 1u);
    EXPECT_TRUE(sound.Played.empty());
    EXPECT_EQ(ZephraAudio::SoundStatus(0), 0u);
    ZephraAudio::SoundShutDown();
    // A device that never opened must not be closed.
    EXPECT_EQ(sound.Closes, 0u);
    ZephraAudio::Platform = saved;
}

// The real device on SDL's dummy driver: its callback thread mixes while the main
// thread plays, stops, frees and reloads.
TEST(SdlSound, PlaysWhileTheCallbackMixes) {
    // SDL picks its driver when audio is opened, so this has to come before SoundInit.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ScopedHeadlessOS platform;
    SoundEnvironment device;
    ZephraApp::ResetStatics();
    SoundGeneric* saved = ZephraAudio::Platform;
    ZephraAudio::Platform = &device;
    ASSERT_TRUE(ZephraAudio::SoundInit());
    EXPECT_EQ(device.OutputRate, 44100u);
    std::vector<u8> theme = MakePcmWav(ComposeIntroTheme(22050, 200), 22050, 16);
    std::vector<u8> click = MakePcmWav(std::vector<s16>(300, 20000), 11025, 8);
    for (u32 round = 0; round < 60; ++round) {
        // From round 16 on the slots come round again, so a decode replaces a sound that may still
        // be playing.
        u32 id = round % 16;
        std::vector<u8>& wav = round % 3 ? theme : click;
        ASSERT_EQ(ZephraAudio::DecodeWAV(id, wav.data(), (u32)wav.size(), 0), 1u);
        ZephraAudio::PlaySound(id, round % 2, 100, 0, 0);
        // These reach one and two slots back, wrapping round: for slot 0 they are 15 and 14.
        if (round % 5 == 0) ZephraAudio::StopSound((id + 15) % 16);
        if (round % 7 == 0) ZephraAudio::FreeSound((id + 14) % 16);
        SDL_Delay(1);
    }
    // The callback plays a short sound to its end.
    ASSERT_EQ(ZephraAudio::DecodeWAV(0, click.data(), (u32)click.size(), 0), 1u);
    ZephraAudio::PlaySound(0, 0, 100, 0, 0);
    // The click lasts about 27 ms. The limit of 200 polls, about two seconds, makes a stuck
    // callback fail the test and not hang it.
    for (int wait = 0; wait < 200 && device.Playing(0); ++wait) SDL_Delay(10);
    EXPECT_FALSE(device.Playing(0));
    ZephraAudio::SoundShutDown();
    EXPECT_EQ(ZephraAudio::SoundActive(), 0u);
    ZephraAudio::Platform = saved;
}

// Start-up opens sound only when the game asked for it, and a host without sound
// still starts, silently.
TEST(SoundLifeCycle, StartUpAndShutDown) {
    // The device counts attempts to open: the failing host shows one open and no close, while zero
    // channels shows neither.
    struct Case {
        u16 channels;
        bool fail;
        u32 opens, closes, active;
    } cases[] = {{2, false, 1, 1, 1}, {0, false, 0, 0, 0}, {2, true, 1, 0, 0}};
    for (const Case& c : cases) {
        HeadlessApp app;
        app.sound.FailOpen = c.fail;
        u32 active = 0;
        // The mode has to be set in the config hook, since start-up reads it to decide whether to
        // open sound.
        app.config = [&] { ZephraAudio::SetSoundMode(c.channels, 16, 22050); };
        app.frame = [&] {
            // Read inside the frame, because by the time Run returns, shut-down has already set it
            // to 0.
            active = ZephraAudio::SoundActive();
            ZephraApp::ApplicationEnded();
        };
        EXPECT_EQ(app.Run(), 0);
        EXPECT_EQ(app.sound.Opens, c.opens) << c.channels << c.fail;
        EXPECT_EQ(app.sound.Closes, c.closes) << c.channels << c.fail;
        EXPECT_EQ(active, c.active) << c.channels << c.fail;
        EXPECT_EQ(ZephraAudio::SoundActive(), 0u);
    }
}
