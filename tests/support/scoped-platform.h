// Makes a headless platform the framework's for the lifetime of the object and
// gives back the one before, so no test leaves the framework on a dead platform.
#pragma once
#include "framework/platform-headless.h"
#include "framework/zephra-os.h"

struct ScopedHeadlessOS {
    HeadlessOS os;
    OSGeneric* saved;

    ScopedHeadlessOS() : saved(ZephraOS::OS) { ZephraOS::OS = &os; }
    ~ScopedHeadlessOS() { ZephraOS::OS = saved; }
    ScopedHeadlessOS(const ScopedHeadlessOS&) = delete;
    ScopedHeadlessOS& operator=(const ScopedHeadlessOS&) = delete;
};
