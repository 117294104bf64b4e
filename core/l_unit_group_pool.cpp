/*
 * Keeps the slots of the soldier groups and the per-player bookkeeping that spreads the work on
 * them over the ticks. A slot is taken while its SoldierClass differs from L_UNIT_GROUP_FREE.
 * AddNewGroup and RemoveGroup keep GroupCount in step with the slots, and WorkOnGroups relies on
 * that count when it moves a player's Cursor on to his next group. Groups name their units by
 * index and soldiers name their group, a two-way link that CheckMembers verifies. Save writes the
 * counts and cursors ahead of the pool block, and Load reads them in the same order.
 */
#include "core/l_unit_group_pool.h"

#include <cstring>
#include <vector>

#include "core/global_game_data.h"
#include "core/l_unit_pool.h"
#include "framework/zephra-app.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"

L_UNIT_GROUP_POOL* lpUNITGROUPPOOL = nullptr;

u32 L_UNIT_GROUP_InUse(void* record) { return ((L_UNIT_GROUP*)record)->SoldierClass != L_UNIT_GROUP_FREE; }

void L_UNIT_GROUP_ClearUse(void* record) { ((L_UNIT_GROUP*)record)->SoldierClass = L_UNIT_GROUP_FREE; }

namespace {

// A count and a cursor of two bytes each for 8 players make 32 bytes: player 3 has his count at
// byte 6 and his cursor at byte 22.
constexpr u32 COUNTS_SIZE = 2 * 2 * L_UNIT_GROUP_POOL::Players;

}  // namespace

void L_UNIT_GROUP_POOL::Construct(u32 capacity) {
    Clear();
    L_POOL::Construct(capacity, sizeof(L_UNIT_GROUP), L_UNIT_GROUP_InUse, L_UNIT_GROUP_ClearUse);
}

void L_UNIT_GROUP_POOL::Clear() {
    for (u32 p = 0; p < Players; p++) GroupCount[p] = Cursor[p] = 0;
}

L_UNIT_GROUP* L_UNIT_GROUP_POOL::GetPtr(u16 n) { return (L_UNIT_GROUP*)L_POOL::GetPtr(n); }

u16 L_UNIT_GROUP_POOL::AddNewGroup(u16 unit) {
    const u32 n = AddElement();
    if (n == NoElement) return L_UNIT_GROUP_NONE;
    L_UNIT_GROUP* g = (L_UNIT_GROUP*)GetElementPtr(n);
    // A slot keeps its last group's bytes; none of them may reach the new one.
    std::memset((void*)g, 0, sizeof(L_UNIT_GROUP));
    g->Init((u16)n, unit);
    // Counted only after Init, because the memset has just left Owner at 0 for any group.
    if (g->Owner < Players) GroupCount[g->Owner]++;
    return (u16)n;
}

void L_UNIT_GROUP_POOL::RemoveGroup(u16& index) {
    // The owner is read before RemoveElement gives up the slot. The index is the caller's own
    // variable, so a Cursor passed in is changed as well.
    const L_UNIT_GROUP* g = GetPtr(index);
    if (g->Owner < Players && GroupCount[g->Owner] > 0) GroupCount[g->Owner]--;
    RemoveElement(index);
    index = L_UNIT_GROUP_NONE;
}

// With groups in slots 2, 5 and 9 a player's turns go 2, 5, 9, 2: the search starts one past the
// group worked last and wraps after HighestUsed. A cursor that RemoveGroup left at 0xFFFF becomes
// 0 on the increment.
void L_UNIT_GROUP_POOL::WorkOnGroups() {
    for (u8 p = 0; p < Players; p++) {
        if (!GLOBAL_GAME_DATA.Player[p].TakesPart || GroupCount[p] == 0) continue;
        u16& cursor = Cursor[p];
        // Bounded: a count with no group behind it must not hang the tick.
        u32 steps = 0;
        do {
            cursor = (u16)(cursor + 1);
            if (cursor > HighestUsed) cursor = 0;
        } while (++steps <= Capacity && !(IsGroup(cursor) && GetPtr(cursor)->Owner == p));
        // A hit leaves steps at Capacity at most; only a search without one ends at Capacity + 1.
        // Zeroing the count keeps the player from being searched again on the next tick.
        if (steps > Capacity) {
            ZephraApp::Abort("L_UNIT_GROUP_POOL::WorkOnGroups: player %u counts %u groups and has none", p, GroupCount[p]);
            GroupCount[p] = 0;
            continue;
        }
        L_UNIT_GROUP* g = GetPtr(cursor);
        const u16 leader = g->Leader;
        const L_UNIT* u = leader < lpUNITPOOL->Capacity ? lpUNITPOOL->GetPtr(leader) : nullptr;
        // The leader's slot may be free or hold another unit by now, so type and owner are tested
        // and not just the index. Removing the group uses up the player's turn in this call.
        if (!u || u->Type == L_UNIT_FREE || u->Owner != p || !u->IsSoldier()) {
            RemoveGroup(cursor);
            continue;
        }
        g->WorkOnGroup();
    }
}

