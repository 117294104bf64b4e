#include "core/standins.h"

namespace STANDIN {

void ResetWorld() {}

void ResetAll() {
    ResetWorld();
    ResetComputer();
    ResetInterface();
    ResetSession();
}

}  // namespace STANDIN
