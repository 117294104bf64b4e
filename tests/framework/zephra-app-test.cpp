/*
 * Runs the application's whole life on a headless system, display and clock. Each test fills in
 * the hooks of a HeadlessApp, and Run takes them in order: config, the opening of the display,
 * setup, then frames until something ends the loop, and shut-down. The clock moves only when a
 * hook advances it or the framework waits, so frame starts can be compared as exact numbers.
 */
#include "framework/zephra-app.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/zephra-gfx.h"
#include "framework/zephra-mem.h"
#include "framework/zephra-os.h"
#include "tests/support/headless-app.h"

TEST(FramePacing, SetAppRefreshTable) {
    // The period is 950 divided by the rate, cut to whole milliseconds: 950 / 26 gives 36, and 951
    // gives 0. A rate of 0 is taken as 2000 ms, and the two codes 0x6666 and 0x7777 are stored as
    // they are, with a limit of 0.
    struct Case {
        u16 fps;
        s32 callback;
        u16 limit;
    } cases[] = {{0, 2000, 2},   {1, 950, 1},     {26, 36, 26},          {38, 25, 38},          {56, 16, 56},
                 {950, 1, 950}, {951, 0, 951}, {0x6666, 0x6666, 0}, {0x7777, 0x7777, 0}};
    for (const Case& c : cases) {
        ZephraGFX::SetAppRefresh(c.fps);
        EXPECT_EQ(ZephraGFX::CallBackTime, c.callback) << c.fps;
        EXPECT_EQ(ZephraGFX::FPSLimit, c.limit) << c.fps;
    }
}

// Frames started at these clock readings, each hook using `work` milliseconds.
static std::vector<u32> FrameStarts(u16 fps, u32 work, int frames, u16 fps_in_hook = 0) {
    HeadlessApp app;
    std::vector<u32> starts;
    app.setup = [&] {
        ZephraGFX::SetAppRefresh(fps);
        return true;
    };
    app.frame = [&] {
        // Noted before the clock is advanced, so the list holds starts and not ends.
        starts.push_back(ZephraOS::Time());
        app.os.Advance(work);
        if (fps_in_hook) ZephraGFX::SetAppRefresh(fps_in_hook);
        if ((int)starts.size() == frames) ZephraApp::ApplicationEnded();
    };
    EXPECT_EQ(app.Run(), 0);
    return starts;
}

TEST(FramePacing, FramesStartAtTheirPeriod) {
    // The 5 ms of work count towards the period, so only the other 20 are waited.
    EXPECT_EQ(FrameStarts(38, 5, 4), (std::vector<u32>{0, 25, 50, 75}));
    EXPECT_EQ(FrameStarts(56, 0, 3), (std::vector<u32>{0, 16, 32}));
    EXPECT_EQ(FrameStarts(26, 36, 3), (std::vector<u32>{0, 36, 72}));
}

// With 40 ms of work in a 25 ms period the next frame starts at once, and the lost 15 ms are not
// caught up by shorter frames later.
TEST(FramePacing, LongFramesAreNotMadeUp) { EXPECT_EQ(FrameStarts(38, 40, 3), (std::vector<u32>{0, 40, 80})); }

TEST(FramePacing, ChangeInsideTheHookAppliesToThatFrame) {
    // Setup asks for 25 ms, but the first gap is already 36, so the period must be read after the
    // hook has run.
    EXPECT_EQ(FrameStarts(38, 0, 3, 26), (std::vector<u32>{0, 36, 72}));
}

TEST(FramePacing, NoWaitCodeRunsFramesBackToBack) {
    EXPECT_EQ(FrameStarts(0x6666, 1, 3), (std::vector<u32>{0, 1, 2}));
    EXPECT_EQ(FrameStarts(0, 0, 2), (std::vector<u32>{0, 2000}));
}

TEST(FramePacing, EndCodeEndsAfterTheFrameWithoutWaiting) {
    HeadlessApp app;
    int frames = 0;
    app.frame = [&] {
        ++frames;
        ZephraGFX::SetAppRefresh(0x7777);
    };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(app.os.Now, 200u);  // only the graphics' shut-down waits
    EXPECT_EQ(app.display.Closes, 1u);
}

// The three queued moves are all taken before the first frame. The fourth is due at 10 ms, while
// the first frame waits, and is taken before the second.
TEST(MainLoop, PendingMessagesDelayTheFrame) {
    HeadlessApp app;
    std::vector<u32> taken;
    for (int i = 0; i < 3; ++i) app.os.PushMouseMove((s16)(10 * i), 5);
    app.frame = [&] {
        taken.push_back(app.os.MessagesTaken);
        if (taken.size() == 1) app.os.PushMouseMove(1, 1, 10);  // arrives during the wait
        if (taken.size() == 2) ZephraApp::ApplicationEnded();
    };
    app.Run();
    EXPECT_EQ(taken, (std::vector<u32>{3, 4}));
    EXPECT_EQ(ZephraOS::MouseX, 1);
}

TEST(LifeCycle, OpenFailureExitsWithOne) {
    HeadlessApp app;
    app.os.FailOpen = true;
    bool configured = false;
    app.config = [&] { configured = true; };
    // A system that fails to open is the one case here where Run returns 1; a refused install, a
    // failed display and a failed setup return 0.
    EXPECT_EQ(app.Run(), 1);
    EXPECT_FALSE(configured);
}

