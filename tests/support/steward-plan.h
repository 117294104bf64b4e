// Where a new player puts the houses a mission's messages ask for, and the road he lays to
// each, read from the world as it stands: a quarry beside the grey rocks and a woodcutter's
// hut where the trees stand thick, as the messages say, every other house where the
// shortest road reaches it from his streets, nearest his storehouse; never on a street.
// The road is the shortest run of straight steps from his streets, or the roads he has
// marked, to the tile before the house's door, over ground that takes a road marking.
#pragma once
#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <utility>
#include <vector>

#include "core/global_game_data.h"
#include "core/l_house_description.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_map_regions.h"
#include "core/l_mappos.h"
#include "core/l_marking_pool.h"

namespace StewardPlan {

using Tile = std::pair<u8, u8>;

// The houses the training course asks for, in the order of its steps.
inline const std::vector<u8> COURSE_HOUSES = {13, 27, 14, 9, 0, 8, 22, 7, 16, 25};

struct Plan {
    bool Found = false;
    u8 Type = 0;
    u8 x = 0, y = 0;         // the house marking's place: the entrance tile
    std::vector<Tile> Road;  // the road markings it needs, from its door towards the streets
};

// The tile before the door of a house marked at (x, y).
inline Tile Door(u8 x, u8 y) { return {x, (u8)(y + 1)}; }

// The tiles of the footprint of a house of the type marked at (x, y).
inline std::vector<Tile> Footprint(u8 type, u8 x, u8 y) {
    const L_HOUSE_DESCRIPTION_STRUCT& d = L_HOUSE_DESCRIPTION[type];
    std::vector<Tile> tiles;
    for (s32 r = 0; r < 10; r++)
        for (s32 c = 0; c < 10; c++)
            if (d.Plan[r][c] & L_HOUSE_PLAN_FOOTPRINT) tiles.push_back({(u8)(x - 5 - d.EntranceDx + c), (u8)(y - 5 - d.EntranceDy + r)});
    return tiles;
}

// Whether the ground about a door holds what the trade works: grey rock for a quarry,
// trees to fell for a woodcutter.
inline bool BesideItsWork(u8 type, Tile door) {
    if (type != L_HOUSE_TYPE_QUARRY && type != L_HOUSE_TYPE_WOODCUTTER) return true;
    const s32 reach = type == L_HOUSE_TYPE_QUARRY ? 1 : 2;
    u32 found = 0;
    for (s32 dy = -reach; dy <= reach; dy++) {
        for (s32 dx = -reach; dx <= reach; dx++) {
            const s32 tx = door.first + dx, ty = door.second + dy;
            if (!lpMAP->CheckValidPosition(tx, ty)) continue;
            const L_MAPPOS* t = lpMAP->GetMapPos(tx, ty);
            found += type == L_HOUSE_TYPE_QUARRY ? C_REGION_CheckForStone(t) != 0 : t->IsValidTreeToLumber() != 0;
        }
    }
    return found >= (type == L_HOUSE_TYPE_QUARRY ? 1u : 6u);
}

// The new road tiles from every tile to the player's streets and marked roads, over tiles
// that take a road marking and lie outside `blocked`; -1 where no road reaches.
inline std::vector<s32> RoadLengths(u8 player, const std::vector<Tile>& blocked = {}) {
    const u32 w = lpMAP->Width, h = lpMAP->Height;
    std::vector<s32> length(w * h, -1);
    std::vector<bool> barred(w * h, false);
    for (const Tile& t : blocked) barred[t.second * w + t.first] = true;
    std::deque<u32> next;
    for (u32 i = 0; i < w * h; i++) {
        const L_MAPPOS& t = lpMAP->Tiles[i];
        if (((t.Street & 1) && t.Owner == player) || t.GetMarking(player) == L_MAPPOS_MARKING_ROAD) {
            length[i] = 0;
            next.push_back(i);
        }
    }
    while (!next.empty()) {
        const u32 i = next.front();
        next.pop_front();
        const s32 x = (s32)(i % w), y = (s32)(i / w);
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const s32 nx = x + dx, ny = y + dy;
            if (!lpMAP->CheckValidLongPosition(nx, ny)) continue;
            const u32 n = (u32)ny * w + (u32)nx;
            if (length[n] >= 0 || barred[n] || !lpMARKINGPOOL->CanMark(player, L_MAPPOS_MARKING_ROAD, (u8)nx, (u8)ny, 0))
                continue;
            length[n] = length[i] + 1;
            next.push_back(n);
        }
    }
    return length;
}

