// The terrain table: what a tile's texture number means to the world, and where the
// landscape finds each terrain tile in its texture page.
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
// A texture page holds 8 x 8 tiles of 32 x 32 texels.
constexpr u32 X_PATTERN_TILES_PER_PAGE = 64;
constexpr u32 X_PATTERN_ROTATIONS = 4;
constexpr u32 X_PATTERN_CORNERS = 4;

// A texel position with 8 fractional bits.
struct X_PATTERN_POINT {
    u32 U;
    u32 V;
};

// For every tile of a page (column + 8 x row) and texture rotation, the four corner
// points the landscape takes: 1 the top-left corner of the field, 2 the bottom-right,
// 3 the bottom-left, 4 the top-right; filled by X_PATTERN::Construct.
extern X_PATTERN_POINT X_PATTERN_STATIC_LIST[X_PATTERN_TILES_PER_PAGE][X_PATTERN_ROTATIONS][X_PATTERN_CORNERS];
// 256 records, 1536 bytes.
constexpr u32 X_PATTERN_FILE_SIZE = X_PATTERN_COUNT * sizeof(X_PATTERN_DESCRIPTION);

// The terrain table of the running game, behind lpPATTERN.
class X_PATTERN {
public:
    X_PATTERN_DESCRIPTION Description[X_PATTERN_COUNT] = {};

    // Empties the table and fills X_PATTERN_STATIC_LIST.
    void Construct();
    static void CalculateTextureCoordinates();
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
