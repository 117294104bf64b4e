#include "core/l_stock_pool.h"

#include <cstring>

#include "core/endian_convert.h"
#include "core/l_house_pool.h"
#include "core/l_order_pool.h"
#include "framework/zephra-app.h"

L_STOCK_POOL* lpSTOCKPOOL = nullptr;

u32 L_STOCK_InUse(void* record) { return ((L_STOCK*)record)->House != L_STOCK_NONE; }

void L_STOCK_ClearUse(void* record) { ((L_STOCK*)record)->House = L_STOCK_NONE; }

namespace {

constexpr u16 PROMISES = 0x7FFF;
constexpr u32 MAX_EXPORTS = 5;

bool ValidWare(u8 ware, const char* what) {
    if (ware < L_STOCK_WARES) return true;
    ZephraApp::Abort("L_STOCK::%s: ware %u", what, ware);
    return false;
}

// An inn with no food on its shelves or on its way.
bool EmptyInn(u16 house) {
    if (house == L_HOUSE_NONE) return false;
    const L_HOUSE* h = lpHOUSEPOOL->GetPtr(house);
    return h->Type == L_HOUSE_TYPE_INN && !h->FoodForGuests();
}

}  // namespace

void L_STOCK::IncWareOrder(u8 ware) {
    if (!ValidWare(ware, "IncWareOrder")) return;
    // The count stays below the accept bit.
    const u16 w = Order[ware];
    if ((w & PROMISES) < PROMISES) Order[ware] = (u16)(((w & PROMISES) + 1) | (w & L_STOCK_ACCEPT));
}

void L_STOCK::DecWareOrder(u8 ware) {
    if (!ValidWare(ware, "DecWareOrder")) return;
    const u16 w = Order[ware];
    if (w & PROMISES) Order[ware] = (u16)(((w & PROMISES) - 1) | (w & L_STOCK_ACCEPT));
}

u32 L_STOCK::DecrementGoods(u8 ware) {
    if (!ValidWare(ware, "DecrementGoods") || Amount[ware] == 0) return 0;
    Amount[ware]--;
    return 1;
}

void L_STOCK::AddWareToStock(u8 ware) {
    if (ValidWare(ware, "AddWareToStock") && Amount[ware] < 0xFFFF) Amount[ware]++;
}

u32 L_STOCK::AcceptsWare(u8 ware) const {
    return ValidWare(ware, "AcceptsWare") && (Order[ware] & L_STOCK_ACCEPT) ? 1 : 0;
}

void L_STOCK::ToggleAcceptance(u8 ware) {
    if (ValidWare(ware, "ToggleAcceptance")) Order[ware] ^= L_STOCK_ACCEPT;
}

void L_STOCK_POOL::Construct(u32 capacity) { L_POOL::Construct(capacity, sizeof(L_STOCK), L_STOCK_InUse, L_STOCK_ClearUse); }

u16 L_STOCK_POOL::AddStock(u16 house) {
    u32 n = AddElement();
    if (n == NoElement) return L_STOCK_NONE;
    L_STOCK* s = (L_STOCK*)GetElementPtr(n);
    std::memset((void*)s, 0, sizeof(L_STOCK));
    s->House = house;
    s->Owner = lpHOUSEPOOL->GetPtr(house)->Owner;
    // The record is packed: its words are written one by one, never bound to references.
    for (u32 w = 0; w < L_STOCK_WARES; w++) s->Order[w] = L_STOCK_ACCEPT;
    return (u16)n;
}

void L_STOCK_POOL::RemoveStock(u16& n) {
    if (n != L_STOCK_NONE) RemoveElement(n);
    n = L_STOCK_NONE;
}

u32 L_STOCK_POOL::TryToExportWares(u16 n) {
    L_STOCK* s = GetPtr(n);
    const u16 house = s->House;
    u32 exports = 0;
    for (u8 w = 0; w < L_STOCK_WARES && exports < MAX_EXPORTS; w++) {
        const u32 promised = s->Order[w] & PROMISES;
        // At most three promised units per ware at a time.
        if (promised >= s->Amount[w] || promised > 2) continue;
        // The house the ware would go to, looked for once: the search plans ways.
        u16 target = L_HOUSE_NONE;
        bool looked = false;
        // The last of a food goes to an inn with none before a meal: soldiers' meals,
        // served first, would take every promise as it is freed, and the inns stand empty
        // while the town starves beside the store.
        if (promised == 2 && L_ORDER_FoodWare(w)) {
            target = lpHOUSEPOOL->SearchHouseForWare(house, w);
            looked = true;
            if (EmptyInn(target) && lpORDERPOOL->CreateWareOrder(house, target, w) != L_ORDER_NONE) {
                exports++;
                continue;
            }
        }
        if (lpORDERPOOL->CheckForPositionOrders(house, w)) {
            exports++;
            continue;
        }
        if (!looked) target = lpHOUSEPOOL->SearchHouseForWare(house, w);
        if (target != L_HOUSE_NONE && lpORDERPOOL->CreateWareOrder(house, target, w) != L_ORDER_NONE) exports++;
    }
    return exports > 0;
}

void L_STOCK_POOL::AddWareToStock(u8 player, u8 ware, u16 amount, u16 number) {
    if (!ValidWare(ware, "AddWareToStock") || number == 0) return;
    u16 seen = 0;
    for (u32 i = 0; i < Capacity && i <= HighestUsed; i++) {
        L_STOCK* s = (L_STOCK*)GetElementPtr(i);
        if (s->House == L_STOCK_NONE || s->Owner != player || ++seen != number) continue;
        const u32 sum = (u32)s->Amount[ware] + amount;
        s->Amount[ware] = (u16)(sum > 0xFFFF ? 0xFFFF : sum);
        return;
    }
}

u32 L_STOCK_POOL::Save(int* file) {
    // The ware words are stored most significant byte first, so every host converts.
    for (u32 n = 0; n < Capacity; n++) EndianConvert_L_STOCK((L_STOCK*)GetElementPtr(n));
    u32 result = WriteToFile(file);
    for (u32 n = 0; n < Capacity; n++) EndianConvert_L_STOCK((L_STOCK*)GetElementPtr(n));
    return result;
}

u32 L_STOCK_POOL::Load(int* file) {
    L_STOCK_POOL loaded;
    if (!loaded.LoadPool(file, sizeof(L_STOCK), L_STOCK_InUse, L_STOCK_ClearUse)) return 0;
    if (loaded.Capacity != GameCapacity) return 0;
    for (u32 n = 0; n < loaded.Capacity; n++) {
        L_STOCK* s = (L_STOCK*)loaded.GetElementPtr(n);
        EndianConvert_L_STOCK(s);
        if (s->House != L_STOCK_NONE && (s->House >= L_HOUSE_POOL::GameCapacity || s->Owner >= 8)) return 0;
    }
    TakeOver(loaded);
    return 1;
}
