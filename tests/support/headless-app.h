// Runs the framework's real entry and main loop on the headless platform, with
// hooks that a test supplies as closures.
#pragma once
#include <functional>

#include "framework/platform-headless-sound.h"
#include "framework/platform-headless.h"
#include "framework/zephra-app.h"

struct HeadlessApp {
    HeadlessOS os;
    HeadlessDisplay display;
    HeadlessSound sound;
    std::function<void()> config;
    std::function<bool()> setup;
    std::function<void()> frame;

    // The exit code of the framework's entry.
    int Run();
};