static bool RefuseInstall() { return false; }

// A refused install ends before the display is opened, so only the system is closed.
TEST(LifeCycle, InstallHookFalseEndsWithoutShutDown) {
    HeadlessApp app;
    bool set_up = false;
    app.config = [] { ZephraApp::SetInstallFunction(RefuseInstall); };
    app.setup = [&] { return set_up = true; };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_FALSE(set_up);
    EXPECT_EQ(app.display.Opens, 0u);
    EXPECT_EQ(app.display.Closes, 0u);
    EXPECT_EQ(app.os.Closes, 1u);
}

TEST(LifeCycle, DisplayFailureShutsDownAndCleansUp) {
    HeadlessApp app;
    app.display.FailOpen = true;
    bool set_up = false;
    app.setup = [&] { return set_up = true; };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_FALSE(set_up);
    EXPECT_EQ(ZephraApp::ZephraActive, 0);
    EXPECT_EQ(ZephraApp::Zone, nullptr);
}

// Shut-down frees what was allocated without the persistent flag. The persistent block outlives
// Run, so the test has to free it itself.
TEST(LifeCycle, SetupFalseShutsDownAndFreesTrackedMemory) {
    HeadlessApp app;
    void* temporary = nullptr;
    void* persistent = nullptr;
    app.setup = [&] {
        temporary = ZephraMemory::AllocMemory(100, 0);
        persistent = ZephraMemory::AllocMemory(100, ZEPMEM_PERSISTENT);
        return false;
    };
    int frames = 0;
    app.frame = [&] { ++frames; };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(app.display.Closes, 1u);
    EXPECT_EQ(ZephraMemory::MemorySize(temporary), 0u);
    EXPECT_EQ(ZephraMemory::MemorySize(persistent), 100u);
    ZephraMemory::FreeMemory(persistent);
}

TEST(LifeCycle, CloseMessageEndsAfterTheRunningFrame) {
    HeadlessApp app;
    std::vector<u32> starts;
    app.setup = [] {
        ZephraGFX::SetAppRefresh(38);
        return true;
    };
    // The second frame starts at 25 and works until 35, with the close falling due at 30. It still
    // waits until 50, and shut-down adds 200.
    app.os.PushClose(30);  // clicked while the second frame runs
    app.frame = [&] {
        starts.push_back(ZephraOS::Time());
        EXPECT_EQ(app.display.Closes, 0u);  // never shut down under a running frame
        app.os.Advance(10);
    };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(starts, (std::vector<u32>{0, 25}));
    EXPECT_EQ(app.display.Closes, 1u);
    EXPECT_EQ(app.os.Now, 50u + 200);  // the second frame completed with its wait, then shut-down's
}

TEST(LifeCycle, CloseMessageEndsANestedWait) {
    HeadlessApp app;
    app.os.PushClose(100);
    bool left_wait = false;
    app.frame = [&] {
        // A wait for a click that pumps messages itself.
        while (ZephraApp::AppContinue && !ZephraOS::MouseState(0, false)) {
            ZephraOS::OSUpdate();
            // The pause moves the clock on to the close message at 100; without it the loop would
            // never end.
            ZephraOS::Pause(5);
        }
        left_wait = true;
        EXPECT_TRUE(app.display.IsOpen);
    };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(left_wait);
    EXPECT_EQ(app.display.Closes, 1u);
}

// The fields take 249 and 49 characters. One more and the old text stays, rather than a shortened
// new one.
TEST(LifeCycle, TitlesKeepTheirFieldWhenTooLong) {
    ZephraOS::SetAppTitle("Title", "Name");
    std::string title249(249, 't'), title250(250, 't'), name49(49, 'n'), name50(50, 'n');
    ZephraOS::SetAppTitle(title250.c_str(), name50.c_str());
    EXPECT_STREQ(ZephraOS::AppTitle, "Title");
    EXPECT_STREQ(ZephraOS::AppName, "Name");
    ZephraOS::SetAppTitle(title249.c_str(), name49.c_str());
    EXPECT_EQ(std::string(ZephraOS::AppTitle), title249);
    EXPECT_EQ(std::string(ZephraOS::AppName), name49);
}

TEST(LifeCycle, StartUpSetsDefaultTextsAndStartsTheClock) {
    HeadlessApp app;
    // Time counts from start-up, so a system clock already at 123456 must still read 0 in the
    // first frame.
    app.os.Now = 123456;
    u32 first = 99;
    app.frame = [&] {
        first = ZephraOS::Time();
        ZephraApp::ApplicationEnded();
    };
    app.Run();
    EXPECT_EQ(first, 0u);
    EXPECT_STREQ(ZephraOS::AppTitle, "Zephra Application");
    EXPECT_STREQ(ZephraOS::AppName, "ZephraApp");
}

TEST(Abort, CountsAndPrintsContext) {
    testing::internal::CaptureStderr();
    ZephraApp::Abort("pool %s index %d", "house", 600);
    std::string out = testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("pool house index 600"), std::string::npos);
    EXPECT_EQ(ZephraApp::AbortCount(), 1u);
    // Leaves no count behind for tests that run later in the same process.
    ZephraApp::ResetAbortCount();
}
