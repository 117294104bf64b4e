// Stands in for the stores until their pool exists: which storehouse a store belongs
// to and which wares it refuses.
#pragma once
#include "core/standins_pool.h"
#include "framework/zephra-types.h"

struct L_STOCK;

namespace STANDIN {

constexpr u32 STORE_CAPACITY = 60;

struct STORE {
    u16 House = 0xFFFF;  // 0xFFFF: a free store
    u32 Refused = 0;     // bit w: the store refuses ware w

    template <typename F>
    void Fields(F&& f) {
        f(House), f(Refused);
    }
};

struct STORE_CALLS {
    u32 StocksRemoved = 0;
    u32 WareAdds = 0;    // L_STOCK_POOL_AddWareToStock
    u32 WaresAdded = 0;  // the amounts of those calls
};

extern STORE STORES[STORE_CAPACITY];
extern STORE_CALLS StoreCalls;

void ResetStores();

// 1 with the position of the store's storehouse when the store is in use and
// belongs to the player.
u32 L_STOCK_POOL_GetStorePosition(u16 store, u8 player, u8& x, u8& y);
// The new store of the storehouse; 0xFFFF when none is free.
u16 L_STOCK_POOL_AddStock(u16 house);
void L_STOCK_POOL_RemoveStock(u16 stock);
void L_STOCK_POOL_TryToExportWares(u16 stock);
// Amount units of the ware into the player's store of that number (the first is 1).
void L_STOCK_POOL_AddWareToStock(u8 player, u8 ware, u16 amount, u16 number);
L_STOCK* L_STOCK_POOL_GetPtr(u16 stock);
void L_STOCK_AddWareToStock(u16 stock, u8 ware);
u32 L_STOCK_DecrementGoods(u16 stock, u8 ware);
void L_STOCK_IncWareOrder(u16 stock, u8 ware);
void L_STOCK_DecWareOrder(u16 stock, u8 ware);
// The acceptance bit of the store's order word for the ware.
u32 L_STOCK_AcceptsWare(u16 stock, u8 ware);
void L_STOCK_ToggleAcceptance(u16 stock, u8 ware);

}  // namespace STANDIN

// The world's store pool, created, saved and deleted with the world; the stores the
// stand-ins above read back are in STANDIN::STORES, which every world resets and
// which the pool saves and loads.
class L_STOCK_POOL : public STANDIN::POOL {
public:
    static constexpr u32 GameCapacity = STANDIN::STORE_CAPACITY;
    u32 Save(int* file);
    u32 Load(int* file);
};

extern L_STOCK_POOL* lpSTOCKPOOL;