u32 L_UNIT_GROUP_POOL::CheckForValidGroup(u32 group, u8 player) const {
    // The range is tested on the full u32 before the cast: 65539 would otherwise pass as slot 3.
    return group < Capacity && IsGroup((u16)group) && ((const L_UNIT_GROUP*)GetElementPtr(group))->Owner == player;
}

u16 L_UNIT_GROUP_POOL::AddToExistingGroup(u16 unit, u8 player, u8 soldierClass) {
    for (u32 n = 0; n <= HighestUsed && n < Capacity; n++) {
        L_UNIT_GROUP* g = (L_UNIT_GROUP*)GetElementPtr(n);
        if (!IsGroup((u16)n) || g->Owner != player || g->SoldierClass != soldierClass) continue;
        if (g->AddUnit(unit)) return (u16)n;
    }
    return L_UNIT_GROUP_NONE;
}

void L_UNIT_GROUP_POOL::UnitRemoved(u16 unit) {
    for (u32 n = 0; n <= HighestUsed && n < Capacity; n++)
        if (IsGroup((u16)n)) ((L_UNIT_GROUP*)GetElementPtr(n))->UnitRemoved(unit);
}

void L_UNIT_GROUP_POOL::HouseRemoved(u16 house) {
    for (u32 n = 0; n <= HighestUsed && n < Capacity; n++)
        if (IsGroup((u16)n)) ((L_UNIT_GROUP*)GetElementPtr(n))->HouseRemoved(house);
}

u32 L_UNIT_GROUP_POOL::CheckMembers() const {
    // One mark per unit slot: a second listing, in the same group or another, fails at once, and
    // the last loop finds soldiers that no group has listed.
    std::vector<u8> listed(lpUNITPOOL->Capacity, 0);
    for (u32 n = 0; n < Capacity; n++) {
        if (!IsGroup((u16)n)) continue;
        const L_UNIT_GROUP* g = (const L_UNIT_GROUP*)GetElementPtr(n);
        if (g->Count == 0 || g->Count > L_UNIT_GROUP_MAX_MEMBERS) return 0;
        // A row of 5 has its leader at entry 2, and so has a row of 4.
        if (g->UnitsPerRow < 1 || g->UnitsPerRow > g->Count || g->Leader != g->Members[g->UnitsPerRow / 2]) return 0;
        for (u32 k = 0; k < L_UNIT_GROUP_MAX_MEMBERS; k++) {
            const u16 m = g->Members[k];
            if (k >= g->Count) {
                if (m != L_UNIT_NONE) return 0;
                continue;
            }
            if (m >= lpUNITPOOL->Capacity || listed[m]) return 0;
            listed[m] = 1;
            const L_UNIT* u = (const L_UNIT*)lpUNITPOOL->GetElementPtr(m);
            if (u->Type == L_UNIT_FREE || !u->IsSoldier() || u->Owner != g->Owner || u->GetSoldierType() != g->SoldierClass)
                return 0;
            if (u->Soldier.Group != n || u->Soldier.Leader != (m == g->Leader ? 1 : 0)) return 0;
        }
    }
    for (u32 i = 0; i < lpUNITPOOL->Capacity; i++) {
        const L_UNIT* u = (const L_UNIT*)lpUNITPOOL->GetElementPtr(i);
        if (u->Type != L_UNIT_FREE && u->IsSoldier() && !listed[i]) return 0;
    }
    return 1;
}

