#include "core/ostvale-main.h"

#include <gtest/gtest.h>

#include "core/global_game_data.h"
#include "core/main_display.h"
#include "framework/platform-headless-sound.h"
#include "framework/platform-headless.h"
#include "framework/zephra-audio.h"
#include "framework/zephra-app.h"
#include "framework/zephra-gfx.h"
#include "framework/zephra-os.h"

TEST(GameSpeed, ClampedAndPeriods) {
    struct Case {
        u16 value, speed, tick, minimap, frame;
    } cases[] = {{0, 26, 96, 48, 36},     {25, 26, 96, 48, 36},   {26, 26, 96, 48, 36},
                 {38, 38, 65, 32, 25},    {40, 40, 62, 31, 23},   {56, 56, 44, 22, 16},
                 {57, 56, 44, 22, 16},    {65535, 56, 44, 22, 16}};
    for (const Case& c : cases) {
        SetGameSpeed(c.value);
        EXPECT_EQ(OSTVALE_FPS, c.speed) << c.value;
        EXPECT_EQ(OSTVALE_LOGIC_SYNC, c.tick) << c.value;
        EXPECT_EQ(OSTVALE_BOB_SYNC, c.tick) << c.value;
        EXPECT_EQ(OSTVALE_MAP_SYNC, c.minimap) << c.value;
        EXPECT_EQ(ZephraGFX::CallBackTime, c.frame) << c.value;
    }
}

class SpeedKeys : public testing::Test {
protected:
    HeadlessOS os;
    OSGeneric* saved = nullptr;
    void SetUp() override {
        saved = ZephraOS::OS;
        ZephraOS::OS = &os;
        ZephraOS::ResetState();
        os.Now = 1000;
        OstvaleAccessKey = 0;
        SpeedOverlay = 0;
    }
    void TearDown() override { ZephraOS::OS = saved; }
    // A key released between two frames, and the frame's input.
    u32 Release(u32 key) {
        ZephraOS::AddQueuedKey(key);
        MAIN_UpdateInput();  // the press: no access key yet
        EXPECT_EQ(OstvaleAccessKey, 0u);
        MAIN_UpdateInput();
        return MAIN_GetAccessKey();
    }
};

TEST_F(SpeedKeys, ReleasedKeysChangeTheSpeedByTwo) {
    SetGameSpeed(40);
    EXPECT_EQ(Release(ZEPKEY_EQUALS), (u32)ZEPKEY_EQUALS);
    EXPECT_EQ(OSTVALE_FPS, 42);
    EXPECT_EQ(SpeedOverlay, 1u);
    EXPECT_EQ(SpeedOverlayTime, 1000u);
    Release(ZEPKEY_ADD);
    EXPECT_EQ(OSTVALE_FPS, 44);
    Release(ZEPKEY_MINUS);
    Release(ZEPKEY_SUBTRACT);
    EXPECT_EQ(OSTVALE_FPS, 40);
    EXPECT_EQ(MAIN_GetAccessKey(), 0u);
}

TEST_F(SpeedKeys, AtTheBoundsTheSpeedStaysButTheGaugeShows) {
    SetGameSpeed(56);
    Release(ZEPKEY_EQUALS);
    EXPECT_EQ(OSTVALE_FPS, 56);
    EXPECT_EQ(SpeedOverlay, 1u);
    SetGameSpeed(26);
    Release(ZEPKEY_MINUS);
    EXPECT_EQ(OSTVALE_FPS, 26);
    SpeedOverlay = 0;
    Release(ZEPKEY_A);
    EXPECT_EQ(SpeedOverlay, 0u);
}

TEST_F(SpeedKeys, NetworkGamesKeepTheirSpeed) {
    SetGameSpeed(40);
    GLOBAL_GAME_DATA.GameType = 2;
    EXPECT_EQ(Release(ZEPKEY_EQUALS), (u32)ZEPKEY_EQUALS);
    GLOBAL_GAME_DATA.GameType = 0;
    EXPECT_EQ(OSTVALE_FPS, 40);
    EXPECT_EQ(SpeedOverlay, 0u);
}

TEST_F(SpeedKeys, PauseIsLeftOnlyByF12) {
    MAIN_PAUSE_FLAG = 1;
    ZephraOS::AddQueuedKey(ZEPKEY_SPACE);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(MAIN_ProgramMainLoop(), 0);
    EXPECT_EQ(MAIN_PAUSE_FLAG, 1u);
    EXPECT_EQ(OstvaleAccessKey, 0u);  // consumed and ignored
    ZephraOS::AddQueuedKey(ZEPKEY_F12);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(MAIN_ProgramMainLoop(), 0);
    EXPECT_EQ(MAIN_PAUSE_FLAG, 0u);
}

TEST(ResultMovie, ChosenByResultGameTypeAndMission) {
    struct Case {
        u8 result, type, mission;
        const char* movie;
    } cases[] = {{1, 0, 4, "lost"},     {1, 2, 0, "lost"},      {2, 2, 4, "victory"}, {2, 0, 4, "m2"},
                 {2, 0, 7, "m1"},       {2, 0, 12, "m5"},       {2, 0, 15, "m6"},     {2, 0, 18, "m20"},
                 {2, 0, 20, "outro"},   {2, 0, 3, "victory"},   {0, 0, 4, nullptr},   {6, 0, 4, nullptr}};
    for (const Case& c : cases) {
        const char* movie = MAIN_ResultMovie(c.result, c.type, c.mission);
        if (c.movie)
            EXPECT_STREQ(movie, c.movie);
        else
            EXPECT_EQ(movie, nullptr);
    }
}

// The whole program on the headless platform: intro, front end, quit through the splash.
// Sound shut-down lets short sounds end for a second before the device closes.
class Program : public testing::Test {
protected:
    HeadlessOS os;
    HeadlessDisplay display;
    HeadlessSound sound;
    static constexpr u32 ShutDownWaits = 1000 + 200;  // sound stops in 1 s, graphics in 200 ms
    int Run() {
        SoundGeneric* saved = ZephraAudio::Platform;
        ZephraAudio::Platform = &sound;
        int code = ZephraApp::Main(&os, &display, ZephraHooks{ZephraAppConfig, ZephraAppSetup, ZephraMain});
        ZephraAudio::Platform = saved;
        EXPECT_EQ(sound.Closes, 1u);
        return code;
    }
};

TEST_F(Program, QuitShowsTheSplashForFourSecondsThenWaitsForAClick) {
    os.PushMouseButton(0, true, 6000);
    EXPECT_EQ(Run(), 0);
    EXPECT_GE(os.Now, 6000u + ShutDownWaits);
    EXPECT_LT(os.Now, 6100u + ShutDownWaits);
    EXPECT_EQ(display.Width, 1024);
    EXPECT_EQ(display.Height, 768);
    EXPECT_EQ(display.Closes, 1u);
    EXPECT_STREQ(ZephraOS::AppTitle, "Ostvale");
    EXPECT_EQ(ZephraGFX::ShowPointer, 0u);
}

TEST_F(Program, AClickDuringTheFirstSecondsDoesNotShortenTheSplash) {
    os.PushMouseButton(0, true, 100);
    EXPECT_EQ(Run(), 0);
    EXPECT_GE(os.Now, 4000u + ShutDownWaits);
    EXPECT_LT(os.Now, 4100u + ShutDownWaits);
}

TEST_F(Program, ClosingTheWindowEndsTheSplashWait) {
    os.PushClose(1000);
    EXPECT_EQ(Run(), 0);
    EXPECT_LT(os.Now, 1100u + ShutDownWaits);
    EXPECT_EQ(display.Closes, 1u);
}
