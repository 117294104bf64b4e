// Test entry: every test must leave the framework's broken-invariant counter at zero.
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "framework/zephra-app.h"

namespace {

bool AbortsSeen = false;

class AbortCheck : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { ZephraApp::ResetAbortCount(); }
    void OnTestEnd(const testing::TestInfo& info) override {
        if (ZephraApp::AbortCount() != 0) {
            std::fprintf(stderr, "FAILED: %s.%s reported %u broken invariant(s)\n", info.test_suite_name(),
                         info.name(), ZephraApp::AbortCount());
            AbortsSeen = true;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    // No test opens the host's window or speakers.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new AbortCheck);
    int result = RUN_ALL_TESTS();
    return AbortsSeen ? 1 : result;
}
