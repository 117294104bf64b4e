// The world's tile grid behind lpMAP, with the resource regions stored with it.
#pragma once
#include <algorithm>
#include <cstdlib>

#include "core/l_map_regions.h"
#include "core/l_mappos.h"
#include "core/sys_rect.h"
#include "framework/zephra-types.h"

constexpr u32 L_MAP_MIN_SIZE = 3;
constexpr u32 L_MAP_MAX_SIZE = 256;
// The unit and house pools' capacities: a tile's indexes lie below them.
constexpr u16 L_MAP_UNIT_CAPACITY = 2000;
constexpr u16 L_MAP_HOUSE_CAPACITY = 500;
// width and height words.
constexpr u32 L_MAP_BLOCK_HEADER_SIZE = 8;

class L_MAP {
public:
    // Makes the region object of a new map; the computer players install theirs.
    typedef L_MAP_REGIONS* (*RegionsFactoryFunction)();
    static RegionsFactoryFunction RegionsFactory;

    L_MAPPOS* Tiles = nullptr;  // Width x Height, row by row
    L_MAP_REGIONS* Regions = nullptr;
    u32 Width = 0;
    u32 Height = 0;
    u32 Stride = 0;             // bytes per row

    L_MAP() = default;
    // The map entry of the mission archive; an entry that is missing or bad leaves
    // the map empty (no tiles, size 0).
    explicit L_MAP(char* name);
    ~L_MAP() { Destruct(); }
    L_MAP(const L_MAP&) = delete;
    L_MAP& operator=(const L_MAP&) = delete;

    // A new map of one height everywhere; sizes outside 3..256 are refused (broken invariant).
    void Construct(u32 width, u32 height, u8 heightValue);
    void Destruct();
    // Forgets everything without freeing.
    void Clear();

    // Outside the map is a broken invariant, answered with a scratch tile.
    L_MAPPOS* GetMapPos(s32 x, s32 y);
    // Within the usable area 0..Width-2 x 0..Height-2.
    u32 CheckValidPosition(u8 x, u8 y) const;
    u32 CheckValidLongPosition(s32 x, s32 y) const;
    // Clips r to the map; 0, with the later edges left as they were, when r lies outside.
    u32 CheckArea(SYS_RECT& r) const;

    void RebuildLight(u8 x, u8 y);
    void RebuildAllLights();
    void RebuildYCenter(u8 x, u8 y);
    u16 GetMaxSlope(u8 x, u8 y);
    void IncreaseHeight(u8 x, u8 y);
    void DecreaseHeight(u8 x, u8 y);
    void SetNewHeight(u8 x, u8 y, u8 h);
    void SetTexture(u8 x, u8 y, u8 set, u8 index);
    // Levels r towards its mean height; r ends grown and clipped as updated.
    void AdjustHeight(SYS_RECT& r);
    // Light, y-centre, build flags and changed bits of r (255: all players).
    void UpdateArea(SYS_RECT& r, u8 player);
    void UpdateAll();
    // The changed bits are written only through these, so that the tick's clearing and
    // spreading visit only the tiles changed since, not the whole map.
    void SetChangedArea(SYS_RECT r, u8 player);
    void SetChanged(u8 x, u8 y, u8 player);
    void ClearChangedWords();
    void AddDisplayFlags();
    void ClearTempCalcWords();

    // The house of the building area at (x, y), or 0xFFFF.
    u16 SearchForNextBuilding(u8 x, u8 y);
    u8 GetDirectionToHouse(u8 hx, u8 hy, u8 ux, u8 uy);
    void ClearUpAll(u8 player);

    // The map block: sizes, tiles, regions. 0 for a null file or a short write.
    u32 WriteToFile(int* file);
    // Reads a map block of at most `available` bytes (the archive entry or the rest of
    // the save). A bad block gives 0 and leaves the map empty, as a missing map does.
    u32 ReadfromFile(int* file, s64 available);
    // The rest of the file is available.
    u32 ReadfromFile(int* file);
    // Replaces the map with the block of a save game.
    u32 Load(int* file);

private:
    // The columns of a row whose changed bits may be set; From > To: none.
    struct CHANGED_SPAN {
        u8 From = 255;
        u8 To = 0;
    };
    CHANGED_SPAN ChangedSpans[L_MAP_MAX_SIZE];

    void OrChanged(u32 index, u8 mask);
    u32 ReadTiles(int* file, s64 available);
};

extern L_MAP* lpMAP;

// The distance of a nearest choice between map positions: (|dx| + |dy|) / 1.414213562373,
// truncated; among equals the first candidate found wins.
u32 L_MAP_Distance(s32 x1, s32 y1, s32 x2, s32 y2);
// The steps between map positions, a diagonal one counted as one.
inline u32 L_MAP_Steps(s32 x1, s32 y1, s32 x2, s32 y2) { return (u32)std::max(std::abs(x1 - x2), std::abs(y1 - y2)); }
