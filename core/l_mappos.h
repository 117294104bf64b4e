// One tile of the map: terrain, element, occupants, per-player bits and build flags.
#pragma once
#include "framework/zephra-types.h"

enum eL_MAPPOS_MARKING_TYPE : u8 {
    L_MAPPOS_MARKING_NONE = 0,
    L_MAPPOS_MARKING_ROAD = 1,
    L_MAPPOS_MARKING_HOUSE = 2,
    L_MAPPOS_MARKING_FIELD = 3,
    L_MAPPOS_MARKING_VINEYARD = 4,
};

enum eL_MAPPOS_BORDER_TYPE : u8 {
    L_MAPPOS_BORDER_NONE = 0,
    L_MAPPOS_BORDER_FIELD = 1,
    L_MAPPOS_BORDER_VINEYARD = 2,
    L_MAPPOS_BORDER_CONSTRUCTION = 3,
};

// Fences of the border byte.
constexpr u8 L_MAPPOS_FENCE_NORTH = 0x10;
constexpr u8 L_MAPPOS_FENCE_EAST = 0x20;
constexpr u8 L_MAPPOS_FENCE_SOUTH = 0x40;
constexpr u8 L_MAPPOS_FENCE_WEST = 0x80;

// Bits of the tile-bits byte.
constexpr u8 L_MAPPOS_BITS_TEXTURE_DIRECTION = 0x03;
constexpr u8 L_MAPPOS_BITS_ELEMENT_VARIANT = 0x0C;
constexpr u8 L_MAPPOS_BITS_BUILDING = 0x10;

// Bits of the build-flag byte.
constexpr u8 L_MAPPOS_BUILD_WALKABLE = 0x01;
constexpr u8 L_MAPPOS_BUILD_HOUSE = 0x02;
constexpr u8 L_MAPPOS_BUILD_STREET = 0x04;
constexpr u8 L_MAPPOS_BUILD_FIELD = 0x08;
constexpr u8 L_MAPPOS_BUILD_EAST = 0x10;
constexpr u8 L_MAPPOS_BUILD_SOUTH_EAST = 0x20;
constexpr u8 L_MAPPOS_BUILD_SOUTH_FREE = 0x40;
constexpr u8 L_MAPPOS_BUILD_OWN_FREE = 0x80;

// Player p's four marking bits.
extern const u32 L_MAPPOS_MARKING_MASKS[8];

constexpr u16 L_MAPPOS_NO_OBJECT = 0xFFFF;
constexpr u8 L_MAPPOS_NO_PLAYER = 255;

#pragma pack(push, 1)
struct L_MAPPOS {
    u8 Pattern;           // bits 0..5 index, bits 6..7 pattern set: the terrain table entry
    u8 Light;             // shading 0..32, 16 on flat ground
    u8 Height;            // 0..100
    u8 Bits;              // texture direction, element variant, building tile
    s8 YCenter;           // vertical centre for sprites, 20 on flat ground
    u8 MapElement;        // 255 none
    u8 BuildFlags;
    u16 Unit;             // 0xFFFF none
    u16 House;            // the house whose position tile this is; 0xFFFF none
    u16 TempCalc;         // scratch word of the map searches
    u8 Explored;          // bit p: player p has seen the tile
    u8 Changed;           // bit p: redraw for player p
    u8 Owner;             // 255 none
    u8 MarkingHouseType;  // of the local player's house marking; 255 on the other footprint tiles
    u32 Markings;         // 4 bits per player
    u8 Border;            // bits 0..3 border type, bits 4..7 fences
    u8 Street;            // bits 0..3 piece (odd: a street, 4 and 6: rubble), bits 4..7 variant

    void SetPatternSet(u8 set) { Pattern = (u8)(((set << 6) & 0xC0) | (Pattern & 0x3F)); }
    // The set bits stay and the index is not masked.
    void SetPattern(u8 index) { Pattern = (u8)(index | (Pattern & 0xC0)); }
    void SetTextureDirection(u8 rotation) { Bits = (u8)(rotation | (Bits & 0xFC)); }
    u8 GetTextureDirection() const { return Bits & L_MAPPOS_BITS_TEXTURE_DIRECTION; }
    void SetMapElementRandom(u8 variant) { Bits = (u8)(((variant << 2) & 0xFC) | (Bits & 0xF3)); }
    void SetBuilding(u32 on) { Bits = on ? (u8)(Bits | L_MAPPOS_BITS_BUILDING) : (u8)(Bits & ~L_MAPPOS_BITS_BUILDING); }
    u32 IsBuilding() const { return (Bits & L_MAPPOS_BITS_BUILDING) ? 1 : 0; }
    void SetStreet(u8 piece, u8 variant) { Street = (u8)(piece | (variant << 4)); }

    // The element's words; 0 without an element or for an element number that indexes nothing.
    s32 IsValidTreeToLumber() const;
    s32 IsAnyTree() const;
    u32 CanPlantTree() const;
    // An element that a tree or a house may not replace; an element number beyond the
    // table counts as one.
    u32 HasFixedElement() const;

    u32 SetReconnaissance(u8 player) {
        Explored |= (u8)(1 << player);
        return 1;
    }
    u8 GetMarking(u8 player) const { return (u8)((Markings & L_MAPPOS_MARKING_MASKS[player]) >> (4 * player)); }
    void SetMarking(u8 player, u8 type) {
        Markings = (Markings & ~L_MAPPOS_MARKING_MASKS[player]) | ((u32)type << (4 * player));
    }
    void ClearMarking(u8 player) { Markings &= ~L_MAPPOS_MARKING_MASKS[player]; }
    void SetBorderType(u8 type) { Border = (u8)((Border & 0xF0) | type); }
};
#pragma pack(pop)

static_assert(sizeof(L_MAPPOS) == 23);
static_assert(offsetof(L_MAPPOS, Light) == 1);
static_assert(offsetof(L_MAPPOS, Height) == 2);
static_assert(offsetof(L_MAPPOS, Bits) == 3);
static_assert(offsetof(L_MAPPOS, YCenter) == 4);
static_assert(offsetof(L_MAPPOS, MapElement) == 5);
static_assert(offsetof(L_MAPPOS, BuildFlags) == 6);
static_assert(offsetof(L_MAPPOS, Unit) == 7);
static_assert(offsetof(L_MAPPOS, House) == 9);
static_assert(offsetof(L_MAPPOS, TempCalc) == 11);
static_assert(offsetof(L_MAPPOS, Explored) == 13);
static_assert(offsetof(L_MAPPOS, Changed) == 14);
static_assert(offsetof(L_MAPPOS, Owner) == 15);
static_assert(offsetof(L_MAPPOS, MarkingHouseType) == 16);
static_assert(offsetof(L_MAPPOS, Markings) == 17);
static_assert(offsetof(L_MAPPOS, Border) == 21);
static_assert(offsetof(L_MAPPOS, Street) == 22);
