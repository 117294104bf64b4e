/*
 * Counts each player's houses, construction sites and units, and derives from finished houses what
 * the player may build and which unit types are available. Every change goes through Record, which
 * turns a player slot into a record or reports it. AddHouse raises the counts first and then walks
 * the two necessity tables to set flags; the removals lower counts but leave the flags alone.
 * Saving converts copies of the records, and loading replaces them only after the whole block has
 * been read.
 */
#include "core/l_statistic.h"

#include <cstring>

#include "core/endian_convert.h"
#include "framework/zephra-app.h"
#include "framework/zephra-file.h"
#include "framework/zephra-mem.h"

L_STATISTIC* lpSTATISTIC = nullptr;

// Indexed by the house type to be released. Finishing type 27 releases 6 and 14, finishing 14
// releases 9, and finishing 9 releases 0. An entry of 0 means house type 0, not an empty entry.
const u8 L_HOUSE_HOUSE_NECESSITY[L_STATISTIC_HOUSE_TYPES] = {
    9,   255, 255, 255, 255, 255, 27, 22, 0, 14, 255, 11, 255, 11, 27,
    255, 8,   255, 13,  0,   25,  0,  8,  255, 16, 16, 255, 13, 0,
};

namespace {
constexpr u8 N = 255;
}  // namespace

// One finished house from a row is enough: unit type 2 needs type 3, 4 or 5. A row of three N is
// never met by a house, so that unit type becomes available only by other means, such as
// ReleaseAll.
const u8 L_UNIT_HOUSE_NECESSITY[L_STATISTIC_UNIT_TYPES][3] = {
    {11, N, N},  {9, N, N},   {3, 4, 5},    {16, 12, N},  {8, 28, N},   {0, 19, 20},  {7, 22, N},
    {24, 25, N}, {N, N, N},   {11, N, N},   {14, N, N},   {2, 10, N},   {1, 15, N},   {21, 17, N},
    {19, N, N},  {19, 20, N}, {2, 10, N},   {19, 20, N},  {2, 10, N},   {19, 20, N},  {2, 10, N},
    {19, 20, 12}, {2, 10, 12}, {2, 10, 12}, {N, N, N},    {N, N, N},    {N, N, N},    {0, 0, 0},
    {0, 0, 0},   {0, 0, 0},   {0, 0, 0},    {0, 0, 0},    {0, 0, 0},    {0, 0, 0},    {0, 0, 0},
};

namespace {

constexpr u32 RecordSize = sizeof(L_STATISTIC_STRUCT);

// Whether a counter may go down: only while it is above 0. The records are packed, so
// their counters are read and written whole, never bound to references.
bool CanDecrement(u16 counter, const char* what, u8 player, u8 type) {
    // The counters are unsigned 16-bit values, so taking one from 0 would give 65535.
    if (counter > 0) return true;
    ZephraApp::Abort("L_STATISTIC::%s: player %u type %u already at 0", what, player, type);
    return false;
}

}  // namespace

void L_STATISTIC::Construct(u8 count) {
    Destruct();
    Records = (L_STATISTIC_STRUCT*)ZephraMemory::AllocMemory(count * RecordSize, 0);
    // A null block for a count of 0 is no failure. When memory is short, Count stays 0 after
    // Destruct, so every later player slot is refused.
    if (!Records && count) {
        ZephraApp::Abort("L_STATISTIC::Construct: no memory for %u players", count);
        return;
    }
    Count = count;
    ClearStatistic();
}

void L_STATISTIC::Destruct() {
    ZephraMemory::FreeMemory(Records);
    Clear();
}

void L_STATISTIC::Clear() {
    Count = 0;
    Records = nullptr;
}

void L_STATISTIC::ClearStatistic() {
    for (u32 p = 0; p < Count; p++) {
        L_STATISTIC_STRUCT& r = Records[p];
        std::memset(&r, 0, RecordSize);
        // A cleared record has every house type released, no unit type available and nothing
        // blocked.
        std::memset(r.Released, 1, sizeof r.Released);
    }
}

L_STATISTIC_STRUCT* L_STATISTIC::Record(u8 player, const char* what) {
    if (player < Count) return &Records[player];
    ZephraApp::Abort("L_STATISTIC::%s: player %u of %u", what, player, Count);
    return nullptr;
}

void L_STATISTIC::AddHouse(u8 player, u8 houseType) {
    L_STATISTIC_STRUCT* r = Record(player, "AddHouse");
    if (!r || houseType >= L_STATISTIC_HOUSE_TYPES) return;
    r->Houses[houseType]++;
    r->TotalHouses++;
    // The flags are updated after the count because UpdateUnitFlags reads Houses. Finishing a
    // house of type 9 releases house type 0 and makes unit type 1 available.
    UpdateHouseFlags(player, houseType);
    UpdateUnitFlags(player);
}

void L_STATISTIC::RemoveHouse(u8 player, u8 houseType) {
    L_STATISTIC_STRUCT* r = Record(player, "RemoveHouse");
    if (!r || houseType >= L_STATISTIC_HOUSE_TYPES) return;
    // Both counters are tested before either changes, so the count per type and the total stay in
    // step.
    if (!CanDecrement(r->Houses[houseType], "RemoveHouse", player, houseType) ||
        !CanDecrement(r->TotalHouses, "RemoveHouse", player, houseType))
        return;
    // Released and Available stay set even when the last house of the type goes.
    r->Houses[houseType]--;
    r->TotalHouses--;
}

void L_STATISTIC::AddConstruction(u8 player, u8 houseType) {
    L_STATISTIC_STRUCT* r = Record(player, "AddConstruction");
    if (!r || houseType >= L_STATISTIC_HOUSE_TYPES) return;
    // A site touches no flags; only a finished house does.
    r->Constructions[houseType]++;
    r->TotalConstructions++;
}

