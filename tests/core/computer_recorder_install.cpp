// The core's tests run with the computer-player recorder in place of the computer
// players, its counts reset before every test.
#include <gtest/gtest.h>

#include "tests/support/computer-recorder.h"

namespace {

class ResetCalls : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ComputerCalls = COMPUTER_CALLS(); }
};

struct Install {
    Install() {
        static COMPUTER_RECORDER recorder;
        lpCSERVICES = &recorder;
        ::testing::UnitTest::GetInstance()->listeners().Append(new ResetCalls());
    }
} installed;

}  // namespace
