#include "core/x_pattern.h"

#include <cstring>

#include "framework/zephra-file.h"

X_PATTERN* lpPATTERN = nullptr;

void X_PATTERN::Construct() { std::memset(Description, 0, sizeof(Description)); }

u32 X_PATTERN::Load(int* file) {
    X_PATTERN_DESCRIPTION read[X_PATTERN_COUNT];
    s32 got = ZephraFile::FileRead(file, read, (s32)X_PATTERN_FILE_SIZE, 0);
    if (got != (s32)X_PATTERN_FILE_SIZE) return got < 0 ? 0 : (u32)got;
    std::memcpy(Description, read, sizeof(read));
    return (u32)got;
}

u32 X_PATTERN::Save(int* file) const {
    return ZephraFile::FileWrite(file, Description, (s32)X_PATTERN_FILE_SIZE) == (s32)X_PATTERN_FILE_SIZE ? 1 : 0;
}

const X_PATTERN_DESCRIPTION& X_PATTERN_GetDescription(u8 pattern) {
    static const X_PATTERN_DESCRIPTION none = {};
    return lpPATTERN ? lpPATTERN->Description[pattern] : none;
}
