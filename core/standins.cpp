#include "core/standins.h"

namespace STANDIN {

void ResetWorld() {}

void ResetAll() {
    ResetWorld();
    ResetDisplay();
    ResetGame();
    ResetInterface();
    ResetSession();
}

}  // namespace STANDIN
