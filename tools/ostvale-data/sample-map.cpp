#include "tools/ostvale-data/sample-map.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/l_map.h"
#include "framework/zephra-file.h"
#include "tools/ostvale-data/byte-image.h"
#include "tools/ostvale-data/data-writer.h"
#include "tools/ostvale-data/map-tables.h"

namespace {

// A fixed scatter for variants and tree placement: the same map on every run.
u32 Hash(s32 x, s32 y, u32 salt) {
    u32 h = (u32)x * 73856093u ^ (u32)y * 19349663u ^ salt * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

s32 Distance2(s32 x, s32 y, s32 cx, s32 cy) { return (x - cx) * (x - cx) + (y - cy) * (y - cy); }

// A round rise (or, with a negative peak, a hollow) of radius r.
struct Rise {
    s32 X, Y, R, Peak;
    s32 At(s32 x, s32 y) const {
        s32 d2 = Distance2(x, y, X, Y);
        return d2 >= R * R ? 0 : Peak * (R * R - d2) / (R * R);
    }
};

struct Circle {
    s32 X, Y, R2;  // squared radius
    bool Holds(s32 x, s32 y) const { return Distance2(x, y, X, Y) < R2; }
};

struct Area {
    s32 X, Y, W, H;
    bool Holds(s32 x, s32 y) const { return x >= X && x < X + W && y >= Y && y < Y + H; }
};

struct Lake {
    Circle Water, Shore;
};

struct Deposit {
    s32 X, Y, W, H;
    u8 Base;      // pattern of amount 0
    u8 Resource;  // region resource
};

// Mine sites: rock below the iron and the gold, within reach of a mine standing on it.
struct Site {
    s32 X, Y, W, H;
    u8 Rock;
};

// A river from the north edge to the south: its middle wanders about column X by Sway,
// one bend every Bend rows; its water is HalfWidth to either side with sand banks beyond,
// in a valley that falls to the riverbed's height. Across the rows of a ford its bed is
// sand that armies wade through.
struct River {
    s32 X, Sway, Bend, HalfWidth, FordTop, FordBottom;
    f32 Middle(s32 y) const { return (f32)X + (f32)Sway * std::sin((f32)y / (f32)Bend); }
    f32 Off(s32 x, s32 y) const { return std::fabs((f32)x - Middle(y)); }
    bool Ford(s32 y) const { return y >= FordTop && y <= FordBottom; }
};

// What a map is made of, from the ground up: rises and hollows over height 20 and the
// rivers' valleys; then by tile the first of lake, river, shore, mountain (above 60),
// hill (above 40), forest, prairie, soil, meadow; then the deposits with their regions
// and the mine sites. Where Wander is given, the rises, lakes, woods, prairies and soils
// are looked up that many fields away at most, in smooth drifts, so that their edges
// wind as a land's do instead of running round.
struct MapPlan {
    s32 Size;
    std::vector<Rise> Rises;
    std::vector<Lake> Lakes;
    std::vector<Circle> Forests;
    std::vector<Area> Prairies;
    std::vector<Circle> Soils;
    std::vector<Deposit> Deposits;
    std::vector<Site> Sites;
    std::vector<River> Rivers;
    s32 Wander = 0;
};

// A smooth drift in -1..1: values at the corners of cells of sixteen fields and of eight,
// eased between them, and stretched, for the easing gathers them about 0.
f32 Drift(s32 x, s32 y, u32 salt) {
    f32 sum = 0;
    for (s32 cell : {16, 8}) {
        const s32 cx = x / cell, cy = y / cell;
        auto ease = [](f32 t) { return t * t * (3 - 2 * t); };
        const f32 fx = ease((f32)(x % cell) / (f32)cell), fy = ease((f32)(y % cell) / (f32)cell);
        auto corner = [&](s32 dx, s32 dy) { return (f32)(Hash(cx + dx, cy + dy, salt + (u32)cell) % 1024) / 511.5f - 1; };
        const f32 top = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * fx;
        const f32 bottom = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * fx;
        sum += (cell == 16 ? 0.6f : 0.4f) * (top + (bottom - top) * fy);
    }
    return std::clamp(1.8f * sum, -1.0f, 1.0f);
}

template <typename T>
bool AnyHolds(const std::vector<T>& parts, s32 x, s32 y) {
    for (const T& p : parts)
        if (p.Holds(x, y)) return true;
    return false;
}

// Hills and water, meadow, forest and prairie; stone (two kinds, and a third deposit by
// the eastern town), coal, iron and gold; the regions enclose the deposits exactly, and
// the mine sites lie directly south of the iron and the gold.
const MapPlan SamplePlan = {
    96,
    {{78, 14, 20, 55}, {20, 72, 14, 30}, {50, 48, 10, 15}, {30, 30, 12, -14}, {88, 70, 6, -12}},
    {{{30, 30, 64}, {30, 30, 100}}, {{88, 70, 9}, {88, 70, 16}}},
    {{70, 72, 169}},
    {{42, 80, 20, 16}},
    {{14, 44, 49}},
    {
        {40, 60, 3, 3, SampleTerrain::Stone + 9, L_MAP_REGION_STONE},
        {46, 58, 2, 3, SampleTerrain::Stone + 4, L_MAP_REGION_STONE},
        {8, 8, 6, 5, SampleTerrain::Coal, L_MAP_REGION_COAL},
        {64, 11, 9, 6, SampleTerrain::Iron, L_MAP_REGION_IRON},
        {84, 26, 7, 5, SampleTerrain::Gold, L_MAP_REGION_GOLD},
        {91, 47, 4, 4, SampleTerrain::Stone + 9, L_MAP_REGION_STONE},
    },
    {{65, 17, 7, 5, SampleTerrain::IronRock}, {84, 31, 7, 4, SampleTerrain::GoldRock}},
    {},
};

// The sample land with a river between the two armies of the ford: it runs from north to
// south between the columns they stand in, and the ford lies on the way of the raiders'
// first attack.
MapPlan FordPlan() {
    MapPlan plan = SamplePlan;
    plan.Rivers = {{51, 1, 9, 1, 40, 47}};
    return plan;
}

// The long watch: the village in a clearing with woods to the west and the south, a
// small hill to its north and high hills in the north-east, over which the raiders come.
const MapPlan WatchPlan = {
    96,
    {{78, 20, 22, 50}, {70, 62, 12, 30}, {30, 30, 8, 12}, {10, 86, 10, -12}},
    {{{10, 86, 36}, {10, 86, 64}}},
    {{12, 46, 64}, {44, 82, 144}, {88, 62, 100}},
    {{40, 2, 30, 10}},
    {{60, 44, 16}},
    {
        {40, 60, 3, 3, SampleTerrain::Stone + 9, L_MAP_REGION_STONE},
        {14, 30, 3, 3, SampleTerrain::Stone + 8, L_MAP_REGION_STONE},
        {8, 8, 6, 5, SampleTerrain::Coal, L_MAP_REGION_COAL},
        {64, 11, 9, 6, SampleTerrain::Iron, L_MAP_REGION_IRON},
        {84, 26, 7, 5, SampleTerrain::Gold, L_MAP_REGION_GOLD},
    },
    {{65, 17, 7, 5, SampleTerrain::IronRock}, {84, 31, 7, 4, SampleTerrain::GoldRock}},
    {},
};

// The house before summer: a young land with a wood by the town, a lake in the east and
// hills beyond it.
const MapPlan SummerPlan = {
    96,
    {{60, 28, 16, 30}, {80, 80, 14, 40}, {66, 56, 8, -12}},
    {{{66, 56, 36}, {66, 56, 64}}},
    {{12, 44, 49}, {40, 18, 100}},
    {{50, 80, 20, 14}},
    {{24, 70, 36}},
    {
        {40, 60, 3, 3, SampleTerrain::Stone + 9, L_MAP_REGION_STONE},
        {46, 58, 2, 3, SampleTerrain::Stone + 4, L_MAP_REGION_STONE},
        {8, 8, 6, 5, SampleTerrain::Coal, L_MAP_REGION_COAL},
        {70, 11, 9, 6, SampleTerrain::Iron, L_MAP_REGION_IRON},
        {84, 26, 7, 5, SampleTerrain::Gold, L_MAP_REGION_GOLD},
    },
    {{71, 17, 7, 5, SampleTerrain::IronRock}, {84, 31, 7, 4, SampleTerrain::GoldRock}},
    {},
};

// The founding of Ostvale: a sheltered valley for a steward's first town, with thick woods
// west of the storehouse, grey rocks south-east of it, a pond to the north and the open
// prairie to the south; a brook in the east, crossed by a ford on the high street's line,
// with the hills of the iron and the gold beyond it, and coal in the north-western hills.
const MapPlan FoundingPlan = {
    96,
    {{86, 18, 20, 55}, {12, 10, 14, 32}, {20, 78, 12, 22}, {30, 26, 9, -12}, {88, 78, 8, -12}},
    {{{30, 26, 30}, {30, 26, 46}}, {{88, 78, 16}, {88, 78, 28}}},
    {{4, 30, 100}, {12, 64, 30}, {62, 80, 110}, {92, 58, 36}},
    {{34, 76, 26, 14}},
    {{14, 44, 49}, {6, 40, 36}},
    {
        {40, 60, 3, 3, SampleTerrain::Stone + 9, L_MAP_REGION_STONE},
        {46, 58, 2, 3, SampleTerrain::Stone + 4, L_MAP_REGION_STONE},
        {8, 6, 6, 5, SampleTerrain::Coal, L_MAP_REGION_COAL},
        {82, 9, 9, 6, SampleTerrain::Iron, L_MAP_REGION_IRON},
        {84, 28, 7, 5, SampleTerrain::Gold, L_MAP_REGION_GOLD},
    },
    {{83, 15, 7, 5, SampleTerrain::IronRock}, {84, 33, 7, 4, SampleTerrain::GoldRock}},
    {{70, 4, 12, 1, 46, 54}},
    4,
};

// The long winter: Ostvale between the fir woods in the west and the mountains in the
// north, open ground for its fields south of the town and the old quarter on a knoll
// beyond them; the deer in the hunting wood by the river, which runs from the northern
// mountains to the south and is crossed at a ford; beyond it the eastern woods around a
// stranger's hut, and the hills of the iron and the gold.
const MapPlan WinterPlan = {
    96,
    {{44, 2, 24, 62}, {84, 16, 18, 50}, {26, 76, 14, 24}, {90, 84, 8, -12}},
    {{{90, 84, 25}, {90, 84, 40}}},
    {{4, 42, 121}, {8, 20, 64}, {56, 24, 30}, {92, 48, 64}, {90, 64, 49}, {78, 62, 25}, {6, 88, 64}},
    {{40, 82, 22, 12}},
    {{14, 44, 49}, {58, 36, 16}},
    {
        {40, 60, 3, 3, SampleTerrain::Stone + 9, L_MAP_REGION_STONE},
        {46, 58, 2, 3, SampleTerrain::Stone + 4, L_MAP_REGION_STONE},
        {10, 6, 6, 5, SampleTerrain::Coal, L_MAP_REGION_COAL},
        {78, 8, 9, 6, SampleTerrain::Iron, L_MAP_REGION_IRON},
        {86, 28, 7, 5, SampleTerrain::Gold, L_MAP_REGION_GOLD},
    },
    {{79, 14, 7, 5, SampleTerrain::IronRock}, {86, 33, 7, 4, SampleTerrain::GoldRock}},
    {{69, 4, 13, 1, 52, 58}},
    4,
};

// The lord of Harrowmere: two towns on either side of a ridge of hills, which the road
// between them crosses at a pass over the fields both claim; the iron in the northern
// hills, the gold by Harrowmere, woods and a lake by each town and Harrowmere's stone
// beside it.
const MapPlan HarrowmerePlan = {
    96,
    {{60, 12, 20, 50}, {58, 86, 20, 50}, {60, 30, 14, 40}, {60, 66, 12, 40}, {30, 30, 10, -14}, {88, 78, 7, -12}},
    {{{30, 30, 49}, {30, 30, 72}}, {{88, 78, 12}, {88, 78, 25}}},
    {{8, 60, 64}, {10, 30, 49}, {87, 65, 64}, {76, 62, 25}, {94, 30, 25}},
    {{46, 40, 18, 18}},
    {{14, 44, 49}, {74, 58, 9}},
    {
        {40, 60, 3, 3, SampleTerrain::Stone + 9, L_MAP_REGION_STONE},
        {46, 58, 2, 3, SampleTerrain::Stone + 4, L_MAP_REGION_STONE},
        {8, 8, 6, 5, SampleTerrain::Coal, L_MAP_REGION_COAL},
        {64, 11, 9, 6, SampleTerrain::Iron, L_MAP_REGION_IRON},
        {84, 26, 7, 5, SampleTerrain::Gold, L_MAP_REGION_GOLD},
        {91, 47, 4, 4, SampleTerrain::Stone + 9, L_MAP_REGION_STONE},
    },
    {{65, 17, 7, 5, SampleTerrain::IronRock}, {84, 31, 7, 4, SampleTerrain::GoldRock}},
    {},
    4,
};

// Six towns around a mountain with iron and gold, each with forest and stone near it.
const MapPlan BorderlandPlan = {
    128,
    {{64, 64, 26, 58}, {22, 62, 10, 28}, {106, 62, 10, 28}, {40, 64, 9, -14}, {88, 64, 8, -12}},
    {{{40, 64, 36}, {40, 64, 64}}, {{88, 64, 25}, {88, 64, 49}}},
    {{38, 34, 81}, {80, 30, 64}, {96, 40, 64}, {36, 92, 81}, {50, 96, 49}, {92, 90, 81}},
    {{0, 76, 12, 16}, {116, 76, 12, 16}},
    {{12, 44, 36}, {116, 44, 36}, {64, 96, 25}},
    {
        {8, 30, 3, 3, SampleTerrain::Stone + 9, L_MAP_REGION_STONE},
        {52, 8, 3, 3, SampleTerrain::Stone + 7, L_MAP_REGION_STONE},
        {116, 30, 3, 3, SampleTerrain::Stone + 9, L_MAP_REGION_STONE},
        {8, 96, 3, 3, SampleTerrain::Stone + 8, L_MAP_REGION_STONE},
        {74, 118, 3, 3, SampleTerrain::Stone + 9, L_MAP_REGION_STONE},
        {116, 96, 3, 3, SampleTerrain::Stone + 8, L_MAP_REGION_STONE},
        {4, 56, 5, 5, SampleTerrain::Coal, L_MAP_REGION_COAL},
        {119, 56, 5, 5, SampleTerrain::Coal, L_MAP_REGION_COAL},
        {56, 44, 8, 5, SampleTerrain::Iron, L_MAP_REGION_IRON},
        {66, 76, 7, 4, SampleTerrain::Gold, L_MAP_REGION_GOLD},
    },
    {{57, 49, 7, 4, SampleTerrain::IronRock}, {66, 80, 7, 4, SampleTerrain::GoldRock}},
    {},
};

bool IsStone(L_MAP& map, s32 x, s32 y) {
    if (!map.CheckValidLongPosition(x, y)) return false;
    u8 p = map.GetMapPos(x, y)->Pattern;
    return p >= SampleTerrain::Stone && p <= SampleTerrain::Stone + 9;
}

// The edge pattern a tile takes from its stone neighbours north, east, south and west.
void SetStoneEdge(L_MAP& map, s32 x, s32 y) {
    L_MAPPOS* t = map.GetMapPos(x, y);
    if (IsStone(map, x, y)) return;
    const bool n[4] = {IsStone(map, x, y - 1), IsStone(map, x + 1, y), IsStone(map, x, y + 1), IsStone(map, x - 1, y)};
    u32 count = n[0] + n[1] + n[2] + n[3];
    if (count == 0 || count == 4) return;
    u8 pattern = 0;
    u8 rotation = 0;
    if (count == 1) {
        pattern = 139;
        for (u8 d = 0; d < 4; d++)
            if (n[d]) rotation = d;
    } else if (count == 3) {
        pattern = 141;
        for (u8 d = 0; d < 4; d++)
            if (!n[d]) rotation = d;
    } else if (n[0] && n[2]) {
        pattern = 140;
    } else if (n[1] && n[3]) {
        pattern = 140;
        rotation = 1;
    } else {
        pattern = 138;
        rotation = n[0] && n[3] ? 3 : n[0] ? 0 : n[1] ? 1 : 2;
    }
    t->Pattern = pattern;
    t->SetTextureDirection(rotation);
}

// Turns the fields where two terrain families meet into transition tiles: each field takes
// the family it touches most of those with a transition over its own, and the shape and
// rotation that put that family on the sides and corners it lies at.
void SetTransitions(L_MAP& map) {
    using namespace SampleTerrain;
    const s32 w = map.Width, h = map.Height;
    std::vector<Family> family((size_t)(w * h));
    for (s32 y = 0; y < h; y++)
        for (s32 x = 0; x < w; x++) family[(size_t)(y * w + x)] = FamilyOf(map.GetMapPos(x, y)->Pattern);
    auto at = [&](s32 x, s32 y) {
        return x >= 0 && y >= 0 && x < w && y < h ? family[(size_t)(y * w + x)] : Family::None;
    };
    // North, east, south, west, then north-east, south-east, south-west, north-west.
    static const s32 STEP[8][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
    auto turn = [](u32 bits, u32 r) { return ((bits << r) | (bits >> (4 - r))) & 15u; };
    for (s32 y = 0; y < h; y++) {
        for (s32 x = 0; x < w; x++) {
            const Family base = at(x, y);
            // The family it touches most, a side counting twice a corner.
            const Transition* best = nullptr;
            u32 bestScore = 0;
            for (const Transition& tr : Transitions) {
                if (tr.Base != base) continue;
                u32 score = 0;
                for (u32 i = 0; i < 8; i++) score += at(x + STEP[i][0], y + STEP[i][1]) == tr.Over ? (i < 4 ? 2 : 1) : 0;
                if (score > bestScore) {
                    best = &tr;
                    bestScore = score;
                }
            }
            if (!best) continue;
            u32 sides = 0, corners = 0;
            for (u32 i = 0; i < 4; i++) {
                if (at(x + STEP[i][0], y + STEP[i][1]) == best->Over) sides |= 1u << i;
                if (at(x + STEP[4 + i][0], y + STEP[4 + i][1]) == best->Over) corners |= 1u << i;
            }
            // A corner next to a side that already shows the upper family adds nothing.
            corners &= ~(sides | turn(sides, 3));
            for (u32 n = 0; n < 4 * TRANSITION_SHAPES; n++) {
                const u32 shape = n / 4, r = n % 4;
                if (turn(TransitionShapes[shape].Sides, r) != sides || turn(TransitionShapes[shape].Corners, r) != corners)
                    continue;
                L_MAPPOS* t = map.GetMapPos(x, y);
                t->Pattern = best->Number(shape);
                t->SetTextureDirection((u8)r);
                break;
            }
        }
    }
}

// Forest, prairie and soil that touch ground they have no transition with (sand, rock,
// ore, stone, each other) turn to meadow, a band that meets both through transitions.
void KeepGrassBetween(L_MAP& map) {
    using namespace SampleTerrain;
    const s32 w = map.Width, h = map.Height;
    std::vector<Family> family((size_t)(w * h));
    for (s32 y = 0; y < h; y++)
        for (s32 x = 0; x < w; x++) family[(size_t)(y * w + x)] = FamilyOf(map.GetMapPos(x, y)->Pattern);
    for (s32 y = 0; y < h; y++) {
        for (s32 x = 0; x < w; x++) {
            const Family f = family[(size_t)(y * w + x)];
            if (f != Family::Forest && f != Family::Prairie && f != Family::Soil) continue;
            bool apart = false;
            for (s32 dy = -1; dy <= 1; dy++)
                for (s32 dx = -1; dx <= 1; dx++) {
                    if (x + dx < 0 || y + dy < 0 || x + dx >= w || y + dy >= h) continue;
                    const Family g = family[(size_t)((y + dy) * w + x + dx)];
                    apart = apart || (g != f && g != Family::Grass && !HaveTransition(f, g));
                }
            L_MAPPOS* t = map.GetMapPos(x, y);
            if (apart) t->Pattern = (u8)(Meadow + t->Pattern % 8);
        }
    }
}

// The grown tree of the species that starts at first.
u8 GrownTree(u8 first) {
    for (u32 i = 0; i + 1 < std::size(SampleElement::NormalSpecies); i++)
        if (SampleElement::NormalSpecies[i] == first) return (u8)(SampleElement::NormalSpecies[i + 1] - 2);
    for (u32 i = 0; i + 1 < std::size(SampleElement::FirSpecies); i++)
        if (SampleElement::FirSpecies[i] == first) return (u8)(SampleElement::FirSpecies[i + 1] - 2);
    return first;
}

// Species starts by terrain kind, as a tree planted there would be chosen.
const u8 FirGroup[] = {149, 149, 153, 153, 157, 157, 157, 162, 162, 162, 167};
const u8 NormalGroup[] = {88, 92, 92, 97, 97, 102, 107, 107, 107, 112, 112, 116};
const u8 PrairieGroup[] = {92, 121, 121, 121};

void PlantTree(L_MAPPOS* t, s32 x, s32 y, const u8* group, u32 count) {
    u8 first = group[Hash(x, y, 3) % count];
    u8 grown = GrownTree(first);
    // Mostly grown trees, some still growing.
    u32 stage = Hash(x, y, 4) % 4;
    t->MapElement = stage == 0 ? (u8)(first + Hash(x, y, 5) % (grown - first)) : grown;
    t->SetMapElementRandom((u8)(Hash(x, y, 6) % 4));
}

}  // namespace

namespace {

void BuildMap(L_MAP& map, const MapPlan& plan) {
    using namespace SampleTerrain;
    const s32 size = plan.Size;
    map.Construct(size, size, 0);
    if (!map.Tiles) return;
    for (s32 y = 0; y < size; y++) {
        for (s32 x = 0; x < size; x++) {
            L_MAPPOS* t = map.GetMapPos(x, y);
            // Where the shapes are looked up.
            const s32 sx = x + (s32)std::lround((f32)plan.Wander * Drift(x, y, 11));
            const s32 sy = y + (s32)std::lround((f32)plan.Wander * Drift(x, y, 12));
            s32 h = 20;
            for (const Rise& r : plan.Rises) h += r.At(sx, sy);
            bool river = false, bank = false;
            for (const River& r : plan.Rivers) {
                const f32 off = r.Off(x, y), valley = (f32)r.HalfWidth + 8;
                if (off < valley) h = (s32)std::lround(16 + (f32)(h - 16) * std::max(0.0f, off - (f32)r.HalfWidth) / 8);
                river = river || (off <= (f32)r.HalfWidth + 0.5f && !r.Ford(y));
                bank = bank || off <= (f32)r.HalfWidth + 1.5f;
            }
            t->Height = (u8)(h < 0 ? 0 : h > 100 ? 100 : h);
            u8 variant = (u8)(Hash(x, y, 1) % 8);
            bool lake = false, shore = false;
            for (const Lake& l : plan.Lakes) {
                lake = lake || l.Water.Holds(sx, sy);
                shore = shore || l.Shore.Holds(sx, sy);
            }
            if (lake || river) t->Pattern = (u8)(Water + variant % 6);
            else if (shore || bank) t->Pattern = (u8)(Sand + variant);
            else if (h > 60) t->Pattern = (u8)(Mountain + variant);
            else if (h > 40) t->Pattern = (u8)(Hill + variant);
            else if (AnyHolds(plan.Forests, sx, sy)) t->Pattern = (u8)(Forest + variant);
            else if (AnyHolds(plan.Prairies, sx, sy)) t->Pattern = (u8)(Prairie + variant);
            else if (AnyHolds(plan.Soils, sx, sy)) t->Pattern = (u8)(Soil + variant);
            else t->Pattern = (u8)(Meadow + variant);
        }
    }
    for (const Deposit& d : plan.Deposits) {
        for (s32 y = d.Y; y < d.Y + d.H; y++) {
            for (s32 x = d.X; x < d.X + d.W; x++) {
                L_MAPPOS* t = map.GetMapPos(x, y);
                if (d.Resource == L_MAP_REGION_STONE) {
                    t->Pattern = d.Base;
                    continue;
                }
                // Richer inside, poorer at the edges.
                s32 edge = std::min(std::min(x - d.X, d.X + d.W - 1 - x), std::min(y - d.Y, d.Y + d.H - 1 - y));
                t->Pattern = (u8)(d.Base + std::min(3, 1 + edge));
            }
        }
        u32 n = map.Regions->Pool.AddElement();
        L_MAP_REGION_STRUCT* region = map.Regions->GetPtr((u16)n);
        region->Rect.Assign(d.X, d.Y, d.W, d.H);
        region->Resource = d.Resource;
    }
    for (const Site& s : plan.Sites) {
        for (s32 y = s.Y; y < s.Y + s.H; y++) {
            for (s32 x = s.X; x < s.X + s.W; x++) {
                L_MAPPOS* t = map.GetMapPos(x, y);
                t->Pattern = (u8)(s.Rock + Hash(x, y, 2) % 5);
                t->SetTextureDirection(0);
            }
        }
    }
    for (s32 y = 0; y < size; y++)
        for (s32 x = 0; x < size; x++) SetStoneEdge(map, x, y);

    // Trees by terrain, some bushes and rocks on the meadow.
    for (s32 y = 1; y < size - 1; y++) {
        for (s32 x = 1; x < size - 1; x++) {
            L_MAPPOS* t = map.GetMapPos(x, y);
            u8 p = t->Pattern;
            u32 roll = Hash(x, y, 7) % 100;
            if (p >= Forest && p < Forest + 8 && roll < 45) PlantTree(t, x, y, FirGroup, std::size(FirGroup));
            else if (p >= Prairie && p < Prairie + 8 && roll < 12) PlantTree(t, x, y, PrairieGroup, std::size(PrairieGroup));
            else if (p >= Soil && p < Soil + 8 && roll < 40) PlantTree(t, x, y, NormalGroup, std::size(NormalGroup));
            else if (p < Meadow + 16 && roll < 3) PlantTree(t, x, y, NormalGroup, std::size(NormalGroup));
            else if (p < Meadow + 16 && roll < 5) t->MapElement = (u8)(10 + Hash(x, y, 8) % 20);
            else if (p >= Hill && p < Hill + 16 && roll < 2) t->MapElement = (u8)(Hash(x, y, 8) % 10);
        }
    }

    // After the trees, which are chosen by the terrain's own numbers.
    KeepGrassBetween(map);
    SetTransitions(map);

    // Derived bytes by the game's own rules, then the run-time bits of a stored map cleared.
    SampleTables tables;
    L_MAP* previous = lpMAP;
    lpMAP = &map;
    map.RebuildAllLights();
    SYS_RECT all;
    all.Assign(0, 0, size, size);
    map.UpdateArea(all, 255);
    map.ClearChangedWords();
    map.ClearTempCalcWords();
    lpMAP = previous;
}

std::vector<u8> MapBytes(void (*build)(L_MAP&)) {
    L_MAP map;
    build(map);
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("ostvale-sample-map-" + std::to_string(getpid()) + ".tmp");
    int* f = ZephraFile::FileOpen(path.string().c_str(), ZEPFILE_WRITE);
    bool ok = f && map.WriteToFile(f);
    if (f) ok = ZephraFile::FileClose(f) && ok;
    std::vector<u8> bytes;
    if (ok) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return bytes;
}

}  // namespace

void BuildSampleMap(L_MAP& map) { BuildMap(map, SamplePlan); }

void BuildBorderlandMap(L_MAP& map) { BuildMap(map, BorderlandPlan); }

void BuildFordMap(L_MAP& map) { BuildMap(map, FordPlan()); }

void BuildWatchMap(L_MAP& map) { BuildMap(map, WatchPlan); }

void BuildSummerMap(L_MAP& map) { BuildMap(map, SummerPlan); }

void BuildFoundingMap(L_MAP& map) { BuildMap(map, FoundingPlan); }

void BuildWinterMap(L_MAP& map) { BuildMap(map, WinterPlan); }

void BuildHarrowmereMap(L_MAP& map) { BuildMap(map, HarrowmerePlan); }

std::vector<u8> SampleMapBytes() { return MapBytes(BuildSampleMap); }

std::vector<u8> BorderlandMapBytes() { return MapBytes(BuildBorderlandMap); }

std::vector<u8> FordMapBytes() { return MapBytes(BuildFordMap); }

std::vector<u8> WatchMapBytes() { return MapBytes(BuildWatchMap); }

std::vector<u8> SummerMapBytes() { return MapBytes(BuildSummerMap); }

std::vector<u8> FoundingMapBytes() { return MapBytes(BuildFoundingMap); }

std::vector<u8> WinterMapBytes() { return MapBytes(BuildWinterMap); }

std::vector<u8> HarrowmereMapBytes() { return MapBytes(BuildHarrowmereMap); }

namespace {

bool WriteSampleMap(const std::string& root) {
    std::vector<u8> bytes = SampleMapBytes();
    return !bytes.empty() && WriteDataFile(root, "data/maps/sample.map", bytes);
}

}  // namespace

OSTVALE_DATA_WRITER("sample-map", WriteSampleMap);
