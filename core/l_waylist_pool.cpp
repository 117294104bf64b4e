/*
 * Hands out, frees, saves and loads way lists as pool records, with a list's own segment count
 * doubling as the mark of a used slot.
 */
#include "core/l_waylist_pool.h"

#include <cstring>

#include "core/endian_convert.h"
#include "framework/zephra-endian.h"

L_WAYLIST_POOL* lpWAYLISTPOOL = nullptr;

u32 L_WAYLIST_InUse(void* record) { return ((L_WAYLIST*)record)->Count != 0; }

void L_WAYLIST_ClearUse(void* record) { ((L_WAYLIST*)record)->Count = 0; }

void L_WAYLIST_POOL::Construct(u32 capacity) {
    L_POOL::Construct(capacity, sizeof(L_WAYLIST), L_WAYLIST_InUse, L_WAYLIST_ClearUse);
}

u16 L_WAYLIST_POOL::AddWaylist() {
    u32 n = AddElement();
    if (n == NoElement) return 0xFFFF;
    L_WAYLIST* list = (L_WAYLIST*)GetElementPtr(n);
    std::memset(list->Direction, 255, sizeof(list->Direction));
    list->Current = 0;
    // Holds the slot although no way is stored yet; a successful back-trace in SearchWay replaces
    // it with the real segment count.
    list->Count = 1;
    return (u16)n;
}

u32 L_WAYLIST_POOL::RemoveWaylist(u16& n) {
    if (n != 0xFFFF) RemoveElement(n);
    n = 0xFFFF;
    return 1;
}

u32 L_WAYLIST_POOL::Save(int* file) {
    // As for the units: no passes on a host in file order.
    const bool convert = !ZephraEndian::HostIsLSB;
    for (u32 n = 0; convert && n < Capacity; n++) EndianConvert_L_WAYLIST((L_WAYLIST*)GetElementPtr(n));
    u32 result = WriteToFile(file);
    // The records were swapped in place, so they are swapped back for the running game, even after
    // a failed write.
    for (u32 n = 0; convert && n < Capacity; n++) EndianConvert_L_WAYLIST((L_WAYLIST*)GetElementPtr(n));
    return result;
}

u32 L_WAYLIST_POOL::Load(int* file) {
    L_POOL loaded;
    if (!loaded.LoadPool(file, sizeof(L_WAYLIST), L_WAYLIST_InUse, L_WAYLIST_ClearUse)) return 0;
    for (u32 n = 0; n < loaded.Capacity; n++) {
        L_WAYLIST* list = (L_WAYLIST*)loaded.GetElementPtr(n);
        // Must come before the check, which needs Count and Current in host order. Current may
        // equal 120: that is a way walked to its end.
        EndianConvert_L_WAYLIST(list);
        // A list beyond its arrays comes only from a broken or hostile block.
        if (list->Count > L_WAYLIST_MAX_SEGMENTS || list->Current > L_WAYLIST_MAX_SEGMENTS) return 0;
    }
    TakeOver(loaded);
    return 1;
}
