/*
 * Links heap nodes in both directions from First, with Current as the cursor. Removal of single
 * objects runs through RemoveFirst, which finds the node, and Unlink, which repairs the links,
 * First and Current before freeing it. The Goto calls move the cursor, and the current-object
 * calls work on the node it rests on.
 */
#include "core/sys_list.h"

#include "framework/zephra-mem.h"

void SYS_LIST::Destruct() {
    // Freeing comes first, because Clear alone would drop the only way to reach the nodes.
    RemoveAllObjects();
    Clear();
}

void SYS_LIST::Clear() {
    First = nullptr;
    Current = nullptr;
}

u32 SYS_LIST::AddObject(u32 number, void* data) {
    // Next and Previous are not set for a new node, so the list relies on the block arriving
    // zeroed.
    SYS_LIST_NODE* node = (SYS_LIST_NODE*)ZephraMemory::AllocMemory(sizeof(SYS_LIST_NODE), 0);
    if (!node) return 0;
    node->Number = number;
    node->Data = data;
    if (!First) {
        First = node;
        return 1;
    }
    SYS_LIST_NODE* last = First;
    while (last->Next) last = last->Next;
    last->Next = node;
    node->Previous = last;
    return 1;
}

void SYS_LIST::RemoveAllObjects() {
    while (First) {
        // The link is read before the node holding it is freed.
        SYS_LIST_NODE* next = First->Next;
        ZephraMemory::FreeMemory(First);
        First = next;
    }
    Current = nullptr;
}

void SYS_LIST::Unlink(SYS_LIST_NODE* node) {
    if (node->Previous) node->Previous->Next = node->Next;
    if (node->Next) node->Next->Previous = node->Previous;
    if (node == First) First = node->Next;
    // The cursor moves to the next node, or at the tail to the previous one: removing 3 from 1 2 3
    // leaves it on 2. Removing the sole node leaves it null.
    if (node == Current) Current = node->Next ? node->Next : node->Previous;
    ZephraMemory::FreeMemory(node);
}

u32 SYS_LIST::RemoveFirst(bool byNumber, u32 number, bool byData, void* data) {
    for (SYS_LIST_NODE* node = First; node; node = node->Next) {
        // A criterion whose flag is false matches every node.
        if ((!byNumber || node->Number == number) && (!byData || node->Data == data)) {
            Unlink(node);
            // Returning at once matters, as the loop step would read the freed node.
            return 1;
        }
    }
    return 0;
}

u32 SYS_LIST::RemoveObject(u32 number) { return RemoveFirst(true, number, false, nullptr); }

u32 SYS_LIST::RemoveObject(void* data) { return RemoveFirst(false, 0, true, data); }

u32 SYS_LIST::RemoveObject(u32 number, void* data) { return RemoveFirst(true, number, true, data); }

u32 SYS_LIST::RemoveCurrentObject() {
    if (!Current) return 0;
    // When an earlier node holds the same number and data, that one goes and the cursor stays put.
    return RemoveObject(Current->Number, Current->Data);
}

u32 SYS_LIST::GotoFirst() {
    Current = First;
    return Current != nullptr;
}

u32 SYS_LIST::GotoLast() {
    Current = First;
    if (!Current) return 0;
    while (Current->Next) Current = Current->Next;
    return 1;
}

u32 SYS_LIST::GotoNext() {
    // At the tail the cursor stays on the last node, so 0 ends a walk without losing the position.
    if (!Current || !Current->Next) return 0;
    Current = Current->Next;
    return 1;
}

u32 SYS_LIST::GotoPrevious() {
    if (!Current || !Current->Previous) return 0;
    Current = Current->Previous;
    return 1;
}

u32 SYS_LIST::GotoNumber(u32 number) {
    Current = First;
    if (!Current) return 0;
    while (Current->Number != number) {
        if (!Current->Next) return 0;
        Current = Current->Next;
    }
    return 1;
}

void* SYS_LIST::GetCurrentObjectData() const { return Current ? Current->Data : nullptr; }

// Without a cursor the answer is 0, which may also be a real number.
u32 SYS_LIST::GetCurrentObjectNumber() const { return Current ? Current->Number : 0; }

u32 SYS_LIST::SetCurrentObjectData(void* data) {
    if (!Current) return 0;
    Current->Data = data;
    return 1;
}

void* SYS_LIST::GetObjectData(u32 number) const {
    for (SYS_LIST_NODE* node = First; node; node = node->Next) {
        if (node->Number == number) return node->Data;
    }
    // Null also comes back for a node whose stored data is null.
    return nullptr;
}

SYS_LIST_NODE* SYS_LIST::LastNode() const {
    SYS_LIST_NODE* node = First;
    while (node && node->Next) node = node->Next;
    return node;
}
