/*
 * Hands out stores as indices into STORES, where a House of 0xFFFF marks a free entry. Adding
 * claims an entry, removing resets it, and the position and acceptance calls look it up by index.
 * The pool saves and loads STORES but not the counters in StoreCalls. Calls that move or order
 * wares keep no stock: they do nothing, answer 0 or null, or only count.
 */
#include "core/standins_stores.h"

#include "core/l_house_pool.h"

L_STOCK_POOL* lpSTOCKPOOL = nullptr;

namespace {

// A loaded house number later goes to the house pool in L_STOCK_POOL_GetStorePosition, so one
// beyond its capacity refuses the whole table.
bool ValidStore(const STANDIN::STORE& s) { return s.House == 0xFFFF || s.House < L_HOUSE_POOL::GameCapacity; }

}  // namespace

u32 L_STOCK_POOL::Save(int* file) { return STANDIN::SaveRecords(file, STANDIN::STORES, STANDIN::STORE_CAPACITY); }

u32 L_STOCK_POOL::Load(int* file) {
    return STANDIN::LoadRecords(file, STANDIN::STORES, STANDIN::STORE_CAPACITY, ValidStore);
}

namespace STANDIN {

STORE STORES[STORE_CAPACITY];
STORE_CALLS StoreCalls;

void ResetStores() {
    for (STORE& s : STORES) s = STORE();
    StoreCalls = STORE_CALLS();
}

u32 L_STOCK_POOL_GetStorePosition(u16 store, u8 player, u8& x, u8& y) {
    // The range test comes before the array access, and the free test before the house lookup; x
    // and y stay untouched on failure.
    if (store >= STORE_CAPACITY || STORES[store].House == 0xFFFF) return 0;
    const L_HOUSE* h = lpHOUSEPOOL->GetPtr(STORES[store].House);
    if (h->Owner != player) return 0;
    x = h->x;
    y = h->y;
    return 1;
}

u16 L_STOCK_POOL_AddStock(u16 house) {
    // The lowest free index wins, so a removed store's number is handed out again.
    for (u16 n = 0; n < STORE_CAPACITY; n++) {
        if (STORES[n].House != 0xFFFF) continue;
        STORES[n] = STORE{house, 0};
        return n;
    }
    return 0xFFFF;
}

void L_STOCK_POOL_RemoveStock(u16 stock) {
    StoreCalls.StocksRemoved++;
    if (stock < STORE_CAPACITY) STORES[stock] = STORE();
}

void L_STOCK_POOL_TryToExportWares(u16) {}

void L_STOCK_POOL_AddWareToStock(u8, u8, u16 amount, u16) {
    StoreCalls.WareAdds++;
    StoreCalls.WaresAdded += amount;
}

L_STOCK* L_STOCK_POOL_GetPtr(u16) { return nullptr; }

void L_STOCK_AddWareToStock(u16, u8) {}

u32 L_STOCK_DecrementGoods(u16, u8) { return 0; }

void L_STOCK_IncWareOrder(u16, u8) {}

void L_STOCK_DecWareOrder(u16, u8) {}

u32 L_STOCK_AcceptsWare(u16 stock, u8 ware) {
    // An unknown store or ware counts as accepted, and testing ware first keeps the shift below
    // 32. With Refused at 4, ware 2 gives 0 and ware 1 gives 1.
    return stock >= STORE_CAPACITY || ware >= 32 || !((STORES[stock].Refused >> ware) & 1);
}

void L_STOCK_ToggleAcceptance(u16 stock, u8 ware) {
    if (stock < STORE_CAPACITY && ware < 32) STORES[stock].Refused ^= 1u << ware;
}

}  // namespace STANDIN
