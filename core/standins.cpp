#include "core/standins.h"

namespace STANDIN {

void ResetWorld() {}

void ResetAll() {
    ResetWorld();
    ResetInterface();
    ResetSession();
}

}  // namespace STANDIN
