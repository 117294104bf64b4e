// The general object list: numbered data pointers with one built-in cursor.
#pragma once
#include "framework/zephra-types.h"

struct SYS_LIST_NODE {
    SYS_LIST_NODE* Next;      // null at the tail
    SYS_LIST_NODE* Previous;  // null at the head
    u32 Number;               // the owner's key; duplicates allowed
    void* Data;               // not owned
};

// A doubly linked list that owns its nodes and never the data behind them.
// There is no tail pointer: appending walks from the head.
class SYS_LIST {
public:
    SYS_LIST() = default;
    ~SYS_LIST() { Destruct(); }
    SYS_LIST(const SYS_LIST&) = delete;
    SYS_LIST& operator=(const SYS_LIST&) = delete;

    void Construct() { Clear(); }
    void Destruct();
    // Forgets the nodes without freeing them.
    void Clear();

    // Appends; the cursor stays where it is. 0 when no node could be allocated.
    u32 AddObject(u32 number, void* data);
    void RemoveAllObjects();
    // Each removes the first matching node from the head: 1 removed, 0 none found.
    u32 RemoveObject(u32 number);
    u32 RemoveObject(void* data);
    u32 RemoveObject(u32 number, void* data);
    // Removes the first node equal to the cursor node in number and data.
    u32 RemoveCurrentObject();

    u32 GotoFirst();
    u32 GotoLast();
    u32 GotoNext();
    u32 GotoPrevious();
    // Not found: 0, with the cursor on the last node.
    u32 GotoNumber(u32 number);

    void* GetCurrentObjectData() const;
    u32 GetCurrentObjectNumber() const;
    u32 SetCurrentObjectData(void* data);
    // The cursor does not move.
    void* GetObjectData(u32 number) const;

    // For walks that keep a position of their own, from either end along the nodes' links, so
    // that nested walks over one list never disturb each other or the cursor. Null when empty.
    SYS_LIST_NODE* FirstNode() const { return First; }
    SYS_LIST_NODE* LastNode() const;

private:
    u32 RemoveFirst(bool byNumber, u32 number, bool byData, void* data);
    void Unlink(SYS_LIST_NODE* node);

    SYS_LIST_NODE* First = nullptr;
    SYS_LIST_NODE* Current = nullptr;
};
