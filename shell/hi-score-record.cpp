/*
 * Resets, releases and compares single high-score entries, with None marking a number that is not
 * set.
 */
#include "shell/hi-score-record.h"

#include <cstring>

#include "framework/zephra-mem.h"

// Drops the Data pointer without freeing it; a record that owns a block goes through Free.
void HiScoreRecord::Clear() {
    std::memset(Strings, 0, sizeof Strings);
    for (s32& v : Values) v = None;
    Data = nullptr;
    DataSize = 0;
    std::memset(OwnerTag, 0, sizeof OwnerTag);
    Id = None;
    Extra = 0;
}

void HiScoreRecord::Free() {
    ZephraMemory::FreeMemory(Data);
    Clear();
}

// A tie gives false: with 500 here, 500 in other does not belong above, 501 does.
bool HiScoreRecord::IsGreater(const HiScoreRecord& other) const {
    if (other.Values[0] == None) return false;
    if (Values[0] == None) return true;
    return other.Values[0] > Values[0];
}

// Data, DataSize and Extra take no part in the comparison.
bool HiScoreRecord::IsSame(const HiScoreRecord& other) const {
    for (u32 k = 0; k < StringCount; ++k)
        if (std::strcmp(Strings[k], other.Strings[k]) != 0) return false;
    for (u32 k = 0; k < ValueCount; ++k)
        if (Values[k] != other.Values[k]) return false;
    return Id == other.Id && std::strcmp(OwnerTag, other.OwnerTag) == 0;
}
