#include "core/standins.h"

namespace STANDIN {

void ResetWorld() {}

void ResetAll() {
    ResetWorld();
    ResetComputer();
    ResetGame();
    ResetInterface();
    ResetSession();
}

}  // namespace STANDIN
