/*
 * Checks the program's main loop, speed keys and start-to-finish run against the headless
 * platform, where the clock, input and frames are under the test's control. The first tests call
 * the speed setter and the result movie chooser directly with tables of inputs and expected
 * values. The SpeedKeys tests queue keys and step the input or main loop one frame at a time. The
 * Program tests run the real entry point from the intro to the splash, and learn what happened
 * from hooks on presents and pauses. Speed, overlay, pause flag and front-end factory are globals,
 * so order and restoring matter between tests.
 */
#include "core/ostvale-main.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/global_game_data.h"
#include "core/main_display.h"
#include "core/z_main_front_end.h"
#include "framework/platform-headless-sound.h"
#include "framework/platform-headless.h"
#include "framework/zephra-audio.h"
#include "framework/zephra-app.h"
#include "framework/zephra-gfx.h"
#include "framework/zephra-os.h"
#include "tests/support/sample-data.h"
#include "tests/support/scoped-platform.h"

// Values outside 26 to 56 are clamped before the periods are worked out. The expected tick is 2500
// / speed rounded down, and the minimap period is half the tick rounded down: at 38, 2500 / 38
// gives 65, and 65 / 2 gives 32.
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

// SetUp does not reset the game speed, so a test that checks it must call SetGameSpeed first.
class SpeedKeys : public testing::Test {
protected:
    ScopedHeadlessOS platform;
    // Refers into platform, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    HeadlessOS& os = platform.os;
    void SetUp() override {
        ZephraOS::ResetState();
        os.Now = 1000;
        OstvaleAccessKey = 0;
        SpeedOverlay = 0;
    }
    // A key released between two frames, and the frame's input.
    u32 Release(u32 key) {
        // A key takes two updates to become an access key. Reading it at the end also consumes it,
        // which the check between the updates relies on when Release is called again.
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
    // The releases above raised the gauge; it is cleared so that a zero afterwards shows that an
    // unrelated key leaves it alone.
    SpeedOverlay = 0;
    Release(ZEPKEY_A);
    EXPECT_EQ(SpeedOverlay, 0u);
}

TEST_F(SpeedKeys, NetworkGamesKeepTheirSpeed) {
    SetGameSpeed(40);
    GLOBAL_GAME_DATA.GameType = 2;
    EXPECT_EQ(Release(ZEPKEY_EQUALS), (u32)ZEPKEY_EQUALS);
    // Put back by hand because SetUp does not reset the game type, and later tests would inherit
    // it.
    GLOBAL_GAME_DATA.GameType = 0;
    EXPECT_EQ(OSTVALE_FPS, 40);
    EXPECT_EQ(SpeedOverlay, 0u);
}

TEST_F(SpeedKeys, PauseIsLeftOnlyByF12) {
    MAIN_PAUSE_FLAG = 1;
    ZephraOS::AddQueuedKey(ZEPKEY_SPACE);
    // Two frames, as in Release: the key counts in the second one.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(MAIN_ProgramMainLoop(), 0);
    EXPECT_EQ(MAIN_PAUSE_FLAG, 1u);
    EXPECT_EQ(OstvaleAccessKey, 0u);  // consumed and ignored
    ZephraOS::AddQueuedKey(ZEPKEY_F12);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(MAIN_ProgramMainLoop(), 0);
    EXPECT_EQ(MAIN_PAUSE_FLAG, 0u);
}

// The game type matters for a win: mission 4 gives "m2" in type 0 but "victory" in type 2. Mission
// 3 has no movie of its own and falls back to "victory", while results 0 and 6 give none.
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

// A front end that chooses to quit at its first frame; counts the front ends alive.
class QuitAtOnce : public Z_MAIN_FRONT_END {
public:
    static inline u32 Alive = 0;
    QuitAtOnce() { Alive++; }
    // The count falls on deletion, not on Destruct, so a front end that is destructed but never
    // deleted fails the check in TearDown.
    ~QuitAtOnce() override { Alive--; }
    u32 Work() override { return 0; }
    u8 GetGameMode() override { return GAME_MODE_QUIT; }
    uintptr_t GetGameParam() override { return 0; }
    void Destruct() override {}
};

// The whole program on the headless platform, in the sample data's folder: the
// intro movies, the front end (which chooses to quit) and the splash.
class Program : public testing::Test {
protected:
    HeadlessOS os;
    HeadlessDisplay display;
    HeadlessSound sound;
    u32 splash_sleeps = 0;   // the 10 ms sleeps of the four seconds
    u32 click_sleeps = 0;    // the 5 ms sleeps waiting for the click
    u32 splash_start = 0;
    u32 splash_centre = 0;   // the frame's centre pixel while the splash shows
    u32 splash_corner = 0;   // the frame's top-left pixel, outside the picture
    std::function<void()> on_splash;

