// The stores of the storehouses, behind lpSTOCKPOOL: what each holds of the 27 wares,
// which wares it accepts and how many it has promised to carriers.
#pragma once
#include <cstddef>

#include "core/l_pool.h"
#include "framework/zephra-types.h"

constexpr u32 L_STOCK_WARES = 27;
constexpr u16 L_STOCK_NONE = 0xFFFF;
// Bit of an order word: the store accepts the ware; the bits below count the promises.
constexpr u16 L_STOCK_ACCEPT = 0x8000;

#pragma pack(push, 1)
// A ware above 26 is refused by every operation: it is reported and nothing changes.
struct L_STOCK {
    u16 House;  // the storehouse; 0xFFFF a free slot
    u8 Owner;
    u16 Amount[L_STOCK_WARES];
    u16 Order[L_STOCK_WARES];

    void IncWareOrder(u8 ware);
    // Nothing while nothing is promised.
    void DecWareOrder(u8 ware);
    // 1 when one unit was taken.
    u32 DecrementGoods(u8 ware);
    // Saturates at 65535.
    void AddWareToStock(u8 ware);
    u32 AcceptsWare(u8 ware) const;
    void ToggleAcceptance(u8 ware);
};
#pragma pack(pop)

static_assert(sizeof(L_STOCK) == 111);
static_assert(offsetof(L_STOCK, Owner) == 2);
static_assert(offsetof(L_STOCK, Amount) == 3);
static_assert(offsetof(L_STOCK, Order) == 57);

class L_STOCK_POOL : public L_POOL {
public:
    static constexpr u32 GameCapacity = 60;

    void Construct(u32 capacity);
    void Destruct() { L_POOL::Destruct(); }
    void Clear() {}

    // A bad index is reported and gets a zeroed scratch record.
    L_STOCK* GetPtr(u16 n) { return (L_STOCK*)L_POOL::GetPtr(n); }

    // The storehouse's new store, accepting everything; 0xFFFF when the pool is full.
    u16 AddStock(u16 house);
    void RemoveStock(u16& n);
    // Offers the store's wares to waiting position and food orders and to houses that
    // need them, at most five per call; 1 when anything went.
    u32 TryToExportWares(u16 n);
    // amount units into the player's store with that number, counted from 1 in index order.
    void AddWareToStock(u8 player, u8 ware, u16 amount, u16 number);

    u32 Save(int* file);
    // A block of another size or capacity, or one with a store of a bad house or owner,
    // gives 0 and leaves the pool as it was.
    u32 Load(int* file);
};

u32 L_STOCK_InUse(void* record);
void L_STOCK_ClearUse(void* record);

extern L_STOCK_POOL* lpSTOCKPOOL;
