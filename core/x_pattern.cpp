/*
 * Keeps the terrain records and precomputes the texture corners of 64 tiles. Construct clears the
 * records, so Load has to follow it. Lookups go through lpPATTERN and get a zero record while it
 * is null.
 */
#include "core/x_pattern.h"

#include <cstring>

#include "framework/zephra-file.h"

X_PATTERN* lpPATTERN = nullptr;
X_PATTERN_POINT X_PATTERN_STATIC_LIST[X_PATTERN_TILES_PER_PAGE][X_PATTERN_ROTATIONS][X_PATTERN_CORNERS];

void X_PATTERN::Construct() {
    std::memset(Description, 0, sizeof(Description));
    CalculateTextureCoordinates();
}

void X_PATTERN::CalculateTextureCoordinates() {
    for (u32 tile = 0; tile < X_PATTERN_TILES_PER_PAGE; tile++) {
        // The far edges stay inside the tile: 31 texels across, and down to just short of 32.
        const u32 x0 = tile % 8 * 8192, y0 = tile / 8 * 8192;
        // Tile 9 is column 1, row 1: x0 and y0 are 8192, x1 is 16128 and y1 is 16383.
        const u32 x1 = x0 + 7936, y1 = y0 + 8191;
        // Each further rotation turns the picture a quarter clockwise: in rotation 1 the field's
        // top-right corner takes the tile's top-left texel.
        const X_PATTERN_POINT corners[X_PATTERN_ROTATIONS][X_PATTERN_CORNERS] = {
            {{x0, y0}, {x1, y1}, {x0, y1}, {x1, y0}},
            {{x0, y1}, {x1, y0}, {x1, y1}, {x0, y0}},
            {{x1, y1}, {x0, y0}, {x1, y0}, {x0, y1}},
            {{x1, y0}, {x0, y1}, {x0, y0}, {x1, y1}},
        };
        std::memcpy(X_PATTERN_STATIC_LIST[tile], corners, sizeof corners);
    }
}

u32 X_PATTERN::Load(int* file) {
    X_PATTERN_DESCRIPTION read[X_PATTERN_COUNT];
    s32 got = ZephraFile::FileRead(file, read, (s32)X_PATTERN_FILE_SIZE, 0);
    // A failed read gives 0 and a short one its count, so only 1536 means the table was replaced.
    if (got != (s32)X_PATTERN_FILE_SIZE) return got < 0 ? 0 : (u32)got;
    std::memcpy(Description, read, sizeof(read));
    return (u32)got;
}

u32 X_PATTERN::Save(int* file) const {
    return ZephraFile::FileWrite(file, Description, (s32)X_PATTERN_FILE_SIZE) == (s32)X_PATTERN_FILE_SIZE ? 1 : 0;
}

const X_PATTERN_DESCRIPTION& X_PATTERN_GetDescription(u8 pattern) {
    static const X_PATTERN_DESCRIPTION none = {};
    // A u8 index cannot leave the 256 records.
    return lpPATTERN ? lpPATTERN->Description[pattern] : none;
}