void L_UNIT_GROUP_POOL::EndianFix(const ENDIAN_SWAPS& swaps) {
    // Free slots are swapped too, so the whole block has one byte order. Command picks the fields
    // to swap and is not swapped itself, so a second pass takes the same branches and undoes the
    // first.
    for (u32 n = 0; n < Capacity; n++) {
        L_UNIT_GROUP* g = (L_UNIT_GROUP*)GetElementPtr(n);
        swaps.Word(&g->Leader);
        swaps.Word(&g->UnitsPerRow);
        swaps.Word(&g->Count);
        for (u32 k = 0; k < L_UNIT_GROUP_MAX_MEMBERS; k++) swaps.Word(&g->Members[k]);
        switch (g->Command) {
            case L_UNIT_GROUP_COMMAND_ATTACK_UNIT:
            case L_UNIT_GROUP_COMMAND_ATTACK_HOUSE: swaps.Word(&g->Target); break;
            case L_UNIT_GROUP_COMMAND_STORM:
                swaps.Word(&g->Storm.Rank);
                swaps.Word(&g->Storm.Delay);
                break;
            case L_UNIT_GROUP_COMMAND_IDLE: swaps.Long(&g->Formed); break;
            default: break;
        }
        for (u32 k = 0; k < 3; k++) swaps.Long(&g->Param[k]);
        swaps.Word(&g->Index);
    }
}

u32 L_UNIT_GROUP_POOL::Save(int* file) {
    u8 counts[COUNTS_SIZE];
    for (u32 p = 0; p < Players; p++) {
        ZephraEndian::PutWordLSB(counts + 2 * p, GroupCount[p]);
        ZephraEndian::PutWordLSB(counts + 2 * (Players + p), Cursor[p]);
    }
    if (ZephraFile::FileWrite(file, counts, COUNTS_SIZE) != (s32)COUNTS_SIZE) return 0;
    if (!ZephraEndian::HostIsLSB) EndianFix();
    // The result waits until the second pass has put the pool back in host order, which is needed
    // after a failed write too.
    const u32 result = WriteToFile(file);
    if (!ZephraEndian::HostIsLSB) EndianFix();
    return result;
}

namespace {

bool UnitOrNone(u16 n) { return n == L_UNIT_NONE || n < L_UNIT_POOL::GameCapacity; }

// Whether a loaded group can be worked on without reaching outside a table.
bool ValidGroup(const L_UNIT_GROUP& g, u32 slot) {
    if (g.SoldierClass > L_UNIT_GROUP_CLASS_MOUNTED || g.Owner >= L_UNIT_GROUP_POOL::Players || g.Index != slot) return false;
    // An empty group passes only with a row of 1; otherwise the row lies between 1 and Count.
    if (g.Count > L_UNIT_GROUP_MAX_MEMBERS || g.UnitsPerRow < 1 || g.UnitsPerRow > (g.Count ? g.Count : 1)) return false;
    if (g.Direction > 7 || (g.TurnTo > 7 && g.TurnTo != L_UNIT_GROUP_NO_DIRECTION)) return false;
    if (g.Command > L_UNIT_GROUP_COMMAND_IDLE || g.QueuedCommand > L_UNIT_GROUP_COMMAND_IDLE) return false;
    if (!UnitOrNone(g.Leader)) return false;
    for (u32 k = 0; k < L_UNIT_GROUP_MAX_MEMBERS; k++) {
        if (k < g.Count ? g.Members[k] >= L_UNIT_POOL::GameCapacity : g.Members[k] != L_UNIT_NONE) return false;
    }
    return true;
}

}  // namespace

u32 L_UNIT_GROUP_POOL::Load(int* file) {
    u8 counts[COUNTS_SIZE];
    if (ZephraFile::FileRead(file, counts, COUNTS_SIZE, 0) != (s32)COUNTS_SIZE) return 0;
    L_UNIT_GROUP_POOL loaded;
    if (!loaded.LoadPool(file, sizeof(L_UNIT_GROUP), L_UNIT_GROUP_InUse, L_UNIT_GROUP_ClearUse)) return 0;
    if (loaded.Capacity != GameCapacity) return 0;
    // The words must be in host order before ValidGroup compares them with their limits. Its owner
    // test also keeps the recount below inside GroupCount.
    loaded.EndianFix();
    for (u32 n = 0; n < loaded.Capacity; n++) {
        const L_UNIT_GROUP* g = (const L_UNIT_GROUP*)loaded.GetElementPtr(n);
        if (loaded.IsGroup((u16)n) && !ValidGroup(*g, n)) return 0;
    }
    TakeOver(loaded);
    // The counts are the groups' own: a stored count without groups would stall the tick.
    Clear();
    for (u32 n = 0; n < Capacity; n++)
        if (IsGroup((u16)n)) GroupCount[GetPtr((u16)n)->Owner]++;
    // Any stored cursor will do: WorkOnGroups increments it and sets it to 0 when it is past
    // HighestUsed, before using it as a slot.
    for (u32 p = 0; p < Players; p++) Cursor[p] = ZephraEndian::GetWordLSB(counts + 2 * (Players + p));
    return 1;
}
