#include "core/standins.h"

namespace STANDIN {

void ResetWorld() { ResetGroups(); }

void ResetAll() {
    ResetWorld();
    ResetComputer();
    ResetDisplay();
    ResetGame();
    ResetInterface();
    ResetSession();
}

}  // namespace STANDIN
