// The economy's pools at their game capacities behind the global pointers while it
// lives: orders, stores, markings, the statistics and the terrain changer. Tests that
// build a world of their own around houses and units hold one.
#pragma once
#include "core/l_mapmodify.h"
#include "core/l_marking_pool.h"
#include "core/l_order_pool.h"
#include "core/l_statistic.h"
#include "core/l_stock_pool.h"

class EconomyPools {
public:
    EconomyPools()
        : SavedOrders(lpORDERPOOL),
          SavedStocks(lpSTOCKPOOL),
          SavedMarkings(lpMARKINGPOOL),
          SavedStatistic(lpSTATISTIC),
          SavedModify(lpMAPMODIFY) {
        Orders.Construct(L_ORDER_POOL::GameCapacity);
        Stocks.Construct(L_STOCK_POOL::GameCapacity);
        Markings.Construct(L_MARKING_POOL::GameCapacity);
        Statistic.Construct(L_STATISTIC::Players);
        lpORDERPOOL = &Orders;
        lpSTOCKPOOL = &Stocks;
        lpMARKINGPOOL = &Markings;
        lpSTATISTIC = &Statistic;
        lpMAPMODIFY = &Modify;
    }
    ~EconomyPools() {
        Statistic.Destruct();
        lpORDERPOOL = SavedOrders;
        lpSTOCKPOOL = SavedStocks;
        lpMARKINGPOOL = SavedMarkings;
        lpSTATISTIC = SavedStatistic;
        lpMAPMODIFY = SavedModify;
    }
    EconomyPools(const EconomyPools&) = delete;
    EconomyPools& operator=(const EconomyPools&) = delete;

    // The orders in use of a kind.
    u32 OrdersOfKind(u8 kind) const {
        u32 n = 0;
        for (u32 i = 0; i < Orders.Capacity; i++)
            if (((const L_ORDER*)Orders.GetElementPtr(i))->Kind == kind) n++;
        return n;
    }

    L_ORDER_POOL Orders;
    L_STOCK_POOL Stocks;
    L_MARKING_POOL Markings;
    L_STATISTIC Statistic;
    L_MAPMODIFY Modify;

private:
    L_ORDER_POOL* SavedOrders;
    L_STOCK_POOL* SavedStocks;
    L_MARKING_POOL* SavedMarkings;
    L_STATISTIC* SavedStatistic;
    L_MAPMODIFY* SavedModify;
};
