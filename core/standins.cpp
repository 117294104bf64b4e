#include "core/standins.h"

namespace STANDIN {

void ResetWorld() {}

void ResetAll() {
    ResetWorld();
    ResetComputer();
    ResetDisplay();
    ResetGame();
    ResetInterface();
    ResetSession();
}

}  // namespace STANDIN
