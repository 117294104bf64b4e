// The map-element table (trees, stones, crops, rubble) that tiles index by their element byte.
#pragma once
#include "core/x_animation.h"
#include "framework/zephra-types.h"

#pragma pack(push, 1)
// One record of "data/defines/mapelem.dat"; every s32 word is non-zero for yes.
struct X_MAPELEMENT_STRUCT {
    X_ANIMATION Animation;  // a first sprite of 0xFFFF: no picture, which ends a growth chain
    s32 Fellable;
    s32 Blocking;           // blocks diagonal steps and house sites
    s32 NotWalkable;
    s32 Surfaced;           // drawn flat on the ground before the other sprites
    s32 Growing;            // grows into the next element number
    s32 IsTree;
    u8 FelledElement;       // what a felled tree leaves behind; 255 keeps the element
    s32 Plantable;          // a tree may be planted over it, replacing it
};
#pragma pack(pop)

static_assert(sizeof(X_MAPELEMENT_STRUCT) == 99);
static_assert(offsetof(X_MAPELEMENT_STRUCT, Fellable) == 70);
static_assert(offsetof(X_MAPELEMENT_STRUCT, Blocking) == 74);
static_assert(offsetof(X_MAPELEMENT_STRUCT, NotWalkable) == 78);
static_assert(offsetof(X_MAPELEMENT_STRUCT, Surfaced) == 82);
static_assert(offsetof(X_MAPELEMENT_STRUCT, Growing) == 86);
static_assert(offsetof(X_MAPELEMENT_STRUCT, IsTree) == 90);
static_assert(offsetof(X_MAPELEMENT_STRUCT, FelledElement) == 94);
static_assert(offsetof(X_MAPELEMENT_STRUCT, Plantable) == 95);

constexpr u32 X_MAPELEMENT_COUNT = 254;
// The element byte of a tile without an element.
constexpr u8 X_MAPELEMENT_NONE = 255;
// 254 records, 25146 bytes.
constexpr u32 X_MAPELEMENT_FILE_SIZE = X_MAPELEMENT_COUNT * sizeof(X_MAPELEMENT_STRUCT);

extern X_MAPELEMENT_STRUCT X_MAPELEMENTS[X_MAPELEMENT_COUNT];

// The record of an element number; null for 254 and above, which index nothing.
const X_MAPELEMENT_STRUCT* X_MAPELEMENT_Get(u8 element);

// Reads the 254 records from an open "data/defines/mapelem.dat". A short file, or one
// whose frame counts exceed the animation's frames, leaves the table as it was and gives 0.
u32 X_MAPELEMENT_LOAD(int* file);
// Writes the 254 records little-endian; 0 when not every byte was written.
u32 X_MAPELEMENT_SAVE(int* file);
