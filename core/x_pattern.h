// The terrain table: what a tile's texture number means to the world.
#pragma once
#include "framework/zephra-types.h"

#pragma pack(push, 1)
// One record of "data/defines/pattern.dat".
struct X_PATTERN_DESCRIPTION {
    u8 MapColor;  // palette index on the minimap
    u8 Walkable;
    u8 Street;    // a road may be built
    u8 Unused3;
    u8 Unused4;
    u8 Kind;      // kinds 0, 2, 3 and 8 let fields and trees be placed

    u32 AllowsPlanting() const { return Kind == 0 || Kind == 2 || Kind == 3 || Kind == 8; }
};
#pragma pack(pop)

static_assert(sizeof(X_PATTERN_DESCRIPTION) == 6);

constexpr u32 X_PATTERN_COUNT = 256;
// 256 records, 1536 bytes.
constexpr u32 X_PATTERN_FILE_SIZE = X_PATTERN_COUNT * sizeof(X_PATTERN_DESCRIPTION);

// The terrain table of the running game, behind lpPATTERN.
class X_PATTERN {
public:
    X_PATTERN_DESCRIPTION Description[X_PATTERN_COUNT] = {};

    // Empties the table.
    void Construct();
    void Destruct() {}
    // Reads the 1536 bytes of an open "data/defines/pattern.dat"; gives the bytes read.
    // A short file leaves the table as it was.
    u32 Load(int* file);
    // Writes the table; 0 when not every byte was written.
    u32 Save(int* file) const;
};

extern X_PATTERN* lpPATTERN;

// The record of a tile's pattern byte; an all-zero record (nothing allowed) without a table.
const X_PATTERN_DESCRIPTION& X_PATTERN_GetDescription(u8 pattern);
