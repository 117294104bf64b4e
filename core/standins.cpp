#include "core/standins.h"

namespace STANDIN {

void ResetAll() {
    ResetComputer();
    ResetDisplay();
    ResetGame();
    ResetGroups();
    ResetInterface();
    ResetMapModify();
    ResetMarkings();
    ResetOrders();
    ResetStatistics();
    ResetStores();
}

}  // namespace STANDIN
