// The world of a game: its singletons created in one fixed order, destroyed, and saved
// and loaded as one block of the save game in one fixed order.
#pragma once
#include "framework/zephra-types.h"

class L_COMMAND_POOL;
class L_CURSOR;
class L_HOUSE_POOL;
class L_MAP;
class L_MAPCURSOR;
class L_MAPMODIFY;
class L_MARKING_POOL;
class L_MISSILE_POOL;
class L_ORDER_POOL;
class L_STATISTIC;
class L_STOCK_POOL;
class L_UNIT_GROUP_POOL;
class L_UNIT_POOL;
class L_WAYLIST_POOL;

// A world held apart from the live one, or none: every world pointer. What it holds
// when it goes is destroyed.
class L_GLOBALS_WORLD {
public:
    L_GLOBALS_WORLD() = default;
    ~L_GLOBALS_WORLD();
    L_GLOBALS_WORLD(const L_GLOBALS_WORLD&) = delete;
    L_GLOBALS_WORLD& operator=(const L_GLOBALS_WORLD&) = delete;

    // Exchanges the live world with the one held; either may be none.
    void Swap();

private:
    L_MAP* Map = nullptr;
    L_MAPCURSOR* MapCursor = nullptr;
    L_UNIT_POOL* Units = nullptr;
    L_HOUSE_POOL* Houses = nullptr;
    L_WAYLIST_POOL* Waylists = nullptr;
    L_ORDER_POOL* Orders = nullptr;
    L_STOCK_POOL* Stores = nullptr;
    L_MARKING_POOL* Markings = nullptr;
    L_CURSOR* Cursor = nullptr;
    L_MAPMODIFY* MapModify = nullptr;
    L_STATISTIC* Statistic = nullptr;
    L_COMMAND_POOL* Commands = nullptr;
    L_UNIT_GROUP_POOL* Groups = nullptr;
    L_MISSILE_POOL* Missiles = nullptr;
};

// Reads one definition file with its loader; a missing file, or one the loader
// refuses, is told on stderr and gives 0.
u32 L_GLOBALS_LoadDefinition(const char* path, u32 (*load)(int*));
// Creates a world: a new 96 x 96 map for a null name, else that map of the mission
// archive, after the unit and house definitions. 0, with no world built, when a
// definition file is missing or refused, or the map is missing or bad.
u32 L_GLOBALS_InitAll(char* name);
// Every singleton but the map, which must exist.
void L_GLOBALS_InitGameData();
void L_GLOBALS_DeleteGameData();
void L_GLOBALS_DestructAll();
void L_GLOBALS_ClearAll();
// Forgets every world pointer without freeing.
void L_GLOBALS_ClearGameData();
// 0 when a block was not written whole.
u32 L_GLOBALS_SaveAll(int* file);
// The world must exist. 0 at the first bad block, or when the blocks read do not agree
// with each other (L_GLOBALS_BrokenLink): the blocks read before it are in place, that
// one and the rest keep what they held; after a bad map block the map is empty. A world
// whose load failed is only fit to be destroyed.
u32 L_GLOBALS_LoadAll(int* file);
// Whether the pools agree with each other where one holds indexes into another: units
// and houses (residents, visitors, homes), soldiers and their groups, storehouses and
// their stores, orders and their houses, and every owner a player 0..7. Each pool's own
// Load checks its records alone; what links two pools is checked here, for a world
// read and for one about to be saved. The name of the first link that does not hold,
// or null when all hold.
const char* L_GLOBALS_BrokenLink();
// The world's checksum, which machines in lock-step compare: a 64-bit digest of the
// state record (little-endian, as saved), the computer players' blocks and the world
// block as SaveAll writes it, all written into memory, with the bytes that may differ between machines in one
// game taken as 0. 0 when the image could not be written.
u32 L_GLOBALS_Checksum(u64& checksum);
