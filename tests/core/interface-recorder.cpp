// The core's tests run with the recording interface services installed.
#include "tests/support/interface-recorder.h"

namespace {
const bool installed = (lpGSERVICES = &InterfaceRecorder, true);
}  // namespace