void L_STATISTIC::RemoveConstruction(u8 player, u8 houseType) {
    L_STATISTIC_STRUCT* r = Record(player, "RemoveConstruction");
    if (!r || houseType >= L_STATISTIC_HOUSE_TYPES) return;
    if (r->TotalConstructions == 0) {
        ZephraApp::Abort("L_STATISTIC::RemoveConstruction: player %u has no constructions", player);
        return;
    }
    if (!CanDecrement(r->Constructions[houseType], "RemoveConstruction", player, houseType)) return;
    r->Constructions[houseType]--;
    r->TotalConstructions--;
}

void L_STATISTIC::AddUnit(u8 player, u8 unitType) {
    L_STATISTIC_STRUCT* r = Record(player, "AddUnit");
    if (!r || unitType >= L_STATISTIC_UNIT_TYPES) return;
    r->Units[unitType]++;
    r->TotalUnits++;
}

void L_STATISTIC::RemoveUnit(u8 player, u8 unitType) {
    L_STATISTIC_STRUCT* r = Record(player, "RemoveUnit");
    if (!r || unitType >= L_STATISTIC_UNIT_TYPES) return;
    if (!CanDecrement(r->Units[unitType], "RemoveUnit", player, unitType) ||
        !CanDecrement(r->TotalUnits, "RemoveUnit", player, unitType))
        return;
    r->Units[unitType]--;
    r->TotalUnits--;
}

void L_STATISTIC::UpdateHouseFlags(u8 player, u8 houseType) {
    L_STATISTIC_STRUCT* r = Record(player, "UpdateHouseFlags");
    if (!r) return;
    // The whole table is searched because one house can release several types: type 0 releases 8,
    // 19, 21 and 28. houseType must be a real type, as 255 would match every entry meaning none.
    for (u32 t = 0; t < L_STATISTIC_HOUSE_TYPES; t++)
        if (!r->Blocked[t] && L_HOUSE_HOUSE_NECESSITY[t] == houseType) r->Released[t] = 1;
}

void L_STATISTIC::UpdateUnitFlags(u8 player) {
    L_STATISTIC_STRUCT* r = Record(player, "UpdateUnitFlags");
    if (!r) return;
    for (u32 u = 0; u < L_STATISTIC_UNIT_TYPES; u++) {
        // Once available, a unit type stays so, whatever happens to its houses.
        if (r->Available[u]) continue;
        // The test for 255 has to come first, since it would index far beyond the 29 house
        // counters.
        for (u8 h : L_UNIT_HOUSE_NECESSITY[u])
            if (h != 255 && r->Houses[h] > 0) r->Available[u] = 1;
    }
}

u16 L_STATISTIC::GetHouses(u8 player, u8 houseType) const {
    // A bad player or type is answered with 0 here without a report, unlike in the methods that go
    // through Record.
    return player < Count && houseType < L_STATISTIC_HOUSE_TYPES ? Records[player].Houses[houseType] : 0;
}

void L_STATISTIC::ReleaseAll(u8 player) {
    L_STATISTIC_STRUCT* r = Record(player, "ReleaseAll");
    if (!r) return;
    // Blocked types are released too: the block only holds back UpdateHouseFlags.
    std::memset(r->Released, 1, sizeof r->Released);
    std::memset(r->Available, 1, sizeof r->Available);
}

void L_STATISTIC::ReleaseHouse(u8 player, u8 houseType) {
    L_STATISTIC_STRUCT* r = Record(player, "ReleaseHouse");
    if (r && houseType < L_STATISTIC_HOUSE_TYPES) r->Released[houseType] = 1;
}

void L_STATISTIC::BlockHouse(u8 player, u8 houseType) {
    L_STATISTIC_STRUCT* r = Record(player, "BlockHouse");
    // A type that is already released remains so; blocking does not clear Released.
    if (r && houseType < L_STATISTIC_HOUSE_TYPES) r->Blocked[houseType] = 1;
}

u32 L_STATISTIC::WriteToFile(int* file) {
    if (!file) return 0;
    u32 ok = ZephraFile::FileWrite(file, &Count, 1) == 1;
    for (u32 p = 0; p < Count; p++) {
        // Converted in a copy: the counts stay in machine order for the next tick.
        L_STATISTIC_STRUCT stored = Records[p];
        EndianConvert_L_STATISTIC_STRUCT(&stored);
        // A short write does not end the loop, but the result stays 0 from then on. With 8 players
        // the block is 1 + 8 * 285 = 2281 bytes.
        ok &= ZephraFile::FileWrite(file, &stored, (s32)RecordSize) == (s32)RecordSize;
    }
    return ok;
}

u32 L_STATISTIC::Load(int* file) {
    if (!file) return 0;
    u8 count = 0;
    if (ZephraFile::FileRead(file, &count, 1, 0) != 1 || count != Players) return 0;
    // Read into a local array first, so a short file leaves the current records untouched.
    L_STATISTIC_STRUCT loaded[Players];
    if (ZephraFile::FileRead(file, loaded, (s32)sizeof loaded, 0) != (s32)sizeof loaded) return 0;
    // Frees the old records, so the checks on the block have to be behind us by now.
    Construct(count);
    if (!Records) return 0;
    for (u32 p = 0; p < Count; p++) {
        // The same conversion serves both directions. The flags are taken as stored and not worked
        // out again from the house counts.
        EndianConvert_L_STATISTIC_STRUCT(&loaded[p]);
        Records[p] = loaded[p];
    }
    return 1;
}
