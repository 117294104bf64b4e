// Graphics on the headless platform: a virtual clock and a display that converts
// into an inspectable buffer. Each test starts with fresh framework defaults.
#pragma once
#include <gtest/gtest.h>

#include "framework/platform-headless.h"
#include "framework/zephra-app.h"
#include "framework/zephra-gfx.h"
#include "framework/zephra-os.h"
#include "tests/support/scoped-platform.h"

class GfxTest : public testing::Test {
protected:
    ScopedHeadlessOS platform;
    HeadlessOS& os = platform.os;
    HeadlessDisplay display;

    void SetUp() override {
        ZephraGFX::ResetDefaults();
        ZephraOS::AppActive = 1;
        // Running, whatever a test before closed the window.
        ZephraApp::AppContinue = 1;
        ZephraGFX::Display = &display;
    }

    void TearDown() override {
        ZephraGFX::GFXShutDown();
        ZephraGFX::Display = nullptr;
        ZephraGFX::ResetDefaults();
    }

    // Opens graphics at the given render size and depth on a display of the given format.
    void Start(u16 width, u16 height, u8 depth = 8, u8 format = ZEPPIX_ARGB32) {
        display.Format = format;
        ASSERT_EQ(ZephraGFX::SetScreenMode(width, height, depth, 1), 1);
        ASSERT_TRUE(ZephraGFX::GFXInit());
    }

    // A grey ramp: entry i is (i, 255 - i, i / 2).
    static void RampPalette() {
        for (u32 i = 0; i < 256; ++i) ZephraGFX::SetPaletteEntry(i, i, 255 - i, i / 2);
        ZephraGFX::ShowPalette(false);
    }
};
