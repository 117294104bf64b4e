// The sample map-element and terrain tables, and the terrain numbers the sample map uses.
#pragma once
#include <string>

#include "core/x_mapelement.h"
#include "core/x_pattern.h"

// Terrain numbers (whole pattern bytes) of the sample tables.
namespace SampleTerrain {
constexpr u8 Meadow = 0;         // 0..7, kind 0; 8..15 grass around ore
constexpr u8 Forest = 16;        // 16..23, kind 2: fir trees
constexpr u8 Prairie = 24;       // 24..31, kind 8
constexpr u8 Soil = 32;          // 32..39, kind 3; 35..37 are also used-up coal
constexpr u8 Sand = 40;          // 40..47, no fields
constexpr u8 Water = 48;         // 48..53, not walkable
constexpr u8 Vineyard = 55;      // vineyard ground
constexpr u8 Hill = 64;          // 64..71, kind 0; 72..77 grass around ore
constexpr u8 Mountain = 80;      // 80..95, walkable, no streets
constexpr u8 Stone = 128;        // 128..137
constexpr u8 StoneEdge = 138;    // 138..141
constexpr u8 Gold = 144;         // 144..147, by amount
constexpr u8 Iron = 148;         // 148..151
constexpr u8 Coal = 152;         // 152..155
constexpr u8 IronRock = 166;     // 166..170: iron mine sites
constexpr u8 GoldRock = 171;     // 171..175: gold mine sites
constexpr u8 RoadWork = 246;     // reserved for the display's road work tile
constexpr u8 FirstRoad = 248;    // 248..255 reserved for the road textures

// Where two terrain families meet, the field of the lower one shows the upper one
// creeping in from the sides and corners it shares with it, so that no staircase of
// whole fields shows. A transition tile plays as its base family's terrain. Ore is the
// rock of the ore, used-up ore and mine-site terrains, whose numbers the rules read: it is
// never a transition's base, the grass around it shows it creeping in.
enum class Family : u8 { Water, Sand, Rock, Soil, Prairie, Forest, Grass, Ore, None };
Family FamilyOf(u8 terrain);
// The first terrain of each family but Ore and None, which a transition plays as.
constexpr u8 FamilyTerrain[] = {Water, Sand, Mountain, Soil, Prairie, Forest, Meadow};

// The shapes of one transition, drawn with the upper family at the north side (sides
// bit 0 north, 1 east, 2 south, 3 west; corners bit 0 north-east, 1 south-east, 2
// south-west, 3 north-west), that every other arrangement is one of turned by 90 degrees
// steps; a corner counts only where neither side next to it does.
struct TransitionShape {
    u8 Sides, Corners;
};
constexpr TransitionShape TransitionShapes[] = {
    {0, 1}, {0, 3}, {0, 5}, {0, 7}, {0, 15}, {1, 0}, {1, 2}, {1, 4}, {1, 6}, {3, 0}, {3, 4}, {5, 0}, {7, 0}, {15, 0},
};
constexpr u32 TRANSITION_SHAPES = sizeof(TransitionShapes) / sizeof(TransitionShapes[0]);

// The shapes of a transition have the terrain numbers from First on, the shapes from Run
// on those from Second on.
struct Transition {
    Family Base, Over;
    u8 First;
    u8 Run = TRANSITION_SHAPES;
    u8 Second = 0;
    constexpr u8 Number(u32 shape) const { return (u8)(shape < Run ? First + shape : Second + shape - Run); }
    // The shape a terrain number draws, or TRANSITION_SHAPES.
    constexpr u32 ShapeOf(u8 t) const {
        if (t >= First && t < First + Run) return t - First;
        if (t >= Second && t < Second + TRANSITION_SHAPES - Run) return Run + t - Second;
        return TRANSITION_SHAPES;
    }
};
// The grass around ore takes the meadow's and the hills' variants the maps leave unused,
// which play as the meadow does.
constexpr Transition Transitions[] = {
    {Family::Water, Family::Sand, 176},  {Family::Sand, Family::Grass, 190},    {Family::Rock, Family::Grass, 204},
    {Family::Forest, Family::Grass, 218}, {Family::Prairie, Family::Grass, 232}, {Family::Soil, Family::Grass, 96},
    {Family::Water, Family::Grass, 110},  {Family::Grass, Family::Ore, Meadow + 8, 8, Hill + 8},
};
constexpr u32 TRANSITIONS = sizeof(Transitions) / sizeof(Transitions[0]);
// Whether the two families meet through a transition, one way or the other.
bool HaveTransition(Family a, Family b);

// The transition a terrain number draws, or none.
const Transition* TransitionOf(u8 terrain);
}  // namespace SampleTerrain

// Map-element numbers of the sample table. A species is a run of saplings that grow
// into the next number, a grown tree that can be felled, and the falling tree after it,
// which leaves the stump.
namespace SampleElement {
constexpr u8 Vineyard = 54;      // 54..57, 57 ripe
constexpr u8 Crop = 58;          // grows into 59, ripe grain
constexpr u8 Stubble = 60;
constexpr u8 LevelledGround = 61;  // left where a builder levelled a house site
constexpr u8 FirstRubble = 68;   // 68..73
constexpr u8 TreeStump = 126;    // left by a felled tree; rots away
// First numbers of the species, then the number after the last species.
constexpr u8 NormalSpecies[] = {88, 92, 97, 102, 107, 112, 116, 121, 126};
constexpr u8 FirSpecies[] = {149, 153, 157, 162, 167, 172};
}  // namespace SampleElement

// The tables as the sample data defines them.
void SampleMapElements(X_MAPELEMENT_STRUCT (&table)[X_MAPELEMENT_COUNT]);
void SamplePatterns(X_PATTERN& pattern);

// Makes the sample tables the game's own while it lives, and puts back what was there.
class SampleTables {
public:
    SampleTables();
    ~SampleTables();
    SampleTables(const SampleTables&) = delete;
    SampleTables& operator=(const SampleTables&) = delete;

private:
    X_PATTERN Pattern;
    X_PATTERN* PreviousPattern;
    X_MAPELEMENT_STRUCT PreviousElements[X_MAPELEMENT_COUNT];
};
