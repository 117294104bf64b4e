// A small world for tests of map searches: a map, the shared walker, terrain and
// element tables and a unit pool behind the global pointers while it lives.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "core/global_game_data.h"
#include "core/l_cursor.h"
#include "core/l_map.h"
#include "core/l_unit_group_pool.h"
#include "core/l_unit_pool.h"
#include "core/l_whattobuild.h"
#include "core/x_mapelement.h"
#include "core/x_pattern.h"

// Terrain patterns of the fixture's table.
enum : u8 {
    MEADOW = 0,     // walkable, streets, fields and trees
    WATER = 1,      // nothing
    SWAMP = 2,      // walkable, no streets
    ROCK = 3,       // walkable, streets, no fields (kind 5)
    STONE = 128,    // quarry stone, walkable, no streets
    IRON_ROCK = 166,
    GOLD_ROCK = 171,
};

// Map elements of the fixture's table.
enum : u8 {
    TREE = 10,      // fellable, blocking, a tree
    BOULDER = 20,   // blocking and not walkable
    BUSH = 30,      // not blocking, plantable
    FLOWERS = 31,   // not blocking, not plantable
    WINE = 57,
    GRAIN = 59,
};

class MapWorld {
public:
    MapWorld(u32 width, u32 height) {
        SavedMap = lpMAP;
        SavedCursor = lpCURSOR;
        SavedPattern = lpPATTERN;
        SavedUnits = lpUNITPOOL;
        SavedGroups = lpUNITGROUPPOOL;
        SavedElements.assign(X_MAPELEMENTS, X_MAPELEMENTS + X_MAPELEMENT_COUNT);

        Pattern.Construct();
        SetPattern(MEADOW, 1, 1, 0);
        SetPattern(SWAMP, 1, 0, 0);
        SetPattern(ROCK, 1, 1, 5);
        SetPattern(STONE, 1, 0, 5);
        SetPattern(IRON_ROCK, 1, 0, 5);
        SetPattern(GOLD_ROCK, 1, 0, 5);
        lpPATTERN = &Pattern;

        for (X_MAPELEMENT_STRUCT& e : X_MAPELEMENTS) e = X_MAPELEMENT_STRUCT{};
        X_MAPELEMENTS[TREE].Fellable = 1;
        X_MAPELEMENTS[TREE].Blocking = 1;
        X_MAPELEMENTS[TREE].IsTree = 1;
        X_MAPELEMENTS[BOULDER].Blocking = 1;
        X_MAPELEMENTS[BOULDER].NotWalkable = 1;
        X_MAPELEMENTS[BUSH].Plantable = 1;

        Map.Construct(width, height, 0);
        lpMAP = &Map;
        Cursor.Construct(width, height, 0, 0);
        lpCURSOR = &Cursor;
        Units.Construct(L_UNIT_POOL::GameCapacity);
        lpUNITPOOL = &Units;
        Groups.Construct(L_UNIT_GROUP_POOL::GameCapacity);
        lpUNITGROUPPOOL = &Groups;
    }
    ~MapWorld() {
        lpMAP = SavedMap;
        lpCURSOR = SavedCursor;
        lpPATTERN = SavedPattern;
        lpUNITPOOL = SavedUnits;
        lpUNITGROUPPOOL = SavedGroups;
        std::copy(SavedElements.begin(), SavedElements.end(), X_MAPELEMENTS);
    }
    MapWorld(const MapWorld&) = delete;
    MapWorld& operator=(const MapWorld&) = delete;

    L_MAPPOS* Tile(s32 x, s32 y) { return Map.GetMapPos(x, y); }

    // Build flags of the whole map, as a terrain change computes them.
    void UpdateFlags() {
        SYS_RECT all;
        all.Assign(0, 0, (s32)Map.Width, (s32)Map.Height);
        L_WHATTOBUILD_Update(all);
    }

    // Puts a unit of a player on a tile; returns its index.
    u16 AddUnit(u8 x, u8 y, u8 owner) {
        u16 n = (u16)Units.AddElement();
        L_UNIT* u = Units.GetPtr(n);
        u->Type = 14;
        u->Owner = owner;
        u->x = x;
        u->y = y;
        Tile(x, y)->Unit = n;
        return n;
    }

    // Rows of characters, one tile each, drawn from (0, 0): '.' meadow, '~' water,
    // '#' boulder, 'T' tree, 's' meadow with a street. Build flags are then computed.
    void Draw(const std::vector<std::string>& rows) {
        for (size_t y = 0; y < rows.size(); y++) {
            for (size_t x = 0; x < rows[y].size(); x++) {
                L_MAPPOS* t = Tile((s32)x, (s32)y);
                switch (rows[y][x]) {
                    case '~': t->Pattern = WATER; break;
                    case '#': t->MapElement = BOULDER; break;
                    case 'T': t->MapElement = TREE; break;
                    case 's': t->SetStreet(1, 0); break;
                    default: break;
                }
            }
        }
        UpdateFlags();
    }

    L_MAP Map;
    L_CURSOR Cursor{};
    X_PATTERN Pattern;
    L_UNIT_POOL Units;
    L_UNIT_GROUP_POOL Groups;

private:
    void SetPattern(u8 n, u8 walkable, u8 street, u8 kind) {
        Pattern.Description[n].Walkable = walkable;
        Pattern.Description[n].Street = street;
        Pattern.Description[n].Kind = kind;
    }

    L_MAP* SavedMap;
    L_CURSOR* SavedCursor;
    X_PATTERN* SavedPattern;
    L_UNIT_POOL* SavedUnits;
    L_UNIT_GROUP_POOL* SavedGroups;
    std::vector<X_MAPELEMENT_STRUCT> SavedElements;
};
