/*
 * Fills the map-element and terrain tables of the sample data and saves them as two files.
 * Elements are set up range by range while one counter hands out sprite numbers, so the order of
 * the steps decides which picture an element gets. In the terrain table, later ranges and the
 * transitions replace entries laid down earlier. SampleTables puts both tables in the game's
 * globals while it lives, and WriteMapTables saves them within that time.
 */
#include "tools/ostvale-data/map-tables.h"

#include <filesystem>
#include <initializer_list>
#include <iterator>

#include "framework/zephra-file.h"
#include "tools/ostvale-data/data-writer.h"
#include "tools/ostvale-data/terrain-textures.h"

namespace {

// Sprites of "trees.rx" are numbered in the order the elements take them.
struct SpriteCounter {
    // The next free sprite number: adding, dropping or moving an Animate call shifts the numbers
    // of the elements after it.
    u16 Next = 0;
    void Animate(X_ANIMATION& a, u16 frames) {
        a.FrameCount = frames;
        for (u16 i = 0; i < frames; i++) a.Sprite[i] = Next++;
    }
};

// Trees block houses and diagonal steps, but a woodcutter reaches the trunk.
void Species(X_MAPELEMENT_STRUCT (&table)[X_MAPELEMENT_COUNT], SpriteCounter& sprites, u8 first, u8 end) {
    // The last two numbers of a species are the grown tree and the falling one, so end must be at
    // least first + 2. For 88 and 92, the saplings are 88 and 89, 90 is grown and 91 falls.
    const u8 grown = (u8)(end - 2);
    for (u8 e = first; e < end; e++) {
        X_MAPELEMENT_STRUCT& t = table[e];
        t.IsTree = 1;
        t.Blocking = 1;
        if (e < grown) {
            t.Growing = 1;
            t.Plantable = 0;
            sprites.Animate(t.Animation, 1);
        } else if (e == grown) {
            t.Fellable = 1;
            sprites.Animate(t.Animation, 4);  // swaying
        } else {
            t.FelledElement = SampleElement::TreeStump;
            sprites.Animate(t.Animation, 6);
        }
    }
}

}  // namespace

void SampleMapElements(X_MAPELEMENT_STRUCT (&table)[X_MAPELEMENT_COUNT]) {
    for (X_MAPELEMENT_STRUCT& e : table) {
        e = X_MAPELEMENT_STRUCT();
        e.FelledElement = X_MAPELEMENT_NONE;
    }
    SpriteCounter sprites;
    // 0..9 rocks in the way; 10..19 bushes and 20..29 flowers that a tree may replace.
    for (u8 e = 0; e < 10; e++) {
        table[e].Blocking = 1;
        table[e].NotWalkable = 1;
        sprites.Animate(table[e].Animation, 1);
    }
    for (u8 e = 10; e < 30; e++) {
        table[e].Plantable = 1;
        table[e].Surfaced = e >= 20;
        sprites.Animate(table[e].Animation, 1);
    }
    for (u8 e = SampleElement::Vineyard; e <= SampleElement::Vineyard + 3; e++) {
        table[e].Growing = e < SampleElement::Vineyard + 3;
        table[e].Blocking = 1;
        sprites.Animate(table[e].Animation, 1);
    }
    table[SampleElement::Crop].Growing = 1;
    sprites.Animate(table[SampleElement::Crop].Animation, 1);
    sprites.Animate(table[SampleElement::Crop + 1].Animation, 2);
    // Stubble left on the fields, and the trodden ground of a levelled house site.
    for (u8 e : {SampleElement::Stubble, SampleElement::LevelledGround}) {
        table[e].Surfaced = 1;
        table[e].Plantable = 1;
        sprites.Animate(table[e].Animation, 1);
    }
    for (u8 e = SampleElement::FirstRubble; e < SampleElement::FirstRubble + 6; e++) {
        table[e].Surfaced = 1;
        sprites.Animate(table[e].Animation, 1);
    }
    const u8* normal = SampleElement::NormalSpecies;
    // Neighbouring entries bound a species and the last entry is only an end, so 126 stays free
    // for the stump. The steps above use 45 sprites: element 88 takes sprite 45, 89 takes 46 and
    // the swaying tree 90 takes 47..50.
    for (u32 i = 0; i + 1 < std::size(SampleElement::NormalSpecies); i++) Species(table, sprites, normal[i], normal[i + 1]);
    const u8* fir = SampleElement::FirSpecies;
    for (u32 i = 0; i + 1 < std::size(SampleElement::FirSpecies); i++) Species(table, sprites, fir[i], fir[i + 1]);
    // The stump rots: the number after it has no picture, which ends its chain.
    X_MAPELEMENT_STRUCT& stump = table[SampleElement::TreeStump];
    stump.Growing = 1;
    stump.Plantable = 1;
    sprites.Animate(stump.Animation, 1);
}

