// The front end's tests run with the recording display services installed.
#include "tests/support/display-recorder.h"

namespace {
const bool installed = (lpXSERVICES = &DisplayRecorder, true);
}  // namespace
