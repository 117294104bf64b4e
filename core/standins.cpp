#include "core/standins.h"

namespace STANDIN {

void ResetWorld() {}

void ResetAll() {
    ResetWorld();
    ResetComputer();
    ResetDisplay();
    ResetInterface();
    ResetSession();
}

}  // namespace STANDIN
