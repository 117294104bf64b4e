// The core's tests run with the computer-player and session recorders in place of the
// computer players and the network session, their counts reset before every test.
#include <gtest/gtest.h>

#include "tests/support/computer-recorder.h"
#include "tests/support/session-recorder.h"

namespace {

class ResetCalls : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        ComputerCalls = COMPUTER_CALLS();
        SessionCalls = SESSION_CALLS();
    }
};

struct Install {
    Install() {
        static COMPUTER_RECORDER recorder;
        lpCSERVICES = &recorder;
        static SESSION_RECORDER sessions;
        lpZSERVICES = &sessions;
        ::testing::UnitTest::GetInstance()->listeners().Append(new ResetCalls());
    }
} installed;

}  // namespace