namespace SampleTerrain {

Family FamilyOf(u8 t) {
    // The tests rely on the terrain numbers rising in this order. Hill grass lies apart at 64..79
    // and is caught first; 54, just past the water, matches nothing and gives None.
    if (t < Forest || (t >= Hill && t < Mountain)) return Family::Grass;
    if (t < Prairie) return Family::Forest;
    if (t < Soil) return Family::Prairie;
    if (t < Sand) return Family::Soil;
    if (t < Water) return Family::Sand;
    if (t < Water + 6) return Family::Water;
    if (t >= Mountain && t < Mountain + 16) return Family::Rock;
    if (t >= Gold && t <= GoldRock + 4) return Family::Ore;
    return Family::None;
}

const Transition* TransitionOf(u8 t) {
    // The number ranges of two transitions must not overlap, or the first in the list wins.
    // Terrain 74 lies in the second run of ore over grass: 8 + 74 - 72 is shape 10.
    for (const Transition& tr : Transitions)
        if (tr.ShapeOf(t) < TRANSITION_SHAPES) return &tr;
    return nullptr;
}

bool HaveTransition(Family a, Family b) {
    for (const Transition& tr : Transitions)
        if ((tr.Base == a && tr.Over == b) || (tr.Base == b && tr.Over == a)) return true;
    return false;
}

}  // namespace SampleTerrain

// The old pointer and elements are saved before anything is replaced. lpPATTERN then points into
// this object, so nested objects must end in reverse order to put the right tables back.
SampleTables::SampleTables() : PreviousPattern(lpPATTERN) {
    for (u32 i = 0; i < X_MAPELEMENT_COUNT; i++) PreviousElements[i] = X_MAPELEMENTS[i];
    SampleMapElements(X_MAPELEMENTS);
    SamplePatterns(Pattern);
    lpPATTERN = &Pattern;
}

SampleTables::~SampleTables() {
    for (u32 i = 0; i < X_MAPELEMENT_COUNT; i++) X_MAPELEMENTS[i] = PreviousElements[i];
    lpPATTERN = PreviousPattern;
}

void SamplePatterns(X_PATTERN& pattern) {
    pattern.Construct();
    // The minimap shows each terrain in the mean colour of its texture.
    auto set = [&](u32 first, u32 last, u8 walkable, u8 street, u8 kind) {
        // The counter is wider than a terrain byte, so a range ending at 255 still stops.
        for (u32 p = first; p <= last; p++)
            pattern.Description[p] = {TerrainMapColour((u8)p), walkable, street, 0, 0, kind};
    };
    using namespace SampleTerrain;
    set(Meadow, Meadow + 15, 1, 1, 0);
    set(Forest, Forest + 7, 1, 1, 2);
    set(Prairie, Prairie + 7, 1, 1, 8);
    set(Soil, Soil + 7, 1, 1, 3);
    set(Sand, Sand + 7, 1, 1, 9);
    set(Water, Water + 5, 0, 0, 7);
    set(54, 58, 1, 1, 0);
    set(Vineyard, Vineyard, 1, 0, 1);
    set(59, 63, 1, 0, 1);  // field stages and ploughed ground
    set(Hill, Hill + 15, 1, 1, 0);
    set(Mountain, Mountain + 15, 1, 0, 6);
    set(96, 127, 1, 1, 3);
    set(176, 191, 1, 0, 6);
    set(192, RoadWork - 1, 1, 1, 3);
    set(Stone, Stone + 9, 1, 0, 4);
    set(StoneEdge, StoneEdge + 3, 1, 1, 4);
    set(142, 143, 1, 1, 0);
    set(Gold, Coal + 3, 1, 0, 6);
    set(156, 165, 1, 0, 6);  // used-up gold and iron
    set(IronRock, GoldRock + 4, 1, 1, 6);
    // A transition plays as its base family's first terrain.
    for (const Transition& tr : Transitions) {
        // The family is the index, so FamilyTerrain must keep the order of Family, and Ore or None
        // as a base would read past its end. Terrain 176, sand over water, was set walkable above
        // and here becomes unwalkable like terrain 48.
        const X_PATTERN_DESCRIPTION plays = pattern.Description[FamilyTerrain[(u32)tr.Base]];
        for (u32 s = 0; s < TRANSITION_SHAPES; s++) {
            const u8 t = tr.Number(s);
            pattern.Description[t] = plays;
            pattern.Description[t].MapColor = TerrainMapColour(t);
        }
    }
    // The road textures are no terrain.
    set(RoadWork, 255, 0, 0, 255);
}

namespace {

bool WriteMapTables(const std::string& root) {
    std::string dir = root + "/data/defines";
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) return false;

    // The game's own writer stores the table, so the tables are set aside meanwhile.
    SampleTables tables;
    int* f = ZephraFile::FileOpen((dir + "/mapelem.dat").c_str(), ZEPFILE_WRITE);
    bool ok = f && X_MAPELEMENT_SAVE(f);
    // FileClose stands before ok so that the file is closed even when saving failed.
    if (f) ok = ZephraFile::FileClose(f) && ok;

    f = ZephraFile::FileOpen((dir + "/pattern.dat").c_str(), ZEPFILE_WRITE);
    bool patternOk = f && lpPATTERN->Save(f);
    if (f) patternOk = ZephraFile::FileClose(f) && patternOk;
    return ok && patternOk;
}

}  // namespace

OSTVALE_DATA_WRITER("map-tables", WriteMapTables);
