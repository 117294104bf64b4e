#include "core/standins.h"

namespace STANDIN {

void ResetWorld() {
    ResetMarkings();
    ResetOrders();
    ResetStatistics();
    ResetStores();
}

void ResetAll() {
    ResetWorld();
    ResetComputer();
    ResetDisplay();
    ResetGame();
    ResetMapModify();
    ResetSession();
}

}  // namespace STANDIN
