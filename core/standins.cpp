#include "core/standins.h"

namespace STANDIN {

void ResetWorld() {}

void ResetAll() {
    ResetWorld();
    ResetComputer();
    ResetSession();
}

}  // namespace STANDIN
