// "data/defines/unit.dat": the general block of carried-ware animations (27 wares ×
// 8 directions), then the descriptions of unit types 0..34, little-endian, no header.
//
// The sprites named lie in the units resource as tools/ostvale-data/unit-sprite-plan.h
// plans them; the tower's stone is the missile kind of unit type 13.
// Sound plan of the sound bank "data/sfx/sounds.dat": 72 + t − 1 is the work sound of
// citizen t (1..12), started by the fourth frame of each work row in the directions the
// trade works in (see WorkSounds).
#include <string>
#include <vector>

#include "tools/ostvale-data/byte-image.h"
#include "tools/ostvale-data/data-writer.h"
#include "tools/ostvale-data/unit-sprite-plan.h"

namespace {

constexpr u16 NONE = 0xFFFF;
constexpr u32 DIRECTIONS = 8;
constexpr u32 ROWS = 14;

struct UnitType {
    u16 HitPoints, Attack, MountedBonus, Defence, Step, ExtraStep, Sight;
    u8 AnimalKind, BlowFrame;
    u8 AttackFrames;  // frame count of the attack cycle (row 1)
};

// Citizens do not fight; soldiers' attack over the defender's defence is the hit
// chance in percent face to face (a blow from behind counts fivefold), and over 60
// the chance of a missile. Bowmen and crossbowmen need cycles past frames 14 and 19,
// where their drawing sounds play, and their blow away from those and the last frame.
// Melee blows avoid frame 4, where the fight noise plays.
const UnitType TYPES[35] = {
    {3, 0, 0, 4, 12, 0, 3, 0, 0, 8},    // 0 serf
    {3, 0, 0, 4, 11, 0, 3, 0, 0, 8},    // 1
    {3, 0, 0, 4, 11, 0, 3, 0, 0, 8},    // 2
    {3, 0, 0, 4, 11, 0, 3, 0, 0, 8},    // 3
    {3, 0, 0, 4, 11, 0, 3, 0, 0, 8},    // 4
    {3, 0, 0, 4, 11, 0, 3, 0, 0, 8},    // 5
    {3, 0, 0, 4, 11, 0, 3, 0, 0, 8},    // 6
    {3, 0, 0, 4, 11, 0, 3, 0, 0, 8},    // 7
    {3, 0, 0, 4, 11, 0, 3, 0, 0, 8},    // 8
    {3, 0, 0, 4, 10, 0, 3, 0, 0, 8},    // 9 builder
    {3, 0, 0, 4, 11, 0, 3, 0, 0, 8},    // 10
    {3, 0, 0, 4, 11, 0, 3, 0, 0, 8},    // 11
    {3, 0, 0, 4, 11, 0, 3, 0, 0, 8},    // 12
    {4, 0, 0, 5, 10, 0, 4, 0, 0, 8},    // 13 recruit
    {6, 240, 0, 10, 10, 6, 5, 0, 5, 8},      // 14 militia
    {8, 300, 60, 12, 10, 6, 5, 0, 5, 8},     // 15 axeman
    {10, 360, 80, 15, 9, 6, 5, 0, 5, 8},     // 16 swordsman
    {6, 240, 0, 10, 10, 0, 9, 0, 9, 16},     // 17 bowman
    {7, 330, 0, 12, 9, 0, 9, 0, 11, 22},     // 18 crossbowman
    {8, 280, 280, 12, 10, 6, 5, 0, 5, 8},    // 19 lanceman
    {10, 340, 340, 15, 9, 6, 5, 0, 5, 8},    // 20 pikeman
    {9, 320, 0, 14, 16, 8, 6, 0, 5, 8},      // 21 horseman
    {12, 420, 0, 18, 14, 8, 6, 0, 5, 8},     // 22 knight
    {11, 450, 60, 12, 11, 8, 6, 0, 5, 8},    // 23 barbarian
    // Animals: kind 1 keeps to water, 2 to the lowlands, 3 to the highlands, 0 stays.
    {4, 0, 0, 5, 8, 0, 2, 2, 0, 8},   // 24 deer
    {4, 0, 0, 5, 10, 0, 2, 2, 0, 8},  // 25 hare
    {4, 0, 0, 5, 7, 0, 2, 2, 0, 8},   // 26 boar
    {4, 0, 0, 5, 9, 0, 2, 2, 0, 8},   // 27 fox
    {4, 0, 0, 5, 6, 0, 2, 2, 0, 8},   // 28 pheasant
    {4, 0, 0, 5, 6, 0, 2, 1, 0, 8},   // 29 duck
    {4, 0, 0, 5, 5, 0, 2, 1, 0, 8},   // 30 swan
    {4, 0, 0, 5, 7, 0, 2, 3, 0, 8},   // 31 ibex
    {4, 0, 0, 5, 6, 0, 2, 3, 0, 8},   // 32 marmot
    {4, 0, 0, 5, 4, 0, 2, 0, 0, 8},   // 33 sheep
    {4, 0, 0, 5, 3, 0, 2, 0, 0, 8},   // 34 cow
};

bool Citizen(u32 t) { return t <= 13; }
bool Soldier(u32 t) { return t >= 14 && t <= 23; }
// Citizens who work out of doors and carry their load home.
bool OutdoorWorker(u32 t) { return t >= 1 && t <= 12; }

void Animation(ByteImage& file, const std::vector<u16>& frames, s32 x, s32 y) {
    for (u32 f = 0; f < 30; f++) file.U16LE(f < frames.size() ? frames[f] : NONE);
    file.U16LE((u16)frames.size());
    file.U32LE((u32)x);
    file.U32LE((u32)y);
}

// n frames counting from first, wrapping after span sprites.
std::vector<u16> Frames(u32 first, u32 span, u32 n) {
    std::vector<u16> frames;
    for (u32 f = 0; f < n; f++) frames.push_back((u16)(first + f % span));
    return frames;
}

u32 TypeSprites(u32 t, u32 d) { return UnitSprites::First(t, d); }

// The frame of a work row that starts the trade's sound.
constexpr u32 SOUND_FRAME = 3;

// Where a trade's work is heard: a row and the directions it is worked in. The sound set
// names at most 12 pictures. The builder hammers at a house from the east, west, north or
// south only, and the field worker picks grapes facing north; where the directions of a
// trade's rows still need more, each odd direction's sound frame shows the picture of the
// direction before it, so that one picture sounds for two directions.
struct WorkSound {
    u32 Row;
    u8 Directions;  // bit d: direction d
    bool Paired;
};
constexpr u8 ALL_DIRECTIONS = 0xFF;
struct TradeSounds {
    WorkSound Rows[3];
    u32 Count;
};
TradeSounds WorkSounds(u32 t) {
    switch (t) {
        case 4: return {{{1, ALL_DIRECTIONS, true}, {4, ALL_DIRECTIONS, true}, {5, 1, false}}, 3};
        case 9: return {{{1, 0x55, false}, {4, ALL_DIRECTIONS, true}, {5, ALL_DIRECTIONS, true}}, 3};
        default: return {{{1, ALL_DIRECTIONS, false}}, OutdoorWorker(t) ? 1u : 0u};
    }
}

// The direction whose picture a row shows at its sound frame.
u32 SoundFrameDirection(u32 t, u32 row, u32 d) {
    const TradeSounds plan = WorkSounds(t);
    for (u32 i = 0; i < plan.Count; i++)
        if (plan.Rows[i].Row == row && plan.Rows[i].Paired) return d & ~1u;
    return d;
}

// The first picture of a work row in direction d.
u32 WorkRowFirst(u32 t, u32 row, u32 d) {
    using namespace UnitSprites;
    switch (row) {
        case 1: return TypeSprites(t, d) + ACTION;
        case 4: return Further(t, d, WORK);
        default: return Further(t, d, SECOND_PHASE);
    }
}

// A work row's 8 frames in direction d, its sound frame as SoundFrameDirection says.
std::vector<u16> WorkFrames(u32 t, u32 row, u32 d, u32 count) {
    std::vector<u16> frames = Frames(WorkRowFirst(t, row, d), UnitSprites::STEPS, count);
    for (u32 f = SOUND_FRAME; f < count; f += UnitSprites::STEPS)
        frames[f] = (u16)(WorkRowFirst(t, row, SoundFrameDirection(t, row, d)) + SOUND_FRAME);
    return frames;
}

// What an outdoor worker's carry rows 9..12 show: the woodcutter goes out with a sapling
// to plant (9) and his axe to fell (10, nothing more), comes home with a log (11); the
// field worker comes home with a sheaf (10) or grapes (12); the stone worker with stone
// (9). Rows a trade does not use carry nothing.
constexpr u32 NO_LOAD = UnitSprites::LOAD_KINDS;
u32 CarriedLoad(u32 t, u32 row) {
    using namespace UnitSprites;
    switch (t) {
        case 1: return row == 9 ? SAPLING : row == 11 ? LOG : NO_LOAD;
        case 4: return row == 10 ? SHEAF : row == 12 ? GRAPES : NO_LOAD;
        case 10: return row == 9 ? STONE : NO_LOAD;
        default: return row == 9 ? BASKET : NO_LOAD;
    }
}

void UnitRow(ByteImage& file, u32 t, u32 row, u32 d) {
    using namespace UnitSprites;
    const u32 base = TypeSprites(t, d);
    const std::vector<u16> walking = Frames(base, STEPS, STEPS);
    const std::vector<u16> emptyLayer = {NONE};
    switch (row) {
        case 1:  // attack, house building, the trade's own stroke
            return Animation(file, WorkFrames(t, 1, d, TYPES[t].AttackFrames), 0, 0);
        case 2:  // the running storm; the missile of the shooters
            if (t == 13 || t == 17 || t == 18) {
                const u32 missile = t == 13 ? TOWER_STONE : t == 17 ? ARROW : BOLT;
                return Animation(file, {(u16)(missile + d)}, 0, -12);
            }
            return Animation(file, Frames(Further(t, d, RUNNING), STEPS, STEPS), 0, 0);
        case 3: {  // dying, two ticks per picture
            std::vector<u16> dying;
            for (u32 f = 0; f < 8; f++) dying.push_back((u16)(base + DYING + f / 2));
            return Animation(file, dying, 0, 0);
        }
        case 4:  // work on roads and fields, site levelling
            return Animation(file, WorkFrames(t, 4, d, STEPS), 0, 0);
        case 5:  // the second phase of road and vineyard work
            return Animation(file, WorkFrames(t, 5, d, STEPS), 0, 0);
        case 7:  // eating
            return Animation(file, Frames(Further(t, d, EATING), STEPS, STEPS), 0, 0);
        case 8:  // the layer over the body: the banner of soldiers, nothing for citizens
            if (Soldier(t)) return Animation(file, Frames(Banner(t, d), STEPS, STEPS), 0, -34);
            if (Citizen(t)) return Animation(file, emptyLayer, 0, 0);
            return Animation(file, walking, 0, 0);
        case 9:
        case 10:
        case 11:
        case 12:  // the load of outdoor workers
            if (OutdoorWorker(t) && CarriedLoad(t, row) != NO_LOAD)
                return Animation(file, Frames(Carried(CarriedLoad(t, row), d), STEPS, STEPS), 0, -10);
            if (Citizen(t)) return Animation(file, emptyLayer, 0, 0);
            return Animation(file, walking, 0, 0);
        default:  // walking, and what only the display draws
            return Animation(file, walking, 0, 0);
    }
}

bool UnitRecord(ByteImage& file, u32 t) {
    const UnitType& u = TYPES[t];
    file.U16LE(u.HitPoints);
    file.U16LE(u.Attack);
    file.U16LE(u.MountedBonus);
    file.U16LE(0);
    file.U16LE(u.Defence);
    file.U16LE(u.Step);
    file.U16LE(u.ExtraStep);
    file.U16LE(u.Sight);
    file.Bytes.push_back(u.AnimalKind);
    file.Bytes.push_back(u.BlowFrame);
    file.U32LE(Citizen(t) && t != 13 ? 1 : 0);
    for (u32 row = 0; row < ROWS; row++) {
        for (u32 d = 0; d < DIRECTIONS; d++) UnitRow(file, t, row, d);
    }
    // Frame sounds: each picture that a work row shows at its sound frame, once.
    std::vector<u16> sounding;
    const TradeSounds plan = WorkSounds(t);
    for (u32 i = 0; i < plan.Count; i++)
        for (u32 d = 0; d < DIRECTIONS; d++)
            if (plan.Rows[i].Directions & (1u << d) && SoundFrameDirection(t, plan.Rows[i].Row, d) == d)
                sounding.push_back((u16)(WorkRowFirst(t, plan.Rows[i].Row, d) + SOUND_FRAME));
    if (sounding.size() > 12) return false;
    for (u32 i = 0; i < 12; i++) file.Bytes.push_back(i < sounding.size() ? (u8)(72 + t - 1) : 255);
    for (u32 i = 0; i < 12; i++) file.U16LE(i < sounding.size() ? sounding[i] : NONE);
    return true;
}

bool WriteUnitDescriptions(const std::string& root) {
    ByteImage file;
    for (u32 w = 0; w < 27; w++) {
        for (u32 d = 0; d < DIRECTIONS; d++) Animation(file, Frames(UnitSprites::Ware(w, d), UnitSprites::STEPS, UnitSprites::STEPS), 0, -22);
    }
    for (u32 t = 0; t < 35; t++)
        if (!UnitRecord(file, t)) return false;
    return WriteDataFile(root, "data/defines/unit.dat", file.Bytes);
}

}  // namespace

OSTVALE_DATA_WRITER("unit-descriptions", WriteUnitDescriptions);
