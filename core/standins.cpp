#include "core/standins.h"

namespace STANDIN {

void ResetWorld() {
    ResetGroups();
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
