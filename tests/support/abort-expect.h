// For tests that break an invariant on purpose: checks and clears the counter.
#pragma once
#include <gtest/gtest.h>

#include "framework/zephra-app.h"

#define EXPECT_ABORTS(n)                                  \
    do {                                                  \
        EXPECT_EQ(ZephraApp::AbortCount(), (u32)(n));     \
        ZephraApp::ResetAbortCount();                     \
    } while (0)
