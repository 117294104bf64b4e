// The computer players' tests run with the computer players installed, as the program
// installs them: maps keep the computer players' region pool.
#include "ai/c_central_services.h"
#include "ai/c_region_pool.h"

namespace {

struct Install {
    Install() {
        C_REGION_POOL::InstallInMap();
        C_CENTRAL_SERVICES::Install();
    }
} installed;

}  // namespace
