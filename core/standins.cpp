#include "core/standins.h"

#include <utility>

namespace STANDIN {

void ResetWorld() {
    ResetMarkings();
    ResetOrders();
    ResetStatistics();
    ResetStores();
}

void SwapWorld(WORLD_TABLES& held) {
    std::swap(held.Markings, MARKINGS);
    std::swap(held.Orders, ORDERS);
    std::swap(held.Statistics, StatisticCalls);
    std::swap(held.Stores, STORES);
}

void ResetAll() {
    ResetWorld();
    ResetComputer();
    ResetDisplay();
    ResetInterface();
    ResetMapModify();
    ResetSession();
}

}  // namespace STANDIN
