// Tests of single tiles for a purpose, ring searches for such tiles, house-site checks
// and enemy searches in a view shape.
#pragma once
#include "framework/zephra-types.h"

struct L_MAPPOS;

// A position found by a map search.
struct bCoord {
    u8 x;
    u8 y;
};

enum eL_MAPCHECK_SEARCH : u8 {
    L_MAPCHECK_SEARCH_WALK = 0,
    L_MAPCHECK_SEARCH_TREE = 1,
    L_MAPCHECK_SEARCH_TREE_PLANTING = 2,
    L_MAPCHECK_SEARCH_GRAIN = 3,
    L_MAPCHECK_SEARCH_WINE = 4,
    L_MAPCHECK_SEARCH_CRUSHER = 5,
    L_MAPCHECK_SEARCH_AI_FIELD = 6,
    L_MAPCHECK_SEARCH_AI_WINEYARD = 7,
    L_MAPCHECK_SEARCH_AI_FENCES = 8,
};

struct L_MAPCHECK_SEARCH_DEFINE {
    u32 (*Check)();
    u8 RingCount;  // the search looks at RingCount - 1 rings
    u8 HitLimit;   // it stops at HitLimit + 1 positions
};

constexpr u32 L_MAPCHECK_SEARCH_KINDS = 9;
extern const L_MAPCHECK_SEARCH_DEFINE L_MAPCHECK_SEARCH_DEFINES[L_MAPCHECK_SEARCH_KINDS];

// The tile a check predicate looks at, set by its caller before each call.
extern L_MAPPOS* L_MAPCHECK_MapPos;
extern u8 L_MAPCHECK_CurrX;
extern u8 L_MAPCHECK_CurrY;
extern u8 L_MAPCHECK_Player;

// 1 when the context tile qualifies.
u32 L_MAPCHECK_CheckForWalk();
u32 L_MAPCHECK_CheckForTree();
// Uses the shared walker between SaveValues and RestoreValues.
u32 L_MAPCHECK_CheckForTreePlanting();
u32 L_MAPCHECK_CheckForGrain();
u32 L_MAPCHECK_CheckForWine();
u32 L_MAPCHECK_CheckForCrusher();
u32 L_MAPCHECK_CheckForAIField();
u32 L_MAPCHECK_CheckForAIWineyard();
u32 L_MAPCHECK_CheckForAIFences();

// Square rings of growing size around (x, y), each ring from its top row, bottom row,
// left column to its right column; the start tile itself is never tested. Keeps the
// ring's corner in the shared walker. Returns the positions written to out, at most
// the kind's hit limit + 1; 0 for an unknown kind.
u16 L_MAPCHECK_SearchForObject(u8 kind, u8 x, u8 y, bCoord* out, u8 player);
// Whether a house of that type may be planned with its door tile at (x, y); grid, when
// given, receives 100 per-cell results for the placement preview: 5 not tested, 0 good
// footprint, 1 blocked, 2 and 3 the door tile blocked or good, 4 a failing mine tile.
// An unknown house type or player is refused without touching the grid.
u32 L_MAPCHECK_CanBuildHouseMarking(u8 x, u8 y, u8 type, u8 player, u8* grid);
// The first unit of a hostile player 0..5 inside the view shape of direction d (8 all
// around), or 0xFFFF.
u16 L_MAPCHECK_SearchEnemy(u8 x, u8 y, u8 d, u8 player);
// Every unit of another player, animals and allies included, inside the archers' view
// shape, up to max; returns the count.
u16 L_MAPCHECK_SearchEnemiesForArcher(u8 x, u8 y, u8 d, u16* out, u16 max, u8 player);