    Z_MAIN_FRONT_END* (*SavedFrontEnd)(u8) = nullptr;

    void SetUp() override {
        SavedFrontEnd = MAIN_NewFrontEnd;
        MAIN_NewFrontEnd = [](u8) -> Z_MAIN_FRONT_END* { return new QuitAtOnce(); };
    }
    // Whenever the program ends, nothing of the front end stays behind.
    void TearDown() override {
        MAIN_NewFrontEnd = SavedFrontEnd;
        EXPECT_EQ(lpMAINDESKTOP, nullptr);
        EXPECT_EQ(QuitAtOnce::Alive, 0u);
    }

    // Showing a frame takes time; the movies run on the clock.
    void PresentCost() { os.Advance(5); }

    // Changes the working folder and the audio platform for the length of the run and restores
    // both, then checks that sound and display were each closed exactly once.
    int Run() {
        if (!display.OnPresent) display.OnPresent = [this] { PresentCost(); };
        std::filesystem::path cwd = std::filesystem::current_path();
        std::filesystem::current_path(SampleDataRoot());
        os.OnPause = [this](u32 ms) {
            // Sleeps are told apart by their length. The counter rises only for 10 ms sleeps, and
            // the first of them marks the splash start, runs the test's hook and samples the
            // pixels.
            if (ms == 10 && splash_sleeps++ == 0) {
                splash_start = os.Now;
                if (on_splash) on_splash();
                splash_centre = display.Pixel32(512, 384);
                splash_corner = display.Pixel32(0, 0);
            }
            if (ms == 5) ++click_sleeps;
        };
        SoundGeneric* saved = ZephraAudio::Platform;
        ZephraAudio::Platform = &sound;
        int code = ZephraApp::Main(&os, &display, ZephraHooks{ZephraAppConfig, ZephraAppSetup, ZephraMain});
        ZephraAudio::Platform = saved;
        std::filesystem::current_path(cwd);
        EXPECT_EQ(sound.Closes, 1u);
        EXPECT_EQ(display.Closes, 1u);
        return code;
    }
};

TEST_F(Program, IntroThenSplashForFourSecondsThenAClick) {
    // Late enough to fall after the intro and the four seconds, so the program has to wait for it.
    constexpr u32 click = 60000;
    os.PushMouseButton(0, true, click);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(display.Width, 1024);
    EXPECT_EQ(display.Height, 768);
    EXPECT_STREQ(ZephraOS::AppTitle, "Ostvale");
    EXPECT_EQ(ZephraGFX::ShowPointer, 0u);
    EXPECT_GT(splash_start, 5000u);  // five intro movies played first
    EXPECT_GT(display.Presents, 100u);
    EXPECT_EQ(splash_sleeps, 400u);
    EXPECT_NE(splash_centre & 0xFFFFFF, 0u);  // the picture, in its own palette
    EXPECT_EQ(splash_corner & 0xFFFFFF, 0u);
    // The wait must end at the click or less than 10 ms after it, two sleeps of 5 ms. With a
    // splash start of 20002, 7200 sleeps end it at 60002.
    EXPECT_GE(splash_start + 4000 + 5 * click_sleeps, click);
    EXPECT_LT(splash_start + 4000 + 5 * click_sleeps, click + 10);
}

TEST_F(Program, AClickBeforeTheSplashDoesNotShortenIt) {
    os.PushMouseButton(0, true, 100);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(splash_sleeps, 400u);
    // The early click already satisfies the wait after the splash, so no 5 ms sleep follows.
    EXPECT_EQ(click_sleeps, 0u);
}

TEST_F(Program, ClosingTheWindowDuringTheIntroEndsTheProgram) {
    os.PushClose(1000);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(splash_sleeps, 0u);
    EXPECT_LT(os.Now, 5000u);
}

TEST_F(Program, ClosingTheWindowEndsTheSplashWait) {
    // Timed from the splash start, since the intro's length is not fixed here. 1000 ms at 10 ms a
    // sleep makes about 100 sleeps, with one either way allowed.
    on_splash = [this] { os.PushClose(os.Now + 1000); };
    EXPECT_EQ(Run(), 0);
    EXPECT_GE(splash_sleeps, 99u);
    EXPECT_LE(splash_sleeps, 101u);
    EXPECT_EQ(click_sleeps, 0u);
}
