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
    ResetGame();
    ResetInterface();
    ResetMapModify();
    ResetSession();
}

}  // namespace STANDIN