// The shortest road from the door of a house marked at (x, y) to the streets; empty when
// none reaches it (also when the door stands on a street already).
inline std::vector<Tile> RoadTo(u8 player, u8 type, u8 x, u8 y, bool& reached) {
    const std::vector<s32> length = RoadLengths(player, Footprint(type, x, y));
    const u32 w = lpMAP->Width;
    Tile at = Door(x, y);
    std::vector<Tile> road;
    reached = length[at.second * w + at.first] >= 0;
    while (reached && length[at.second * w + at.first] > 0) {
        road.push_back(at);
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const Tile n = {(u8)(at.first + dx), (u8)(at.second + dy)};
            if (length[n.second * w + n.first] == length[at.second * w + at.first] - 1) {
                at = n;
                break;
            }
        }
    }
    return road;
}

// Where the player's first storehouse stands; his start position without one.
inline Tile Home(u8 player) {
    for (u32 i = 0; i <= lpHOUSEPOOL->HighestUsed && i < lpHOUSEPOOL->Capacity; i++) {
        const L_HOUSE* h = lpHOUSEPOOL->GetPtr((u16)i);
        if (lpHOUSEPOOL->InUse((void*)h) && h->Owner == player && h->Type == L_HOUSE_TYPE_STOREHOUSE) return {h->x, h->y};
    }
    return {GLOBAL_GAME_DATA.Player[player].StartX, GLOBAL_GAME_DATA.Player[player].StartY};
}

// Where the player puts a house of the type, and the road he lays to it.
inline Plan Choose(u8 player, u8 type) {
    const std::vector<s32> length = RoadLengths(player);
    const Tile home = Home(player);
    const u32 w = lpMAP->Width;
    Plan best;
    s32 bestRoad = 0, bestAway = 0;
    for (u32 y = 1; y + 2 < lpMAP->Height; y++) {
        for (u32 x = 1; x + 1 < w; x++) {
            const Tile door = Door((u8)x, (u8)y);
            const s32 road = length[door.second * w + door.first];
            const s32 away = std::abs((s32)x - home.first) + std::abs((s32)y - home.second);
            if (road < 0 || (best.Found && (road > bestRoad || (road == bestRoad && away >= bestAway)))) continue;
            if (!lpMARKINGPOOL->CanMark(player, L_MAPPOS_MARKING_HOUSE, (u8)x, (u8)y, type)) continue;
            const std::vector<Tile> foot = Footprint(type, (u8)x, (u8)y);
            if (std::any_of(foot.begin(), foot.end(), [](Tile t) { return lpMAP->GetMapPos(t.first, t.second)->Street & 1; }))
                continue;
            if (!BesideItsWork(type, door)) continue;
            bool reached = false;
            std::vector<Tile> path = RoadTo(player, type, (u8)x, (u8)y, reached);
            if (!reached) continue;
            best = {true, type, (u8)x, (u8)y, std::move(path)};
            bestRoad = road;
            bestAway = away;
        }
    }
    return best;
}

// The n tiles nearest the door of a house marked at (x, y) that take a field marking,
// apart from its road.
inline std::vector<Tile> Fields(u8 player, const Plan& house, u32 n) {
    const Tile door = Door(house.x, house.y);
    const std::vector<Tile> foot = Footprint(house.Type, house.x, house.y);
    auto taken = [&](Tile t) {
        return t == door || std::find(house.Road.begin(), house.Road.end(), t) != house.Road.end() ||
               std::find(foot.begin(), foot.end(), t) != foot.end();
    };
    std::vector<std::pair<s32, Tile>> free;
    for (s32 dy = -4; dy <= 4; dy++) {
        for (s32 dx = -4; dx <= 4; dx++) {
            const Tile t = {(u8)(door.first + dx), (u8)(door.second + dy)};
            if (!lpMAP->CheckValidLongPosition(door.first + dx, door.second + dy) || taken(t) ||
                !lpMARKINGPOOL->CanMark(player, L_MAPPOS_MARKING_FIELD, t.first, t.second, 0))
                continue;
            free.push_back({std::abs(dx) + std::abs(dy), t});
        }
    }
    std::stable_sort(free.begin(), free.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Tile> fields;
    for (size_t i = 0; i < free.size() && fields.size() < n; i++) fields.push_back(free[i].second);
    return fields;
}

}  // namespace StewardPlan
