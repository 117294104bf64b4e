// The world's soldier groups behind lpUNITGROUPPOOL, with a group count and a rotating
// cursor per player: each tick one group of every player takes its turn.
#pragma once
#include "core/endian_convert.h"
#include "core/l_pool.h"
#include "core/l_unit_group.h"

class L_UNIT_GROUP_POOL : public L_POOL {
public:
    static constexpr u32 GameCapacity = 100;
    static constexpr u32 Players = 8;

    u16 GroupCount[Players] = {};
    u16 Cursor[Players] = {};  // the player's group worked last

    void Construct(u32 capacity);
    void Destruct() {
        L_POOL::Destruct();
        Clear();
    }
    // The counts and cursors.
    void Clear();

    // A bad index is reported and gets a zeroed scratch record.
    L_UNIT_GROUP* GetPtr(u16 n);
    u32 IsGroup(u16 n) const { return n < Capacity && InUse(GetElementPtr(n)); }

    // A new group around the soldier; 0xFFFF when the pool is full.
    u16 AddNewGroup(u16 unit);
    void RemoveGroup(u16& index);
    void WorkOnGroups();
    u32 CheckForValidGroup(u32 group, u8 player) const;
    // The first group of the player and class, in index order, that took the soldier; 0xFFFF none.
    u16 AddToExistingGroup(u16 unit, u8 player, u8 soldierClass);
    // Every group lets go of a unit that is gone.
    void UnitRemoved(u16 unit);
    void HouseRemoved(u16 house);
    // Whether groups and units agree: every member a soldier of the group's owner and
    // class naming the group, listed in no other place; the leader entry w / 2 and the
    // only one flagged; every soldier on the map in a group. 0 at the first disagreement.
    u32 CheckMembers() const;

    void EndianFix(const ENDIAN_SWAPS& swaps = ENDIAN_FILE_ORDER);
    u32 Save(int* file);
    // A block of another size or capacity, or a record out of range, gives 0 and leaves
    // the pool as it was; the counts are taken from the records.
    u32 Load(int* file);
};

u32 L_UNIT_GROUP_InUse(void* record);
void L_UNIT_GROUP_ClearUse(void* record);

extern L_UNIT_GROUP_POOL* lpUNITGROUPPOOL;
